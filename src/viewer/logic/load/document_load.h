// The one way a text becomes a document, from every way in: file, standard
// input, drop, or the source window.
#pragma once

#include <ujson/json_document.h>

#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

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

}  // namespace vantory
