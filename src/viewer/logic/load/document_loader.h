// Every way a document comes to the view: a file, standard input, a text, a
// text shared with the source window. Small ones load at once; large ones in
// the background, with progress and Cancel, while the document shown before
// stays. Failures are reported by signal: what to tell the user is the
// window's business.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "load/document_load.h"
#include "model/element_tree.h"

namespace vantory {

class BackgroundLoad;
class DocumentView;
struct LoadOutcome;

class DocumentLoader final : public QObject {
  Q_OBJECT

 public:
  explicit DocumentLoader(DocumentView& view, QObject* parent = nullptr);
  ~DocumentLoader() override;  // cancels a load still running, and waits

  // Texts and files of at least this many bytes load off the user-interface
  // thread; smaller ones load at once.
  void SetBackgroundThreshold(std::size_t bytes) noexcept { background_threshold_ = bytes; }
  bool InBackground(std::size_t bytes) const noexcept { return bytes >= background_threshold_; }
  // Files and standard input of at least this many bytes are indexed rather
  // than parsed, when their text is strict JSON or JSON Lines.
  void SetIndexThreshold(std::size_t bytes) noexcept { index_threshold_ = bytes; }
  bool Loading() const noexcept { return load_ != nullptr; }

  // Each parses first and shows the document only on success: a failure keeps
  // the one shown. They return whether the new document is shown already.
  // The source window's text must hold one object; the other ways in take
  // any value.
  bool LoadText(std::string bytes, const QString& file = {},
                TopLevel top_level = TopLevel::kAnyValue);
  bool OpenFile(const QString& path);
  // The file again; the node shown before is selected again where it still is.
  bool ReloadFile(const QString& path);
  // A text read from the file shown (as a follower reads it), shown in its
  // place; the node shown before is selected again where it still is.
  bool ReloadText(std::string bytes, const QString& file);
  // Read and parsed in the background, whatever its size.
  void OpenStream(std::FILE* stream);
  void LoadSharedText(QByteArray bytes, TopLevel top_level = TopLevel::kAnyValue);
  // The load stops at its next check and reports Cancelled.
  void Cancel() noexcept;

 signals:
  // A background load started, made progress (bytes of total) and ended.
  void Started();
  void Progress(qint64 done, qint64 total);
  void Ended();
  // Why an ended load shows nothing new.
  void Cancelled();
  void OutOfMemory();
  void FileFailed(const QString& file, const QString& reason);
  void TextFailed(const vantory::LoadFailure& failure, const std::string& text);
  // Showing the document of a background load failed.
  void Error(const std::exception_ptr& error);
  // A document was shown, with something the status bar should say of it.
  void Noted(const QString& note);

 private:
  // What the view selects once a document is shown: nothing (the source
  // window's text), the top node (the other ways in), or the node at the
  // place shown before (a reload), else the top node.
  struct Selection {
    bool top = false;
    std::vector<int32_t> positions{};  // member positions and item indices from the top
    std::vector<bool> members{};       // whether each step goes into an object
    std::vector<std::string> keys{};   // the members' keys (copies: a reload frees them)
    bool reselect = false;
  };
  void Start(std::unique_ptr<BackgroundLoad> load, Selection selection);
  void Finish() noexcept;
  void Report(LoadOutcome outcome);
  void Show(std::unique_ptr<ujson::TJSONDocument> document, ElementTree tree, const QString& file,
            const Selection& selection);
  void ShowIndexed(std::shared_ptr<const ShownDocument> shown, ElementTree tree,
                   const QString& file, const Selection& selection);
  Selection PlaceShown() const;
  int32_t NodeAt(const Selection& selection) const;

  DocumentView& view_;
  Selection selection_;  // for the next load that starts
  Selection pending_;    // for the background load running
  std::unique_ptr<BackgroundLoad> load_;
  std::size_t background_threshold_ = std::size_t{8} << 20;
  std::size_t index_threshold_ = kIndexFromBytes;
};

}  // namespace vantory
