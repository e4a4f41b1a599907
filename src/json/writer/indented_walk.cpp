// The walk over a value's indented layout: the parts that put it elsewhere
// (its steps are inline, in the header).
#include <ujson/indented_layout.h>

#include <cassert>

namespace ujson {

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
