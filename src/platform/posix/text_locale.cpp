// The user's character set and Unicode case on POSIX systems: the locale
// variables, and the C library's built-in C.UTF-8 tables.
#include "platform/text_locale.h"

#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

const char* EnvironmentLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// The character set named after the dot of a locale name such as "de_DE.ISO-8859-15@euro".
std::string_view CharsetOfLocaleName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view charset = name.substr(dot + 1);
  return charset.substr(0, charset.find('@'));
}

class UnicodeLocale {
 public:
  static locale_t Get() {
    static const UnicodeLocale instance;
    return instance.locale_;
  }
  UnicodeLocale(const UnicodeLocale&) = delete;
  UnicodeLocale& operator=(const UnicodeLocale&) = delete;
  ~UnicodeLocale() {
    if (locale_ != locale_t{}) freelocale(locale_);
  }

 private:
  UnicodeLocale() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}
  locale_t locale_;
};

char32_t AsciiLower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }
char32_t AsciiUpper(char32_t c) { return c >= U'a' && c <= U'z' ? c - (U'a' - U'A') : c; }

}  // namespace

std::string UserCharset() {
  const char* name = EnvironmentLocaleName();
  if (name == nullptr) return {};
  // A private locale object leaves the process locale alone.
  const locale_t locale = newlocale(LC_CTYPE_MASK, name, locale_t{});
  // A locale that is not installed: the charset comes from its name.
  if (locale == locale_t{}) return std::string(CharsetOfLocaleName(name));
  std::string charset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return charset;
}

char32_t LowerCodePoint(char32_t code_point) noexcept {
  const locale_t locale = UnicodeLocale::Get();
  if (locale == locale_t{}) return AsciiLower(code_point);
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(code_point), locale));
}

char32_t UpperCodePoint(char32_t code_point) noexcept {
  const locale_t locale = UnicodeLocale::Get();
  if (locale == locale_t{}) return AsciiUpper(code_point);
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code_point), locale));
}

}  // namespace platform
