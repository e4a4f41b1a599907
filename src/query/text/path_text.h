// Writes a node's normalized path from the chain of steps that leads to it.
#pragma once

#include <ujson/query/flat_list.h>
#include <ujson/query/node_list.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace ujson::query::detail {

// The steps run from the node up. Each is written, then turned around, and at
// the end the whole path is turned around: root first, and nothing but out is
// ever allocated. append_name(step, out) writes a member step's quoted name
// and says false for an item step.
template <typename Step, typename AppendName>
void AppendStepsPath(const FlatList<Step>& steps, uint32_t last, AppendName&& append_name,
                     std::string& out) {
  const std::size_t start = out.size();
  for (uint32_t at = last; at != kRootStep; at = steps[at].parent) {
    const Step& step = steps[at];
    const std::size_t segment = out.size();
    out += '[';
    if (!append_name(step, out)) {
      char digits[24];
      const auto written = std::to_chars(digits, digits + sizeof digits, step.index);
      out.append(digits, written.ptr);
    }
    out += ']';
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(segment), out.end());
  }
  out += '$';
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

// The member positions and item indices of the steps, root first.
template <typename Step, typename Position>
void AppendStepsPositions(const FlatList<Step>& steps, uint32_t last,
                          std::vector<Position>& positions) {
  for (uint32_t at = last; at != kRootStep; at = steps[at].parent)
    positions.push_back(steps[at].index);
  std::reverse(positions.begin(), positions.end());
}

}  // namespace ujson::query::detail
