// The tree pane shows an indexed text as it shows the same text parsed in
// full: the same nodes in the same order, with the same captions, pictures,
// counts and paths.
#include <ujson/json_index.h>
#include <ujson/ujson.h>

#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "common/generated_texts.h"
#include "document/indexed_document.h"
#include "document/parsed_document.h"
#include "logic_test_support.h"
#include "model/document_path.h"
#include "model/element_tree_model.h"
#include "model/tree_navigation.h"

using vantory::ElementTree;
using vantory::ElementTreeModel;
using vantory::IndexedDocument;
using vantory::ParsedDocument;
using vantory::ShownDocument;

namespace {

// Small recorded containers and a checkpoint every few children, so that a
// short text walks them; and the window's own settings.
const ujson::JsonIndexOptions kOptionSets[] = {{4, 16, 0, {}}, {}};

// Items made by item(i), joined by separator, between open and close.
template <typename Item>
std::string Joined(int count, const char* open, const char* separator, const char* close,
                   Item item) {
  std::string text = open;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += separator;
    text += item(i);
  }
  return text + close;
}

std::string Records(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += i % 3 == 0 ? std::to_string(i) : R"({"id":)" + std::to_string(i) + R"(,"in":[{}]})";
  }
  return text + "]";
}

// The path of a node as positions, for walking it again from the top.
std::vector<int32_t> Positions(const vantory::DocumentPath& path) {
  std::vector<int32_t> positions;
  for (const vantory::PathStep& step : path) positions.push_back(step.index);
  return positions;
}

// Checks that the path of node leads back to it, through the tree and
// through the document.
void CheckPath(const ElementTreeModel& model, const ShownDocument& document,
               const QModelIndex& node) {
  const ElementTree& tree = model.Tree();
  const vantory::DocumentPath path = vantory::NodePath(tree, model.NodeOf(node));
  QCOMPARE(vantory::NodeAtPath(tree, path), model.NodeOf(node));
  QVERIFY(vantory::ValueAtPath(document, document.Root(), path) == model.NodeHandle(node));
  QVERIFY(vantory::PathFromPositions(document, document.Root(), Positions(path)) == path);
}

// Both trees side by side, depth first without recursion. Whether a node has
// children is asked before its rows are, as a view asks while laying out.
void CompareTrees(const ElementTreeModel& parsed, const ShownDocument& parsed_document,
                  const ElementTreeModel& indexed, const ShownDocument& indexed_document) {
  std::vector<std::pair<QModelIndex, QModelIndex>> pending{
      {parsed.index(0, 0), indexed.index(0, 0)}};
  while (!pending.empty()) {
    const auto [expected, actual] = pending.back();
    pending.pop_back();
    QCOMPARE(indexed.hasChildren(actual), parsed.hasChildren(expected));
    QCOMPARE(indexed.flags(actual), parsed.flags(expected));
    for (const int role :
         {int(Qt::DisplayRole), int(Qt::AccessibleTextRole), ElementTreeModel::kCountRole}) {
      QCOMPARE(actual.data(role), expected.data(role));
    }
    QCOMPARE(indexed.ImageIndex(actual), parsed.ImageIndex(expected));
    const vantory::DocumentPath path = vantory::NodePath(indexed.Tree(), indexed.NodeOf(actual));
    QCOMPARE(vantory::JsonPathText(path),
             vantory::JsonPathText(vantory::NodePath(parsed.Tree(), parsed.NodeOf(expected))));
    CheckPath(indexed, indexed_document, actual);
    CheckPath(parsed, parsed_document, expected);
    const int rows = parsed.rowCount(expected);
    QCOMPARE(indexed.rowCount(actual), rows);
    for (int row = rows - 1; row >= 0; --row) {
      pending.emplace_back(parsed.index(row, 0, expected), indexed.index(row, 0, actual));
    }
  }
}

void AddRow(const char* name, const std::string& text) {
  QTest::newRow(name) << QByteArray::fromStdString(text);
}

}  // namespace

class IndexedTreeTest : public QObject {
  Q_OBJECT

 private slots:
  void TreeAgreesWithTheFullParse_data() {
    QTest::addColumn<QByteArray>("json");
    AddRow("scalar", "-2.5e1");
    AddRow("nested objects and arrays",
           R"({"a":{"b":[1,{"c":{}},"x",{"d":[{"e":1}]}],"f":{"g":{"h":[]}}},"n":3,"z":[]})");
    AddRow("arrays of arrays", R"([[1,[{"a":[[{}]]}]],{"b":[[],[[]]]},[[{}],{}]])");
    AddRow("empty containers", R"([{},[],[[]],{"":{}},{"e":[]}])");
    AddRow("JSON Lines", "{\"a\":{\"b\":1}}\n\n[2,{\"c\":3}]\r\n\"s\"\n[[{}]]\n4\n");
    AddRow("big array crossing checkpoints", Records(300));
    AddRow("big object crossing checkpoints", "{\"first\":{}," + std::string(R"("k":[{"x":{}}],)") +
                                                  R"("long":)" + Records(40) +
                                                  R"(,"last":{"y":{}}})");
    AddRow("escaped and non-ASCII keys",
           "{\"q\\\"b\\\\s\":{},\"a\\u00e9\":[{}],\"\\n\\u0001\":{\"\\u20ac\":{}},"
           "\"\xE2\x82\xAC\":{},\"\\ud83d\\ude00\":[[]]}");
    AddRow("repeated keys", R"({"k":{"a":1},"k":[{}],"K":{}})");
    // Recorded containers whose children all get nodes, or none, or some.
    AddRow("large number array", vantory::testing::NumberArray(300));
    // Appended, not added: GCC 12 warns of a false overlap in "a" + std::string.
    const auto record = [](int i) {
      std::string item = R"({"id":)";
      item += std::to_string(i);
      return item += i % 7 == 0 ? R"(,"in":[{"x":{}}]})" : "}";
    };
    AddRow("large array of objects", Joined(300, "[", ",", "]", record));
    AddRow("JSON Lines of objects", Joined(300, "", "\n", "\n", record));
    AddRow("large array of arrays", Joined(100, "[", ",", "]", [](int i) {
             std::string item = "[";
             item += std::to_string(i);
             return item += ",{}]";
           }));
    AddRow("large object of containers", Joined(100, "{", ",", "}", [](int i) {
             std::string member = "\"k";
             member += std::to_string(i);
             return member += i % 2 ? "\":{}" : "\":[[],{}]";
           }));
    AddRow("large mixed array", Joined(300, "[", ",", "]", [&record](int i) {
             if (i % 5 == 0) return std::to_string(i);
             std::string item = i % 5 == 1 ? "[" : "";
             item += record(i);
             return item += i % 5 == 1 ? "]" : "";
           }));
  }
  void TreeAgreesWithTheFullParse() {
    QFETCH(QByteArray, json);
    const std::string text = json.toStdString();
    const ParsedDocument parsed(ujson::TJSONDocument::Parse(text));
    for (const ujson::JsonIndexOptions& options : kOptionSets) {
      ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text, options);
      QCOMPARE(outcome.stop, ujson::JsonIndexOutcome::Stop::kNone);
      const IndexedDocument indexed(nullptr, std::move(outcome.index));
      for (const bool all_containers : {false, true}) {
        ElementTreeModel parsed_model;
        ElementTreeModel indexed_model;
        const QString caption = QStringLiteral("JSON");
        parsed_model.SetTree(caption, ElementTree(parsed, parsed.Root(), all_containers));
        indexed_model.SetTree(caption, ElementTree(indexed, indexed.Root(), all_containers));
        CompareTrees(parsed_model, parsed, indexed_model, indexed);
      }
    }
  }

  // Made ahead while loading, the nodes near the top are those a walk makes.
  void LargeNodesNearTheTopAgree() {
    const std::string text = R"({"big":)" + Records(100) + R"(,"small":{"a":{}}})";
    const ParsedDocument parsed(ujson::TJSONDocument::Parse(text));
    ujson::JsonIndexOutcome outcome = ujson::JsonIndex::Build(text, kOptionSets[0]);
    const IndexedDocument indexed(nullptr, std::move(outcome.index));
    ElementTree parsed_tree(parsed, parsed.Root());
    ElementTree indexed_tree(indexed, indexed.Root());
    parsed_tree.MakeLargeNodesNearTop(50);
    indexed_tree.MakeLargeNodesNearTop(50);
    QCOMPARE(indexed_tree.Size(), parsed_tree.Size());
    QVERIFY(indexed_tree.ChildrenMade(indexed_tree.Child(0, 0)));
    QVERIFY(!indexed_tree.ChildrenMade(indexed_tree.Child(0, 1)));
    for (int32_t node = 0; node < parsed_tree.Size(); ++node) {
      QCOMPARE(indexed_tree.Node(node).parent, parsed_tree.Node(node).parent);
      QCOMPARE(indexed_tree.Node(node).source, parsed_tree.Node(node).source);
    }
  }
};

VANTORY_TEST_MAIN(IndexedTreeTest)
#include "indexed_tree_test.moc"
