// The real main window, offscreen, on a generated file of mixed shape: open
// it (read and parsed in the background), select the root and a deep node,
// find a word, expand all and copy the root. Each step is timed to the moment
// its result is on screen, as a ratio to the library's parse of the same bytes
// in memory, with the longest event-loop stall a 1 ms timer probe saw during
// it. Peak memory is VmHWM from the open on, as a multiple of the file.
//
//   window_bench [--megabytes N]
//
// Runs about 100 MB; VANTORY_BENCH_GIGABYTE=1 runs about 1 GB instead.
#include <ujson/code_page.h>
#include <ujson/json_document.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "app/message_boxes.h"
#include "app/vantory_application.h"
#include "bench_support.h"
#include "main_window/copy_commands.h"
#include "main_window/find/find_bar.h"
#include "main_window/frm_main.h"
#include "main_window/navigation/pane_links.h"
#include "mixed_documents.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "views/text_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

using vantory::bench::ResetPeak;
using vantory::bench::StatusBytes;

void Report(const char* what, double seconds, double parse, qint64 stall) {
  std::printf("%-44s %8.3f s  %6.3f x parse  stall %5lld ms\n", what, seconds, seconds / parse,
              static_cast<long long>(stall));
  std::fflush(stdout);
}

// Runs step, then the event loop until done() and the window has painted.
double Step(vantory::bench::StallProbe& probe, qint64& stall, const std::function<void()>& step,
            const std::function<bool()>& done, vantory::TfrmMain& window) {
  probe.Start();
  const auto start = Clock::now();
  step();
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  window.repaint();
  const double seconds = Seconds(start);
  stall = probe.Stop();
  return seconds;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::size_t megabytes = qEnvironmentVariableIsSet("VANTORY_BENCH_GIGABYTE") ? 1000 : 100;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--megabytes") == 0 && i + 1 < argc)
      megabytes = std::strtoull(argv[++i], nullptr, 10);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  vantory::VantoryApplication app(argc, argv);
  // Questions (a copy over 256 MB) are answered yes, as a user who wants the copy would.
  vantory::MessageBoxes::SetRecorder([](const vantory::MessageBoxes::Box& box) {
    if (!box.extra_button.isEmpty()) vantory::MessageBoxes::SetNextExtraAnswer(true);
    if (box.icon == vantory::MessageBoxes::Icon::kError)
      std::printf("error box: %s\n", qPrintable(box.text));
  });

  const QString path = QDir::temp().filePath(QStringLiteral("vantory-window-bench.json"));
  const std::size_t size = vantory::bench::WriteMixedDocument(path.toStdString(), megabytes << 20);
  if (size == 0) return 1;
  std::printf("document: %.1f MB of mixed shape\n", static_cast<double>(size) / 1e6);

  double parse = 0;
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = file.readAll();
    const auto start = Clock::now();
    auto document = ujson::TJSONDocument::Parse(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    parse = Seconds(start);
  }
  Report("library: parse of the bytes in memory", parse, parse, 0);

  vantory::TfrmMain window;
  window.show();
  QCoreApplication::processEvents();
  vantory::bench::StallProbe probe;
  qint64 stall = 0;
  ResetPeak();

  double seconds = Step(
      probe, stall, [&] { window.OpenFile(path); },
      [&] { return !window.Loading() && window.Document() != nullptr; }, window);
  Report("open the file until the tree is shown", seconds, parse, stall);
  std::printf("  tree nodes made: %d\n", window.ElementsModel().Tree().Size());

  const auto select = [&](const QModelIndex& index) {
    return Step(
        probe, stall, [&] { window.Elements->setCurrentIndex(index); }, [] { return true; },
        window);
  };
  const vantory::ElementTreeModel& model = window.ElementsModel();
  seconds = select(model.index(0, 0));
  Report("select the root: list and text shown", seconds, parse, stall);
  const double peak_with_root =
      static_cast<double>(StatusBytes("VmHWM")) / static_cast<double>(size);

  // Finding the node makes the nodes on the way, as showing a match does.
  seconds = Step(
      probe, stall,
      [&] {
        QModelIndex deep = model.index(0, 0);
        while (model.rowCount(deep) > 0) deep = model.index(model.rowCount(deep) - 1, 0, deep);
        window.Elements->setCurrentIndex(deep);
      },
      [] { return true; }, window);
  Report("select the deepest last node", seconds, parse, stall);
  seconds = select(model.index(0, 0));
  Report("select the root again", seconds, parse, stall);
  const QModelIndex items = model.index(0, 0, model.index(0, 0));
  seconds = select(items);
  Report("select the array of items (its rows in the list)", seconds, parse, stall);
  std::printf("  list rows: %d\n", window.ValuesModel().rowCount());

  seconds = Step(
      probe, stall,
      [&] {
        window.Find->Open();
        window.Find->Edit->setText(QStringLiteral("green"));
      },
      [&] { return !window.Find->Counting(); }, window);
  Report("find: typing to every match counted", seconds, parse, stall);
  std::printf("  %s\n", qPrintable(window.Find->StatusText()));

  select(model.index(0, 0));
  window.Elements->setFocus();
  bool copied = false;
  QObject::connect(&window.Clipboard(), &vantory::ClipboardWriter::Done, [&] { copied = true; });
  seconds = Step(
      probe, stall, [&] { window.Copies().CopySelectedNode(); },
      [&] { return copied || !window.Clipboard().Writing(); }, window);
  Report("copy the root (Ctrl+C in the tree)", seconds, parse, stall);

  seconds = Step(
      probe, stall,
      [&] {
        window.Elements->clearSelection();
        window.Links().ExpandAll();
      },
      [&] { return !window.Elements->ExpandingAll(); }, window);
  Report("expand all", seconds, parse, stall);
  std::printf("  tree nodes: %d\n", window.ElementsModel().Tree().Size());
  seconds = Step(
      probe, stall, [&] { window.Links().CollapseAll(); }, [] { return true; }, window);
  Report("collapse all", seconds, parse, stall);

  std::printf("peak memory with the root selected: %.2f x the file\n", peak_with_root);
  std::printf("peak memory over every step:        %.2f x the file\n",
              static_cast<double>(StatusBytes("VmHWM")) / static_cast<double>(size));
  QFile::remove(path);
  return 0;
}
