// The layout of one row of the text pane: a single line, never wrapped, and
// always left to right, so that a JSON line keeps its order whatever script its
// keys and strings are in (a right-to-left run still reads right to left).
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>

namespace vantory {

std::unique_ptr<QTextLayout> LayOutRow(const QString& text, const QFont& font);

}  // namespace vantory
