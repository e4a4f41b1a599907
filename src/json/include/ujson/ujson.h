// The whole JSON library in one include.
#pragma once

#include "children.h"
#include "code_page.h"
#include "exceptions.h"
#include "format_settings.h"
#include "indented_layout.h"
#include "json_array.h"
#include "json_document.h"
#include "json_index.h"
#include "json_object.h"
#include "number_text.h"
#include "text_output.h"
#include "tokener.h"
#include "values.h"
