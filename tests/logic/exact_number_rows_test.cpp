// The list pane shows numbers with the digits the JSON writer writes, in the
// user's decimal separator.
#include <ujson/ujson.h>

#include <QLocale>
#include <QTest>

#include "document/parsed_document.h"
#include "logic_test_support.h"
#include "model/value_list_model.h"

namespace {

// Values whose writer digits differ from a plain double's: an id past a double's precision, one
// past signed 64 bits, a 17-digit double, an integer past 64 bits, the largest double, and a short
// double.
constexpr char kDocument[] =
    R"({"id":505874924095815681,"u":12345678901234567890,"c":-65.61361699999998,)"
    R"("big":-123456789012345678901234567890,"m":1.7976931348623157e308,"d":2.5})";

// The default locale is set only while the model is made and takes its container. The cells are
// read after it is restored, so the separator must be fixed by then.
QStringList ValueColumn(const QLocale& locale) {
  const vantory::ParsedDocument shown(ujson::TJSONDocument::Parse(kDocument));
  const QLocale previous;
  QLocale::setDefault(locale);
  vantory::ValueListModel model;
  model.SetContainer(&shown, shown.Root());
  QLocale::setDefault(previous);
  QStringList values;
  // Column 1 holds each member's value text.
  for (int row = 0; row < model.rowCount(); ++row) values << model.index(row, 1).data().toString();
  return values;
}

}  // namespace

class ExactNumberRowsTest : public QObject {
  Q_OBJECT

 private slots:
  void idsAndDoublesShowTheWrittenDigits() {
    // The C locale keeps the point, and the exponent is written with an upper-case E.
    QCOMPARE(ValueColumn(QLocale::c()),
             (QStringList{"505874924095815681", "12345678901234567890", "-65.61361699999998",
                          "-123456789012345678901234567890", "1.7976931348623157E308", "2.5"}));
  }

  void theUsersSeparatorReplacesThePoint() {
    QCOMPARE(ValueColumn(QLocale(QLocale::German, QLocale::Germany)),
             (QStringList{"505874924095815681", "12345678901234567890", "-65,61361699999998",
                          "-123456789012345678901234567890", "1,7976931348623157E308", "2,5"}));
  }
};

VANTORY_TEST_MAIN(ExactNumberRowsTest)
#include "exact_number_rows_test.moc"
