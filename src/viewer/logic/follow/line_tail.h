// What a growing file of JSON Lines gained since it was last read, in whole
// lines: a last line still being written waits for its line break, and a file
// cut shorter or replaced by another (a log rotated) starts again.
#pragma once

#include <platform/file.h>

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vantory {

class LineTail {
 public:
  explicit LineTail(QString path) : path_(std::move(path)) {}

  // The first offset bytes are read already (those shown); the file as it is
  // now is the one followed.
  void StartAt(std::int64_t offset);

  struct News {
    bool restart = false;  // truncated or replaced: read it again from its start
    std::string lines;     // whole lines, each with its line break; empty for none
    QString error;         // why the file could not be read; nothing else is set then
  };
  // The lines appended since the last read, up to the last line break.
  News Read();

  std::int64_t Offset() const noexcept { return offset_; }

 private:
  QString path_;
  std::int64_t offset_ = 0;
  std::optional<platform::FileIdentity> identity_;
};

}  // namespace vantory
