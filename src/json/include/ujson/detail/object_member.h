// One member of an object: its key and its value, both owned by the document.
#pragma once

#include <string_view>

namespace ujson {

class TZAbstractObject;

namespace detail {

struct ObjectMember {
  std::string_view key;
  const TZAbstractObject* value;
};

}  // namespace detail
}  // namespace ujson
