// vantory --query: runs a JSONPath query over a document and prints the result.
#include "query_command.h"

#include <ujson/query/query.h>
#include <ujson/text_output.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "load/document_file.h"
#include "load/document_load.h"
#include "load/file_reasons.h"
#include "load/mapped_file.h"

namespace vantory {
namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 16;

void Report(std::FILE* err, const QString& text) {
  const QByteArray bytes = (QStringLiteral("vantory: ") + text + QLatin1Char('\n')).toLocal8Bit();
  std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), err);
}

std::optional<ujson::query::Query> ParseQuery(const QString& text, std::FILE* err) {
  try {
    return ujson::query::Query::Parse(text.toStdString());
  } catch (const ujson::query::QueryError& error) {
    Report(err, QStringLiteral("invalid query at column %1: %2")
                    .arg(error.Column())
                    .arg(QString::fromStdString(error.Message())));
    return std::nullopt;
  }
}

std::unique_ptr<ujson::TJSONDocument> Parsed(LoadResult loaded, const QString& name,
                                             std::FILE* err) {
  if (loaded.failure) {
    const LoadFailure& failure = *loaded.failure;
    const QString headline =
        failure.syntax ? QStringLiteral("Invalid JSON object") : failure.message;
    const QString details = FailureDetails(failure);
    Report(err, name + QStringLiteral(": ") + headline +
                    (details.isEmpty() ? QString() : QLatin1Char('\n') + details));
    return nullptr;
  }
  return std::move(loaded.document);
}

std::unique_ptr<ujson::TJSONDocument> LoadStandardInput(std::FILE* err) {
  const QString name = QStringLiteral("standard input");
  DocumentBytesResult read = ReadDocumentStream(stdin);
  if (!read.Ok()) {
    Report(err, QStringLiteral("Cannot open %1: %2").arg(name, read.failure));
    return nullptr;
  }
  return Parsed(ParseDocumentText(read.bytes), name, err);
}

// Mapped, as the window reads a file: the parser reads the pages straight,
// with no copy of the whole file to fill first.
std::unique_ptr<ujson::TJSONDocument> LoadFile(const QString& file, std::FILE* err) {
  MappedFileResult mapped = MappedFile::Open(file);
  if (!mapped.Ok()) {
    Report(err, QStringLiteral("Cannot open %1: %2").arg(file, mapped.failure));
    return nullptr;
  }
  LoadResult loaded = ParseDocumentText(mapped.file->Bytes(), mapped.file->ReleasingProgress());
  if (mapped.file->Shrunk()) {
    Report(err, QStringLiteral("Cannot open %1: %2").arg(file, ShrunkReason()));
    return nullptr;
  }
  return Parsed(std::move(loaded), file, err);
}

std::unique_ptr<ujson::TJSONDocument> LoadDocument(const QString& file, std::FILE* err) {
  const bool standard_input = file.isEmpty() || file == QStringLiteral("-");
  return standard_input ? LoadStandardInput(err) : LoadFile(file, err);
}

// Writes in pieces of about 64 KB, however many nodes there are.
bool WriteNodes(const ujson::query::NodeList& nodes, bool paths, std::FILE* out) {
  std::string buffer;
  const auto flush = [&] {
    const bool ok = std::fwrite(buffer.data(), 1, buffer.size(), out) == buffer.size();
    buffer.clear();
    return ok;
  };
  for (std::size_t i = 0; i < nodes.Size(); ++i) {
    if (paths) {
      nodes.AppendPath(i, buffer);
    } else {
      const bool written = ujson::WriteCompactText(&nodes.Value(i), [&](std::string_view piece) {
        buffer.append(piece);
        return buffer.size() < kFlushBytes || flush();
      });
      if (!written) return false;
    }
    buffer += '\n';
    if (buffer.size() >= kFlushBytes && !flush()) return false;
  }
  return flush() && std::fflush(out) == 0;
}

}  // namespace

int RunQueryCommand(const QString& query, const QString& file, bool paths, std::FILE* out,
                    std::FILE* err) {
  const std::optional<ujson::query::Query> parsed = ParseQuery(query, err);
  if (!parsed) return kQueryInvalid;
  try {
    const std::unique_ptr<ujson::TJSONDocument> document = LoadDocument(file, err);
    if (!document) return kQueryDocumentFailed;
    const ujson::query::NodeList nodes =
        paths ? parsed->Select(document->Root()) : parsed->SelectValues(document->Root());
    if (!WriteNodes(nodes, paths, out)) {
      Report(err, QStringLiteral("Cannot write the result."));
      return kQueryDocumentFailed;
    }
  } catch (const std::bad_alloc&) {
    Report(err, QStringLiteral("Out of memory."));
    return kQueryDocumentFailed;
  }
  return kQueryDone;
}

}  // namespace vantory
