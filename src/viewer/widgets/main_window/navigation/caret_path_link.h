// The path follows the caret: a click or a caret key in the text pane points
// the view at the value under the caret, so that the status bar shows its path
// and Copy Path copies it.
#pragma once

#include <QObject>

namespace vantory {

class DocumentView;
class TextView;

class CaretPathLink final : public QObject {
  Q_OBJECT

 public:
  CaretPathLink(DocumentView& view, TextView& json, QObject* parent = nullptr);

 private:
  void FollowCaret();

  DocumentView& view_;
  TextView& json_;
};

}  // namespace vantory
