// Text beyond ASCII, in keys and strings, through a load into every pane, in
// both code pages a system may run in.
#include <ujson/code_page.h>

#include <QByteArray>
#include <QStringList>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <string>

#include "common/code_page_scope.h"
#include "main_window/frm_main.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::TfrmMain;

namespace {

// "é", "€", CJK, an emoji and a right-to-left word, raw and as escapes.
const QString kDocument = QStringLiteral(
    u"{\"café\":\"€ 5\",\"中文\":{\"😀\":\"שלום\"},\"שלום\":[\"é\",{\"€\":\"中\"}],"
    u"\"esc\":\"\\u00e9\\u20AC\\u4e2d\\ud83d\\ude00\"}");

QByteArray Bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// "key: value" per row of the list; "key" alone when the row has no value.
QStringList Rows(const vantory::ValueListModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    QString text = model.index(row, 0).data().toString();
    const QVariant value = model.index(row, 1).data();
    if (value.isValid()) text += QStringLiteral(": ") + value.toString();
    rows << text;
  }
  return rows;
}

QStringList Captions(const QAbstractItemModel& model, const QModelIndex& parent) {
  QStringList captions;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    captions << model.index(row, 0, parent).data().toString();
  }
  return captions;
}

}  // namespace

class NonAsciiTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    main_ = std::make_unique<TfrmMain>();
    main_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
  }
  void cleanup() { main_.reset(); }

  void everyPaneShowsTheText_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QStringList>("captions");  // the root's children, then Element nodes
    QTest::addColumn<QStringList>("rootRows");
    QTest::addColumn<QStringList>("innerRows");  // of the root's first child
    QTest::addColumn<QByteArray>("rootBytes");   // the text pane, byte for byte
    QTest::addColumn<QString>("rootText");       // the same as the user reads it
    QTest::addColumn<QByteArray>("innerBytes");

    QTest::newRow("UTF-8")
        << static_cast<int>(ujson::CodePage::kUtf8)
        << QStringList{QStringLiteral("中文"), QStringLiteral("שלום"), QStringLiteral("Element 2")}
        << QStringList{QStringLiteral("café: € 5"), QStringLiteral("中文: <Object>"),
                       QStringLiteral("שלום: <Array>"), QStringLiteral("esc: é€中😀")}
        << QStringList{QStringLiteral("😀: שלום")}
        << QByteArray(
               "{\r\n"
               "  \"caf\xC3\xA9\": \"\xE2\x82\xAC 5\",\r\n"
               "  \"\xE4\xB8\xAD\xE6\x96\x87\": {\"\xF0\x9F\x98\x80\": "
               "\"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\"},\r\n"
               "  \"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\": [\r\n"
               "    \"\xC3\xA9\",\r\n"
               "    {\"\xE2\x82\xAC\": \"\xE4\xB8\xAD\"}\r\n"
               "  ],\r\n"
               "  \"esc\": \"\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80\"\r\n"
               "}")
        << QStringLiteral(
               u"{\r\n"
               u"  \"café\": \"€ 5\",\r\n"
               u"  \"中文\": {\"😀\": \"שלום\"},\r\n"
               u"  \"שלום\": [\r\n"
               u"    \"é\",\r\n"
               u"    {\"€\": \"中\"}\r\n"
               u"  ],\r\n"
               u"  \"esc\": \"é€中😀\"\r\n"
               u"}")
        << QByteArray("{\"\xF0\x9F\x98\x80\": \"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\"}");

    // Windows-1252 holds "é" and "€"; every other character is "?" per UTF-16
    // code unit, so the emoji becomes "??".
    QTest::newRow("Windows-1252") << static_cast<int>(ujson::CodePage::kWindows1252)
                                  << QStringList{QStringLiteral("??"), QStringLiteral("????"),
                                                 QStringLiteral("Element 2")}
                                  << QStringList{QStringLiteral("café: € 5"),
                                                 QStringLiteral("??: <Object>"),
                                                 QStringLiteral("????: <Array>"),
                                                 QStringLiteral("esc: é€???")}
                                  << QStringList{QStringLiteral("??: ????")}
                                  << QByteArray(
                                         "{\r\n"
                                         "  \"caf\xE9\": \"\x80 5\",\r\n"
                                         "  \"??\": {\"??\": \"????\"},\r\n"
                                         "  \"????\": [\r\n"
                                         "    \"\xE9\",\r\n"
                                         "    {\"\x80\": \"?\"}\r\n"
                                         "  ],\r\n"
                                         "  \"esc\": \"\xE9\x80???\"\r\n"
                                         "}")
                                  << QStringLiteral(
                                         u"{\r\n"
                                         u"  \"café\": \"€ 5\",\r\n"
                                         u"  \"??\": {\"??\": \"????\"},\r\n"
                                         u"  \"????\": [\r\n"
                                         u"    \"é\",\r\n"
                                         u"    {\"€\": \"?\"}\r\n"
                                         u"  ],\r\n"
                                         u"  \"esc\": \"é€???\"\r\n"
                                         u"}")
                                  << QByteArray("{\"??\": \"????\"}");
  }

  void everyPaneShowsTheText() {
    QFETCH(int, codePage);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, rootRows);
    QFETCH(QStringList, innerRows);
    QFETCH(QByteArray, rootBytes);
    QFETCH(QString, rootText);
    QFETCH(QByteArray, innerBytes);
    const ujson::CodePageScope scope(static_cast<ujson::CodePage>(codePage));

    main_->LoadDocument(kDocument);
    QVERIFY(main_->Document() != nullptr);
    const auto& tree = main_->ElementsModel();
    const QModelIndex top = tree.index(0, 0);
    QCOMPARE(top.data().toString(), QStringLiteral("JSON Object"));
    const QModelIndex array = tree.index(1, 0, top);
    QCOMPARE(Captions(tree, top) + Captions(tree, array), captions);

    main_->Elements->setCurrentIndex(top);
    QCOMPARE(Rows(main_->ValuesModel()), rootRows);
    QCOMPARE(Bytes(main_->Json->Text()), rootBytes);
    main_->Json->SelectAll();
    QCOMPARE(main_->Json->SelectedText(), rootText);

    main_->Elements->setCurrentIndex(tree.index(0, 0, top));
    QCOMPARE(Rows(main_->ValuesModel()), innerRows);
    QCOMPARE(Bytes(main_->Json->Text()), innerBytes);
  }

 private:
  std::unique_ptr<TfrmMain> main_;
};

VANTORY_TEST_MAIN(NonAsciiTest)
#include "non_ascii_test.moc"
