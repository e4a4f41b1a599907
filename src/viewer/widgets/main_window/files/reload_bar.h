// The bar above the status bar that says the file shown has changed on disk
// and offers to read it again, or says why the document shown was kept.
#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QToolButton;

namespace vantory {

class ReloadBar final : public QFrame {
  Q_OBJECT

 public:
  explicit ReloadBar(QWidget* parent = nullptr);

  // "The file has changed." with Reload.
  void ShowChanged();
  // Why the file on disk was not shown, without Reload.
  void ShowKept(const QString& why);

  QPointer<QLabel> Message;
  QPointer<QToolButton> ReloadButton;
  QPointer<QToolButton> CloseButton;

 signals:
  void ReloadClicked();
};

}  // namespace vantory
