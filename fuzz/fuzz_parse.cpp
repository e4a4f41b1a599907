// Any bytes as the text of a document: a document, a ParseException or (for a
// bad \u escape) an EConvertError, each with its exact message; nothing else.
// The whole-document parser reads the same texts with the same messages, and
// whatever follows the first value makes a sequence or an error at that text.
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_checks.h"

namespace {

constexpr std::string_view kPositionLead = "\n\r Error near character: ";

constexpr std::array<std::string_view, 12> kSyntaxMessages = {
    "Substring bounds error",
    "Unclosed comment.",
    "Unterminated string",
    "Missing value.",
    "A TJSONObject must begin with \"{\"",
    "A TJSONObject must end with \"}\"",
    "Expected a \":\" after a key",
    "Expected a \",\" or \"}\"",
    "A TJSONArray must start with \"[\"",
    "Expected a \",\" or \"]\"",
    "Unexpected text after the value",
    "The text holds no JSON value",
};

int32_t ReportedPosition(std::string_view message) {
  const size_t lead = message.rfind(kPositionLead);
  fuzz::Require(lead != std::string_view::npos, "parse error without its position");
  const std::string_view digits = message.substr(lead + kPositionLead.size());
  int32_t position = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), position);
  fuzz::Require(error == std::errc() && end == digits.data() + digits.size(),
                "parse error position is not a number");
  return position;
}

// The whole message is determined by the source, the syntax message and the position.
void CheckParseMessage(std::string_view source, std::string_view message) {
  const int32_t position = ReportedPosition(message);
  fuzz::Require(position >= 1 && static_cast<size_t>(position) <= source.size() + 2,
                "parse error position outside the text");
  const std::string place = std::to_string(position);
  const std::string_view excerpt = static_cast<size_t>(position) <= source.size()
                                       ? source.substr(static_cast<size_t>(position) - 1, 10)
                                       : std::string_view();
  for (std::string_view syntax : kSyntaxMessages) {
    std::string expected(syntax);
    expected.append(" at character ").append(place).append(" of ").append(source);
    expected.append(" near: ").append(excerpt).append(kPositionLead).append(place);
    if (message == expected) return;
  }
  fuzz::Require(false, "parse error message is not one of the known forms");
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void CheckEscapeMessage(std::string_view source, std::string_view message) {
  constexpr std::string_view kTail = "' is not a valid integer value";
  fuzz::Require(message.size() == 6 + kTail.size() && message.substr(0, 2) == "'$" &&
                    message.substr(6) == kTail,
                "conversion error outside a \\u escape");
  const std::string_view digits = message.substr(2, 4);
  fuzz::Require(!(IsHexDigit(digits[0]) && IsHexDigit(digits[1]) && IsHexDigit(digits[2]) &&
                  IsHexDigit(digits[3])),
                "conversion error for four good hex digits");
  fuzz::Require(source.find(std::string("\\u").append(digits)) != std::string_view::npos,
                "conversion error names digits that are not in the text");
}

// The parts kept apart agree with the message.
void CheckParseParts(std::string_view source, const ujson::ParseException& error) {
  const std::string_view message = error.Message();
  fuzz::Require(message.substr(0, error.Reason().size()) == error.Reason(),
                "reason is not the start of the message");
  fuzz::Require(error.Position() == ReportedPosition(message), "position accessor disagrees");
  const auto position = static_cast<size_t>(error.Position());
  const std::string_view excerpt =
      position <= source.size() ? source.substr(position - 1, 10) : std::string_view();
  fuzz::Require(error.Excerpt() == excerpt, "excerpt accessor disagrees");
}

struct Outcome {
  enum Kind { kDocument, kParseError, kConvertError } kind;
  std::string text;  // compact text or message
  bool operator==(const Outcome&) const = default;
};

template <typename Parse>
Outcome Run(std::string_view source, Parse&& parse) {
  try {
    return {Outcome::kDocument, parse().AsText()};
  } catch (const ujson::ParseException& error) {
    CheckParseMessage(source, error.Message());
    CheckParseParts(source, error);
    return {Outcome::kParseError, error.Message()};
  } catch (const ujson::EConvertError& error) {
    CheckEscapeMessage(source, error.Message());
    return {Outcome::kConvertError, error.Message()};
  }
}

// The first value of a document, which the object parser reads alone.
const ujson::TZAbstractObject& FirstValue(const ujson::TJSONDocument& document) {
  if (!document.IsSequence()) return document.Root();
  return document.Root().AsArray()->Fetch(0);
}

// The whole-document parser against the object parser: an object at the top
// reads as the object parser reads it; an error inside the first value is the
// same error; an escape's conversion error names a place inside the text.
void CheckDocument(std::string_view source, const Outcome& object, int32_t object_end) {
  // Longer sources are named only in part in the messages.
  if (source.size() > ujson::TJSONDocument::kLongestQuotedSource) return;
  std::unique_ptr<ujson::TJSONDocument> document;
  const Outcome whole = Run(source, [&]() -> const ujson::TJSONDocument& {
    try {
      document = ujson::TJSONDocument::Parse(source);
    } catch (const ujson::EConvertError& error) {
      fuzz::Require(error.Position() >= 1 && static_cast<size_t>(error.Position()) <= source.size(),
                    "conversion error without a place in the text");
      throw;
    }
    return *document;
  });
  if (document != nullptr && FirstValue(*document).Kind() == ujson::ValueKind::kObject) {
    fuzz::Require(object.kind == Outcome::kDocument &&
                      object.text == ujson::TJSONObject::ValueText(&FirstValue(*document)),
                  "document and object parsers read an object differently");
  }
  if (object.kind == Outcome::kDocument && whole.kind == Outcome::kParseError) {
    fuzz::Require(ReportedPosition(whole.text) >= object_end,
                  "document parser fails inside an object the object parser reads");
  }
}

// In UTF-8 a surrogate half in its 3-byte form (ED A0..BF ..) is read as
// that code and written again as a \u escape, so that no escape is lost; in
// Windows-1252 the same bytes are three characters written as they are.
bool HoldsEncodedSurrogate(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) == 0xED &&
        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0xA0) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source = fuzz::AsText(data, size);
  std::vector<Outcome> outcomes;
  for (ujson::CodePage code_page : fuzz::kCodePages) {
    ujson::SetActiveCodePage(code_page);
    const Outcome direct = Run(source, [&] { return ujson::TJSONObject(source); });
    // The tokenizer path copies the text and must read it the same way.
    int32_t object_end = 0;
    std::unique_ptr<ujson::TJSONObject> object;
    const Outcome through_tokener = Run(source, [&]() -> const ujson::TJSONObject& {
      ujson::JSONTokener tokener{std::string(source)};
      object = std::make_unique<ujson::TJSONObject>(tokener);
      object_end = tokener.Position();
      return *object;
    });
    fuzz::Require(direct == through_tokener, "text and tokenizer constructors disagree");
    CheckDocument(source, direct, object_end);
    outcomes.push_back(direct);
  }
  // Only \u escapes depend on the code page, and the surrogate halves they
  // may stand for: keywords are ASCII and the writers keep other bytes as
  // they are.
  if (source.find("\\u") == std::string_view::npos && !HoldsEncodedSurrogate(source)) {
    fuzz::Require(outcomes[0] == outcomes[1], "code page changes a text without escapes");
  }
  return 0;
}
