// A regular expression that the user searches for, run by RE2.
#include "find/regex_pattern.h"

#include <re2/re2.h>

#include "text/text_conversion.h"

namespace vantory {
namespace {

re2::RE2::Options PatternOptions(bool match_case, ujson::CodePage code_page) {
  re2::RE2::Options options;
  options.set_case_sensitive(match_case);
  options.set_encoding(code_page == ujson::CodePage::kUtf8 ? re2::RE2::Options::EncodingUTF8
                                                           : re2::RE2::Options::EncodingLatin1);
  // The bar shows the error; RE2 need not print it too.
  options.set_log_errors(false);
  return options;
}

}  // namespace

RegexPattern::RegexPattern(const QString& pattern, bool match_case, ujson::CodePage code_page)
    : regex_(std::make_unique<const re2::RE2>(
          code_page == ujson::CodePage::kUtf8 ? pattern.toStdString() : ToDocumentText(pattern),
          PatternOptions(match_case, code_page))) {}

RegexPattern::RegexPattern(const QString& pattern, bool match_case)
    : RegexPattern(pattern, match_case, ujson::ActiveCodePage()) {}

RegexPattern::~RegexPattern() = default;

bool RegexPattern::Valid() const { return regex_->ok(); }

QString RegexPattern::Error() const { return QString::fromStdString(regex_->error()); }

bool RegexPattern::Matches(std::string_view text) const {
  return regex_->ok() && re2::RE2::PartialMatch(text, *regex_);
}

}  // namespace vantory
