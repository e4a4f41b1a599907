// File > Save As and File > Export Node: the shown document or the selected
// node written to a file, indented, compact or as JSON Lines, on a worker
// with progress and Cancel in the status bar.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "save/background_save.h"
#include "save/save_format.h"

class QAction;
class QMenu;
class QWidget;

namespace vantory {

class DocumentView;
class SaveProgress;

class SaveCommands final : public QObject {
  Q_OBJECT

 public:
  SaveCommands(DocumentView& view, QWidget& window, SaveProgress& progress,
               QObject* parent = nullptr);
  ~SaveCommands() override;

  // Adds Save As and Export Node to menu.
  void AddActions(QMenu& menu);

  // Start writing to path; false when there is nothing to write, the format
  // does not fit, or a save is still running. The result is reported when
  // the save ends: a failure in an error box.
  bool SaveDocument(const QString& path, SaveFormat format);
  bool ExportNode(const QString& path, SaveFormat format);
  bool Saving() const noexcept { return save_ != nullptr; }
  void Cancel();

  QPointer<QAction> SaveAsAction;
  QPointer<QAction> ExportNodeAction;

 signals:
  // A save ended, written or not.
  void Ended(const vantory::SaveResult& result);

 private:
  ShownSaveSource DocumentSource() const;
  ShownSaveSource NodeSource() const;
  ShownSaveSource SourceOf(ValueHandle value) const;
  bool Save(const QString& path, const ShownSaveSource& source, SaveFormat format);
  void Ask(const ShownSaveSource& source, const QString& title);
  void Finish();
  void UpdateActions();

  DocumentView& view_;
  QWidget& window_;
  SaveProgress& progress_;
  std::unique_ptr<BackgroundSave> save_;
};

}  // namespace vantory
