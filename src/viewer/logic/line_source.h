// What a text pane reads: a text as numbered lines, made on demand.
#pragma once

#include <cstdint>
#include <string>

namespace vantory {

// Lines are numbered from 0; a line holds no line break. Bytes are the
// document's, in the active code page.
class LineSource {
 public:
  LineSource() = default;
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;
  virtual ~LineSource() = default;

  // At least 1: an empty text has one empty line.
  virtual int64_t LineCount() const = 0;
  // index in [0, LineCount()).
  virtual std::string Line(int64_t index) const = 0;
};

}  // namespace vantory
