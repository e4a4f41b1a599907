// Shared helpers of the viewer tests: recorded message boxes, modal windows, a test main.
#pragma once

#include <ujson/code_page.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "widgets/frm_main.h"
#include "widgets/frm_source.h"
#include "widgets/message_boxes.h"
#include "widgets/vantory_application.h"

namespace vantory::testing {

// Records every message box while it lives instead of showing it.
class RecordedBoxes {
 public:
  RecordedBoxes() {
    MessageBoxes::SetRecorder([this](const MessageBoxes::Box& box) { boxes.push_back(box); });
  }
  ~RecordedBoxes() { MessageBoxes::SetRecorder({}); }
  RecordedBoxes(const RecordedBoxes&) = delete;
  RecordedBoxes& operator=(const RecordedBoxes&) = delete;

  std::vector<MessageBoxes::Box> boxes;
};

// Creates the main window and its hidden source window, wired as at start-up.
// The source window is the main window's child and goes with it.
inline TfrmSource* CreateWindows(std::unique_ptr<TfrmMain>& main) {
  main = std::make_unique<TfrmMain>();
  auto* source = new TfrmSource(main.get());
  main->SetSourceWindow(source);
  return source;
}

// Runs action as soon as window is the active modal window (it is about to be
// shown by the caller's next step). An assertion that fails inside action
// returns before the window is closed and hangs the test: record what action
// sees, close the window, and assert after the showing has returned.
inline void WhenModal(QWidget* window, std::function<void()> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, window, action = std::move(action)] {
    if (QApplication::activeModalWidget() != window || !window->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action();
  });
  timer->start();
}

}  // namespace vantory::testing

// Like QTEST_MAIN, with the program's own application object and UTF-8 text.
#define VANTORY_TEST_MAIN(TestClass)                  \
  int main(int argc, char* argv[]) {                  \
    ujson::SetActiveCodePage(ujson::CodePage::kUtf8); \
    vantory::VantoryApplication app(argc, argv);      \
    app.setAttribute(Qt::AA_Use96Dpi, true);          \
    TestClass test;                                   \
    QTEST_SET_MAIN_SOURCE_PATH                        \
    return QTest::qExec(&test, argc, argv);           \
  }
