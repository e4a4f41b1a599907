// The opened file's own text in the source window: the first "Source" after a
// file is shown puts that file's text in, read afresh; later ones show what
// the user left there, as for any text.
#pragma once

#include <ujson/json_document.h>

#include <memory>

namespace vantory {

class DocumentView;
class TfrmSource;

class FileSourceText {
 public:
  // Before the source window is shown: gives it the file of the document shown,
  // once per document. A file that cannot be read any more leaves it as it is.
  void Offer(const DocumentView& view, TfrmSource& source);
  // The source window was given another text while this document is shown (a
  // fault to correct): that text stays.
  void Forgo(const DocumentView& view);

 private:
  std::weak_ptr<const ujson::TJSONDocument> offered_for_;
};

}  // namespace vantory
