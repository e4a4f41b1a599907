// The one way a text becomes a document, from every way in: file, standard
// input, drop, or the source window.
#pragma once

#include <ujson/json_document.h>

#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "document/shown_document.h"
#include "text/text_point.h"

namespace vantory {

// Why a text did not become a document, and where.
struct LoadFailure {
  bool syntax = false;                // a syntax error: the warning "Invalid JSON object"
  QString message;                    // the parser's own words, without position and source
  QString excerpt;                    // up to ten bytes from the fault on, quoted; or empty
  std::optional<std::size_t> offset;  // 0-based byte of the fault, when known
  TextPoint point;                    // its line and column, when offset is known
};

// What a way in takes at the top of a text. Files, standard input, drops and
// pastes take any value or a sequence of values; the source window one object.
enum class TopLevel { kAnyValue, kObject };

// Files and streams of at least this size are indexed rather than parsed when
// their text is strict JSON: the index takes a fraction of the memory and time.
inline constexpr std::size_t kIndexFromBytes = std::size_t{64} << 20;
// A load that never indexes.
inline constexpr std::size_t kNeverIndex = ~std::size_t{0};

struct LoadResult {
  std::unique_ptr<ujson::TJSONDocument> document;
  std::optional<LoadFailure> failure;
};

// Parses a whole text. Syntax and conversion errors come back as a failure,
// and so does a text that holds anything but what top_level takes; running
// out of memory and a cancel pass out as exceptions.
LoadResult ParseDocumentText(std::string_view text, const ujson::ParseProgress& progress = {},
                             TopLevel top_level = TopLevel::kAnyValue);

// A syntax failure with message at the 0-based byte offset of text, or at no
// place when offset is empty.
LoadFailure SyntaxFailure(std::string_view text, std::optional<std::size_t> offset,
                          QString message);

// The warning's informative text: line and column, the message and the
// excerpt, each when the failure has it.
QString FailureDetails(const LoadFailure& failure);

// The caption of the tree's top-level node for a document.
QString RootCaption(const ujson::TJSONDocument& document);
QString RootCaption(const ShownDocument& document);
QString RootCaption(bool sequence, ujson::ValueKind root);

}  // namespace vantory
