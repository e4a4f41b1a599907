// Growth of the writers' output text.
#include "text_buffer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "text_limits.h"

namespace ujson {
namespace {

// Writers reserve a few bytes more than they may use (an integer's longest
// form, an escape's longest form, a word of a string); this much room past the limit lets a text
// of exactly the limit's size be written. Take() then checks the true size.
constexpr std::size_t kReserveSlack = 32;

// Storage up to this size is kept for the thread's next text; a larger text
// takes the storage with it instead of being copied out.
constexpr std::size_t kSpareBytes = std::size_t{16} << 20;

thread_local std::string spare_storage;

std::size_t Limit(const std::string& text) noexcept {
  return std::min(MaxTextSize(), text.max_size() - kReserveSlack);
}

}  // namespace

// A nested buffer finds the spare storage already taken (moved-from, empty)
// and simply grows its own.
TextBuffer::TextBuffer() noexcept
    : text_(std::move(spare_storage)), cursor_(text_.data()), end_(text_.data() + text_.size()) {}

TextBuffer::~TextBuffer() {
  if (text_.size() <= kSpareBytes && text_.size() > spare_storage.size()) {
    spare_storage = std::move(text_);
  }
}

void TextBuffer::Grow(std::size_t n) {
  const std::size_t used = Size();
  const std::size_t hard_limit = Limit(text_) + kReserveSlack;
  if (n > hard_limit || used > hard_limit - n) throw std::bad_alloc();
  const std::size_t needed = used + n;
  std::size_t capacity = std::min(std::max<std::size_t>(text_.size(), 64), hard_limit);
  while (capacity < needed) capacity = capacity > hard_limit / 2 ? hard_limit : capacity * 2;
  // resize, not reserve: the bytes past the text are written through cursor_.
  text_.resize(capacity);
  cursor_ = text_.data() + used;
  end_ = text_.data() + text_.size();
}

std::string TextBuffer::Take() {
  const std::size_t size = Size();
  if (size > Limit(text_)) throw std::bad_alloc();
  std::string text;
  if (text_.size() <= kSpareBytes) {
    text.assign(text_.data(), size);
  } else {
    text_.resize(size);
    text = std::move(text_);
    text_.clear();
  }
  cursor_ = text_.data();
  end_ = text_.data() + text_.size();
  return text;
}

}  // namespace ujson
