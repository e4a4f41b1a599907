// Both windows stay on the screen's available area, whatever the main window's
// place and the screen's size.
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/screen_fit.h"
#include "main_window/frm_main.h"
#include "source_window/frm_source.h"
#include "widget_test_fixture.h"
#include "window/screen_fit.h"

using vantory::FittedFrame;
using vantory::TfrmMain;
using vantory::TfrmSource;
using vantory::testing::WhenModal;

class WindowPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void framesAreFittedToTheAvailableArea_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    // A 1366 x 768 screen with a 40 px task bar along its bottom.
    QTest::newRow("inside stays") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
    QTest::newRow("below the edge moves up")
        << QRect(300, 600, 776, 541) << QRect(300, 728 - 541, 776, 541);
    QTest::newRow("right of the edge moves left")
        << QRect(1000, 0, 776, 541) << QRect(1366 - 776, 0, 776, 541);
    QTest::newRow("above and left move in") << QRect(-50, -10, 300, 200) << QRect(0, 0, 300, 200);
    QTest::newRow("larger than the area shrinks")
        << QRect(275, 275, 1872, 982) << QRect(0, 0, 1366, 728);
  }
  void framesAreFittedToTheAvailableArea() {
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    QCOMPARE(FittedFrame(frame, QRect(0, 0, 1366, 728)), expected);
  }

  void theSourceWindowStaysOnTheScreen() {
    TfrmMain main;
    auto* source = new TfrmSource(&main);
    main.SetSourceWindow(source);
    const QRect available = main.screen()->availableGeometry();
    // Centred over a main window near the bottom right corner, the source
    // window would reach past both edges.
    main.move(available.right() - 700, available.bottom() - 300);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QRect frame;
    QRect ok_button;
    WhenModal(source, [&] {
      frame = source->frameGeometry();
      ok_button = QRect(source->PngSpeedButton2->mapToGlobal(QPoint(0, 0)),
                        source->PngSpeedButton2->size());
      source->close();
    });
    source->ShowModal(main);
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())));
    QVERIFY(available.contains(ok_button));
  }

  // The fit places the outer frame: a client geometry set before the window
  // manager framed the window would land lower by the title bar, and a large
  // scale factor put the status bar below the screen that way.
  void theFitPlacesTheFrameNotTheClient() {
    QWidget window;
    const QRect available = window.screen()->availableGeometry();
    const QMargins frame(4, 30, 4, 4);
    window.setGeometry(available.left() + 10, available.bottom() - 100, 400, 300);
    vantory::FitToScreen(window, frame);
    const QRect expected = FittedFrame(
        QRect(available.left() + 10, available.bottom() - 100, 400, 300) + frame, available);
    QCOMPARE(window.pos(), expected.topLeft());
    QCOMPARE(window.size(), (expected - frame).size());
  }

  void theMainWindowIsBroughtOnTheScreen() {
    TfrmMain main;
    const QRect available = main.screen()->availableGeometry();
    QCOMPARE(main.pos(), QPoint(275, 275));  // its designed place, on this screen
    main.move(available.right() - 100, available.bottom() - 50);
    vantory::FitToScreen(main, vantory::FrameMargins(main));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(available.contains(main.frameGeometry()));
  }
};

VANTORY_TEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
