// The Query Results list's model.
#include "query/query_results_model.h"

#include <ujson/text_output.h>

#include <algorithm>
#include <limits>
#include <string>

#include "text/text_conversion.h"
#include "text/visible_text.h"

namespace vantory {

QueryResultsModel::QueryResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryResultsModel::SetResults(std::shared_ptr<const QueryResults> results) {
  beginResetModel();
  results_ = std::move(results);
  endResetModel();
}

int QueryResultsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || results_ == nullptr) return 0;
  // A view holds no more rows than an int counts.
  return static_cast<int>(std::min<int64_t>(results_->Size(), std::numeric_limits<int>::max()));
}

int QueryResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant QueryResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || results_ == nullptr || role != Qt::DisplayRole) return {};
  if (index.column() == kPathColumn) return VisibleText(results_->Path(index.row()));
  return Preview(index.row());
}

QVariant QueryResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == kPathColumn ? QStringLiteral("Path") : QStringLiteral("Value");
}

// The value's compact text, written only as far as the preview shows.
QString QueryResultsModel::Preview(int64_t row) const {
  std::string text;
  const auto enough = static_cast<std::size_t>(kPreviewChars) * 4;
  results_->WriteCompact(row, [&](std::string_view piece) {
    text.append(piece.substr(0, enough - std::min(enough, text.size())));
    return text.size() < enough;
  });
  QString preview = VisibleText(FromDocumentText(text));
  if (preview.size() > kPreviewChars) {
    preview.truncate(kPreviewChars);
    preview += QChar(0x2026);
  }
  return preview;
}

}  // namespace vantory
