// Reading comfort in the window: syntax colours that follow the palette and
// give way to the selection, zoom of the three panes from the keys and the
// wheel, and zoom, text font and wrapping kept across a restart.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <string>

#include "colour/syntax_palette.h"
#include "main_window/reading_settings.h"
#include "source_window/large_source_view.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"
#include "widget_test_fixture.h"

using vantory::SyntaxPalette;
using vantory::TextView;
using vantory::TfrmMain;

namespace {

bool Shows(QWidget& widget, const QColor& colour) {
  const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

QPalette DarkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(25, 25, 25));
  palette.setColor(QPalette::Text, QColor(230, 230, 230));
  palette.setColor(QPalette::Window, QColor(45, 45, 45));
  palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
  return palette;
}

void SendCtrlWheel(QWidget& viewport, int delta) {
  QWheelEvent wheel(QPointF(10, 10), viewport.mapToGlobal(QPointF(10, 10)), QPoint(),
                    QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&viewport, &wheel);
}

}  // namespace

class ReadingSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QSettings().remove(QStringLiteral("View")); }
  void cleanup() { QSettings().remove(QStringLiteral("View")); }

  void coloursFollowThePaletteAndGiveWayToTheSelection() {
    TextView view;
    view.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 14));
    view.resize(400, 200);
    view.SetText("{\"key\": 12}");
    const SyntaxPalette& light = SyntaxPalette::Light();
    const SyntaxPalette& dark = SyntaxPalette::Dark();
    QVERIFY(Shows(view, light.key));
    QVERIFY(Shows(view, light.number));
    view.setPalette(DarkPalette());
    QVERIFY(Shows(view, dark.key));
    QVERIFY(!Shows(view, light.key));
    // A selection (how a find match and an error are shown) paints over the colours.
    view.SelectAll();
    QVERIFY(!Shows(view, dark.key));
    QVERIFY(Shows(view, view.palette().color(QPalette::Inactive, QPalette::HighlightedText)));
  }

  void keysAndTheWheelZoomTheThreePanesTogether() {
    std::unique_ptr<TfrmMain> main;
    vantory::testing::CreateWindows(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    const qreal tree = main->Elements->font().pointSizeF();
    const qreal list = main->Values->font().pointSizeF();
    const qreal text = main->Json->font().pointSizeF();
    auto zoomed_by = [&](qreal steps) {
      return main->Elements->font().pointSizeF() == tree + steps &&
             main->Values->font().pointSizeF() == list + steps &&
             main->Json->font().pointSizeF() == text + steps;
    };
    main->Json->setFocus();
    QTest::keyClick(main->Json, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(main->Json, Qt::Key_Equal, Qt::ControlModifier);
    QVERIFY(zoomed_by(2));
    QTest::keyClick(main->Json, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(zoomed_by(1));
    SendCtrlWheel(*main->Elements->viewport(), 2 * QWheelEvent::DefaultDeltasPerStep);
    QVERIFY(zoomed_by(3));
    SendCtrlWheel(*main->Json->viewport(), -QWheelEvent::DefaultDeltasPerStep);
    QVERIFY(zoomed_by(2));
    QTest::keyClick(main->Json, Qt::Key_0, Qt::ControlModifier);
    QVERIFY(zoomed_by(0));
  }

  void zoomFontAndWrapAreKeptAcrossARestart() {
    const QFont chosen(QStringLiteral("DejaVu Sans Mono"), 13);
    qreal tree = 0;
    {
      std::unique_ptr<TfrmMain> main;
      vantory::testing::CreateWindows(main);
      tree = main->Elements->font().pointSizeF();
      QVERIFY(main->Json->Wraps());
      main->Reading->ZoomInAction->trigger();
      main->Reading->ZoomInAction->trigger();
      main->Reading->SetTextFont(chosen);
      main->Reading->WrapAction->trigger();
      QVERIFY(!main->Json->Wraps());
    }
    std::unique_ptr<TfrmMain> main;
    vantory::TfrmSource* source = vantory::testing::CreateWindows(main);
    QCOMPARE(main->Reading->Zoom(), 2);
    QCOMPARE(main->Elements->font().pointSizeF(), tree + 2);
    QCOMPARE(main->Json->font().family(), chosen.family());
    QCOMPARE(main->Json->font().pointSizeF(), 15.0);
    // The source window takes the font but not the panes' zoom.
    QCOMPARE(source->Json->font().pointSizeF(), 13.0);
    QCOMPARE(source->LargeJson->View->font().pointSizeF(), 13.0);
    QVERIFY(!main->Json->Wraps());
    QVERIFY(!main->Reading->WrapAction->isChecked());
  }

  // Without wrapping a line still lays out no more than a row's worth at a time.
  void anUnwrappedHugeLineIsCutIntoBoundedRows() {
    TextView view;
    view.resize(300, 200);
    view.SetWrap(false);
    view.SetText(std::string(1'000'000, '7'));
    const auto columns = vantory::TextPaneGeometry::kUnwrappedColumns;
    QCOMPARE(view.RowsOfLine(0), static_cast<int>((1'000'000 + columns - 1) / columns));
    view.grab();
    QVERIFY(view.horizontalScrollBar()->maximum() > 0);
  }
};

VANTORY_TEST_MAIN(ReadingSettingsTest)
#include "reading_settings_test.moc"
