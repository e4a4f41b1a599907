// A parsed document shown through handles: each handle is a value's address.
#pragma once

#include <ujson/json_document.h>

#include <memory>

#include "document/shown_document.h"

namespace vantory {

class ParsedDocument final : public ShownDocument {
 public:
  explicit ParsedDocument(std::shared_ptr<const ujson::TJSONDocument> document);

  // The handle of a value of this document, and back.
  static ValueHandle HandleOf(const ujson::TZAbstractObject* value) noexcept;
  static const ujson::TZAbstractObject* ValueOf(ValueHandle handle) noexcept;

  ValueHandle Root() const noexcept override;
  bool IsSequence() const noexcept override { return document_->IsSequence(); }
  ujson::ValueKind Kind(ValueHandle value) const override;
  std::size_t Count(ValueHandle value) const override;
  ChildRef Child(ValueHandle container, std::size_t index) const override;
  ChildRef NextChild(ValueHandle container, const ChildRef& child) const override;
  std::string_view Key(ValueHandle container, const ChildRef& child) const override;
  ValueHolder ReadValue(ValueHandle value) const override;
  std::optional<std::size_t> SpannedBytes(ValueHandle) const override { return std::nullopt; }
  bool WriteCompact(ValueHandle value, const ujson::TextSink& sink) const override;
  bool WriteIndented(ValueHandle value, int32_t step, const ujson::TextSink& sink,
                     int32_t indent) const override;
  const ujson::TJSONDocument* Parsed() const noexcept override { return document_.get(); }

 private:
  // A sequence's root, written as the document writes it: each value in
  // turn, CR LF between them.
  template <typename WriteValue>
  bool WriteValues(ValueHandle value, const ujson::TextSink& sink, WriteValue&& write) const;

  std::shared_ptr<const ujson::TJSONDocument> document_;
};

}  // namespace vantory
