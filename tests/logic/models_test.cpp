// The tree and list models, the display texts and the error-box text rule.
#include <ujson/ujson.h>

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QTest>
#include <new>
#include <string>

#include "copy/copy_text.h"
#include "document/parsed_document.h"
#include "find/value_search.h"
#include "logic_test_support.h"
#include "model/element_tree.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "text/visible_text.h"
#include "value_tree.h"
#include "window/error_text.h"

using vantory::ElementTreeModel;
using vantory::ValueListModel;
using vantory::testing::TreeOf;
using vantory::testing::ValueOf;

namespace {

// "caption#image(children …)", depth first.
QString Outline(const ElementTreeModel& model, const QModelIndex& node) {
  QString text =
      node.data().toString() + QLatin1Char('#') + QString::number(model.ImageIndex(node));
  const int rows = model.rowCount(node);
  if (rows == 0) return text;
  QStringList children;
  for (int row = 0; row < rows; ++row) children << Outline(model, model.index(row, 0, node));
  return text + QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// "caption=value#image" per row; "caption#image" when the row has no value.
QStringList Rows(const ValueListModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    QString text = model.index(row, 0).data().toString();
    const QVariant value = model.index(row, 1).data();
    if (value.isValid()) text += QLatin1Char('=') + value.toString();
    rows << text + QLatin1Char('#') + QString::number(model.ImageIndex(row));
  }
  return rows;
}

}  // namespace

class ModelsTest : public QObject {
  Q_OBJECT

 private slots:
  void treeShape_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("outline");
    QTest::newRow("empty object") << "{}"
                                  << "JSON Object#0";
    QTest::newRow("objects and arrays by key, scalars get no node")
        << R"({"a":{"b":[1],"c":2},"s":"x","n":null,"d":[]})"
        << "JSON Object#0(a#0(b#1) d#1)";
    QTest::newRow("only objects inside arrays, numbered from 1 counting every item")
        << R"({"arr":[1,{},"x",{"y":[]}]})"
        << "JSON Object#0(arr#1(Element 2#0 Element 4#0(y#1)))";
    QTest::newRow("an array inside an array gets no node") << R"({"a":[[{}],{}]})"
                                                           << "JSON Object#0(a#1(Element 2#0))";
    QTest::newRow("empty key") << R"({"":{"x":{}}})"
                               << "JSON Object#0(#0(x#0))";
    QTest::newRow("keys matching ignoring case keep their own values")
        << R"({"a":{"p":{}},"A":[]})"
        << "JSON Object#0(a#0(p#0) A#1)";
    QTest::newRow("elided items get no node") << R"({"a":[,{},,{}]})"
                                              << "JSON Object#0(a#1(Element 2#0 Element 4#0))";
  }
  void treeShape() {
    QFETCH(QString, json);
    QFETCH(QString, outline);
    const ujson::TJSONObject document(json.toStdString());
    ElementTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex top = model.SetTree(QStringLiteral("JSON Object"), TreeOf(document));
    QCOMPARE(Outline(model, top), outline);
    QCOMPARE(ValueOf(model.NodeHandle(top)), &document);
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
  }

  void treeNodesPointAtTheirOwnValues() {
    const ujson::TJSONObject document(R"({"k":{"x":1},"K":{"y":2}})");
    ElementTreeModel model;
    const QModelIndex top = model.SetTree(QStringLiteral("JSON Object"), TreeOf(document));
    QCOMPARE(ValueOf(model.NodeHandle(model.index(0, 0, top))), document.ValueAt(0));
    QCOMPARE(ValueOf(model.NodeHandle(model.index(1, 0, top))), document.ValueAt(1));
  }

  void editedCaptionChangesOnlyTheCaption() {
    const ujson::TJSONObject document(R"({"a":{}})");
    ElementTreeModel model;
    const QModelIndex child = model.index(0, 0, model.SetTree("JSON Object", TreeOf(document)));
    QVERIFY(model.flags(child) & Qt::ItemIsEditable);
    QVERIFY(model.setData(child, QStringLiteral("renamed")));
    QCOMPARE(child.data().toString(), QStringLiteral("renamed"));
    QCOMPARE(ValueOf(model.NodeHandle(child)), document.ValueAt(0));
  }

  // Nodes are made when asked for: an unexpanded tree costs its top alone.
  void nodesAreMadeWhenAskedFor() {
    const ujson::TJSONObject document(R"({"a":[{},1,{}],"n":2,"b":{"c":{}}})");
    const vantory::ElementTree tree = TreeOf(document);
    QCOMPARE(tree.Size(), 1);
    QVERIFY(tree.HasChildren(0));
    QVERIFY(!tree.ChildrenMade(0));
    QCOMPARE(tree.ChildCount(0), 2);
    QCOMPARE(tree.Size(), 3);
    const int32_t b = tree.Child(0, 1);
    QCOMPARE(tree.Node(b).source, 2);
    QVERIFY(tree.HasChildren(b));
    QCOMPARE(tree.Size(), 3);
    const int32_t a = tree.Child(0, 0);
    QCOMPARE(tree.ChildCount(a), 2);
    QCOMPARE(tree.Node(tree.Child(a, 1)).source, 2);
    QCOMPARE(tree.Node(tree.Child(a, 1)).parent, a);
    QVERIFY(!tree.HasChildren(tree.Child(a, 0)));
  }

  // Once its children are made and found to be none, a node still shows no
  // expand box: a view asks again after it (or a search) has asked for rows.
  void aNodeWithoutChildNodesNeverHasChildren_data() {
    QTest::addColumn<QString>("json");
    QTest::newRow("empty object") << "{}";
    QTest::newRow("empty array") << "[]";
    QTest::newRow("scalars only") << R"({"a":1,"b":"x"})";
    QTest::newRow("arrays in an array") << "[[{}],[]]";
  }
  void aNodeWithoutChildNodesNeverHasChildren() {
    QFETCH(QString, json);
    const ujson::ValuePtr document = ujson::JSONTokener(json.toStdString()).ReadValue();
    ElementTreeModel model;
    const QModelIndex top = model.SetTree(QStringLiteral("JSON Object"), TreeOf(*document));
    for (const char* when : {"before its rows are asked for", "after"}) {
      QVERIFY2(!model.hasChildren(top), when);
      QVERIFY2(model.flags(top) & Qt::ItemNeverHasChildren, when);
      QCOMPARE(model.rowCount(top), 0);
    }
  }

  // Children made in a later run, after other nodes' children, lie away from
  // their parent: rows and parents must still follow the document.
  void childrenMadeInALaterRun() {
    const ujson::TJSONObject document(R"({"a":{"x":{"deep":{}},"w":[]},"b":{"y":{},"z":[{}]}})");
    vantory::ElementTree tree = TreeOf(document);
    const int32_t b = tree.Child(0, 1);
    tree.ChildCount(tree.Child(b, 1));  // z's item, made before a's children
    tree.ChildCount(tree.Child(0, 0));
    ElementTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex top = model.SetTree(QStringLiteral("JSON Object"), std::move(tree));
    QCOMPARE(Outline(model, top),
             QStringLiteral("JSON Object#0(a#0(x#0(deep#0) w#1) b#0(y#0 z#1(Element 1#0)))"));
    const QModelIndex a = model.index(0, 0, top);
    const QModelIndex x = model.index(0, 0, a);
    QCOMPARE(model.parent(model.index(0, 0, x)), x);
    QCOMPARE(model.parent(model.index(1, 0, a)), a);
    const QModelIndex z = model.index(1, 0, model.index(1, 0, top));
    QCOMPARE(model.parent(model.index(0, 0, z)), z);
    QCOMPARE(model.parent(z).row(), 1);
  }

  void largeNodesNearTheTopCanBeMadeAhead() {
    const ujson::TJSONObject document(R"({"a":[{},1,{}],"b":{"c":{}},"d":{"e":{"f":[{},{},{}]}}})");
    vantory::ElementTree tree = TreeOf(document);
    tree.MakeLargeNodesNearTop(3);
    QVERIFY(tree.ChildrenMade(0));
    QVERIFY(tree.ChildrenMade(tree.Child(0, 0)));   // a: three members
    QVERIFY(!tree.ChildrenMade(tree.Child(0, 1)));  // b: one
    QVERIFY(!tree.ChildrenMade(tree.Child(0, 2)));  // d: its large array lies deeper
  }

  // The walk must not recurse: a document may nest far deeper than a call stack allows.
  void deepNestingBuildsWithoutRecursion() {
    constexpr int kDepth = 200000;
    std::string json;
    for (int i = 0; i < kDepth; ++i) json += R"({"a":)";
    json += "{}";
    json.append(kDepth, '}');
    const ujson::TJSONObject document(json);
    const vantory::ElementTree tree = TreeOf(document);
    QCOMPARE(tree.Size(), 1);  // nodes are made as they are asked for
    int32_t node = 0;
    while (tree.ChildCount(node) > 0) node = tree.Child(node, 0);
    QCOMPARE(node, kDepth);
    QCOMPARE(tree.Size(), kDepth + 1);
    QCOMPARE(tree.Node(kDepth).parent, kDepth - 1);
  }

  void listRows_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("path");  // member key of the listed container; empty: the root
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("every kind of member")
        << R"({"s":"line\nbreak","i":-7,"d":2.5,"t":true,"f":false,"o":{},"a":[],"n":null})"
        << QString() << QStringList{"s=line\nbreak#2", "i=-7#3",       "d=2.5#4",     "t=True#5",
                                    "f=False#5",       "o=<Object>#6", "a=<Array>#7", "n#0"};
    QTest::newRow("empty keys and keys matching ignoring case show their own values")
        << R"({"":1,"x":"first","X":"second"})" << QString()
        << QStringList{"=1#3", "x=first#2", "X=second#2"};
    QTest::newRow("array items by index from 0; elided items have no value")
        << R"({"a":[1,,"x",[2],{}]})" << QStringLiteral("a")
        << QStringList{"[0]=1#3", "[1]#0", "[2]=x#2", "[3]=<Array>#7", "[4]=<Object>#6"};
    QTest::newRow("large and small doubles")
        << R"({"a":1e300,"b":-0.001})" << QString() << QStringList{"a=1E300#4", "b=-0.001#4"};
  }
  void listRows() {
    QFETCH(QString, json);
    QFETCH(QString, path);
    QFETCH(QStringList, rows);
    const std::shared_ptr<const ujson::TJSONDocument> document =
        ujson::TJSONDocument::Parse(json.toStdString());
    const vantory::ParsedDocument shown(document);
    const ujson::TZAbstractObject* container =
        path.isEmpty() ? &document->Root() : document->Root().AsObject()->Find(path.toStdString());
    ValueListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.SetContainer(&shown, vantory::ParsedDocument::HandleOf(container));
    QCOMPARE(Rows(model), rows);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Key"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    model.Clear();
    QCOMPARE(model.rowCount(), 0);
  }

  void visibleText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain text, line breaks and tabs stay") << "a b\n\tç€"
                                                           << "a b\n\tç€";
    QTest::newRow("a right-to-left override")
        << QStringLiteral(u"\u202Eevil") << QStringLiteral(u"\\u202Eevil");
    QTest::newRow("bidirectional embeddings and isolates")
        << QStringLiteral(u"\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069")
        << R"(\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069)";
    QTest::newRow("zero-width characters and the byte order mark")
        << QStringLiteral(u"a\u200Bb\u200C\u200D\u200E\u200F\u2060\uFEFF")
        << R"(a\u200Bb\u200C\u200D\u200E\u200F\u2060\uFEFF)";
    QTest::newRow("a soft hyphen is a format character too")
        << QStringLiteral(u"co\u00ADop") << R"(co\u00ADop)";
    QTest::newRow("beyond U+FFFF, as its two halves")
        << QStringLiteral(u"x\U000E0001y\U0001F600")
        << QStringLiteral(u"x\\uDB40\\uDC01y\U0001F600");
    QTest::newRow("visible neighbours of the ranges stay")
        << QStringLiteral(u"\u2029\u2070\u2010") << QStringLiteral(u"\u2029\u2070\u2010");
  }
  void visibleText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(vantory::VisibleText(text), shown);
  }

  // Only what the panes show is escaped: the value copies, and is found, as it is.
  void formatCharactersShowEscapedInTheTreeAndList() {
    const ujson::TJSONObject document(R"({"\u202Eevil":{"k":"a\u200Bb"}})");
    ElementTreeModel tree;
    const QModelIndex top = tree.SetTree(QStringLiteral("JSON Object"), TreeOf(document));
    QCOMPARE(tree.index(0, 0, top).data().toString(), QStringLiteral(R"(\u202Eevil)"));
    const vantory::ParsedDocument shown(
        ujson::TJSONDocument::Parse(R"({"\u202Eevil":{"k":"a\u200Bb"}})"));
    const ujson::TZAbstractObject& root = *vantory::ParsedDocument::ValueOf(shown.Root());
    ValueListModel list;
    list.SetContainer(&shown, shown.Root());
    QCOMPARE(list.index(0, 0).data().toString(), QStringLiteral(R"(\u202Eevil)"));
    list.SetContainer(&shown, vantory::ParsedDocument::HandleOf(ujson::ChildAt(root, 0)));
    QCOMPARE(list.index(0, 1).data().toString(), QStringLiteral(R"(a\u200Bb)"));
    const vantory::DisplayFormat format(QStringLiteral("."));
    const ujson::TZAbstractObject* value =
        document.ValueAt(0)->As<ujson::TJSONObject>()->ValueAt(0);
    QCOMPARE(vantory::CopyValueText(value, format), QStringLiteral(u"a\u200Bb"));
    vantory::ValueSearch search(
        document,
        vantory::ValueMatcher(vantory::TextMatcher(QStringLiteral(u"\u200B"), true), format));
    search.Finish();
    QCOMPARE(search.Count(), 1);
  }

  void doublesUseTheUsersDecimalSeparator() {
    const vantory::ParsedDocument shown(ujson::TJSONDocument::Parse(R"({"d":2.5})"));
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ValueListModel model;
    model.SetContainer(&shown, shown.Root());
    QLocale::setDefault(previous);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("2,5"));
  }

  // The eight icons come from the program's resources, linked into every executable.
  void pixHoldsEightIcons() {
    const vantory::Pix pix;
    for (int i = 0; i < vantory::kImageCount; ++i) {
      QCOMPARE(pix.At(i).pixmap(QSize(20, 20)).size(), QSize(20, 20));
    }
  }

  void errorBoxText_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets a full stop") << QByteArray("Out of memory") << "Out of memory.";
    QTest::newRow("digit gets a full stop") << QByteArray("item 9") << "item 9.";
    QTest::newRow("empty stays empty") << QByteArray("") << "";
    QTest::newRow("full stop kept") << QByteArray("done.") << "done.";
    QTest::newRow("'!' sorts before '.'") << QByteArray("stop!") << "stop!";
    QTest::newRow("')' sorts before '.'") << QByteArray("(x)") << "(x)";
    QTest::newRow("'-' sorts before '.'") << QByteArray("a-") << "a-";
    QTest::newRow("'/' sorts after '.'") << QByteArray("a/") << "a/.";
    QTest::newRow("8-bit last byte sorts after '.'") << QByteArray("caf\xc3\xa9") << "café.";
  }
  void errorBoxText() {
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    QCOMPARE(vantory::ErrorBoxText(
                 std::string_view(message.constData(), static_cast<std::size_t>(message.size()))),
             shown);
  }

  void errorBoxTextOfExceptions() {
    using vantory::ErrorBoxText;
    QCOMPARE(ErrorBoxText(std::make_exception_ptr(std::bad_alloc())),
             QStringLiteral("Out of memory."));
    QCOMPARE(ErrorBoxText(std::make_exception_ptr(ujson::NullPointerException("Null key"))),
             QStringLiteral("Null key."));
    QCOMPARE(ErrorBoxText(std::make_exception_ptr(42)), QStringLiteral("Unknown exception."));
  }
};

VANTORY_TEST_MAIN(ModelsTest)
#include "models_test.moc"
