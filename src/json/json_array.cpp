// JSON arrays: construction by parsing, lookups by index and typed accessors.
#include <ujson/json_array.h>

#include <utility>

#include <ujson/exceptions.h>
#include <ujson/format_settings.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>
#include <ujson/tokener.h>
#include "arena.h"
#include "document_parser.h"

namespace ujson {

TJSONArray::TJSONArray() noexcept : TZAbstractObject(ValueKind::kArray) {}

// The arena is sized for the text left and moved into own_arena_ only after parsing returns, so a
// throw from ParseArray frees it through unique_ptr.
TJSONArray::TJSONArray(JSONTokener& tokener) : TJSONArray() {
  detail::TextCursor& cursor = tokener.cursor_;
  auto arena = std::make_unique<detail::Arena>(detail::Arena::MaxChunkForText(cursor.Remaining()));
  const detail::ArrayContents contents = detail::DocumentParser(cursor, *arena).ParseArray();
  items_ = contents.items;
  count_ = contents.count;
  own_arena_ = std::move(arena);
}

// Wraps items given by the caller; own_arena_ stays empty.
TJSONArray::TJSONArray(const TZAbstractObject* const* items, int32_t count) noexcept
    : TZAbstractObject(ValueKind::kArray), count_(count), items_(items) {}

TJSONArray::~TJSONArray() = default;

void TJSONArray::RaiseNotFound(int32_t index) const {
  throw NoSuchElementException("TJSONArray[" + IntegerText(index) + "] not found.");
}

// A null from Find raises NoSuchElementException naming the index.
const TZAbstractObject& TJSONArray::Fetch(int32_t index) const {
  const TZAbstractObject* value = Find(index);
  if (value == nullptr) RaiseNotFound(index);
  return *value;
}

// Accepts the JSON literals, or strings that MatchesText as true or false; false is tested first.
bool TJSONArray::FetchBoolean(int32_t index) const {
  const TZAbstractObject& value = Fetch(index);
  const auto* text =
      value.Kind() == ValueKind::kString ? static_cast<const String*>(&value) : nullptr;
  if (value.IsEqual(JsonFalse) || (text && text->MatchesText("false"))) return false;
  if (value.IsEqual(JsonTrue) || (text && text->MatchesText("true"))) return true;
  throw ClassCastException("TJSONArray[" + IntegerText(index) + "] not a Boolean.");
}

// Numbers convert directly, strings are parsed with default format settings, and anything else
// raises NumberFormatException.
double TJSONArray::FetchDouble(int32_t index) const {
  const TZAbstractObject& value = Fetch(index);
  if (value.IsNumber()) return static_cast<const Number&>(value).AsDouble();
  if (value.Kind() == ValueKind::kString) {
    return FloatFromText(static_cast<const String&>(value).Value(), JsonFormatSettings());
  }
  throw NumberFormatException("TJSONArray[" + IntegerText(index) + "] is not a number.");
}

// A non-number goes through FetchDouble, so a string is parsed as a float and then passed to
// TruncateToInt32.
int32_t TJSONArray::FetchInteger(int32_t index) const {
  const TZAbstractObject& value = Fetch(index);
  if (value.IsNumber()) return static_cast<const Number&>(value).AsInteger();
  return TruncateToInt32(FetchDouble(index));
}

std::string TJSONArray::FetchString(int32_t index) const { return Fetch(index).AsText(); }

}  // namespace ujson
