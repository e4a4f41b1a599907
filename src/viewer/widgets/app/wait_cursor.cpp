// Shows the wait cursor over the whole program while it lives.
#include "app/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace vantory {

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace vantory
