// JSON arrays: construction by parsing, lookups by index and typed accessors.
#include <ujson/json_array.h>

#include <utility>

#include <ujson/exceptions.h>
#include <ujson/format_settings.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>
#include <ujson/tokener.h>
#include "memory/arena.h"
#include "reader/document_parser.h"
#include "values/typed_access.h"
#include "writer/text_writer.h"

namespace ujson {

TJSONArray::TJSONArray() noexcept = default;

TJSONArray::TJSONArray(JSONTokener& tokener) : TJSONArray() {
  detail::TextCursor& cursor = tokener.cursor_;
  auto arena = std::make_unique<detail::Arena>(detail::Arena::MaxChunkForText(cursor.Remaining()));
  const detail::ArrayContents contents = detail::DocumentParser(cursor, *arena).ParseArray();
  items_ = contents.items;
  count_ = contents.count;
  stride_ = contents.stride;
  item_kind_ = contents.item_kind;
  owns_arena_ = true;
  (void)arena.release();  // now named just before the items
}

TJSONArray::TJSONArray(const void* items, int32_t count, uint8_t stride,
                       ValueKind item_kind) noexcept
    : stride_(stride), item_kind_(item_kind), count_(count), items_(items) {}

TJSONArray::~TJSONArray() {
  if (!owns_arena_) return;
  // The slot lies in the arena: read it before the arena goes.
  detail::Arena* const arena = static_cast<detail::Arena* const*>(items_)[-1];
  delete arena;
}

void TJSONArray::RaiseNotFound(int32_t index) const {
  throw NoSuchElementException("TJSONArray[" + IntegerText(index) + "] not found.");
}

const TZAbstractObject& TJSONArray::Fetch(int32_t index) const {
  const TZAbstractObject* value = Find(index);
  if (value == nullptr) RaiseNotFound(index);
  return *value;
}

bool TJSONArray::FetchBoolean(int32_t index) const {
  if (const auto truth = detail::BooleanOf(Fetch(index))) return *truth;
  throw ClassCastException("TJSONArray[" + IntegerText(index) + "] not a Boolean.");
}

double TJSONArray::FetchDouble(int32_t index) const {
  if (const auto number = detail::DoubleOf(Fetch(index))) return *number;
  throw NumberFormatException("TJSONArray[" + IntegerText(index) + "] is not a number.");
}

int32_t TJSONArray::FetchInteger(int32_t index) const {
  if (const Number* number = Fetch(index).As<Number>()) return number->AsInteger();
  return TruncateToInt32(FetchDouble(index));
}

std::string TJSONArray::FetchString(int32_t index) const { return Fetch(index).AsText(); }

std::string TJSONArray::JoinText(std::string_view separator) const {
  return detail::JoinedText(*this, separator);
}

std::string TJSONArray::AsText() const { return detail::CompactText(this); }

std::string TJSONArray::AsIndentedText(int32_t step, int32_t indent) const {
  return detail::IndentedText(this, step, indent);
}

}  // namespace ujson
