// Where the values of a text start, as the source window's refusal points at
// them: past blanks and comments, and past the first look at a large text.
#include <QTest>
#include <optional>
#include <string>

#include "load/object_text.h"
#include "logic_test_support.h"

using namespace std::string_literals;

namespace {

// Larger than the part of a text that is looked at first.
const std::string kLong(70000, ' ');

}  // namespace

class ObjectTextTest : public QObject {
  Q_OBJECT

 private slots:
  // start: the expected 0-based byte, or -1 for no value.
  void valueStart_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("start");
    QTest::newRow("empty") << QByteArray() << 0 << -1;
    QTest::newRow("blanks and comments") << QByteArray("  # a\n// b\r\n/* c */ ") << 0 << -1;
    QTest::newRow("after comments") << QByteArray("/* c */ # d\n [1]") << 0 << 13;
    QTest::newRow("far down") << QByteArray::fromStdString(kLong + "[1]") << 0 << 70000;
    QTest::newRow("past a comment beyond the first look")
        << QByteArray::fromStdString("/*" + kLong + "*/ 1") << 0 << 70005;
    QTest::newRow("a long comment only")
        << QByteArray::fromStdString("/*" + kLong + "*/") << 0 << -1;
    QTest::newRow("second value") << QByteArray("{\"a\": 1}\n  {\"b\": 2}") << 1 << 11;
    QTest::newRow("second value past a first beyond the first look")
        << QByteArray::fromStdString("\"" + kLong + "\"\n5") << 1 << 70003;
    QTest::newRow("no second value") << QByteArray("[1] // end") << 1 << -1;
    QTest::newRow("a NUL byte is something") << QByteArray("{}\0x", 4) << 1 << 2;
  }
  void valueStart() {
    QFETCH(QByteArray, text);
    QFETCH(int, skip);
    QFETCH(int, start);
    const std::optional<std::size_t> found = vantory::ValueStart(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), skip);
    QCOMPARE(found ? static_cast<int>(*found) : -1, start);
  }
};

VANTORY_TEST_MAIN(ObjectTextTest)
#include "object_text_test.moc"
