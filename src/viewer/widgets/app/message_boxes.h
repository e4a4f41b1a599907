// Every message box of the program goes through here, so tests can observe them.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QWidget;

namespace vantory {

class MessageBoxes {
 public:
  enum class Icon { kWarning, kError };
  struct Box {
    Box(Icon icon_, QString caption_, QString text_, QString details_ = {},
        QString extra_button_ = {})
        : icon(icon_),
          caption(std::move(caption_)),
          text(std::move(text_)),
          details(std::move(details_)),
          extra_button(std::move(extra_button_)) {}

    Icon icon;
    QString caption;
    QString text;
    QString details;       // informative text under the text, if any
    QString extra_button;  // a second button's caption, if any
  };
  using Recorder = std::function<void(const Box&)>;

  // A box with one "OK" button that is both its default and its escape button.
  static std::unique_ptr<QMessageBox> Make(QWidget* parent, const Box& box);
  // Shows the box modally, or hands it to the recorder when one is set. True when
  // the extra button was pressed.
  static bool Show(QWidget* parent, const Box& box);

  // A question with "Yes" and "No", "No" the default; true for "Yes". A
  // recorded question answers as SetNextQuestionAnswer said, then "No" again.
  static bool Ask(QWidget* parent, const Box& box);
  static void SetNextQuestionAnswer(bool yes);

  // Tests: boxes go to recorder instead of the screen; an empty one restores the screen.
  static void SetRecorder(Recorder recorder);
  // Tests: whether the next recorded box with an extra button answers with it.
  static void SetNextExtraAnswer(bool pressed);
};

// The syntax-error warning of a load or of "Format", with where and why in
// details. True when the user asked to see the fault in the source window.
bool ShowInvalidJsonWarning(QWidget* parent, const QString& details = {},
                            bool offer_source = false);

inline const QString kShowInSourceCaption = QStringLiteral("Show in source");

}  // namespace vantory
