// The walk over a value's indented layout.
#include <ujson/indented_layout.h>

#include <cassert>

#include <ujson/json_array.h>
#include <ujson/json_object.h>

namespace ujson {
namespace {

ValueKind KindOf(const TZAbstractObject* value) noexcept {
  return value == nullptr ? ValueKind::kNull : value->Kind();
}

}  // namespace

bool IndentedWalk::Next(LayoutEvent& event) {
  if (root_left_) {
    root_left_ = false;
    Open(root_, root_kind_, event);
    return true;
  }
  if (stack_.empty()) return false;
  Frame& frame = stack_.back();
  const bool breaks = BreaksLines(frame.count);
  if (breaks) ++line_breaks_;
  if (frame.next == frame.count) {
    const TZAbstractObject* container =
        frame.object != nullptr ? static_cast<const TZAbstractObject*>(frame.object) : frame.array;
    const ValueKind kind = frame.object != nullptr ? ValueKind::kObject : ValueKind::kArray;
    event = {LayoutEvent::Type::kClose,
             kind,
             breaks,
             false,
             frame.count,
             frame.member_level - (breaks ? 1 : 0),
             container,
             {}};
    stack_.pop_back();
    return true;
  }
  const int32_t index = frame.next++;
  if (frame.object != nullptr) {
    root_ = frame.object->ValueAt(index);
    root_kind_ = KindOf(root_);
    event = {LayoutEvent::Type::kMember, root_kind_, breaks, true, index, frame.member_level, root_,
             frame.object->KeyAt(index)};
  } else {
    root_ = frame.array->Find(index);
    // An array that knows its items' kind spares a virtual call per item.
    const ValueKind known = frame.array->ItemKind();
    root_kind_ = known != ValueKind::kAbstract ? known : KindOf(root_);
    event = {LayoutEvent::Type::kMember, root_kind_, breaks, false, index,
             frame.member_level,         root_,      {}};
  }
  // The member's value comes next, as the walk's root does.
  root_left_ = true;
  return true;
}

void IndentedWalk::Open(const TZAbstractObject* value, ValueKind kind, LayoutEvent& event) {
  int32_t count = 0;
  if (kind == ValueKind::kObject) count = static_cast<const TJSONObject*>(value)->Count();
  if (kind == ValueKind::kArray) count = static_cast<const TJSONArray*>(value)->Count();
  if (count == 0) {
    event = {LayoutEvent::Type::kValue, kind, false, false, 0, Level(), value, {}};
    return;
  }
  event = {LayoutEvent::Type::kOpen, kind, false, false, count, Level(), value, {}};
  Push(*value, kind, 0);
}

void IndentedWalk::Push(const TZAbstractObject& container, ValueKind kind, int32_t next) {
  Frame frame{nullptr, nullptr, next, 0, Level()};
  if (kind == ValueKind::kObject) {
    frame.object = static_cast<const TJSONObject*>(&container);
    frame.count = frame.object->Count();
  } else {
    frame.array = static_cast<const TJSONArray*>(&container);
    frame.count = frame.array->Count();
  }
  if (BreaksLines(frame.count)) ++frame.member_level;
  stack_.push_back(frame);
}

void IndentedWalk::SkipContainer(int64_t lines) {
  assert(!stack_.empty() && stack_.back().next == 0);
  stack_.pop_back();
  line_breaks_ += lines - 1;
}

void IndentedWalk::EnterAt(const TZAbstractObject& container, int32_t next) {
  const ValueKind kind = container.Kind();
  assert(kind == ValueKind::kObject || kind == ValueKind::kArray);
  root_left_ = false;
  Push(container, kind, next);
}

}  // namespace ujson
