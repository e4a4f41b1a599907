// The library's exception classes.
#include <ujson/exceptions.h>

#include <charconv>

namespace ujson {

namespace {
std::string ComposeParseMessage(std::string_view message, int32_t position) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, position).ptr;
  std::string text;
  text.reserve(message.size() + 40);
  text.append(message);
  text.append("\n\r Error near character: ");
  text.append(digits, end);
  return text;
}
}  // namespace

ParseException::ParseException(std::string_view message, int32_t position)
    : Exception(ComposeParseMessage(message, position)) {}

}  // namespace ujson
