// A tree view that lays out only the rows in sight.
#include "views/lazy_tree_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <chrono>
#include <climits>

namespace vantory {
namespace {

// Expand All works in slices this long between events.
constexpr std::chrono::milliseconds kExpandSlice(30);
// Typing searches this many rows at most, so a key never holds the window.
constexpr int64_t kMaxRowsSearched = 200000;
// A selection by rectangle takes at most this many rows (the tree selects one).
constexpr int64_t kMaxRowsPerSelection = 10000;

int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

LazyTreeView::LazyTreeView(QWidget* parent)
    : QAbstractItemView(parent), header_(new QHeaderView(Qt::Horizontal, this)) {
  header_->setStretchLastSection(true);
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const auto relayout = [this] { RowsChanged(); };
  connect(header_, &QHeaderView::sectionResized, this, relayout);
  connect(header_, &QHeaderView::sectionMoved, this, relayout);
  connect(header_, &QHeaderView::sectionCountChanged, this, relayout);
  setSelectionBehavior(SelectRows);
  setVerticalScrollMode(ScrollPerItem);
  setHorizontalScrollMode(ScrollPerPixel);
  expand_all_timer_.setInterval(0);
  connect(&expand_all_timer_, &QTimer::timeout, this, [this] { ContinueExpandAll(); });
}

void LazyTreeView::setModel(QAbstractItemModel* model) {
  for (const QMetaObject::Connection& connection : model_connections_) disconnect(connection);
  model_connections_.clear();
  QAbstractItemView::setModel(model);
  header_->setModel(model);
  rows_.SetModel(model);
  if (model != nullptr) {
    // Rows added at the end (a followed file's new items) keep what is
    // expanded; any other change starts the rows afresh.
    const auto restart = [this] { ForgetRows(); };
    const auto inserted = [this](const QModelIndex& parent, int first, int last) {
      if (rows_.Append(parent, first, last)) {
        RowsChanged();
      } else {
        ForgetRows();
      }
    };
    model_connections_ = {
        connect(model, &QAbstractItemModel::rowsInserted, this, inserted),
        connect(model, &QAbstractItemModel::rowsRemoved, this, restart),
        connect(model, &QAbstractItemModel::rowsMoved, this, restart),
        connect(model, &QAbstractItemModel::layoutChanged, this, restart),
    };
  }
  ForgetRows();
}

void LazyTreeView::setIndentation(int indentation) {
  indentation_ = std::max(0, indentation);
  RowsChanged();
}

void LazyTreeView::setRootIsDecorated(bool decorated) {
  root_is_decorated_ = decorated;
  RowsChanged();
}

void LazyTreeView::setHeaderHidden(bool hidden) {
  header_->setHidden(hidden);
  RowsChanged();
}

void LazyTreeView::setAllColumnsShowFocus(bool all_columns) {
  all_columns_show_focus_ = all_columns;
  viewport()->update();
}

bool LazyTreeView::UsesColumns() const { return !header_->isHidden(); }

int LazyTreeView::FirstColumnLeft() const {
  return UsesColumns() ? header_->sectionViewportPosition(0) : -horizontalOffset();
}

QRect LazyTreeView::CellRect(const QModelIndex& index, int depth, int top) const {
  const int indent = index.column() == 0 ? ItemLeft(depth) : 0;
  if (!UsesColumns()) {
    const int right = std::max(content_width_, indent + ItemWidth(index));
    return QRect(indent - horizontalOffset(), top, right - indent, RowHeight());
  }
  const int left = header_->sectionViewportPosition(index.column());
  const int width = header_->sectionSize(index.column());
  return QRect(left + indent, top, std::max(0, width - indent), RowHeight());
}

bool LazyTreeView::isExpanded(const QModelIndex& index) const {
  return index.model() == model() && rows_.IsExpanded(index);
}

void LazyTreeView::expand(const QModelIndex& index) {
  if (index.model() != model() || !rows_.Expand(index)) return;
  emit expanded(index);
  RowsChanged();
}

void LazyTreeView::collapse(const QModelIndex& index) {
  if (index.model() != model() || !rows_.Collapse(index)) return;
  emit collapsed(index);
  content_width_ = 0;
  RowsChanged();
}

void LazyTreeView::setExpanded(const QModelIndex& index, bool expanded) {
  if (expanded) {
    expand(index);
  } else {
    collapse(index);
  }
}

void LazyTreeView::expandRecursively(const QModelIndex& index) {
  if (index.isValid() && index.model() != model()) return;
  rows_.BeginExpandAll(index);
  ContinueExpandAll();
}

void LazyTreeView::expandAll() { expandRecursively(QModelIndex()); }

void LazyTreeView::collapseAll() {
  expand_all_timer_.stop();
  rows_.CollapseAll();
  content_width_ = 0;
  RowsChanged();
}

void LazyTreeView::collapseRecursively(const QModelIndex& index) {
  if (!index.isValid() || index.model() != model()) return;
  rows_.CollapseAll(index);
  content_width_ = 0;
  RowsChanged();
}

void LazyTreeView::ContinueExpandAll() {
  if (!rows_.ContinueExpandAll(std::chrono::steady_clock::now() + kExpandSlice)) {
    if (!expand_all_timer_.isActive()) expand_all_timer_.start();
    return;
  }
  expand_all_timer_.stop();
  RowsChanged();
}

void LazyTreeView::ForgetRows() {
  expand_all_timer_.stop();
  rows_.Reset();
  content_width_ = 0;
  row_height_ = 0;
  RowsChanged();
}

void LazyTreeView::RowsChanged() {
  updateGeometries();
  viewport()->update();
}

void LazyTreeView::reset() {
  ForgetRows();
  QAbstractItemView::reset();
}

int LazyTreeView::RowHeight() const {
  if (row_height_ > 0) return row_height_;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  int height = 0;
  const QModelIndex first = model() == nullptr ? QModelIndex() : model()->index(0, 0, rootIndex());
  if (first.isValid()) {
    height = itemDelegateForIndex(first)->sizeHint(option, first).height();
  } else {
    height = std::max(fontMetrics().height(), iconSize().height());
  }
  row_height_ = std::max(1, height);
  return row_height_;
}

int LazyTreeView::Depth(const QModelIndex& index) const {
  int depth = 0;
  for (QModelIndex at = index.parent(); at.isValid(); at = at.parent()) ++depth;
  return depth;
}

int LazyTreeView::ItemLeft(int depth) const {
  return indentation_ * (depth + (root_is_decorated_ ? 1 : 0));
}

int64_t LazyTreeView::FirstShownRow() const { return verticalScrollBar()->value(); }

int LazyTreeView::RowsInSight() const { return std::max(1, viewport()->height() / RowHeight()); }

bool LazyTreeView::HasChildren(const QModelIndex& index) const {
  return model() != nullptr && index.isValid() && model()->hasChildren(index);
}

bool LazyTreeView::HasMoreSiblings(const QModelIndex& index) const {
  return index.row() + 1 < model()->rowCount(index.parent());
}

int LazyTreeView::ItemWidth(const QModelIndex& index) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

bool LazyTreeView::OnBranch(const QPoint& point, const QModelIndex& index) const {
  const int column = Depth(index) + (root_is_decorated_ ? 0 : -1);
  if (column < 0) return false;
  const int left = FirstColumnLeft() + column * indentation_;
  return point.x() >= left && point.x() < left + indentation_;
}

void LazyTreeView::Toggle(const QModelIndex& index) { setExpanded(index, !isExpanded(index)); }

void LazyTreeView::MeasureRowsInSight() {
  if (model() == nullptr || UsesColumns()) return;
  const int64_t first = FirstShownRow();
  for (int64_t row = first; row <= first + RowsInSight(); ++row) {
    const QModelIndex index = rows_.IndexAt(row);
    if (!index.isValid()) break;
    content_width_ = std::max(content_width_, ItemLeft(Depth(index)) + ItemWidth(index));
  }
}

void LazyTreeView::UpdateHorizontalRange() {
  MeasureRowsInSight();
  const int width = viewport()->width();
  const int content = UsesColumns() ? header_->length() : content_width_;
  horizontalScrollBar()->setRange(0, std::max(0, content - width));
  horizontalScrollBar()->setPageStep(width);
  horizontalScrollBar()->setSingleStep(std::max(1, indentation_));
  header_->setOffset(horizontalOffset());
}

void LazyTreeView::updateGeometries() {
  // Setting the margins resizes the viewport, which lays out again.
  if (updating_geometries_) return;
  updating_geometries_ = true;
  if (UsesColumns()) {
    const int height = header_->sizeHint().height();
    setViewportMargins(0, height, 0, 0);
    const QRect shown = viewport()->geometry();
    header_->setGeometry(shown.left(), shown.top() - height, shown.width(), height);
  } else {
    setViewportMargins(0, 0, 0, 0);
  }
  updating_geometries_ = false;
  row_height_ = 0;
  const int in_sight = RowsInSight();
  verticalScrollBar()->setRange(0, ClampToInt(std::max<int64_t>(0, rows_.Count() - in_sight)));
  verticalScrollBar()->setPageStep(in_sight);
  verticalScrollBar()->setSingleStep(1);
  UpdateHorizontalRange();
  QAbstractItemView::updateGeometries();
}

void LazyTreeView::scrollContentsBy(int dx, int dy) {
  if (dy != 0) UpdateHorizontalRange();
  if (dx != 0) header_->setOffset(horizontalOffset());
  viewport()->update();
}

QRect LazyTreeView::visualRect(const QModelIndex& index) const {
  if (model() == nullptr || !index.isValid() || index.model() != model()) return {};
  const int64_t row = rows_.RowOf(index);
  if (row < 0) return {};
  return CellRect(index, Depth(index), ClampToInt((row - FirstShownRow()) * RowHeight()));
}

void LazyTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (model() == nullptr || !index.isValid() || index.model() != model()) return;
  bool expanded_any = false;
  for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
    expanded_any = rows_.Expand(above) || expanded_any;
  }
  if (expanded_any) RowsChanged();
  const int64_t row = rows_.RowOf(index);
  if (row < 0) return;
  const int64_t first = FirstShownRow();
  const int in_sight = RowsInSight();
  int64_t top = first;
  switch (hint) {
    case EnsureVisible:
      if (row < first) top = row;
      if (row >= first + in_sight) top = row - in_sight + 1;
      break;
    case PositionAtTop:
      top = row;
      break;
    case PositionAtBottom:
      top = row - in_sight + 1;
      break;
    case PositionAtCenter:
      top = row - in_sight / 2;
      break;
  }
  verticalScrollBar()->setValue(ClampToInt(top));
  UpdateHorizontalRange();
  const QRect cell = CellRect(index, Depth(index), 0);
  const int left = cell.left() + horizontalOffset();
  const int width = UsesColumns() ? cell.width() : ItemWidth(index);
  const int shown_left = horizontalOffset();
  const int shown_width = viewport()->width();
  if (left < shown_left) {
    horizontalScrollBar()->setValue(left);
  } else if (left + width > shown_left + shown_width) {
    horizontalScrollBar()->setValue(std::min(left, left + width - shown_width));
  }
}

QModelIndex LazyTreeView::indexAt(const QPoint& point) const {
  if (model() == nullptr || point.y() < 0) return {};
  const QModelIndex index = rows_.IndexAt(FirstShownRow() + point.y() / RowHeight());
  if (!UsesColumns() || !index.isValid()) return index;
  const int column = header_->logicalIndexAt(point.x());
  return column < 0 ? QModelIndex() : index.siblingAtColumn(column);
}

void LazyTreeView::keyboardSearch(const QString& search) {
  const int64_t count = rows_.Count();
  if (model() == nullptr || search.isEmpty() || count == 0) return;
  const bool continuing =
      typed_timer_.isValid() && typed_timer_.elapsed() < QApplication::keyboardInputInterval();
  typed_ = continuing ? typed_ + search : search;
  typed_timer_.start();
  // The same letter again steps on to the next row that starts with it.
  const bool repeated = typed_.size() > 1 && typed_.count(typed_.front()) == typed_.size();
  const QString wanted = repeated ? typed_.left(1) : typed_;
  const int64_t current = std::max<int64_t>(0, rows_.RowOf(currentIndex()));
  const int64_t start = (!continuing || repeated) ? current + 1 : current;
  const int64_t limit = std::min(count, kMaxRowsSearched);
  for (int64_t step = 0; step < limit; ++step) {
    const QModelIndex index = rows_.IndexAt((start + step) % count);
    if (index.data().toString().startsWith(wanted, Qt::CaseInsensitive)) {
      setCurrentIndex(index);
      scrollTo(index);
      return;
    }
  }
}

QModelIndex LazyTreeView::moveCursor(CursorAction action, Qt::KeyboardModifiers /*modifiers*/) {
  const QModelIndex current = currentIndex();
  const int64_t count = rows_.Count();
  if (count == 0) return {};
  const int64_t row = rows_.RowOf(current);
  if (!current.isValid() || row < 0) return rows_.IndexAt(0);
  const auto at = [&](int64_t wanted) {
    return rows_.IndexAt(std::clamp<int64_t>(wanted, 0, count - 1));
  };
  switch (action) {
    case MoveUp:
    case MovePrevious:
      return at(row - 1);
    case MoveDown:
    case MoveNext:
      return at(row + 1);
    case MovePageUp:
      return at(row - RowsInSight());
    case MovePageDown:
      return at(row + RowsInSight());
    case MoveHome:
      return at(0);
    case MoveEnd:
      return at(count - 1);
    case MoveLeft:
      if (isExpanded(current)) {
        collapse(current);
        return current;
      }
      if (current.parent().isValid()) return current.parent();
      horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
      return current;
    case MoveRight:
      if (HasChildren(current) && !isExpanded(current)) {
        expand(current);
        return current;
      }
      if (isExpanded(current)) return at(row + 1);
      horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      return current;
  }
  return current;
}

int LazyTreeView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int LazyTreeView::verticalOffset() const { return ClampToInt(FirstShownRow() * RowHeight()); }

bool LazyTreeView::isIndexHidden(const QModelIndex& /*index*/) const { return false; }

void LazyTreeView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (selectionModel() == nullptr || model() == nullptr) return;
  const QRect area = rect.normalized();
  const int height = RowHeight();
  const int64_t first = FirstShownRow() + std::max(0, area.top()) / height;
  const int64_t last = std::min({FirstShownRow() + std::max(0, area.bottom()) / height,
                                 rows_.Count() - 1, first + kMaxRowsPerSelection - 1});
  QItemSelection selection;
  for (int64_t row = first; row <= last; ++row) {
    const QModelIndex index = rows_.IndexAt(row);
    selection.select(index, index);
  }
  selectionModel()->select(selection, command);
}

QRegion LazyTreeView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const int width = viewport()->width();
  for (const QItemSelectionRange& range : selection) {
    const int bottom = std::min(range.bottom(), range.top() + RowsInSight() + 1);
    for (int row = range.top(); row <= bottom; ++row) {
      const QRect rect = visualRect(model()->index(row, 0, range.parent()));
      if (rect.isValid()) region += QRect(0, rect.top(), width, rect.height());
    }
  }
  return region;
}

void LazyTreeView::paintEvent(QPaintEvent* event) {
  if (model() == nullptr) return;
  QPainter painter(viewport());
  QStyleOptionViewItem base;
  initViewItemOption(&base);
  const int height = RowHeight();
  const QRect area = event->rect();
  const int64_t first = FirstShownRow();
  for (int shown = std::max(0, area.top() / height); shown <= area.bottom() / height; ++shown) {
    const QModelIndex index = rows_.IndexAt(first + shown);
    if (!index.isValid()) break;
    DrawRow(painter, index, shown * height, base);
  }
}

void LazyTreeView::DrawRow(QPainter& painter, const QModelIndex& index, int top,
                           const QStyleOptionViewItem& base) const {
  const int depth = Depth(index);
  const QModelIndex current = currentIndex();
  const bool focused = hasFocus() || viewport()->hasFocus();
  const bool current_row =
      current.isValid() && current.row() == index.row() && current.parent() == index.parent();
  const int columns = UsesColumns() ? header_->count() : 1;
  for (int visual = 0; visual < columns; ++visual) {
    const int column = UsesColumns() ? header_->logicalIndex(visual) : 0;
    if (UsesColumns() && header_->isSectionHidden(column)) continue;
    const QModelIndex cell = index.siblingAtColumn(column);
    QStyleOptionViewItem option = base;
    option.rect = CellRect(cell, depth, top);
    if (selectionModel() != nullptr && selectionModel()->isSelected(cell)) {
      option.state |= QStyle::State_Selected;
    }
    if (focused && !all_columns_show_focus_ && cell == current) {
      option.state |= QStyle::State_HasFocus;
    }
    if (option.state & QStyle::State_Enabled) {
      option.palette.setCurrentColorGroup(
          (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive);
    }
    if (column == 0) DrawBranches(painter, index, depth, top, option);
    itemDelegateForIndex(cell)->paint(&painter, option, cell);
  }
  if (focused && all_columns_show_focus_ && current_row) {
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = QRect(FirstColumnLeft(), top,
                       UsesColumns() ? header_->length() : viewport()->width(), RowHeight());
    frame.backgroundColor = palette().color(QPalette::Highlight);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
  }
}

void LazyTreeView::DrawBranches(QPainter& painter, const QModelIndex& index, int depth, int top,
                                const QStyleOptionViewItem& option) const {
  const int column = depth + (root_is_decorated_ ? 0 : -1);
  if (column < 0) return;
  QStyleOptionViewItem branch = option;
  const QStyle::State enabled = option.state & QStyle::State_Enabled;
  const int left = FirstColumnLeft();
  const auto cell = [&](int at) {
    return QRect(left + at * indentation_, top, indentation_, RowHeight());
  };
  branch.rect = cell(column);
  branch.state = enabled | QStyle::State_Item;
  if (HasMoreSiblings(index)) branch.state |= QStyle::State_Sibling;
  if (HasChildren(index)) branch.state |= QStyle::State_Children;
  if (isExpanded(index)) branch.state |= QStyle::State_Open;
  style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, &painter, this);
  // The lines of the parents' later siblings pass through this row.
  QModelIndex above = index.parent();
  for (int at = column - 1; at >= 0 && above.isValid(); --at, above = above.parent()) {
    branch.rect = cell(at);
    if (branch.rect.right() < 0) break;
    branch.state = enabled;
    if (HasMoreSiblings(above)) branch.state |= QStyle::State_Sibling;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, &painter, this);
  }
}

void LazyTreeView::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  // Plus and asterisk take Shift on many keyboards.
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (current.isValid() && modifiers == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Plus:
        expand(current);
        event->accept();
        return;
      case Qt::Key_Minus:
        collapse(current);
        event->accept();
        return;
      case Qt::Key_Asterisk:
        expandRecursively(current);
        event->accept();
        return;
      default:
        break;
    }
  }
  QAbstractItemView::keyPressEvent(event);
}

bool LazyTreeView::ToggledOnBranch(const QMouseEvent& event) {
  const QPoint point = event.position().toPoint();
  const QModelIndex index = indexAt(point);
  if (event.button() != Qt::LeftButton || !HasChildren(index) || !OnBranch(point, index)) {
    return false;
  }
  Toggle(index);
  return true;
}

void LazyTreeView::mousePressEvent(QMouseEvent* event) {
  if (ToggledOnBranch(*event)) {
    event->accept();
    return;
  }
  QAbstractItemView::mousePressEvent(event);
}

void LazyTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (ToggledOnBranch(*event)) {
    event->accept();
    return;
  }
  const QPersistentModelIndex index = indexAt(event->position().toPoint());
  QAbstractItemView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && HasChildren(index)) Toggle(index);
}

}  // namespace vantory
