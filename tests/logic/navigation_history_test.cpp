// Going back and forward through the places visited, and keeping them over a reload.
#include <QTest>
#include <string>
#include <vector>

#include "logic_test_support.h"
#include "view/navigation_history.h"

using vantory::DocumentPath;
using vantory::NavigationHistory;
using vantory::PathStep;

namespace {

// "a.0.b": members a and b around item 0; "" is the top level.
struct WrittenPath {
  explicit WrittenPath(const QString& written) {
    const QStringList parts = written.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    keys.reserve(static_cast<std::size_t>(parts.size()));
    for (const QString& part : parts) {
      bool number = false;
      const int index = part.toInt(&number);
      if (number) {
        path.push_back(PathStep::Item(index));
      } else {
        keys.push_back(part.toStdString());
        path.push_back(PathStep::Member(keys.back()));
      }
    }
  }
  std::vector<std::string> keys;
  DocumentPath path;
};

QString Written(const std::optional<DocumentPath>& path) {
  if (!path) return QStringLiteral("-");
  QStringList parts;
  for (const PathStep& step : *path)
    parts << (step.member ? QString::fromStdString(std::string(step.key))
                          : QString::number(step.index));
  return parts.join(QLatin1Char('.'));
}

// Runs steps ("v:path" visit, "b" back, "f" forward, "c" clear, "r:a,b" keep
// only the places among a and b) and writes the place after each step, with
// the availability of back and forward as "<" and ">".
QStringList Run(const QStringList& steps) {
  NavigationHistory history;
  QStringList after;
  for (const QString& step : steps) {
    if (step.startsWith(QLatin1String("v:"))) {
      history.Visit(WrittenPath(step.mid(2)).path);
    } else if (step == QLatin1String("b")) {
      history.Back();
    } else if (step == QLatin1String("f")) {
      history.Forward();
    } else if (step == QLatin1String("c")) {
      history.Clear();
    } else if (step.startsWith(QLatin1String("r:"))) {
      const QStringList alive = step.mid(2).split(QLatin1Char(','));
      history.Retain([&](std::span<const PathStep> path) -> std::optional<DocumentPath> {
        DocumentPath place(path.begin(), path.end());
        if (!alive.contains(Written(place))) return std::nullopt;
        return place;
      });
    }
    after << (history.CanGoBack() ? QStringLiteral("<") : QString()) + Written(history.Current()) +
                 (history.CanGoForward() ? QStringLiteral(">") : QString());
  }
  return after;
}

}  // namespace

class NavigationHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void steps_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("empty history goes nowhere") << QStringList{"b", "f"} << QStringList{"-", "-"};
    QTest::newRow("back and forward")
        << QStringList{"v:", "v:a", "v:a.0", "b", "b", "b", "f", "f", "f"}
        << QStringList{"", "<a", "<a.0", "<a>", ">", ">", "<a>", "<a.0", "<a.0"};
    QTest::newRow("a visit drops the places ahead")
        << QStringList{"v:a", "v:b", "v:c", "b", "b", "v:d", "f", "b"}
        << QStringList{"a", "<b", "<c", "<b>", "a>", "<d", "<d", "a>"};
    QTest::newRow("visiting the current place changes nothing")
        << QStringList{"v:a", "v:b", "b", "v:a", "f"} << QStringList{"a", "<b", "a>", "a>", "<b"};
    QTest::newRow("same key, other position is another place")
        << QStringList{"v:x.1", "v:x.2", "b"} << QStringList{"x.1", "<x.2", "x.1>"};
    QTest::newRow("clear forgets everything")
        << QStringList{"v:a", "v:b", "c", "b", "v:c"} << QStringList{"a", "<b", "-", "-", "c"};
    QTest::newRow("reload keeps the current place")
        << QStringList{"v:a", "v:b", "v:c", "v:d", "b", "r:a,c,d", "b", "f"}
        << QStringList{"a", "<b", "<c", "<d", "<c>", "<c>", "a>", "<c>"};
    QTest::newRow("reload moves back from a lost place")
        << QStringList{"v:a", "v:b", "v:c", "b", "r:a,c"}
        << QStringList{"a", "<b", "<c", "<b>", "a>"};
    QTest::newRow("reload moves forward when nothing before survives")
        << QStringList{"v:a", "v:b", "b", "r:b"} << QStringList{"a", "<b", "a>", "b"};
    QTest::newRow("reload merges places that became neighbours")
        << QStringList{"v:a", "v:b", "v:a", "v:c", "r:a,c", "b", "b"}
        << QStringList{"a", "<b", "<a", "<c", "<c", "a>", "a>"};
    QTest::newRow("reload that loses every place")
        << QStringList{"v:a", "v:b", "r:z", "b", "v:c"} << QStringList{"a", "<b", "-", "-", "c"};
  }
  void steps() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, places);
    QCOMPARE(Run(steps), places);
  }

  void keysOutliveTheVisitedPath() {
    NavigationHistory history;
    {
      std::string key = "a long key that does not fit a small string";
      const DocumentPath path{PathStep::Member(key, 3)};
      history.Visit(path);
      key.assign(key.size(), 'x');
    }
    history.Visit(WrittenPath("b").path);
    const std::optional<DocumentPath> back = history.Back();
    QVERIFY(back);
    QCOMPARE(back->front().key, std::string_view("a long key that does not fit a small string"));
    QCOMPARE(back->front().index, 3);
  }

  void lengthIsCapped() {
    NavigationHistory history;
    for (int index = 0; index < static_cast<int>(NavigationHistory::kLongest) + 10; ++index)
      history.Visit(DocumentPath{PathStep::Item(index)});
    int steps_back = 0;
    while (history.Back()) ++steps_back;
    QCOMPARE(steps_back, static_cast<int>(NavigationHistory::kLongest) - 1);
    QCOMPARE(history.Current()->front().index, 10);
  }
};

VANTORY_TEST_MAIN(NavigationHistoryTest)
#include "navigation_history_test.moc"
