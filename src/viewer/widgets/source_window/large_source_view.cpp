// The source window's read-only view of a text too large to edit.
#include "source_window/large_source_view.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "app/fonts.h"
#include "text_pane/text_lines.h"
#include "views/text_view.h"

namespace vantory {

QString LargeTextNote(std::size_t size) {
  return QStringLiteral(
             "This text (%1 MB) is too large to edit here and is shown read-only. "
             "Clear returns to editing.")
      .arg(static_cast<double>(size) / 1e6, 0, 'f', 1);
}

LargeSourceView::LargeSourceView(QWidget* parent) : QWidget(parent) {
  // Never empty, so that its height stays when a text comes.
  Note = new QLabel(LargeTextNote(0), this);
  Note->setContentsMargins(6, 3, 6, 3);
  View = new TextView(this);
  View->setFont(TextFont());
  View->SetSyntaxDialect(SyntaxDialect::kLenient);

  auto* undo = new QAction(QStringLiteral("Undo"), View);
  undo->setShortcut(QKeySequence::Undo);
  undo->setShortcutContext(Qt::WidgetShortcut);
  connect(undo, &QAction::triggered, this, &LargeSourceView::UndoRequested);
  View->addAction(undo);
  View->SetExtraMenuActions({undo});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Note);
  layout->addWidget(View, 1);
}

void LargeSourceView::SetText(std::string text) {
  SetLines(std::make_shared<const TextLines>(std::move(text)));
}

void LargeSourceView::SetLines(std::shared_ptr<const TextLines> lines) {
  Note->setText(LargeTextNote(lines->Text().size()));
  View->SetText(std::move(lines));
}

const std::string& LargeSourceView::Text() const noexcept {
  static const std::string kNone;
  const std::string* text = View->PlainText();
  return text == nullptr ? kNone : *text;
}

std::shared_ptr<const std::string> LargeSourceView::SharedText() const {
  return View->SharedPlainText();
}

std::shared_ptr<const TextLines> LargeSourceView::SharedLines() const {
  std::shared_ptr<const TextLines> lines = View->SharedLines();
  return lines != nullptr ? lines : std::make_shared<const TextLines>();
}

void LargeSourceView::Clear() {
  View->Clear();
  Note->setText(LargeTextNote(0));
}

void LargeSourceView::MarkFault(std::size_t offset) {
  const std::string& text = Text();
  offset = std::min(offset, text.size());
  // The view's lines end in LF or CR LF.
  const auto line =
      std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
  std::size_t line_end = text.find('\n', offset);
  if (line_end == std::string::npos) {
    line_end = text.size();
  } else if (line_end > offset && text[line_end - 1] == '\r') {
    --line_end;
  }
  const std::size_t break_before = offset == 0 ? std::string::npos : text.rfind('\n', offset - 1);
  const std::size_t line_start = break_before == std::string::npos ? 0 : break_before + 1;
  View->MarkLines(line, 1);
  View->Select({line, line_end - line_start}, {line, offset - line_start});
}

}  // namespace vantory
