// View > Follow under a steady stream: a writer thread appends JSON Lines to a
// file at a fixed rate (10,000 lines a second for a minute by default) while
// the real main window, offscreen, follows it with the root selected and its
// list at the last row, so that every growth refills the list and the text
// and moves the place to the new end. Reports the longest stall of the
// user-interface thread, how long the last line took to show after the
// writer stopped, and the memory per line beside that of the same lines
// parsed at once.
//
//   follow_bench [--seconds N] [--rate LINES_PER_SECOND]
#include <ujson/code_page.h>
#include <ujson/json_array.h>
#include <ujson/json_document.h>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "app/message_boxes.h"
#include "app/vantory_application.h"
#include "bench_support.h"
#include "main_window/files/follow_commands.h"
#include "main_window/frm_main.h"
#include "model/value_list_model.h"
#include "view/document_view.h"

namespace {

using Clock = std::chrono::steady_clock;

// Resident memory now, in bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0;
  double resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

std::string LogLine(int64_t n) {
  return "{\"seq\":" + std::to_string(n) +
         ",\"time\":\"2026-12-17T18:00:00.000Z\",\"level\":\"info\",\"msg\":\"request served\","
         "\"tags\":[\"api\",\"v2\"],\"ms\":" +
         std::to_string(n % 1000) + ".5}\n";
}

// Appends rate lines a second, in bursts every 10 ms, for the given time.
class Writer {
 public:
  Writer(const QString& path, int rate, int seconds)
      : thread_([this, file = path.toStdString(), rate, seconds] { Run(file, rate, seconds); }) {}
  ~Writer() { thread_.join(); }
  bool Done() const { return done_.load(); }
  int64_t Lines() const { return lines_.load(); }
  int64_t Bytes() const { return bytes_.load(); }

 private:
  void Run(const std::string& file, int rate, int seconds) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    const auto start = Clock::now();
    const int64_t total = static_cast<int64_t>(rate) * seconds;
    int64_t written = 0;
    for (int tick = 1; written < total; ++tick) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * tick));
      const int64_t due = std::min<int64_t>(total, static_cast<int64_t>(rate) * tick / 100);
      std::string burst;
      for (; written < due; ++written) burst += LogLine(written + 1);
      out << burst << std::flush;
      bytes_ += static_cast<int64_t>(burst.size());
      lines_ = written;
    }
    done_ = true;
  }

  std::atomic<bool> done_{false};
  std::atomic<int64_t> lines_{0};
  std::atomic<int64_t> bytes_{0};
  std::thread thread_;
};

int32_t ItemsShown(const vantory::TfrmMain& window) {
  const ujson::TJSONDocument* document = window.Document();
  if (document == nullptr) return 0;
  return document->IsSequence() ? document->Root().AsArray()->Count() : 1;
}

void WaitFor(int milliseconds) {
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(milliseconds);
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main(int argc, char* argv[]) {
  int seconds = 60;
  int rate = 10'000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0)
      seconds = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--rate") == 0)
      rate = std::atoi(argv[++i]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  vantory::VantoryApplication app(argc, argv);
  vantory::MessageBoxes::SetRecorder([](const vantory::MessageBoxes::Box& box) {
    std::printf("box: %s\n", qPrintable(box.text));
  });

  const QString path = QDir::temp().filePath(QStringLiteral("vantory-follow-bench.jsonl"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    file.write(QByteArray::fromStdString(LogLine(0) + LogLine(0)));
  }
  int status = 1;
  {
    vantory::TfrmMain window;
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    window.OpenFile(path);
    vantory::DocumentView& view = window.View();
    window.Follows().FollowAction->setChecked(true);
    QCoreApplication::processEvents();
    view.SelectNode(0);
    view.SelectRow(1);
    const double resident_before = ResidentBytes();
    const int32_t items_before = ItemsShown(window);

    vantory::bench::StallProbe probe;
    probe.Start();
    Clock::time_point writer_end;
    int64_t lines = 0;
    int64_t bytes = 0;
    {
      Writer writer(path, rate, seconds);
      while (!writer.Done()) WaitFor(100);
      writer_end = Clock::now();
      lines = writer.Lines();
      bytes = writer.Bytes();
    }
    while (ItemsShown(window) < items_before + lines) WaitFor(10);
    const double catch_up =
        std::chrono::duration<double, std::milli>(Clock::now() - writer_end).count();
    const qint64 stall = probe.Stop();
    const double resident_after = ResidentBytes();

    std::printf("lines appended: %lld (%.1f MB) in %d s at %d a second\n",
                static_cast<long long>(lines), static_cast<double>(bytes) / 1e6, seconds, rate);
    std::printf("longest stall of the user-interface thread: %lld ms\n",
                static_cast<long long>(stall));
    std::printf("last line shown %.0f ms after the writer stopped\n", catch_up);
    std::printf("list rows %d, current row %d (the end followed: %s)\n",
                window.ValuesModel().rowCount(), view.Row(),
                view.Row() == window.ValuesModel().rowCount() - 1 ? "yes" : "no");
    const double followed = (resident_after - resident_before) / static_cast<double>(lines);

    // The same lines parsed at once, for the size of the parsed values.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray text = file.readAll();
    const double before_parse = ResidentBytes();
    {
      const auto parsed = ujson::TJSONDocument::Parse({text.constData(), std::size_t(text.size())});
      const double at_once =
          (ResidentBytes() - before_parse) / static_cast<double>(parsed->Root().AsArray()->Count());
      std::printf("memory per line: followed %.0f bytes, parsed at once %.0f bytes (%.2f x)\n",
                  followed, at_once, followed / at_once);
    }
    status = 0;
  }
  QFile::remove(path);
  return status;
}
