// Whole documents: any top-level value, or a sequence of them.
#include <ujson/json_document.h>

#include <utility>

#include <ujson/detail/text_cursor.h>
#include <ujson/json_array.h>
#include <ujson/json_object.h>
#include "memory/arena.h"
#include "reader/document_parser.h"
#include "writer/text_writer.h"

namespace ujson {

namespace {
constexpr std::string_view kLineBreak = "\r\n";
}  // namespace

TJSONDocument::TJSONDocument(std::unique_ptr<detail::Arena> arena, const TZAbstractObject* root,
                             bool is_sequence) noexcept
    : arena_(std::move(arena)), root_(root), is_sequence_(is_sequence) {}

TJSONDocument::~TJSONDocument() = default;

std::unique_ptr<TJSONDocument> TJSONDocument::Parse(std::string_view text,
                                                    const ParseProgress& progress) {
  detail::TextCursor cursor(text);
  if (text.size() > kLongestQuotedSource) cursor.ElideSourceInMessages();
  auto arena = std::make_unique<detail::Arena>(detail::Arena::MaxChunkForText(text.size()));
  detail::DocumentContents contents;
  try {
    detail::DocumentParser parser(cursor, *arena);
    if (progress) parser.ReportProgressTo(progress);
    contents = parser.ParseDocument();
  } catch (ParseCancelled&) {
    throw;
  } catch (Exception& error) {
    // The viewer shows where any failure arose, not only syntax errors.
    if (error.Position() == 0) error.SetPosition(cursor.Position());
    throw;
  }
  return std::unique_ptr<TJSONDocument>(
      new TJSONDocument(std::move(arena), contents.root, contents.is_sequence));
}

template <typename WriteValue>
std::string TJSONDocument::JoinValues(WriteValue&& write) const {
  if (!is_sequence_) return write(root_);
  const TJSONArray& values = *root_->AsArray();
  std::string text;
  for (int32_t i = 0; i < values.Count(); ++i) {
    if (i > 0) text += kLineBreak;
    text += write(values.Find(i));
  }
  return text;
}

std::string TJSONDocument::AsText() const {
  return JoinValues([](const TZAbstractObject* value) { return detail::CompactText(value); });
}

std::string TJSONDocument::AsIndentedText(int32_t step) const {
  return JoinValues(
      [step](const TZAbstractObject* value) { return detail::IndentedText(value, step, 0); });
}

}  // namespace ujson
