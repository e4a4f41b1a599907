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
    if (value->Kind() == ujson::ValueKind::kObject) {
      const auto& object = static_cast<const ujson::TJSONObject&>(*value);
      visit_object(object);
      for (int32_t i = 0; i < object.Count(); ++i) pending.push_back(object.ValueAt(i));
    } else if (value->Kind() == ujson::ValueKind::kArray) {
      const auto& array = static_cast<const ujson::TJSONArray&>(*value);
      visit_array(array);
      for (int32_t i = 0; i < array.Count(); ++i) {
        if (const auto* item = array.Find(i)) pending.push_back(item);
      }
    }
  }
}

}  // namespace fuzz
