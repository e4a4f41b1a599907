// Where the parser's values go in the document's arena: the parts called once
// per container or per unusual token.
#include "reader/value_placement.h"

#include <memory>

#include <ujson/detail/text_cursor.h>
#include <ujson/number_text.h>
#include "numbers/decimal_integer.h"

namespace ujson::detail {

namespace {

// Copies a container's entries; the usual handful without a library call.
template <typename T>
void CopyEntries(const T* from, std::size_t count, T* to) noexcept {
  if (count > 8) {
    std::uninitialized_copy_n(from, count, to);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) ::new (to + i) T(from[i]);
}

}  // namespace

const KeyRecord* ValuePlacement::KeyOfScalar(const BareToken& token) {
  using Kind = BareToken::Kind;
  switch (token.kind) {
    case Kind::kTrue:
      return InternKey("true");
    case Kind::kFalse:
      return InternKey("false");
    case Kind::kNull:
      return InternKey("null");
    case Kind::kInteger:
      key_text_.clear();
      AppendIntegerText(key_text_, token.integer);
      return InternKey(key_text_);
    case Kind::kDouble:
      key_text_.clear();
      Double(token.real).AppendText(key_text_, '.');
      return InternKey(key_text_);
    case Kind::kSigned:
      key_text_.clear();
      Double(Double::ExactSigned{}, static_cast<int64_t>(token.exact)).AppendText(key_text_, '.');
      return InternKey(key_text_);
    case Kind::kUnsigned:
      key_text_.clear();
      Double(Double::ExactUnsigned{}, token.exact).AppendText(key_text_, '.');
      return InternKey(key_text_);
    case Kind::kDigits:
      return InternKey(KeptDigits(token.text));
    case Kind::kString:
      break;
  }
  return InternKey(token.text);
}

const TZAbstractObject* ValuePlacement::MakeScalar(const BareToken& token) {
  using Kind = BareToken::Kind;
  switch (token.kind) {
    case Kind::kTrue:
      return JsonTrue;
    case Kind::kFalse:
      return JsonFalse;
    case Kind::kNull:
      return JsonNull;
    case Kind::kInteger:
      return arena_.New<Integer>(token.integer);
    case Kind::kDouble:
      return arena_.New<Double>(token.real);
    case Kind::kSigned:
      return MakeExact(static_cast<int64_t>(token.exact));
    case Kind::kUnsigned:
      return MakeExact(token.exact);
    case Kind::kDigits:
      return MakeLongInteger(token);
    case Kind::kString:
      break;
  }
  return MakeString(token.text);
}

const TZAbstractObject* ValuePlacement::MakeWideInteger(int64_t integer) {
  return MakeExact(integer);
}

const TZAbstractObject* ValuePlacement::MakeLongInteger(const BareToken& token) {
  const std::string digits = KeptDigits(token.text);
  void* block = arena_.Allocate(Double::DigitsBlockSize(digits), alignof(double));
  return arena_.New<Double>(Double::BorrowedDigits{},
                            Double::FillDigitsBlock(block, digits, token.real));
}

ObjectContents ValuePlacement::PlaceMembers(std::size_t base, bool owner) {
  const auto count = static_cast<int32_t>(members_.size() - base);
  ObjectMember* members = AllocateMembers(static_cast<std::size_t>(count),
                                          owner || count > TJSONObject::kIndexThreshold);
  if (count > 0) {
    CopyEntries(members_.data() + base, static_cast<std::size_t>(count), members);
    members_.resize(base);
  }
  return {members, count};
}

ObjectMember* ValuePlacement::AllocateMembers(std::size_t count, bool with_extras) {
  if (!with_extras) return count == 0 ? nullptr : arena_.NewArray<ObjectMember>(count);
  static_assert(sizeof(ObjectExtras) % alignof(ObjectMember) == 0);
  void* block =
      arena_.Allocate(sizeof(ObjectExtras) + count * sizeof(ObjectMember), alignof(ObjectExtras));
  auto* extras = ::new (block) ObjectExtras{&arena_, nullptr};
  return reinterpret_cast<ObjectMember*>(extras + 1);
}

// Numbers alone, or arrays alone, are placed side by side, each number in a
// slot the size of the larger of their classes; any other mix makes a list of
// pointers.
ArrayContents ValuePlacement::PlaceItems(std::size_t base, bool owner_slot) {
  static_assert(sizeof(Integer) <= sizeof(Double) && alignof(Integer) <= alignof(Double));
  static_assert(sizeof(TJSONArray) <= std::numeric_limits<uint8_t>::max());
  using Kind = PendingItem::Kind;
  const std::size_t count = items_.size() - base;
  const auto pending = [this, base](std::size_t i) -> const PendingItem& {
    return items_[base + i];
  };
  // Every block here is aligned for a pointer, which the slot keeps.
  const auto allocate = [this, owner_slot](std::size_t size) -> char* {
    if (!owner_slot) return static_cast<char*>(arena_.Allocate(size, alignof(Double)));
    auto* slot = static_cast<Arena**>(arena_.Allocate(sizeof(Arena*) + size, alignof(Double)));
    *slot = &arena_;
    return reinterpret_cast<char*>(slot + 1);
  };
  static_assert(alignof(Double) == sizeof(Arena*) && alignof(TJSONArray) <= alignof(Double));
  ArrayContents contents{nullptr, static_cast<int32_t>(count), 0};
  if (count == 0) {
    if (owner_slot) contents.items = allocate(0);
    return contents;
  }
  bool numbers = true;
  bool reals = false;
  bool integers = false;
  bool arrays = true;
  items_.ForEachStretch(base, [&](const PendingItem* stretch, std::size_t n, std::size_t) {
    for (std::size_t i = 0; i < n; ++i) {
      const Kind kind = stretch[i].kind;
      numbers = numbers && (kind == Kind::kInteger || kind == Kind::kReal);
      reals = reals || kind == Kind::kReal;
      integers = integers || kind == Kind::kInteger;
      arrays = arrays && kind == Kind::kArray;
    }
  });
  if (numbers) {
    const std::size_t stride = reals ? sizeof(Double) : sizeof(Integer);
    char* block = allocate(stride * count);
    items_.ForEachStretch(base, [&](const PendingItem* stretch, std::size_t n, std::size_t at) {
      PlaceNumbers(block + at * stride, stride, n,
                   [stretch](std::size_t i) -> const PendingItem& { return stretch[i]; });
    });
    contents.items = block;
    contents.stride = static_cast<uint8_t>(stride);
    if (!reals) contents.item_kind = ValueKind::kInteger;
    if (!integers) contents.item_kind = ValueKind::kDouble;
  } else if (arrays) {
    char* block = allocate(sizeof(TJSONArray) * count);
    for (std::size_t i = 0; i < count; ++i) {
      const PendingItem& item = pending(i);
      ::new (block + i * sizeof(TJSONArray))
          TJSONArray(item.items, item.count, item.stride, item.item_kind);
    }
    contents.items = block;
    contents.stride = sizeof(TJSONArray);
    contents.item_kind = ValueKind::kArray;
  } else {
    auto** values = reinterpret_cast<const TZAbstractObject**>(allocate(sizeof(void*) * count));
    for (std::size_t i = 0; i < count; ++i) {
      values[i] = pending(i).kind == Kind::kValue ? pending(i).value : MakeItem(pending(i));
    }
    contents.items = values;
  }
  items_.shrink_to(base);
  return contents;
}

}  // namespace ujson::detail
