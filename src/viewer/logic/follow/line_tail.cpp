// What a growing file of JSON Lines gained since it was last read.
#include "follow/line_tail.h"

#include <QFile>

namespace vantory {

void LineTail::StartAt(std::int64_t offset) {
  offset_ = offset;
  identity_ = platform::IdentityOf(path_.toStdString());
}

LineTail::News LineTail::Read() {
  News news;
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) {
    news.error = file.errorString();
    return news;
  }
  const std::optional<platform::FileIdentity> identity = platform::IdentityOf(path_.toStdString());
  if (identity != identity_ || file.size() < offset_) {
    news.restart = true;
    return news;
  }
  if (file.size() == offset_ || !file.seek(offset_)) return news;
  const QByteArray added = file.read(file.size() - offset_);
  // A half line stays in the file until its line break is written.
  const qsizetype last_break = added.lastIndexOf('\n');
  if (last_break < 0) return news;
  news.lines.assign(added.constData(), static_cast<std::size_t>(last_break + 1));
  offset_ += last_break + 1;
  return news;
}

}  // namespace vantory
