// Indented text made line by line: a walk that mirrors the library's indented
// writer and can start at the beginning of any line.
#include "lines/indented_lines.h"

#include <ujson/code_page.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include <QByteArray>
#include <algorithm>
#include <vector>

#include "text/text_conversion.h"

namespace vantory {

using ujson::TZAbstractObject;
using ujson::ValueKind;

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Collects the written lines; hands full chunks to the sink, if there is one,
// or keeps each line apart in a list.
class LineOutput {
 public:
  LineOutput(int64_t lines, const TextSink* sink) : lines_left_(lines), sink_(sink) {}
  LineOutput(int64_t lines, std::size_t max_bytes, std::vector<std::string>& list)
      : lines_left_(lines), list_(&list), max_bytes_(max_bytes) {}

  void Append(std::string_view text) {
    text_.append(text);
    if (sink_ != nullptr && text_.size() >= IndentedLines::kChunkBytes) Flush();
  }
  // The same, without a copy when nothing precedes it (a long string alone on its line).
  void AppendOwned(std::string&& text) {
    if (text_.empty()) {
      text_ = std::move(text);
      if (sink_ != nullptr && text_.size() >= IndentedLines::kChunkBytes) Flush();
    } else {
      Append(std::string_view(text));
    }
  }
  void Spaces(int64_t count) {
    if (count > 0) text_.append(static_cast<std::size_t>(count), ' ');
  }
  // Ends a line; the break is written only between the lines asked for.
  void EndLine() {
    if (list_ != nullptr) {
      list_bytes_ += text_.size();
      list_->push_back(std::move(text_));
      text_.clear();
      if (--lines_left_ == 0 || list_bytes_ > max_bytes_) done_ = true;
      return;
    }
    if (--lines_left_ == 0) {
      done_ = true;
    } else {
      Append(kLineBreak);
    }
  }
  // The last line, which no break ends, goes to the list too.
  void FinishList() {
    if (list_ != nullptr && !done_) list_->push_back(std::move(text_));
  }
  bool Done() const noexcept { return done_ || stopped_; }
  bool Stopped() const noexcept { return stopped_; }
  void Flush() {
    if (!stopped_ && !text_.empty() && !(*sink_)(text_)) stopped_ = true;
    text_.clear();
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  int64_t lines_left_;
  const TextSink* sink_ = nullptr;
  std::vector<std::string>* list_ = nullptr;
  std::size_t max_bytes_ = 0;
  std::size_t list_bytes_ = 0;
  bool done_ = false;
  bool stopped_ = false;
};

// A container being written; a sequence is written like a container whose
// values stand on lines of their own, without brackets or commas.
struct Frame {
  const TZAbstractObject* container;
  int32_t next;  // the member to write next
  int32_t count;
  int64_t indent;
  bool sequence;

  bool BreaksLines() const noexcept { return sequence || count >= 2; }
  bool IsObject() const noexcept { return container->Kind() == ValueKind::kObject; }
  int64_t MemberIndent(int32_t step) const noexcept {
    return BreaksLines() && !sequence ? indent + step : indent;
  }
};

class LineWalk {
 public:
  LineWalk(IndentedLineIndex& index, int32_t step, LineOutput& out)
      : index_(index), step_(step), out_(out) {}

  // Sets the walk at the start of line (0-based) of the value's text; false
  // for a line past its end. Counts no more of the text than lies before the line.
  bool Seek(const TZAbstractObject* value, bool sequence, int64_t line) {
    if (!sequence && line == 0) {
      Open(value, 0);
      return true;
    }
    int64_t indent = 0;
    while (true) {
      Frame frame{value, 0, MemberCount(value), indent, sequence};
      if (!frame.BreaksLines()) {            // one member, on the container's own lines
        if (frame.count == 0) return false;  // a scalar has a single line
        frame.next = 1;
        stack_.push_back(frame);
        value = MemberValue(value, 0);
        continue;
      }
      if (frame.count == 0) {  // an empty sequence: one empty line
        if (line > 0) return false;
        stack_.push_back(frame);
        at_line_start_ = true;
        return true;
      }
      const int64_t brackets = sequence ? 0 : 1;
      const auto member = index_.MemberAt(value, line - brackets);
      if (member.index == frame.count) {  // past the members: the closing line, if any
        if (sequence || line - brackets > member.lines_before) return false;
        frame.next = frame.count;
        stack_.push_back(frame);
        at_line_start_ = true;
        return true;
      }
      line -= brackets + member.lines_before;
      frame.next = line == 0 ? member.index : member.index + 1;
      stack_.push_back(frame);
      if (line == 0) {
        at_line_start_ = true;
        return true;
      }
      value = MemberValue(value, member.index);
      indent = frame.MemberIndent(step_);
      sequence = false;
    }
  }

  void Run() {
    while (!stack_.empty() && !out_.Done()) Step();
  }

 private:
  void Step() {
    Frame& frame = stack_.back();
    if (frame.next == frame.count) {
      Close(frame);
      return;
    }
    const int32_t index = frame.next++;
    const int64_t indent = frame.MemberIndent(step_);
    if (frame.BreaksLines()) {
      if (!at_line_start_) {
        if (index > 0 && !frame.sequence) out_.Append(",");
        if (index > 0 || !frame.sequence) out_.EndLine();
        if (out_.Done()) return;
      }
      at_line_start_ = false;
      out_.Spaces(indent);
    }
    const TZAbstractObject* container = frame.container;
    if (frame.IsObject()) {
      const auto& object = *container->As<ujson::TJSONObject>();
      out_.Append(ujson::TJSONObject::QuoteText(object.KeyAt(index)));
      out_.Append(": ");
    }
    Open(MemberValue(container, index), indent);  // frame is not used after this
  }

  void Close(const Frame& frame) {
    const bool object = frame.IsObject();
    if (frame.BreaksLines() && !frame.sequence) {
      if (!at_line_start_) {
        out_.EndLine();
        if (out_.Done()) return;
      }
      at_line_start_ = false;
      out_.Spaces(frame.indent);
    }
    if (!frame.sequence) out_.Append(object ? "}" : "]");
    stack_.pop_back();
  }

  // Writes a scalar or an empty container whole; opens any other container.
  void Open(const TZAbstractObject* value, int64_t indent) {
    const int32_t count = MemberCount(value);
    if (count == 0) {
      out_.AppendOwned(ujson::TJSONObject::IndentedValueText(value, step_, 0));
      return;
    }
    out_.Append(value->Kind() == ValueKind::kObject ? "{" : "[");
    stack_.push_back(Frame{value, 0, count, indent, false});
  }

  IndentedLineIndex& index_;
  int32_t step_;
  LineOutput& out_;
  std::vector<Frame> stack_;
  bool at_line_start_ = false;
};

}  // namespace

IndentedLines::IndentedLines(const TZAbstractObject* value, IndentedLineIndex& index,
                             int32_t step) noexcept
    : value_(value), index_(index), step_(step) {}

IndentedLines::IndentedLines(const ujson::TJSONDocument& document, IndentedLineIndex& index,
                             int32_t step) noexcept
    : value_(&document.Root()), index_(index), step_(step), sequence_(document.IsSequence()) {}

int64_t IndentedLines::LineCount() const {
  if (!sequence_) return index_.Lines(value_);
  switch (MemberCount(value_)) {
    case 0:
      return 1;
    case 1:
      return index_.Lines(MemberValue(value_, 0));
    default:
      return index_.Lines(value_) - 2;
  }
}

int64_t IndentedLines::LinesSoFar() const {
  if (counted_) return *counted_;
  const TZAbstractObject* value = value_;
  bool sequence = sequence_;
  // Every member takes a line at least; one member shares its container's lines.
  while (true) {
    const int32_t count = MemberCount(value);
    if (count == 0) return 1;
    if (const auto known = index_.KnownLines(value)) {
      return sequence && count >= 2 ? *known - 2 : *known;
    }
    if (count >= 2) return sequence ? count : count + 2;
    value = MemberValue(value, 0);
    sequence = false;
  }
}

bool IndentedLines::CountSome(int64_t work) {
  const TZAbstractObject* value = value_;
  if (sequence_ && MemberCount(value_) == 1) value = MemberValue(value_, 0);
  if (counted_) return true;
  if (!index_.CountSome(value, work)) return false;
  counted_ = LineCount();
  return true;
}

std::string IndentedLines::Line(int64_t index) const {
  if (index < 0) return {};
  LineOutput out(1, nullptr);
  LineWalk walk(index_, step_, out);
  if (!walk.Seek(value_, sequence_, index)) return {};
  walk.Run();
  return out.Take();
}

void IndentedLines::AppendLines(int64_t first, int64_t count, std::size_t max_bytes,
                                std::vector<std::string>& lines) const {
  if (first < 0 || count <= 0) return;
  LineOutput out(count, max_bytes, lines);
  LineWalk walk(index_, step_, out);
  if (!walk.Seek(value_, sequence_, first)) return;
  walk.Run();
  out.FinishList();
}

bool IndentedLines::WriteLines(int64_t first, int64_t count, const TextSink& sink) const {
  if (first < 0 || count <= 0) return true;
  LineOutput out(count, &sink);
  LineWalk walk(index_, step_, out);
  if (!walk.Seek(value_, sequence_, first)) return true;
  walk.Run();
  out.Flush();
  return !out.Stopped();
}

bool IndentedLines::WriteUtf8Lines(int64_t first, int64_t count, const TextSink& sink) const {
  if (ujson::ActiveCodePage() == ujson::CodePage::kUtf8) return WriteLines(first, count, sink);
  // A single-byte code page: every chunk converts on its own.
  return WriteLines(first, count, [&sink](std::string_view chunk) {
    const QByteArray utf8 = FromDocumentText(chunk).toUtf8();
    return sink(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  });
}

}  // namespace vantory
