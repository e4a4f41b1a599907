// The program's main windows, one document each, all in one process. Each
// window has its own source window; the settings and Open Recent are shared
// through QSettings. The program ends when the last window closes.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace vantory {

class TfrmMain;

class MainWindows final : public QObject {
  Q_OBJECT

 public:
  MainWindows() = default;
  ~MainWindows() override;  // closes the windows still open
  MainWindows(const MainWindows&) = delete;
  MainWindows& operator=(const MainWindows&) = delete;

  // A new empty window, shown where the user left the last one (or below and
  // to the right of a window already there).
  TfrmMain* NewWindow();
  // Opens files once the event loop runs, so that an error box has its window
  // behind it: the first in window, each other in a new window; "-" is
  // standard input.
  void OpenFiles(TfrmMain* window, const QStringList& files);
  // The windows open now, oldest first.
  QList<TfrmMain*> Windows() const;

 private:
  QList<QPointer<TfrmMain>> windows_;
};

}  // namespace vantory
