// Runs the JSONPath query the user types over the shown document, on a worker
// thread, so that a query over a gigabyte never stalls the window.
#pragma once

#include <ujson/json_document.h>

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "query/query_results.h"

namespace vantory {

// A query runs once typing pauses for kPause; the next keystroke cancels the
// run in progress. Results come on the user-interface thread. A query that
// cannot be read reports its fault and leaves the last good results as they are.
class QueryRunner final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kPause{200};

  explicit QueryRunner(QObject* parent = nullptr);
  ~QueryRunner() override;

  // The document to query (nullptr for none). Results of the last one go;
  // the query text runs again over the new document.
  void SetDocument(std::shared_ptr<const ujson::TJSONDocument> document);
  // The same for an indexed text: queries walk it through its index.
  void SetIndexedDocument(std::shared_ptr<const IndexedDocument> document);
  // The same document grown at its end (a followed file): the next run reads
  // it, and the results stay, since every node they name is still there.
  void SetGrownDocument(std::shared_ptr<const ujson::TJSONDocument> document) noexcept {
    document_ = std::move(document);
  }
  // The query text changed: cancels the run in progress and runs the text
  // after the pause. An empty text clears the results.
  void SetQuery(const QString& text);
  // Runs the waiting query text at once.
  void RunNow();

  const QString& Query() const noexcept { return text_; }
  // Whether a query waits for the pause or runs.
  bool Busy() const noexcept { return pause_.isActive() || running_; }
  // The last good results; nullptr when there are none.
  const std::shared_ptr<const QueryResults>& Results() const noexcept { return results_; }

 signals:
  // Results() changed (to the new query's, or to none).
  void ResultsChanged();
  // The query cannot be read (column is 1-based) or could not run (column 0).
  void QueryFailed(const QString& message, int column);
  // A run started on the worker.
  void Started();

 private:
  struct Worker;

  void Launch();
  void CancelRun();
  void JoinFinished();
  void Deliver(uint64_t run, std::shared_ptr<const QueryResults> results, const QString& failure);
  void SetResults(std::shared_ptr<const QueryResults> results);
  void DocumentChanged();
  void Release(std::shared_ptr<const QueryResults> results);

  QString text_;
  std::shared_ptr<const ujson::TJSONDocument> document_;
  std::shared_ptr<const IndexedDocument> indexed_;
  std::shared_ptr<const QueryResults> results_;
  QTimer pause_;
  std::unique_ptr<Worker> worker_;
  // Cancelled runs still ending (sorting their results, say), and threads
  // freeing old results: joined once they have ended, so that a keystroke
  // never waits for them.
  std::vector<std::unique_ptr<Worker>> retired_;
  uint64_t run_ = 0;  // the run whose outcome is awaited; older ones are dropped
  bool running_ = false;
};

}  // namespace vantory
