// File > Save As and File > Export Node.
#include "main_window/files/save_commands.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStringList>

#include "app/error_guard.h"
#include "app/message_boxes.h"
#include "app/save_progress.h"
#include "view/document_view.h"
#include "window/app_identity.h"

namespace vantory {

SaveCommands::SaveCommands(DocumentView& view, QWidget& window, SaveProgress& progress,
                           QObject* parent)
    : QObject(parent), view_(view), window_(window), progress_(progress) {
  SaveAsAction = new QAction(QStringLiteral("Save &As..."), &window_);
  SaveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(SaveAsAction, &QAction::triggered, this,
          [this] { Guarded([this] { Ask(DocumentSource(), QStringLiteral("Save As")); }); });
  ExportNodeAction = new QAction(QStringLiteral("&Export Node..."), &window_);
  connect(ExportNodeAction, &QAction::triggered, this,
          [this] { Guarded([this] { Ask(NodeSource(), QStringLiteral("Export Node")); }); });
  connect(&view_, &DocumentView::DocumentChanged, this, &SaveCommands::UpdateActions);
  connect(&view_, &DocumentView::NodeChanged, this, &SaveCommands::UpdateActions);
  UpdateActions();
}

SaveCommands::~SaveCommands() = default;

void SaveCommands::AddActions(QMenu& menu) {
  menu.addAction(SaveAsAction);
  menu.addAction(ExportNodeAction);
}

void SaveCommands::UpdateActions() {
  SaveAsAction->setEnabled(view_.Shown() != nullptr);
  ExportNodeAction->setEnabled(view_.Shown() != nullptr && view_.Node() >= 0);
}

ShownSaveSource SaveCommands::DocumentSource() const {
  const ShownDocument* document = view_.Shown();
  return document == nullptr ? ShownSaveSource{} : SourceOf(document->Root());
}

ShownSaveSource SaveCommands::NodeSource() const { return SourceOf(view_.NodeHandle()); }

ShownSaveSource SaveCommands::SourceOf(ValueHandle value) const {
  const ShownDocument* document = view_.Shown();
  if (document == nullptr) return {};
  return {document, value, document->IsSequence() && value == document->Root()};
}

bool SaveCommands::SaveDocument(const QString& path, SaveFormat format) {
  return Save(path, DocumentSource(), format);
}

bool SaveCommands::ExportNode(const QString& path, SaveFormat format) {
  if (view_.Node() < 0) return false;
  return Save(path, NodeSource(), format);
}

void SaveCommands::Ask(const ShownSaveSource& source, const QString& title) {
  if (view_.Shown() == nullptr || Saving()) return;
  QStringList filters;
  for (SaveFormat format : {SaveFormat::kIndented, SaveFormat::kCompact, SaveFormat::kJsonLines}) {
    if (CanSaveAs(source, format)) filters << SaveFormatFilter(format);
  }
  QFileDialog dialog(&window_, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  if (!view_.File().isEmpty()) dialog.setDirectory(QFileInfo(view_.File()).path());
  // A name typed without an extension gets the chosen format's.
  const auto suffix_of = [](const QString& filter) {
    return SaveFormatOfFilter(filter) == SaveFormat::kJsonLines ? QStringLiteral("jsonl")
                                                                : QStringLiteral("json");
  };
  dialog.setDefaultSuffix(suffix_of(filters.front()));
  connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog, suffix_of](const QString& filter) { dialog.setDefaultSuffix(suffix_of(filter)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().front();
  const QString filter = dialog.selectedNameFilter();
  Save(path, source, SaveFormatOfFilter(filter));
}

bool SaveCommands::Save(const QString& path, const ShownSaveSource& source, SaveFormat format) {
  const std::shared_ptr<const ShownDocument> document = view_.SharedShown();
  if (document == nullptr || Saving() || !CanSaveAs(source, format)) return false;
  // The worker shares the document, so a document released meanwhile stays.
  save_ = std::make_unique<BackgroundSave>(path,
                                           [document, source, format](const ujson::TextSink& sink) {
                                             return WriteSaveText(source, format, sink);
                                           });
  connect(save_.get(), &BackgroundSave::Finished, this, [this] { Guarded([this] { Finish(); }); });
  progress_.Follow(*save_);
  save_->Start();
  return true;
}

void SaveCommands::Cancel() {
  if (save_ != nullptr) save_->Cancel();
}

void SaveCommands::Finish() {
  // Deleted later: this runs inside the save's own signal. Our child, so that
  // it goes with us should no event loop run again.
  BackgroundSave* save = save_.release();
  save->setParent(this);
  save->deleteLater();
  const SaveResult result = save->Result();
  if (!result.saved && !result.cancelled) {
    MessageBoxes::Show(
        &window_, {MessageBoxes::Icon::kError, ApplicationTitle(),
                   QStringLiteral("%1 was not saved.").arg(QDir::toNativeSeparators(save->Path())),
                   result.error});
  }
  emit Ended(result);
}

}  // namespace vantory
