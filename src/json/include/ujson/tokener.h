// Reads JSON source text for the object and array parsers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "detail/text_cursor.h"
#include "exceptions.h"
#include "values.h"

namespace ujson {

class TJSONArray;
class TJSONObject;

class JSONTokener final : public TZAbstractObject {
 public:
  // Keeps its own copy of the source. Raises Exception for a text longer than
  // 2147483645 bytes, whose positions would not fit 32 bits.
  static constexpr ValueKind kKind = ValueKind::kTokener;
  explicit JSONTokener(std::string source);
  ValueKind Kind() const noexcept override { return kKind; }

  int32_t Position() const noexcept;
  const std::string& Source() const noexcept;

  bool HasMore() const noexcept;
  char ReadChar() noexcept;
  void StepBack() noexcept;
  std::string ReadChars(int32_t count);
  char NextSignificant();
  std::string ReadQuoted(char quote);
  // One complete value. Containers come back as roots that own their contents.
  ValuePtr ReadValue();
  ParseException MakeParseError(std::string_view message) const;

  std::string AsText() const override;
  std::string_view ClassName() const override { return "JSONTokener"; }

 private:
  friend class TJSONArray;
  friend class TJSONObject;

  std::string source_;
  detail::TextCursor cursor_;
};

}  // namespace ujson
