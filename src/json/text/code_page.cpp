// The 8-bit text layer: code page choice, case rules and UTF-16 conversion, without Qt.
#include <ujson/code_page.h>

#include <platform/text_locale.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "text/ascii.h"
#include "text/utf8_encode.h"

namespace ujson {

namespace {

using detail::AsciiLower;
using detail::EncodeUtf8;
using detail::IsAsciiByte;
using detail::IsAsciiWord;

constexpr char16_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// ---- Windows-1252 ---------------------------------------------------------

// Unicode code points of the bytes 0x80..0x9F. The five undefined positions
// hold their own C1 control value so that whole-text conversion loses nothing.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsUndefinedIn1252(char16_t unit) {
  return unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D;
}

char16_t Windows1252ToUnicode(unsigned char byte) {
  return (byte >= 0x80 && byte <= 0x9F) ? kWindows1252High[byte - 0x80] : byte;
}

// The byte for a code unit, or -1 when the code page lacks it. With
// keep_undefined the five undefined positions map back to their bytes.
int UnicodeToWindows1252(char16_t unit, bool keep_undefined) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  if (unit < 0xA0) return keep_undefined && IsUndefinedIn1252(unit) ? unit : -1;
  if (unit < 0x0152 || unit > 0x2122) return -1;
  for (size_t i = 0; i < kWindows1252High.size(); ++i) {
    if (kWindows1252High[i] == unit) return static_cast<int>(0x80 + i);
  }
  return -1;
}

constexpr std::array<unsigned char, 256> MakeWindows1252LowerTable() {
  std::array<unsigned char, 256> table{};
  for (std::size_t i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  for (std::size_t c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<unsigned char>(c + 0x20);
  for (std::size_t c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) table[c] = static_cast<unsigned char>(c + 0x20);
  }
  table[0x8A] = 0x9A;
  table[0x8C] = 0x9C;
  table[0x8E] = 0x9E;
  table[0x9F] = 0xFF;
  return table;
}
constexpr std::array<unsigned char, 256> kWindows1252Lower = MakeWindows1252LowerTable();

// Every upper/lower pair of the code page is one-to-one, so lower-casing is
// also the case fold.
std::string Windows1252Lower(std::string_view text) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    out[i] = static_cast<char>(kWindows1252Lower[static_cast<unsigned char>(text[i])]);
  }
  return out;
}

bool Windows1252SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (kWindows1252Lower[static_cast<unsigned char>(a[i])] !=
        kWindows1252Lower[static_cast<unsigned char>(b[i])]) {
      return false;
    }
  }
  return true;
}

// ---- UTF-8 ----------------------------------------------------------------

// One step of strict UTF-8 decoding. An invalid step covers the maximal
// subpart of an ill-formed sequence (at least one byte).
struct Utf8Step {
  char32_t code_point;
  uint8_t length;
  bool valid;
};

Utf8Step DecodeUtf8(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (IsAsciiByte(lead)) return {lead, 1, true};
  int trailing = 0;
  char32_t code_point = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;  // overlong
    if (lead == 0xED) {
      high = 0x9F;  // surrogates
      // A surrogate half's 3-byte form (WTF-8) is one faulty character, not three.
      if (at + 2 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xE0) == 0xA0 &&
          (static_cast<unsigned char>(text[at + 2]) & 0xC0) == 0x80) {
        return {kReplacementCharacter, 3, false};
      }
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return {kReplacementCharacter, 1, false};
  }
  uint8_t length = 1;
  for (int k = 0; k < trailing; ++k) {
    if (at + length >= text.size()) return {kReplacementCharacter, length, false};
    const auto byte = static_cast<unsigned char>(text[at + length]);
    if (byte < low || byte > high) return {kReplacementCharacter, length, false};
    code_point = (code_point << 6) | (byte & 0x3F);
    ++length;
    low = 0x80;
    high = 0xBF;
  }
  return {code_point, length, true};
}

void AppendUtf8(std::string& out, char32_t code_point) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(code_point, bytes));
}

char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}

// Unicode case mapping from the system's tables; a mapping that leaves the
// range of code points, or lands on a surrogate, keeps the code point.
char32_t Checked(char32_t original, char32_t mapped) {
  return (mapped > 0x10FFFF || IsSurrogate(mapped)) ? original : mapped;
}

char32_t UnicodeLower(char32_t c) { return Checked(c, platform::LowerCodePoint(c)); }

// Simple case folding: upper then lower, so that σ, ς and Σ agree.
char32_t UnicodeFold(char32_t c) { return UnicodeLower(Checked(c, platform::UpperCodePoint(c))); }

// Maps every valid code point through map_code_point; ASCII takes a tight
// loop and invalid bytes are copied unchanged.
template <typename CodePointMap>
std::string MapUtf8(std::string_view text, CodePointMap map_code_point) {
  size_t ascii_prefix = 0;
  while (ascii_prefix < text.size() &&
         IsAsciiByte(static_cast<unsigned char>(text[ascii_prefix]))) {
    ++ascii_prefix;
  }
  std::string out(ascii_prefix, '\0');
  for (size_t i = 0; i < ascii_prefix; ++i) out[i] = AsciiLower(text[i]);
  if (ascii_prefix == text.size()) return out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t at = ascii_prefix; at < text.size();) {
    const char c = text[at];
    if (IsAsciiByte(static_cast<unsigned char>(c))) {
      out.push_back(AsciiLower(c));
      ++at;
      continue;
    }
    const Utf8Step step = DecodeUtf8(text, at);
    if (step.valid) {
      AppendUtf8(out, map_code_point(step.code_point));
    } else {
      out.append(text.substr(at, step.length));
    }
    at += step.length;
  }
  return out;
}

std::string Utf8Lower(std::string_view text) { return MapUtf8(text, UnicodeLower); }

std::string Utf8Fold(std::string_view text) { return MapUtf8(text, UnicodeFold); }

// The bytes of a text's case fold, produced one at a time, so that two keys
// compare without building their folded copies.
class Utf8FoldStream {
 public:
  explicit Utf8FoldStream(std::string_view text) : text_(text) {}

  // The next folded byte, or -1 at the end.
  int Next() {
    if (pending_at_ < pending_length_) return static_cast<unsigned char>(pending_[pending_at_++]);
    if (at_ >= text_.size()) return -1;
    const Utf8Step step = DecodeUtf8(text_, at_);
    if (step.valid) {
      pending_length_ = static_cast<int>(EncodeUtf8(UnicodeFold(step.code_point), pending_));
    } else {
      pending_length_ = step.length;
      std::memcpy(pending_, text_.data() + at_, step.length);
    }
    at_ += step.length;
    pending_at_ = 1;
    return static_cast<unsigned char>(pending_[0]);
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  char pending_[4] = {};
  int pending_length_ = 0;
  int pending_at_ = 0;
};

bool Utf8SameKey(std::string_view a, std::string_view b) {
  // ASCII characters fold to one byte each, so a common ASCII prefix can be
  // compared in place and the general comparison resumes at the same index.
  size_t at = 0;
  const size_t common = std::min(a.size(), b.size());
  while (at < common) {
    const auto ca = static_cast<unsigned char>(a[at]);
    const auto cb = static_cast<unsigned char>(b[at]);
    if (!IsAsciiByte(ca | cb)) break;
    if (AsciiLower(char(ca)) != AsciiLower(char(cb))) return false;
    ++at;
  }
  if (at == a.size() && at == b.size()) return true;
  Utf8FoldStream folded_a(a.substr(at));
  Utf8FoldStream folded_b(b.substr(at));
  for (;;) {
    const int byte = folded_a.Next();
    if (byte != folded_b.Next()) return false;
    if (byte < 0) return true;
  }
}

std::u16string Utf8ToUtf16(std::string_view text) {
  // Never more code units than bytes.
  std::u16string out(text.size(), u'\0');
  char16_t* write = out.data();
  size_t at = 0;
  while (at < text.size()) {
    if (at + 8 <= text.size() && IsAsciiWord(text.data() + at)) {
      for (size_t k = 0; k < 8; ++k) *write++ = static_cast<unsigned char>(text[at + k]);
      at += 8;
      continue;
    }
    const Utf8Step step = DecodeUtf8(text, at);
    at += step.length;
    if (step.code_point >= 0x10000) {
      const char32_t offset = step.code_point - 0x10000;
      *write++ = static_cast<char16_t>(0xD800 + (offset >> 10));
      *write++ = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    } else {
      *write++ = static_cast<char16_t>(step.code_point);
    }
  }
  out.resize(static_cast<size_t>(write - out.data()));
  return out;
}

// Bytes that unit at index i takes in UTF-8; a surrogate pair counts 4 at its
// high half and 0 at its low half, a lone half 1 for its '?'.
size_t Utf8LengthAt(std::u16string_view text, size_t i) {
  const char16_t unit = text[i];
  if (unit < 0x80) return 1;
  if (unit < 0x800) return 2;
  if (!IsSurrogate(unit)) return 3;
  if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) return 4;
  if (IsLowSurrogate(unit) && i > 0 && IsHighSurrogate(text[i - 1])) return 0;
  return 1;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  size_t size = 0;
  for (size_t i = 0; i < text.size(); ++i) size += Utf8LengthAt(text, i);
  std::string out(size, '\0');
  char* write = out.data();
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      *write++ = static_cast<char>(unit);
    } else if (!IsSurrogate(unit)) {
      write += EncodeUtf8(unit, write);
    } else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      write += EncodeUtf8(CombineSurrogates(unit, text[i + 1]), write);
      ++i;
    } else {
      *write++ = '?';
    }
  }
  return out;
}

// ---- Locale detection -----------------------------------------------------

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

// "iso-8859-1", "ISO_8859-1" and "iso88591" all become "ISO88591".
bool CharsetIs(std::string_view charset, std::string_view canonical) {
  size_t matched = 0;
  for (char c : charset) {
    if (c == '-' || c == '_') continue;
    if (matched == canonical.size() || AsciiUpper(c) != canonical[matched]) return false;
    ++matched;
  }
  return matched == canonical.size();
}

std::atomic<CodePage>& ActiveSlot() {
  static std::atomic<CodePage> slot{DetectSystemCodePage()};
  return slot;
}

}  // namespace

bool IsAsciiText(std::string_view text) noexcept { return detail::IsAscii(text); }

CodePage ActiveCodePage() noexcept { return ActiveSlot().load(std::memory_order_relaxed); }

void SetActiveCodePage(CodePage code_page) noexcept {
  ActiveSlot().store(code_page, std::memory_order_relaxed);
}

CodePage CodePageForCharset(std::string_view charset) noexcept {
  for (std::string_view western : {"CP1252", "WINDOWS1252", "ISO88591", "ISO885915"}) {
    if (CharsetIs(charset, western)) return CodePage::kWindows1252;
  }
  return CodePage::kUtf8;
}

CodePage DetectSystemCodePage() { return CodePageForCharset(platform::UserCharset()); }

std::string LowerText(std::string_view text, CodePage code_page) {
  return code_page == CodePage::kWindows1252 ? Windows1252Lower(text) : Utf8Lower(text);
}

std::string LowerText(std::string_view text) { return LowerText(text, ActiveCodePage()); }

std::string FoldKey(std::string_view key, CodePage code_page) {
  return code_page == CodePage::kWindows1252 ? Windows1252Lower(key) : Utf8Fold(key);
}

std::string FoldKey(std::string_view key) { return FoldKey(key, ActiveCodePage()); }

bool SameKey(std::string_view a, std::string_view b, CodePage code_page) {
  return code_page == CodePage::kWindows1252 ? Windows1252SameKey(a, b) : Utf8SameKey(a, b);
}

bool SameKey(std::string_view a, std::string_view b) { return SameKey(a, b, ActiveCodePage()); }

void AppendCodeUnit(std::string& out, char16_t unit, CodePage code_page) {
  if (code_page == CodePage::kWindows1252) {
    const int byte = UnicodeToWindows1252(unit, false);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  } else {
    // A surrogate half on its own takes the 3-byte form of its code (WTF-8),
    // which the writers give back as its escape.
    AppendUtf8(out, unit);
  }
}

void AppendCodeUnit(std::string& out, char16_t unit) {
  AppendCodeUnit(out, unit, ActiveCodePage());
}

void AppendSurrogatePair(std::string& out, char16_t high, char16_t low, CodePage code_page) {
  if (code_page == CodePage::kUtf8 && IsHighSurrogate(high) && IsLowSurrogate(low)) {
    AppendUtf8(out, CombineSurrogates(high, low));
    return;
  }
  AppendCodeUnit(out, high, code_page);
  AppendCodeUnit(out, low, code_page);
}

void AppendSurrogatePair(std::string& out, char16_t high, char16_t low) {
  AppendSurrogatePair(out, high, low, ActiveCodePage());
}

std::u16string DecodeToUtf16(std::string_view text, CodePage code_page) {
  if (code_page == CodePage::kUtf8) return Utf8ToUtf16(text);
  std::u16string out(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    out[i] = Windows1252ToUnicode(static_cast<unsigned char>(text[i]));
  }
  return out;
}

std::u16string DecodeToUtf16(std::string_view text) {
  return DecodeToUtf16(text, ActiveCodePage());
}

std::string EncodeFromUtf16(std::u16string_view text, CodePage code_page) {
  if (code_page == CodePage::kUtf8) return Utf16ToUtf8(text);
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const int byte = UnicodeToWindows1252(text[i], true);
    out[i] = byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

std::string EncodeFromUtf16(std::u16string_view text) {
  return EncodeFromUtf16(text, ActiveCodePage());
}

}  // namespace ujson
