// How the query engine walks an indexed text.
#include "run/indexed_tree.h"

#include <ujson/code_page.h>
#include <ujson/values.h>

#include "compare/json_equality.h"

namespace ujson::query::detail {
namespace {

// Integers this short fit an int64_t: most numbers a filter compares.
constexpr std::size_t kShortDigits = 18;

// Accepts an optional '-' followed by 1 to 18 ASCII digits. "-123" passes; "12.0", "1e3" and a
// lone "-" do not. Eighteen digits stay below 2^63.
bool IsShortInteger(std::string_view text) {
  const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  if (digits.empty() || digits.size() > kShortDigits) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// Whether raw text reads as its own bytes is settled once, from the code page active at
// construction.
IndexedTree::IndexedTree(const JsonIndex& index) noexcept
    : index_(index), utf8_(ActiveCodePage() == CodePage::kUtf8) {}

IndexedTree::Container IndexedTree::Open(NodeRef value) const {
  const IndexedKind kind = index_.Kind(value);
  if (kind != IndexedKind::kObject && kind != IndexedKind::kArray) return {value};
  // Slots are picked by offset modulo 256 and replaced on a clash, so offsets 10 and 266 share
  // slot 10. A fresh slot holds kNoOffset, where no value starts, so it never matches.
  Counted& slot = counted_[value.offset % kCountedSlots];
  if (slot.offset != value.offset) slot = {value.offset, static_cast<Index>(index_.Count(value))};
  return {value, kind == IndexedKind::kObject, slot.count};
}

const IndexedMember& IndexedTree::Seek(const Container& container, Index index,
                                       Cursor& cursor) const {
  // Reading the same child again costs nothing, and the next child is one step on. Any other
  // index, including the first read, is looked up afresh by Child. A cursor must serve one
  // container only, since it does not record which one.
  if (cursor.index == index) return cursor.member;
  if (cursor.index >= 0 && cursor.index + 1 == index) {
    cursor.member = index_.NextChild(container.node, cursor.member);
  } else {
    cursor.member = index_.Child(container.node, static_cast<std::size_t>(index));
  }
  cursor.index = index;
  return cursor.member;
}

bool IndexedTree::Plain(std::string_view text) const noexcept {
  // Without a backslash there are no escapes, so under UTF-8 the written bytes are the text.
  return utf8_ && text.find('\\') == std::string_view::npos;
}

bool IndexedTree::KeyIs(const Container& container, Index index, Cursor& cursor,
                        std::string_view name) const {
  const IndexedMember& member = Seek(container, index, cursor);
  const std::string_view written = index_.KeyText(member);
  if (Plain(written)) return written == name;
  return index_.Key(member) == name;
}

IndexedTree::Leaf IndexedTree::LeafOf(NodeRef node) const noexcept {
  switch (index_.Kind(node)) {
    case IndexedKind::kNull:
      return Leaf::kNull;
    case IndexedKind::kTrue:
      return Leaf::kTrue;
    case IndexedKind::kFalse:
      return Leaf::kFalse;
    case IndexedKind::kNumber:
      return Leaf::kNumber;
    case IndexedKind::kString:
      return Leaf::kString;
    default:
      return Leaf::kContainer;
  }
}

NumberValue IndexedTree::NumberOf(NodeRef node, Holder& holder) const {
  const std::string_view text = index_.ValueText(node);
  if (IsShortInteger(text)) return NumberValue::FromDigits(text);
  // Any other form is valued as the parser values it, so both kinds of
  // document compare it alike.
  holder = index_.ReadValue(node);
  return NumberValue::Of(*holder->Root().As<Number>());
}

std::string_view IndexedTree::TextOf(NodeRef node, Holder& holder) const {
  const std::string_view written = index_.ValueText(node);
  // The first and last bytes of the written string are dropped as its quotes: "ab" with its quotes
  // gives ab.
  const std::string_view inside = written.substr(1, written.size() - 2);
  if (Plain(inside)) return inside;
  holder = index_.ReadValue(node);
  // The decoded text lives in holder's document, so the view is good only while holder is kept.
  return holder->Root().As<String>()->Value();
}

bool IndexedTree::Equal(NodeRef a, NodeRef b) const {
  if (a == b) return true;
  // Kinds and counts settle most comparisons without reading either side.
  if (index_.Kind(a) != index_.Kind(b) || index_.Count(a) != index_.Count(b)) return false;
  // Identical text means equal values, for example two containers both written {"a":1}. Texts that
  // differ, even only by spacing, go to JsonEqual.
  if (index_.ValueText(a) == index_.ValueText(b)) return true;
  // Two containers are read whole only when their texts differ.
  const auto first = index_.ReadValue(a);
  const auto second = index_.ReadValue(b);
  return JsonEqual(first->Root(), second->Root());
}

}  // namespace ujson::query::detail
