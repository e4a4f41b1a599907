// The View menu's reading settings: zoom of the tree, list and text panes
// together, the monospace font of the text pane and the source window, and
// wrapping of long lines in the text pane; all kept between runs.
#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace vantory {

class TextView;

class ReadingSettings final : public QObject {
  Q_OBJECT

 public:
  // tree and list zoom from their own fonts, text from the chosen text font.
  ReadingSettings(QWidget& tree, QWidget& list, TextView& text, QObject* parent);

  // Adds Zoom In, Zoom Out, Actual Size, Font… and Wrap Long Lines to menu.
  void AddActions(QMenu& menu);
  // The source window's text widgets take the text font too (unzoomed).
  void AddSourceWidget(QWidget& widget);

  // Steps of one point from the panes' own sizes.
  int Zoom() const noexcept { return zoom_; }
  void SetZoom(int zoom);
  const QFont& TextFont() const noexcept { return text_font_; }
  void SetTextFont(const QFont& font);
  void SetWrap(bool wrap);
  // Asks for a monospace font and takes it.
  void ChooseFont();

  static constexpr int kMinZoom = -4;
  static constexpr int kMaxZoom = 24;

  QPointer<QAction> ZoomInAction;
  QPointer<QAction> ZoomOutAction;
  QPointer<QAction> ActualSizeAction;
  QPointer<QAction> FontAction;
  QPointer<QAction> WrapAction;

 protected:
  // Ctrl and the wheel zoom over any of the three panes.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply();

  QPointer<QWidget> tree_;
  QPointer<QWidget> list_;
  QPointer<TextView> text_;
  QFont tree_font_;
  QFont list_font_;
  QFont text_font_;
  QList<QPointer<QWidget>> source_widgets_;
  int zoom_ = 0;
  int wheel_remainder_ = 0;
};

}  // namespace vantory
