// Zoom, text font and wrapping, applied to the panes and kept in the settings.
#include "main_window/reading_settings.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMenu>
#include <QSettings>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "app/error_guard.h"
#include "app/fonts.h"
#include "views/text_view.h"

namespace vantory {
namespace {

const QString kZoomSetting = QStringLiteral("View/Zoom");
const QString kTextFontSetting = QStringLiteral("View/TextFont");
const QString kWrapSetting = QStringLiteral("View/WrapLongLines");

QFont Zoomed(QFont font, int zoom) {
  font.setPointSizeF(std::max(4.0, font.pointSizeF() + zoom));
  return font;
}

// The given keys and the platform's own for the same command, each once.
QList<QKeySequence> KeysWith(QKeySequence key, QKeySequence::StandardKey standard) {
  QList<QKeySequence> keys{key};
  for (const QKeySequence& other : QKeySequence::keyBindings(standard))
    if (!keys.contains(other)) keys.append(other);
  return keys;
}

// The font with the name of its style in its family ("Book", "Regular"): the
// style of its slant nearest its weight, so that the font dialog starts on that
// style rather than on the first one listed.
QFont WithStyleName(QFont font) {
  const QString family = font.family();
  int nearest = -1;
  for (const QString& style : QFontDatabase::styles(family)) {
    // Oblique styles count as not italic: compare the slant itself.
    const QFont styled = QFontDatabase::font(family, style, 10);
    if (styled.style() != font.style()) continue;
    const int distance = std::abs(styled.weight() - font.weight());
    if (nearest < 0 || distance < nearest) {
      nearest = distance;
      font.setStyleName(style);
    }
  }
  return font;
}

void WatchWheel(QWidget& widget, QObject& filter) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) {
    area->viewport()->installEventFilter(&filter);
  } else {
    widget.installEventFilter(&filter);
  }
}

}  // namespace

ReadingSettings::ReadingSettings(QWidget& tree, QWidget& list, TextView& text, QObject* parent)
    : QObject(parent),
      tree_(&tree),
      list_(&list),
      text_(&text),
      tree_font_(tree.font()),
      list_font_(list.font()),
      text_font_(vantory::TextFont()) {
  QSettings settings;
  QFont saved;
  const QString font = settings.value(kTextFontSetting).toString();
  if (!font.isEmpty() && saved.fromString(font)) text_font_ = saved;
  zoom_ = std::clamp(settings.value(kZoomSetting, 0).toInt(), kMinZoom, kMaxZoom);
  text.SetWrap(settings.value(kWrapSetting, true).toBool());
  for (QWidget* pane : {&tree, &list, static_cast<QWidget*>(&text)}) WatchWheel(*pane, *this);
  Apply();
}

void ReadingSettings::AddActions(QMenu& menu) {
  ZoomInAction = menu.addAction(QStringLiteral("Zoom &In"), this,
                                [this] { Guarded([this] { SetZoom(zoom_ + 1); }); });
  ZoomInAction->setShortcuts(
      KeysWith(QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence::ZoomIn));
  ZoomOutAction = menu.addAction(QStringLiteral("Zoom &Out"), this,
                                 [this] { Guarded([this] { SetZoom(zoom_ - 1); }); });
  ZoomOutAction->setShortcuts(
      KeysWith(QKeySequence(Qt::CTRL | Qt::Key_Minus), QKeySequence::ZoomOut));
  ActualSizeAction = menu.addAction(QStringLiteral("&Actual Size"), this,
                                    [this] { Guarded([this] { SetZoom(0); }); });
  ActualSizeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  menu.addSeparator();
  FontAction = menu.addAction(QStringLiteral("&Font..."), this,
                              [this] { Guarded([this] { ChooseFont(); }); });
  WrapAction = menu.addAction(QStringLiteral("&Wrap Long Lines"));
  WrapAction->setCheckable(true);
  WrapAction->setChecked(text_ != nullptr && text_->Wraps());
  connect(WrapAction, &QAction::toggled, this,
          [this](bool wrap) { Guarded([this, wrap] { SetWrap(wrap); }); });
}

void ReadingSettings::AddSourceWidget(QWidget& widget) {
  source_widgets_.append(&widget);
  widget.setFont(text_font_);
}

void ReadingSettings::SetZoom(int zoom) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  QSettings().setValue(kZoomSetting, zoom_);
  Apply();
}

void ReadingSettings::SetTextFont(const QFont& font) {
  text_font_ = font;
  QSettings().setValue(kTextFontSetting, font.toString());
  Apply();
}

void ReadingSettings::SetWrap(bool wrap) {
  if (text_ != nullptr) text_->SetWrap(wrap);
  if (WrapAction != nullptr) WrapAction->setChecked(wrap);
  QSettings().setValue(kWrapSetting, wrap);
}

void ReadingSettings::ChooseFont() {
  bool chosen = false;
  const QFont font = QFontDialog::getFont(&chosen, WithStyleName(text_font_),
                                          text_ != nullptr ? text_->window() : nullptr,
                                          QStringLiteral("Font"), QFontDialog::MonospacedFonts);
  if (chosen) SetTextFont(font);
}

void ReadingSettings::Apply() {
  if (tree_ != nullptr) tree_->setFont(Zoomed(tree_font_, zoom_));
  if (list_ != nullptr) list_->setFont(Zoomed(list_font_, zoom_));
  if (text_ != nullptr) text_->setFont(Zoomed(text_font_, zoom_));
  for (const QPointer<QWidget>& widget : source_widgets_)
    if (widget != nullptr) widget->setFont(text_font_);
}

bool ReadingSettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  auto* wheel = static_cast<QWheelEvent*>(event);
  if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
  Guarded([&] {
    wheel_remainder_ += wheel->angleDelta().y();
    const int steps = wheel_remainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheel_remainder_ -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0) SetZoom(zoom_ + steps);
  });
  return true;
}

}  // namespace vantory
