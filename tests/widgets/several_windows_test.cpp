// Several documents in one process: a window per file, each with its own
// document, and new windows that start empty.
#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_windows.h"
#include "main_window/frm_main.h"
#include "view/document_view.h"
#include "widget_test_fixture.h"

using vantory::MainWindows;
using vantory::TfrmMain;

namespace {

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

}  // namespace

class SeveralWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    a_ = WriteFile(dir_.filePath(QStringLiteral("a.json")), R"({"a":{"x":1}})");
    b_ = WriteFile(dir_.filePath(QStringLiteral("b.json")), R"([{"b":2},{"b":3}])");
    QVERIFY(!a_.isEmpty() && !b_.isEmpty());
  }

  void twoFilesOpenAtOnceEachWithItsOwnDocument() {
    MainWindows windows;
    windows.OpenFiles(windows.NewWindow(), {a_, b_});
    QCOMPARE(windows.Windows().size(), 2);
    TfrmMain* first = windows.Windows()[0];
    TfrmMain* second = windows.Windows()[1];
    QTRY_VERIFY(first->Document() != nullptr && second->Document() != nullptr);
    QCOMPARE(first->CurrentFile(), a_);
    QCOMPARE(second->CurrentFile(), b_);
    QVERIFY(first->Document() != second->Document());
    QVERIFY(first->windowTitle().startsWith(QStringLiteral("a.json")));
    QVERIFY(second->windowTitle().startsWith(QStringLiteral("b.json")));
    QVERIFY(first->pos() != second->pos());

    // A place chosen in one window leaves the other where it was.
    const int32_t before = second->View().Node();
    const QModelIndex member = first->ElementsModel().index(0, 0, first->View().TopIndex());
    first->View().SelectNode(first->ElementsModel().NodeOf(member));
    QCOMPARE(second->View().Node(), before);

    // Closing one leaves the other with its document.
    first->close();
    QTRY_COMPARE(windows.Windows().size(), 1);
    QCOMPARE(windows.Windows()[0]->CurrentFile(), b_);
  }

  // File > New Window gives an empty window; several files chosen in a
  // window open the first there and each other in a window of its own.
  void newWindowAndSeveralFilesChosen() {
    MainWindows windows;
    TfrmMain* first = windows.NewWindow();
    first->NewWindowAction->trigger();
    QCOMPARE(windows.Windows().size(), 2);
    TfrmMain* empty = windows.Windows()[1];
    QVERIFY(empty->Document() == nullptr);
    QVERIFY(empty->isVisible());

    empty->OpenFiles({a_, b_});
    QCOMPARE(windows.Windows().size(), 3);
    QCOMPARE(empty->CurrentFile(), a_);
    QTRY_COMPARE(windows.Windows()[2]->CurrentFile(), b_);
    QVERIFY(first->Document() == nullptr);
  }

 private:
  QTemporaryDir dir_;
  QString a_;
  QString b_;
};

VANTORY_TEST_MAIN(SeveralWindowsTest)
#include "several_windows_test.moc"
