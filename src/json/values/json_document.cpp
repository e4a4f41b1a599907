// Whole documents: any top-level value, or a sequence of them.
#include <ujson/json_document.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include <ujson/detail/text_cursor.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include "memory/arena.h"
#include "reader/document_parser.h"
#include "writer/text_writer.h"

namespace ujson {

namespace {
constexpr std::string_view kLineBreak = "\r\n";

detail::DocumentContents ParseInto(detail::Arena& arena, std::string_view text,
                                   const ParseProgress& progress) {
  detail::TextCursor cursor(text);
  if (text.size() > TJSONDocument::kLongestQuotedSource) cursor.ElideSourceInMessages();
  try {
    detail::DocumentParser parser(cursor, arena);
    if (progress) parser.ReportProgressTo(progress);
    return parser.ParseDocument();
  } catch (ParseCancelled&) {
    throw;
  } catch (Exception& error) {
    // The viewer shows where any failure arose, not only syntax errors.
    if (error.Position() == 0) error.SetPosition(cursor.Position());
    throw;
  }
}

// The values a document's text holds: a sequence's items, or its one root.
int32_t ValueCount(const detail::DocumentContents& contents) {
  return contents.is_sequence ? contents.root->AsArray()->Count() : 1;
}
const TZAbstractObject* ValueAt(const detail::DocumentContents& contents, int32_t index) {
  return contents.is_sequence ? contents.root->AsArray()->Find(index) : contents.root;
}
}  // namespace

// Item lists only grow: a list is written past the count of every root that
// reads it, so a root shared with another thread never sees its items change;
// a list too short is copied into a longer one and kept for the roots on it.
struct TJSONDocument::Pieces {
  std::mutex mutex;
  std::vector<std::shared_ptr<detail::Arena>> arenas;
  std::vector<std::unique_ptr<const TZAbstractObject*[]>> lists;
  std::size_t used = 0;  // items written in the newest list
  std::size_t capacity = 0;
};

TJSONDocument::TJSONDocument(std::shared_ptr<detail::Arena> arena, const TZAbstractObject* root,
                             bool is_sequence) noexcept
    : arena_(std::move(arena)), root_(root), is_sequence_(is_sequence) {}

TJSONDocument::~TJSONDocument() = default;

std::unique_ptr<TJSONDocument> TJSONDocument::Parse(std::string_view text,
                                                    const ParseProgress& progress) {
  auto arena = std::make_shared<detail::Arena>(detail::Arena::MaxChunkForText(text.size()));
  const detail::DocumentContents contents = ParseInto(*arena, text, progress);
  return std::unique_ptr<TJSONDocument>(
      new TJSONDocument(std::move(arena), contents.root, contents.is_sequence));
}

std::unique_ptr<TJSONDocument> TJSONDocument::Extended(std::string_view more_text) const {
  auto arena = std::make_shared<detail::Arena>(detail::Arena::MaxChunkForText(more_text.size()));
  const detail::DocumentContents added = ParseInto(*arena, more_text, {});
  const detail::DocumentContents own{root_, is_sequence_};
  const std::size_t old_count = static_cast<std::size_t>(ValueCount(own));
  const std::size_t count = old_count + static_cast<std::size_t>(ValueCount(added));
  if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw Exception("A sequence cannot hold more than 2147483647 values");

  const std::shared_ptr<Pieces> pieces = pieces_ ? pieces_ : std::make_shared<Pieces>();
  const std::lock_guard lock(pieces->mutex);
  if (pieces->arenas.empty()) pieces->arenas.push_back(arena_);
  const auto* own_root = is_sequence_ ? root_->AsArray() : nullptr;
  const bool on_newest = own_root != nullptr && !pieces->lists.empty() &&
                         own_root->items_ == pieces->lists.back().get() &&
                         pieces->used == old_count;
  if (!on_newest || count > pieces->capacity) {
    const std::size_t capacity = std::max<std::size_t>(count + count / 2, 64);
    auto list = std::make_unique<const TZAbstractObject*[]>(capacity);
    for (std::size_t i = 0; i < old_count; ++i) list[i] = ValueAt(own, static_cast<int32_t>(i));
    pieces->lists.push_back(std::move(list));
    pieces->capacity = capacity;
  }
  const TZAbstractObject** items = pieces->lists.back().get();
  for (std::size_t i = old_count; i < count; ++i)
    items[i] = ValueAt(added, static_cast<int32_t>(i - old_count));
  pieces->used = count;
  pieces->arenas.push_back(arena);

  // The root lies with the new values, so that a root handed out before stays valid.
  void* place = arena->Allocate(sizeof(TJSONArray), alignof(TJSONArray));
  const auto* root =
      ::new (place) TJSONArray(items, static_cast<int32_t>(count), 0, ValueKind::kAbstract);
  auto document = std::unique_ptr<TJSONDocument>(new TJSONDocument(arena_, root, true));
  document->pieces_ = pieces;
  return document;
}

template <typename WriteValue>
std::string TJSONDocument::JoinValues(WriteValue&& write) const {
  if (!is_sequence_) return write(root_);
  const TJSONArray& values = *root_->AsArray();
  std::string text;
  for (int32_t i = 0; i < values.Count(); ++i) {
    if (i > 0) text += kLineBreak;
    text += write(values.Find(i));
  }
  return text;
}

std::string TJSONDocument::AsText() const {
  return JoinValues([](const TZAbstractObject* value) { return detail::CompactText(value); });
}

std::string TJSONDocument::AsIndentedText(int32_t step) const {
  return JoinValues(
      [step](const TZAbstractObject* value) { return detail::IndentedText(value, step, 0); });
}

}  // namespace ujson
