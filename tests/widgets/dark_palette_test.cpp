// Icons and tree branches on any palette and font size: light variants of the
// black icons under a dark palette, and expand boxes that grow with the font.
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyleOption>
#include <QTest>

#include "app/fonts.h"
#include "model/image_index.h"
#include "views/branch_line_style.h"
#include "widget_test_fixture.h"

namespace {

// The mean lightness of an icon's opaque pixels.
int SignLightness(const QIcon& icon) {
  const QImage image = icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
  int sum = 0;
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      if (colour.alpha() < 200) continue;
      sum += colour.lightness();
      ++count;
    }
  }
  return count > 0 ? sum / count : -1;
}

QPalette DarkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(40, 40, 40));
  palette.setColor(QPalette::Base, QColor(25, 25, 25));
  palette.setColor(QPalette::Text, QColor(230, 230, 230));
  palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
  return palette;
}

// The width of the expand box that the style draws for a font.
int ExpandBoxWidth(const QFont& font) {
  QWidget owner;
  vantory::BranchLineStyle style(&owner);
  QImage image(60, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QStyleOption option;
  option.rect = QRect(0, 0, 60, 60);
  option.state = QStyle::State_Item | QStyle::State_Children;
  option.fontMetrics = QFontMetrics(font);
  option.palette.setColor(QPalette::Base, Qt::white);
  {
    QPainter painter(&image);
    style.drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, nullptr);
  }
  int left = 60;
  int right = -1;
  for (int x = 0; x < 60; ++x) {
    if (image.pixelColor(x, 30) == QColor(145, 145, 145) ||
        image.pixelColor(x, 29) == QColor(145, 145, 145)) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  return right - left + 1;
}

}  // namespace

class DarkPaletteTest : public QObject {
  Q_OBJECT

 private slots:
  // High-density screens get pictures drawn at twice the pixels, not enlarged ones.
  void iconsAndGlyphsHaveDoubleSizeVariants() {
    const vantory::Pix pix;
    for (int i = 0; i < vantory::kImageCount; ++i) {
      QCOMPARE(pix.At(i).pixmap(QSize(20, 20), 2.0).size(), QSize(40, 40));
    }
    QCOMPARE(
        vantory::PictureIcon(QStringLiteral(":/glyphs/ok.png")).pixmap(QSize(22, 22), 2.0).size(),
        QSize(44, 44));
  }

  void iconsFollowThePalette() {
    const QPalette light = QGuiApplication::palette();
    QVERIFY(!vantory::IsDarkPalette(light));
    vantory::Pix pix;
    for (int i = 0; i < vantory::kImageCount; ++i) QVERIFY(SignLightness(pix.At(i)) < 100);

    QGuiApplication::setPalette(DarkPalette());
    QVERIFY(vantory::IsDarkPalette(QGuiApplication::palette()));
    for (int i = 0; i < vantory::kImageCount; ++i) QVERIFY(SignLightness(pix.At(i)) > 155);

    QGuiApplication::setPalette(light);
    QVERIFY(SignLightness(pix.At(0)) < 100);
  }

  void expandBoxesGrowWithTheFont() {
    QFont font = vantory::WindowFont();
    font.setPixelSize(11);
    QCOMPARE(ExpandBoxWidth(font), 9);
    font.setPixelSize(22);  // the same font at twice the resolution
    QVERIFY(ExpandBoxWidth(font) >= 17);
  }
};

VANTORY_TEST_MAIN(DarkPaletteTest)
#include "dark_palette_test.moc"
