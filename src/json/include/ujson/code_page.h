// The 8-bit text layer: the active code page, case rules and UTF-16 conversion.
//
// Document text is bytes in one 8-bit code page, chosen once at start from the
// system locale: Windows-1252 for CP1252 / ISO-8859-1 / ISO-8859-15 locales,
// UTF-8 otherwise. Every function has a form with an explicit code page (for
// tests) and one that uses the active code page.
#pragma once

#include <string>
#include <string_view>

namespace ujson {

enum class CodePage { kUtf8, kWindows1252 };

CodePage ActiveCodePage() noexcept;
void SetActiveCodePage(CodePage code_page) noexcept;

// Maps a locale character-set name (as nl_langinfo(CODESET) gives it).
CodePage CodePageForCharset(std::string_view charset) noexcept;
// The code page of the user's locale: on POSIX systems the first of LC_ALL,
// LC_CTYPE and LANG that is set; on Windows the ANSI code page.
CodePage DetectSystemCodePage();

// Whether text is ASCII alone: the same bytes in every code page.
bool IsAsciiText(std::string_view text) noexcept;

// Lower-cased text (keyword tests, MatchesText).
std::string LowerText(std::string_view text, CodePage code_page);
std::string LowerText(std::string_view text);

// Case-folded key: two keys match exactly when their folded forms are equal.
std::string FoldKey(std::string_view key, CodePage code_page);
std::string FoldKey(std::string_view key);
bool SameKey(std::string_view a, std::string_view b, CodePage code_page);
bool SameKey(std::string_view a, std::string_view b);

// One UTF-16 code unit to the code page. A code point the code page lacks
// becomes '?'. In UTF-8 a surrogate half on its own keeps its code in the
// 3-byte form (WTF-8: ED A0 80 for D800), so that no escape is lost; the
// writers escape it again.
void AppendCodeUnit(std::string& out, char16_t unit, CodePage code_page);
void AppendCodeUnit(std::string& out, char16_t unit);
// A high and a low surrogate: one 4-byte character in UTF-8; "??" in Windows-1252.
void AppendSurrogatePair(std::string& out, char16_t high, char16_t low, CodePage code_page);
void AppendSurrogatePair(std::string& out, char16_t high, char16_t low);

// Whole-text conversion between the code page and UTF-16, for the viewer.
// Invalid UTF-8 bytes decode to U+FFFD; unmappable code units encode to '?'.
std::u16string DecodeToUtf16(std::string_view text, CodePage code_page);
std::u16string DecodeToUtf16(std::string_view text);
std::string EncodeFromUtf16(std::u16string_view text, CodePage code_page);
std::string EncodeFromUtf16(std::u16string_view text);

}  // namespace ujson
