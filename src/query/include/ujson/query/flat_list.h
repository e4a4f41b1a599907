// A growing list of plain values, such as a query's selected nodes. A small
// list grows through realloc; a large one lives in memory blocks of its own
// (see list_memory.h), whose pages move as it grows instead of being copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "list_memory.h"

namespace ujson::query {

template <typename T>
class FlatList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "elements are moved as bytes");

 public:
  FlatList() noexcept = default;
  FlatList(const FlatList& other) { *this = other; }
  FlatList(FlatList&& other) noexcept { swap(other); }
  FlatList& operator=(const FlatList& other) {
    if (this != &other) {
      clear();
      Reserve(other.size_);
      if (other.size_ > 0) std::memcpy(items_, other.items_, other.size_ * sizeof(T));
      size_ = other.size_;
    }
    return *this;
  }
  FlatList& operator=(FlatList&& other) noexcept {
    FlatList(std::move(other)).swap(*this);
    return *this;
  }
  ~FlatList() { FreeListBlock(items_, capacity_ * sizeof(T)); }

  void push_back(const T& value) {
    if (size_ == capacity_) Reserve(capacity_ < 16 ? 16 : capacity_ * 2);
    items_[size_++] = value;
  }
  void clear() noexcept { size_ = 0; }
  void swap(FlatList& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T& operator[](std::size_t i) noexcept { return items_[i]; }
  const T& operator[](std::size_t i) const noexcept { return items_[i]; }
  T& front() noexcept { return items_[0]; }
  const T& front() const noexcept { return items_[0]; }
  T* begin() noexcept { return items_; }
  T* end() noexcept { return items_ + size_; }
  const T* begin() const noexcept { return items_; }
  const T* end() const noexcept { return items_ + size_; }

 private:
  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    if (capacity > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    items_ = static_cast<T*>(GrowListBlock(items_, capacity_ * sizeof(T), capacity * sizeof(T)));
    capacity_ = capacity;
  }

  T* items_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace ujson::query
