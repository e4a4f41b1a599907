// Index mode in the real window, offscreen: a generated file opened (indexed
// in the background) until its root is shown, the largest array's item
// 2,999,999 selected, a word found until every match is counted, and the
// root copied. Each step is timed to the moment its result is on screen, with
// the longest event-loop stall a 1 ms timer probe saw during it; open, find
// and copy are set against simdjson's DOM parse of the same bytes in memory
// with a warm parser, and copy also against the library's writer on the
// parsed document, both measured in this run after the window's steps, in a
// child process of their own so that their memory does not count.
//
//   index_window_bench [--megabytes N] [--shape records|numbers|lines] [--keep]
//                      [--file PATH] [--no-reference] [--no-copy]
//
// Peak memory is VmHWM from the open on (the mapped file's resident pages
// included), as a multiple of the file. --keep keeps the generated file in
// $TMPDIR for the next run; --file runs on a file made elsewhere (kept), and
// --no-reference and --no-copy leave out what needs several times the file
// in memory, for files near the machine's memory.
#include <simdjson.h>
#include <sys/wait.h>
#include <ujson/code_page.h>
#include <ujson/json_document.h>
#include <ujson/text_output.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "app/message_boxes.h"
#include "app/vantory_application.h"
#include "bench_support.h"
#include "main_window/copy_commands.h"
#include "main_window/find/find_bar.h"
#include "main_window/frm_main.h"
#include "mixed_documents.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "view/document_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

using vantory::bench::ResetPeak;
using vantory::bench::StatusBytes;

// An array of numbers of every form, written in pieces.
std::size_t WriteNumbers(const std::string& path, std::size_t target) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 random(29);
  std::string chunk = "[";
  std::size_t written = 0;
  for (uint64_t i = 0; written + chunk.size() < target; ++i) {
    if (i > 0) chunk += ',';
    switch (i % 4) {
      case 0:
        chunk += std::to_string(random() % 100000);
        break;
      case 1:
        chunk += "0." + std::to_string(random() % 100000000000000000ULL);
        break;
      case 2:
        chunk += '-' + std::to_string(random() % 1000) + ".5e-7";
        break;
      default:
        chunk += std::to_string(random() % 10);
        break;
    }
    if (chunk.size() >= (1 << 20)) {
      out << chunk;
      written += chunk.size();
      chunk.clear();
    }
  }
  out << chunk << "]\n";
  return out ? written + chunk.size() + 2 : 0;
}

// JSON Lines: one record of six members a line.
std::size_t WriteLines(const std::string& path, std::size_t target) {
  std::ofstream out(path, std::ios::binary);
  std::string chunk;
  std::size_t written = 0;
  static const char* const kColours[] = {"red", "green", "blue", "amber"};
  for (uint64_t i = 0; written + chunk.size() < target; ++i) {
    chunk += R"({"id":)" + std::to_string(i) + R"(,"level":")" + kColours[i % 4] + R"(","price":)" +
             std::to_string(i % 10000) + "." + std::to_string(i % 97) + R"(,"ok":)" +
             (i % 3 == 0 ? "true" : "false") + R"(,"tags":["a","b"],"note":null})" + "\n";
    if (chunk.size() >= (1 << 20)) {
      out << chunk;
      written += chunk.size();
      chunk.clear();
    }
  }
  out << chunk;
  return out ? written + chunk.size() : 0;
}

// Runs work in a child process and returns the seconds it printed, so that
// its memory never counts in this process's peak.
double InChild(const std::function<double()>& work) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const double seconds = work();
    if (write(channel[1], &seconds, sizeof seconds) != sizeof seconds) _exit(1);
    _exit(0);
  }
  close(channel[1]);
  double seconds = -1;
  if (read(channel[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return seconds;
}

double SimdjsonWarmParse(const std::string& path) {
  return InChild([&] {
    simdjson::padded_string bytes;
    if (simdjson::padded_string::load(path).get(bytes)) return -1.0;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // JSON Lines: the documents in turn, as one stream.
    if (bytes.size() > 0 && bytes.data()[0] != '{' && bytes.data()[0] != '[') return -1.0;
    if (parser.parse(bytes).get(root)) {
      simdjson::dom::document_stream stream;
      if (parser.parse_many(bytes).get(stream)) return -1.0;
      const auto start = Clock::now();
      for (auto document : stream) {
        if (document.error()) return -1.0;
      }
      return Seconds(start);
    }
    const auto start = Clock::now();
    if (parser.parse(bytes).get(root)) return -1.0;
    return Seconds(start);
  });
}

double LibraryCompactWrite(const std::string& path) {
  return InChild([&] {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto document = ujson::TJSONDocument::Parse(text);
    std::size_t bytes = 0;
    const auto start = Clock::now();
    ujson::WriteCompactText(&document->Root(), [&](std::string_view piece) {
      bytes += piece.size();
      return true;
    });
    const double seconds = Seconds(start);
    return bytes > 0 ? seconds : -1.0;
  });
}

void Report(const char* what, double seconds, double reference, qint64 stall) {
  std::printf("%-48s %8.3f s  %6.3f x  stall %5lld ms\n", what, seconds, seconds / reference,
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

// The node in the tree of the top's largest array: the root itself, or its
// child with the most rows.
QModelIndex LargestArray(vantory::TfrmMain& window) {
  const vantory::ElementTreeModel& model = window.ElementsModel();
  const QModelIndex root = model.index(0, 0);
  QModelIndex largest = root;
  int most = -1;
  // A sequence's lines are its rows: the root is the array then.
  for (int row = 0; row < std::min(model.rowCount(root), 64); ++row) {
    window.Elements->setCurrentIndex(model.index(row, 0, root));
    if (window.ValuesModel().rowCount() > most) {
      most = window.ValuesModel().rowCount();
      largest = model.index(row, 0, root);
    }
  }
  window.Elements->setCurrentIndex(root);
  if (window.ValuesModel().rowCount() > most) largest = root;
  return largest;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::size_t megabytes = 1024;
  std::string shape = "records";
  bool keep = false;
  bool reference = true;  // simdjson and the library's writer need several times the file
  bool copy = true;
  std::string given;  // a file made elsewhere, kept
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--megabytes") == 0 && i + 1 < argc)
      megabytes = std::strtoull(argv[++i], nullptr, 10);
    if (std::strcmp(argv[i], "--shape") == 0 && i + 1 < argc) shape = argv[++i];
    if (std::strcmp(argv[i], "--keep") == 0) keep = true;
    if (std::strcmp(argv[i], "--no-reference") == 0) reference = false;
    if (std::strcmp(argv[i], "--no-copy") == 0) copy = false;
    if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc) given = argv[++i];
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);

  if (!given.empty()) keep = true;
  const std::string path = !given.empty()
                               ? given
                               : QDir::temp()
                                     .filePath(QStringLiteral("vantory-index-window-%1-%2.json")
                                                   .arg(QString::fromStdString(shape))
                                                   .arg(megabytes))
                                     .toStdString();
  std::size_t size = QFileInfo(QString::fromStdString(path)).size();
  if (size == 0) {
    const std::size_t target = megabytes << 20;
    size = shape == "numbers" ? WriteNumbers(path, target)
           : shape == "lines" ? WriteLines(path, target)
                              : vantory::bench::WriteMixedDocument(path, target);
  }
  if (size == 0) return 1;
  std::printf("document: %.1f MB, %s\n", static_cast<double>(size) / 1e6, shape.c_str());

  vantory::VantoryApplication app(argc, argv);
  vantory::MessageBoxes::SetRecorder([](const vantory::MessageBoxes::Box& box) {
    if (!box.extra_button.isEmpty()) vantory::MessageBoxes::SetNextExtraAnswer(true);
    // A copy over 256 MB asks first: answered yes, as a user who wants it would.
    vantory::MessageBoxes::SetNextQuestionAnswer(true);
    if (box.icon == vantory::MessageBoxes::Icon::kError)
      std::printf("error box: %s\n", qPrintable(box.text));
  });
  vantory::TfrmMain window;
  window.resize(1280, 800);
  window.show();
  QCoreApplication::processEvents();
  vantory::bench::StallProbe probe;
  qint64 stall = 0;
  ResetPeak();

  const double open = Step(
      probe, stall, [&] { window.OpenFile(QString::fromStdString(path)); },
      [&] { return !window.Loading() && window.View().Shown() != nullptr; }, window);
  const qint64 open_stall = stall;
  const double peak_open = static_cast<double>(StatusBytes("VmHWM")) / static_cast<double>(size);
  const double anonymous_open =
      static_cast<double>(StatusBytes("RssAnon")) / static_cast<double>(size);
  std::printf("  indexed: %s\n", window.View().Indexed() ? "yes" : "no (parsed in full)");

  const QModelIndex largest = LargestArray(window);
  window.Elements->setCurrentIndex(largest);
  QCoreApplication::processEvents();
  const int rows = window.ValuesModel().rowCount();
  const int row = std::min(rows - 1, 2'999'999);
  const double select = Step(
      probe, stall, [&] { window.Values->setCurrentIndex(window.ValuesModel().index(row, 0)); },
      [] { return true; }, window);
  const qint64 select_stall = stall;

  const double find = Step(
      probe, stall,
      [&] {
        window.Find->Open();
        window.Find->Edit->setText(QStringLiteral("green"));
      },
      [&] { return !window.Find->Counting(); }, window);
  const qint64 find_stall = stall;
  const QString found = window.Find->StatusText();
  window.Find->hide();

  window.Elements->setCurrentIndex(window.ElementsModel().index(0, 0));
  window.Elements->setFocus();
  bool copied = false;
  QObject::connect(&window.Clipboard(), &vantory::ClipboardWriter::Done, [&] { copied = true; });
  const double copy_seconds =
      !copy ? 0.0
            : Step(
                  probe, stall, [&] { window.Copies().CopySelectedNode(); },
                  [&] { return copied || !window.Clipboard().Writing(); }, window);
  const qint64 copy_stall = stall;
  const double peak_all = static_cast<double>(StatusBytes("VmHWM")) / static_cast<double>(size);
  const double anonymous_all =
      static_cast<double>(StatusBytes("RssAnon")) / static_cast<double>(size);

  const double simdjson = reference ? SimdjsonWarmParse(path) : 1.0;
  const double writer = reference && copy ? LibraryCompactWrite(path) : 1.0;
  std::printf("simdjson DOM parse, warm parser: %.3f s\n", simdjson);
  std::printf("library compact writer on the parsed document: %.3f s\n", writer);
  Report("open until the root is shown", open, simdjson, open_stall);
  std::printf("%-48s %8d rows\n", "  largest array", rows);
  Report("select its item 2,999,999 (or the last)", select, simdjson, select_stall);
  Report("find \"green\" until every match is counted", find, simdjson, find_stall);
  std::printf("  %s\n", qPrintable(found));
  if (copy) Report("copy the root (Ctrl+C), against the writer", copy_seconds, writer, copy_stall);
  std::printf("peak memory, root shown: %.3f x the file\n", peak_open);
  std::printf("peak memory, every step: %.3f x the file\n", peak_all);
  std::printf("anonymous memory, root shown: %.3f x the file; after every step: %.3f x\n",
              anonymous_open, anonymous_all);
  if (!keep) QFile::remove(QString::fromStdString(path));
  return 0;
}
