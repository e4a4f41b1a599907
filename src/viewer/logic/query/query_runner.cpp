// Runs the JSONPath query the user types, on a worker thread.
#include "query/query_runner.h"

#include <ujson/query/query.h>

#include <exception>
#include <new>
#include <optional>
#include <utility>

namespace vantory {

struct QueryRunner::Worker {
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  std::thread thread;
};

namespace {

// Marks a worker finished however its run ends.
struct FinishedOnExit {
  std::atomic<bool>& finished;
  ~FinishedOnExit() { finished = true; }
};

// The query's results over whichever document is given; nullptr once cancelled.
std::shared_ptr<const QueryResults> Select(
    const ujson::query::Query& query, const std::shared_ptr<const ujson::TJSONDocument>& document,
    const std::shared_ptr<const IndexedDocument>& indexed, const std::atomic<bool>& cancel) {
  if (indexed != nullptr) {
    std::optional<ujson::query::IndexedNodeList> nodes = query.Select(indexed->Index(), cancel);
    if (!nodes) return nullptr;
    return std::make_shared<const QueryResults>(indexed, std::move(*nodes));
  }
  std::optional<ujson::query::NodeList> nodes = query.Select(document->Root(), cancel);
  if (!nodes) return nullptr;
  return std::make_shared<const QueryResults>(document, std::move(*nodes));
}

}  // namespace

QueryRunner::QueryRunner(QObject* parent) : QObject(parent) {
  pause_.setSingleShot(true);
  pause_.setInterval(kPause);
  connect(&pause_, &QTimer::timeout, this, &QueryRunner::Launch);
}

QueryRunner::~QueryRunner() {
  CancelRun();
  for (const auto& worker : retired_) worker->thread.join();
}

void QueryRunner::SetDocument(std::shared_ptr<const ujson::TJSONDocument> document) {
  CancelRun();
  document_ = std::move(document);
  indexed_ = nullptr;
  DocumentChanged();
}

void QueryRunner::SetIndexedDocument(std::shared_ptr<const IndexedDocument> document) {
  CancelRun();
  document_ = nullptr;
  indexed_ = std::move(document);
  DocumentChanged();
}

void QueryRunner::DocumentChanged() {
  SetResults(nullptr);
  if (!text_.isEmpty()) RunNow();
}

void QueryRunner::SetQuery(const QString& text) {
  CancelRun();
  text_ = text;
  if (text_.isEmpty()) {
    pause_.stop();
    SetResults(nullptr);
    return;
  }
  pause_.start();
}

void QueryRunner::RunNow() {
  pause_.stop();
  Launch();
}

void QueryRunner::CancelRun() {
  ++run_;
  running_ = false;
  if (worker_ != nullptr) {
    // The run checks the flag at every node and then ends on its own.
    worker_->cancel = true;
    retired_.push_back(std::move(worker_));
  }
  JoinFinished();
}

void QueryRunner::JoinFinished() {
  std::erase_if(retired_, [](const std::unique_ptr<Worker>& worker) {
    if (!worker->finished) return false;
    worker->thread.join();
    return true;
  });
}

void QueryRunner::Launch() {
  CancelRun();
  if ((document_ == nullptr && indexed_ == nullptr) || text_.isEmpty()) return;
  std::shared_ptr<const ujson::query::Query> query;
  try {
    query = std::make_shared<const ujson::query::Query>(
        ujson::query::Query::Parse(text_.toStdString()));
  } catch (const ujson::query::QueryError& error) {
    emit QueryFailed(QString::fromStdString(error.Message()), error.Column());
    return;
  }
  worker_ = std::make_unique<Worker>();
  running_ = true;
  const uint64_t run = run_;
  worker_->thread = std::thread(
      [this, run, query, document = document_, indexed = indexed_, worker = worker_.get()] {
        const FinishedOnExit finish{worker->finished};
        std::shared_ptr<const QueryResults> results;
        QString failure;
        try {
          results = Select(*query, document, indexed, worker->cancel);
          if (results == nullptr) return;
        } catch (const std::bad_alloc&) {
          failure = QStringLiteral("Out of memory.");
        } catch (const std::exception& error) {
          failure = QString::fromUtf8(error.what());
        }
        // Queued: it runs on the user-interface thread, and not at all once this
        // object is gone (which joins every worker first).
        QMetaObject::invokeMethod(
            this, [this, run, results, failure] { Deliver(run, results, failure); },
            Qt::QueuedConnection);
      });
  emit Started();
}

void QueryRunner::Deliver(uint64_t run, std::shared_ptr<const QueryResults> results,
                          const QString& failure) {
  if (run != run_) return;
  running_ = false;
  if (worker_ != nullptr) {
    worker_->thread.join();
    worker_.reset();
  }
  JoinFinished();
  if (!failure.isEmpty()) {
    emit QueryFailed(failure, 0);
    return;
  }
  SetResults(std::move(results));
}

void QueryRunner::SetResults(std::shared_ptr<const QueryResults> results) {
  if (results == nullptr && results_ == nullptr) return;
  std::shared_ptr<const QueryResults> previous = std::exchange(results_, std::move(results));
  // The panes let go of the previous results here.
  emit ResultsChanged();
  Release(std::move(previous));
}

// Freeing millions of results (and the document, once they are its last
// holder) takes the window tens of milliseconds, so a thread of its own does it.
void QueryRunner::Release(std::shared_ptr<const QueryResults> results) {
  // Another holder, such as a copy to the clipboard still running, frees them when it ends.
  if (results == nullptr || results.use_count() > 1) return;
  auto worker = std::make_unique<Worker>();
  worker->thread = std::thread([results = std::move(results), worker = worker.get()]() mutable {
    const FinishedOnExit finish{worker->finished};
    results.reset();
  });
  retired_.push_back(std::move(worker));
}

}  // namespace vantory
