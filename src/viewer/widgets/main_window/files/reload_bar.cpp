// The bar that says the file shown has changed on disk.
#include "main_window/files/reload_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace vantory {

ReloadBar::ReloadBar(QWidget* parent)
    : QFrame(parent),
      Message(new QLabel(this)),
      ReloadButton(new QToolButton(this)),
      CloseButton(new QToolButton(this)) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  Message->setForegroundRole(QPalette::ToolTipText);
  Message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ReloadButton->setText(QStringLiteral("Reload"));
  CloseButton->setText(QStringLiteral("\u00d7"));
  CloseButton->setAutoRaise(true);
  CloseButton->setToolTip(QStringLiteral("Close"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 2, 2);
  layout->addWidget(Message, 1);
  layout->addWidget(ReloadButton);
  layout->addWidget(CloseButton);
  connect(ReloadButton, &QToolButton::clicked, this, [this] {
    hide();
    emit ReloadClicked();
  });
  connect(CloseButton, &QToolButton::clicked, this, &QWidget::hide);
  hide();
}

void ReloadBar::ShowChanged() {
  Message->setText(QStringLiteral("The file has changed."));
  ReloadButton->show();
  show();
}

void ReloadBar::ShowKept(const QString& why) {
  Message->setText(why);
  ReloadButton->hide();
  show();
}

}  // namespace vantory
