// A load that reads and parses off the user-interface thread, reports its
// progress, can be cancelled, and hands over a finished document in one step.
#pragma once

#include <ujson/json_document.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "document/shown_document.h"
#include "document/text_paging.h"
#include "load/document_load.h"
#include "model/element_tree.h"

namespace vantory {

// What a finished load leaves: a document with its tree, or why there is none.
// Texts up to this size open in the source window at their fault.
inline constexpr std::size_t kMaxSourceWindowBytes = std::size_t{64} << 20;

struct LoadOutcome {
  std::unique_ptr<ujson::TJSONDocument> document;
  // What tree walks: document through handles, owning nothing. The view
  // takes the tree over onto its own.
  std::unique_ptr<const ShownDocument> shown;
  // The text indexed instead, with what keeps it (the mapped file) alive.
  std::shared_ptr<const ShownDocument> indexed;
  ElementTree tree;
  QString file;                        // the file read, when it was one
  QString read_failure;                // the file could not be read
  std::optional<LoadFailure> failure;  // the text is no JSON
  std::string text;                    // the text, kept only for a failure
  bool cancelled = false;
  bool out_of_memory = false;
  // Why a text large enough to index was parsed in full, for the status bar.
  QString note;
};

class BackgroundLoad final : public QObject {
  Q_OBJECT

 public:
  // A load of the file at path, or of bytes; it starts with Start, once its
  // signals are connected, so that a quick load cannot finish unheard.
  static std::unique_ptr<BackgroundLoad> FromFile(const QString& path);
  // A load of bytes takes what top_level says, a file or a stream any value.
  static std::unique_ptr<BackgroundLoad> FromBytes(std::string bytes,
                                                   TopLevel top_level = TopLevel::kAnyValue);
  // Reads stream (standard input) to its end first; a pipe may take as long
  // as its writer likes, and the window goes on meanwhile.
  static std::unique_ptr<BackgroundLoad> FromStream(std::FILE* stream);
  // A load of bytes that stay shared with their owner, not copied: data shared
  // between QByteArrays is never written to.
  static std::unique_ptr<BackgroundLoad> FromSharedBytes(QByteArray bytes,
                                                         TopLevel top_level = TopLevel::kAnyValue);
  ~BackgroundLoad() override;  // cancels and waits

  // Texts of at least this many bytes, from a file or a stream, are indexed
  // when strict; kNeverIndex (the default) parses every text.
  void SetIndexFrom(std::size_t bytes) noexcept { index_from_ = bytes; }

  // Reads and parses in a thread of its own.
  void Start();
  // The parser stops at its next check; Finished still comes, with cancelled
  // set, and a load cancelled at any time before TakeOutcome hands over nothing.
  void Cancel() noexcept { cancel_ = true; }
  bool Running() const noexcept { return !done_; }
  // After Finished: the outcome, once.
  LoadOutcome TakeOutcome();

 signals:
  // Bytes read and parsed so far, of total; from the worker, delivered queued.
  void Progress(qint64 done, qint64 total);
  void Finished();

 private:
  BackgroundLoad(QString path, std::string bytes, std::FILE* stream = nullptr);
  void ReadStream();
  void Run();
  void Parse(std::string_view text, const ujson::ParseProgress& also);
  // Indexes text when it is large enough and strict; false when it is to be
  // parsed instead (outcome_.note says why). paging, when given, belongs to
  // owner; part_read hears what a second thread has read (see
  // JsonIndexOptions).
  bool Index(std::string_view text, std::shared_ptr<const void> owner,
             const ujson::ParseProgress& also, const TextPaging* paging = nullptr,
             std::function<void(std::size_t, std::size_t)> part_read = {});
  ujson::ParseProgress Reporting(std::size_t total, const ujson::ParseProgress& also);

  QString path_;
  std::string bytes_;
  std::FILE* stream_;
  QByteArray shared_bytes_;
  TopLevel top_level_ = TopLevel::kAnyValue;
  std::size_t index_from_ = kNeverIndex;
  QString not_indexed_;  // why the text was not indexed
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  LoadOutcome outcome_;
  std::thread worker_;
};

}  // namespace vantory
