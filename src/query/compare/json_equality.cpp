// Whether two JSON values are equal as the query language compares them.
#include "compare/json_equality.h"

#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include <ujson/values.h>

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compare/number_value.h"

namespace ujson::query::detail {
namespace {

using Pair = std::pair<const TZAbstractObject*, const TZAbstractObject*>;

// An absent array item reads as null.
const TZAbstractObject& ItemOrNull(const TJSONArray& array, int32_t index) {
  const TZAbstractObject* item = array.Find(index);
  return item != nullptr ? *item : *JsonNull;
}

bool ScalarsEqual(const TZAbstractObject& a, const TZAbstractObject& b) {
  switch (a.Kind()) {
    case ValueKind::kString:
      return a.As<String>()->Value() == b.As<String>()->Value();
    case ValueKind::kBoolean:
      return a.As<Boolean>()->Value() == b.As<Boolean>()->Value();
    case ValueKind::kNull:
      return true;
    default:
      return false;
  }
}

// Each member of a finds a member of b with its name; the first one with
// that name, since a name may repeat. Large objects get a map of names.
void PairMembers(const TJSONObject& a, const TJSONObject& b, std::vector<Pair>& pending,
                 bool& equal) {
  constexpr int32_t kScanLimit = 16;
  std::unordered_map<std::string_view, const TZAbstractObject*> names;
  if (b.Count() > kScanLimit) {
    for (int32_t i = b.Count() - 1; i >= 0; --i) names[b.KeyAt(i)] = b.ValueAt(i);
  }
  for (int32_t i = 0; i < a.Count(); ++i) {
    const std::string_view key = a.KeyAt(i);
    const TZAbstractObject* match = nullptr;
    if (b.Count() > kScanLimit) {
      const auto found = names.find(key);
      if (found != names.end()) match = found->second;
    } else {
      for (int32_t j = 0; j < b.Count() && match == nullptr; ++j)
        if (b.KeyAt(j) == key) match = b.ValueAt(j);
    }
    if (match == nullptr) {
      equal = false;
      return;
    }
    pending.emplace_back(a.ValueAt(i), match);
  }
}

}  // namespace

bool JsonEqual(const TZAbstractObject& first, const TZAbstractObject& second) {
  std::vector<Pair> pending{{&first, &second}};
  while (!pending.empty()) {
    const auto [a, b] = pending.back();
    pending.pop_back();
    if (a == b) continue;
    if (a->IsNumber() && b->IsNumber()) {
      if (Compare(NumberValue::Of(*a->As<Number>()), NumberValue::Of(*b->As<Number>())) != 0)
        return false;
      continue;
    }
    if (a->Kind() != b->Kind()) return false;
    if (const TJSONArray* array = a->AsArray()) {
      const TJSONArray* other = b->AsArray();
      if (array->Count() != other->Count()) return false;
      for (int32_t i = 0; i < array->Count(); ++i)
        pending.emplace_back(&ItemOrNull(*array, i), &ItemOrNull(*other, i));
    } else if (const TJSONObject* object = a->AsObject()) {
      const TJSONObject* other = b->AsObject();
      if (object->Count() != other->Count()) return false;
      // Both ways, so that repeated names cannot hide a name of the other.
      bool equal = true;
      PairMembers(*object, *other, pending, equal);
      if (equal) PairMembers(*other, *object, pending, equal);
      if (!equal) return false;
    } else if (!ScalarsEqual(*a, *b)) {
      return false;
    }
  }
  return true;
}

}  // namespace ujson::query::detail
