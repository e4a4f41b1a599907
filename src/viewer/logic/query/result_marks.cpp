// How a query's results show in the tree and the list.
#include "query/result_marks.h"

#include <QFont>

namespace vantory {

bool ResultMarks::Marked(ValueHandle value) const {
  return results_ != nullptr && results_->Contains(value);
}

QVariant ResultMarks::Data(ValueHandle value, int role) const {
  if ((role != Qt::FontRole && role != Qt::BackgroundRole) || !Marked(value)) return {};
  if (role == Qt::BackgroundRole) return Background();
  QFont bold;
  bold.setBold(true);
  return bold;
}

QColor ResultMarks::Background() {
  // Translucent, so that it reads on a light and a dark palette alike.
  return {255, 190, 0, 80};
}

}  // namespace vantory
