// Back and forward through the nodes the view went to: every way of reaching a
// node is recorded, a new document starts afresh, and a reread file keeps the
// places it still has.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "load/document_loader.h"
#include "logic_test_support.h"
#include "model/document_path.h"
#include "model/tree_navigation.h"
#include "view/document_view.h"

using vantory::DocumentLoader;
using vantory::DocumentPath;
using vantory::DocumentView;
using vantory::PathStep;

namespace {

constexpr char kDocument[] =
    R"({"a":{"b":[1,2,{"needle":true}]},"c":"needle","n":2,"d":[{"e":1}]})";

enum class Move { kSelect, kMatch, kParent, kBack, kForward };

struct Step {
  Move move;
  DocumentPath path;  // the node to select, or the match to go to
  const char* expected;
  bool moved = true;  // what Back or Forward answers
};

QString NodePathText(const DocumentView& view) {
  return vantory::JsonPathText(vantory::NodePath(view.Tree().Tree(), view.Node()));
}

QString WriteFile(const QTemporaryDir& dir, const std::string& bytes) {
  QFile file(dir.filePath(QStringLiteral("doc.json")));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write");
  file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return file.fileName();
}

}  // namespace

class ViewHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    view_ = std::make_unique<DocumentView>();
    loader_ = std::make_unique<DocumentLoader>(*view_);
  }
  void cleanup() {
    loader_.reset();
    view_.reset();
  }

  void stepsBackAndForward() {
    QVERIFY(loader_->LoadText(kDocument));
    const auto a = PathStep::Member("a");
    const auto d = PathStep::Member("d", 3);
    const std::vector<Step> steps = {
        {Move::kBack, {}, "$", false},
        {Move::kSelect, {a}, "$.a"},
        {Move::kSelect, {a, PathStep::Member("b")}, "$.a.b"},
        // A find match records the node that shows it.
        {Move::kMatch, {d, PathStep::Item(0), PathStep::Member("e")}, "$.d[0]"},
        {Move::kParent, {}, "$.d"},
        {Move::kBack, {}, "$.d[0]"},
        {Move::kBack, {}, "$.a.b"},
        {Move::kBack, {}, "$.a"},
        {Move::kBack, {}, "$"},
        {Move::kBack, {}, "$", false},
        {Move::kForward, {}, "$.a"},
        {Move::kForward, {}, "$.a.b"},
        // A new place drops those ahead.
        {Move::kSelect, {d}, "$.d"},
        {Move::kForward, {}, "$.d", false},
        {Move::kBack, {}, "$.a.b"},
        // The node shown already is no new place.
        {Move::kSelect, {a, PathStep::Member("b")}, "$.a.b"},
        {Move::kForward, {}, "$.d"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      bool moved = true;
      switch (step.move) {
        case Move::kSelect:
          view_->SelectNode(vantory::NodeAtPath(view_->Tree().Tree(), step.path));
          break;
        case Move::kMatch:
          view_->GoToMatch({step.path, vantory::MatchPart::kKey});
          break;
        case Move::kParent:
          view_->SelectNode(vantory::ParentNode(view_->Tree().Tree(), view_->Node()));
          break;
        case Move::kBack:
          moved = view_->GoBack();
          break;
        case Move::kForward:
          moved = view_->GoForward();
          break;
      }
      const QByteArray where = QByteArray("step ") + QByteArray::number(qsizetype(i));
      QVERIFY2(NodePathText(*view_) == QLatin1String(step.expected),
               (where + ": " + NodePathText(*view_).toUtf8()).constData());
      QVERIFY2(moved == step.moved, where.constData());
    }
  }

  // Rereading the file keeps the places that are still there; another
  // document forgets them all.
  void aRereadKeepsThePlacesStillThere() {
    const QString file = WriteFile(dir_, kDocument);
    QVERIFY(loader_->OpenFile(file));
    const auto a = PathStep::Member("a");
    for (const DocumentPath& path :
         {DocumentPath{a}, {a, PathStep::Member("b")}, {PathStep::Member("d", 3)}}) {
      view_->SelectNode(vantory::NodeAtPath(view_->Tree().Tree(), path));
    }
    // "b" is gone, and "d" moved to another position: places are kept by key.
    WriteFile(dir_, R"({"a":{"x":1},"d":[{"e":1}]})");
    QVERIFY(loader_->ReloadFile(file));
    QCOMPARE(NodePathText(*view_), QStringLiteral("$.d"));
    QVERIFY(!view_->CanGoForward());
    QVERIFY(view_->GoBack());
    QCOMPARE(NodePathText(*view_), QStringLiteral("$.a"));
    QVERIFY(loader_->ReloadFile(file));
    QCOMPARE(NodePathText(*view_), QStringLiteral("$.a"));
    QVERIFY(view_->GoBack());
    QVERIFY(!view_->GoBack());
    QCOMPARE(NodePathText(*view_), QStringLiteral("$"));
    QVERIFY(view_->CanGoForward());

    QVERIFY(loader_->LoadText(kDocument));
    QVERIFY(!view_->CanGoBack());
    QVERIFY(!view_->CanGoForward());
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<DocumentView> view_;
  std::unique_ptr<DocumentLoader> loader_;
};

VANTORY_TEST_MAIN(ViewHistoryTest)
#include "view_history_test.moc"
