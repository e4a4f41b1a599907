// The text pane over a node's lines made on demand: the same rows as over the
// whole text, the root of a large document shown without walking it, and
// copies as UTF-8 bytes with LF line ends that ask first when they are large.
#include <ujson/code_page.h>
#include <ujson/ujson.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/fonts.h"
#include "copy/clipboard_bytes.h"
#include "lines/indented_lines.h"
#include "model/element_tree_model.h"
#include "text_pane/text_pane_geometry.h"
#include "text_position_printer.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

namespace vantory {
namespace {

// Indented lines that record how many lines were made, and whether anyone
// asked for the whole text or its count.
class RecordingLines final : public LineSource {
 public:
  RecordingLines(const ujson::TJSONDocument& document, IndentedLineIndex& index)
      : lines_(document, index) {}

  int64_t LineCount() const override {
    ++count_calls;
    return lines_.LineCount();
  }
  std::string Line(int64_t index) const override {
    ++made;
    return lines_.Line(index);
  }
  void AppendLines(int64_t first, int64_t count, std::size_t max_bytes,
                   std::vector<std::string>& lines) const override {
    const std::size_t before = lines.size();
    lines_.AppendLines(first, count, max_bytes, lines);
    made += static_cast<int64_t>(lines.size() - before);
  }
  bool WriteLines(int64_t first, int64_t count, const TextSink& sink) const override {
    ++writes;
    return lines_.WriteLines(first, count, sink);
  }
  int64_t LinesSoFar() const override { return lines_.LinesSoFar(); }
  bool CountSome(int64_t work) override { return lines_.CountSome(work); }

  mutable int64_t made = 0;
  mutable int count_calls = 0;
  mutable int writes = 0;

 private:
  IndentedLines lines_;
};

// {"m0": {"a": 0, "b": "x"}, ...}: four lines a member, and the braces.
std::string Members(int count) {
  std::string text = "{";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += (i > 0 ? ", \"m" : "\"m") + n + "\": {\"a\": " + n + ", \"b\": \"x\"}";
  }
  return text + "}";
}

QByteArray ClipboardUtf8() {
  return QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain;charset=utf-8"));
}

}  // namespace

class TextPaneSourcesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
    QGuiApplication::clipboard()->clear();
  }
  void cleanup() { ujson::SetActiveCodePage(ujson::CodePage::kUtf8); }

  void plainAndIndentedTextsGiveTheSameRows() {
    std::string wide;  // ideographs of two cells each
    for (int i = 0; i < 40; ++i) wide += "\xE4\xB8\xAD";
    const auto document = ujson::TJSONDocument::Parse(
        R"({"long": ")" + std::string(300, 'a') + R"(", "wide": ")" + std::string(60, 'x') + wide +
        R"(", "list": [1, {"k": "caf\u00e9"}], "accents": ")" + std::string(150, 'e') +
        "\xC3\xA9\xC3\xA9" + R"("})");
    const std::string text = document->AsIndentedText(2);
    IndentedLineIndex index;
    TextPaneGeometry plain;
    TextPaneGeometry made;
    plain.SetText(text);
    made.SetSource(std::make_unique<IndentedLines>(*document, index));
    for (TextPaneGeometry* geometry : {&plain, &made}) {
      geometry->SetViewport(QSize(408, 102), 10, 8);  // 49 bytes a row, 10 rows
    }
    const TextRows& expected = plain.Rows();
    const TextRows& rows = made.Rows();
    QVERIFY(expected.RowCount() > 20);
    for (int64_t row = 0; row < expected.RowCount(); ++row) {
      QCOMPARE(rows.Row(row), expected.Row(row));
      QCOMPARE(rows.LineOfRow(row), expected.LineOfRow(row));
      QCOMPARE(rows.IsLastRowOfLine(row), expected.IsLastRowOfLine(row));
    }
    QCOMPARE(rows.RowCount(), expected.RowCount());
    QCOMPARE(made.End(), plain.End());
    const TextPosition inside{1, 120};
    QCOMPARE(rows.RowOf(inside), expected.RowOf(inside));

    // Straight to the end of a fresh pane: the last row sits at the bottom.
    TextPaneGeometry fresh;
    IndentedLineIndex fresh_index;
    fresh.SetSource(std::make_unique<IndentedLines>(*document, fresh_index));
    fresh.SetViewport(QSize(408, 102), 10, 8);
    fresh.FinishCount();
    fresh.ScrollTo(fresh.ScrollMaximum());
    QCOMPARE(fresh.TopRow() + fresh.VisibleRows(), expected.RowCount());
    QCOMPARE(fresh.Rows().Row(fresh.TopRow()), expected.Row(expected.RowCount() - 10));
  }

  void aHugeTextShowsItsFirstScreenFromAFewLines() {
    const auto document = ujson::TJSONDocument::Parse(Members(200'000));
    IndentedLineIndex index;
    auto source = std::make_unique<RecordingLines>(*document, index);
    const RecordingLines& recorded = *source;
    TextView view;
    view.setFont(TextFont());
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetLines(std::move(source));
    view.grab();
    QVERIFY(view.Counting());
    QVERIFY2(recorded.made <= 2 * PaneLines::kBatchLines,
             qPrintable(QString::number(recorded.made)));
    QCOMPARE(recorded.count_calls, 0);
    QCOMPARE(recorded.writes, 0);
    // Down the scroll bar as far as counted: again a screen's worth of lines is made.
    const int64_t before = recorded.made;
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    view.grab();
    QVERIFY(recorded.made - before <= 2 * PaneLines::kBatchLines);
    QTRY_VERIFY(!view.Counting());
    QCOMPARE(view.Lines().LineCount(), int64_t{800'002});
    QCOMPARE(view.verticalScrollBar()->maximum(), 800'002 - view.Geometry().VisibleRows());
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.CursorPosition(), (TextPosition{800'001, 1}));
    QCOMPARE(recorded.writes, 0);
  }

  // A copy written in the background has the cores to itself: the count
  // stops while it runs and goes on once it ends.
  void theCountWaitsWhileACopyIsWritten() {
    const auto document = ujson::TJSONDocument::Parse(Members(200'000));
    IndentedLineIndex index;
    std::atomic<bool> copy_may_end = false;
    TextView view;
    const auto end_copy = qScopeGuard([&] { copy_may_end = true; });
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetLines(std::make_unique<IndentedLines>(*document, index));
    const int64_t counted = view.Lines().LinesSoFar();
    QVERIFY(view.Clipboard().Copy(
        [&copy_may_end]() -> std::optional<QByteArray> {
          while (!copy_may_end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return QByteArray("copied");
        },
        true));
    QVERIFY(view.Clipboard().Writing());
    QTest::qWait(100);
    QCOMPARE(view.Lines().LinesSoFar(), counted);
    QVERIFY(view.Counting());
    copy_may_end = true;
    QTRY_VERIFY(!view.Counting());
    QCOMPARE(view.Lines().LineCount(), int64_t{800'002});
    QCOMPARE(ClipboardUtf8(), QByteArray("copied"));
  }

  // Page Down past what is counted, with no event between the keys to count
  // on: each key counts a little more, and Ctrl+End waits for the count.
  void pagingDownNeverFinishesTheCountAtOnce() {
    const auto document = ujson::TJSONDocument::Parse(Members(200'000));
    IndentedLineIndex index;
    TextView view;
    view.setFont(TextFont());
    view.resize(300, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetLines(std::make_unique<IndentedLines>(*document, index));
    const int64_t first_count = view.Lines().LinesSoFar();
    const int page = view.Geometry().VisibleRows() - 1;
    const int keys = static_cast<int>(first_count / page) + 50;
    for (int i = 0; i < keys; ++i) QTest::keyClick(&view, Qt::Key_PageDown);
    QVERIFY(view.Counting());
    QVERIFY(!index.KnownLines(&document->Root()).has_value());
    const TextPosition cursor = view.CursorPosition();
    QCOMPARE(cursor.line, int64_t{keys} * page);
    QVERIFY(view.TopLine() > first_count);
    // Line 4 m + 1 opens member m.
    const int64_t member = view.TopLine() / 4 + 1;
    const TextRows& rows = view.Geometry().Rows();
    QCOMPARE(rows.Row(rows.FirstRowOf(4 * member + 1)),
             std::string_view("  \"m" + std::to_string(member) + "\": {"));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.CursorPosition(), cursor);
    QTRY_COMPARE(view.CursorPosition(), (TextPosition{800'001, 1}));
    QCOMPARE(view.TopLine() + view.Geometry().VisibleRows(), int64_t{800'002});
  }

  void selectingTheRootOfALargeDocumentCountsItLater() {
    std::unique_ptr<TfrmMain> main;
    testing::CreateWindows(main);
    main->show();
    main->LoadDocument(QString::fromStdString(Members(200'000)));
    main->Elements->setCurrentIndex(main->ElementsModel().index(0, 0));
    main->Json->grab();
    QVERIFY(main->Json->Counting());
    QCOMPARE(main->Json->Geometry().Rows().Row(1), std::string_view("  \"m0\": {"));
    QTRY_VERIFY(!main->Json->Counting());
    QCOMPARE(main->Json->Lines().LineCount(), int64_t{800'002});
    // A small node is counted at once.
    main->Elements->setCurrentIndex(
        main->ElementsModel().index(0, 0, main->ElementsModel().index(0, 0)));
    QVERIFY(!main->Json->Counting());
    QCOMPARE(main->Json->Text(), std::string("{\r\n  \"a\": 0,\r\n  \"b\": \"x\"\r\n}"));
  }

  void copiesAreUtf8WithLfLineEnds() {
    ujson::SetActiveCodePage(ujson::CodePage::kWindows1252);
    TextView view;
    view.SetText("{\r\n  \"caf\xE9\": \"\x80\"\r\n}");
    view.SelectAll();
    view.Copy();
    const QByteArray utf8("{\n  \"caf\xC3\xA9\": \"\xE2\x82\xAC\"\n}");
    QCOMPARE(ClipboardUtf8(), utf8);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(utf8));

    ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
    const auto document = ujson::TJSONDocument::Parse(R"({"a": [1, 2], "é": "x"})");
    IndentedLineIndex index;
    view.SetLines(std::make_unique<IndentedLines>(*document, index));
    view.Select({1, 2}, {5, 6});
    view.Copy();
    QCOMPARE(ClipboardUtf8(), QByteArray("\"a\": [\n    1,\n    2\n  ],\n  \"\xC3\xA9\""));
    QCOMPARE(view.SelectedText(),
             QString::fromUtf8("\"a\": [\r\n    1,\r\n    2\r\n  ],\r\n  \"\xC3\xA9\""));
  }

  void lineEndsOfChunks_data() {
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF in one chunk") << QStringList{"a\r\nb"} << QByteArray("a\nb");
    QTest::newRow("CR LF across chunks") << QStringList{"a\r", "\nb"} << QByteArray("a\nb");
    QTest::newRow("a lone CR stays") << QStringList{"a\r", "b\rc"} << QByteArray("a\rb\rc");
    QTest::newRow("a CR at the very end stays") << QStringList{"a", "\r"} << QByteArray("a\r");
    QTest::newRow("empty chunks between") << QStringList{"a\r", "", "\n"} << QByteArray("a\n");
  }
  void lineEndsOfChunks() {
    QFETCH(QStringList, chunks);
    QFETCH(QByteArray, bytes);
    ClipboardBytes copy;
    for (const QString& chunk : chunks) copy.Append(chunk.toStdString());
    const std::unique_ptr<QMimeData> data(copy.TakeMimeData());
    QCOMPARE(data->data(QStringLiteral("text/plain")), bytes);
    QCOMPARE(data->data(QStringLiteral("text/plain;charset=utf-8")), bytes);
  }

  void aLargeCopyAsksFirst() {
    testing::RecordedBoxes boxes;
    TextView view;
    QCOMPARE(view.CopyQuestionBytes(), std::size_t{256} << 20);
    view.SetCopyQuestionBytes(16);
    view.SetText("0123456789\r\n0123456789\r\nend");
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    view.Select({0, 0}, {1, 3});  // 15 bytes: no question
    view.Copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0123456789\n012"));
    QVERIFY(boxes.boxes.empty());

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    view.SelectAll();
    view.Copy();  // "No", the default
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Copy more than 16 bytes to the clipboard?"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    MessageBoxes::SetNextQuestionAnswer(true);
    view.Copy();
    QCOMPARE(boxes.boxes.size(), std::size_t{2});
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0123456789\n0123456789\nend"));
  }
};

}  // namespace vantory

VANTORY_TEST_MAIN(vantory::TextPaneSourcesTest)
#include "text_pane_sources_test.moc"
