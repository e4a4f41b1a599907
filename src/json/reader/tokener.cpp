// The public tokenizer: the character-level rules over its own copy of the source.
#include <ujson/tokener.h>

#include <utility>

#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include "numbers/decimal_integer.h"

namespace ujson {

JSONTokener::JSONTokener(std::string source) : source_(std::move(source)), cursor_(source_) {}

int32_t JSONTokener::Position() const noexcept { return cursor_.Position(); }

const std::string& JSONTokener::Source() const noexcept { return source_; }

bool JSONTokener::HasMore() const noexcept { return cursor_.HasMore(); }

char JSONTokener::ReadChar() noexcept { return cursor_.ReadChar(); }

void JSONTokener::StepBack() noexcept { cursor_.StepBack(); }

std::string JSONTokener::ReadChars(int32_t count) { return std::string(cursor_.ReadChars(count)); }

char JSONTokener::NextSignificant() { return cursor_.NextSignificant(); }

std::string JSONTokener::ReadQuoted(char quote) {
  std::string buffer;
  const std::string_view text = cursor_.ReadQuoted(quote, buffer);
  if (text.data() == buffer.data()) return buffer;
  return std::string(text);
}

ValuePtr JSONTokener::ReadValue() {
  const char c = cursor_.NextSignificant();
  if (c == '"' || c == '\'') return ValuePtr(new String(ReadQuoted(c)));
  if (c == '[') {
    cursor_.StepBack();
    return ValuePtr(new TJSONArray(*this));
  }
  if (c == '{') {
    cursor_.StepBack();
    return ValuePtr(new TJSONObject(*this));
  }
  const detail::BareToken token = cursor_.ReadBareToken(c);
  using Kind = detail::BareToken::Kind;
  switch (token.kind) {
    case Kind::kTrue:
      return ValuePtr(JsonTrue);
    case Kind::kFalse:
      return ValuePtr(JsonFalse);
    case Kind::kNull:
      return ValuePtr(JsonNull);
    case Kind::kInteger:
      return ValuePtr(new Integer(token.integer));
    case Kind::kDouble:
      return ValuePtr(new Double(token.real));
    case Kind::kSigned:
      return ValuePtr(new Double(Double::ExactSigned{}, static_cast<int64_t>(token.exact)));
    case Kind::kUnsigned:
      return ValuePtr(new Double(Double::ExactUnsigned{}, token.exact));
    case Kind::kDigits:
      return ValuePtr(new Double(detail::KeptDigits(token.text), token.real));
    case Kind::kString:
      break;
  }
  return ValuePtr(new String(std::string(token.text)));
}

ParseException JSONTokener::MakeParseError(std::string_view message) const {
  return cursor_.MakeParseError(message);
}

std::string JSONTokener::AsText() const { return cursor_.Describe(); }

}  // namespace ujson
