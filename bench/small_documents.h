// Generated documents for the parser's weak spots: escaped text, keywords, and
// the small documents a viewer opens most often.
#pragma once

#include <string>

namespace vantory_bench {

// An array of strings whose characters are mostly \uXXXX escapes, surrogate
// pairs among them, as a dump of non-Latin text written by an ASCII-only
// writer looks.
std::string EscapedText();

// A 12 KB array of true, false and null.
std::string KeywordArray();

// A configuration file or one API answer of about target_bytes: nested
// objects of short strings, small numbers and keywords.
std::string SmallRecord(std::size_t target_bytes);

}  // namespace vantory_bench
