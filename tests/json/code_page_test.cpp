// The 8-bit text layer in both code pages: locale choice, case rules, UTF-16 conversion.
#include <ujson/code_page.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ujson {
namespace {

constexpr CodePage kUtf8 = CodePage::kUtf8;
constexpr CodePage kCp1252 = CodePage::kWindows1252;

std::string CodeUnitText(char16_t unit, CodePage code_page) {
  std::string out;
  AppendCodeUnit(out, unit, code_page);
  return out;
}

std::string PairText(char16_t high, char16_t low, CodePage code_page) {
  std::string out;
  AppendSurrogatePair(out, high, low, code_page);
  return out;
}

// ---- Choosing the code page ---------------------------------------------------

TEST(CodePageForCharset, WesternCharsetsChooseWindows1252AndAllOthersUtf8) {
  struct Case {
    const char* charset;
    CodePage expected;
  };
  const Case cases[] = {
      {"CP1252", kCp1252},
      {"cp1252", kCp1252},
      {"WINDOWS-1252", kCp1252},
      {"windows-1252", kCp1252},
      {"ISO-8859-1", kCp1252},
      {"ISO8859-1", kCp1252},
      {"iso88591", kCp1252},
      {"ISO-8859-15", kCp1252},
      {"ISO8859-15", kCp1252},
      {"UTF-8", kUtf8},
      {"utf8", kUtf8},
      {"ANSI_X3.4-1968", kUtf8},
      {"", kUtf8},
      {"ISO-8859-2", kUtf8},
      {"ISO-8859-155", kUtf8},
      {"CP125", kUtf8},
      {"KOI8-R", kUtf8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageForCharset(c.charset), c.expected) << c.charset;
  }
}

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};

  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) Set(kVariables[i], saved_[i]);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    _putenv_s(name, value ? value->c_str() : "");
#else
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
#endif
  }
  static void SetAll(const char* lc_all, const char* lc_ctype, const char* lang) {
    auto wrap = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    Set("LC_ALL", wrap(lc_all));
    Set("LC_CTYPE", wrap(lc_ctype));
    Set("LANG", wrap(lang));
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvironment, DetectsTheCharsetOfTheFirstLocaleVariableSet) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows takes the code page from the system, not from locale variables";
#endif
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    CodePage expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, kUtf8},
      {"C", nullptr, nullptr, kUtf8},
      {"POSIX", nullptr, nullptr, kUtf8},
      {"C.UTF-8", nullptr, "xx_XX.CP1252", kUtf8},
      // Locales that are not installed: the charset comes from the name.
      {nullptr, nullptr, "xx_XX.ISO-8859-1", kCp1252},
      {"", "xx_XX.iso885915@euro", "C.UTF-8", kCp1252},
      {nullptr, "", "xx_XX.CP1252", kCp1252},
      {"xx_XX.UTF-8", nullptr, "xx_XX.CP1252", kUtf8},
      {"xx_XX", nullptr, nullptr, kUtf8},
  };
  for (const Case& c : cases) {
    SetAll(c.lc_all, c.lc_ctype, c.lang);
    EXPECT_EQ(DetectSystemCodePage(), c.expected)
        << (c.lc_all ? c.lc_all : "-") << " / " << (c.lc_ctype ? c.lc_ctype : "-") << " / "
        << (c.lang ? c.lang : "-");
  }
}

TEST(ActiveCodePage, TheOneArgumentFormsFollowTheActiveCodePage) {
  const CodePage before = ActiveCodePage();
  SetActiveCodePage(kCp1252);
  EXPECT_EQ(ActiveCodePage(), kCp1252);
  EXPECT_EQ(LowerText("\xC9"), "\xE9");
  EXPECT_TRUE(SameKey("\xC9", "\xE9"));
  EXPECT_EQ(FoldKey("\x8A"), "\x9A");
  EXPECT_EQ(CodeUnitText(0x20AC, kCp1252), "\x80");
  std::string unit;
  AppendCodeUnit(unit, 0x20AC);
  EXPECT_EQ(unit, "\x80");
  EXPECT_EQ(DecodeToUtf16("\x80"), u"\u20AC");
  EXPECT_EQ(EncodeFromUtf16(u"\u20AC"), "\x80");

  SetActiveCodePage(kUtf8);
  EXPECT_EQ(ActiveCodePage(), kUtf8);
  EXPECT_EQ(LowerText("\xC3\x89"), "\xC3\xA9");
  EXPECT_FALSE(SameKey("\xC9", "\xE9"));
  unit.clear();
  AppendSurrogatePair(unit, 0xD83D, 0xDE00);
  EXPECT_EQ(unit, "\xF0\x9F\x98\x80");
  EXPECT_EQ(DecodeToUtf16("\xE2\x82\xAC"), u"\u20AC");
  SetActiveCodePage(before);
}

// ---- Case rules -----------------------------------------------------------

struct LowerCase {
  CodePage code_page;
  const char* text;
  const char* lower;
  const char* note;
};

TEST(LowerText, LowersLettersOfTheCodePageAndLeavesEverythingElse) {
  const LowerCase cases[] = {
      {kUtf8, "", "", "empty"},
      {kUtf8, "TRUE FaLsE nULL 09 @[`{", "true false null 09 @[`{", "ASCII only"},
      {kCp1252, "TRUE FaLsE @[`{", "true false @[`{", "ASCII only"},
      {kCp1252, "\xC0\xC9\xD6\xD8\xDE", "\xE0\xE9\xF6\xF8\xFE", "accented capitals"},
      {kCp1252, "\xD7\xF7\xDF\xB5", "\xD7\xF7\xDF\xB5", "times, division, sharp s, micro"},
      {kCp1252, "\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", "S/OE/Z caron, Y diaeresis"},
      {kCp1252, "\xE0\x9A\xFF", "\xE0\x9A\xFF", "already lower"},
      {kUtf8, "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", "E acute"},
      {kUtf8, "\xCE\xA3\xCF\x82", "\xCF\x83\xCF\x82", "sigma keeps final sigma"},
      {kUtf8, "\xD0\x96\xD0\xA3\xD0\x9A", "\xD0\xB6\xD1\x83\xD0\xBA", "Cyrillic"},
      {kUtf8, "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "Deseret, four bytes"},
      {kUtf8,
       "A\xFF"
       "B\xC3(\xC0\x80"
       "C",
       "a\xFF"
       "b\xC3(\xC0\x80"
       "c",
       "invalid bytes kept"},
      {kUtf8, "\xED\xA0\x80Q\xE2\x82", "\xED\xA0\x80q\xE2\x82", "surrogate, truncated"},
      {kUtf8, "\xC9", "\xC9", "a 1252 capital is invalid UTF-8"},
  };
  for (const LowerCase& c : cases) {
    EXPECT_EQ(LowerText(c.text, c.code_page), c.lower) << c.note;
  }
}

TEST(LowerText, KeepsEmbeddedNulBytes) {
  const std::string text("A\0B", 3);
  EXPECT_EQ(LowerText(text, kUtf8), std::string("a\0b", 3));
  EXPECT_EQ(LowerText(text, kCp1252), std::string("a\0b", 3));
}

struct KeyCase {
  CodePage code_page;
  const char* a;
  const char* b;
  bool same;
};

TEST(SameKey, MatchesKeysThatDifferOnlyInCase) {
  const KeyCase cases[] = {
      {kUtf8, "", "", true},
      {kUtf8, "name", "NAME", true},
      {kUtf8, "name", "names", false},
      {kUtf8, "name", "nam", false},
      {kUtf8, "na me", "name", false},
      {kUtf8, "\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", true},
      {kUtf8, "\xC3\xA9", "e", false},
      {kUtf8, "\xCE\xA3\xCE\xB1\xCF\x82", "\xCF\x83\xCE\x91\xCE\xA3", true},  // Σας / σΑΣ
      {kUtf8, "\xD0\x96\xD1\x83\xD0\xBA", "\xD0\xB6\xD0\xA3\xD0\x9A", true},  // Жук / жУК
      {kUtf8, "K", "\xE2\x84\xAA", true},                                     // Kelvin sign
      {kUtf8, "\xC3\x9F", "ss", false},
      {kUtf8, "ab\xFF", "AB\xFF", true},
      {kUtf8, "\xC9", "\xE9", false},
      {kUtf8, "\xC3", "\xC3\xA9", false},
      {kCp1252, "name", "NAME", true},
      {kCp1252, "\xC0\xC9\x8A\x8C\x8E\x9F", "\xE0\xE9\x9A\x9C\x9E\xFF", true},
      {kCp1252, "\xD7", "\xF7", false},
      {kCp1252, "\xDF", "ss", false},
      {kCp1252, "\xC9", "E", false},
      {kCp1252, "ab", "abc", false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"'
                                      << (c.code_page == kUtf8 ? " UTF-8" : " 1252"));
    EXPECT_EQ(SameKey(c.a, c.b, c.code_page), c.same);
    EXPECT_EQ(SameKey(c.b, c.a, c.code_page), c.same);
    EXPECT_EQ(FoldKey(c.a, c.code_page) == FoldKey(c.b, c.code_page), c.same);
  }
}

// Random keys built from pieces that fold into each other, broken sequences
// and arbitrary bytes, so that both equal and unequal folds are common.
class RandomKeys {
 public:
  explicit RandomKeys(uint32_t seed) : random_(seed) {}

  std::string Key() {
    std::string key;
    const int pieces = Pick(6);
    for (int i = 0; i < pieces; ++i) key += Piece();
    return key;
  }

  // A key with the same fold as most of the time, by swapping pieces for
  // their other case.
  std::string Variant(const std::string& key) {
    std::string out;
    for (char c : key) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 'a' && byte <= 'z' && Pick(2) == 0) {
        out.push_back(static_cast<char>(byte - 32));
      } else if (byte >= 'A' && byte <= 'Z' && Pick(2) == 0) {
        out.push_back(static_cast<char>(byte + 32));
      } else {
        out.push_back(c);
      }
    }
    if (Pick(4) == 0 && !out.empty())
      out[static_cast<size_t>(Pick(static_cast<int>(out.size())))] ^= 0x20;
    return out;
  }

 private:
  int Pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

  std::string Piece() {
    static const char* const kPieces[] = {
        "a",
        "A",
        "k",
        "K",
        "\xE2\x84\xAA",
        "s",
        "\xC3\x89",
        "\xC3\xA9",
        "\xCE\xA3",
        "\xCF\x83",
        "\xCF\x82",
        "\xC5\xBF",
        "\xC3",
        "\xA9",
        "\xE2\x82",
        "\xAC",
        "\xFF",
        "\xC9",
        "\xE9",
        "\x8A",
        "\x9A",
        "\x9F",
        "\xD0\x96",
        "\xD0\xB6",
        "\xC4\xB0",
        "i",
        "I",
        "\xF0\x90\x90\x80",
        "\xF0\x90\x90\xA8",
    };
    constexpr int kCount = sizeof kPieces / sizeof kPieces[0];
    if (Pick(5) == 0) return std::string(1, static_cast<char>(Pick(256)));
    return kPieces[Pick(kCount)];
  }

  std::mt19937 random_;
};

TEST(SameKey, AgreesWithFoldKeyOnRandomByteStrings) {
  for (CodePage code_page : {kUtf8, kCp1252}) {
    SCOPED_TRACE(code_page == kUtf8 ? "UTF-8" : "1252");
    RandomKeys keys(20240611);
    int same = 0;
    int different = 0;
    for (int i = 0; i < 20000; ++i) {
      const std::string a = keys.Key();
      const std::string b = (i % 3 == 0) ? keys.Key() : keys.Variant(a);
      const bool folds_equal = FoldKey(a, code_page) == FoldKey(b, code_page);
      ASSERT_EQ(SameKey(a, b, code_page), folds_equal) << '"' << a << "\" vs \"" << b << '"';
      (folds_equal ? same : different)++;
    }
    // Both outcomes must be well represented for the check to mean anything.
    EXPECT_GT(same, 2000);
    EXPECT_GT(different, 2000);
  }
}

// ---- Code units into the code page -----------------------------------------

// The 27 characters of Windows-1252 at 0x80..0x9F; 0 marks the five holes.
constexpr char16_t kWindows1252Specials[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<unsigned char> ExpectedWindows1252Byte(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<unsigned char>(unit);
  for (int i = 0; i < 32; ++i) {
    if (kWindows1252Specials[i] != 0 && kWindows1252Specials[i] == unit) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

TEST(AppendCodeUnit, Windows1252MapsItsDefinedCharactersAndNothingElse) {
  int defined = 0;
  for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const std::optional<unsigned char> expected = ExpectedWindows1252Byte(char16_t(unit));
    const std::string text = CodeUnitText(char16_t(unit), kCp1252);
    ASSERT_EQ(text.size(), 1u) << std::hex << unit;
    if (expected) {
      ++defined;
      ASSERT_EQ(static_cast<unsigned char>(text[0]), *expected) << std::hex << unit;
      ASSERT_EQ(DecodeToUtf16(text, kCp1252), std::u16string(1, char16_t(unit)))
          << std::hex << unit;
    } else {
      ASSERT_EQ(text, "?") << std::hex << unit;
    }
  }
  EXPECT_EQ(defined, 251);
}

TEST(AppendCodeUnit, Utf8EncodesTheCodePointAndLoneHalvesInTheirThreeByteForm) {
  struct Case {
    char16_t unit;
    std::string utf8;
  };
  const Case cases[] = {
      {0x0000, std::string(1, '\0')},
      {0x0041, "A"},
      {0x007F, "\x7F"},
      {0x0080, "\xC2\x80"},
      {0x00E9, "\xC3\xA9"},
      {0x07FF, "\xDF\xBF"},
      {0x0800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xD800, "\xED\xA0\x80"},  // kept, not lost
      {0xDBFF, "\xED\xAF\xBF"},
      {0xDC00, "\xED\xB0\x80"},
      {0xDFFF, "\xED\xBF\xBF"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0xFFFF, "\xEF\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeUnitText(c.unit, kUtf8), c.utf8) << std::hex << unsigned(c.unit);
  }
}

TEST(AppendCodeUnit, AppendsWithoutTouchingEarlierText) {
  std::string out = "ab";
  AppendCodeUnit(out, 0xE9, kUtf8);
  AppendCodeUnit(out, 0xE9, kCp1252);
  EXPECT_EQ(out, "ab\xC3\xA9\xE9");
}

TEST(AppendSurrogatePair, JoinsAPairInUtf8AndKeepsLoneHalvesOtherwise) {
  struct Case {
    char16_t high;
    char16_t low;
    CodePage code_page;
    const char* expected;
  };
  const Case cases[] = {
      {0xD800, 0xDC00, kUtf8, "\xF0\x90\x80\x80"},          // U+10000
      {0xD83D, 0xDE00, kUtf8, "\xF0\x9F\x98\x80"},          // U+1F600
      {0xDBFF, 0xDFFF, kUtf8, "\xF4\x8F\xBF\xBF"},          // U+10FFFF
      {0xDC00, 0xD800, kUtf8, "\xED\xB0\x80\xED\xA0\x80"},  // wrong order: two halves
      {0xD800, 0xD800, kUtf8, "\xED\xA0\x80\xED\xA0\x80"},  // two high halves
      {0xD83D, 0x0041, kUtf8,
       "\xED\xA0\xBD"
       "A"},  // not a low half
      {0xD83D, 0xDE00, kCp1252, "??"},
      {0xD800, 0xDC00, kCp1252, "??"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PairText(c.high, c.low, c.code_page), c.expected)
        << std::hex << unsigned(c.high) << ' ' << unsigned(c.low);
  }
}

// ---- Whole-text conversion ---------------------------------------------------

TEST(Windows1252Text, EveryByteDecodesAndEncodesBack) {
  std::string all_bytes;
  for (int byte = 0; byte < 256; ++byte) all_bytes.push_back(static_cast<char>(byte));
  const std::u16string decoded = DecodeToUtf16(all_bytes, kCp1252);
  ASSERT_EQ(decoded.size(), 256u);
  EXPECT_EQ(decoded[0x80], u'\u20AC');
  EXPECT_EQ(decoded[0x9F], u'\u0178');
  for (unsigned hole : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) EXPECT_EQ(decoded[hole], hole);
  EXPECT_EQ(decoded[0xE9], u'\u00E9');
  EXPECT_EQ(EncodeFromUtf16(decoded, kCp1252), all_bytes);
}

TEST(Windows1252Text, UnmappableUnitsEncodeAsQuestionMarks) {
  EXPECT_EQ(EncodeFromUtf16(u"A\u20AC\u0100\u4E2D\u0080\U0001F600", kCp1252), "A\x80???\?\?");
  EXPECT_EQ(EncodeFromUtf16(u"", kCp1252), "");
}

TEST(Utf8Text, InvalidBytesDecodeToReplacementCharacters) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
    const char* note;
  };
  const Case cases[] = {
      {"", u"", "empty"},
      {"\xFF", u"\uFFFD", "never a lead byte"},
      {"\x80", u"\uFFFD", "lone continuation"},
      {"a\xE2\x82", u"a\uFFFD", "truncated at the end"},
      {"\xE2\x82"
       "A",
       u"\uFFFDA", "truncated before ASCII"},
      {"\xC0\x80", u"\uFFFD\uFFFD", "overlong NUL"},
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", "overlong three bytes"},
      {"\xED\xA0\x80", u"\uFFFD", "a surrogate half's form is one character"},
      {"\xED\xBF\xBF"
       "a\xED\xA0",
       u"\uFFFDa\uFFFD\uFFFD", "a surrogate form and a cut one"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", "beyond U+10FFFF"},
      {"\xF0\x9F\x98", u"\uFFFD", "truncated four bytes"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600", "valid mix"},
      {"12345678\xC3\xA9"
       "abcdefghij",
       u"12345678\u00E9abcdefghij", "around an ASCII block"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeToUtf16(c.utf8, kUtf8), c.utf16) << c.note;
  }
}

TEST(Utf8Text, LoneSurrogatesEncodeAsQuestionMarks) {
  EXPECT_EQ(EncodeFromUtf16(u"a\xD800"
                            u"b",
                            kUtf8),
            "a?b");
  EXPECT_EQ(EncodeFromUtf16(u"\xDC00\xD800", kUtf8), "??");
  EXPECT_EQ(EncodeFromUtf16(u"x\xD83D", kUtf8), "x?");
  EXPECT_EQ(EncodeFromUtf16(u"\xDE00x", kUtf8), "?x");
  EXPECT_EQ(EncodeFromUtf16(u"\xD83D\xD83D\xDE00", kUtf8), "?\xF0\x9F\x98\x80");
  EXPECT_EQ(EncodeFromUtf16(std::u16string(1, u'\0'), kUtf8), std::string(1, '\0'));
}

TEST(Utf8Text, RandomTextsRoundTrip) {
  std::mt19937 random(7);
  auto pick = [&random](uint32_t low, uint32_t high) {
    return std::uniform_int_distribution<uint32_t>(low, high)(random);
  };
  for (int round = 0; round < 300; ++round) {
    std::u16string utf16;
    const uint32_t length = pick(0, 60);
    for (uint32_t i = 0; i < length; ++i) {
      // Mostly ASCII runs, to cross the eight-byte fast path at every offset.
      const uint32_t kind = pick(0, 9);
      char32_t code_point = kind < 6   ? pick(0, 0x7F)
                            : kind < 8 ? pick(0x80, 0xFFFF)
                                       : pick(0x10000, 0x10FFFF);
      if (code_point >= 0xD800 && code_point <= 0xDFFF) code_point = 0xFFFD;
      if (code_point >= 0x10000) {
        utf16.push_back(char16_t(0xD800 + ((code_point - 0x10000) >> 10)));
        utf16.push_back(char16_t(0xDC00 + ((code_point - 0x10000) & 0x3FF)));
      } else {
        utf16.push_back(char16_t(code_point));
      }
    }
    const std::string utf8 = EncodeFromUtf16(utf16, kUtf8);
    ASSERT_EQ(DecodeToUtf16(utf8, kUtf8), utf16) << "round " << round;
    ASSERT_EQ(EncodeFromUtf16(DecodeToUtf16(utf8, kUtf8), kUtf8), utf8) << "round " << round;
  }
}

TEST(Utf8Text, AgreesWithAppendCodeUnitForEveryBmpUnit) {
  std::u16string units;
  std::string expected;
  for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    units.push_back(char16_t(unit));
    AppendCodeUnit(expected, char16_t(unit), kUtf8);
  }
  EXPECT_EQ(EncodeFromUtf16(units, kUtf8), expected);
  EXPECT_EQ(DecodeToUtf16(expected, kUtf8), units);
}

}  // namespace
}  // namespace ujson
