// Responsiveness of the viewer on a large document, measured on the real main
// window (offscreen): "OK" to the tree shown, and a selection of the root (a
// million members) to its list and first screen of text painted, each as a
// ratio to the library's own parse of the same text; then the text pane's line
// count, which runs in slices between events, with the longest slice, and its
// select all and copy. Peak memory from getrusage.
//
//   viewer_bench [--members N] [--old-path]
//
// --old-path also times what the text pane used to cost: the whole indented
// text through the library's UTF-16 conversion, CR LF replaced in the QString,
// and QPlainTextEdit::setPlainText.
#include <sys/resource.h>
#include <ujson/code_page.h>
#include <ujson/json_object.h>

#include <QByteArray>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/clipboard_writer.h"
#include "app/vantory_application.h"
#include "bench_support.h"
#include "large_document.h"
#include "lines/indented_lines.h"
#include "lines/node_text.h"
#include "main_window/frm_main.h"
#include "model/element_tree.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "source_window/frm_source.h"
#include "text/text_conversion.h"
#include "view/document_view.h"
#include "views/text_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

double Time(const std::function<void()>& action) {
  const auto start = Clock::now();
  action();
  return Seconds(start);
}

void Report(const char* what, double seconds, double parse) {
  std::printf("%-44s %8.3f s  %6.2f x parse  peak %7.0f MB\n", what, seconds, seconds / parse,
              vantory::bench::PeakMegabytes());
  std::fflush(stdout);
}

void TimeOldTextPath(const std::string& indented, double parse) {
  std::u16string utf16;
  Report("  old: DecodeToUtf16 of the root text",
         Time([&] { utf16 = ujson::DecodeToUtf16(indented, ujson::CodePage::kUtf8); }), parse);
  QString text = QString::fromStdU16String(utf16);
  utf16 = {};
  Report("  old: QString::replace(CR LF, LF)",
         Time([&] { text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }), parse);
  QPlainTextEdit edit;
  edit.resize(356, 415);
  Report("  old: QPlainTextEdit::setPlainText", Time([&] { edit.setPlainText(text); }), parse);
}

}  // namespace

int main(int argc, char* argv[]) {
  int32_t members = 1'000'000;
  bool old_path = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--members") == 0 && i + 1 < argc) members = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--old-path") == 0) old_path = true;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  vantory::VantoryApplication app(argc, argv);

  std::string text = vantory::bench::LargeDocument(members);
  std::printf("document: %d root members, %.1f MB\n", members,
              static_cast<double>(text.size()) / 1e6);

  double parse = 0;
  std::size_t indented_size = 0;
  {
    std::unique_ptr<ujson::TJSONObject> document;
    parse = Time([&] { document = std::make_unique<ujson::TJSONObject>(text); });
    Report("library: parse", parse, parse);
    std::string indented;
    Report("library: AsIndentedText(2) of the root",
           Time([&] { indented = vantory::NodeText(*document); }), parse);
    indented_size = indented.size();
    if (old_path) TimeOldTextPath(indented, parse);
  }
  std::printf("root text: %.1f MB\n", static_cast<double>(indented_size) / 1e6);

  vantory::TfrmMain frmMain;
  auto* frmSource = new vantory::TfrmSource(&frmMain);
  frmMain.SetSourceWindow(frmSource);
  frmMain.show();
  Report("setup: source memo setPlainText (not the load)", Time([&] {
           frmSource->Json->setPlainText(QString::fromUtf8(text.data(), qsizetype(text.size())));
         }),
         parse);
  text = {};

  // "OK" pressed inside the modal loop; the clock stops when the tree is painted.
  Clock::time_point ok_pressed;
  QTimer::singleShot(0, frmSource, [&] {
    ok_pressed = Clock::now();
    frmSource->PngSpeedButton2Click();
  });
  frmMain.PngSpeedButton1Click();
  while (frmMain.Loading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  frmMain.grab();
  Report("load: OK to the tree shown", Seconds(ok_pressed), parse);

  // The parts of the load other than the parse, timed again one by one.
  QString memo_text;
  Report("  part: the memo's text (toPlainText)", Time([&] { memo_text = frmSource->Text(); }),
         parse);
  QByteArray bytes;
  Report("  part: to UTF-8 bytes (toUtf8)",
         Time([&] { bytes = vantory::DocumentBytes(memo_text); }), parse);
  memo_text = QString();
  bytes = QByteArray();
  Report("  part: the tree's nodes (ElementTree)", Time([&] {
           const vantory::ShownDocument& shown = *frmMain.View().Shown();
           vantory::ElementTree tree(shown, shown.Root());
         }),
         parse);

  {
    vantory::IndentedLineIndex index;
    vantory::TextView pane;
    pane.resize(356, 415);
    pane.show();
    Report("text pane alone: the root's first screen", Time([&] {
             pane.SetLines(std::make_unique<vantory::IndentedLines>(*frmMain.Document(), index));
             pane.grab();
           }),
           parse);
  }

  Report("list model alone: the root's rows", Time([&] {
           vantory::ValueListModel list;
           const vantory::ShownDocument* shown = frmMain.View().Shown();
           list.SetContainer(shown, shown->Root());
         }),
         parse);

  const QModelIndex root = frmMain.ElementsModel().index(0, 0);
  double painted = 0;
  Report("select the root: list and first screen painted", Time([&] {
           frmMain.Elements->setCurrentIndex(root);
           painted = Time([&] { frmMain.grab(); });
         }),
         parse);
  Report("  of it: the window's paint", painted, parse);
  std::printf("  list rows: %d, text pane counting its lines: %s\n",
              frmMain.ValuesModel().rowCount(), frmMain.Json->Counting() ? "yes" : "no");

  // The count goes on between events: the longest gap of a 1 ms probe timer
  // is the longest the window stays without answering.
  QTimer probe;
  QElapsedTimer since_tick;
  qint64 longest_gap = 0;
  QObject::connect(&probe, &QTimer::timeout,
                   [&] { longest_gap = std::max(longest_gap, since_tick.restart()); });
  probe.start(1);
  since_tick.start();
  Report("text pane: line count done between events", Time([&] {
           while (frmMain.Json->Counting()) QCoreApplication::processEvents();
         }),
         parse);
  probe.stop();
  std::printf("  lines: %lld, longest event-loop gap while counting: %lld ms\n",
              static_cast<long long>(frmMain.Json->Lines().LineCount()),
              static_cast<long long>(longest_gap));

  Report(
      "text pane: Ctrl+End and paint", Time([&] {
        frmMain.Json->verticalScrollBar()->setValue(frmMain.Json->verticalScrollBar()->maximum());
        frmMain.grab();
      }),
      parse);
  frmMain.Json->SetCopyQuestionBytes(SIZE_MAX);  // no question box in a timed run
  // A large text reaches the clipboard from a worker: the copy is done when
  // the writer says so, not when Copy returns.
  bool copied = false;
  QObject::connect(&frmMain.Json->Clipboard(), &vantory::ClipboardWriter::Done,
                   [&] { copied = true; });
  Report("text pane: select all and copy", Time([&] {
           frmMain.Json->SelectAll();
           frmMain.Json->Copy();
           while (!copied && frmMain.Json->Clipboard().Writing()) {
             QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
           }
         }),
         parse);
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  std::printf("  clipboard: %.1f MB of UTF-8\n",
              clipboard != nullptr
                  ? static_cast<double>(clipboard->data("text/plain;charset=utf-8").size()) / 1e6
                  : 0.0);
  QGuiApplication::clipboard()->clear();

  const QModelIndex first_child = frmMain.ElementsModel().index(0, 0, root);
  Report("select a small node", Time([&] {
           frmMain.Elements->setCurrentIndex(first_child);
           frmMain.grab();
         }),
         parse);
  return 0;
}
