// The order of a record table's rows by one column.
#include "table/record_order.h"

#include <ujson/values.h>

#include <algorithm>
#include <numeric>
#include <string_view>

namespace vantory {
namespace {

enum class Rank : uint8_t { kNumber, kText, kBoolean, kObject, kArray, kEmpty };

struct SortKey {
  double number = 0;
  std::string_view text;
  // The text's first 8 bytes, most significant first: most comparisons end
  // here without reaching into the document.
  uint64_t prefix = 0;
  int32_t item = 0;
  Rank rank = Rank::kEmpty;
};

uint64_t TextPrefix(std::string_view text) {
  uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix <<= 8;
    if (i < text.size()) prefix |= static_cast<unsigned char>(text[i]);
  }
  return prefix;
}

SortKey KeyOf(const ujson::TZAbstractObject* cell, int32_t item) {
  SortKey key;
  key.item = item;
  if (cell == nullptr) return key;
  switch (cell->Kind()) {
    case ujson::ValueKind::kInteger:
      key.rank = Rank::kNumber;
      key.number = cell->As<ujson::Integer>()->Value();
      break;
    case ujson::ValueKind::kDouble:
      key.rank = Rank::kNumber;
      key.number = cell->As<ujson::Double>()->Value();
      break;
    case ujson::ValueKind::kString:
      key.rank = Rank::kText;
      key.text = cell->As<ujson::String>()->Value();
      key.prefix = TextPrefix(key.text);
      break;
    case ujson::ValueKind::kBoolean:
      key.rank = Rank::kBoolean;
      key.number = cell->As<ujson::Boolean>()->Value() ? 1 : 0;
      break;
    case ujson::ValueKind::kObject:
      key.rank = Rank::kObject;
      break;
    case ujson::ValueKind::kArray:
      key.rank = Rank::kArray;
      break;
    default:
      break;
  }
  return key;
}

// -1, 0 or 1 by value alone.
int CompareValues(const SortKey& a, const SortKey& b) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  if (a.rank == Rank::kText) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    const int order = a.text.compare(b.text);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  }
  if (a.number != b.number) return a.number < b.number ? -1 : 1;
  return 0;
}

// Pieces small enough that a stop is seen within milliseconds.
constexpr std::size_t kRun = std::size_t{1} << 15;
constexpr int32_t kKeysPerCheck = 1 << 16;

}  // namespace

std::optional<std::vector<int32_t>> RecordOrder(const ujson::TJSONArray& array,
                                                const RecordColumn* column, SortDirection direction,
                                                const std::atomic<bool>& stop) {
  const int32_t count = array.Count();
  std::vector<int32_t> order(static_cast<std::size_t>(count));
  if (column == nullptr) {
    std::iota(order.begin(), order.end(), 0);
    if (direction == SortDirection::kDescending) std::reverse(order.begin(), order.end());
    return order;
  }
  std::vector<SortKey> keys(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    if (i % kKeysPerCheck == 0 && stop.load(std::memory_order_relaxed)) return std::nullopt;
    keys[static_cast<std::size_t>(i)] = KeyOf(RecordCell(array.Find(i), *column), i);
  }
  const bool descending = direction == SortDirection::kDescending;
  const auto less = [descending](const SortKey& a, const SortKey& b) {
    // Empty cells stay at the end whichever way the column is sorted.
    const bool a_empty = a.rank == Rank::kEmpty;
    const bool b_empty = b.rank == Rank::kEmpty;
    if (a_empty != b_empty) return b_empty;
    const int by_value = descending ? CompareValues(b, a) : CompareValues(a, b);
    return by_value != 0 ? by_value < 0 : a.item < b.item;
  };
  // Sorted in runs, then merged pairwise, looking for a stop between steps.
  const std::size_t n = keys.size();
  for (std::size_t lo = 0; lo < n; lo += kRun) {
    if (stop.load(std::memory_order_relaxed)) return std::nullopt;
    std::sort(keys.begin() + static_cast<std::ptrdiff_t>(lo),
              keys.begin() + static_cast<std::ptrdiff_t>(std::min(lo + kRun, n)), less);
  }
  for (std::size_t width = kRun; width < n; width *= 2) {
    for (std::size_t lo = 0; lo + width < n; lo += 2 * width) {
      if (stop.load(std::memory_order_relaxed)) return std::nullopt;
      const auto begin = keys.begin() + static_cast<std::ptrdiff_t>(lo);
      std::inplace_merge(begin, begin + static_cast<std::ptrdiff_t>(width),
                         keys.begin() + static_cast<std::ptrdiff_t>(std::min(lo + 2 * width, n)),
                         less);
    }
  }
  for (std::size_t i = 0; i < n; ++i) order[i] = keys[i].item;
  return order;
}

}  // namespace vantory
