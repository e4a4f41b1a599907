// How a query's results show in the tree and the list: bold, on a highlight.
#pragma once

#include <QColor>
#include <QVariant>
#include <memory>

#include "document/value_handle.h"
#include "query/query_results.h"

namespace vantory {

class ResultMarks {
 public:
  // nullptr for none.
  void Set(std::shared_ptr<const QueryResults> results) noexcept { results_ = std::move(results); }
  // Whether the shown value (a handle of the results' document) is a result.
  bool Marked(ValueHandle value) const;
  // The font or background role's data for a shown value; none when the value
  // is no result or the role marks nothing.
  QVariant Data(ValueHandle value, int role) const;
  // The background of a result, in the tree and list and behind its lines in the text.
  static QColor Background();

 private:
  std::shared_ptr<const QueryResults> results_;
};

}  // namespace vantory
