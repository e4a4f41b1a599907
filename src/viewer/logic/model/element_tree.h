// The nodes of the tree pane: one per object or array, made when first asked for.
#pragma once

#include <ujson/values.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "document/shown_document.h"
#include "document/value_handle.h"
#include "model/element_nodes.h"

namespace ujson {
class JsonIndex;
}

namespace vantory {

// Node 0 is the top-level node. A node's children are made, all at once and
// numbered in a run, the first time anyone asks for them, so a document of
// millions of containers costs only the nodes that are looked at: opening a
// file builds one node, and a tree that is never expanded stays that small.
// Nothing recurses, so a document may nest as deep as the parser allows.
//
// An indexed document's index knows how many children of a large container
// are objects and arrays: such a container with no child that gets a node
// is known to have none without a walk, and one all of whose children get a
// node has them numbered at once, each made when first read.
//
// An object gets a child per member whose value is an object or array; an array
// gets a child per item that is an object; arrays inside arrays get none, unless
// the tree is made with all_containers: then they get one too.
//
// Asking for children changes the tree behind const: one thread at a time.
// References to nodes stay valid while it grows. The document must outlive
// the tree, or the tree be rebound to another first.
class ElementTree {
 public:
  ElementTree() = default;
  // root is the top-level value; only objects and arrays have children.
  ElementTree(const ShownDocument& document, ValueHandle root, bool all_containers = false);

  bool Empty() const noexcept { return nodes_.Size() == 0; }
  bool AllContainers() const noexcept { return all_containers_; }
  // The document walked; nullptr for an empty tree.
  const ShownDocument* Document() const noexcept { return document_; }
  // The tree walks document from now on: another owner of the same values (a
  // parsed document's handles are its values' addresses), such as the view's
  // own for a document whose tree was built while it loaded.
  void Rebind(const ShownDocument& document);
  // The nodes numbered so far (those of a numbered run are made when read).
  int32_t Size() const noexcept { return nodes_.Size(); }
  const ElementNode& Node(int32_t index) const {
    if (!nodes_.HasReserved()) [[likely]]
      return nodes_.Made(index);
    return NodeRef(index);
  }
  // The node's position among its parent's children.
  int32_t Row(int32_t index) const {
    const int32_t parent = Node(index).parent;
    if (parent == 0 && top_grown_) {
      return static_cast<int32_t>(
          std::lower_bound(top_children_.begin(), top_children_.end(), index) -
          top_children_.begin());
    }
    return parent < 0 ? 0 : index - Node(parent).first_child;
  }
  int32_t ChildCount(int32_t node) const;
  int32_t Child(int32_t node, int32_t row) const;
  // Whether node has any child, without making them.
  bool HasChildren(int32_t node) const;
  // Makes the children of the top node, and of each of its children with at
  // least min_members members: the arrays of millions that documents keep near
  // their top cost seconds to number at a gigabyte, better spent while loading
  // than when the user first opens one.
  void MakeLargeNodesNearTop(int32_t min_members);
  // A top value that grew at its end (a followed sequence with items appended)
  // takes the place of the shown one in two steps, so that a model can say
  // which rows come before they do: the children that the longer top adds,
  // then the top replaced and those children made its last ones, numbered
  // after every node made so far, so that no node is renumbered. grown holds
  // the values shown so far too, and the tree walks it from then on.
  std::vector<ElementNode> NewTopChildren(const ShownDocument& grown) const;
  void GrowTop(const ShownDocument& grown, const std::vector<ElementNode>& children);

  // Whether node's children have been made (a view can have shown them).
  bool ChildrenMade(int32_t node) const { return Node(node).first_child != ElementNode::kUnknown; }

 private:
  // The node, made first if it was only numbered.
  ElementNode& NodeRef(int32_t index) const;
  const ElementNode& MakeChildren(int32_t node) const;
  // How many children of container get a node and how many it has, when the
  // index knows without a walk.
  struct CountedChildren {
    std::size_t with_nodes;
    std::size_t all;
  };
  std::optional<CountedChildren> CountChildren(ValueHandle container) const;
  // Numbers the children of a container all of which get nodes, or none.
  void NumberChildren(int32_t node, ElementNode& parent, std::size_t count) const;
  // Calls visit(source, child) for each member or item of container from
  // position first on that gets a node, until visit returns false.
  template <typename Visit>
  void WalkNodeChildren(const ShownDocument& document, ValueHandle container, int32_t first,
                        Visit visit) const;
  template <typename Visit>
  void WalkValueChildren(ValueHandle container, int32_t first, Visit visit) const;
  // child is kObject, kArray, or kNull for anything else.
  bool GetsNode(ujson::ValueKind child, ujson::ValueKind container) const noexcept;
  // kObject, kArray, or kNull for anything else.
  ujson::ValueKind ContainerKind(const ShownDocument& document, ValueHandle value) const;
  bool IsParsed(const ShownDocument& document) const;

  const ShownDocument* document_ = nullptr;
  // An indexed document's index, asked directly whether a child is a
  // container: its own Kind reads numbers to tell integers from doubles.
  const ujson::JsonIndex* index_ = nullptr;
  // A parsed document's values are walked directly: building the nodes of an
  // array of millions takes as long as it did before handles.
  bool parsed_ = false;
  mutable ElementNodes nodes_;
  bool all_containers_ = false;
  // Once the top grew its children are no longer one run of ids: these are they.
  std::vector<int32_t> top_children_;
  bool top_grown_ = false;
};

}  // namespace vantory
