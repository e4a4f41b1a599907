// The caret and the selection of the text pane: where the cursor and the
// anchor stand, and where each key, click or double click takes them across
// wrapped rows. The pane paints them and keeps the cursor in sight.
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstdint>

#include "text_pane/text_position.h"

namespace vantory {

class RowLayouts;
class TextPaneGeometry;

// A cursor place. At a wrap, the end of one row is the start of the next:
// row_end tells that the place belongs to the row above.
struct CaretPlace {
  TextPosition position;
  bool row_end = false;
};

class TextCaret {
 public:
  TextCaret(TextPaneGeometry& geometry, const RowLayouts& layouts)
      : geometry_(geometry), layouts_(layouts) {}

  // The selection: [SelectionStart, SelectionEnd).
  TextPosition SelectionStart() const noexcept { return std::min(anchor_, cursor_); }
  TextPosition SelectionEnd() const noexcept { return std::max(anchor_, cursor_); }
  bool HasSelection() const noexcept { return anchor_ != cursor_; }
  TextPosition Cursor() const noexcept { return cursor_; }
  int64_t CursorRow() const;

  // Nothing selected, at the top: for a new text.
  void Reset() noexcept;
  void MoveTo(CaretPlace place, bool keep_anchor) noexcept;
  // Both ends kept inside the text.
  void Select(TextPosition anchor, TextPosition cursor);
  void SelectAll();
  // Selects count whole lines from first, the cursor at their start; false
  // when first is past the text.
  bool MarkLines(int64_t first, int64_t count);
  // The word at a place (or the mark alone there), the cursor at its end.
  void SelectWordAt(TextPosition at);

  // Where the keys go: a character back or on, a row up or down (keeping the
  // horizontal place while they cross shorter rows), the start or end of the
  // cursor's row, of the text.
  CaretPlace Previous() const;
  CaretPlace Next();
  CaretPlace Vertical(int64_t rows);
  CaretPlace RowStart() const;
  CaretPlace RowEnd() const;
  CaretPlace TextStart() const noexcept { return {}; }
  CaretPlace TextEnd() const;
  // Any move but a vertical one lets the horizontal place go.
  void ForgetGoal() noexcept { goal_x_ = -1; }

  // The place at x (from the text's left edge) in row.
  CaretPlace PlaceAt(int64_t row, qreal x) const;
  // A place's UTF-16 column in its row's layout.
  int ColumnInRow(int64_t row, TextPosition position) const;

 private:
  CaretPlace PlaceInRow(int64_t row, int column) const;

  TextPaneGeometry& geometry_;
  const RowLayouts& layouts_;
  TextPosition anchor_;
  TextPosition cursor_;
  bool cursor_at_row_end_ = false;
  qreal goal_x_ = -1;
};

}  // namespace vantory
