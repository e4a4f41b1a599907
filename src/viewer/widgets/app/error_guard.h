// No exception may leave a Qt slot or event handler: each runs inside Guarded,
// which shows what the handler let through in the default error box and carries on.
#pragma once

#include <exception>
#include <utility>

namespace vantory {

// The default error box for an exception: caption "Vantory", error icon, one OK button.
void ShowErrorBox(const std::exception_ptr& error) noexcept;

template <typename Handler>
void Guarded(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}

// A slot for connect() that runs member function handler of receiver inside Guarded.
template <typename Receiver, typename... Args>
auto GuardedSlot(Receiver* receiver, void (Receiver::*handler)(Args...)) {
  return [receiver, handler](Args... args) {
    Guarded([&] { (receiver->*handler)(std::forward<Args>(args)...); });
  };
}

}  // namespace vantory
