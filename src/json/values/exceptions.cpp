// The library's exception classes.
#include <ujson/exceptions.h>

#include <charconv>
#include <utility>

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

std::string ReasonOf(std::string_view message) {
  return std::string(message.substr(0, message.find(" at character")));
}
}  // namespace

ParseException::ParseException(std::string_view message, int32_t position)
    : ParseException(message, position, ReasonOf(message), {}) {}

ParseException::ParseException(std::string_view message, int32_t position, std::string reason,
                               std::string excerpt)
    : Exception(ComposeParseMessage(message, position)),
      reason_(std::move(reason)),
      excerpt_(std::move(excerpt)) {
  SetPosition(position);
}

}  // namespace ujson
