// A growing output text for the writers: appends go straight into raw
// storage, and growth past MaxTextSize() throws std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace ujson {

class TextBuffer {
 public:
  // Starts on the calling thread's spare storage, so that writing many small
  // and medium texts neither allocates nor faults in fresh memory each time.
  TextBuffer() noexcept;
  ~TextBuffer();
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // Makes room for n more bytes; the unchecked Put forms may then write them.
  void Reserve(std::size_t n) {
    if (n > static_cast<std::size_t>(end_ - cursor_)) Grow(n);
  }

  void Append(char c) {
    Reserve(1);
    *cursor_++ = c;
  }
  void Append(std::string_view text) {
    Reserve(text.size());
    PutUnchecked(text);
  }
  void AppendSpaces(std::size_t n) {
    Reserve(n);
    std::memset(cursor_, ' ', n);
    cursor_ += n;
  }

  void PutUnchecked(char c) noexcept { *cursor_++ = c; }
  void PutUnchecked(std::string_view text) noexcept {
    if (text.empty()) return;
    std::memcpy(cursor_, text.data(), text.size());
    cursor_ += text.size();
  }
  // Where the next byte goes, for writers that format in place.
  char* Cursor() noexcept { return cursor_; }
  void Advance(std::size_t n) noexcept { cursor_ += n; }

  std::size_t Size() const noexcept { return static_cast<std::size_t>(cursor_ - begin_); }
  // The text written so far, in place; Clear starts over in the same storage.
  std::string_view View() const noexcept { return {begin_, Size()}; }
  void Clear() noexcept { cursor_ = begin_; }

  // The text written so far; the buffer is left empty. Throws std::bad_alloc
  // when the text is longer than MaxTextSize().
  std::string Take();

 private:
  void Grow(std::size_t n);

  // malloc'ed: growth goes through realloc, which neither zero-fills nor, for
  // large blocks, copies.
  char* begin_;
  char* cursor_;
  char* end_;
};

}  // namespace ujson
