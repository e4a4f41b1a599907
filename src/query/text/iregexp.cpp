// I-Regexp (RFC 9485) patterns, checked and run on RE2.
#include "text/iregexp.h"

#include <re2/re2.h>

#include <cstdio>

#include "text/utf8.h"

namespace ujson::query::detail {
namespace {

// RE2 has no \p{Cn}; unassigned characters are those in no other category.
constexpr std::string_view kAssigned = "\\p{L}\\p{M}\\p{N}\\p{P}\\p{S}\\p{Z}\\p{Cc}\\p{Cf}\\p{Co}";

// Reads one pattern left to right, writing its RE2 form.
class Translator {
 public:
  explicit Translator(std::string_view pattern) : pattern_(pattern) {}

  std::optional<std::string> Run() {
    if (!Alternatives(0) || at_ != pattern_.size()) return std::nullopt;
    return std::move(out_);
  }

 private:
  static constexpr int kDeepest = 200;

  bool AtEnd() const { return at_ >= pattern_.size(); }
  char Peek() const { return AtEnd() ? '\0' : pattern_[at_]; }

  bool Alternatives(int depth) {
    if (depth > kDeepest) return false;
    if (!Branch(depth)) return false;
    while (Peek() == '|' && !AtEnd()) {
      ++at_;
      out_ += '|';
      if (!Branch(depth)) return false;
    }
    return true;
  }

  bool Branch(int depth) {
    while (!AtEnd() && Peek() != '|' && Peek() != ')') {
      if (!Atom(depth) || !Quantifier()) return false;
    }
    return true;
  }

  bool Quantifier() {
    const char c = Peek();
    if (AtEnd()) return true;
    if (c == '*' || c == '+' || c == '?') {
      out_ += c;
      ++at_;
      return true;
    }
    if (c != '{') return true;
    ++at_;
    out_ += '{';
    if (!Digits()) return false;
    if (Peek() == ',') {
      ++at_;
      out_ += ',';
      if (Peek() != '}' && !Digits()) return false;
    }
    if (Peek() != '}') return false;
    ++at_;
    out_ += '}';
    return true;
  }

  bool Digits() {
    const std::size_t first = at_;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') out_ += pattern_[at_++];
    return at_ > first;
  }

  bool Atom(int depth) {
    const char c = Peek();
    switch (c) {
      case '(':
        ++at_;
        out_ += "(?:";
        if (!Alternatives(depth + 1) || Peek() != ')' || AtEnd()) return false;
        ++at_;
        out_ += ')';
        return true;
      case '.':
        ++at_;
        out_ += "[^\\n\\r]";
        return true;
      case '[':
        return Class();
      case '\\':
        return Escape(false);
      case ')':
      case '*':
      case '+':
      case '?':
      case ']':
      case '{':
      case '|':
      case '}':
        return false;
      case '^':
      case '$':
        // Anchors, as in the mappings to other regexp engines: they only
        // matter to search(), match() being anchored anyway.
        out_ += pattern_[at_++];
        return true;
      default:
        return Literal();
    }
  }

  // One character as itself, escaped where RE2 would read it otherwise.
  bool Literal() {
    const Utf8Char c = DecodeUtf8(pattern_, at_);
    if (c.length == 0) return false;
    at_ += c.length;
    WriteChar(c.value);
    return true;
  }

  void WriteChar(char32_t value) {
    if (value < 0x20 || value == 0x7F) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\x{%X}", static_cast<unsigned>(value));
      out_ += hex;
    } else if (value < 0x80 && !(value >= '0' && value <= '9') && !(value >= 'A' && value <= 'Z') &&
               !(value >= 'a' && value <= 'z') && value != ' ') {
      out_ += '\\';
      out_ += static_cast<char>(value);
    } else {
      AppendUtf8(value, out_);
    }
  }

  // After a backslash: a single-character escape or a category. In a class,
  // a complemented category of a bracket must stay a bracket item.
  bool Escape(bool in_class) {
    ++at_;
    if (AtEnd()) return false;
    const char c = pattern_[at_++];
    switch (c) {
      case 'n':
        out_ += "\\n";
        return true;
      case 'r':
        out_ += "\\r";
        return true;
      case 't':
        out_ += "\\t";
        return true;
      case '(':
      case ')':
      case '*':
      case '+':
      case '-':
      case '.':
      case '?':
      case '[':
      case '\\':
      case ']':
      case '^':
      case '{':
      case '|':
      case '}':
        out_ += '\\';
        out_ += c;
        return true;
      case 'p':
      case 'P':
        return Category(c == 'P', in_class);
      default:
        return false;
    }
  }

  bool Category(bool complement, bool in_class) {
    if (Peek() != '{') return false;
    const std::size_t close = pattern_.find('}', at_);
    if (close == std::string_view::npos) return false;
    const std::string_view name = pattern_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    if (!IsCategory(name)) return false;
    if (name == "Cn") {
      // \p{Cn}: outside every other category; \P{Cn}: inside one of them.
      if (in_class && !complement) return false;  // cannot be a bracket item in RE2
      if (in_class) {
        out_ += kAssigned;
      } else {
        out_ += complement ? "[" : "[^";
        out_ += kAssigned;
        out_ += ']';
      }
      return true;
    }
    out_ += complement ? "\\P{" : "\\p{";
    out_ += name;
    out_ += '}';
    return true;
  }

  static bool IsCategory(std::string_view name) {
    if (name.empty() || name.size() > 2) return false;
    static constexpr std::string_view kSubs[] = {
        "L"
        "lmotu",
        "M"
        "cen",
        "N"
        "dlo",
        "P"
        "cdefios",
        "Z"
        "lps",
        "S"
        "ckmo",
        "C"
        "cfno"};
    for (std::string_view group : kSubs) {
      if (group.front() != name.front()) continue;
      return name.size() == 1 || group.substr(1).find(name[1]) != std::string_view::npos;
    }
    return false;
  }

  // "[" ["^"] ("-" / item) *item ["-"] "]"
  bool Class() {
    ++at_;
    out_ += '[';
    if (Peek() == '^' && !AtEnd()) {
      ++at_;
      out_ += '^';
    }
    bool first = true;
    while (true) {
      if (AtEnd()) return false;
      const char c = Peek();
      if (c == ']') {
        if (first) return false;
        ++at_;
        out_ += ']';
        return true;
      }
      if (c == '-') {
        ++at_;
        // Only first or last.
        if (!first && Peek() != ']') return false;
        out_ += "\\-";
        first = false;
        continue;
      }
      if (c == '\\' && at_ + 1 < pattern_.size() &&
          (pattern_[at_ + 1] == 'p' || pattern_[at_ + 1] == 'P')) {
        if (!Escape(true)) return false;
      } else {
        if (!ClassChar()) return false;
        if (Peek() == '-' && at_ + 1 < pattern_.size() && pattern_[at_ + 1] != ']') {
          ++at_;
          out_ += '-';
          if (!ClassChar()) return false;
        }
      }
      first = false;
    }
  }

  // A plain character or a single-character escape; not [ ] - or a category.
  bool ClassChar() {
    const char c = Peek();
    if (c == '[' || c == ']' || c == '-') return false;
    if (c == '\\') {
      if (at_ + 1 < pattern_.size() && (pattern_[at_ + 1] == 'p' || pattern_[at_ + 1] == 'P'))
        return false;
      return Escape(true);
    }
    return Literal();
  }

  std::string_view pattern_;
  std::size_t at_ = 0;
  std::string out_;
};

}  // namespace

std::optional<std::string> TranslateIRegexp(std::string_view pattern) {
  return Translator(pattern).Run();
}

std::shared_ptr<const re2::RE2> CompileIRegexp(std::string_view pattern) {
  const std::optional<std::string> translated = TranslateIRegexp(pattern);
  if (!translated) return nullptr;
  re2::RE2::Options options;
  options.set_log_errors(false);
  auto compiled = std::make_shared<const re2::RE2>(*translated, options);
  if (!compiled->ok()) return nullptr;
  return compiled;
}

}  // namespace ujson::query::detail
