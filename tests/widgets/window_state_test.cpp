// The main window's own state: a long path that never widens it, Reload only
// for files, the tree's selection kept in sight on request, and its size,
// panes and Key column kept between runs.
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "main_window/dock_row.h"
#include "main_window/frm_main.h"
#include "main_window/window_state.h"
#include "model/element_tree_model.h"
#include "model/value_list_model.h"
#include "views/lazy_tree_view.h"
#include "widget_test_fixture.h"

using vantory::TfrmMain;

namespace {

// An object nested deep enough that its path is far wider than the window.
QString DeepDocument() {
  QString open;
  QString close;
  for (int i = 0; i < 80; ++i) {
    open += QStringLiteral("{\"level_%1_with_a_long_key\": ").arg(i);
    close += QStringLiteral("}");
  }
  return open + QStringLiteral("[1]") + close;
}

QModelIndex DeepestNode(TfrmMain& main) {
  const vantory::ElementTreeModel& model = main.ElementsModel();
  QModelIndex node = model.index(0, 0);
  while (model.rowCount(node) > 0) node = model.index(0, 0, node);
  return node;
}

}  // namespace

class WindowStateTest : public QObject {
  Q_OBJECT

 private slots:
  void aLongPathIsCutInTheMiddleAndKeepsTheWindowWidth() {
    TfrmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const int width = main.width();
    main.LoadDocument(DeepDocument());
    main.Elements->setCurrentIndex(DeepestNode(main));
    QCoreApplication::processEvents();
    QVERIFY(main.PathLabel->text().endsWith(QStringLiteral(".level_79_with_a_long_key")));
    QCOMPARE(main.width(), width);
    QVERIFY(main.PathLabel->minimumSizeHint().width() < width);
    QVERIFY(main.PathLabel->geometry().right() < width);
  }

  void reloadIsOnlyForFiles() {
    const QString file = WriteFile(QStringLiteral("one.json"), "{\"a\": 1}");
    TfrmMain main;
    QVERIFY(!main.ReloadAction->isEnabled());
    QVERIFY(main.OpenFile(file));
    QVERIFY(main.ReloadAction->isEnabled());
    QVERIFY(main.LoadDroppedText(QStringLiteral("[1, 2]")));
    QVERIFY(!main.ReloadAction->isEnabled());
  }

  // A file or a drop shows its top node at once; the source window's OK
  // selects nothing.
  void openingSelectsTheTopNodeButTheSourceWindowDoesNot() {
    const QString file = WriteFile(QStringLiteral("two.json"), "{\"a\": 1, \"b\": [2]}");
    TfrmMain main;
    QVERIFY(main.OpenFile(file));
    QCOMPARE(main.Elements->currentIndex(), main.ElementsModel().index(0, 0));
    QCOMPARE(main.ValuesModel().rowCount(), 2);
    main.LoadDocument(QStringLiteral("{\"c\": 3}"));
    QVERIFY(!main.Elements->currentIndex().isValid());
    QCOMPARE(main.ValuesModel().rowCount(), 0);
    QVERIFY(main.LoadDroppedText(QStringLiteral("[1, 2, 3]")));
    QCOMPARE(main.Elements->currentIndex(), main.ElementsModel().index(0, 0));
    QCOMPARE(main.ValuesModel().rowCount(), 3);
  }

  // The tree hides its selection without the focus unless the user keeps it
  // in sight; the choice is remembered.
  void theTreeSelectionCanStayVisibleWithoutFocus() {
    const auto hidden = [](const TfrmMain& main) {
      const QPalette palette = main.Elements->palette();
      return palette.color(QPalette::Inactive, QPalette::Highlight) ==
             palette.color(QPalette::Active, QPalette::Base);
    };
    {
      TfrmMain main;
      QVERIFY(!main.KeepSelectionAction->isChecked());
      QVERIFY(hidden(main));
      main.KeepSelectionAction->setChecked(true);
      QVERIFY(!hidden(main));
    }
    TfrmMain again;
    QVERIFY(again.KeepSelectionAction->isChecked());
    QVERIFY(!hidden(again));
    again.KeepSelectionAction->setChecked(false);
    QVERIFY(hidden(again));
  }

  void aFirstStartOpensAsDesigned() {
    QSettings settings(dir_.filePath(QStringLiteral("first.ini")), QSettings::IniFormat);
    TfrmMain main;
    QVERIFY(!vantory::RestoreWindowState(settings, main));
    QCOMPARE(main.size(), QSize(920, 455));
    QCOMPARE(main.Panes->PaneWidth(0), 256);
    QCOMPARE(main.Panes->PaneWidth(1), 302);
  }

  void sizePanesAndKeyColumnAreKept() {
    QSettings settings(dir_.filePath(QStringLiteral("kept.ini")), QSettings::IniFormat);
    {
      TfrmMain main;
      main.show();
      QVERIFY(QTest::qWaitForWindowExposed(&main));
      main.setGeometry(100, 120, 1000, 600);
      main.Panes->SetPaneWidth(0, 180);
      main.Panes->SetPaneWidth(1, 340);
      main.Values->header()->resizeSection(vantory::ValueListModel::kKeyColumn, 140);
      vantory::SaveWindowState(settings, main);
    }
    TfrmMain main;
    QVERIFY(vantory::RestoreWindowState(settings, main));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QCOMPARE(main.size(), QSize(1000, 600));
    QCOMPARE(main.Panes->PaneWidth(0), 180);
    QCOMPARE(main.Panes->PaneWidth(1), 340);
    QCOMPARE(main.Values->header()->sectionSize(vantory::ValueListModel::kKeyColumn), 140);
  }

 private:
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    return path;
  }

  QTemporaryDir dir_;
};

VANTORY_TEST_MAIN(WindowStateTest)
#include "window_state_test.moc"
