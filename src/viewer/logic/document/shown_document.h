// The document the window shows, walked through handles, so that the panes
// need not know whether it was parsed into values or indexed in its text.
#pragma once

#include <ujson/json_document.h>
#include <ujson/text_output.h>
#include <ujson/values.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "document/value_handle.h"

namespace vantory {

// A value as library values, for code that writes or queries whole values:
// the document's own value, or a copy read from the text that owned keeps.
struct ValueHolder {
  const ujson::TZAbstractObject* value = nullptr;  // nullptr for an absent item
  std::unique_ptr<ujson::TJSONDocument> owned;
};

// Reading never changes the document, so several threads may walk it at once.
// Counts are size_t: an indexed text may hold more items than an int32_t counts.
class ShownDocument {
 public:
  virtual ~ShownDocument() = default;

  // A sequence's root (several top-level values) is an array of them.
  virtual ValueHandle Root() const noexcept = 0;
  virtual bool IsSequence() const noexcept = 0;
  // An absent item is kNull.
  virtual ujson::ValueKind Kind(ValueHandle value) const = 0;
  // Members or items; 0 for a scalar.
  virtual std::size_t Count(ValueHandle value) const = 0;
  // Child index of a container, index below Count.
  virtual ChildRef Child(ValueHandle container, std::size_t index) const = 0;
  // The child after child, which must not be the container's last: reading
  // rows in turn this way costs one step each.
  virtual ChildRef NextChild(ValueHandle container, const ChildRef& child) const = 0;
  // An object member's key as the library reads it (escapes resolved); the
  // bytes stay valid as long as the document.
  virtual std::string_view Key(ValueHandle container, const ChildRef& child) const = 0;
  virtual ValueHolder ReadValue(ValueHandle value) const = 0;
  // The value's compact text, the library writers' bytes, handed to sink in
  // pieces; a sequence's root gives its values in turn, CR LF between them,
  // as the document's own text has them. False when the sink stopped it.
  virtual bool WriteCompact(ValueHandle value, const ujson::TextSink& sink) const = 0;
  // The indented text likewise, step spaces a level from indent on.
  virtual bool WriteIndented(ValueHandle value, int32_t step, const ujson::TextSink& sink,
                             int32_t indent) const = 0;
  // How many bytes of the document's own text the value spans, at once; none
  // where the document keeps no text (a parsed one). About the size of its
  // compact text, which drops the blanks and changes a few leaves.
  virtual std::optional<std::size_t> SpannedBytes(ValueHandle value) const = 0;
  // The byte size of the compact text, counted as it is written.
  std::size_t CompactBytes(ValueHandle value) const {
    std::size_t bytes = 0;
    WriteCompact(value, [&bytes](std::string_view piece) {
      bytes += piece.size();
      return true;
    });
    return bytes;
  }
  // The parsed document behind this one, or nullptr: code not yet moved to
  // handles reads it directly.
  virtual const ujson::TJSONDocument* Parsed() const noexcept = 0;
};

}  // namespace vantory
