// View > Query Results: the find bar's JSONPath results as a list.
#include "main_window/find/query_results_panel.h"

#include <ujson/code_page.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/clipboard_writer.h"
#include "app/error_guard.h"
#include "main_window/find/find_bar.h"
#include "query/query_results_model.h"
#include "text/text_conversion.h"

namespace vantory {
namespace {

// Results past this many are copied in the background.
constexpr int64_t kForegroundResults = 10000;

}  // namespace

QueryResultsPanel::QueryResultsPanel(FindBar& find, ClipboardWriter& clipboard, QWidget* parent)
    : QWidget(parent), find_(find), clipboard_(clipboard), model_(new QueryResultsModel(this)) {
  Caption = new QLabel(this);
  CopyButton = new QToolButton(this);
  CopyButton->setText(QStringLiteral("Copy Results"));
  CopyButton->setToolTip(QStringLiteral("Copy the results as one JSON array"));
  // A table, not a tree view: a tree view lays out a record for every row
  // when the results come, a quarter of a second for millions of them.
  List = new QTableView(this);
  List->setObjectName(QStringLiteral("queryResults"));
  List->setModel(model_);
  List->setShowGrid(false);
  List->setWordWrap(false);
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->verticalHeader()->hide();
  List->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  List->verticalHeader()->setDefaultSectionSize(List->fontMetrics().height() + 4);
  List->horizontalHeader()->setStretchLastSection(true);
  List->horizontalHeader()->setHighlightSections(false);
  List->horizontalHeader()->resizeSection(QueryResultsModel::kPathColumn, 320);

  auto* top = new QHBoxLayout;
  top->addWidget(Caption, 1);
  top->addWidget(CopyButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addLayout(top);
  layout->addWidget(List, 1);

  connect(CopyButton, &QToolButton::clicked, this, [this] { Guarded([this] { CopyResults(); }); });
  connect(List, &QTableView::clicked, this,
          [this](const QModelIndex& index) { Guarded([&] { find_.GoToResult(index.row()); }); });
  connect(&find_, &FindBar::QueryResultsChanged, this, &QueryResultsPanel::Refresh);
  Refresh();
}

void QueryResultsPanel::Refresh() {
  model_->SetResults(find_.Query().Results());
  const auto& results = model_->Results();
  Caption->setText(results == nullptr ? QStringLiteral("No query results")
                                      : QStringLiteral("%1 results").arg(results->Size()));
  CopyButton->setEnabled(results != nullptr);
}

void QueryResultsPanel::CopyResults() {
  std::shared_ptr<const QueryResults> results = model_->Results();
  if (results == nullptr) return;
  const bool may_take_long = results->Size() > kForegroundResults;
  clipboard_.Copy(
      [results]() -> std::optional<QByteArray> {
        std::string text = results->JsonArray();
        if (ujson::ActiveCodePage() == ujson::CodePage::kUtf8) {
          return QByteArray::fromStdString(text);
        }
        return FromDocumentText(text).toUtf8();
      },
      may_take_long);
}

}  // namespace vantory
