// Shows the wait cursor over the whole program while it lives: for work on the
// user-interface thread that may take a noticeable time (a load, a selection,
// a format or paste of a large text).
#pragma once

namespace vantory {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vantory
