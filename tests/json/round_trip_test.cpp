// Property: every written text reads back to a document that writes the same
// compact text, for generated documents in the lenient source dialect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include <ujson/format_settings.h>
#include <ujson/json_object.h>
#include <ujson/number_text.h>

namespace ujson {
namespace {

// An independent, byte-at-a-time model of the string literal the writers emit
// (in UTF-8, the active code page of these tests).
std::string ExpectedQuoted(std::string_view text) {
  std::string out = "\"";
  char previous = '\0';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '/':
        out += previous == '<' ? "\\/" : "/";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 32) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
          out += escape;
        } else if (byte(i) == 0xED && i + 2 < text.size() && byte(i + 1) >= 0xA0 &&
                   byte(i + 1) <= 0xBF && byte(i + 2) >= 0x80 && byte(i + 2) <= 0xBF &&
                   !(byte(i + 1) >= 0xB0 && i >= 3 && byte(i - 3) == 0xED && byte(i - 2) >= 0xA0 &&
                     byte(i - 2) <= 0xAF && byte(i - 1) >= 0x80 && byte(i - 1) <= 0xBF)) {
          // A surrogate half's 3-byte form is written as its escape, unless it
          // is a low half right after a high one: the two escapes would read
          // back as one character.
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X",
                        0xD000u | (byte(i + 1) & 0x3Fu) << 6 | (byte(i + 2) & 0x3Fu));
          out += escape;
          i += 2;
        } else {
          out += c;
        }
    }
    previous = c;
  }
  return out + "\"";
}

// Writes a random document as lenient source text (comments, both quotes,
// bare words, "=" and "=>", ";" separators, left-out items) together with the
// compact text it must be written as.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(uint32_t seed) : random_(seed) {}

  void Generate(std::string& source, std::string& compact) {
    source_.clear();
    compact_.clear();
    Gap();
    WriteObject(0);
    if (Chance(4)) source_ += " trailing words are never read";
    source = source_;
    compact = compact_;
  }

 private:
  static constexpr int kMaxDepth = 5;

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int one_in) { return Below(one_in) == 0; }

  void Gap() {
    static const char* const kGaps[] = {"",      "",      "", " ", "\r\n\t", "/* c * / */",
                                        "# c\n", "// c\r"};
    source_ += kGaps[Below(std::size(kGaps))];
  }

  void WriteObject(int depth) {
    const int count = Below(6);
    source_ += '{';
    compact_ += '{';
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        source_ += Chance(3) ? ";" : ",";
        compact_ += ',';
      }
      Gap();
      WriteKey();
      Gap();
      static const char* const kAssigns[] = {":", "=", "=>"};
      source_ += kAssigns[Below(3)];
      compact_ += ':';
      Gap();
      WriteValue(depth + 1);
      Gap();
    }
    if (count > 0 && Chance(3)) source_ += ",";
    Gap();
    source_ += '}';
    compact_ += '}';
  }

  void WriteArray(int depth) {
    const int count = Below(6);
    source_ += '[';
    compact_ += '[';
    for (int i = 0; i < count; ++i) {
      if (i > 0) compact_ += ',';
      Gap();
      const bool absent = Chance(4);
      if (absent) {
        compact_ += "null";
      } else {
        WriteValue(depth + 1);
        Gap();
      }
      // A left-out item needs its comma even when it is the last one.
      const bool last = i + 1 == count;
      if (!last || absent) {
        source_ += ',';
      } else if (Chance(3)) {
        source_ += Chance(2) ? "," : ";";
      }
    }
    Gap();
    source_ += ']';
    compact_ += ']';
  }

  void WriteKey() {
    static const char* const kKeys[] = {"", "a", "A", "b", "B", "key", "KEY", "x y", "</>", "1"};
    std::string key = Chance(4) ? RandomText() : kKeys[Below(std::size(kKeys))];
    if (IsBareWord(key) && Chance(2)) {
      source_ += key;
    } else {
      WriteQuotedSource(key);
    }
    compact_ += ExpectedQuoted(key);
  }

  void WriteValue(int depth) {
    switch (Below(depth < kMaxDepth ? 9 : 7)) {
      case 0:
        WriteInteger();
        return;
      case 1:
        WriteDouble();
        return;
      case 2:
      case 3: {
        const std::string text = RandomText();
        WriteQuotedSource(text);
        compact_ += ExpectedQuoted(text);
        return;
      }
      case 4:
        WriteBareWord();
        return;
      case 5:
        WriteKeyword();
        return;
      case 6:
        source_ += Chance(2) ? "{}" : "[]";
        compact_ += source_.back() == '}' ? "{}" : "[]";
        return;
      case 7:
        WriteObject(depth);
        return;
      default:
        WriteArray(depth);
    }
  }

  void WriteInteger() {
    static const int32_t kEdges[] = {0, -1, 2147483647, -2147483647 - 1};
    const int32_t value =
        Chance(4) ? kEdges[Below(4)]
                  : std::uniform_int_distribution<int32_t>(-2147483647 - 1, 2147483647)(random_);
    char text[32];
    if (value >= 0 && Chance(3)) {
      std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    } else {
      std::snprintf(text, sizeof text, "%d", value);
    }
    source_ += text;
    compact_ += std::to_string(value);
  }

  void WriteDouble() {
    static const double kEdges[] = {
        0.1,  -0.0,   2.0,   1e15,          999999999999999.9, 0.0001,
        1e-5, 5e-324, 1e300, -2147483648.0, 4294967296.0,      13.45643871447915};
    double value;
    if (Chance(3)) {
      value = kEdges[Below(std::size(kEdges))];
    } else {
      uint64_t bits = std::uniform_int_distribution<uint64_t>()(random_);
      std::memcpy(&value, &bits, sizeof value);
      // Beyond this the 15-digit form can round up past the largest double,
      // which reads back as a string: a known limit of the number form.
      if (!std::isfinite(value) || std::fabs(value) > 1e300) value = std::ldexp(value, -60);
      if (!std::isfinite(value)) value = 1.5;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    source_ += text;
    // An integer text keeps its digits; other doubles read back exactly.
    const bool integer_text = std::string_view(text).find_first_of(".e") == std::string_view::npos;
    compact_ += integer_text && value != 0 ? std::string(text)
                                           : ExactFloatText(value, JsonFormatSettings());
  }

  void WriteBareWord() {
    static const char* const kWords[] = {"word", "two words", "it's", "x\xe9y", "_9"};
    const std::string word = kWords[Below(std::size(kWords))];
    source_ += word;
    compact_ += ExpectedQuoted(word);
  }

  void WriteKeyword() {
    static const char* const kKeywords[] = {"true", "TRUE", "False", "null", "nULL"};
    const std::string word = kKeywords[Below(std::size(kKeywords))];
    source_ += word;
    for (const char c : word) compact_ += static_cast<char>(c | 0x20);
  }

  // Any bytes: printable, the characters JSON escapes, every control
  // character (NUL included) and the bytes 127 to 255.
  std::string RandomText() {
    static const char kEscapable[] = "\"\\/<'\b\t\n\f\r";
    const int length = Below(12);
    std::string text;
    for (int i = 0; i < length; ++i) {
      switch (Below(4)) {
        case 0:
          text += static_cast<char>('a' + Below(26));
          break;
        case 1:
          text += kEscapable[Below(sizeof kEscapable - 1)];
          break;
        case 2:
          text += static_cast<char>(Below(32));
          break;
        default:
          text += static_cast<char>(127 + Below(129));
      }
    }
    return text;
  }

  static bool IsBareWord(const std::string& text) {
    std::string lower;
    for (const char c : text) {
      if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return false;
      lower += static_cast<char>(c | 0x20);
    }
    // A bare keyword would become the key "true", "false" or "null".
    return !lower.empty() && lower != "true" && lower != "false" && lower != "null";
  }

  // The text as a quoted string in the source dialect: either quote, and
  // escapes for whatever cannot stand raw.
  void WriteQuotedSource(const std::string& text) {
    const char quote = Chance(3) ? '\'' : '"';
    source_ += quote;
    for (const char c : text) {
      const auto code = static_cast<unsigned char>(c);
      if (c == quote || c == '\\') {
        source_ += '\\';
        source_ += c;
      } else if (c == '\n') {
        source_ += Chance(2) ? "\\n" : "\\u000a";
      } else if (c == '\r') {
        source_ += "\\r";
      } else if (c == '\b' && Chance(2)) {
        source_ += "\\b";
      } else if (code < 32 && (code == 0 || code == '\b' || Chance(2))) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", code);
        source_ += escape;
      } else {
        source_ += c;  // raw TAB, FF and other controls read back as themselves
      }
    }
    source_ += quote;
  }

  std::mt19937 random_;
  std::string source_;
  std::string compact_;
};

TEST(RoundTripTest, WrittenTextsReadBackToTheSameDocument) {
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    DocumentGenerator generator(seed);
    std::string source, compact;
    generator.Generate(source, compact);
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", source: " << source);

    const TJSONObject document{std::string_view(source)};
    ASSERT_EQ(document.AsText(), compact);
    EXPECT_EQ(TJSONObject(std::string_view(compact)).AsText(), compact);
    for (const int32_t step : {2, 0, 3}) {
      const std::string indented = document.AsIndentedText(step);
      EXPECT_EQ(TJSONObject(std::string_view(indented)).AsText(), compact) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace ujson
