// A read of a whole text in order (a search, the text pane's line count) lets
// go of what lies well behind it, all of it in turn, but never of what it has
// just read nor of what the pane shows.
#include <ujson/json_index.h>

#include <QTest>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "document/indexed_document.h"
#include "document/sequential_pages.h"
#include "lines/indexed_line_index.h"
#include "lines/indexed_lines.h"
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

  // The pane shows ten records (four lines each) before the count starts:
  // in the middle of JSON Lines, or at the end of one array, where the last
  // line closes the array that starts the text.
  void theLineCountLetsGoBehindItButNotOfTheShownLines_data() {
    QTest::addColumn<bool>("array");
    QTest::newRow("JSON Lines, the middle shown") << false;
    QTest::newRow("one array, its end shown") << true;
  }
  void theLineCountLetsGoBehindItButNotOfTheShownLines() {
    QFETCH(bool, array);
    // Records of a kilobyte each: the count passes megabytes quickly.
    const std::string filler(1000, 'x');
    std::string text = array ? "[" : "";
    std::vector<std::size_t> starts;
    while (text.size() < std::size_t{28} << 20) {
      if (array && !starts.empty()) text += ',';
      starts.push_back(text.size());
      text += "{\"id\":" + std::to_string(starts.size()) + ",\"s\":\"" + filler + "\"}\n";
    }
    if (array) text += "]";
    ujson::JsonIndexOutcome built = ujson::JsonIndex::Build(text, {});
    QVERIFY(built.index != nullptr);
    RecordedPaging paging;
    const vantory::IndexedDocument document(nullptr, std::move(built.index), &paging);
    vantory::IndexedLineIndex line_index(document.Index());
    vantory::IndexedLines lines(document, document.Root(), line_index);

    const std::size_t records = starts.size();
    const int64_t total_lines = 4 * static_cast<int64_t>(records) + (array ? 2 : 0);
    const std::size_t shown_record = array ? records - 10 : 12'000;
    std::vector<std::string> shown;
    lines.AppendLines(array ? total_lines - 41 : 4 * int64_t{12'000}, 40, SIZE_MAX, shown);
    QCOMPARE(shown.size(), std::size_t{40});
    const Range shown_bytes{starts[shown_record], array ? text.size() : starts[shown_record + 10]};

    std::size_t checked = 0;
    while (!lines.CountSome(1000)) {
      const std::size_t position = line_index.CountPosition();
      for (; checked < paging.let_go.size(); ++checked) {
        const auto [first, last] = paging.let_go[checked];
        QVERIFY(last + SequentialPages::kBehindBytes <= position);
        QVERIFY(last <= shown_bytes.first || first >= shown_bytes.second);
      }
    }
    QCOMPARE(lines.LineCount(), total_lines);

    // All the rest in turn, besides a little around the shown lines.
    std::size_t reached = 0;
    int gaps = 0;
    for (const auto& [first, last] : paging.let_go) {
      if (first != reached) {
        ++gaps;
        QVERIFY(reached <= shown_bytes.first && first >= shown_bytes.second);
        QVERIFY(first - reached < std::size_t{1} << 20);
      }
      reached = last;
    }
    QVERIFY(gaps <= 1);
    QVERIFY(reached + SequentialPages::kBehindBytes + SequentialPages::kStepBytes +
                (std::size_t{1} << 20) >=
            text.size());
  }
};

VANTORY_TEST_MAIN(SequentialPagesTest)
#include "sequential_pages_test.moc"
