// Growth of the writers' output text.
#include "writer/text_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <platform/memory.h>
#include <ujson/text_limits.h>

namespace ujson {
namespace {

// Writers reserve a few bytes more than they may use (an integer's longest
// form, an escape's longest form, a word of a string); this much room past the limit lets a text
// of exactly the limit's size be written. Take() then checks the true size.
constexpr std::size_t kReserveSlack = 32;

// Storage up to this size is kept for the thread's next text. Blocks from
// 32 MiB on are always mapped afresh by glibc, and faulting in fresh pages costs
// more than writing them, so texts of tens of megabytes reuse one block.
constexpr std::size_t kSpareBytes = std::size_t{64} << 20;

constexpr std::size_t kFirstCapacity = 256;

// Blocks this large are usually fresh memory, written whole right away.
constexpr std::size_t kPrefaultBytes = std::size_t{256} << 10;

// The thread's spare storage: taken by a buffer while it writes, given back
// (or freed, when too large) when the buffer goes.
struct SpareStorage {
  char* bytes = nullptr;
  std::size_t capacity = 0;
  ~SpareStorage() { std::free(bytes); }
};

thread_local SpareStorage spare_storage;

std::size_t Limit() noexcept {
  return std::min(MaxTextSize(), std::string().max_size() - kReserveSlack);
}

// Doubling up to a few megabytes, then growing by half: large blocks stay
// below glibc's largest mmap threshold (32 MiB) longer, so freed storage is
// reused instead of mapped afresh for every large text.
std::size_t NextCapacity(std::size_t capacity, std::size_t hard_limit) noexcept {
  constexpr std::size_t kDoublingLimit = std::size_t{4} << 20;
  const std::size_t step = capacity < kDoublingLimit ? capacity : capacity / 2;
  return capacity > hard_limit - step ? hard_limit : capacity + step;
}

// A large block is faulted in before the text is copied into it: realloc
// would copy first, taking a page fault per page written.
char* MoveToFreshBlock(char* old_block, std::size_t used, std::size_t capacity) noexcept {
  auto* block = static_cast<char*>(std::malloc(capacity));
  if (block == nullptr) return nullptr;
  platform::PrefaultForWriting(block, capacity);
  if (used > 0) std::memcpy(block, old_block, used);
  std::free(old_block);
  return block;
}

}  // namespace

// A nested buffer finds the spare storage already taken and simply grows its own.
TextBuffer::TextBuffer() noexcept
    : begin_(spare_storage.bytes), cursor_(begin_), end_(begin_ + spare_storage.capacity) {
  spare_storage = {};
}

TextBuffer::~TextBuffer() {
  const auto capacity = static_cast<std::size_t>(end_ - begin_);
  if (capacity <= kSpareBytes && capacity > spare_storage.capacity) {
    std::swap(spare_storage.bytes, begin_);
    spare_storage.capacity = capacity;
  }
  std::free(begin_);
}

void TextBuffer::Grow(std::size_t n) {
  const std::size_t used = Size();
  const std::size_t hard_limit = Limit() + kReserveSlack;
  if (n > hard_limit || used > hard_limit - n) throw std::bad_alloc();
  const std::size_t needed = used + n;
  std::size_t capacity =
      std::min(std::max(static_cast<std::size_t>(end_ - begin_), kFirstCapacity), hard_limit);
  while (capacity < needed) capacity = NextCapacity(capacity, hard_limit);
  char* grown = capacity >= kPrefaultBytes ? MoveToFreshBlock(begin_, used, capacity)
                                           : static_cast<char*>(std::realloc(begin_, capacity));
  if (grown == nullptr) throw std::bad_alloc();  // the old block is still ours
  begin_ = grown;
  cursor_ = begin_ + used;
  end_ = begin_ + capacity;
}

std::string TextBuffer::Take() {
  const std::size_t size = Size();
  if (size > Limit()) throw std::bad_alloc();
  std::string text;
  text.reserve(size);
  if (size >= kPrefaultBytes) platform::PrefaultForWriting(text.data(), size);
  text.append(begin_, size);
  cursor_ = begin_;
  return text;
}

}  // namespace ujson
