// Puts copied text on the clipboard as UTF-8 bytes.
#include "widgets/clipboard_writer.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <chrono>
#include <memory>

#include "logic/app_identity.h"
#include "logic/clipboard_bytes.h"
#include "logic/error_text.h"
#include "widgets/message_boxes.h"

namespace vantory {
namespace {

QString Megabytes(qint64 bytes) {
  return QString::number(static_cast<double>(bytes) / (1 << 20), 'f', 0);
}

}  // namespace

ClipboardWriter::ClipboardWriter(QWidget& window, qint64 ask_above)
    : window_(window), ask_above_(ask_above) {}

ClipboardWriter::~ClipboardWriter() {
  if (worker_.joinable()) worker_.join();
}

ClipboardWriter::Outcome ClipboardWriter::Run(const Make& make) noexcept {
  Outcome outcome;
  try {
    outcome.text = make();
  } catch (...) {
    outcome.error = std::current_exception();
  }
  return outcome;
}

bool ClipboardWriter::Copy(Make make, bool may_take_long) {
  if (Writing()) return false;
  if (!may_take_long) return Deliver(Run(make));
  done_ = false;
  worker_ = std::thread([this, make = std::move(make)] {
    Outcome outcome = Run(make);
    {
      const std::lock_guard lock(mutex_);
      outcome_ = std::move(outcome);
      done_ = true;
    }
    finished_.notify_one();
    QMetaObject::invokeMethod(this, &ClipboardWriter::Finish, Qt::QueuedConnection);
  });
  // A small text is on the clipboard before Copy returns, as if written here.
  WaitBriefly();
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
  Deliver(std::move(outcome));
  emit Done();
}

bool ClipboardWriter::Deliver(Outcome outcome) {
  if (outcome.error) {
    MessageBoxes::Show(
        &window_, {MessageBoxes::Icon::kError, ApplicationTitle(), ErrorBoxText(outcome.error)});
    return false;
  }
  if (!outcome.text) return false;
  const qint64 size = outcome.text->size();
  if (size > ask_above_ &&
      !MessageBoxes::Ask(&window_,
                         {MessageBoxes::Icon::kWarning, ApplicationTitle(),
                          QStringLiteral("Copy %1 MB to the clipboard?").arg(Megabytes(size))}))
    return false;
  QApplication::clipboard()->setMimeData(Utf8TextMimeData(*outcome.text));
  return true;
}

}  // namespace vantory
