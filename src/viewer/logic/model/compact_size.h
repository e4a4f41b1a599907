// The byte size of a value's compact text, counted by walking the value in
// slices without writing the text, so that a window can count a large node
// between events and drop the count when the selection moves on.
#pragma once

#include <ujson/json_document.h>
#include <ujson/values.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantory {

class CompactSize {
 public:
  // Counts the bytes of TJSONObject::ValueText(value); nullptr (an absent
  // item) counts as "null". The value must outlive the counter.
  explicit CompactSize(const ujson::TZAbstractObject* value);
  // Counts the bytes of document.AsText(): a sequence writes its values one a
  // line with CR LF between them, without brackets.
  explicit CompactSize(const ujson::TJSONDocument& document);

  // Visits at most budget values (at least one); true once the count is complete.
  bool Step(std::size_t budget);
  bool Done() const { return pending_.empty() && started_; }
  // The bytes counted so far; the size once Done.
  std::size_t Bytes() const { return bytes_; }

  // The whole count at once, for small values and tests.
  static std::size_t Of(const ujson::TZAbstractObject* value);

 private:
  struct Frame {
    const ujson::TZAbstractObject* container;
    int32_t next = 0;
  };
  void Visit(const ujson::TZAbstractObject* value, std::size_t separator);

  const ujson::TZAbstractObject* root_;
  std::size_t root_separator_ = 1;  // "," in an array; CR LF between a sequence's values
  bool root_bracketed_ = true;
  bool started_ = false;
  std::vector<Frame> pending_;
  std::size_t bytes_ = 0;
};

}  // namespace vantory
