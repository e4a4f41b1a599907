// Which rows of a tree model a view shows, by number, without a row per item.
#include "model/visible_rows.h"

#include <algorithm>

namespace vantory {

// An expanded child of a recorded node. rows_before counts the rows shown by
// the expanded children before it, so the child sits at row + rows_before
// among its parent's rows.
struct VisibleRows::Entry {
  int32_t row = 0;
  int64_t rows_before = 0;
  std::unique_ptr<Node> node;
};

// A node that is expanded, or that keeps expanded nodes below it while it is
// collapsed. rows is what it shows when expanded: its children and theirs.
struct VisibleRows::Node {
  Node() = default;
  Node(bool is_expanded, int64_t child_rows) : rows(child_rows), expanded(is_expanded) {}
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  int64_t Shown() const noexcept { return expanded ? rows : 0; }
  // The rows shown before the expanded children from position end on.
  int64_t RowsBefore(std::size_t end) const noexcept {
    if (end == 0) return 0;
    const Entry& last = open[end - 1];
    return last.rows_before + last.node->Shown();
  }

  int64_t rows = 0;
  bool expanded = false;
  // By row. Expand All reserves what a node's children can need before adding
  // the first, so an array of millions never moves its entries by doubling.
  std::vector<Entry> open;
};

// One level of a walk from the root: the node's entry in its parent.
struct VisibleRows::Step {
  Node* parent;
  std::size_t entry;
};

struct VisibleRows::Frame {
  std::unique_ptr<Node> node;
  QModelIndex index;
  int32_t next = 0;
  int32_t count = 0;
};

namespace {

template <typename List>
auto EntryAt(List& list, std::size_t at) {
  return list.begin() + static_cast<std::ptrdiff_t>(at);
}

// The rows of index and its parents, outermost first.
std::vector<int32_t> RowsFromTop(const QModelIndex& index) {
  std::vector<int32_t> rows;
  for (QModelIndex at = index; at.isValid(); at = at.parent()) rows.push_back(at.row());
  std::reverse(rows.begin(), rows.end());
  return rows;
}

template <typename Entries>
auto EntryOfRow(Entries& open, int32_t row) {
  return std::lower_bound(open.begin(), open.end(), row,
                          [](const auto& entry, int32_t wanted) { return entry.row < wanted; });
}

QModelIndex FirstColumn(const QModelIndex& index) {
  return index.column() == 0 ? index : index.siblingAtColumn(0);
}

}  // namespace

// Nodes free their descendants in a loop: a tree may nest deeper than the stack.
VisibleRows::Node::~Node() {
  std::vector<std::unique_ptr<Node>> doomed;
  for (Entry& entry : open) doomed.push_back(std::move(entry.node));
  open.clear();
  while (!doomed.empty()) {
    std::unique_ptr<Node> node = std::move(doomed.back());
    doomed.pop_back();
    for (Entry& entry : node->open) doomed.push_back(std::move(entry.node));
    node->open.clear();
  }
}

VisibleRows::VisibleRows() = default;
VisibleRows::~VisibleRows() {
  CancelExpandAll();
  Dispose(std::move(root_));
}

bool VisibleRows::ExpandingAll() const noexcept { return !pending_.empty(); }

void VisibleRows::SetModel(const QAbstractItemModel* model) {
  model_ = model;
  Reset();
}

void VisibleRows::Reset() {
  CancelExpandAll();
  Dispose(std::move(root_));
  root_ = std::make_unique<Node>(true, model_ == nullptr ? 0 : model_->rowCount());
}

int64_t VisibleRows::Count() const noexcept { return root_ == nullptr ? 0 : root_->rows; }

QModelIndex VisibleRows::IndexAt(int64_t row) const {
  if (model_ == nullptr || row < 0 || row >= Count()) return {};
  const Node* at = root_.get();
  QModelIndex parent;
  for (;;) {
    // The last expanded child at or above the row.
    const auto after = std::upper_bound(
        at->open.begin(), at->open.end(), row,
        [](int64_t wanted, const Entry& entry) { return wanted < entry.row + entry.rows_before; });
    if (after == at->open.begin()) return model_->index(static_cast<int>(row), 0, parent);
    const Entry& entry = *(after - 1);
    const int64_t position = entry.row + entry.rows_before;
    if (row == position) return model_->index(entry.row, 0, parent);
    const int64_t shown = entry.node->Shown();
    if (row > position + shown) {
      return model_->index(static_cast<int>(row - entry.rows_before - shown), 0, parent);
    }
    parent = model_->index(entry.row, 0, parent);
    at = entry.node.get();
    row -= position + 1;
  }
}

int64_t VisibleRows::RowOf(const QModelIndex& index) const {
  if (model_ == nullptr || !index.isValid()) return -1;
  const std::vector<int32_t> rows = RowsFromTop(index);
  const Node* at = root_.get();
  int64_t result = -1;
  for (std::size_t level = 0; level < rows.size(); ++level) {
    const int32_t row = rows[level];
    const auto entry = EntryOfRow(at->open, row);
    result += 1 + row + at->RowsBefore(static_cast<std::size_t>(entry - at->open.begin()));
    if (level + 1 == rows.size()) break;
    if (entry == at->open.end() || entry->row != row || !entry->node->expanded) return -1;
    at = entry->node.get();
  }
  return result;
}

// The path from the root to index's node; empty if index has no node and
// create is false. With create, missing nodes are added collapsed.
std::vector<VisibleRows::Step> VisibleRows::Walk(const QModelIndex& index, bool create) {
  std::vector<Step> path;
  Node* at = root_.get();
  QModelIndex parent;
  for (const int32_t row : RowsFromTop(index)) {
    auto entry = EntryOfRow(at->open, row);
    if (entry == at->open.end() || entry->row != row) {
      if (!create) return {};
      const QModelIndex child = model_->index(row, 0, parent);
      const int64_t before = at->RowsBefore(static_cast<std::size_t>(entry - at->open.begin()));
      entry = at->open.insert(
          entry, Entry{row, before, std::make_unique<Node>(false, model_->rowCount(child))});
    }
    path.push_back(Step{at, static_cast<std::size_t>(entry - at->open.begin())});
    if (create) parent = model_->index(row, 0, parent);
    at = entry->node.get();
  }
  return path;
}

// The node at the end of path now shows delta more rows: its parents and the
// expanded children after it follow, up to the first collapsed parent.
void VisibleRows::ApplyDelta(std::vector<Step>& path, int64_t delta) {
  for (std::size_t level = path.size(); level-- > 0 && delta != 0;) {
    Node& parent = *path[level].parent;
    for (std::size_t later = path[level].entry + 1; later < parent.open.size(); ++later) {
      parent.open[later].rows_before += delta;
    }
    parent.rows += delta;
    if (!parent.expanded) break;
  }
}

bool VisibleRows::Append(const QModelIndex& parent, int first, int last) {
  if (model_ == nullptr || ExpandingAll() || last < first ||
      last + 1 != model_->rowCount(FirstColumn(parent))) {
    return false;
  }
  const int64_t added = last - first + 1;
  if (!parent.isValid()) {
    root_->rows += added;
    return true;
  }
  // Expanded children all come before the new rows: only the counts change.
  std::vector<Step> path = Walk(FirstColumn(parent), false);
  if (path.empty()) return true;  // collapsed, with nothing expanded below
  Node& node = *path.back().parent->open[path.back().entry].node;
  node.rows += added;
  if (node.expanded) ApplyDelta(path, added);
  return true;
}

bool VisibleRows::IsExpanded(const QModelIndex& index) const {
  if (model_ == nullptr || !index.isValid()) return false;
  const Node* at = root_.get();
  for (const int32_t row : RowsFromTop(FirstColumn(index))) {
    const auto entry = EntryOfRow(at->open, row);
    if (entry == at->open.end() || entry->row != row) return false;
    at = entry->node.get();
  }
  return at->expanded;
}

bool VisibleRows::Expand(const QModelIndex& index) {
  if (model_ == nullptr || !index.isValid() || !model_->hasChildren(FirstColumn(index))) {
    return false;
  }
  std::vector<Step> path = Walk(FirstColumn(index), true);
  Node& node = *path.back().parent->open[path.back().entry].node;
  if (node.expanded) return false;
  node.expanded = true;
  ApplyDelta(path, node.rows);
  return true;
}

bool VisibleRows::Collapse(const QModelIndex& index) {
  if (model_ == nullptr || !index.isValid()) return false;
  std::vector<Step> path = Walk(FirstColumn(index), false);
  if (path.empty()) return false;
  Node& parent = *path.back().parent;
  Node& node = *parent.open[path.back().entry].node;
  if (!node.expanded) return false;
  node.expanded = false;
  ApplyDelta(path, -node.rows);
  // A collapsed node with nothing expanded below it needs no record.
  if (node.open.empty()) parent.open.erase(EntryAt(parent.open, path.back().entry));
  return true;
}

void VisibleRows::CollapseAll(const QModelIndex& index) {
  if (model_ == nullptr) return;
  if (!index.isValid()) {
    Reset();
    return;
  }
  CancelExpandAll();
  std::vector<Step> path = Walk(FirstColumn(index), false);
  if (path.empty()) return;
  Node& parent = *path.back().parent;
  std::unique_ptr<Node>& node = parent.open[path.back().entry].node;
  ApplyDelta(path, -node->Shown());
  Dispose(std::move(node));
  parent.open.erase(EntryAt(parent.open, path.back().entry));
}

void VisibleRows::BeginExpandAll(const QModelIndex& index) {
  CancelExpandAll();
  if (model_ == nullptr) return;
  const QModelIndex top = index.isValid() ? FirstColumn(index) : QModelIndex();
  if (top.isValid() && !model_->hasChildren(top)) return;
  const int32_t count = model_->rowCount(top);
  pending_.push_back(Frame{std::make_unique<Node>(true, count), top, 0, count});
}

bool VisibleRows::ContinueExpandAll(std::chrono::steady_clock::time_point deadline) {
  // The clock is read every few hundred nodes: a node takes well under a microsecond.
  constexpr unsigned kNodesPerClockRead = 256;
  unsigned tick = 0;
  while (!pending_.empty()) {
    if (++tick % kNodesPerClockRead == 0 && std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    Frame& frame = pending_.back();
    if (frame.next < frame.count) {
      const QModelIndex child = model_->index(frame.next++, 0, frame.index);
      if (!model_->hasChildren(child)) continue;
      const int32_t count = model_->rowCount(child);
      pending_.push_back(Frame{std::make_unique<Node>(true, count), child, 0, count});
      continue;
    }
    if (pending_.size() == 1) {
      FinishExpandAll();
      return true;
    }
    Frame done = std::move(pending_.back());
    pending_.pop_back();
    const Frame& above = pending_.back();
    Node& parent = *above.node;
    if (parent.open.empty())
      parent.open.reserve(static_cast<std::size_t>(above.count - above.next + 1));
    const int64_t before = parent.RowsBefore(parent.open.size());
    parent.rows += done.node->rows;
    parent.open.push_back(Entry{done.index.row(), before, std::move(done.node)});
  }
  return true;
}

void VisibleRows::FinishExpandAll() {
  Frame top = std::move(pending_.front());
  pending_.clear();
  if (!top.index.isValid()) {
    Dispose(std::move(root_));
    root_ = std::move(top.node);
    return;
  }
  std::vector<Step> path = Walk(top.index, true);
  std::unique_ptr<Node>& slot = path.back().parent->open[path.back().entry].node;
  const int64_t delta = top.node->Shown() - slot->Shown();
  Dispose(std::move(slot));
  slot = std::move(top.node);
  ApplyDelta(path, delta);
}

void VisibleRows::CancelExpandAll() {
  std::vector<std::unique_ptr<Node>> doomed;
  for (Frame& frame : pending_) doomed.push_back(std::move(frame.node));
  pending_.clear();
  Dispose(std::move(doomed));
}

void VisibleRows::Dispose(std::unique_ptr<Node> node) {
  std::vector<std::unique_ptr<Node>> doomed;
  doomed.push_back(std::move(node));
  Dispose(std::move(doomed));
}

// Millions of expanded rows take a while to free: a worker frees them while
// the window goes on. A node with nothing expanded below it goes at once.
void VisibleRows::Dispose(std::vector<std::unique_ptr<Node>> nodes) {
  const bool nested = std::any_of(nodes.begin(), nodes.end(),
                                  [](const auto& node) { return node && !node->open.empty(); });
  if (!nested) return;
  if (disposal_.valid()) disposal_.wait();
  disposal_ = std::async(std::launch::async, [doomed = std::move(nodes)]() mutable {
    while (!doomed.empty()) doomed.pop_back();
  });
}

}  // namespace vantory
