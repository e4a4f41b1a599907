// The list pane shows an indexed container as it shows the same container
// parsed: every cell and role of every row, read in turn, backwards and by
// jumps; and it finds rows with one step each when they are read in turn.
#include <ujson/json_index.h>
#include <ujson/ujson.h>

#include <QLocale>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/indexed_document.h"
#include "document/parsed_document.h"
#include "logic_test_support.h"
#include "model/clipped_rows.h"
#include "model/node_summary.h"
#include "model/value_list_model.h"
#include "model/value_rows.h"

using vantory::ChildRef;
using vantory::IndexedDocument;
using vantory::ParsedDocument;
using vantory::ShownDocument;
using vantory::ValueHandle;
using vantory::ValueListModel;

namespace {

// Small recorded containers and close checkpoints, so that short texts walk
// from checkpoints as a large file does; and the window's own settings.
const ujson::JsonIndexOptions kOptionSets[] = {{4, 16, 0, {}}, {}};

// The decoration is the icon of ImageIndex, compared as such: icons compare by
// identity.
constexpr int kRoles[] = {Qt::DisplayRole,     Qt::FontRole,           Qt::BackgroundRole,
                          vantory::kCountRole, Qt::AccessibleTextRole, Qt::ToolTipRole};

std::string Mixed(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    switch (i % 5) {
      case 0:
        text += std::to_string(i * 37 - 500);
        break;
      case 1:
        text += std::to_string(i) + ".25e-1";
        break;
      case 2:
        text += "\"s" + std::to_string(i) + "\\u00e9\"";
        break;
      case 3:
        text += R"({"k":[1,{"d":2}]})";
        break;
      default:
        text += i % 2 == 0 ? "null" : "true";
    }
  }
  return text + "]";
}

std::string ManyMembers(int count) {
  std::string text = "{";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += "\"m\\u00e9" + std::to_string(i) + "\":" + std::to_string(i) + ".5";
  }
  return text + "}";
}

// Each container of both documents (and the root, even a scalar), as pairs
// of handles to the same value.
std::vector<std::pair<ValueHandle, ValueHandle>> Containers(const ShownDocument& parsed,
                                                            const ShownDocument& indexed) {
  std::vector<std::pair<ValueHandle, ValueHandle>> found;
  std::vector<std::pair<ValueHandle, ValueHandle>> pending{{parsed.Root(), indexed.Root()}};
  while (!pending.empty()) {
    const auto pair = pending.back();
    pending.pop_back();
    const ujson::ValueKind kind = parsed.Kind(pair.first);
    const bool container = kind == ujson::ValueKind::kObject || kind == ujson::ValueKind::kArray;
    if (found.empty() || container) found.push_back(pair);
    for (std::size_t i = 0; i < parsed.Count(pair.first); ++i)
      pending.emplace_back(parsed.Child(pair.first, i).value, indexed.Child(pair.second, i).value);
  }
  return found;
}

// In turn, backwards, then jumping by a stride that visits every row.
std::vector<int> ReadingOrder(int count) {
  std::vector<int> rows;
  for (int row = 0; row < count; ++row) rows.push_back(row);
  for (int row = count - 1; row >= 0; --row) rows.push_back(row);
  for (int i = 0, row = 0; i < count; ++i, row = (row + 7) % count) rows.push_back(row);
  return rows;
}

// Every cell and role of a row, as a view paints it.
QVariantList Cells(const ValueListModel& list, int row) {
  QVariantList cells{list.ImageIndex(row)};
  for (int column = 0; column < list.columnCount(); ++column) {
    const QModelIndex index = list.index(row, column);
    cells << QVariant::fromValue(list.flags(index));
    for (const int role : kRoles) cells << index.data(role);
  }
  return cells;
}

void CompareSummaries(const ShownDocument& parsed, ValueHandle expected,
                      const ShownDocument& indexed, ValueHandle actual) {
  QCOMPARE(vantory::SummaryText(indexed, actual, 42), vantory::SummaryText(parsed, expected, 42));
  QCOMPARE(vantory::CountDecoration(indexed, actual), vantory::CountDecoration(parsed, expected));
  // Through handles as through values.
  const ujson::TZAbstractObject* value = ParsedDocument::ValueOf(expected);
  QCOMPARE(vantory::SummaryText(parsed, expected, {}), vantory::SummaryText(value, {}));
  QCOMPARE(vantory::CountText(parsed, expected), vantory::CountText(value));
  QCOMPARE(vantory::KindName(parsed, expected), vantory::KindName(value));
}

void AddRow(const char* name, const std::string& text) {
  QTest::newRow(name) << QByteArray::fromStdString(text);
}

// Counts the steps a reader takes to find children.
class CountingDocument final : public ShownDocument {
 public:
  explicit CountingDocument(const ShownDocument& shown) : shown_(shown) {}
  ValueHandle Root() const noexcept override { return shown_.Root(); }
  bool IsSequence() const noexcept override { return shown_.IsSequence(); }
  ujson::ValueKind Kind(ValueHandle value) const override { return shown_.Kind(value); }
  std::size_t Count(ValueHandle value) const override { return shown_.Count(value); }
  ChildRef Child(ValueHandle container, std::size_t index) const override {
    ++jumps;
    return shown_.Child(container, index);
  }
  ChildRef NextChild(ValueHandle container, const ChildRef& child) const override {
    ++steps;
    return shown_.NextChild(container, child);
  }
  std::string_view Key(ValueHandle container, const ChildRef& child) const override {
    return shown_.Key(container, child);
  }
  vantory::ValueHolder ReadValue(ValueHandle value) const override {
    return shown_.ReadValue(value);
  }
  bool WriteCompact(ValueHandle value, const ujson::TextSink& sink) const override {
    return shown_.WriteCompact(value, sink);
  }
  bool WriteIndented(ValueHandle value, int32_t step, const ujson::TextSink& sink,
                     int32_t indent) const override {
    return shown_.WriteIndented(value, step, sink, indent);
  }
  std::optional<std::size_t> SpannedBytes(ValueHandle value) const override {
    return shown_.SpannedBytes(value);
  }
  const ujson::TJSONDocument* Parsed() const noexcept override { return shown_.Parsed(); }

  mutable int jumps = 0;
  mutable int steps = 0;

 private:
  const ShownDocument& shown_;
};

}  // namespace

class IndexedListTest : public QObject {
  Q_OBJECT

 private slots:
  // A decimal comma, so that doubles show through the user's format on both sides.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  void cleanupTestCase() { QLocale::setDefault(previous_locale_); }

  void rowsAgreeWithTheParsedList_data() {
    QTest::addColumn<QByteArray>("json");
    AddRow("a scalar shows as one row", "-0.50e+3");
    AddRow("escaped and non-ASCII keys",
           "{\"q\\\"b\\\\s\":1,\"a\\u00e9\":2,\"\\u20ac\\ud83d\\ude00\":3,\"\\n\\t\":4,"
           "\"\xC3\xA9\xE2\x82\xAC\":5,\"\":6,\"\\u202Eevil\":7,\"k\":8,\"k\":9}");
    AddRow("every kind of scalar",
           R"([true,false,null,"",)"
           "\"line\\nbreak \\u0001 \\/ \\ud83d\\ude00\",\"\xE2\x82\xAC\",\"a\\u200Bb\"]");
    AddRow("numbers of every form",
           "[0,-0,7,-12,1.5,-0.0,1e3,1E-3,2.50e+10,-65.61361699999998,9223372036854775807,"
           "9223372036854775808,-9223372036854775809,505874924095815681,12345678901234567890,"
           "123456789012345678901234567890,1e400,1.7976931348623157e308,5e-324,"
           "0.1000000000000000055511]");
    AddRow("nested and empty containers",
           R"({"o":{"a":{"b":[1,[2,[3]]]}},"e":{},"z":[],"l":[[],{},[{}]],"n":null})");
    AddRow("an array crossing checkpoints", Mixed(120));
    AddRow("an object crossing checkpoints", ManyMembers(70));
    AddRow("JSON Lines", "{\"a\":1}\n\n[2,{\"b\":3}]\r\n\"s\"\n4.0\n");
  }
  void rowsAgreeWithTheParsedList() {
    QFETCH(QByteArray, json);
    const std::string text = json.toStdString();
    const ParsedDocument parsed(ujson::TJSONDocument::Parse(text));
    for (const ujson::JsonIndexOptions& options : kOptionSets) {
      ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text, options);
      QVERIFY(outcome.index != nullptr);
      const IndexedDocument indexed(nullptr, std::move(outcome.index));
      for (const auto& [expected, actual] : Containers(parsed, indexed)) {
        ValueListModel parsed_list;
        ValueListModel indexed_list;
        parsed_list.SetContainer(&parsed, expected);
        indexed_list.SetContainer(&indexed, actual);
        QCOMPARE(indexed_list.rowCount(), parsed_list.rowCount());
        // The parsed rows in turn; the indexed ones in every order.
        std::vector<QVariantList> wanted;
        for (int row = 0; row < parsed_list.rowCount(); ++row)
          wanted.push_back(Cells(parsed_list, row));
        for (const int row : ReadingOrder(indexed_list.rowCount())) {
          QCOMPARE(Cells(indexed_list, row), wanted[static_cast<std::size_t>(row)]);
          if (QTest::currentTestFailed()) {
            qWarning("row %d of a container of %d rows", row, indexed_list.rowCount());
            return;
          }
        }
        CompareSummaries(parsed, expected, indexed, actual);
      }
    }
  }

  // Absent items are the parsed side's alone (an index takes strict text only):
  // through handles, in any order, they show as their values do.
  void absentItemsShowAsTheirValues() {
    const ParsedDocument parsed(ujson::TJSONDocument::Parse(R"([1,,"x",,[2],{},,3])"));
    const ujson::TZAbstractObject& root = *ParsedDocument::ValueOf(parsed.Root());
    const vantory::DisplayFormat format = vantory::DisplayFormat::FromUserLocale();
    ValueListModel list;
    list.SetContainer(&parsed, parsed.Root());
    QCOMPARE(list.rowCount(), vantory::RowCount(&root));
    for (const int row : ReadingOrder(list.rowCount())) {
      const ujson::TZAbstractObject* value = vantory::RowValue(root, row);
      QCOMPARE(list.index(row, 0).data().toString(), vantory::RowCaption(root, row));
      const std::optional<QString> text = vantory::RowValueText(value, format);
      QCOMPARE(list.index(row, 1).data(), text ? QVariant(*text) : QVariant());
      QCOMPARE(list.ImageIndex(row), vantory::RowImageIndex(value));
      QCOMPARE(list.index(row, 1).data(vantory::kCountRole).toString(),
               vantory::CountDecoration(value));
    }
  }

  void rowsReadInTurnTakeOneStepEach() {
    const std::string text = Mixed(200);
    ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text, kOptionSets[0]);
    const IndexedDocument indexed(nullptr, std::move(outcome.index));
    const CountingDocument counting(indexed);
    ValueListModel list;
    list.SetContainer(&counting, counting.Root());
    // Every column and role of each row, as a view paints it.
    for (int row = 0; row < list.rowCount(); ++row) Cells(list, row);
    QCOMPARE(counting.jumps, 1);
    QCOMPARE(counting.steps, 199);
    // A jump, then rows after it in turn, then one already read.
    list.index(150, 0).data();
    list.index(151, 0).data();
    list.index(152, 1).data();
    list.index(150, 1).data();
    QCOMPARE(counting.jumps, 2);
    QCOMPARE(counting.steps, 201);
  }

  // Past what Qt counts, the panes show the first rows, and the window says so.
  void clippedRowsAreNoted() {
    constexpr std::size_t kMostRows = 2147483647;
    QVERIFY(vantory::ClippedRowsNote(0).isEmpty());
    QVERIFY(vantory::ClippedRowsNote(kMostRows).isEmpty());
    QCOMPARE(vantory::ClippedRowsNote(std::size_t{3000000000}),
             QStringLiteral("Only the first 2.147.483.647 of its 3.000.000.000 members or items "
                            "are shown."));
    QVERIFY(!vantory::ClippedRowsNote(kMostRows + 1).isEmpty());
  }

 private:
  const QLocale previous_locale_;
};

VANTORY_TEST_MAIN(IndexedListTest)
#include "indexed_list_test.moc"
