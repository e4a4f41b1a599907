// The syntax colours reach 4.5:1 contrast on their backgrounds and over the
// find and error marks, and the set follows the palette.
#include <QGuiApplication>
#include <QTest>
#include <cmath>

#include "colour/syntax_palette.h"
#include "logic_test_support.h"

using vantory::SyntaxKind;
using vantory::SyntaxPalette;

namespace {

// WCAG 2.x relative luminance of an sRGB colour.
double Luminance(const QColor& colour) {
  auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr SyntaxKind kKinds[] = {
    SyntaxKind::kKey,         SyntaxKind::kString,  SyntaxKind::kNumber, SyntaxKind::kKeyword,
    SyntaxKind::kPunctuation, SyntaxKind::kComment, SyntaxKind::kLenient};

QPalette DarkPalette() {
  // The dark palette the window tests use for the application.
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(25, 25, 25));
  palette.setColor(QPalette::Text, QColor(230, 230, 230));
  return palette;
}

}  // namespace

class SyntaxPaletteTest : public QObject {
  Q_OBJECT

 private slots:
  void contrast_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("background");
    QTest::newRow("light on white") << false << QColor(Qt::white);
    QTest::newRow("light on the default base")
        << false << QGuiApplication::palette().color(QPalette::Base);
    QTest::newRow("light on a grey base") << false << QColor(240, 240, 240);
    QTest::newRow("light over the find mark") << false << SyntaxPalette::Light().find_mark;
    QTest::newRow("light over the error mark") << false << SyntaxPalette::Light().error_mark;
    QTest::newRow("dark on black") << true << QColor(Qt::black);
    QTest::newRow("dark on the dark base") << true << DarkPalette().color(QPalette::Base);
    QTest::newRow("dark over the find mark") << true << SyntaxPalette::Dark().find_mark;
    QTest::newRow("dark over the error mark") << true << SyntaxPalette::Dark().error_mark;
  }
  void contrast() {
    QFETCH(bool, dark);
    QFETCH(QColor, background);
    const SyntaxPalette& colours = dark ? SyntaxPalette::Dark() : SyntaxPalette::Light();
    for (SyntaxKind kind : kKinds) {
      const double ratio = Contrast(colours.ForKind(kind), background);
      if (ratio < 4.5)
        QFAIL(qPrintable(QStringLiteral("kind %1: %2 on %3 is %4:1")
                             .arg(static_cast<int>(kind))
                             .arg(colours.ForKind(kind).name(), background.name())
                             .arg(ratio, 0, 'f', 2)));
    }
  }

  void marksStandOutFromTheirBackground() {
    // A mark must show where it lies, not only leave the text readable.
    QVERIFY(Contrast(SyntaxPalette::Light().find_mark, Qt::white) > 1.1);
    QVERIFY(Contrast(SyntaxPalette::Light().error_mark, Qt::white) > 1.1);
    QVERIFY(Contrast(SyntaxPalette::Dark().find_mark, QColor(25, 25, 25)) > 1.1);
    QVERIFY(Contrast(SyntaxPalette::Dark().error_mark, QColor(25, 25, 25)) > 1.1);
    QVERIFY(SyntaxPalette::Light().find_mark != SyntaxPalette::Light().error_mark);
  }

  void setFollowsThePalette() {
    QCOMPARE(&SyntaxPalette::For(DarkPalette()), &SyntaxPalette::Dark());
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    QCOMPARE(&SyntaxPalette::For(light), &SyntaxPalette::Light());
  }
};

VANTORY_TEST_MAIN(SyntaxPaletteTest)
#include "syntax_palette_test.moc"
