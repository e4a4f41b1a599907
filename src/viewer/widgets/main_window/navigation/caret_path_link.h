// The path follows the caret: a click or a caret key in the text pane points
// the view at the value under the caret, so that the status bar shows its path
// and Copy Path copies it.
#pragma once

#include <QObject>
#include <cstddef>
#include <memory>

#include "document/shown_document.h"
#include "lines/indented_line_index.h"

namespace vantory {

class DocumentView;
class TextView;

class CaretPathLink final : public QObject {
  Q_OBJECT

 public:
  CaretPathLink(DocumentView& view, TextView& json, QObject* parent = nullptr);

  // The largest text of an indexed node whose caret is followed: its values
  // are read into a copy to find the path under the caret.
  static constexpr std::size_t kIndexedFollowBytes = std::size_t{8} << 20;

 private:
  void FollowCaret();
  // The selected node of an indexed document as values, read once a node;
  // nullptr when it is too large to read.
  const ujson::TZAbstractObject* IndexedNodeCopy();

  DocumentView& view_;
  TextView& json_;
  // The copy of the indexed node read last, with the line counts of its text.
  const ShownDocument* copied_document_ = nullptr;
  ValueHandle copied_node_;
  ValueHolder copy_;
  std::unique_ptr<IndentedLineIndex> copy_lines_;
};

}  // namespace vantory
