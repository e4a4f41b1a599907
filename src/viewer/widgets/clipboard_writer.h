// Puts copied text on the clipboard as UTF-8 bytes. A text that takes long to
// write is written off the user-interface thread, and one over a size limit
// is put there only when the user agrees.
#pragma once

#include <QByteArray>
#include <QObject>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class QMimeData;
class QWidget;

namespace vantory {

class ClipboardWriter final : public QObject {
  Q_OBJECT

 public:
  // Makes the text; it may run on another thread, so it must own or share
  // everything it reads. None means nothing to copy.
  using Make = std::function<std::optional<QByteArray>()>;

  // Texts over this many bytes ask first.
  static constexpr qint64 kAskAboveBytes = qint64{256} << 20;
  // How long a copy may hold the window before it goes on in the background.
  static constexpr int kForegroundMilliseconds = 50;

  explicit ClipboardWriter(QWidget& window, qint64 ask_above = kAskAboveBytes);
  ~ClipboardWriter() override;  // waits for a text still being written

  // Writes at once, or in the background when may_take_long. False when a
  // copy is still being written (this one is not made), or when a text made
  // at once is not put on the clipboard (nothing to copy, an error, a no).
  bool Copy(Make make, bool may_take_long);
  bool Writing() const noexcept { return worker_.joinable(); }

 signals:
  // A background copy ended, put on the clipboard or not.
  void Done();

 private:
  struct Outcome {
    std::optional<QByteArray> text;
    std::exception_ptr error;
  };
  static Outcome Run(const Make& make) noexcept;
  void WaitBriefly();
  void Finish();
  // Error box, question, clipboard.
  bool Deliver(Outcome outcome);

  QWidget& window_;
  qint64 ask_above_;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  Outcome outcome_;
};

}  // namespace vantory
