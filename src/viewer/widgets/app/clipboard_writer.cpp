// Puts copied text on the clipboard as UTF-8 bytes.
#include "app/clipboard_writer.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMimeData>
#include <chrono>
#include <limits>
#include <memory>
#include <utility>

#include "app/message_boxes.h"
#include "copy/clipboard_bytes.h"
#include "window/app_identity.h"
#include "window/error_text.h"

namespace vantory {
namespace {

constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();
// Texts from this size on are freed off the window's thread.
constexpr qsizetype kLetGoOffThreadBytes = qsizetype{16} << 20;

QString Megabytes(qint64 bytes) {
  return QString::number(static_cast<double>(bytes) / (1 << 20), 'f', 0);
}

}  // namespace

ClipboardWriter::ClipboardWriter(QWidget& window, qint64 ask_above)
    : window_(window), ask_above_(ask_above) {}

ClipboardWriter::~ClipboardWriter() {
  if (worker_.joinable()) worker_.join();
}

ClipboardWriter::Outcome ClipboardWriter::Run(const Job& job) noexcept {
  Outcome outcome;
  try {
    outcome.text = job.make(job.limit);
  } catch (...) {
    outcome.error = std::current_exception();
  }
  return outcome;
}

bool ClipboardWriter::Copy(Make make, bool may_take_long) {
  return Start(
      {[make = std::move(make)](qint64) { return make(); }, may_take_long, false, kNoLimit});
}

bool ClipboardWriter::CopyAskingEarly(MakeUpTo make, bool may_take_long, qint64 at_least) {
  if (at_least <= ask_above_) return Start({std::move(make), may_take_long, true, ask_above_});
  if (Writing() || !AskEarly(ask_above_)) return false;
  return Start({std::move(make), may_take_long, false, kNoLimit, true});
}

bool ClipboardWriter::CopyMeasured(Make make, qint64 size, bool may_take_long) {
  if (Writing()) return false;
  const bool asked = size > ask_above_;
  if (asked && !AskEarly(ask_above_)) return false;
  return Start(
      {[make = std::move(make)](qint64) { return make(); }, may_take_long, false, kNoLimit, asked});
}

void ClipboardWriter::Cancel() {
  if (!Writing()) return;
  cancelled_ = true;
  SignalEnded();
}

void ClipboardWriter::SignalEnded() {
  if (!shown_) return;
  shown_ = false;
  emit Ended();
}

bool ClipboardWriter::Start(Job job, bool wait_briefly) {
  if (Writing()) return false;
  if (!job.may_take_long) return Deliver(job, Run(job));
  done_ = false;
  cancelled_ = false;
  job_ = std::move(job);
  worker_ = std::thread([this, job = job_] {
    Outcome outcome = Run(job);
    {
      const std::lock_guard lock(mutex_);
      outcome_ = std::move(outcome);
      done_ = true;
    }
    finished_.notify_one();
    QMetaObject::invokeMethod(this, &ClipboardWriter::Finish, Qt::QueuedConnection);
  });
  // A small text is on the clipboard before Copy returns, as if written here.
  if (wait_briefly) WaitBriefly();
  if (Writing() && !shown_) {
    shown_ = true;
    emit Started();
  }
  return true;
}

void ClipboardWriter::WaitBriefly() {
  {
    std::unique_lock lock(mutex_);
    if (!finished_.wait_for(lock, std::chrono::milliseconds(kForegroundMilliseconds),
                            [this] { return done_; }))
      return;
  }
  Finish();
}

void ClipboardWriter::Finish() {
  Outcome outcome;
  {
    // A call queued by a copy that WaitBriefly already finished finds the
    // next copy still running, or none.
    const std::lock_guard lock(mutex_);
    if (!done_ || !worker_.joinable()) return;
    outcome = std::move(outcome_);
    outcome_ = {};
  }
  worker_.join();
  const Job job = std::move(job_);
  job_ = {};
  if (!cancelled_) Deliver(job, std::move(outcome));
  cancelled_ = false;
  // A yes to the early question writes the whole text in a new copy.
  if (!Writing()) {
    SignalEnded();
    emit Done();
  }
}

bool ClipboardWriter::Deliver(const Job& job, Outcome outcome) {
  if (outcome.error) {
    MessageBoxes::Show(
        &window_, {MessageBoxes::Icon::kError, ApplicationTitle(), ErrorBoxText(outcome.error)});
    return false;
  }
  if (!outcome.text) return false;
  const qint64 size = outcome.text->size();
  if (job.ask_early && size > job.limit) {
    // Only what passed the limit was written: the rest follows a yes.
    outcome.text.reset();
    if (!AskEarly(job.limit)) return false;
    Job whole = job;
    whole.limit = kNoLimit;
    return Start(std::move(whole), false);
  }
  if (!job.ask_early && !job.asked && size > ask_above_ && !AskAfter(size)) return false;
  PutOnClipboard(*outcome.text);
  return true;
}

void ClipboardWriter::PutOnClipboard(const QByteArray& bytes) {
  QMimeData* const data = Utf8TextMimeData(bytes);
  if (bytes.size() >= kLetGoOffThreadBytes) {
    // The clipboard deletes its data here when anything replaces it, or it
    // is cleared, or another program copies: a share of the bytes kept until
    // then is the last one, let go once the data is gone.
    connect(data, &QObject::destroyed, this, [this, kept = bytes] {
      QMetaObject::invokeMethod(
          this, [this, kept]() mutable { LetGo(std::move(kept)); }, Qt::QueuedConnection);
    });
  }
  QApplication::clipboard()->setMimeData(data);
}

void ClipboardWriter::LetGo(QByteArray bytes) {
  if (letting_go_.joinable()) letting_go_.join();
  letting_go_ = std::jthread([bytes = std::move(bytes)]() mutable { bytes = QByteArray(); });
}

bool ClipboardWriter::AskEarly(qint64 limit) {
  const QString size = QLocale().formattedDataSize(limit, 0, QLocale::DataSizeTraditionalFormat);
  return MessageBoxes::Ask(&window_,
                           {MessageBoxes::Icon::kWarning, ApplicationTitle(),
                            QStringLiteral("Copy more than %1 to the clipboard?").arg(size)});
}

bool ClipboardWriter::AskAfter(qint64 size) {
  return MessageBoxes::Ask(&window_,
                           {MessageBoxes::Icon::kWarning, ApplicationTitle(),
                            QStringLiteral("Copy %1 MB to the clipboard?").arg(Megabytes(size))});
}

}  // namespace vantory
