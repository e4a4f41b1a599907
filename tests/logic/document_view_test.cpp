// The view of the shown document and the place in it: each change is heard of
// once, whether it comes from a find match, a reload or a load that was cancelled.
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "load/document_loader.h"
#include "logic_test_support.h"
#include "model/document_path.h"
#include "model/element_tree_model.h"
#include "view/document_view.h"

using vantory::DocumentLoader;
using vantory::DocumentView;
using vantory::PathStep;
using vantory::SearchMatch;

namespace {

constexpr char kDocument[] = R"({"a":{"b":[1,2,{"needle":true}]},"c":"needle","n":2})";

// Counts every signal of a view from its making on.
struct ViewSignals {
  explicit ViewSignals(DocumentView& view)
      : document(&view, &DocumentView::DocumentChanged),
        node(&view, &DocumentView::NodeChanged),
        row(&view, &DocumentView::RowChanged),
        match(&view, &DocumentView::MatchChanged),
        path(&view, &DocumentView::PathChanged) {}

  // "document node row match path", the number of emissions of each.
  QString Counts() const {
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(document.size())
        .arg(node.size())
        .arg(row.size())
        .arg(match.size())
        .arg(path.size());
  }

  QSignalSpy document;
  QSignalSpy node;
  QSignalSpy row;
  QSignalSpy match;
  QSignalSpy path;
};

// An array of n small objects: big enough that the parser checks for a cancel.
std::string LargeDocument(int n) {
  std::string text = "[";
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ',';
    text += R"({"id":)" + std::to_string(i) + R"(,"name":"item","tags":["a","b"]})";
  }
  return text + "]";
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write");
  file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return file.fileName();
}

}  // namespace

class DocumentViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    view_ = std::make_unique<DocumentView>();
    loader_ = std::make_unique<DocumentLoader>(*view_);
    QVERIFY(loader_->LoadText(kDocument));
  }
  void cleanup() {
    loader_.reset();
    view_.reset();
  }

  // A match in another node moves node, row and path at once: each once.
  void aFindMatchEmitsEachChangeOnce() {
    view_->SelectNode(0);
    ViewSignals heard(*view_);
    const SearchMatch match{{PathStep::Member("a"), PathStep::Member("b"), PathStep::Item(2),
                             PathStep::Member("needle")},
                            vantory::MatchPart::kKey};
    view_->GoToMatch(match);
    QCOMPARE(heard.Counts(), QStringLiteral("0 1 1 1 1"));
    QCOMPARE(vantory::JsonPathText(view_->Path()), QStringLiteral("$.a.b[2].needle"));
    QCOMPARE(view_->Shown()->Kind(view_->Tree().Tree().Node(view_->Node()).value),
             ujson::ValueKind::kObject);
    QCOMPARE(view_->Row(), 0);

    // What the panes answer with (the same node, the same row) is no change.
    view_->SelectNode(view_->Node());
    view_->SelectRow(0);
    QCOMPARE(heard.Counts(), QStringLiteral("0 1 1 1 1"));

    // A match back in the root moves node and row; the next one there only the
    // row. The search clearing its match leaves the place as it is.
    view_->GoToMatch({{PathStep::Member("c", 1)}, vantory::MatchPart::kValue});
    QCOMPARE(heard.Counts(), QStringLiteral("0 2 2 2 2"));
    view_->GoToMatch({{PathStep::Member("n", 2)}, vantory::MatchPart::kKey});
    QCOMPARE(heard.Counts(), QStringLiteral("0 2 3 3 3"));
    QCOMPARE(view_->Row(), 2);
    view_->ClearMatch();
    view_->ClearMatch();
    QCOMPARE(heard.Counts(), QStringLiteral("0 2 3 4 3"));
    QCOMPARE(vantory::JsonPathText(view_->Path()), QStringLiteral("$.n"));
  }

  // A row of the node shows its own path and marks its own lines.
  void aRowShowsItsPathAndLines() {
    view_->SelectNode(0);
    ViewSignals heard(*view_);
    view_->SelectRow(1);
    QCOMPARE(heard.Counts(), QStringLiteral("0 0 1 0 1"));
    QCOMPARE(vantory::JsonPathText(view_->Path()), QStringLiteral("$.c"));
    const vantory::LineSpan c = view_->RowLines(1);
    QVERIFY(c.first > 1);
    QCOMPARE(view_->RowLines(2), (vantory::LineSpan{c.first + 1, 1}));
    view_->SelectNode(-1);
    QCOMPARE(heard.Counts(), QStringLiteral("0 1 1 0 2"));
    QCOMPARE(view_->Row(), -1);
  }

  // A file shown is one change of document, then its top node is selected; a
  // reload selects again the node shown before, where the file still has it.
  void aReloadIsOneChangeAndKeepsThePlace() {
    const QString path = WriteFile(dir_, "doc.json", kDocument);
    QVERIFY(loader_->OpenFile(path));
    const int32_t top = view_->Tree().NodeOf(view_->TopIndex());
    QCOMPARE(view_->Node(), top);
    ViewSignals heard(*view_);
    QVERIFY(loader_->OpenFile(view_->File()));
    QCOMPARE(heard.Counts(), QStringLiteral("1 1 0 0 1"));
    QCOMPARE(view_->Node(), top);
    QCOMPARE(view_->File(), QFileInfo(path).absoluteFilePath());

    const QModelIndex a = view_->Tree().index(0, 0, view_->TopIndex());
    view_->SelectNode(view_->Tree().NodeOf(a));
    QCOMPARE(vantory::JsonPathText(view_->Path()), QStringLiteral("$.a"));
    QVERIFY(loader_->ReloadFile(view_->File()));
    QCOMPARE(vantory::JsonPathText(view_->Path()), QStringLiteral("$.a"));
    // A file changed on disk may move the member: it is found by its key.
    WriteFile(dir_, "doc.json", R"({"new":{},"a":{"b":[]}})");
    QVERIFY(loader_->ReloadFile(view_->File()));
    QCOMPARE(vantory::JsonPathText(view_->Path()), QStringLiteral("$.a"));
    // Gone from the file: the top node instead.
    WriteFile(dir_, "doc.json", R"({"x":{"b":[]}})");
    QVERIFY(loader_->ReloadFile(view_->File()));
    QCOMPARE(view_->Node(), view_->Tree().NodeOf(view_->TopIndex()));
    QCOMPARE(vantory::JsonPathText(view_->Path()), QStringLiteral("$"));
  }

  // The source window's text selects nothing.
  void theSourceWindowsTextSelectsNothing() {
    QVERIFY(loader_->LoadText(kDocument, {}, vantory::TopLevel::kObject));
    QCOMPARE(view_->Node(), -1);
    QVERIFY(loader_->LoadText(kDocument));
    QCOMPARE(view_->Node(), view_->Tree().NodeOf(view_->TopIndex()));
  }

  void aCancelledLoadEmitsNothingAboutTheDocument() {
    const ujson::TJSONDocument* shown = view_->Document().get();
    view_->SelectNode(0);
    loader_->SetBackgroundThreshold(0);
    ViewSignals heard(*view_);
    QSignalSpy cancelled(loader_.get(), &DocumentLoader::Cancelled);
    QSignalSpy ended(loader_.get(), &DocumentLoader::Ended);
    QVERIFY(!loader_->OpenFile(WriteFile(dir_, "big.json", LargeDocument(400000))));
    QVERIFY(loader_->Loading());
    loader_->Cancel();
    QVERIFY(ended.wait(60000));
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(heard.Counts(), QStringLiteral("0 0 0 0 0"));
    QCOMPARE(view_->Document().get(), shown);
    QCOMPARE(view_->Node(), 0);
  }

  // A syntax error is reported and keeps what was shown; releasing is one change.
  void aFailureKeepsTheDocumentAndReleaseIsOneChange() {
    ViewSignals heard(*view_);
    QSignalSpy failed(loader_.get(), &DocumentLoader::TextFailed);
    QVERIFY(!loader_->LoadText("[1,"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(heard.Counts(), QStringLiteral("0 0 0 0 0"));
    view_->Release();
    view_->Release();
    QCOMPARE(heard.Counts(), QStringLiteral("1 0 0 0 0"));
    QCOMPARE(view_->Tree().rowCount(), 0);
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<DocumentView> view_;
  std::unique_ptr<DocumentLoader> loader_;
};

VANTORY_TEST_MAIN(DocumentViewTest)
#include "document_view_test.moc"
