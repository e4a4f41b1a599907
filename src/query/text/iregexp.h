// I-Regexp (RFC 9485) patterns, checked and run on RE2.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}  // namespace re2

namespace ujson::query::detail {

// The pattern in RE2's syntax with the same meaning, or nothing when it is
// not an I-Regexp. "." matches any character but LF and CR; "^" and "$"
// outside brackets anchor at the start and end of the text, as the RFC's
// mappings to other engines (and the compliance suite) have them.
std::optional<std::string> TranslateIRegexp(std::string_view pattern);

// The compiled pattern, or null when it is not an I-Regexp or RE2 cannot
// hold it: a repetition count beyond RE2's limit of 1000, or \p{Cn} among
// other items of a bracket (RE2 has no Cn category to put there).
std::shared_ptr<const re2::RE2> CompileIRegexp(std::string_view pattern);

}  // namespace ujson::query::detail
