// The result of a query: the selected values in order, each with its location.
#include "ujson/query/node_list.h"

#include <ujson/json_object.h>
#include <ujson/values.h>

#include <algorithm>

namespace ujson::query {

void AppendNormalizedName(std::string_view name, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '\'';
  for (char c : name) {
    switch (c) {
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\'':
        out += "\\'";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '\'';
}

void NodeList::AppendPath(std::size_t i, std::string& out) const {
  // The steps run from the node up; they are written from the root down.
  std::vector<const PathStep*> chain;
  for (uint32_t step = nodes_[i].step; step != kRootStep; step = steps_[step].parent)
    chain.push_back(&steps_[step]);
  out += '$';
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const PathStep& step = **it;
    out += '[';
    if (const TJSONObject* object = step.container->AsObject()) {
      AppendNormalizedName(object->KeyAt(step.index), out);
    } else {
      out += std::to_string(step.index);
    }
    out += ']';
  }
}

std::string NodeList::Path(std::size_t i) const {
  std::string path;
  AppendPath(i, path);
  return path;
}

}  // namespace ujson::query
