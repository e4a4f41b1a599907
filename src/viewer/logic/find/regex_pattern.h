// A regular expression (RE2 syntax) that the user searches for: linear in
// the text it runs over, so that no pattern can hang the window.
#pragma once

#include <ujson/code_page.h>

#include <QString>
#include <memory>
#include <string_view>

namespace re2 {
class RE2;
}  // namespace re2

namespace vantory {

class RegexPattern {
 public:
  // The pattern runs over document bytes: UTF-8, or Windows-1252 as Latin-1.
  RegexPattern(const QString& pattern, bool match_case, ujson::CodePage code_page);
  RegexPattern(const QString& pattern, bool match_case);
  ~RegexPattern();

  bool Valid() const;
  // What is wrong with an invalid pattern, as RE2 says it.
  QString Error() const;
  // Whether the pattern matches somewhere in text.
  bool Matches(std::string_view text) const;

 private:
  std::unique_ptr<const re2::RE2> regex_;
};

}  // namespace vantory
