// JSON objects: construction by parsing, lookups by key and typed accessors.
#include <ujson/json_object.h>
#include <ujson/text_output.h>

#include <utility>

#include <ujson/detail/text_cursor.h>
#include <ujson/exceptions.h>
#include <ujson/format_settings.h>
#include <ujson/number_text.h>
#include <ujson/tokener.h>
#include "memory/arena.h"
#include "memory/key_index.h"
#include "reader/document_parser.h"
#include "values/typed_access.h"
#include "writer/text_writer.h"

namespace ujson {

TJSONObject::TJSONObject() noexcept = default;

TJSONObject::TJSONObject(JSONTokener& tokener) : TJSONObject() { Parse(tokener.cursor_); }

TJSONObject::TJSONObject(std::string_view text) : TJSONObject() {
  detail::TextCursor cursor(text);
  Parse(cursor);
}

TJSONObject::TJSONObject(const detail::ObjectMember* members, int32_t count) noexcept
    : count_(count), members_(members) {}

TJSONObject::~TJSONObject() { ReleaseMembers(); }

void TJSONObject::Parse(detail::TextCursor& cursor) {
  auto arena = std::make_unique<detail::Arena>(detail::Arena::MaxChunkForText(cursor.Remaining()));
  const detail::ObjectContents contents = detail::DocumentParser(cursor, *arena).ParseObject();
  members_ = contents.members;
  count_ = contents.count;
  owns_arena_ = true;
  (void)arena.release();  // now held by the extras before the members
}

void TJSONObject::ReleaseMembers() noexcept {
  // Values below a root live in its arena: freeing it releases them all.
  // The extras lie in the arena: read them before the arena goes.
  detail::Arena* const arena = owns_arena_ ? Extras().arena : nullptr;
  owns_arena_ = false;
  delete arena;
  members_ = nullptr;
  count_ = 0;
}

int32_t TJSONObject::IndexOf(std::string_view key) const {
  if (key.empty()) throw NullPointerException("Null key");
  if (count_ > kIndexThreshold) {
    const detail::ObjectExtras& extras = Extras();
    if (extras.index == nullptr) {
      extras.index = detail::KeyIndex::Build(members_, count_, *extras.arena);
    }
    return extras.index->Find(key, members_);
  }
  for (int32_t i = 0; i < count_; ++i) {
    if (detail::KeysMatch(members_[i].Key(), key)) return i;
  }
  return -1;
}

const TZAbstractObject* TJSONObject::Find(std::string_view key) const {
  const int32_t index = IndexOf(key);
  return index < 0 ? nullptr : members_[index].value;
}

void TJSONObject::RaiseNotFound(std::string_view key) const {
  throw NoSuchElementException("TJSONObject[" + QuoteText(key) + "] not found.");
}

const TZAbstractObject& TJSONObject::Fetch(std::string_view key) const {
  const TZAbstractObject* value = Find(key);
  if (value == nullptr) RaiseNotFound(key);
  return *value;
}

bool TJSONObject::FetchBoolean(std::string_view key) const {
  if (const auto truth = detail::BooleanOf(Fetch(key))) return *truth;
  throw ClassCastException("TJSONObject[" + QuoteText(key) + "] is not a Boolean.");
}

double TJSONObject::FetchDouble(std::string_view key) const {
  if (const auto number = detail::DoubleOf(Fetch(key))) return *number;
  throw NumberFormatException("TJSONObject[" + QuoteText(key) + "] is not a number.");
}

int32_t TJSONObject::FetchInteger(std::string_view key) const {
  if (const Number* number = Fetch(key).As<Number>()) return number->AsInteger();
  return RoundToInt32(FetchDouble(key));
}

std::string TJSONObject::FetchString(std::string_view key) const { return Fetch(key).AsText(); }

std::vector<std::string> TJSONObject::KeyList() const {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(count_));
  for (int32_t i = 0; i < count_; ++i) keys.emplace_back(members_[i].Key());
  return keys;
}

ValuePtr TJSONObject::Clone() const { return ValuePtr(new TJSONObject(AsText())); }

std::string TJSONObject::QuoteText(std::string_view text) { return detail::QuotedText(text); }

std::string TJSONObject::NumberText(const Number* value) {
  return value == nullptr ? std::string() : detail::NumberText(*value);
}

std::string TJSONObject::ValueText(const TZAbstractObject* value) {
  return detail::CompactText(value);
}

bool WriteCompactText(const TZAbstractObject* value, const TextSink& sink) {
  return detail::WriteCompact(value, sink);
}

bool WriteIndentedText(const TZAbstractObject* value, int32_t step, const TextSink& sink,
                       int32_t indent) {
  return detail::WriteIndented(value, step, indent, sink);
}

std::string TJSONObject::IndentedValueText(const TZAbstractObject* value, int32_t step,
                                           int32_t indent) {
  return detail::IndentedText(value, step, indent);
}

std::string TJSONObject::AsText() const { return detail::CompactText(this); }

std::string TJSONObject::AsIndentedText(int32_t step, int32_t indent) const {
  return detail::IndentedText(this, step, indent);
}

}  // namespace ujson
