// Arrays of records as a table: columns, cells, delimited text and sort order.
#include <ujson/ujson.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <memory>
#include <string>

#include "logic_test_support.h"
#include "table/record_columns.h"
#include "table/record_order.h"
#include "table/record_table_model.h"
#include "table/record_text.h"

using vantory::Delimiter;
using vantory::RecordTableModel;

namespace {

// The QString reaches the parser as UTF-8 through toStdString. Callers dereference the result
// without a null check, so every JSON text in these tests has to parse.
std::unique_ptr<ujson::TJSONDocument> Parse(const QString& json) {
  return ujson::TJSONDocument::Parse(json.toStdString());
}

// AsArray is dereferenced unchecked, so this is only called on documents whose root is an array.
const ujson::TJSONArray& ArrayOf(const ujson::TJSONDocument& document) {
  return *document.Root().AsArray();
}

// The header row, then "cell|cell|…" per row, every column but the item's.
QStringList Table(const RecordTableModel& model) {
  QStringList header;
  // The loop starts at column 1 to leave out column 0. columnsAndCells checks the item column
  // separately through RecordTableModel::kItemColumn.
  for (int column = 1; column < model.columnCount(); ++column) {
    header << model.headerData(column, Qt::Horizontal).toString();
  }
  // The header goes in as the first entry, so the first string of each expected list in
  // columnsAndCells_data is the header row.
  QStringList table{header.join(QLatin1Char('|'))};
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList cells;
    for (int column = 1; column < model.columnCount(); ++column) {
      cells << model.index(row, column).data().toString();
    }
    table << cells.join(QLatin1Char('|'));
  }
  return table;
}

// This maps each shown row to the array index of its item, in row order. The sort tests compare
// that permutation with the expected item lists.
QList<int> Items(const RecordTableModel& model) {
  QList<int> items;
  for (int row = 0; row < model.rowCount(); ++row) items << model.ItemOfRow(row);
  return items;
}

QByteArray Text(const ujson::TJSONArray& array, Delimiter delimiter) {
  // Count is signed, so it is cast to size_t for the vector's size.
  std::vector<int32_t> items(static_cast<std::size_t>(array.Count()));
  // The identity list 0, 1, 2, … exports every element in array order.
  for (int32_t i = 0; i < array.Count(); ++i) items[static_cast<std::size_t>(i)] = i;
  // The column set starts empty. The expected texts in delimitedText_data still carry a header of
  // every key the records hold, in the order first seen.
  vantory::RecordColumns columns;
  return vantory::RecordText(array, columns, items, delimiter,
                             vantory::DisplayFormat(QStringLiteral(".")));
}

}  // namespace

class RecordTableTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows place the threshold for a record array. Two objects out of three is enough, but one
  // out of two is not. An empty array and an object root are never record arrays.
  void recordArrays_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("records");
    QTest::newRow("objects") << R"([{},{"a":1}])" << true;
    QTest::newRow("mostly objects") << R"([{},{},1])" << true;
    QTest::newRow("half objects") << R"([{},1])" << false;
    QTest::newRow("scalars") << R"([1,"a",null])" << false;
    QTest::newRow("empty array") << "[]" << false;
    QTest::newRow("an object") << R"({"a":{}})" << false;
  }
  void recordArrays() {
    QFETCH(QString, json);
    QFETCH(bool, records);
    const auto document = Parse(json);
    // IsRecordArray takes the root value itself, so a root that is not an array is passed in as
    // well.
    QCOMPARE(vantory::IsRecordArray(&document->Root()), records);
  }

  void columnsAndCells_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("table");
    QTest::newRow("uniform") << R"([{"id":1,"name":"a"},{"id":2,"name":"b"}])"
                             << QStringList{"id|name", "1|a", "2|b"};
    // Rows are [{"a":1}], [{"b":true,"a":2}] and [{"c":null,"b":false}]. Columns follow first
    // appearance (a, b, c). Booleans show as True/False, and both a missing key and null give an
    // empty cell.
    QTest::newRow("sparse: keys in the order first seen, missing ones empty")
        << R"([{"a":1},{"b":true,"a":2},{"c":null,"b":false}])"
        << QStringList{"a|b|c", "1||", "2|True|", "|False|"};
    QTest::newRow("keys differing in case are two columns")
        << R"([{"id":1,"ID":2}])" << QStringList{"id|ID", "1|2"};
    // Each non-object element fills only the "(value)" column. "text" shows as text, null as
    // empty, and [1] as <Array>. Object rows leave that column empty.
    QTest::newRow("mixed with non-objects: their values in a column of their own")
        << R"([{"a":1},"text",null,{"a":2.5},[1]])"
        << QStringList{"a|(value)", "1|", "|text", "|", "2.5|", "|<Array>"};
    QTest::newRow("nested values as the list shows them")
        << R"([{"o":{"x":1},"l":[],"s":"two\nlines"}])"
        << QStringList{"o|l|s", QStringLiteral("<Object>|<Array>|two\nlines")};
  }
  void columnsAndCells() {
    QFETCH(QString, json);
    QFETCH(QStringList, table);
    const auto document = Parse(json);
    RecordTableModel model;
    // The tester is attached before SetArray, so the model's reset during SetArray is checked too.
    QAbstractItemModelTester tester(&model);
    model.SetArray(document->Root().AsArray());
    QCOMPARE(Table(model), table);
    // The item column names each row by its array index, shown in brackets.
    QCOMPARE(model.index(0, RecordTableModel::kItemColumn).data().toString(), QString("[0]"));
  }

  // Keys first seen beyond the first scan come as their rows come into sight,
  // and a copy of the whole table has them all.
  void columnsGrowWithRowsInSight() {
    // This builds kFirstScan + 10 records with only "a", then a last record that adds "late". That
    // key is therefore first met well past the first scan.
    QString json = QStringLiteral("[");
    for (int i = 0; i < vantory::RecordColumns::kFirstScan + 10; ++i)
      json += QStringLiteral("{\"a\":1},");
    json += QStringLiteral("{\"a\":1,\"late\":\"x\"}]");
    const auto document = Parse(json);
    RecordTableModel model;
    QAbstractItemModelTester tester(&model);
    model.SetArray(document->Root().AsArray());
    // Only "a" has been seen, so the count is two: the item column and "a".
    QCOMPARE(model.columnCount(), 2);
    const int last = model.rowCount() - 1;
    // This range covers every row except the last, so no new key turns up.
    model.GrowColumns(0, last - 1);
    QCOMPARE(model.columnCount(), 2);
    // Once the range reaches the last row, "late" becomes column 2.
    model.GrowColumns(last - 5, last);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.index(last, 2).data().toString(), QString("x"));

    RecordTableModel fresh;
    // This fresh model never had GrowColumns called. The asserts below still require "late" in the
    // header and the last row in the text, so the export finds the column and covers the whole
    // array.
    fresh.SetArray(document->Root().AsArray());
    const QByteArray text =
        vantory::RecordText(*fresh.Array(), fresh.Columns(), fresh.ItemsOfRows({}),
                            Delimiter::kComma, vantory::DisplayFormat(QStringLiteral(".")));
    // Records without "late" end in an empty cell after the comma. Each line ends in CRLF.
    QVERIFY(text.startsWith("a,late\r\n1,\r\n"));
    QVERIFY(text.endsWith("1,x\r\n"));
  }

  void delimitedText_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("plain") << R"([{"a":1,"b":"x"}])" << false << QByteArray("a,b\r\n1,x\r\n");
    // Fields holding a comma, a quotation mark, LF or CRLF are quoted, and an inner quotation mark
    // is doubled. The line breaks inside quotes are kept as they are.
    QTest::newRow("comma, quote and line breaks quoted")
        // Not a raw string: the escaped quotation marks would confuse moc.
        << "[{\"k,1\":\"a,b\",\"q\":\"say \\\"hi\\\"\",\"n\":\"l1\\nl2\",\"r\":\"l1\\r\\nl2\"}]"
        << false
        << QByteArray("\"k,1\",q,n,r\r\n\"a,b\",\"say \"\"hi\"\"\",\"l1\nl2\",\"l1\r\nl2\"\r\n");
    // With tabs as the delimiter, a field is quoted for containing a tab but not for containing a
    // comma.
    QTest::newRow("tabs: a tab is quoted, a comma is not")
        << R"([{"a":"x\ty","b":"1,2"}])" << true << QByteArray("a\tb\r\n\"x\ty\"\t1,2\r\n");
    // The second record has only "c", so its row is two empty cells and then 1.
    QTest::newRow("missing and null cells are empty; non-ASCII as UTF-8")
        << R"([{"a":null,"b":"é"},{"c":1}])" << false
        << QByteArray("a,b,c\r\n,\xC3\xA9,\r\n,,1\r\n");
  }
  void delimitedText() {
    QFETCH(QString, json);
    QFETCH(bool, tabs);
    QFETCH(QByteArray, text);
    const auto document = Parse(json);
    QCOMPARE(Text(ArrayOf(*document), tabs ? Delimiter::kTab : Delimiter::kComma), text);
  }

  void sortOrder_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("items");
    // Item values are 0:10, 1:9, 2:-1.5, 3:(none), 4:100 and 5:9. Ascending gives -1.5, 9, 9, 10,
    // 100 and then the item with no value. Items 1 and 5 tie and keep their array order.
    const QString numbers = R"([{"n":10},{"n":9},{"n":-1.5},{"x":0},{"n":1e2},{"n":9}])";
    QTest::newRow("numbers as numbers, ties keep their order, empty last")
        << numbers << 1 << false << QList<int>{2, 1, 5, 0, 4, 3};
    QTest::newRow("descending: empty cells still last")
        << numbers << 1 << true << QList<int>{4, 0, 1, 5, 2, 3};
    QTest::newRow("texts by their characters")
        << R"([{"s":"b"},{"s":"B"},{"s":"a"},{"s":"ab"}])" << 1 << false << QList<int>{1, 2, 3, 0};
    // The first eight bytes are equal, so the ninth decides between "A" and "Z". The eight-byte
    // text, a prefix of both, comes first.
    QTest::newRow("texts alike in their first 8 bytes")
        << R"([{"s":"abcdefghZ"},{"s":"abcdefghA"},{"s":"abcdefgh"}])" << 1 << false
        << QList<int>{2, 1, 0};
    QTest::newRow("numbers, then texts, booleans, objects and arrays")
        << R"([{"v":[]},{"v":{}},{"v":true},{"v":"1"},{"v":2},{"v":false},{"v":null}])" << 1
        << false << QList<int>{4, 3, 5, 2, 1, 0, 6};
    // Column 0 sorts by item index, so descending reverses the array.
    QTest::newRow("by item, backwards") << R"([{},{},{}])" << 0 << true << QList<int>{2, 1, 0};
  }
  void sortOrder() {
    QFETCH(QString, json);
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QList<int>, items);
    const auto document = Parse(json);
    RecordTableModel model;
    QAbstractItemModelTester tester(&model);
    model.SetArray(document->Root().AsArray());
    // The spy is set up before sort() so that SortEnded cannot be missed. The order comes later,
    // and the test waits up to five seconds for it.
    QSignalSpy ended(&model, &RecordTableModel::SortEnded);
    model.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    QVERIFY(ended.wait(5000));
    QCOMPARE(Items(model), items);
  }

  // A row the view holds (its selection, its current row) stays on its item.
  void sortKeepsRowsOnTheirItems() {
    const auto document = Parse(R"([{"n":3},{"n":1},{"n":2}])");
    RecordTableModel model;
    model.SetArray(document->Root().AsArray());
    // Row 0 holds n = 3, the largest value. After an ascending sort it has to move to row 2.
    const QPersistentModelIndex held = model.index(0, 1);
    QSignalSpy ended(&model, &RecordTableModel::SortEnded);
    // With no order argument, sort() is ascending.
    model.sort(1);
    QVERIFY(ended.wait(5000));
    QCOMPARE(held.row(), 2);
    QCOMPARE(held.data().toString(), QString("3"));
  }

  // Runs are merged in pieces; a stop set beforehand gives no order at all.
  void sortAcrossRunsAndStop() {
    // 7919 shares no factor with 70000 = 2⁴·5⁴·7, so (i·7919) mod 70000 hits every value from 0 to
    // 69999 exactly once. For example, i = 1 gives 7919. After sorting, row r must therefore hold
    // the value r.
    const int count = 70000;
    QString json = QStringLiteral("[");
    for (int i = 0; i < count; ++i) {
      json += QStringLiteral("{\"n\":%1},").arg((i * 7919) % count);
    }
    // This turns the trailing comma left by the loop into the closing bracket.
    json.back() = QLatin1Char(']');
    const auto document = Parse(json);
    const vantory::RecordColumn by{"n", false, 0};
    std::atomic<bool> stop{false};
    const auto order =
        vantory::RecordOrder(ArrayOf(*document), &by, vantory::SortDirection::kAscending, stop);
    QVERIFY(order.has_value());
    QCOMPARE(static_cast<int>(order->size()), count);
    for (int row = 0; row < count; ++row) {
      // Each entry of the order is an array index, which Find turns back into the record. Its
      // first member is "n".
      const auto* item = ArrayOf(*document).Find((*order)[static_cast<std::size_t>(row)]);
      QCOMPARE(item->AsObject()->ValueAt(0)->As<ujson::Integer>()->Value(), row);
    }
    // stop is set before the call starts, so RecordOrder has to return no order at all.
    stop = true;
    QVERIFY(
        !vantory::RecordOrder(ArrayOf(*document), &by, vantory::SortDirection::kAscending, stop));
  }

  // A new array while a sort runs: the old order never reaches the new rows.
  void newArrayStopsTheSort() {
    const auto first = Parse(R"([{"n":2},{"n":1}])");
    const auto second = Parse(R"([{"m":1},{"m":2},{"m":3}])");
    RecordTableModel model;
    QAbstractItemModelTester tester(&model);
    model.SetArray(first->Root().AsArray());
    model.sort(1);
    // SetArray is called with the sort from the line above still pending.
    model.SetArray(second->Root().AsArray());
    // The 50 ms wait gives any result of the old sort time to arrive. The rows must still be the
    // new array's, in array order.
    QTest::qWait(50);
    QCOMPARE(Items(model), (QList<int>{0, 1, 2}));
    QVERIFY(!model.Sorting());
  }
};

VANTORY_TEST_MAIN(RecordTableTest)
#include "record_table_test.moc"
