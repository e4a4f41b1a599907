// The text of the default error box.
#pragma once

#include <QString>
#include <exception>
#include <string_view>

namespace vantory {

// What an out-of-memory failure reports.
inline constexpr std::string_view kOutOfMemoryMessage = "Out of memory";

// The message (bytes in the active code page), with a full stop appended when it
// is not empty and its last byte sorts after '.'.
QString ErrorBoxText(std::string_view message);

// The box text for an exception in flight (std::current_exception()).
QString ErrorBoxText(const std::exception_ptr& error);

}  // namespace vantory
