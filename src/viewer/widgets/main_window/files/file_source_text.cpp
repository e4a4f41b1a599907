// The opened file's own text in the source window.
#include "main_window/files/file_source_text.h"

#include "load/document_file.h"
#include "source_window/frm_source.h"
#include "view/document_view.h"

namespace vantory {

void FileSourceText::Offer(const DocumentView& view, TfrmSource& source) {
  // An indexed file is too large to be held whole in the source window.
  const std::shared_ptr<const ujson::TJSONDocument>& shown = view.Document();
  if (shown == nullptr || view.File().isEmpty() || offered_for_.lock() == shown) return;
  offered_for_ = shown;
  DocumentBytesResult read = ReadDocumentFile(view.File());
  if (read.Ok()) source.ShowText(std::move(read.bytes));
}

void FileSourceText::Forgo(const DocumentView& view) { offered_for_ = view.Document(); }

}  // namespace vantory
