// Builds each generated document once and keeps it for the rest of the run.
#include "growth_documents.h"

#include <map>
#include <string_view>

namespace vantory_bench {
namespace {

// Commas go only between items, so a count of zero gives just open and close, "{}". A count of 3
// in ObjectDocument gives {"member0":0,"member1":1,"member2":2}.
template <typename AppendItem>
std::string ContainerText(std::string_view open, int count, std::string_view close,
                          AppendItem append_item) {
  std::string text(open);
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    append_item(text, i);
  }
  text += close;
  return text;
}

// Builds each size once and keeps it. std::map entries do not move when others are inserted, so
// the returned reference stays valid for the whole run.
template <typename Build>
const std::string& Cached(std::map<int, std::string>& cache, int size, Build build) {
  auto found = cache.find(size);
  if (found == cache.end()) found = cache.emplace(size, build(size)).first;
  return found->second;
}

}  // namespace

std::string GrowthKey(int index) { return "member" + std::to_string(index); }

const std::string& ObjectDocument(int members) {
  // Each document kind has its own cache keyed by size, so equal sizes of different kinds never
  // collide.
  static std::map<int, std::string> cache;
  return Cached(cache, members, [](int count) {
    return ContainerText("{", count, "}", [](std::string& text, int i) {
      text += '"';
      text += GrowthKey(i);
      text += "\":";
      text += std::to_string(i);
    });
  });
}

const std::string& NumberArrayDocument(int items) {
  static std::map<int, std::string> cache;
  return Cached(cache, items, [](int count) {
    return ContainerText("{\"numbers\":[", count, "]}", [](std::string& text, int i) {
      text += std::to_string(i);
      if (i % 2 == 1) text += ".25";
    });
  });
}

const std::string& BareWordDocument(int words) {
  static std::map<int, std::string> cache;
  return Cached(cache, words, [](int count) {
    return ContainerText("{\"words\":[", count, "]}", [](std::string& text, int i) {
      // Counting from 1 means no word begins with 0; the words carry no quotes.
      text += std::to_string(i + 1);
      text += "abc";
    });
  });
}

}  // namespace vantory_bench
