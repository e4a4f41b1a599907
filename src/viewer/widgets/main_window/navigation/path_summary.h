// The status bar's note beside the path: what the value at the path is, its
// count and the size of its compact text ("object · 12 members · 1.4 KB"). A
// large value's size is counted in slices between events and shown when
// ready; a new path drops the count under way.
#pragma once

#include <ujson/json_document.h>

#include <QBasicTimer>
#include <QLabel>
#include <memory>
#include <optional>

#include "model/compact_size.h"

namespace vantory {

class DocumentView;

class PathSummary final : public QLabel {
  Q_OBJECT

 public:
  PathSummary(DocumentView& view, QWidget* parent = nullptr);

  // Values visited in one slice: small values are counted at once.
  static constexpr std::size_t kSliceValues = 20000;

  // The largest text of an indexed value whose compact size is counted.
  static constexpr std::size_t kIndexedCountBytes = std::size_t{4} << 20;

  // Whether a size is still being counted.
  bool Counting() const noexcept { return timer_.isActive(); }

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  void Restart();
  // The summary of a value of an indexed document, shown at once.
  void ShowIndexed();
  // One slice of the count; shows the size once it is complete.
  void CountSlice();

  DocumentView& view_;
  // Held while counting, so that the values counted outlive a new document.
  std::shared_ptr<const ujson::TJSONDocument> document_;
  const ujson::TZAbstractObject* value_ = nullptr;
  std::optional<CompactSize> size_;
  QBasicTimer timer_;
};

}  // namespace vantory
