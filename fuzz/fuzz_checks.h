// Helpers shared by the fuzz harnesses: input as text, hard checks, document walks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <ujson/ujson.h>

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken property must stop the run even in a build without assertions.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline constexpr ujson::CodePage kCodePages[] = {ujson::CodePage::kUtf8,
                                                 ujson::CodePage::kWindows1252};

// Calls visit for every object and array of the document, the root included,
// without recursion (documents can be nested deeper than the stack allows).
template <typename ObjectVisitor, typename ArrayVisitor>
void ForEachContainer(const ujson::TJSONObject& root, ObjectVisitor&& visit_object,
                      ArrayVisitor&& visit_array) {
  std::vector<const ujson::TZAbstractObject*> pending{&root};
  while (!pending.empty()) {
    const ujson::TZAbstractObject* value = pending.back();
    pending.pop_back();
    if (const ujson::TJSONObject* object = value->AsObject()) {
      visit_object(*object);
    } else if (const ujson::TJSONArray* array = value->AsArray()) {
      visit_array(*array);
    }
    for (int32_t i = 0; i < ujson::ChildCount(*value); ++i) {
      if (const auto* child = ujson::ChildAt(*value, i)) pending.push_back(child);
    }
  }
}

}  // namespace fuzz
