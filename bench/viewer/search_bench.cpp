// The find bar on a large document: the first match after typing, and counting
// every match of a word that occurs 100,000 times, each as a ratio to the
// library's parse of the same text; with the longest event-loop stall while
// counting, measured by a 1 ms timer probe. Also "Copy value" of the root
// against the library's AsText.
//
//   search_bench [--members N]
#include <ujson/code_page.h>
#include <ujson/json_document.h>
#include <ujson/json_object.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/clipboard_writer.h"
#include "app/vantory_application.h"
#include "bench_support.h"
#include "copy/copy_text.h"
#include "document/parsed_document.h"
#include "find/value_search.h"
#include "large_document.h"
#include "main_window/find/find_bar.h"
#include "model/element_tree_model.h"
#include "text/display_format.h"
#include "views/lazy_tree_view.h"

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

void Report(const char* what, double seconds, double unit, const char* unit_name) {
  std::printf("%-52s %8.4f s  %7.4f x %s\n", what, seconds, seconds / unit, unit_name);
  std::fflush(stdout);
}

// The generated document with "three" (one in each list member) replaced by
// "needle" in two list members of every five: 100,000 times for a million
// members, spread over the whole text.
std::string DocumentWithNeedles(int32_t members, int64_t& needles) {
  const std::string text = vantory::bench::LargeDocument(members);
  std::string result;
  result.reserve(text.size() + text.size() / 32);
  needles = 0;
  int64_t seen = 0;
  std::size_t from = 0;
  // Built in one pass: replacing in place would move the tail every time.
  for (std::size_t at = text.find("\"three\""); at != std::string::npos;
       at = text.find("\"three\"", at + 1)) {
    if (seen++ % 5 < 2) {
      result.append(text, from, at - from);
      result.append("\"needle\"");
      from = at + 7;
      ++needles;
    }
  }
  result.append(text, from);
  return result;
}

}  // namespace

int main(int argc, char* argv[]) {
  int32_t members = 1'000'000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--members") == 0 && i + 1 < argc) members = std::atoi(argv[++i]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  vantory::VantoryApplication app(argc, argv);

  int64_t needles = 0;
  const std::string text = DocumentWithNeedles(members, needles);
  std::printf("document: %d root members, %.1f MB, \"needle\" %lld times\n", members,
              static_cast<double>(text.size()) / 1e6, static_cast<long long>(needles));

  std::unique_ptr<ujson::TJSONObject> document;
  const double parse = Time([&] { document = std::make_unique<ujson::TJSONObject>(text); });
  Report("library: parse", parse, parse, "parse");

  const auto search = [&](const char* needle) {
    return vantory::ValueSearch(
        *document, vantory::ValueMatcher(vantory::TextMatcher(QString::fromUtf8(needle), false),
                                         vantory::DisplayFormat::FromUserLocale()));
  };
  {
    vantory::ValueSearch first = search("needle");
    Report("search: first match of \"needle\"", Time([&] { first.Reach(0); }), parse, "parse");
    vantory::ValueSearch last = search("real999999");
    Report("search: first match at the end (worst case)", Time([&] { last.Reach(0); }), parse,
           "parse");
    vantory::ValueSearch all = search("needle");
    Report("search: count all in one go (no event loop)", Time([&] { all.Finish(); }), parse,
           "parse");
    std::printf("  matches: %lld\n", static_cast<long long>(all.Count()));
  }

  // The find bar in the event loop: typing stops, the first match is shown, and
  // the counting runs in slices until every match is counted.
  vantory::FindBar bar;
  bar.SetDocument(document.get());
  bar.show();
  int64_t chosen_at_count = -1;
  Clock::time_point typed;
  double first_shown = 0;
  QObject::connect(&bar, &vantory::FindBar::MatchChosen, [&] {
    if (chosen_at_count < 0) {
      first_shown = Seconds(typed);
      chosen_at_count = bar.MatchCount();
    }
  });
  vantory::bench::StallProbe probe;
  probe.Start();
  typed = Clock::now();
  bar.Edit->setText(QStringLiteral("needle"));
  while (bar.Counting()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  const double counted = Seconds(typed);
  const qint64 stall = probe.Stop();
  Report("find bar: typing to the first match shown", first_shown, parse, "parse");
  Report("find bar: typing to every match counted", counted, parse, "parse");
  std::printf("  %s; longest event-loop stall while counting: %lld ms\n",
              bar.StatusText().toUtf8().constData(), static_cast<long long>(stall));

  {
    // Expand all, as View > Expand All does with nothing selected.
    vantory::ElementTreeModel model;
    // Any parsed document walks the values by their addresses.
    const vantory::ParsedDocument walk(ujson::TJSONDocument::Parse("null"));
    model.SetDocument(QStringLiteral("JSON Object"), walk,
                      vantory::ParsedDocument::HandleOf(document.get()));
    vantory::LazyTreeView tree;
    tree.setModel(&model);
    tree.resize(400, 600);
    tree.show();
    QCoreApplication::processEvents();
    probe.Start();
    const double expand = Time([&] {
      tree.expandAll();
      while (tree.ExpandingAll()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      QCoreApplication::processEvents();
    });
    const qint64 expand_stall = probe.Stop();
    Report("expand all", expand, parse, "parse");
    std::printf("  nodes: %d; longest event-loop stall: %lld ms\n", model.Tree().Size(),
                static_cast<long long>(expand_stall));
  }

  // Copy value as the window does it: written off the user-interface thread,
  // then put on the clipboard as UTF-8, while the probe watches the event loop.
  // Three rounds of each in turn, best of each, since the machine is shared.
  QWidget window;
  vantory::ClipboardWriter writer(window);
  bool copied = false;
  QObject::connect(&writer, &vantory::ClipboardWriter::Done, [&] { copied = true; });
  double as_text = 1e9;
  double copy = 1e9;
  qint64 copy_stall = 0;
  for (int round = 0; round < 3; ++round) {
    std::string compact;
    as_text = std::min(as_text, Time([&] { compact = document->AsText(); }));
    compact = {};
    copied = false;
    probe.Start();
    copy = std::min(copy, Time([&] {
                      writer.Copy(
                          [&] {
                            return std::optional<QByteArray>(vantory::CopyValueBytes(
                                document.get(), vantory::DisplayFormat::FromUserLocale()));
                          },
                          true);
                      while (!copied)
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                    }));
    copy_stall = std::max(copy_stall, probe.Stop());
    QGuiApplication::clipboard()->clear();
  }
  Report("library: AsText of the root (best of 3)", as_text, parse, "parse");
  Report("copy value of the root to the clipboard (best of 3)", copy, as_text, "AsText");
  std::printf("  longest event-loop stall while copying: %lld ms\n",
              static_cast<long long>(copy_stall));
  return 0;
}
