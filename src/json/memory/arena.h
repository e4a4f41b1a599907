// A bump allocator that owns every value of one parsed document.
//
// Values placed here are never destroyed one by one: they own nothing outside
// the arena, so releasing a document is freeing its chunks, whatever its depth.
#pragma once

#include <cstddef>
#include <new>
#include <string_view>
#include <utility>

namespace ujson::detail {

class Arena {
 public:
  // Chunks grow geometrically up to max_chunk, which bounds the unused tail.
  explicit Arena(std::size_t max_chunk = kDefaultMaxChunk) noexcept;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  // A good largest chunk for a document parsed from a text of this length.
  static std::size_t MaxChunkForText(std::size_t text_length) noexcept;

  void* Allocate(std::size_t size, std::size_t alignment) {
    std::size_t offset = (alignment - reinterpret_cast<std::size_t>(cursor_)) & (alignment - 1);
    if (static_cast<std::size_t>(limit_ - cursor_) >= size + offset) {
      char* result = cursor_ + offset;
      cursor_ = result + size;
      return result;
    }
    return AllocateSlow(size, alignment);
  }

  template <typename T, typename... Args>
  T* New(Args&&... args) {
    return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }

  template <typename T>
  T* NewArray(std::size_t count) {
    return static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
  }

  // The text copied into the arena.
  std::string_view CopyText(std::string_view text);

  // Bytes taken from the system, headers included.
  std::size_t ReservedBytes() const noexcept { return reserved_; }

 private:
  static constexpr std::size_t kDefaultMaxChunk = 64 * 1024;
  static constexpr std::size_t kFirstChunk = 512;
  struct Chunk {
    Chunk* next;
  };

  void* AllocateSlow(std::size_t size, std::size_t alignment);
  char* NewChunk(std::size_t payload);

  // A small document fits in the arena itself and costs no chunk.
  alignas(std::max_align_t) char first_block_[kFirstChunk];
  char* cursor_ = first_block_;
  char* limit_ = first_block_ + kFirstChunk;
  Chunk* chunks_ = nullptr;
  std::size_t next_chunk_ = kFirstChunk;
  std::size_t max_chunk_;
  std::size_t reserved_ = 0;
};

}  // namespace ujson::detail
