// The find bar, offscreen: typing, stepping with wrap-around, closing and
// opening again, match case, and counting a large document between events.
#include <ujson/ujson.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>

#include "main_window/find/find_bar.h"
#include "model/document_path.h"
#include "widget_test_fixture.h"

using vantory::FindBar;

namespace {

constexpr char kDocument[] =
    R"({"a":{"b":[1,2,{"needle":1}]},"c":"needle","d":[{"e":"NEEDLE"}],"f":0})";

QString CurrentPath(const FindBar& bar) {
  const auto match = bar.CurrentMatch();
  return match ? vantory::JsonPathText(match->path) : QStringLiteral("none");
}

QString LastChosenPath(const QSignalSpy& spy) {
  return vantory::JsonPathText(spy.last().at(0).value<vantory::SearchMatch>().path);
}

}  // namespace

class FindBarTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    document_ = ujson::JSONTokener(kDocument).ReadValue();
    // In a window, as in the program, so that closing the bar leaves the window active.
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    layout->addWidget(new QLineEdit(window_.get()));
    bar_ = new FindBar(window_.get());
    layout->addWidget(bar_);
    bar_->hide();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    bar_->SetDocument(document_.get());
    bar_->Open();
    QVERIFY(bar_->Edit->hasFocus());
  }
  void cleanup() {
    window_.reset();
    document_.reset();
  }

  void typingGoesToTheFirstMatch() {
    QSignalSpy chosen(bar_, &FindBar::MatchChosen);
    QTest::keyClicks(bar_->Edit, QStringLiteral("needle"));
    QVERIFY(chosen.count() > 0);
    QCOMPARE(LastChosenPath(chosen), QStringLiteral("$.a.b[2].needle"));
    QCOMPARE(chosen.last().at(0).value<vantory::SearchMatch>().part, vantory::MatchPart::kKey);
    QCOMPARE(bar_->Status->text(), QStringLiteral("1 of 3"));
    QVERIFY(bar_->Edit->hasFocus());
  }

  void stepsWrapAroundBothWays() {
    QTest::keyClicks(bar_->Edit, QStringLiteral("needle"));
    QSignalSpy chosen(bar_, &FindBar::MatchChosen);
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
      QTest::keyClick(bar_->Edit, static_cast<Qt::Key>(key), modifiers);
      return QStringLiteral("%1 %2").arg(bar_->Status->text(), CurrentPath(*bar_));
    };
    QCOMPARE(press(Qt::Key_Return), QStringLiteral("2 of 3 $.c"));
    QCOMPARE(press(Qt::Key_F3), QStringLiteral("3 of 3 $.d[0].e"));
    QCOMPARE(press(Qt::Key_Enter), QStringLiteral("1 of 3 $.a.b[2].needle"));
    QCOMPARE(press(Qt::Key_Return, Qt::ShiftModifier), QStringLiteral("3 of 3 $.d[0].e"));
    QCOMPARE(press(Qt::Key_F3, Qt::ShiftModifier), QStringLiteral("2 of 3 $.c"));
    QCOMPARE(chosen.count(), 5);
    QCOMPARE(LastChosenPath(chosen), QStringLiteral("$.c"));
    bar_->NextButton->click();
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("$.d[0].e"));
    bar_->PreviousButton->click();
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("$.c"));
  }

  // Ctrl+F, "needle", Escape; then Ctrl+F, F3, Escape gives the second match.
  void escapeClosesAndOpeningKeepsTheMatch() {
    QTest::keyClicks(bar_->Edit, QStringLiteral("needle"));
    QSignalSpy closed(bar_, &FindBar::Closed);
    QTest::keyClick(bar_->Edit, Qt::Key_Escape);
    QVERIFY(!bar_->isVisible());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("$.a.b[2].needle"));
    bar_->Open();
    QVERIFY(bar_->Edit->hasFocus());
    QCOMPARE(bar_->Edit->text(), QStringLiteral("needle"));
    QCOMPARE(bar_->Edit->selectedText(), QStringLiteral("needle"));
    QCOMPARE(bar_->Status->text(), QStringLiteral("1 of 3"));
    QTest::keyClick(bar_->Edit, Qt::Key_F3);
    QTest::keyClick(bar_->Edit, Qt::Key_Escape);
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("$.c"));
  }

  void matchCaseSearchesAgain() {
    QTest::keyClicks(bar_->Edit, QStringLiteral("NEEDLE"));
    QCOMPARE(bar_->Status->text(), QStringLiteral("1 of 3"));
    bar_->MatchCaseBox->setChecked(true);
    QCOMPARE(bar_->Status->text(), QStringLiteral("1 of 1"));
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("$.d[0].e"));
  }

  void noMatch() {
    QSignalSpy cleared(bar_, &FindBar::MatchCleared);
    QTest::keyClicks(bar_->Edit, QStringLiteral("zz"));
    QCOMPARE(cleared.count(), 2);
    QCOMPARE(bar_->Status->text(), QStringLiteral("No match"));
    QSignalSpy chosen(bar_, &FindBar::MatchChosen);
    QTest::keyClick(bar_->Edit, Qt::Key_F3);
    QTest::keyClick(bar_->Edit, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("none"));
    bar_->Edit->clear();
    QCOMPARE(bar_->Status->text(), QString());
  }

  // A new document while the bar is hidden is searched when it opens, not before.
  void aNewDocumentWhileHidden() {
    QTest::keyClicks(bar_->Edit, QStringLiteral("needle"));
    QTest::keyClick(bar_->Edit, Qt::Key_Escape);
    const ujson::ValuePtr other = ujson::JSONTokener(R"(["x","needle"])").ReadValue();
    QSignalSpy chosen(bar_, &FindBar::MatchChosen);
    bar_->SetDocument(other.get());
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("none"));
    bar_->Open();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("$[1]"));
    bar_->SetDocument(nullptr);
    QCOMPARE(bar_->Status->text(), QString());
  }

  // Counting goes on between events after the first match is shown; stepping
  // back from the first match needs the last one, so it finishes the count.
  void countsALargeDocumentBetweenEvents() {
    constexpr int kItems = 200000;
    std::string json = "[";
    for (int i = 0; i < kItems; ++i) json += R"({"id":1,"word":"needle","more":[1,2,3]},)";
    json += "0]";
    const ujson::ValuePtr large = ujson::JSONTokener(json).ReadValue();
    bar_->SetDocument(large.get());
    QTest::keyClicks(bar_->Edit, QStringLiteral("needle"));
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("$[0].word"));
    QTRY_VERIFY_WITH_TIMEOUT(!bar_->Counting(), 60000);
    QCOMPARE(bar_->MatchCount(), kItems);
    QCOMPARE(bar_->Status->text(), QStringLiteral("1 of 200000"));

    bar_->Edit->setText(QStringLiteral("word"));
    QTest::keyClick(bar_->Edit, Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(!bar_->Counting());
    QCOMPARE(bar_->Status->text(), QStringLiteral("200000 of 200000"));
    QCOMPARE(CurrentPath(*bar_), QStringLiteral("$[199999].word"));
    bar_->SetDocument(document_.get());
  }

 private:
  ujson::ValuePtr document_;
  std::unique_ptr<QWidget> window_;
  FindBar* bar_ = nullptr;  // owned by window_
};

VANTORY_TEST_MAIN(FindBarTest)
#include "find_bar_test.moc"
