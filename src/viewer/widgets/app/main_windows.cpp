// The program's main windows, one document each, all in one process.
#include "app/main_windows.h"

#include <QSettings>
#include <QTimer>
#include <algorithm>

#include "app/error_guard.h"
#include "main_window/frm_main.h"
#include "main_window/window_state.h"
#include "source_window/frm_source.h"

namespace vantory {
namespace {

// How far a new window moves from one in its place, so that both show.
constexpr int kCascade = 30;

void OpenIn(TfrmMain& window, const QString& file) {
  if (file == QStringLiteral("-")) {
    window.OpenStandardInput();
  } else {
    window.OpenFile(file);
  }
}

}  // namespace

MainWindows::~MainWindows() {
  for (const QPointer<TfrmMain>& window : windows_) delete window.data();
}

TfrmMain* MainWindows::NewWindow() {
  auto* window = new TfrmMain;
  window->setAttribute(Qt::WA_DeleteOnClose);
  // Kept hidden until "Source"; a child, so it goes with its window.
  window->SetSourceWindow(new TfrmSource(window));
  {
    QSettings settings;
    RestoreWindowState(settings, *window);
  }
  const QList<TfrmMain*> open = Windows();
  // Windows framed by the window manager and a new one not yet shown agree on
  // their client area, not on their frames.
  const QPoint place = window->geometry().topLeft();
  const bool taken = std::any_of(open.begin(), open.end(), [&](const TfrmMain* other) {
    return (other->geometry().topLeft() - place).manhattanLength() < kCascade;
  });
  if (taken) window->move(open.back()->pos() + QPoint(kCascade, kCascade));
  connect(window, &TfrmMain::NewWindowWanted, this, [this] { Guarded([this] { NewWindow(); }); });
  connect(window, &TfrmMain::FilesForNewWindows, this, [this](const QStringList& files) {
    Guarded([&] {
      for (const QString& file : files) OpenFiles(NewWindow(), {file});
    });
  });
  windows_.removeAll(nullptr);
  windows_.append(window);
  window->show();
  return window;
}

void MainWindows::OpenFiles(TfrmMain* window, const QStringList& files) {
  for (qsizetype i = 0; i < files.size(); ++i) {
    TfrmMain* target = i == 0 ? window : NewWindow();
    QTimer::singleShot(0, target,
                       [target, file = files[i]] { Guarded([&] { OpenIn(*target, file); }); });
  }
}

QList<TfrmMain*> MainWindows::Windows() const {
  QList<TfrmMain*> open;
  for (const QPointer<TfrmMain>& window : windows_) {
    if (window != nullptr) open.append(window.data());
  }
  return open;
}

}  // namespace vantory
