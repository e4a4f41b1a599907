// Built only by the layer test: a logic unit's own includes resolve.
#include "model/element_tree.h"
