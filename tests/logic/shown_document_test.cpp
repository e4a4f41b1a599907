// A parsed document walked through handles gives what its values give, and
// the view hands out the document it shows that way.
#include <ujson/ujson.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "document/parsed_document.h"
#include "logic_test_support.h"
#include "view/document_view.h"

using vantory::ChildRef;
using vantory::ParsedDocument;
using vantory::ValueHandle;

namespace {

// Compares the walk through handles with the values, depth first without
// recursion, so that deep nesting cannot overflow the test's stack.
void CompareWalk(const ParsedDocument& shown, const ujson::TZAbstractObject* top) {
  std::vector<const ujson::TZAbstractObject*> pending{top};
  while (!pending.empty()) {
    const ujson::TZAbstractObject* value = pending.back();
    pending.pop_back();
    const ValueHandle handle = ParsedDocument::HandleOf(value);
    QCOMPARE(ParsedDocument::ValueOf(handle), value);
    QCOMPARE(shown.ReadValue(handle).value, value);
    QCOMPARE(shown.Kind(handle), value == nullptr ? ujson::ValueKind::kNull : value->Kind());
    const int32_t count = value == nullptr ? 0 : ujson::ChildCount(*value);
    QCOMPARE(shown.Count(handle), static_cast<std::size_t>(count));
    const auto* object = value == nullptr ? nullptr : value->As<ujson::TJSONObject>();
    ChildRef next;
    for (int32_t i = 0; i < count; ++i) {
      const ChildRef child = shown.Child(handle, static_cast<std::size_t>(i));
      if (i > 0)
        next = shown.NextChild(handle, next);
      else
        next = child;
      QCOMPARE(child.index, static_cast<std::size_t>(i));
      QCOMPARE(next.index, child.index);
      QVERIFY(next.value == child.value);
      QCOMPARE(ParsedDocument::ValueOf(child.value), ujson::ChildAt(*value, i));
      QCOMPARE(shown.Key(handle, child), object == nullptr ? std::string_view() : object->KeyAt(i));
      pending.push_back(ujson::ChildAt(*value, i));
    }
  }
}

std::string DeepText(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') + "1" +
         std::string(static_cast<std::size_t>(levels), ']');
}

}  // namespace

class ShownDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void WalkMatchesTheValues_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("scalar") << QByteArray("12.50");
    QTest::newRow("every kind") << QByteArray(
        R"({"o":{"a":1},"l":[true,false,null],"s":"x","i":-3,"d":1e400,"e":{},"z":[]})");
    QTest::newRow("escaped and non-ASCII keys")
        << QByteArray("{\"a\\\"b\":1,\"\\u00e9\":2,\"\xE2\x82\xAC\":[{\"\":3}]}");
    QTest::newRow("repeated keys") << QByteArray(R"({"k":1,"k":2})");
    QTest::newRow("absent items") << QByteArray("[1,,2,]");
    QTest::newRow("sequence") << QByteArray("{\"a\":1}\n[2,3]\n\"s\"\n");
    QTest::newRow("deep nesting") << QByteArray::fromStdString(DeepText(5000));
  }
  void WalkMatchesTheValues() {
    QFETCH(QByteArray, json);
    const std::shared_ptr<const ujson::TJSONDocument> document =
        ujson::TJSONDocument::Parse(json.toStdString());
    const ParsedDocument shown(document);
    QCOMPARE(shown.Parsed(), document.get());
    QCOMPARE(shown.IsSequence(), document->IsSequence());
    QCOMPARE(ParsedDocument::ValueOf(shown.Root()), &document->Root());
    CompareWalk(shown, &document->Root());
  }

  void ViewShowsTheDocumentThroughHandles() {
    vantory::DocumentView view;
    QVERIFY(view.Shown() == nullptr);
    auto document = ujson::TJSONDocument::Parse(R"({"a":[1,2]})");
    const ujson::TZAbstractObject* root = &document->Root();
    view.Show(std::move(document), vantory::ElementTree(), QString());
    QVERIFY(view.Shown() != nullptr);
    QCOMPARE(view.Shown()->Parsed(), view.Document().get());
    QCOMPARE(ParsedDocument::ValueOf(view.Shown()->Root()), root);
    view.Release();
    QVERIFY(view.Shown() == nullptr);
  }

  void GrownSequenceIsShownThroughHandles() {
    vantory::DocumentView view;
    auto document = ujson::TJSONDocument::Parse("{\"a\":1}\n{\"b\":2}\n");
    view.Show(std::move(document), vantory::ElementTree(), QString());
    view.Grow(ujson::TJSONDocument::Parse("{\"a\":1}\n{\"b\":2}\n{\"c\":3}\n"));
    QCOMPARE(view.Shown()->Parsed(), view.Document().get());
    QCOMPARE(view.Shown()->Count(view.Shown()->Root()), std::size_t{3});
    view.Release();
    QVERIFY(view.Shown() == nullptr);
  }
};

VANTORY_TEST_MAIN(ShownDocumentTest)
#include "shown_document_test.moc"
