// From places in the document to tree nodes, list rows and text-pane lines;
// and the copy texts of values.
#include <ujson/ujson.h>

#include <QTest>
#include <string>
#include <vector>

#include "copy/copy_text.h"
#include "lines/indented_line_index.h"
#include "lines/member_lines.h"
#include "lines/node_text.h"
#include "logic_test_support.h"
#include "model/document_path.h"
#include "model/element_tree.h"
#include "model/tree_navigation.h"
#include "text/display_format.h"
#include "value_tree.h"

using vantory::ElementTree;
using vantory::LineSpan;
using vantory::MemberLines;
using vantory::testing::TreeOf;

namespace {

ujson::ValuePtr Parse(const QString& json) {
  return ujson::JSONTokener(json.toStdString()).ReadValue();
}

std::vector<int32_t> Positions(const QString& written) {
  std::vector<int32_t> positions;
  for (const QString& part : written.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    positions.push_back(part.toInt());
  }
  return positions;
}

// The lines of a text that NodeText wrote.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  lines.push_back(text.substr(from));
  return lines;
}

}  // namespace

class TreeNavigationTest : public QObject {
  Q_OBJECT

 private slots:
  void navigationTargets_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("positions");  // from the top, space-separated
    QTest::addColumn<QString>("node");       // the node's path
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("row_is_target");
    QTest::newRow("a member of a nested node") << R"({"a":{"b":[1,2,{"needle":1}]}})"
                                               << "0 0 2 0"
                                               << "$.a.b[2]" << 0 << true;
    QTest::newRow("a key whose value has a node is a row of its container")
        << R"({"x":1,"a":{"b":2}})"
        << "1"
        << "$" << 1 << true;
    QTest::newRow("an array item that is no object stays a row") << R"({"a":[1,[2,3]]})"
                                                                 << "0 1 0"
                                                                 << "$.a" << 1 << false;
    QTest::newRow("an object in an array in an array has no node") << R"({"a":[[{"needle":1}]]})"
                                                                   << "0 0 0 0"
                                                                   << "$.a" << 0 << false;
    QTest::newRow("nodes down through objects in arrays") << R"({"arr":[1,{"y":[{"z":2}]}]})"
                                                          << "0 1 0 0 0"
                                                          << "$.arr[1].y[0]" << 0 << true;
    QTest::newRow("the top level itself") << R"({"a":1})"
                                          << ""
                                          << "$" << -1 << false;
    QTest::newRow("a top-level array's items") << R"([[{"a":1}],{"b":2}])"
                                               << "0 0 0"
                                               << "$" << 0 << false;
    QTest::newRow("a top-level array's object item") << R"([[{"a":1}],{"b":2}])"
                                                     << "1 0"
                                                     << "$[1]" << 0 << true;
  }
  void navigationTargets() {
    QFETCH(QString, json);
    QFETCH(QString, positions);
    QFETCH(QString, node);
    QFETCH(int, row);
    QFETCH(bool, row_is_target);
    const ujson::ValuePtr document = Parse(json);
    const ElementTree tree = TreeOf(*document);
    const vantory::DocumentPath path = vantory::PathFromPositions(*document, Positions(positions));
    const vantory::NavigationTarget target = vantory::NavigationFor(tree, path);
    QCOMPARE(vantory::JsonPathText(vantory::NodePath(tree, target.node)), node);
    QCOMPARE(target.row, row);
    QCOMPARE(target.row_is_target, row_is_target);
    QCOMPARE(static_cast<size_t>(target.depth), vantory::NodePath(tree, target.node).size());
  }

  // The linked text pane: the line of a match that lies below the node's rows.
  void aMatchsLineInItsNodesText() {
    const ujson::ValuePtr document = Parse(R"({"a":[1,[2,{"x":0,"needle":1}]]})");
    const ElementTree tree = TreeOf(*document);
    const std::vector<int32_t> positions{0, 1, 1, 1};
    const vantory::DocumentPath path = vantory::PathFromPositions(*document, positions);
    const vantory::NavigationTarget target = vantory::NavigationFor(tree, path);
    QCOMPARE(target.depth, 1);
    const ujson::TZAbstractObject& node = *vantory::testing::ValueOf(tree.Node(target.node).value);
    MemberLines lines(node);
    const auto below_node = std::span(path).subspan(static_cast<size_t>(target.depth));
    QCOMPARE(lines.PathSpan(below_node), (LineSpan{6, 1}));
    QCOMPARE(MemberLines::PathSpan(&node, below_node), (LineSpan{6, 1}));
    QCOMPARE(Lines(vantory::NodeText(node))[6], std::string("      \"needle\": 1"));
    QCOMPARE(lines.Row(target.row), (LineSpan{2, 7}));
    QCOMPARE(lines.PathSpan({}), (LineSpan{0, 10}));
    const vantory::DocumentPath nowhere{vantory::PathStep::Item(1), vantory::PathStep::Item(5)};
    QCOMPARE(lines.PathSpan(nowhere), LineSpan{});
  }

  void noTreeNoTarget() {
    const ElementTree tree;
    QCOMPARE(vantory::NavigationFor(tree, {}).node, -1);
    QCOMPARE(vantory::ParentNode(tree, 0), -1);
    QCOMPARE(vantory::NodeForRow(tree, 0, 0), -1);
  }

  // Parent and child moves, and the paths of nodes and rows for the status bar.
  void parentAndChildNodes() {
    const ujson::ValuePtr document = Parse(R"({"s":1,"a":[1,{"x":{}},[{}],{}],"o":{}})");
    const ElementTree tree = TreeOf(*document);
    const int32_t a = vantory::NodeForRow(tree, 0, 1);
    QCOMPARE(vantory::JsonPathText(vantory::NodePath(tree, a)), QStringLiteral("$.a"));
    QCOMPARE(vantory::NodeForRow(tree, 0, 0), -1);  // a number
    QCOMPARE(vantory::NodeForRow(tree, a, 0), -1);  // a number
    QCOMPARE(vantory::NodeForRow(tree, a, 2), -1);  // an array in an array
    QCOMPARE(vantory::NodeForRow(tree, a, 4), -1);  // past the end
    QCOMPARE(vantory::JsonPathText(vantory::NodePath(tree, vantory::NodeForRow(tree, a, 3))),
             QStringLiteral("$.a[3]"));
    const int32_t item = vantory::NodeForRow(tree, a, 1);
    QCOMPARE(vantory::JsonPathText(vantory::NodePath(tree, item)), QStringLiteral("$.a[1]"));
    QCOMPARE(vantory::ParentNode(tree, item), a);
    QCOMPARE(vantory::ParentNode(tree, a), 0);
    QCOMPARE(vantory::ParentNode(tree, 0), -1);
    QCOMPARE(vantory::JsonPathText(vantory::RowPath(tree, a, 2)), QStringLiteral("$.a[2]"));
    QCOMPARE(vantory::JqPathText(vantory::RowPath(tree, item, 0)), QStringLiteral(".a[1].x"));
    QCOMPARE(vantory::JsonPathText(vantory::RowPath(tree, 0, 2)), QStringLiteral("$.o"));
  }

  void copyValueTexts_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key");  // "-" for none
    const QString members =
        "{\"s\":\"say \\\"hi\\\"\\n\\u00e9\",\"i\":-7,\"d\":2.5,\"t\":true,\"f\":false,\"n\":null,"
        R"("o":{"a":[1,"x"],"b":{}},"a":[1,,{"k":null}]})";
    QTest::newRow("a string's own text") << members << 0 << "say \"hi\"\né"
                                         << "s";
    QTest::newRow("an integer") << members << 1 << "-7"
                                << "i";
    QTest::newRow("a double as the list shows it") << members << 2 << "2,5"
                                                   << "d";
    QTest::newRow("true") << members << 3 << "true"
                          << "t";
    QTest::newRow("false") << members << 4 << "false"
                           << "f";
    QTest::newRow("null") << members << 5 << "null"
                          << "n";
    QTest::newRow("an object as compact JSON") << members << 6 << R"({"a":[1,"x"],"b":{}})"
                                               << "o";
    QTest::newRow("an array as compact JSON") << members << 7 << R"([1,null,{"k":null}])"
                                              << "a";
    QTest::newRow("an absent item, and an item has no key") << "[1,,3]" << 1 << "null"
                                                            << "-";
  }
  void copyValueTexts() {
    QFETCH(QString, json);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, key);
    const ujson::ValuePtr document = Parse(json);
    const vantory::DisplayFormat comma(QStringLiteral(","));
    const ujson::TZAbstractObject* member =
        document->Kind() == ujson::ValueKind::kObject
            ? static_cast<const ujson::TJSONObject&>(*document).ValueAt(row)
            : static_cast<const ujson::TJSONArray&>(*document).Find(row);
    QCOMPARE(vantory::CopyValueText(member, comma), value);
    QCOMPARE(vantory::CopyKeyText(*document, row).value_or(QStringLiteral("-")), key);
  }

  void copyIndentedTextEndsLinesInLf() {
    const ujson::ValuePtr document = Parse(R"({"a":[1,2],"b":"x"})");
    QCOMPARE(vantory::CopyIndentedText(document.get()),
             QStringLiteral("{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": \"x\"\n}"));
    QCOMPARE(vantory::CopyIndentedText(Parse(R"("x\ty")").get()), QStringLiteral("\"x\\ty\""));
  }

  void memberLines_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("spans");  // "first+count" per row
    QTest::newRow("scalars, one per line") << R"({"a":1,"b":"x\ny","c":null})"
                                           << "1+1 2+1 3+1";
    QTest::newRow("nested containers") << R"({"a":[1,2],"b":{},"c":{"d":[true,{"e":1,"f":2}]}})"
                                       << "1+4 5+1 6+7";
    QTest::newRow("a container of one stays on its opening line") << R"({"only":[1,2,3]})"
                                                                  << "0+5";
    QTest::newRow("one-member chains add no lines") << R"([{"a":{"b":[1]}},2])"
                                                    << "1+1 2+1";
  }
  void memberLines() {
    QFETCH(QString, json);
    QFETCH(QString, spans);
    const ujson::ValuePtr document = Parse(json);
    MemberLines lines(*document);
    QStringList written;
    for (int32_t row = 0; row < lines.RowCount(); ++row) {
      const LineSpan span = lines.Row(row);
      written << QStringLiteral("%1+%2").arg(span.first).arg(span.count);
    }
    QCOMPARE(written.join(QLatin1Char(' ')), spans);
    QCOMPARE(lines.Row(lines.RowCount()), LineSpan{});
  }

  // Against the real indented text: each member starts on the line with its key,
  // the members tile the lines between the brackets, and a path's line holds its key.
  void memberLinesMatchTheIndentedText() {
    const ujson::ValuePtr document =
        Parse(R"({"s":"a\r\nb","list":[1,[2,[3,4]],{"k":{"deep":[{"x":1,"y":[]}]}}],)"
              R"("one":{"only":{"z":[5,6]}},"empty":{},"last":[{"p":1,"q":2}]})");
    const auto& object = static_cast<const ujson::TJSONObject&>(*document);
    const std::vector<std::string> text = Lines(vantory::NodeText(object));
    MemberLines lines(object);
    int64_t next = 1;
    for (int32_t row = 0; row < object.Count(); ++row) {
      const LineSpan span = lines.Row(row);
      QCOMPARE(span.first, next);
      const std::string key = "  \"" + std::string(object.KeyAt(row)) + "\": ";
      QVERIFY2(text[static_cast<size_t>(span.first)].starts_with(key), key.c_str());
      next = span.first + span.count;
    }
    QCOMPARE(next, static_cast<int64_t>(text.size()) - 1);  // the closing brace's line
    QCOMPARE(text.back(), std::string("}"));

    const std::vector<int32_t> deep{1, 2, 0, 0, 0, 1};  // $.list[2].k.deep[0].y
    const LineSpan y = MemberLines::PathSpan(&object, vantory::PathFromPositions(object, deep));
    QVERIFY(text[static_cast<size_t>(y.first)].find("\"y\": []") != std::string::npos);
    QCOMPARE(y.count, 1);
    const std::vector<int32_t> z{2, 0, 0};  // $.one.only.z
    const LineSpan z_span = MemberLines::PathSpan(&object, vantory::PathFromPositions(object, z));
    QVERIFY(text[static_cast<size_t>(z_span.first)].find("{\"z\": [") != std::string::npos);
    QCOMPARE(text[static_cast<size_t>(z_span.first + z_span.count - 1)].find(']'), size_t{2});
  }

  // Rows of a large node counted in the text pane's index, whose kept marks
  // let a row be found without a count of the rows before it, in any order.
  void memberLinesInACountedIndex() {
    QString json = QStringLiteral("[");
    for (int i = 0; i < 300; ++i) {
      if (i > 0) json += QLatin1Char(',');
      json += i % 3 == 0   ? QStringLiteral(R"({"a":%1,"b":[%1,{"c":[1,2]}]})").arg(i)
              : i % 3 == 1 ? QString::number(i)
                           : QStringLiteral("[[%1,%1]]").arg(i);
    }
    const ujson::ValuePtr document = Parse(json + QLatin1Char(']'));
    const std::vector<std::string> text = Lines(vantory::NodeText(*document));
    vantory::IndentedLineIndex index;
    QCOMPARE(index.Lines(document.get()), static_cast<int64_t>(text.size()));
    MemberLines counted(*document, &index);
    std::vector<LineSpan> backwards(300);
    for (int32_t row = 299; row >= 0; --row) backwards[static_cast<size_t>(row)] = counted.Row(row);
    int64_t next = 1;
    for (int32_t row = 0; row < 300; ++row) {
      const LineSpan span = backwards[static_cast<size_t>(row)];
      QCOMPARE(span.first, next);
      QCOMPARE(counted.Row(row), span);
      const std::string& line = text[static_cast<size_t>(span.first)];
      QVERIFY2(line.starts_with(row % 3 == 1 ? "  " + std::to_string(row) : "  "), line.c_str());
      next = span.first + span.count;
    }
    QCOMPARE(next, static_cast<int64_t>(text.size()) - 1);
    const std::vector<int32_t> deep{297, 1, 1, 0, 1};  // [297].b[1].c[1]
    const vantory::DocumentPath path = vantory::PathFromPositions(*document, deep);
    const LineSpan two = counted.PathSpan(path);
    QCOMPARE(MemberLines::PathSpan(document.get(), path), two);
    QCOMPARE(text[static_cast<size_t>(two.first)], std::string("        2"));
  }
};

VANTORY_TEST_MAIN(TreeNavigationTest)
#include "tree_navigation_test.moc"
