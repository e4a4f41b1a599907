// Built only by the layer test: as a logic unit, it must not find this header.
#include "main_window/frm_main.h"
#include "model/element_tree.h"
