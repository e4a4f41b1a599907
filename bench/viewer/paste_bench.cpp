// "Paste" of a large text in the source window, then "OK" until the tree is
// shown, on the real windows (offscreen), as a ratio to the library's parse of
// the same bytes. A 1 ms timer probe on the user-interface thread records the
// longest time the event loop went without running it. See README.md.
//
//   paste_bench [--megabytes N] [--rounds R]     # default 100 MB, best of 3
#include <sys/resource.h>
#include <ujson/code_page.h>
#include <ujson/json_object.h>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/vantory_application.h"
#include "bench_support.h"
#include "large_document.h"
#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "source_window/frm_source.h"
#include "source_window/large_source_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to = Clock::now()) {
  return std::chrono::duration<double>(to - from).count();
}

void Report(const char* what, double seconds, double parse) {
  std::printf("%-44s %8.3f s  %6.2f x parse  peak %7.0f MB\n", what, seconds, seconds / parse,
              vantory::bench::PeakMegabytes());
  std::fflush(stdout);
}

// The times of one "Paste" and "OK".
struct Round {
  double paste = 0;  // clipboard to the large view painted
  double ok = 0;     // "OK" to the tree painted
  double stall = 0;  // the longest the event loop waited meanwhile
};

// "Paste" and "OK" pressed inside the modal loop; the clock stops when the tree is painted.
Round PasteAndOk(vantory::TfrmMain& frmMain, vantory::TfrmSource& frmSource) {
  vantory::bench::StallProbe probe;
  Clock::time_point paste_pressed, ok_pressed;
  Round round;
  QTimer::singleShot(0, &frmSource, [&] {
    probe.Start();
    paste_pressed = Clock::now();
    frmSource.PngSpeedButton5Click();
    frmSource.grab();
    ok_pressed = Clock::now();
    round.paste = Seconds(paste_pressed, ok_pressed);
    frmSource.PngSpeedButton2Click();
  });
  frmMain.PngSpeedButton1Click();
  while (frmMain.Loading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  frmMain.grab();
  round.ok = Seconds(ok_pressed);
  round.stall = static_cast<double>(probe.Stop()) / 1000;
  if (!frmSource.ShowsLargeText() || frmMain.ElementsModel().rowCount() != 1) {
    std::fprintf(stderr, "the paste did not reach the tree\n");
    std::exit(1);
  }
  return round;
}

}  // namespace

int main(int argc, char* argv[]) {
  double megabytes = 100;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--megabytes") == 0 && i + 1 < argc) megabytes = std::atof(argv[++i]);
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::atoi(argv[++i]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  vantory::VantoryApplication app(argc, argv);

  // About 88.6 bytes a root member.
  std::string text = vantory::bench::LargeDocument(static_cast<int32_t>(megabytes * 1e6 / 88.6));
  std::printf("document: %.1f MB, best of %d rounds\n", static_cast<double>(text.size()) / 1e6,
              rounds);

  // On a shared machine the best of a few runs is the steadiest figure.
  double parse = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    const ujson::TJSONObject document(text);
    parse = std::min(parse, Seconds(start));
  }
  Report("library: parse", parse, parse);

  vantory::TfrmMain frmMain;
  auto* frmSource = new vantory::TfrmSource(&frmMain);
  frmMain.SetSourceWindow(frmSource);
  frmMain.show();
  {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"),
                  QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    text = {};
  }

  // The first round pastes over the empty memo and loads into an empty window;
  // the later ones paste over the large text (kept for Undo: one more copy) and
  // release the document shown before.
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const Round round = PasteAndOk(frmMain, *frmSource);
    std::printf(
        "round %d: paste %.3f s (%.2f x parse), OK %.3f s (%.2f x parse), "
        "paste + OK %.2f x parse, longest stall %.0f ms, peak %.0f MB\n",
        i + 1, round.paste, round.paste / parse, round.ok, round.ok / parse,
        (round.paste + round.ok) / parse, round.stall * 1000, vantory::bench::PeakMegabytes());
    best = std::min(best, round.paste + round.ok);
  }
  Report("paste + OK: to the tree painted, best round", best, parse);
  return 0;
}
