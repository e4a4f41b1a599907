// Format of a large text off the user-interface thread: the text parsed as
// one object, and written again as indented text, as Format does at once for
// a small one. It can be cancelled at any point.
#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "load/document_load.h"
#include "text_pane/text_lines.h"

namespace vantory {

struct FormatOutcome {
  std::optional<std::string> indented;     // the document's indented text, or:
  std::shared_ptr<const TextLines> lines;  // the same, large, with its lines indexed
  std::optional<LoadFailure> failure;      // the text is no JSON object
  std::exception_ptr error;                // out of memory, or what else the parse let through
  bool cancelled = false;
};

class BackgroundFormat final : public QObject {
  Q_OBJECT

 public:
  // The text is shared, never changed: the window may let go of it meanwhile.
  // A result of more than lines_above bytes comes with its lines indexed, as
  // the large view shows it, so that the window need not index them.
  BackgroundFormat(std::shared_ptr<const std::string> text, std::size_t lines_above);
  ~BackgroundFormat() override;  // cancels and waits

  // Starts once Finished is connected, so that a quick format cannot end unheard.
  void Start();
  void Cancel() noexcept { cancel_ = true; }
  bool Running() const noexcept { return worker_.joinable() && !done_; }
  // After Finished: the outcome, once.
  FormatOutcome TakeOutcome();

 signals:
  // From the worker; connected receivers get it queued.
  void Finished();

 private:
  void Run() noexcept;

  std::shared_ptr<const std::string> text_;
  std::size_t lines_above_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  FormatOutcome outcome_;
  std::thread worker_;
};

// The indented text that Format puts in place of a document's text: what the
// library's AsIndentedText(2) gives, a sequence's values in turn. Written in
// pieces; nothing once cancel is set.
std::optional<std::string> FormattedText(const ujson::TJSONDocument& document,
                                         const std::atomic<bool>& cancel);

}  // namespace vantory
