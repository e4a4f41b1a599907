// Following the file shown as it grows, like tail -f: its new whole lines are
// read every so often and appended to the shown sequence as new items; a file
// cut shorter or replaced (a log rotated) is read again from its start.
#pragma once

#include <ujson/json_document.h>

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>

#include "follow/line_tail.h"

namespace vantory {

class DocumentLoader;
class DocumentView;

class FileFollower final : public QObject {
  Q_OBJECT

 public:
  FileFollower(DocumentView& view, DocumentLoader& loader, QObject* parent = nullptr);

  // Reads the view's file again whole, as it is now, and from then on appends
  // what it gains. The view shows the file's lines read so far.
  void Start();
  void Stop();
  bool Following() const noexcept { return timer_.isActive(); }
  // Reads what the file gained; the timer calls it every kPollMilliseconds.
  void Poll();
  // Lines of the file read so far.
  int64_t LinesRead() const noexcept { return lines_read_; }

  static constexpr int kPollMilliseconds = 100;

 signals:
  // Lines that do not read as JSON are left out and the ones after them
  // appended; line is the first such line's number in the file, from 1.
  void LineSkipped(qint64 line, const QString& reason);
  // The file could not be read now; following goes on and tries again.
  void ReadFailed(const QString& reason);
  // The file was cut shorter or replaced, and is read from its start.
  void Restarted();
  // Following ended by itself: the whole file read again did not load.
  void Stopped();

 private:
  // Shows the text as the whole file, in place of what was shown.
  // The next read is of the whole file, to be shown in place of the document.
  void ReadFromStart();
  void DocumentShown();
  void OwnLoadFailed();
  // first_line is the number in the file of the first of lines, from 1.
  void ShowWhole(std::string lines, int64_t first_line);
  // Whole lines that do not read as JSON left out, the first reported.
  std::string WithoutBadLines(const std::string& lines, int64_t first_line);

  DocumentView& view_;
  DocumentLoader& loader_;
  QString file_;
  std::optional<LineTail> tail_;
  QTimer timer_;
  int64_t lines_read_ = 0;
  // The file is read again from its start: the first lines read replace the
  // document shown rather than extend it.
  bool whole_pending_ = false;
  // The whole file was handed to the loader and is not shown yet.
  bool own_load_ = false;
  // The document last shown or grown here; another means it was read anew.
  const ujson::TJSONDocument* shown_ = nullptr;
};

}  // namespace vantory
