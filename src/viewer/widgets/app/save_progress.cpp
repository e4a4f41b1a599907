// The megabytes a background save has written and a Cancel button.
#include "app/save_progress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "save/background_save.h"

namespace vantory {
namespace {

// A save done within this time shows no progress at all.
constexpr int kShowAfterMilliseconds = 200;

}  // namespace

SaveProgress::SaveProgress(QWidget* parent)
    : QWidget(parent),
      written_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QToolButton(this)) {
  // The size of a text shows only as it is written: the bar shows it is busy,
  // the label how far it got.
  bar_->setRange(0, 0);
  bar_->setMaximumWidth(120);
  cancel_->setText(QStringLiteral("Cancel"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(written_);
  layout->addWidget(bar_);
  layout->addWidget(cancel_);
  hide();
  tick_.setInterval(kShowAfterMilliseconds);
  connect(&tick_, &QTimer::timeout, this, &SaveProgress::Update);
  connect(cancel_, &QToolButton::clicked, this, [this] {
    if (save_ != nullptr) save_->Cancel();
    hide();
  });
}

void SaveProgress::Follow(BackgroundSave& save) {
  save_ = &save;
  connect(&save, &BackgroundSave::Finished, this, [this] {
    tick_.stop();
    hide();
  });
  tick_.start();
}

void SaveProgress::Update() {
  if (save_ == nullptr || !save_->Running()) {
    tick_.stop();
    hide();
    return;
  }
  const double megabytes = static_cast<double>(save_->BytesWritten()) / (1 << 20);
  written_->setText(QStringLiteral("Saving: %1 MB").arg(megabytes, 0, 'f', 0));
  show();
}

}  // namespace vantory
