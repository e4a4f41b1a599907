// The text pane's syntax colours at scale: the real main window, offscreen, on
// a generated file of mixed shape (1 GB by default). Times selecting the root
// until its list and coloured first screen are painted, and scrolling the text
// pane a screen at a time (Page Down, each painted), near the top and from the
// middle of the root's text.
//
//   colour_bench [--megabytes N] [--screens S]
#include <ujson/code_page.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "app/message_boxes.h"
#include "app/vantory_application.h"
#include "main_window/frm_main.h"
#include "mixed_documents.h"
#include "model/element_tree_model.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Screens {
  std::vector<double> sorted;
  int slowest = 0;  // which screen
};

// Page Down in the pane, each screen painted.
Screens ScrollScreens(vantory::TextView& pane, int screens) {
  std::vector<double> times;
  for (int i = 0; i < screens; ++i) {
    const auto start = Clock::now();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&pane, &key);
    pane.viewport()->repaint();
    times.push_back(Milliseconds(start));
  }
  Screens result;
  result.slowest = static_cast<int>(std::max_element(times.begin(), times.end()) - times.begin());
  std::sort(times.begin(), times.end());
  result.sorted = std::move(times);
  return result;
}

void ReportScreens(const char* where, const Screens& screens) {
  const std::vector<double>& times = screens.sorted;
  std::printf(
      "scroll a screen, %-17s median %6.2f ms  90%% %6.2f ms  max %6.2f ms (screen %d of %zu)\n",
      where, times[times.size() / 2], times[times.size() * 9 / 10], times.back(),
      screens.slowest + 1, times.size());
}

}  // namespace

int main(int argc, char* argv[]) {
  std::size_t megabytes = 1000;
  int screens = 200;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--megabytes") == 0)
      megabytes = std::strtoull(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--screens") == 0)
      screens = std::atoi(argv[++i]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  vantory::VantoryApplication app(argc, argv);
  vantory::MessageBoxes::SetRecorder([](const vantory::MessageBoxes::Box& box) {
    if (box.icon == vantory::MessageBoxes::Icon::kError)
      std::printf("error box: %s\n", qPrintable(box.text));
  });

  const QString path = QDir::temp().filePath(QStringLiteral("vantory-colour-bench.json"));
  const std::size_t size = vantory::bench::WriteMixedDocument(path.toStdString(), megabytes << 20);
  if (size == 0) return 1;
  std::printf("document: %.1f MB of mixed shape\n", static_cast<double>(size) / 1e6);

  int status = 1;
  {
    vantory::TfrmMain window;
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    window.OpenFile(path);
    while (window.Loading() || window.Document() == nullptr)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Another node first, so that choosing the root is a change.
    window.Elements->clearSelection();
    window.Elements->setCurrentIndex({});
    QCoreApplication::processEvents();

    const auto start = Clock::now();
    window.Elements->setCurrentIndex(window.ElementsModel().index(0, 0));
    window.repaint();
    std::printf("select the root: list and coloured text painted  %8.2f ms\n", Milliseconds(start));

    vantory::TextView& pane = *window.Json;
    ReportScreens("from the top:", ScrollScreens(pane, screens));
    QScrollBar& bar = *pane.verticalScrollBar();
    // The middle of what is counted so far: the count may still go on in slices.
    bar.setValue(bar.maximum() / 2);
    pane.viewport()->repaint();
    ReportScreens("from the middle:", ScrollScreens(pane, screens));
    status = 0;
  }
  QFile::remove(path);
  return status;
}
