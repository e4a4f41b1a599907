// Marks a query's results in the text pane: every result's lines in the shown
// node's text on the results' background, the current one selected as well.
#pragma once

#include <QObject>
#include <cstdint>

namespace vantory {

class DocumentView;
class FindBar;
class TextView;

class ResultLineMarks final : public QObject {
  Q_OBJECT

 public:
  // All three must outlive this.
  ResultLineMarks(DocumentView& view, FindBar& find, TextView& text, QObject* parent = nullptr);

 private:
  bool Marked(int64_t line) const;

  DocumentView& view_;
  FindBar& find_;
};

}  // namespace vantory
