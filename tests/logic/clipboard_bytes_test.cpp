// The clipboard's bytes of a written text: CR LF becomes LF wherever the
// writer's pieces split it, text in another code page arrives as UTF-8, and
// a guess at the size, too small, too large or none, changes no byte.
#include <QByteArrayList>
#include <QTest>
#include <string>
#include <string_view>

#include "common/code_page_scope.h"
#include "copy/clipboard_bytes.h"
#include "logic_test_support.h"

using vantory::ClipboardBytes;

namespace {

// Large enough that the buffer is mapped ahead of the text.
constexpr std::size_t kLargeGuess = std::size_t{8} << 20;

QByteArray WrittenInPieces(const QByteArrayList& pieces, std::size_t expected_bytes) {
  return ClipboardBytes::Written(
      [&](const ClipboardBytes::Sink& sink) {
        for (const QByteArray& piece : pieces) {
          if (!sink(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size()))))
            return false;
        }
        return true;
      },
      expected_bytes);
}

// Lines of 11 bytes ending in CR LF, in pieces of 64 KB: the pieces' edges
// fall at every place in a line, between CR and LF too.
QByteArrayList LinesInPieces(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "line " + std::to_string(100000 + i).substr(2) + "\r\n";
  QByteArrayList pieces;
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  for (std::size_t at = 0; at < text.size(); at += kPiece) {
    pieces << QByteArray::fromStdString(text.substr(at, kPiece));
  }
  return pieces;
}

}  // namespace

class ClipboardBytesTest : public QObject {
  Q_OBJECT

 private slots:
  void LineEndsAcrossPieces_data() {
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("CR LF in a piece") << QByteArrayList{"a\r\nb\r\n"} << QByteArray("a\nb\n");
    QTest::newRow("CR at a piece's end, LF next")
        << QByteArrayList{"a\r", "\nb"} << QByteArray("a\nb");
    QTest::newRow("an empty piece between")
        << QByteArrayList{"a\r", "", "\nb"} << QByteArray("a\nb");
    QTest::newRow("CR alone at a piece's end") << QByteArrayList{"a\r", "b"} << QByteArray("a\rb");
    QTest::newRow("CR last of all") << QByteArrayList{"a", "\r"} << QByteArray("a\r");
    QTest::newRow("CR before CR LF") << QByteArrayList{"a\r", "\r\n"} << QByteArray("a\r\n");
    QTest::newRow("nothing") << QByteArrayList{} << QByteArray();
    QTest::newRow("empty pieces") << QByteArrayList{"", ""} << QByteArray();
  }
  void LineEndsAcrossPieces() {
    QFETCH(QByteArrayList, pieces);
    QFETCH(QByteArray, expected);
    for (const std::size_t guess : {std::size_t{0}, std::size_t{1}, kLargeGuess}) {
      const QByteArray bytes = WrittenInPieces(pieces, guess);
      QCOMPARE(bytes, expected);
      // A large guess for a small text keeps no spare memory on the clipboard.
      QVERIFY(bytes.capacity() - bytes.size() < qsizetype{1} << 20);
    }
  }

  void OtherCodePageArrivesAsUtf8() {
    const ujson::CodePageScope windows(ujson::CodePage::kWindows1252);
    const QByteArrayList pieces{"caf\xE9\r", "\n\x80 5"};
    for (const std::size_t guess : {std::size_t{0}, kLargeGuess}) {
      QCOMPARE(WrittenInPieces(pieces, guess), QByteArray("caf\xC3\xA9\n\xE2\x82\xAC 5"));
    }
  }

  // Megabytes of lines, with a guess short of the text (it grows past what
  // was mapped), far over it, and none.
  void LargeTextWhateverTheGuess() {
    const QByteArrayList pieces = LinesInPieces(600'000);
    const QByteArray whole = pieces.join();
    QByteArray expected = whole;
    expected.replace("\r\n", "\n");
    const auto size = static_cast<std::size_t>(whole.size());
    for (const std::size_t guess : {std::size_t{0}, size / 2, size * 2}) {
      const QByteArray bytes = WrittenInPieces(pieces, guess);
      QVERIFY(bytes == expected);
      QVERIFY(bytes.capacity() - bytes.size() < qsizetype{1} << 20);
    }
  }
};

VANTORY_TEST_MAIN(ClipboardBytesTest)
#include "clipboard_bytes_test.moc"
