// The memory of a growing list: malloc for small blocks, mappings of their
// own for large ones where the system has mremap.
#include "ujson/query/list_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#define UJSON_QUERY_OWN_BLOCKS 1
#endif

namespace ujson::query {
namespace {

#ifdef UJSON_QUERY_OWN_BLOCKS
bool OwnBlock(std::size_t bytes) { return bytes >= kOwnBlockBytes; }

void* GrowOwnBlock(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  void* grown = nullptr;
  if (OwnBlock(old_bytes)) {
    grown = mremap(block, old_bytes, new_bytes, MREMAP_MAYMOVE);
  } else {
    grown = mmap(nullptr, new_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown != MAP_FAILED && old_bytes > 0) {
      std::memcpy(grown, block, old_bytes);
      std::free(block);
    }
  }
  if (grown == MAP_FAILED) throw std::bad_alloc();
  return grown;
}
#else
bool OwnBlock(std::size_t) { return false; }
void* GrowOwnBlock(void*, std::size_t, std::size_t) { throw std::bad_alloc(); }
#endif

}  // namespace

void* GrowListBlock(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  if (OwnBlock(new_bytes)) return GrowOwnBlock(block, old_bytes, new_bytes);
  void* grown = std::realloc(block, new_bytes);
  if (grown == nullptr) throw std::bad_alloc();
  return grown;
}

void FreeListBlock(void* block, std::size_t bytes) noexcept {
#ifdef UJSON_QUERY_OWN_BLOCKS
  if (OwnBlock(bytes)) {
    munmap(block, bytes);
    return;
  }
#endif
  std::free(block);
}

}  // namespace ujson::query
