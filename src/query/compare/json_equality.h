// Whether two JSON values are equal as the query language compares them.
#pragma once

namespace ujson {
class TZAbstractObject;
}  // namespace ujson

namespace ujson::query::detail {

// Same kind and value: numbers by value (1 == 1.0), strings byte for byte,
// arrays item by item, objects with the same names holding equal values in
// any order. Iterative, so that nesting of any depth is safe.
bool JsonEqual(const TZAbstractObject& a, const TZAbstractObject& b);

}  // namespace ujson::query::detail
