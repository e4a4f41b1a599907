// The memory of a growing list. Small blocks come from malloc. Blocks of
// kOwnBlockBytes or more are mapped on their own and grow with mremap, which
// moves their pages instead of copying them, and holds none of malloc's locks
// meanwhile: realloc copies a block below malloc's mapping threshold (up to
// 32 MB) with its arena locked, and a query's worker thread growing its
// results that way stalled the window's thread waiting on that lock.
#pragma once

#include <cstddef>

namespace ujson::query {

inline constexpr std::size_t kOwnBlockBytes = std::size_t{1} << 20;

// The block of new_bytes (more than old_bytes) holding block's old_bytes;
// block may be nullptr with old_bytes 0. Throws std::bad_alloc.
void* GrowListBlock(void* block, std::size_t old_bytes, std::size_t new_bytes);
// Frees a block of bytes that GrowListBlock gave.
void FreeListBlock(void* block, std::size_t bytes) noexcept;

}  // namespace ujson::query
