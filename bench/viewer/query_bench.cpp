// JSONPath queries on a generated file of mixed shape (about 100 MB, or
// 1 GB): each query against the library's parse of the same bytes, run over
// the parsed values and over the same bytes indexed (as index mode runs it), the
// memory a query takes, the window's longest stall while the find bar runs
// one, the command line's whole process, and jq 1.6 on the same file.
#include <ujson/code_page.h>
#include <ujson/json_document.h>
#include <ujson/json_index.h>
#include <ujson/query/query.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/vantory_application.h"
#include "bench_support.h"
#include "main_window/find/find_bar.h"
#include "main_window/frm_main.h"
#include "mixed_documents.h"
#include "view/document_view.h"
#include "views/text_view.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kQueries[] = {"$..id", "$..[?@.price > 10 && match(@.name, 'a.*')]"};
constexpr const char* kJqFilter = ".. | .id? // empty";

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

using vantory::bench::ResetPeak;
using vantory::bench::StatusBytes;

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / 1e6; }

// A whole process run by the shell, its output thrown away.
double TimeCommand(const std::string& command) {
  const auto start = Clock::now();
  const int status = std::system((command + " > /dev/null").c_str());
  const double seconds = Seconds(start);
  if (status != 0) std::printf("  (%s exited with %d)\n", command.c_str(), status);
  return seconds;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

int main(int argc, char* argv[]) {
  std::size_t megabytes = qEnvironmentVariableIsSet("VANTORY_BENCH_GIGABYTE") ? 1000 : 100;
  bool jq = true;
  bool window_run = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--megabytes") == 0 && i + 1 < argc) {
      megabytes = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--no-jq") == 0) {
      jq = false;
    } else if (std::strcmp(argv[i], "--no-window") == 0) {
      window_run = false;
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The find bar remembers its mode: not in the user's settings.
  QStandardPaths::setTestModeEnabled(true);
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  vantory::VantoryApplication app(argc, argv);

  const QString path = QDir::temp().filePath(QStringLiteral("vantory-query-bench.json"));
  const std::size_t size = vantory::bench::WriteMixedDocument(
      path.toStdString(), megabytes << 20, vantory::bench::RecordExtras::kPriceAndWordName);
  if (size == 0) return 1;
  std::printf("document: %.1f MB of mixed shape\n", Megabytes(size));

  double parse = 0;
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = file.readAll();
    const auto start = Clock::now();
    const auto document =
        ujson::TJSONDocument::Parse(std::string_view(bytes.constData(), bytes.size()));
    parse = Seconds(start);
    std::printf("%-58s %8.3f s\n", "library: parse of the bytes in memory", parse);
    // Each query's time, results and the memory it took at its peak.
    const auto measure = [parse](const char* label, const char* text, const auto& select) {
      const ujson::query::Query query = ujson::query::Query::Parse(text);
      const std::size_t before = StatusBytes("VmRSS");
      ResetPeak();
      const auto query_start = Clock::now();
      const std::size_t results = select(query);
      const double seconds = Seconds(query_start);
      const std::size_t grown = StatusBytes("VmHWM") - std::min(before, StatusBytes("VmHWM"));
      std::printf("%s %-*s %8.3f s  %6.3f x parse  %9zu results  +%.1f MB peak\n", label,
                  static_cast<int>(57 - std::strlen(label)), text, seconds, seconds / parse,
                  results, Megabytes(grown));
      std::fflush(stdout);
    };
    for (const char* text : kQueries) {
      measure("query", text, [&document](const ujson::query::Query& query) {
        return query.Select(document->Root()).Size();
      });
    }
    // The same bytes indexed, as index mode shows a file of 64 MB or more.
    const auto index_start = Clock::now();
    const auto index =
        ujson::JsonIndex::Build(std::string_view(bytes.constData(), bytes.size())).index;
    const double indexing = Seconds(index_start);
    std::printf("%-58s %8.3f s  %6.3f x parse\n", "library: index of the bytes in memory", indexing,
                indexing / parse);
    for (const char* text : kQueries) {
      measure("indexed", text,
              [&index](const ujson::query::Query& query) { return query.Select(*index).Size(); });
    }
  }

  if (window_run) {
    vantory::TfrmMain window;
    window.show();
    window.OpenFile(path);
    // A file of 64 MB or more opens indexed: Document() stays nullptr then.
    while (window.Loading() || window.View().Shown() == nullptr) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The text pane counts the root's lines in slices after the open; that
    // is the open's stall (window_bench), not the query's.
    while (window.Json->Counting()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    vantory::FindBar& find = *window.Find;
    find.SetMode(vantory::FindMode::kQuery);
    window.OpenFind();
    vantory::bench::StallProbe probe;
    // Then again with View > Query Results open, whose list holds a row a result.
    for (const bool list_shown : {false, true}) {
      window.QueryResultsAction->setChecked(list_shown);
      for (const char* text : kQueries) {
        // From the clearing on, which lets the last query's results go.
        probe.Start();
        const auto start = Clock::now();
        find.Edit->clear();
        // Typed a character at a time, as the user would.
        for (const QChar c : QString::fromUtf8(text)) find.Edit->insert(QString(c));
        while (find.Query().Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.repaint();
        const double seconds = Seconds(start);
        std::printf("window%s: %-*s %8.3f s  %6.3f x parse  stall %lld ms  (%s)\n",
                    list_shown ? ", list shown" : "", list_shown ? 39 : 51, text, seconds,
                    seconds / parse, static_cast<long long>(probe.Stop()),
                    qPrintable(find.Status->text()));
        std::fflush(stdout);
      }
    }
  }

  const std::string file = Quoted(path.toStdString());
  const double cli = TimeCommand(Quoted(VANTORY_PROGRAM) + " --query '$..id' " + file);
  std::printf("%-58s %8.3f s  %6.3f x parse\n", "vantory --query '$..id' FILE, whole process", cli,
              cli / parse);
  if (jq) {
    const double jq_seconds = TimeCommand("jq -c " + Quoted(kJqFilter) + " " + file);
    std::printf("%-58s %8.3f s  %6.3f x parse  vantory %.1f x faster\n",
                "jq -c '.. | .id? // empty' FILE (jq 1.6)", jq_seconds, jq_seconds / parse,
                jq_seconds / cli);
  }
  QFile::remove(path);
  return 0;
}
