// The main window's tool-bar buttons beside "Source": each stands for one of
// the window's actions, follows whether it is enabled, and shows its glyph in
// the ink that suits the palette, switching when the palette changes.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QAction;
class QToolButton;
class QWidget;

namespace vantory {

class ToolBarButtons final : public QObject {
  Q_OBJECT

 public:
  // Buttons are placed from left to the right along bar.
  ToolBarButtons(QWidget& bar, int left);

  // A button with caption and glyph (":/glyphs/<glyph>.png", with "-dark" for
  // dark palettes) that triggers action.
  QToolButton* Add(QAction& action, const QString& caption, const QString& glyph);

  static constexpr int kButtonWidth = 91;
  static constexpr int kButtonGap = 5;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Button {
    QToolButton* button;
    QString glyph;
  };
  void UpdateGlyphs();

  QWidget& bar_;
  int next_left_;
  std::vector<Button> buttons_;
};

}  // namespace vantory
