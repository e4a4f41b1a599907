// View > Show All Containers: every array and object gets a tree node, arrays
// inside arrays too. Remembered, and off until the user turns it on, from the
// menu or by opening such an array's row in the list.
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QStatusBar;

namespace vantory {

class DocumentView;

class AllContainersOption final : public QObject {
  Q_OBJECT

 public:
  AllContainersOption(DocumentView& view, QStatusBar& status, QObject* parent = nullptr);

  QPointer<QAction> Action;

  // Turns the option on for a row that has no node without it, and says so in
  // the status bar.
  void TurnOnForRow();

 private:
  void Apply(bool all);

  DocumentView& view_;
  QStatusBar& status_;
};

}  // namespace vantory
