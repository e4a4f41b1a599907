// Where a member or item lies in a document, and how a path is written for people.
#include "model/document_path.h"

#include <ujson/json_array.h>
#include <ujson/json_object.h>

#include <algorithm>

#include "text/text_conversion.h"

namespace vantory {
namespace {

using ujson::ValueKind;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// An ASCII letter or '_', then letters, digits or '_'.
bool IsIdentifier(std::string_view key) {
  if (key.empty() || !(IsAsciiLetter(key.front()) || key.front() == '_')) return false;
  return std::all_of(key.begin() + 1, key.end(),
                     [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; });
}

// A control character (below U+0020) as both JSON and JSONPath strings escape it.
QString ControlEscape(QChar c) {
  switch (c.unicode()) {
    case '\b':
      return QStringLiteral("\\b");
    case '\t':
      return QStringLiteral("\\t");
    case '\n':
      return QStringLiteral("\\n");
    case '\f':
      return QStringLiteral("\\f");
    case '\r':
      return QStringLiteral("\\r");
    default:
      return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
  }
}

QString ItemText(int32_t index) { return QStringLiteral("[%1]").arg(index); }

// A name selector as RFC 9535 writes normalized paths: ' and \ escaped,
// control characters as \b \t \n \f \r or \u00xx in lower-case hex.
QString JsonPathKey(std::string_view key) {
  if (IsIdentifier(key)) return QLatin1Char('.') + QLatin1String(key.data(), qsizetype(key.size()));
  QString quoted = QStringLiteral("['");
  for (const QChar c : FromDocumentText(key)) {
    switch (c.unicode()) {
      case '\'':
        quoted += QLatin1String("\\'");
        break;
      case '\\':
        quoted += QLatin1String("\\\\");
        break;
      default:
        quoted += c.unicode() < 0x20 ? ControlEscape(c) : QString(c);
    }
  }
  return quoted + QLatin1String("']");
}

// A JSON string literal, as jq reads one.
QString JqString(std::string_view key) {
  const QString text = FromDocumentText(key);
  QString out = QStringLiteral("\"");
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '"':
        out += QLatin1String("\\\"");
        break;
      case '\\':
        out += QLatin1String("\\\\");
        break;
      default:
        out += c.unicode() < 0x20 ? ControlEscape(c) : QString(c);
    }
  }
  return out + QLatin1Char('"');
}

QString JqStep(const PathStep& step, bool first) {
  if (step.member && IsIdentifier(step.key)) {
    return QLatin1Char('.') + QLatin1String(step.key.data(), qsizetype(step.key.size()));
  }
  // jq 1.6 reads '.a["b"]' and '.a[0]' but not '.a.["b"]'; only the first step needs the dot.
  const QString bracket =
      step.member ? QLatin1Char('[') + JqString(step.key) + QLatin1Char(']') : ItemText(step.index);
  return first ? QLatin1Char('.') + bracket : bracket;
}

}  // namespace

QString JsonPathText(std::span<const PathStep> path) {
  QString text = QStringLiteral("$");
  for (const PathStep& step : path)
    text += step.member ? JsonPathKey(step.key) : ItemText(step.index);
  return text;
}

QString JqPathText(std::span<const PathStep> path) {
  if (path.empty()) return QStringLiteral(".");
  QString text;
  for (size_t i = 0; i < path.size(); ++i) text += JqStep(path[i], i == 0);
  return text;
}

DocumentPath PathFromPositions(const ujson::TZAbstractObject& root,
                               std::span<const int32_t> positions) {
  DocumentPath path;
  path.reserve(positions.size());
  const ujson::TZAbstractObject* value = &root;
  for (const int32_t position : positions) {
    if (value == nullptr) break;
    if (value->Kind() == ValueKind::kObject) {
      const auto& object = *value->As<ujson::TJSONObject>();
      if (position < 0 || position >= object.Count()) break;
      path.push_back(PathStep::Member(object.KeyAt(position), position));
      value = object.ValueAt(position);
    } else if (value->Kind() == ValueKind::kArray) {
      const auto& array = *value->As<ujson::TJSONArray>();
      if (position < 0 || position >= array.Count()) break;
      path.push_back(PathStep::Item(position));
      value = array.Find(position);
    } else {
      break;
    }
  }
  return path;
}

const ujson::TZAbstractObject* ValueAtPath(const ujson::TZAbstractObject& root,
                                           std::span<const PathStep> path) {
  const ujson::TZAbstractObject* value = &root;
  for (const PathStep& step : path) {
    if (value == nullptr) return nullptr;
    if (value->Kind() == ValueKind::kObject && step.member) {
      value = value->As<ujson::TJSONObject>()->ValueAt(step.index);
    } else if (value->Kind() == ValueKind::kArray && !step.member) {
      value = value->As<ujson::TJSONArray>()->Find(step.index);
    } else {
      return nullptr;
    }
  }
  return value;
}

DocumentPath PathFromPositions(const ShownDocument& document, ValueHandle root,
                               std::span<const int32_t> positions) {
  DocumentPath path;
  path.reserve(positions.size());
  ValueHandle value = root;
  for (const int32_t position : positions) {
    const ValueKind kind = document.Kind(value);
    if (kind != ValueKind::kObject && kind != ValueKind::kArray) break;
    if (position < 0 || static_cast<std::size_t>(position) >= document.Count(value)) break;
    const ChildRef child = document.Child(value, static_cast<std::size_t>(position));
    path.push_back(kind == ValueKind::kObject
                       ? PathStep::Member(document.Key(value, child), position)
                       : PathStep::Item(position));
    value = child.value;
  }
  return path;
}

ValueHandle ValueAtPath(const ShownDocument& document, ValueHandle root,
                        std::span<const PathStep> path) {
  ValueHandle value = root;
  for (const PathStep& step : path) {
    if (value.IsAbsent()) return {};
    const ValueKind kind = document.Kind(value);
    const bool fits = step.member ? kind == ValueKind::kObject : kind == ValueKind::kArray;
    if (!fits || step.index < 0 || static_cast<std::size_t>(step.index) >= document.Count(value)) {
      return {};
    }
    value = document.Child(value, static_cast<std::size_t>(step.index)).value;
  }
  return value;
}

}  // namespace vantory
