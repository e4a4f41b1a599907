// The source window: the JSON text to load, with Clear, Paste, Format, OK and Cancel.
#pragma once

#include <QDialog>
#include <QPointer>
#include <string_view>

class QFrame;
class QPlainTextEdit;
class QToolButton;

namespace vantory {

class MemoLimits;
struct LoadFailure;

class TfrmSource final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSource(QWidget* parent = nullptr);

  // Shows the window modally and returns kOkResult or kCancelResult. The first
  // showing centres it over owner; later ones keep where the user left it.
  int ShowModal(const QWidget& owner);
  QString Text() const;
  // Puts text (the library's bytes) in the memo when it differs, with the cursor
  // on the fault and its line marked.
  void ShowFault(std::string_view text, const LoadFailure& failure);

  QPointer<QFrame> Panel1;
  QPointer<QToolButton> PngSpeedButton1;  // "Cancel"
  QPointer<QToolButton> PngSpeedButton2;  // "OK"
  QPointer<QToolButton> PngSpeedButton3;  // "Format"
  QPointer<QPlainTextEdit> Json;
  QPointer<QToolButton> PngSpeedButton4;  // "Clear"
  QPointer<QToolButton> PngSpeedButton5;  // "Paste"

  void PngSpeedButton3Click();
  void PngSpeedButton2Click();
  void PngSpeedButton1Click();
  void PngSpeedButton5Click();
  void PngSpeedButton4Click();

  // The close box (and the system menu, Alt+F4) give the Cancel result.
  void reject() override;

 protected:
  // Tab in the memo moves the focus and never types a tab character.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GiveShortcuts();
  // Replaces the whole memo text as one step that Undo takes back.
  void ReplaceText(const QString& text);
  // The cursor on the fault of text (the bytes the memo's text became), its line marked.
  void MarkFault(std::string_view text, const LoadFailure& failure);

  MemoLimits* memo_limits_;
  bool placed_ = false;
};

}  // namespace vantory
