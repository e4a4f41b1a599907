// One pass over the line; each blank is looked at at most twice (once when a key
// looks ahead for its colon), so the work stays linear.
#include "colour/syntax_spans.h"

#include <QByteArrayView>

namespace vantory {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The twelve characters that end a bare token in the parser; blanks do not.
bool StopsBareToken(char c) {
  return static_cast<unsigned char>(c) < 32 || QByteArrayView(",:]}/\\\"[{;=#").contains(c);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether the whole token reads as a number: "0x" hex, or sign, digits, an
// optional fraction and an optional exponent.
bool IsNumberText(std::string_view token) {
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    for (char c : token.substr(2))
      if (!IsHexDigit(c)) return false;
    return true;
  }
  std::size_t at = 0;
  auto digits = [&] {
    const std::size_t from = at;
    while (at < token.size() && IsDigit(token[at])) ++at;
    return at - from;
  };
  if (at < token.size() && (token[at] == '-' || token[at] == '+')) ++at;
  std::size_t mantissa = digits();
  if (at < token.size() && token[at] == '.') {
    ++at;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    ++at;
    if (at < token.size() && (token[at] == '-' || token[at] == '+')) ++at;
    if (digits() == 0) return false;
  }
  return at == token.size();
}

bool IsKeyword(std::string_view token, SyntaxDialect dialect) {
  if (dialect == SyntaxDialect::kStrict)
    return token == "true" || token == "false" || token == "null";
  const QByteArrayView view(token.data(), static_cast<qsizetype>(token.size()));
  return view.compare("true", Qt::CaseInsensitive) == 0 ||
         view.compare("false", Qt::CaseInsensitive) == 0 ||
         view.compare("null", Qt::CaseInsensitive) == 0;
}

class LineColourer {
 public:
  LineColourer(std::string_view line, SyntaxDialect dialect) : line_(line), dialect_(dialect) {}

  ColouredLine Run(LineState state) {
    if (state == LineState::kBlockComment) BlockComment(0, 0);
    if (state == LineState::kDoubleQuoted) Quoted(0, '"', true);
    if (state == LineState::kSingleQuoted) Quoted(0, '\'', true);
    while (at_ < line_.size()) Next();
    return {std::move(spans_), next_};
  }

 private:
  bool Lenient() const { return dialect_ == SyntaxDialect::kLenient; }
  char At(std::size_t index) const { return index < line_.size() ? line_[index] : '\0'; }

  void Add(std::size_t start, std::size_t end, SyntaxKind kind) {
    if (end > start) spans_.push_back({start, end - start, kind});
  }

  void Next() {
    const char c = line_[at_];
    if (IsBlank(c)) {
      ++at_;
    } else if (Lenient() && (c == '#' || (c == '/' && At(at_ + 1) == '/'))) {
      Add(at_, line_.size(), SyntaxKind::kComment);
      at_ = line_.size();
    } else if (Lenient() && c == '/' && At(at_ + 1) == '*') {
      BlockComment(at_, at_ + 2);
    } else if (c == '"' || (Lenient() && c == '\'')) {
      Quoted(at_, c, false);
    } else if (Punctuation()) {
    } else if (StopsBareToken(c)) {
      ++at_;  // a stray "/" or "\": the parser rejects it, so it stays plain
    } else {
      BareToken();
    }
  }

  bool Punctuation() {
    const char c = line_[at_];
    std::size_t length = 0;
    if (QByteArrayView("{}[],:").contains(c)) length = 1;
    if (Lenient() && c == ';') length = 1;
    if (Lenient() && c == '=') length = At(at_ + 1) == '>' ? 2 : 1;
    Add(at_, at_ + length, SyntaxKind::kPunctuation);
    at_ += length;
    return length > 0;
  }

  // From start (the "/*", or the line's start inside a comment) to "*/" or the
  // end; the closing "*/" is looked for from search_from.
  void BlockComment(std::size_t start, std::size_t search_from) {
    const std::size_t close = line_.find("*/", search_from);
    const std::size_t end = close == std::string_view::npos ? line_.size() : close + 2;
    Add(start, end, SyntaxKind::kComment);
    if (close == std::string_view::npos) next_ = LineState::kBlockComment;
    at_ = end;
  }

  // A quoted string from start; continued is true when it began on an earlier line.
  void Quoted(std::size_t start, char quote, bool continued) {
    std::size_t index = continued ? start : start + 1;
    while (index < line_.size()) {
      const char c = line_[index++];
      if (c == '\\') {
        if (index == line_.size()) {
          next_ = quote == '"' ? LineState::kDoubleQuoted : LineState::kSingleQuoted;
          break;
        }
        ++index;
      } else if (c == quote) {
        break;
      }
    }
    at_ = index;
    const SyntaxKind kind = KeyFollows()   ? SyntaxKind::kKey
                            : quote == '"' ? SyntaxKind::kString
                                           : SyntaxKind::kLenient;
    Add(start, index, kind);
  }

  // A run up to a stop character, less its trailing blanks, as the parser reads it.
  void BareToken() {
    const std::size_t start = at_;
    while (at_ < line_.size() && !StopsBareToken(line_[at_])) ++at_;
    std::size_t end = at_;
    while (end > start && IsBlank(line_[end - 1])) --end;
    const std::string_view token = line_.substr(start, end - start);
    SyntaxKind kind = SyntaxKind::kLenient;
    if (KeyFollows())
      kind = SyntaxKind::kKey;
    else if (IsKeyword(token, dialect_))
      kind = SyntaxKind::kKeyword;
    else if (IsNumberText(token))
      kind = SyntaxKind::kNumber;
    Add(start, end, kind);
  }

  // Whether ":" (or, leniently, "=") follows at_ after blanks.
  bool KeyFollows() const {
    std::size_t index = at_;
    while (index < line_.size() && IsBlank(line_[index])) ++index;
    const char c = At(index);
    return c == ':' || (Lenient() && c == '=');
  }

  std::string_view line_;
  SyntaxDialect dialect_;
  std::size_t at_ = 0;
  std::vector<SyntaxSpan> spans_;
  LineState next_ = LineState::kPlain;
};

}  // namespace

ColouredLine ColourLine(std::string_view line, LineState state, SyntaxDialect dialect) {
  return LineColourer(line, dialect).Run(state);
}

}  // namespace vantory
