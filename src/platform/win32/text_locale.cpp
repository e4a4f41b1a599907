// The user's character set and Unicode case on Windows: the ANSI code page,
// and the invariant locale's case tables.
#include "platform/text_locale.h"

#include <windows.h>

namespace platform {
namespace {

// The code point in UTF-16: one or two units.
int ToUtf16(char32_t code_point, wchar_t* units) {
  if (code_point < 0x10000) {
    units[0] = static_cast<wchar_t>(code_point);
    return 1;
  }
  const char32_t offset = code_point - 0x10000;
  units[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
  units[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
  return 2;
}

// The mapped code point, or the code point itself when the mapping is not one code point.
char32_t MapCase(char32_t code_point, DWORD flags) {
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point < 0xE000)) return code_point;
  wchar_t in[2];
  wchar_t out[4];
  const int size = ToUtf16(code_point, in);
  // Linguistic casing follows Unicode's tables (ς to Σ, the Kelvin sign to k);
  // the invariant locale keeps the user's language (Turkish i) out of it.
  const int mapped = ::LCMapStringEx(LOCALE_NAME_INVARIANT, flags | LCMAP_LINGUISTIC_CASING, in,
                                     size, out, 4, nullptr, nullptr, 0);
  if (mapped == 1 && (out[0] < 0xD800 || out[0] >= 0xE000)) return out[0];
  if (mapped == 2 && out[0] >= 0xD800 && out[0] < 0xDC00 && out[1] >= 0xDC00 && out[1] < 0xE000) {
    return 0x10000 + ((static_cast<char32_t>(out[0]) - 0xD800) << 10) + (out[1] - 0xDC00);
  }
  return code_point;
}

}  // namespace

std::string UserCharset() { return "CP" + std::to_string(::GetACP()); }

char32_t LowerCodePoint(char32_t code_point) noexcept {
  return MapCase(code_point, LCMAP_LOWERCASE);
}

char32_t UpperCodePoint(char32_t code_point) noexcept {
  return MapCase(code_point, LCMAP_UPPERCASE);
}

}  // namespace platform
