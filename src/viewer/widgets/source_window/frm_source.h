// The source window: the JSON text to load, with Clear, Paste, Format, OK and Cancel.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class QFrame;
class QMimeData;
class QPlainTextEdit;
class QToolButton;

namespace vantory {

class BackgroundFormat;
class LargeSourceView;
class LargeTextHistory;
class TextLines;
class MemoLimits;
struct LoadFailure;

class TfrmSource final : public QDialog {
  Q_OBJECT

 public:
  // Texts larger than this are shown read-only in LargeJson instead of the memo:
  // the memo would take many times a parse to take them in.
  static constexpr std::size_t kLargeTextBytes = std::size_t{8} << 20;

  explicit TfrmSource(QWidget* parent = nullptr);
  ~TfrmSource() override;

  // Shows the window modally and returns kOkResult or kCancelResult. The first
  // showing centres it over owner; later ones keep where the user left it.
  int ShowModal(const QWidget& owner);
  QString Text() const;
  // The text as the library's bytes: the memo's with LF line ends, or the large
  // view's as they are.
  std::string TextBytes() const;
  bool ShowsLargeText() const;
  // The large view's bytes shared with the clipboard they were pasted from, when
  // it shows them unchanged; null otherwise. A load reads them without a copy.
  QByteArray SharedTextBytes() const;
  // Tests: texts larger than bytes go to the large view.
  void SetLargeTextThreshold(std::size_t bytes) { large_threshold_ = bytes; }
  // Format of a large text of more than this many bytes runs in the background.
  void SetBackgroundFormatThreshold(std::size_t bytes) { background_format_bytes_ = bytes; }
  // A Format running in the background: Clear, Paste, Format, OK and Undo wait for it.
  bool Formatting() const noexcept { return format_ != nullptr; }
  // Whether text (the library's bytes) is the text shown.
  bool Holds(std::string_view text) const;
  // Takes back the last Clear, Paste, Format or edit, in the memo or the large view.
  void Undo();
  // Puts text (the library's bytes) in the memo, or in the large view when it is
  // large, unless it is shown already; Undo takes it back.
  void ShowText(std::string text);
  // Puts text (the library's bytes) in the memo, or in the large view when it is
  // large, unless it is shown already; then the cursor on the fault, its line marked.
  void ShowFault(std::string_view text, const LoadFailure& failure);

  QPointer<QFrame> Panel1;
  QPointer<QToolButton> PngSpeedButton1;  // "Cancel"
  QPointer<QToolButton> PngSpeedButton2;  // "OK"
  QPointer<QToolButton> PngSpeedButton3;  // "Format"
  QPointer<QPlainTextEdit> Json;
  QPointer<QToolButton> PngSpeedButton4;  // "Clear"
  QPointer<QToolButton> PngSpeedButton5;  // "Paste"
  QPointer<QToolButton> PngSpeedButton6;  // "Save As"
  QPointer<LargeSourceView> LargeJson;    // shown instead of Json for a large text

  void PngSpeedButton3Click();
  void PngSpeedButton2Click();
  void PngSpeedButton1Click();
  void PngSpeedButton5Click();
  void PngSpeedButton4Click();
  void PngSpeedButton6Click();
  // Writes the text as it stands to path, whole or not at all; a failure
  // says why in a box. True when saved.
  bool SaveTextAs(const QString& path);

  // The close box (and the system menu, Alt+F4) give the Cancel result.
  void reject() override;
  // Closing stops a Format still running.
  void done(int result) override;

 protected:
  // Tab in the memo moves the focus and never types a tab character.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GiveShortcuts();
  // Format on this thread, as for every text but a very large one.
  void FormatNow();
  void StartFormat(std::shared_ptr<const std::string> text);
  void FinishFormat();
  void CancelFormat();
  void ShowFormatBusy(bool busy);
  // The warning or error box for a text that is no JSON, then the fault marked.
  void ReportFormatFailure(std::string_view text, const LoadFailure& failure);
  // Shows text (the library's bytes) in the memo or, when large, in the large view.
  void PutText(std::string text);
  // Replaces the whole memo text as one step that Undo takes back, leaving the
  // large view if it is shown.
  void ReplaceText(const QString& text);
  // Shows text in the large view, keeping what it showed for Undo.
  void ShowLargeText(std::string text);
  void ShowLargeLines(std::shared_ptr<const TextLines> lines);
  // The memo's Undo took back leaving the large view.
  void ReopenLargeLines(std::shared_ptr<const TextLines> lines);
  void UndoLargeText();
  void ShowMemo();
  // A paste or drop in the memo: true when it was large and went to the large view.
  bool TakeLargeInsert(const QMimeData& data);
  // The cursor on the fault of text (the bytes of the text shown), its line marked.
  void MarkFault(std::string_view text, const LoadFailure& failure);
  void MarkMemoFault(std::string_view text, const LoadFailure& failure);

  MemoLimits* memo_limits_;
  std::unique_ptr<LargeTextHistory> large_history_;
  std::size_t large_threshold_ = kLargeTextBytes;
  std::size_t background_format_bytes_ = kLargeTextBytes;
  std::unique_ptr<BackgroundFormat> format_;
  QByteArray pasted_bytes_;  // what the large view shows, as pasted
  bool placed_ = false;
};

}  // namespace vantory
