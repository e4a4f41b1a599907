// The members of an object and the items of an array by position, for code
// that walks any container alike.
#pragma once

#include <cstdint>

#include "json_array.h"
#include "json_object.h"
#include "values.h"

namespace ujson {

// Members or items; 0 for a scalar.
inline int32_t ChildCount(const TZAbstractObject& value) noexcept {
  if (const TJSONObject* object = value.As<TJSONObject>()) return object->Count();
  if (const TJSONArray* array = value.As<TJSONArray>()) return array->Count();
  return 0;
}

// The member's own value or the item; nullptr for an absent item, an index
// out of range or a scalar.
inline const TZAbstractObject* ChildAt(const TZAbstractObject& value, int32_t index) noexcept {
  if (const TJSONObject* object = value.As<TJSONObject>()) return object->ValueAt(index);
  if (const TJSONArray* array = value.As<TJSONArray>()) return array->Find(index);
  return nullptr;
}

}  // namespace ujson
