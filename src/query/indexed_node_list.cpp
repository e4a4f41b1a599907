// The result of a query over an indexed text.
#include "ujson/query/indexed_node_list.h"

#include "text/path_text.h"

namespace ujson::query {

void IndexedNodeList::AppendPath(std::size_t i, std::string& out) const {
  detail::AppendStepsPath(
      steps_, nodes_[i].step,
      [this](const IndexedPathStep& step, std::string& text) {
        if (index_->Kind(step.container) != IndexedKind::kObject) return false;
        const IndexedMember member =
            index_->Child(step.container, static_cast<std::size_t>(step.index));
        AppendNormalizedName(index_->Key(member), text);
        return true;
      },
      out);
}

std::vector<int64_t> IndexedNodeList::Positions(std::size_t i) const {
  std::vector<int64_t> positions;
  detail::AppendStepsPositions(steps_, nodes_[i].step, positions);
  return positions;
}

std::string IndexedNodeList::Path(std::size_t i) const {
  std::string path;
  AppendPath(i, path);
  return path;
}

}  // namespace ujson::query
