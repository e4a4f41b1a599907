// Two steps that used to hold the user-interface thread for the whole of a
// large text, timed on the real windows (offscreen) with the longest
// event-loop stall a 1 ms timer probe saw: Ctrl+A, Ctrl+C in the text pane on
// the root of a large document, and Format of a large pasted text in the
// source window. Each runs in the background as the window does it, then at
// once as it did before (the text pane without a copy source, Format with no
// background threshold). See README.md.
//
//   copy_format_bench [--megabytes N]     # default 100 MB
#include <ujson/code_page.h>
#include <ujson/json_document.h>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTreeView>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/message_boxes.h"
#include "app/vantory_application.h"
#include "bench_support.h"
#include "large_document.h"
#include "lines/indented_line_index.h"
#include "lines/indented_lines.h"
#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "source_window/frm_source.h"
#include "source_window/large_source_view.h"
#include "views/text_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Runs step, then the event loop until done(); the time and the longest stall.
// The loop waits for events (processEvents with a time limit would not, and
// spin a core that the worker needs); the probe's 1 ms timer still costs the
// user-interface thread some: with_probe false times the step alone.
void Measure(const char* what, double parse, const std::function<void()>& step,
             const std::function<bool()>& done, bool with_probe = true) {
  vantory::bench::StallProbe probe;
  if (with_probe) probe.Start();
  const auto start = Clock::now();
  step();
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double seconds = Seconds(start);
  const qint64 stall = with_probe ? probe.Stop() : 0;
  std::printf("%-52s %7.3f s  %5.2f x parse  stall %5lld ms  peak %6.0f MB\n", what, seconds,
              seconds / parse, static_cast<long long>(stall), vantory::bench::PeakMegabytes());
  std::fflush(stdout);
}

qsizetype ClipboardBytes() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data == nullptr ? 0 : data->data(QStringLiteral("text/plain;charset=utf-8")).size();
}

}  // namespace

int main(int argc, char* argv[]) {
  double megabytes = 100;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--megabytes") == 0 && i + 1 < argc) megabytes = std::atof(argv[++i]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  vantory::VantoryApplication app(argc, argv);
  vantory::MessageBoxes::SetRecorder([](const vantory::MessageBoxes::Box& box) {
    std::printf("box: %s\n", qPrintable(box.text));
  });

  // About 88.6 bytes a root member.
  const std::string text =
      vantory::bench::LargeDocument(static_cast<int32_t>(megabytes * 1e6 / 88.6));
  double parse = 0;
  {
    const auto start = Clock::now();
    auto document = ujson::TJSONDocument::Parse(text);
    parse = Seconds(start);
  }
  std::printf("document: %.1f MB; library parse %.3f s\n", static_cast<double>(text.size()) / 1e6,
              parse);

  vantory::TfrmMain window;
  auto* source = new vantory::TfrmSource(&window);
  window.SetSourceWindow(source);
  window.show();
  window.LoadDocumentBytes(text);  // a large text loads in the background
  while (window.Loading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  window.Elements->setCurrentIndex(window.ElementsModel().index(0, 0));
  vantory::TextView& pane = *window.Json;
  pane.setFocus();
  pane.SetCopyQuestionBytes(SIZE_MAX);
  // The pane counts the root's lines between events first, as it does while
  // the user reaches for Ctrl+A.
  const auto counted = [&] {
    while (pane.Counting()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };
  counted();

  for (const bool with_probe : {true, false}) {
    Measure(
        with_probe ? "text pane: select all and copy, background" : "  the same without the probe",
        parse,
        [&] {
          pane.SelectAll();
          pane.Copy();
        },
        [&] { return !pane.Clipboard().Writing(); }, with_probe);
    std::printf("  %lld bytes on the clipboard\n", static_cast<long long>(ClipboardBytes()));
    QGuiApplication::clipboard()->clear();
  }
  {
    // The same pane without a copy source: the copy is written at once, as before.
    vantory::IndentedLineIndex index;
    pane.SetLines(std::make_unique<vantory::IndentedLines>(*window.Document(), index));
    counted();
    Measure(
        "text pane: select all and copy, at once (before)", parse,
        [&] {
          pane.SelectAll();
          pane.Copy();
        },
        [] { return true; });
    std::printf("  %lld bytes on the clipboard\n", static_cast<long long>(ClipboardBytes()));
    pane.Clear();
  }
  window.LoadDocumentBytes("{}");

  {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"),
                  QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data);
  }
  source->show();
  source->PngSpeedButton5Click();
  for (const bool with_probe : {true, false}) {
    Measure(
        with_probe ? "source window: Format, background" : "  the same without the probe", parse,
        [&] { source->PngSpeedButton3Click(); }, [&] { return !source->Formatting(); }, with_probe);
    std::printf("  %zu bytes formatted\n", source->LargeJson->Text().size());
    source->Undo();
  }
  source->SetBackgroundFormatThreshold(SIZE_MAX);
  Measure(
      "source window: Format, at once (before)", parse, [&] { source->PngSpeedButton3Click(); },
      [] { return true; });
  std::printf("  %zu bytes formatted\n", source->LargeJson->Text().size());
  return 0;
}
