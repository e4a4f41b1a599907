// The nodes of the tree pane: one per object or array the walk reaches.
#include "model/element_tree.h"

#include <ujson/children.h>
#include <ujson/json_index.h>

#include <limits>
#include <numeric>

#include "document/indexed_document.h"
#include "document/parsed_document.h"

namespace vantory {
using ujson::ValueKind;

namespace {

// Members or items as the tree numbers them: a container of more than
// int32_t counts shows its first ones.
constexpr auto kMostChildren = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());

int32_t NodeChildCount(const ShownDocument& document, ValueHandle value) {
  return static_cast<int32_t>(std::min(document.Count(value), kMostChildren));
}

}  // namespace

ElementTree::ElementTree(const ShownDocument& document, ValueHandle root, bool all_containers)
    : all_containers_(all_containers) {
  Rebind(document);
  nodes_.Push({root, -1, -1});
}

void ElementTree::Rebind(const ShownDocument& document) {
  document_ = &document;
  const auto* indexed = dynamic_cast<const IndexedDocument*>(&document);
  index_ = indexed == nullptr ? nullptr : &indexed->Index();
  parsed_ = dynamic_cast<const ParsedDocument*>(&document) != nullptr;
}

bool ElementTree::IsParsed(const ShownDocument& document) const {
  if (&document == document_) return parsed_;
  return dynamic_cast<const ParsedDocument*>(&document) != nullptr;
}

ValueKind ElementTree::ContainerKind(const ShownDocument& document, ValueHandle value) const {
  if (value.IsAbsent()) return ValueKind::kNull;
  if (index_ != nullptr && &document == document_) {
    switch (index_->Kind(IndexedDocument::NodeOf(value))) {
      case ujson::IndexedKind::kObject:
        return ValueKind::kObject;
      case ujson::IndexedKind::kArray:
        return ValueKind::kArray;
      default:
        return ValueKind::kNull;
    }
  }
  const ValueKind kind = document.Kind(value);
  return kind == ValueKind::kObject || kind == ValueKind::kArray ? kind : ValueKind::kNull;
}

// Whether a member or item at this place gets a node of its own.
bool ElementTree::GetsNode(ValueKind child, ValueKind container) const noexcept {
  if (child == ValueKind::kObject) return true;
  return child == ValueKind::kArray && (container == ValueKind::kObject || all_containers_);
}

template <typename Visit>
void ElementTree::WalkValueChildren(ValueHandle container, int32_t first, Visit visit) const {
  const ujson::TZAbstractObject& value = *ParsedDocument::ValueOf(container);
  const int32_t count = ujson::ChildCount(value);
  const ValueKind kind = value.Kind();
  for (int32_t source = first; source < count; ++source) {
    const ujson::TZAbstractObject* child = ujson::ChildAt(value, source);
    if (child != nullptr && GetsNode(child->Kind(), kind) &&
        !visit(source, ParsedDocument::HandleOf(child))) {
      return;
    }
  }
}

template <typename Visit>
void ElementTree::WalkNodeChildren(const ShownDocument& document, ValueHandle container,
                                   int32_t first, Visit visit) const {
  if (IsParsed(document)) {
    WalkValueChildren(container, first, visit);
    return;
  }
  const int32_t count = NodeChildCount(document, container);
  if (first >= count) return;
  const ValueKind kind = ContainerKind(document, container);
  // One step per child: an indexed document finds a child by position only
  // by stepping from a checkpoint.
  ChildRef child = document.Child(container, static_cast<std::size_t>(first));
  for (int32_t source = first;; ++source) {
    if (GetsNode(ContainerKind(document, child.value), kind) && !visit(source, child.value)) {
      return;
    }
    if (source + 1 == count) return;
    child = document.NextChild(container, child);
  }
}

ElementNode& ElementTree::NodeRef(int32_t index) const {
  ElementNode& node = nodes_.At(index);
  if (node.value.bits == ElementNodes::kUnread) {
    const ValueHandle container = NodeRef(node.parent).value;
    node.value = document_->Child(container, static_cast<std::size_t>(node.source)).value;
  }
  return node;
}

std::optional<ElementTree::CountedChildren> ElementTree::CountChildren(
    ValueHandle container) const {
  if (index_ == nullptr || container.IsAbsent()) return std::nullopt;
  const auto children = index_->ChildContainers(IndexedDocument::NodeOf(container));
  if (!children) return std::nullopt;
  const bool arrays = GetsNode(ValueKind::kArray, ContainerKind(*document_, container));
  return CountedChildren{children->objects + (arrays ? children->arrays : 0),
                         document_->Count(container)};
}

void ElementTree::NumberChildren(int32_t node, ElementNode& parent, std::size_t count) const {
  // Numbers are int32_t: a container of more shows its first ones.
  const auto room = static_cast<std::size_t>(std::numeric_limits<int32_t>::max() - Size());
  const auto numbered = static_cast<int32_t>(std::min(count, room));
  parent.first_child = numbered == 0 ? Size() : nodes_.Reserve(node, numbered);
  parent.child_count = numbered;
}

const ElementNode& ElementTree::MakeChildren(int32_t node) const {
  ElementNode& parent = NodeRef(node);
  if (parent.first_child != ElementNode::kUnknown) return parent;
  if (const auto counted = CountChildren(parent.value);
      counted && (counted->with_nodes == 0 || counted->with_nodes == counted->all)) {
    NumberChildren(node, parent, counted->with_nodes);
    return parent;
  }
  const auto first = Size();
  WalkNodeChildren(*document_, parent.value, 0, [this, node](int32_t source, ValueHandle child) {
    nodes_.Push({child, node, source});
    return true;
  });
  parent.first_child = first;
  parent.child_count = Size() - first;
  return parent;
}

bool ElementTree::HasChildren(int32_t node) const {
  const ElementNode& element = Node(node);
  if (element.first_child != ElementNode::kUnknown) return element.child_count > 0;
  if (element.child_count != ElementNode::kUnknown) return element.child_count == 1;
  // Views ask for every row they lay out, several times: the answer is kept.
  // Counts beyond the numbered children say nothing of the first ones.
  if (const auto counted = CountChildren(element.value);
      counted && (counted->with_nodes == 0 || counted->with_nodes == counted->all ||
                  counted->all <= kMostChildren)) {
    element.child_count = counted->with_nodes > 0 ? 1 : 0;
    return element.child_count == 1;
  }
  element.child_count = 0;
  WalkNodeChildren(*document_, element.value, 0, [&element](int32_t, ValueHandle) {
    element.child_count = 1;
    return false;
  });
  return element.child_count == 1;
}

void ElementTree::MakeLargeNodesNearTop(int32_t min_members) {
  if (Empty()) return;
  const ElementNode& top = MakeChildren(0);
  const int32_t first = top.first_child;
  const int32_t count = top.child_count;
  // A top of that many children numbered, not made (the lines of a JSON
  // Lines file), is not gone through: that would make them all. Each then
  // makes its own children when asked, from the index's counts or with a
  // walk of a short or mixed container.
  if (count >= min_members && nodes_.IsReserved(first)) return;
  for (int32_t child = first; child < first + count; ++child) {
    if (NodeChildCount(*document_, Node(child).value) >= min_members) MakeChildren(child);
  }
}

int32_t ElementTree::ChildCount(int32_t node) const { return MakeChildren(node).child_count; }

int32_t ElementTree::Child(int32_t node, int32_t row) const {
  if (node == 0 && top_grown_) return top_children_[static_cast<size_t>(row)];
  return MakeChildren(node).first_child + row;
}

std::vector<ElementNode> ElementTree::NewTopChildren(const ShownDocument& grown) const {
  std::vector<ElementNode> children;
  if (Empty()) return children;
  const int32_t before = NodeChildCount(*document_, Node(0).value);
  WalkNodeChildren(grown, grown.Root(), before, [&children](int32_t source, ValueHandle child) {
    children.push_back({child, 0, source});
    return true;
  });
  return children;
}

void ElementTree::GrowTop(const ShownDocument& grown, const std::vector<ElementNode>& children) {
  if (Empty()) return;
  // The shorter top's children are made first, so that the new ones follow them.
  const ElementNode& made = MakeChildren(0);
  if (!top_grown_) {
    top_children_.resize(static_cast<size_t>(made.child_count));
    std::iota(top_children_.begin(), top_children_.end(), made.first_child);
    top_grown_ = true;
  }
  for (const ElementNode& child : children) {
    top_children_.push_back(Size());
    nodes_.Push(child);
  }
  Rebind(grown);
  ElementNode& root = nodes_.At(0);
  root.value = grown.Root();
  root.child_count = static_cast<int32_t>(top_children_.size());
}

}  // namespace vantory
