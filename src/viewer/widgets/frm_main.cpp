// The main window: tool bar with "Source", and the tree, list and text panes.
#include "widgets/frm_main.h"

#include <ujson/exceptions.h>

#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "logic/app_identity.h"
#include "logic/element_tree_model.h"
#include "logic/node_text.h"
#include "logic/text_conversion.h"
#include "logic/value_list_model.h"
#include "widgets/branch_line_style.h"
#include "widgets/button_bar.h"
#include "widgets/button_shortcut.h"
#include "widgets/dock_row.h"
#include "widgets/elided_tip_delegate.h"
#include "widgets/error_guard.h"
#include "widgets/fonts.h"
#include "widgets/frm_source.h"
#include "widgets/keyboard_start.h"
#include "widgets/message_boxes.h"
#include "widgets/pane_splitter.h"
#include "widgets/screen_fit.h"
#include "widgets/text_view.h"
#include "widgets/wait_cursor.h"

namespace vantory {
namespace {

constexpr QSize kIconSize(20, 20);

QTreeView* MakeElements(ElementTreeModel* model) {
  auto* tree = new QTreeView;
  tree->setModel(model);
  tree->setHeaderHidden(true);
  tree->setIndentation(23);
  tree->setRootIsDecorated(true);
  tree->setIconSize(kIconSize);
  tree->setUniformRowHeights(true);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // Captions are no data to edit, and deep nodes are reached by scrolling sideways.
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree->header()->setStretchLastSection(false);
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  new KeyboardStart(*tree);
  tree->setItemDelegate(new ElidedTipDelegate(tree));
  tree->setStyle(new BranchLineStyle(tree));
  // The selection is hidden while the tree has no focus.
  QPalette palette = tree->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Text));
  tree->setPalette(palette);
  return tree;
}

QTreeView* MakeValues(ValueListModel* model) {
  auto* list = new QTreeView;
  list->setModel(model);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setIconSize(kIconSize);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAllColumnsShowFocus(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setItemDelegate(new ElidedTipDelegate(list));
  new KeyboardStart(*list);
  list->setSortingEnabled(false);
  QHeaderView* header = list->header();
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setSortIndicatorShown(false);
  header->setStretchLastSection(true);
  header->resizeSection(ValueListModel::kKeyColumn, 100);
  return list;
}

TextView* MakeJson() {
  auto* text = new TextView;
  text->setFont(TextFont());
  return text;
}

// The memo's text as a document; the intermediate copies are gone when it returns.
std::unique_ptr<ujson::TJSONObject> ParseDocument(QString text) {
  const QByteArray bytes = DocumentBytes(text);
  text = QString();
  // The parser reads LF and CR LF alike, so the memo's LF line ends need no widening.
  return std::make_unique<ujson::TJSONObject>(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent),
      elements_model_(new ElementTreeModel(this)),
      values_model_(new ValueListModel(this)) {
  setWindowTitle(ApplicationTitle());
  setFont(WindowFont());

  Panel1 = MakeButtonBar(this);
  PngSpeedButton1 = MakeFlatButton(Panel1, QStringLiteral("Source"),
                                   QStringLiteral(":/glyphs/source.png"), {5, 5, 91, 30});
  connect(PngSpeedButton1, &QToolButton::clicked, this,
          GuardedSlot(this, &TfrmMain::PngSpeedButton1Click));
  GiveShortcut(*PngSpeedButton1, {QKeySequence(Qt::CTRL | Qt::Key_U)}, *this);

  BuildPanes();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(Panes, 1);

  move(275, 275);
  resize(920, 455);
  FitToScreen(*this, FrameMargins(*this));
  Elements->setFocus();
}

TfrmMain::~TfrmMain() {
  // Nothing may point into the document once it is gone.
  ClearPanes();
}

void TfrmMain::SetSourceWindow(TfrmSource* source) { frmSource = source; }

void TfrmMain::BuildPanes() {
  Panes = new DockRow(this);
  Elements = MakeElements(elements_model_);
  Values = MakeValues(values_model_);
  Json = MakeJson();
  Splitter1 = Panes->AddLeftPane(Elements, 256);
  Splitter2 = Panes->AddLeftPane(Values, 302);
  Panes->SetFillPane(Json);
  setTabOrder(Elements, Json);
  setTabOrder(Json, Values);

  connect(Elements->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          GuardedSlot(this, &TfrmMain::SelectionChanged));
}

void TfrmMain::SelectionChanged(const QItemSelection& selected) {
  const QModelIndexList nodes = selected.indexes();
  if (!nodes.isEmpty()) {
    ElementsChange(nodes.front());
  } else if (!Elements->selectionModel()->hasSelection()) {
    ElementsChange(QModelIndex());
  }
}

void TfrmMain::ElementsChange(const QModelIndex& node) {
  values_model_->Clear();
  if (!node.isValid()) return;
  const ujson::TZAbstractObject* value = elements_model_->NodeValue(node);
  if (value == nullptr) return;
  const WaitCursor wait;
  Json->Clear();  // the old text goes before the new one is written
  Json->SetText(NodeText(*value));
  values_model_->SetContainer(value);
}

void TfrmMain::PngSpeedButton1Click() {
  if (frmSource == nullptr || frmSource->ShowModal(*this) != kOkResult) return;
  const WaitCursor wait;
  // Emptied before the memo is read, so the old document and the new text never meet.
  ReleaseDocument();
  LoadDocument(frmSource->Text());
}

void TfrmMain::LoadDocument(const QString& text) {
  ReleaseDocument();
  try {
    FDocument = ParseDocument(text);
  } catch (const ujson::ParseException&) {
    ShowInvalidJsonWarning(this);
    return;
  }
  Elements->expand(AddElementNode(QStringLiteral("JSON Object"), *FDocument));
}

QModelIndex TfrmMain::AddElementNode(const QString& caption, const ujson::TJSONObject& value) {
  return elements_model_->SetDocument(caption, value);
}

void TfrmMain::ClearPanes() {
  elements_model_->Clear();
  values_model_->Clear();
  Json->Clear();
}

void TfrmMain::ReleaseDocument() {
  ClearPanes();
  FDocument.reset();
}

}  // namespace vantory
