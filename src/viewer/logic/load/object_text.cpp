// The source window's text holds one JSON object.
#include "load/object_text.h"

#include <ujson/exceptions.h>
#include <ujson/tokener.h>

#include <string>

namespace vantory {
namespace {

// Where values start is nearly always near the top: a tokenizer of this many
// bytes answers without copying a large text whole.
constexpr std::size_t kFirstLook = std::size_t{64} << 10;

// Where the value after skip_values values starts within part, or nothing
// when the part ends first. A start found inside the part is the whole text's
// too: the tokenizer has read nothing past it.
std::optional<std::size_t> ValueStartWithin(std::string_view part, int skip_values) {
  ujson::JSONTokener tokens{std::string(part)};
  for (int i = 0; i < skip_values; ++i) tokens.ReadValue();
  tokens.NextSignificant();
  // Position is 1-based and already past the character read. A NUL byte inside
  // the text stops the tokenizer as the end does, but is something there.
  const auto offset = static_cast<std::size_t>(tokens.Position()) - 2;
  if (offset >= part.size()) return std::nullopt;
  return offset;
}

QString ScalarText(const ujson::TZAbstractObject& value) {
  switch (value.Kind()) {
    case ujson::ValueKind::kString:
      return QStringLiteral("a JSON string value");
    case ujson::ValueKind::kInteger:
    case ujson::ValueKind::kDouble:
      return QStringLiteral("a JSON number value");
    case ujson::ValueKind::kBoolean:
      return value.As<ujson::Boolean>()->Value() ? QStringLiteral("a JSON true value")
                                                 : QStringLiteral("a JSON false value");
    default:
      return QStringLiteral("a JSON null value");
  }
}

}  // namespace

QString HeldValueText(const ujson::TJSONDocument& document) {
  if (document.IsSequence()) return QStringLiteral("a sequence of JSON values");
  switch (document.Root().Kind()) {
    case ujson::ValueKind::kObject:
      return QStringLiteral("a JSON object");
    case ujson::ValueKind::kArray:
      return QStringLiteral("a JSON array");
    default:
      return ScalarText(document.Root());
  }
}

std::optional<LoadFailure> NotOneObject(std::string_view text,
                                        const ujson::TJSONDocument& document) {
  const bool sequence = document.IsSequence();
  if (!sequence && document.Root().Kind() == ujson::ValueKind::kObject) return std::nullopt;
  const QString message =
      QStringLiteral(
          "The text holds %1. Use Edit > Paste in the main window, or open it as a file.")
          .arg(HeldValueText(document));
  return SyntaxFailure(text, ValueStart(text, sequence ? 1 : 0), message);
}

std::optional<std::size_t> ValueStart(std::string_view text, int skip_values) {
  if (text.size() > kFirstLook) {
    try {
      if (auto start = ValueStartWithin(text.substr(0, kFirstLook), skip_values)) return start;
    } catch (const ujson::Exception&) {
      // cut off inside a value or a comment: the whole text decides
    }
  }
  try {
    return ValueStartWithin(text, skip_values);
  } catch (const ujson::Exception&) {
    return std::nullopt;  // beyond the tokenizer's positions
  }
}

}  // namespace vantory
