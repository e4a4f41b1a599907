// The one way a text becomes a document, from every way in.
#include "load/document_load.h"

#include <ujson/code_page.h>
#include <ujson/exceptions.h>

#include "load/object_text.h"
#include "text/text_conversion.h"

namespace vantory {
namespace {

// The excerpt on one line: line breaks and tabs as their escapes, in quotes.
QString VisibleExcerpt(QString text) {
  text.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
      .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
      .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

LoadFailure FailureAt(std::string_view text, std::size_t position, bool syntax, QString message,
                      std::string_view excerpt) {
  LoadFailure failure;
  failure.syntax = syntax;
  failure.message = std::move(message);
  failure.excerpt = VisibleExcerpt(FromDocumentText(excerpt));
  if (position > 0) {
    failure.offset = position - 1;  // the library counts from 1
    failure.point = PointAt(text, *failure.offset, ujson::ActiveCodePage());
  }
  return failure;
}

// The source window's refusals: a text that holds no value has no fault to
// point at, and one that holds another value says what it holds.
void TakeOnlyAnObject(std::string_view text, LoadResult& result) {
  if (result.failure) {
    if (result.failure->syntax && !ValueStart(text)) {
      result.failure = SyntaxFailure(text, std::nullopt, std::move(result.failure->message));
    }
    return;
  }
  result.failure = NotOneObject(text, *result.document);
  if (result.failure) result.document.reset();
}

}  // namespace

LoadResult ParseDocumentText(std::string_view text, const ujson::ParseProgress& progress,
                             TopLevel top_level) {
  LoadResult result;
  try {
    result.document = ujson::TJSONDocument::Parse(text, progress);
  } catch (const ujson::ParseCancelled&) {
    throw;
  } catch (const ujson::ParseException& error) {
    result.failure = FailureAt(text, static_cast<std::size_t>(error.Position()), true,
                               FromDocumentText(error.Reason()), error.Excerpt());
  } catch (const ujson::Exception& error) {
    result.failure = FailureAt(text, static_cast<std::size_t>(error.Position()), false,
                               FromDocumentText(error.what()), {});
  }
  if (top_level == TopLevel::kObject) TakeOnlyAnObject(text, result);
  return result;
}

LoadFailure SyntaxFailure(std::string_view text, std::optional<std::size_t> offset,
                          QString message) {
  if (!offset) {
    LoadFailure failure;
    failure.syntax = true;
    failure.message = std::move(message);
    return failure;
  }
  constexpr std::size_t kExcerptBytes = 10;  // as long as the parser's own
  return FailureAt(text, *offset + 1, true, std::move(message),
                   text.substr(*offset, kExcerptBytes));
}

QString FailureDetails(const LoadFailure& failure) {
  QString details;
  if (failure.offset) {
    details =
        QStringLiteral("Line %1, column %2: ").arg(failure.point.line).arg(failure.point.column);
  }
  if (!failure.syntax) {
    // The message itself is the box's text; the details only say where.
    details.chop(2);
    return details.isEmpty() ? details : details + QLatin1Char('.');
  }
  details += failure.message;
  if (!failure.excerpt.isEmpty()) details += QStringLiteral("\nNear: ") + failure.excerpt;
  return details;
}

QString RootCaption(const ujson::TJSONDocument& document) {
  return RootCaption(document.IsSequence(), document.Root().Kind());
}

QString RootCaption(const ShownDocument& document) {
  return RootCaption(document.IsSequence(), document.Kind(document.Root()));
}

QString RootCaption(bool sequence, ujson::ValueKind root) {
  if (sequence) return QStringLiteral("JSON Lines");
  switch (root) {
    case ujson::ValueKind::kObject:
      return QStringLiteral("JSON Object");
    case ujson::ValueKind::kArray:
      return QStringLiteral("JSON Array");
    default:
      return QStringLiteral("JSON Value");
  }
}

}  // namespace vantory
