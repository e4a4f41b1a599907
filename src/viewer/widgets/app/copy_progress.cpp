// A busy bar and a Cancel button for a copy written in the background.
#include "app/copy_progress.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>

#include "app/clipboard_writer.h"

namespace vantory {

CopyProgress::CopyProgress(ClipboardWriter& writer, QWidget* parent)
    : QWidget(parent), bar_(new QProgressBar(this)), cancel_(new QToolButton(this)) {
  // The writer cannot tell how far it is, so the bar only shows it is busy.
  bar_->setRange(0, 0);
  bar_->setMaximumWidth(200);
  bar_->setFormat(QStringLiteral("Copying"));
  cancel_->setText(QStringLiteral("Cancel"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(cancel_);
  hide();
  connect(&writer, &ClipboardWriter::Started, this, &QWidget::show);
  connect(&writer, &ClipboardWriter::Ended, this, &QWidget::hide);
  connect(cancel_, &QToolButton::clicked, &writer, &ClipboardWriter::Cancel);
}

}  // namespace vantory
