// Writes a file so that it is whole or not there at all: the text goes to a
// temporary file in the target's folder, which replaces the target only once
// all of it is written and flushed.
#pragma once

#include <ujson/text_output.h>

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

namespace vantory {

struct SaveResult {
  bool saved = false;
  bool cancelled = false;
  QString error;  // why it was not saved; empty when saved or cancelled
};

// Produces the text through the sink it is given; false when it stopped.
using WriteText = std::function<bool(const ujson::TextSink& sink)>;

// Saves the text write produces to path. Setting cancel stops it at the next
// piece; written counts the bytes so far, for a progress display. Only a
// whole text replaces the target: a failure or a cancel leaves it as it was,
// with no temporary file left behind.
SaveResult SaveAtomically(const QString& path, const WriteText& write,
                          const std::atomic<bool>* cancel = nullptr,
                          std::atomic<std::int64_t>* written = nullptr);

}  // namespace vantory
