// The shared fixture of the widget tests: recorded message boxes, the windows
// wired as at start-up, modal windows, and the test main.
#pragma once

#include <ujson/code_page.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/message_boxes.h"
#include "app/vantory_application.h"
#include "common/test_main.h"
#include "main_window/frm_main.h"
#include "source_window/frm_source.h"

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
// shown by the caller's next step) and has the focus, so that its window
// shortcuts answer even when a busy machine activates it late. An assertion that fails inside action
// returns before the window is closed and hangs the test: record what action
// sees, close the window, and assert after the showing has returned.
inline void WhenModal(QWidget* window, std::function<void()> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, window, action = std::move(action)] {
    if (QApplication::activeModalWidget() != window || !window->isVisible() ||
        !window->isActiveWindow()) {
      return;
    }
    timer->stop();
    timer->deleteLater();
    action();
  });
  timer->start();
}

}  // namespace vantory::testing

// Widget tests run with the program's own application object.
#define VANTORY_TEST_MAIN(TestClass) \
  VANTORY_TEST_MAIN_WITH_APP(vantory::VantoryApplication, TestClass, vantory::testing::NoChild)
#define VANTORY_TEST_MAIN_WITH_CHILD(TestClass, Child) \
  VANTORY_TEST_MAIN_WITH_APP(vantory::VantoryApplication, TestClass, Child)
