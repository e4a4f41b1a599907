// The layout of one row of the text pane: a single line, never wrapped, and
// always left to right, so that a JSON line keeps its order whatever script its
// keys and strings are in (a right-to-left run still reads right to left).
#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <memory>

namespace vantory {

// formats colour parts of the text (in UTF-16 columns).
std::unique_ptr<QTextLayout> LayOutRow(const QString& text, const QFont& font,
                                       const QList<QTextLayout::FormatRange>& formats = {});

}  // namespace vantory
