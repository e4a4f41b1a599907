// The second thread of a parallel index build.
#include "index/part_worker.h"

#include <cstring>
#include <new>

#include "index/text_walk.h"

namespace ujson::detail {
namespace {

// How far past the middle a line break is looked for.
constexpr std::size_t kSearchBytes = std::size_t{4} << 20;

bool IsBlank(char c) noexcept { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Whether a key and its colon start at pos: a string on one line (the text is
// not yet known to be strict), then blanks and a colon.
bool KeyStartsAt(std::string_view text, std::size_t pos) {
  if (text[pos] != '"') return false;
  for (++pos; pos < text.size() && text[pos] != '"' && text[pos] != '\n'; ++pos) {
    if (text[pos] == '\\') ++pos;
  }
  if (pos >= text.size() || text[pos] != '"') return false;
  pos = SkipStrictBlanks(text, pos + 1);
  return pos < text.size() && text[pos] == ':';
}

}  // namespace

std::optional<PartPlan> PlanPart(std::string_view text) {
  const std::size_t middle = text.size() / 2;
  const std::size_t window = std::min(kSearchBytes, text.size() - middle);
  const void* const found = std::memchr(text.data() + middle, '\n', window);
  if (found == nullptr) return std::nullopt;
  const auto line_break = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
  const std::size_t start = SkipStrictBlanks(text, line_break + 1);
  std::size_t before = line_break;
  while (before > 0 && IsBlank(text[before - 1])) --before;
  if (start >= text.size() || before == 0) return std::nullopt;
  switch (text[before - 1]) {
    case ',':
    case '[':
    case '{':
      return PartPlan{start,
                      KeyStartsAt(text, start) ? PartStart::kObjectMember : PartStart::kArrayItem};
    default:
      return PartPlan{start, PartStart::kTopLevelValue};
  }
}

PartWorker::PartWorker(std::string_view text, const JsonIndexOptions& options, PartPlan plan)
    : plan_(plan), thread_([this, text, &options] {
        try {
          part_ = StructuralScan(text, options, &abandon_).ScanPart(plan_.start, plan_.assumed);
        } catch (const std::bad_alloc&) {
          // Not ok: the main scan goes on alone.
        }
      }) {}

PartWorker::~PartWorker() {
  Abandon();
  if (thread_.joinable()) thread_.join();
}

const ScannedPart& PartWorker::Wait() {
  if (thread_.joinable()) thread_.join();
  return part_;
}

}  // namespace ujson::detail
