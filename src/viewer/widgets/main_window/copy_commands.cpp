// The copy commands of the main window.
#include "main_window/copy_commands.h"

#include <QAction>
#include <QMenu>

#include "app/clipboard_writer.h"
#include "app/error_guard.h"
#include "model/element_tree_model.h"
#include "model/tree_navigation.h"
#include "view/document_view.h"
#include "views/lazy_tree_view.h"
#include "views/text_view.h"

namespace vantory {
namespace {

struct CopyCommand {
  const char* caption;
  CopyKind kind;
};
constexpr CopyCommand kCopyCommands[] = {
    {"Copy value", CopyKind::kValue},
    {"Copy key", CopyKind::kKey},
    {"Copy as indented JSON", CopyKind::kIndented},
    {"Copy path", CopyKind::kPath},
    {"Copy jq path", CopyKind::kJqPath},
};

}  // namespace

CopyCommands::CopyCommands(DocumentView& view, LazyTreeView& elements, LazyTreeView& values,
                           TextView& json, ClipboardWriter& clipboard, QObject* parent)
    : QObject(parent),
      view_(view),
      elements_(elements),
      values_(values),
      clipboard_(clipboard),
      format_(DisplayFormat::FromUserLocale()) {
  elements_.setContextMenuPolicy(Qt::CustomContextMenu);
  values_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&elements_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Guarded([&] { ShowTreeMenu(at); }); });
  connect(&values_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Guarded([&] { ShowListMenu(at); }); });

  QList<QAction*> text_actions;
  for (const CopyCommand& command : kCopyCommands) {
    auto* action = new QAction(QString::fromLatin1(command.caption), &json);
    connect(action, &QAction::triggered, this,
            [this, kind = command.kind] { Guarded([&] { CopyShown(kind); }); });
    text_actions << action;
  }
  json.SetExtraMenuActions(text_actions);
}

bool CopyCommands::Copy(const DocumentPath& path, CopyKind kind) {
  const std::shared_ptr<const ShownDocument>& shown = view_.SharedShown();
  if (shown == nullptr) return false;
  const ValueHandle value = ValueAtPath(*shown, shown->Root(), path);
  const bool may_take_long = MayTakeLong(*shown, value, kind);
  // Measured first, so that the question about a large copy comes at once.
  return clipboard_.CopyMeasured(
      [shown, path, value, kind, format = format_] {
        return PathCopyBytes(*shown, path, value, kind, format);
      },
      MeasureCopyBytes(*shown, value, kind), may_take_long);
}

bool CopyCommands::CopyShown(CopyKind kind) { return Copy(view_.Path(), kind); }

bool CopyCommands::CopySelectedNode() {
  if (view_.Node() < 0) return false;
  return Copy(NodePath(view_.Tree().Tree(), view_.Node()), CopyKind::kJson);
}

bool CopyCommands::CopyCurrentRow() {
  const QModelIndex row = values_.currentIndex();
  if (view_.Node() < 0 || !row.isValid()) return false;
  return Copy(view_.PathOfRow(row.row()), CopyKind::kValue);
}

void CopyCommands::AddCopyActions(QMenu& menu, const DocumentPath& path) {
  for (const CopyCommand& command : kCopyCommands) {
    QAction* action =
        menu.addAction(QString::fromLatin1(command.caption), &menu,
                       [this, path, kind = command.kind] { Guarded([&] { Copy(path, kind); }); });
    if (command.kind == CopyKind::kKey) action->setEnabled(!path.empty() && path.back().member);
    if (command.kind == CopyKind::kPath) {
      action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    }
  }
}

void CopyCommands::ShowTreeMenu(const QPoint& at) {
  const int32_t node = view_.Tree().NodeOf(elements_.indexAt(at));
  QMenu menu;
  if (node >= 0 && view_.Shown() != nullptr) {
    AddCopyActions(menu, NodePath(view_.Tree().Tree(), node));
    menu.addSeparator();
  }
  if (tree_menu_tail_) tree_menu_tail_(menu);
  menu.exec(elements_.viewport()->mapToGlobal(at));
}

void CopyCommands::ShowListMenu(const QPoint& at) {
  const QModelIndex row = values_.indexAt(at);
  if (!row.isValid() || view_.Node() < 0) return;
  QMenu menu;
  AddCopyActions(menu, view_.PathOfRow(row.row()));
  menu.exec(values_.viewport()->mapToGlobal(at));
}

}  // namespace vantory
