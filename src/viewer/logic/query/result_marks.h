// How a query's results show in the tree and the list: bold, on a highlight.
#pragma once

#include <ujson/values.h>

#include <QColor>
#include <QVariant>
#include <memory>

#include "query/query_results.h"

namespace vantory {

class ResultMarks {
 public:
  // nullptr for none.
  void Set(std::shared_ptr<const QueryResults> results) noexcept { results_ = std::move(results); }
  bool Marked(const ujson::TZAbstractObject* value) const;
  // The font or background role's data for a shown value; none when the value
  // is no result or the role marks nothing.
  QVariant Data(const ujson::TZAbstractObject* value, int role) const;
  // The background of a result, in the tree and list and behind its lines in the text.
  static QColor Background();

 private:
  std::shared_ptr<const QueryResults> results_;
};

}  // namespace vantory
