// A bump allocator that owns every value of one parsed document.
#include "memory/arena.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include <platform/memory.h>

namespace ujson::detail {

namespace {
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(void*)
                                    ? alignof(std::max_align_t)
                                    : sizeof(void*);
// Chunks this large are filled soon after they are made: a large document is
// being read.
constexpr std::size_t kPrefaultBytes = 32 * 1024;

// Bytes held by every arena of the process, and the most they ever held.
// Below that peak, a new chunk is most likely memory a released document gave
// back to the heap, mapped already: faulting it in again would only walk its
// pages, which costs more than the parse saves.
std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

bool RaisesThePeak(std::size_t bytes) noexcept {
  const std::size_t live = live_bytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  std::size_t peak = peak_bytes.load(std::memory_order_relaxed);
  while (live > peak) {
    if (peak_bytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) return true;
  }
  return false;
}

}  // namespace

Arena::Arena(std::size_t max_chunk) noexcept : max_chunk_(std::max(max_chunk, kFirstChunk)) {}

Arena::~Arena() {
  live_bytes.fetch_sub(reserved_, std::memory_order_relaxed);
  while (chunks_ != nullptr) {
    Chunk* next = chunks_->next;
    std::free(chunks_);
    chunks_ = next;
  }
}

// Chunks stay below glibc's mmap threshold (128 KB): they come from the heap,
// where the chunks of a released document can serve the next one, instead of
// each being a fresh mapping.
std::size_t Arena::MaxChunkForText(std::size_t text_length) noexcept {
  return std::clamp<std::size_t>(text_length / 16, 4 * 1024, 64 * 1024);
}

char* Arena::NewChunk(std::size_t payload) {
  void* memory = std::malloc(kHeader + payload);
  if (memory == nullptr) throw std::bad_alloc();
  if (RaisesThePeak(kHeader + payload) && payload >= kPrefaultBytes) {
    platform::PrefaultForWriting(memory, kHeader + payload);
  }
  auto* chunk = static_cast<Chunk*>(memory);
  chunk->next = chunks_;
  chunks_ = chunk;
  reserved_ += kHeader + payload;
  return static_cast<char*>(memory) + kHeader;
}

void* Arena::AllocateSlow(std::size_t size, std::size_t alignment) {
  const std::size_t needed = size + alignment;
  if (needed > max_chunk_ / 4) {
    // A large block gets a chunk of its own, so the current chunk keeps its tail.
    char* block = NewChunk(needed);
    std::size_t offset = (alignment - reinterpret_cast<std::size_t>(block)) & (alignment - 1);
    return block + offset;
  }
  const std::size_t payload = std::max(next_chunk_, needed);
  next_chunk_ = std::min(next_chunk_ * 2, max_chunk_);
  cursor_ = NewChunk(payload);
  limit_ = cursor_ + payload;
  return Allocate(size, alignment);
}

std::string_view Arena::CopyText(std::string_view text) {
  if (text.empty()) return {};
  char* bytes = NewArray<char>(text.size());
  std::memcpy(bytes, text.data(), text.size());
  return {bytes, text.size()};
}

}  // namespace ujson::detail
