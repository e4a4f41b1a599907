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
  // The same for a text whose size shows only as it is written: it may stop
  // soon after its bytes pass limit, and give what it has so far.
  using MakeUpTo = std::function<std::optional<QByteArray>(qint64 limit)>;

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
  // The same, but a text that passes AskAbove() is not written whole before
  // the user agrees: make writes up to the limit, "Copy more than ..." is
  // asked, and only a yes writes it all (at once or in the background again).
  // A text known to take at least at_least bytes over AskAbove() asks at
  // once, before anything is written.
  bool CopyAskingEarly(MakeUpTo make, bool may_take_long, qint64 at_least = 0);
  // The same for a text whose size was measured beforehand: one over
  // AskAbove() asks at once, before anything is written.
  bool CopyMeasured(Make make, qint64 size, bool may_take_long);
  // Drops the copy being written: the clipboard stays as it was. The worker
  // still ends its text, and Writing() stays true until it does.
  void Cancel();
  bool Writing() const noexcept { return worker_.joinable(); }

  void SetAskAbove(qint64 bytes) noexcept { ask_above_ = bytes; }
  qint64 AskAbove() const noexcept { return ask_above_; }

 signals:
  // A background copy ended, put on the clipboard or not.
  void Done();
  // A copy goes on in the background, and ended or was cancelled: what a
  // progress display follows.
  void Started();
  void Ended();

 private:
  struct Job {
    MakeUpTo make;
    bool may_take_long = false;
    bool ask_early = false;
    qint64 limit = 0;    // what make may stop after
    bool asked = false;  // the size was asked about before writing
  };
  struct Outcome {
    std::optional<QByteArray> text;
    std::exception_ptr error;
  };
  static Outcome Run(const Job& job) noexcept;
  // Once the user agreed to a large copy, it is not waited for either.
  bool Start(Job job, bool wait_briefly = true);
  void WaitBriefly();
  void Finish();
  void SignalEnded();
  // Error box, question, clipboard.
  bool Deliver(const Job& job, Outcome outcome);
  bool AskEarly(qint64 limit);
  bool AskAfter(qint64 size);
  void PutOnClipboard(const QByteArray& bytes);
  // Frees bytes on a thread of its own: a gigabyte freed here would hold the
  // window for a fifth of a second.
  void LetGo(QByteArray bytes);

  QWidget& window_;
  qint64 ask_above_;
  std::thread worker_;
  Job job_;  // the job the worker runs
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  Outcome outcome_;
  bool cancelled_ = false;  // the running copy's text is dropped
  bool shown_ = false;      // Started was signalled, Ended not yet
  std::jthread letting_go_;
};

}  // namespace vantory
