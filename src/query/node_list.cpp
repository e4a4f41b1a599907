// The result of a query: the selected values in order, each with its location.
#include "ujson/query/node_list.h"

#include <ujson/json_object.h>
#include <ujson/values.h>

#include <algorithm>
#include <charconv>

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
  // The steps run from the node up. Each is written, then turned around, and
  // at the end the whole path is turned around: root first, and nothing but
  // out is ever allocated.
  const std::size_t start = out.size();
  for (uint32_t at = nodes_[i].step; at != kRootStep; at = steps_[at].parent) {
    const PathStep& step = steps_[at];
    const std::size_t segment = out.size();
    out += '[';
    if (const auto* object = step.container->As<TJSONObject>()) {
      AppendNormalizedName(object->KeyAt(step.index), out);
    } else {
      char digits[16];
      const auto written = std::to_chars(digits, digits + sizeof digits, step.index);
      out.append(digits, written.ptr);
    }
    out += ']';
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(segment), out.end());
  }
  out += '$';
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

std::vector<int32_t> NodeList::Positions(std::size_t i) const {
  std::vector<int32_t> positions;
  for (uint32_t at = nodes_[i].step; at != kRootStep; at = steps_[at].parent) {
    positions.push_back(steps_[at].index);
  }
  std::reverse(positions.begin(), positions.end());
  return positions;
}

std::string NodeList::Path(std::size_t i) const {
  std::string path;
  AppendPath(i, path);
  return path;
}

}  // namespace ujson::query
