// A read of a whole text in order lets go of what lies well behind it, all of
// it in turn, but never of what it has just read.
#include <QTest>
#include <cstddef>
#include <utility>
#include <vector>

#include "document/sequential_pages.h"
#include "logic_test_support.h"

namespace {

using vantory::SequentialPages;

using Range = std::pair<std::size_t, std::size_t>;  // [first, second)

class RecordedPaging final : public vantory::TextPaging {
 public:
  void LetGo(std::size_t offset, std::size_t size) const noexcept override {
    let_go.emplace_back(offset, offset + size);
  }
  mutable std::vector<Range> let_go;
};

// Whether the ranges, in order, follow one another from 0 and reach end.
bool Covers(const std::vector<Range>& ranges, std::size_t end) {
  std::size_t reached = 0;
  for (const auto& [first, last] : ranges) {
    if (first != reached || last <= first) return false;
    reached = last;
  }
  return reached >= end;
}

}  // namespace

class SequentialPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void letsGoBehindTheRead() {
    RecordedPaging paging;
    SequentialPages pages(&paging);
    constexpr std::size_t kStep = std::size_t{3} << 20;
    for (std::size_t position = 0; position < (std::size_t{400} << 20); position += kStep) {
      pages.At(position);
      if (paging.let_go.empty()) continue;
      QVERIFY(paging.let_go.back().second + SequentialPages::kBehindBytes <= position);
      QVERIFY(Covers(paging.let_go,
                     position - SequentialPages::kBehindBytes - SequentialPages::kStepBytes));
    }
    QVERIFY(!paging.let_go.empty());
  }
};

VANTORY_TEST_MAIN(SequentialPagesTest)
#include "sequential_pages_test.moc"
