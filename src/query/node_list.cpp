// The result of a query: the selected values in order, each with its location.
#include "ujson/query/node_list.h"

#include <ujson/json_object.h>
#include <ujson/values.h>

#include "text/path_text.h"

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
  detail::AppendStepsPath(
      steps_, nodes_[i].step,
      [](const PathStep& step, std::string& text) {
        const auto* object = step.container->As<TJSONObject>();
        if (object != nullptr) AppendNormalizedName(object->KeyAt(step.index), text);
        return object != nullptr;
      },
      out);
}

std::vector<int32_t> NodeList::Positions(std::size_t i) const {
  std::vector<int32_t> positions;
  detail::AppendStepsPositions(steps_, nodes_[i].step, positions);
  return positions;
}

std::string NodeList::Path(std::size_t i) const {
  std::string path;
  AppendPath(i, path);
  return path;
}

}  // namespace ujson::query
