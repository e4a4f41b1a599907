// JSON objects: members in text order, lookups by case-insensitive key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "values.h"

namespace ujson {

class JSONTokener;
class Number;

class TJSONObject final : public TZAbstractObject {
 public:
  TJSONObject() noexcept;
  // Reads an object from the tokenizer's position; stops after its "}".
  explicit TJSONObject(JSONTokener& tokener);
  // Reads the object at the start of text; what follows it is never read.
  explicit TJSONObject(std::string_view text);
  ~TJSONObject() override;

  void ReleaseMembers() noexcept;

  // First member whose key matches, ignoring case; raises NullPointerException
  // "Null key" for an empty key.
  const TZAbstractObject* Find(std::string_view key) const;
  const TZAbstractObject& Fetch(std::string_view key) const;
  bool FetchBoolean(std::string_view key) const;
  double FetchDouble(std::string_view key) const;
  int32_t FetchInteger(std::string_view key) const;  // ties to even
  std::string FetchString(std::string_view key) const;
  std::vector<std::string> KeyList() const;
  int32_t Count() const noexcept;

  // Members by position: every member with its own key and value.
  std::string_view KeyAt(int32_t index) const noexcept;
  const TZAbstractObject* ValueAt(int32_t index) const noexcept;

  ValuePtr Clone() const override;
  std::string AsText() const override;
  std::string_view ClassName() const override { return "TJSONObject"; }
  std::string AsIndentedText(int32_t step, int32_t indent = 0) const;

  static std::string QuoteText(std::string_view text);
  static std::string NumberText(const Number* value);
  static std::string ValueText(const TZAbstractObject* value);
  static std::string IndentedValueText(const TZAbstractObject* value, int32_t step,
                                       int32_t indent);

  // (private members: implementation's choice)
};

}  // namespace ujson
