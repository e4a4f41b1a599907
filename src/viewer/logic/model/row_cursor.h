// Reads the rows of a shown value as a list view asks for them: the members or
// items of a container, or a scalar as its own single row.
//
// On an indexed document a child is found by walking from the nearest
// checkpoint, so the cursor keeps the last child it found: rows asked in turn
// cost one step each, and a jump elsewhere costs one walk from a checkpoint.
// Views ask the same row for several columns and roles, so the last few rows
// read are kept whole.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "document/shown_document.h"
#include "model/value_rows.h"

namespace vantory {

class RowCursor {
 public:
  // The document must outlive the rows read, until the next Reset.
  void Reset(const ShownDocument* document, ValueHandle value);
  const ShownDocument* Document() const noexcept { return document_; }
  ValueHandle Value() const noexcept { return value_; }
  // Whether the value shown is a scalar, shown as one row.
  bool IsScalar() const noexcept { return scalar_; }
  // Rows: 1 for a scalar, 0 when nothing is shown.
  std::size_t Count() const noexcept { return count_; }
  // Row below Count; valid until the next call.
  const ShownRow& Row(std::size_t row);

 private:
  static constexpr std::size_t kKeptRows = 4;

  ChildRef ChildAt(std::size_t row);

  const ShownDocument* document_ = nullptr;
  ValueHandle value_;
  bool scalar_ = false;
  std::size_t count_ = 0;
  std::optional<ChildRef> last_child_;
  std::array<std::optional<ShownRow>, kKeptRows> kept_;
  std::size_t next_kept_ = 0;
};

}  // namespace vantory
