// Win32 error codes, sorted into the kinds a user is told apart.
#pragma once

#include <windows.h>

#include <string>

#include "platform/system_error.h"

namespace platform {

SystemError ErrorFromWin32(DWORD error);
// A UTF-8 path as the wide string that the W functions take.
std::wstring WidePath(std::string_view utf8_path);

}  // namespace platform
