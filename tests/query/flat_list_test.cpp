// A growing list keeps its elements as it grows from malloc's blocks into
// blocks of its own, and when it is copied, moved or cleared.
#include <gtest/gtest.h>
#include <ujson/query/flat_list.h>

#include <cstdint>

namespace {

using ujson::query::FlatList;

// Past the size where a list's memory becomes a block of its own, twice over.
constexpr uint64_t kCount = 4 * ujson::query::kOwnBlockBytes / sizeof(uint64_t);

bool HoldsZeroTo(const FlatList<uint64_t>& list, uint64_t count) {
  if (list.size() != count) return false;
  for (uint64_t i = 0; i < count; ++i) {
    if (list[i] != i) return false;
  }
  return true;
}

TEST(FlatList, GrowsPastItsOwnBlockSizeKeepingEveryElement) {
  FlatList<uint64_t> list;
  for (uint64_t i = 0; i < kCount; ++i) list.push_back(i);
  EXPECT_TRUE(HoldsZeroTo(list, kCount));

  FlatList<uint64_t> copy = list;  // a large copy from a small start
  EXPECT_TRUE(HoldsZeroTo(copy, kCount));
  FlatList<uint64_t> small;
  small.push_back(0);
  copy = small;  // a small copy into a large block
  EXPECT_TRUE(HoldsZeroTo(copy, 1));

  FlatList<uint64_t> moved = std::move(list);
  EXPECT_TRUE(HoldsZeroTo(moved, kCount));
  moved.clear();
  for (uint64_t i = 0; i < 3; ++i) moved.push_back(i);
  EXPECT_TRUE(HoldsZeroTo(moved, 3));
}

}  // namespace
