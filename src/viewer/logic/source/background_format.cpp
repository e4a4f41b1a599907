// Format of a large text off the user-interface thread.
#include "source/background_format.h"

#include <ujson/exceptions.h>

#include <cstdint>
#include <string_view>
#include <utility>

#include "lines/indented_line_index.h"
#include "lines/indented_lines.h"

namespace vantory {

std::optional<std::string> FormattedText(const ujson::TJSONDocument& document,
                                         const std::atomic<bool>& cancel) {
  IndentedLineIndex index;
  const IndentedLines lines(document, index);
  std::string text;
  const bool whole = lines.WriteLines(0, INT64_MAX, [&text, &cancel](std::string_view chunk) {
    text.append(chunk);
    return !cancel.load(std::memory_order_relaxed);
  });
  if (!whole) return std::nullopt;
  return text;
}

BackgroundFormat::BackgroundFormat(std::shared_ptr<const std::string> text, std::size_t lines_above)
    : text_(std::move(text)), lines_above_(lines_above) {}

BackgroundFormat::~BackgroundFormat() {
  Cancel();
  if (worker_.joinable()) worker_.join();
}

void BackgroundFormat::Start() {
  if (worker_.joinable() || done_) return;
  worker_ = std::thread([this] {
    Run();
    done_ = true;
    emit Finished();
  });
}

void BackgroundFormat::Run() noexcept {
  try {
    LoadResult result = ParseDocumentText(
        *text_, [this](std::size_t, std::size_t) { return !cancel_.load(); }, TopLevel::kObject);
    if (result.failure) {
      outcome_.failure = std::move(result.failure);
      return;
    }
    std::optional<std::string> indented = FormattedText(*result.document, cancel_);
    result.document.reset();
    if (!indented || cancel_) {
      outcome_.cancelled = true;
    } else if (indented->size() > lines_above_) {
      outcome_.lines = std::make_shared<const TextLines>(std::move(*indented));
    } else {
      outcome_.indented = std::move(indented);
    }
  } catch (const ujson::ParseCancelled&) {
    outcome_.cancelled = true;
  } catch (...) {
    outcome_ = FormatOutcome{};
    outcome_.error = std::current_exception();
  }
}

FormatOutcome BackgroundFormat::TakeOutcome() {
  if (worker_.joinable()) worker_.join();
  return std::move(outcome_);
}

}  // namespace vantory
