// Writing a test's file in pieces, as a program appending to a log would.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vantory::testing {

// Appends bytes to the file, or with truncate writes it afresh; a test cannot
// go on without them, so a failure stops it.
inline void WriteToFile(const QString& path, const QByteArray& bytes, bool truncate = false) {
  QFile file(path);
  const QIODevice::OpenMode mode =
      QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append);
  if (!file.open(mode) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

}  // namespace vantory::testing
