// Gigabyte documents without widgets: the file mapped and parsed, and the
// root's indented text as lines made on demand, each step as a ratio to the
// library's parse of the same bytes in memory. Peak memory is VmHWM, reset
// before the mapped path so that it shows that path alone.
//
//   big_document_bench [--megabytes N]
//
// Runs about 100 MB; VANTORY_BENCH_GIGABYTE=1 adds a run of about 1 GB.
#include <ujson/code_page.h>
#include <ujson/json_document.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "lines/indented_lines.h"
#include "load/mapped_file.h"
#include "mixed_documents.h"
#include "text_pane/pane_lines.h"

namespace {

using Clock = std::chrono::steady_clock;

double Time(const std::function<void()>& action) {
  const auto start = Clock::now();
  action();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / 1e6; }

using vantory::bench::ResetPeak;
using vantory::bench::StatusBytes;

void Report(const char* what, double seconds, double parse) {
  std::printf("  %-46s %8.4f s  %8.4f x parse\n", what, seconds, seconds / parse);
}

double ParseInMemory(const std::string& path) {
  std::string bytes;
  {
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::unique_ptr<ujson::TJSONDocument> document;
  const double seconds = Time([&] { document = ujson::TJSONDocument::Parse(bytes); });
  Time([&] { document.reset(); });
  return seconds;
}

bool Run(std::size_t target_bytes) {
  const std::string path =
      QDir::temp().filePath(QStringLiteral("vantory-big-%1.json").arg(::getpid())).toStdString();
  std::size_t size = 0;
  const double made = Time([&] { size = vantory::bench::WriteMixedDocument(path, target_bytes); });
  if (size == 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("\nMixed document of %.1f MB (made in %.1f s):\n", Megabytes(size), made);

  const double parse = ParseInMemory(path);
  Report("library: parse of the bytes in memory", parse, parse);

  ResetPeak();
  const std::size_t base = StatusBytes("VmRSS");
  vantory::MappedFileResult mapped;
  std::unique_ptr<ujson::TJSONDocument> document;
  const double open = Time([&] {
    mapped = vantory::MappedFile::Open(QString::fromStdString(path));
    if (mapped.Ok()) {
      document =
          ujson::TJSONDocument::Parse(mapped.file->Bytes(), mapped.file->ReleasingProgress());
    }
  });
  if (!mapped.Ok()) {
    std::fprintf(stderr, "%s\n", qPrintable(mapped.failure));
    return false;
  }
  Report("mapped file: open and parse", open, parse);
  std::printf("  resident after the parse: %.0f MB, of it the file's pages %.0f MB\n",
              Megabytes(StatusBytes("VmRSS") - base), Megabytes(StatusBytes("RssFile")));

  vantory::IndentedLineIndex index;
  vantory::IndentedLines lines(*document, index);
  // What the text pane reads when the root is selected: a batch of lines from
  // the top, before anything is counted; then the count in slices between events.
  std::vector<std::string> batch;
  const double first = Time([&] {
    lines.AppendLines(0, vantory::PaneLines::kBatchLines, vantory::PaneLines::kBatchBytes, batch);
  });
  Report("root text: first batch (128 lines), nothing counted", first, parse);
  batch.clear();
  const double down = Time([&] {
    lines.AppendLines(5000, vantory::PaneLines::kBatchLines, vantory::PaneLines::kBatchBytes,
                      batch);
  });
  Report("root text: a batch 5,000 lines down, nothing counted", down, parse);
  int64_t slices = 0;
  double longest_slice = 0;
  const double sliced = Time([&] {
    bool done = false;
    while (!done) {
      ++slices;
      longest_slice = std::max(longest_slice, Time([&] { done = lines.CountSome(5000); }));
    }
  });
  Report("root text: count in slices of 5,000 values", sliced, parse);
  std::printf("  %lld slices, the longest %.2f ms\n", static_cast<long long>(slices),
              longest_slice * 1e3);
  index.Clear();
  int64_t count = 0;
  const double counted = Time([&] { count = lines.LineCount(); });
  Report("root text: LineCount()", counted, parse);
  std::size_t screen_bytes = 0;
  const double screen = Time([&] {
    for (int64_t i = 0; i < 50; ++i) screen_bytes += lines.Line(i).size();
  });
  Report("root text: first screen (50 lines)", screen, parse);
  std::string last;
  const double end = Time([&] { last = lines.Line(count - 1); });
  Report("root text: Line(LineCount() - 1)", end, parse);
  const double middle = Time([&] { last = lines.Line(count / 2); });
  Report("root text: Line(LineCount() / 2)", middle, parse);
  const double second = Time([&] { count = vantory::IndentedLines(*document, index).LineCount(); });
  Report("root selected again: LineCount()", second, parse);
  std::size_t text_bytes = 0;
  const double written = Time([&] {
    lines.WriteUtf8Lines(0, count, [&text_bytes](std::string_view chunk) {
      text_bytes += chunk.size();
      return true;
    });
  });
  Report("root text: all lines to a sink (copy)", written, parse);

  const std::size_t peak = StatusBytes("VmHWM");
  std::printf("  root text: %lld lines, %.1f MB; %zu containers kept in the line index\n",
              static_cast<long long>(count), Megabytes(text_bytes), index.KeptCount());
  std::printf("  peak resident memory, mapped path: %.0f MB = %.2f x the file (%.0f MB before)\n",
              Megabytes(peak), static_cast<double>(peak) / static_cast<double>(size),
              Megabytes(base));
  document.reset();
  mapped = {};
  std::remove(path.c_str());
  return screen_bytes > 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  std::size_t megabytes = 100;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--megabytes") == 0)
      megabytes = std::strtoull(argv[i + 1], nullptr, 10);
  }
  if (!Run(megabytes * 1000000)) return 1;
  const char* gigabyte = std::getenv("VANTORY_BENCH_GIGABYTE");
  if (gigabyte != nullptr && std::strcmp(gigabyte, "1") == 0 && !Run(std::size_t{1000} * 1000000)) {
    return 1;
  }
  return 0;
}
