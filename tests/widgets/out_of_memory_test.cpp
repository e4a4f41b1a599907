// Running out of memory while opening a file or selecting a node ends in the
// error box "Out of memory." with the document shown before kept. Each case
// runs in a child process of this test whose address space is limited to a
// little more than it uses, so the failure is real and the test process safe.
#include <sys/resource.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QTreeView>

#include "app/error_guard.h"
#include "model/element_tree_model.h"
#include "widget_test_fixture.h"

using vantory::TfrmMain;
using vantory::testing::RecordedBoxes;

namespace {

constexpr char kScenarioVariable[] = "VANTORY_OUT_OF_MEMORY_SCENARIO";
constexpr char kKept[] = R"({"keep":1})";

// A JSON array of small integers: its document takes several times its text.
QByteArray IntegerArray(qsizetype bytes) {
  QByteArray text("[");
  text.reserve(bytes + 16);
  for (int i = 0; text.size() < bytes; ++i) text += QByteArray::number(i % 1000) + ',';
  text += "0]";
  return text;
}

long AddressSpaceBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ').front().toLong() * 1024;
  }
  return -1;
}

// Lets the process take only margin bytes of address space beyond what it has.
bool LimitAddressSpace(long margin) {
  const long used = AddressSpaceBytes();
  if (used < 0) return false;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = static_cast<rlim_t>(used + margin);
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

void LiftLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_AS, &limit);
}

int Fail(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  return 1;
}

// What the child checks once memory ran out: at most the one box, and it says
// so; the document shown before is still there.
int CheckOutcome(const TfrmMain& window, const RecordedBoxes& boxes, bool box_required) {
  if (boxes.boxes.empty()) return box_required ? Fail("no error box") : 0;
  if (boxes.boxes.size() != 1) return Fail("more than one box");
  if (boxes.boxes.front().text != QStringLiteral("Out of memory.")) {
    return Fail(qPrintable(QStringLiteral("box says: ") + boxes.boxes.front().text));
  }
  if (window.Document() == nullptr || window.Document()->AsText() != kKept) {
    return Fail("the document shown before is gone");
  }
  return 0;
}

int RunScenario(const QByteArray& scenario) {
  RecordedBoxes boxes;
  std::unique_ptr<TfrmMain> window;
  vantory::testing::CreateWindows(window);
  window->show();
  window->LoadDocument(QString::fromLatin1(kKept));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.json"));
  const bool background = scenario == "background-open";
  if (scenario == "open" || background) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(IntegerArray(background ? 16 << 20 : 6 << 20)) < 0)
      return Fail("cannot write the file");
    file.close();
    if (background) window->SetBackgroundThreshold(1 << 20);
    // Enough to read the file and start a thread, not to hold its document.
    if (!LimitAddressSpace(background ? 40 << 20 : 12 << 20)) return Fail("no limit");
    vantory::Guarded([&] { window->OpenFile(path); });
    for (QDeadlineTimer deadline(60000); window->Loading() && !deadline.hasExpired();)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    LiftLimit();
    return CheckOutcome(*window, boxes, true);
  }
  // Select the root of a document whose indented text would not fit.
  window->LoadDroppedText(QString::fromLatin1(IntegerArray(3 << 20)));
  if (window->Document() == nullptr) return Fail("no document");
  const auto* document = window->Document();
  if (!LimitAddressSpace(4 << 20)) return Fail("no limit");
  // The panes are filled as the selection changes; painting waits for the
  // limit to go, since Qt's painting threads could not start under it.
  vantory::Guarded([&] { window->Elements->setCurrentIndex(window->ElementsModel().index(0, 0)); });
  LiftLimit();
  QCoreApplication::processEvents();
  if (window->Document() != document) return Fail("the document changed");
  if (!boxes.boxes.empty() && boxes.boxes.front().text != QStringLiteral("Out of memory."))
    return Fail(qPrintable(QStringLiteral("box says: ") + boxes.boxes.front().text));
  return 0;
}

}  // namespace

class OutOfMemoryTest : public QObject {
  Q_OBJECT

 private slots:
  void runsOutOfMemory_data() {
    QTest::addColumn<QString>("scenario");
    QTest::newRow("open") << "open";
    QTest::newRow("open in the background") << "background-open";
    QTest::newRow("select the root") << "select-root";
  }
  void runsOutOfMemory() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves more address space than any limit leaves");
#endif
    QFETCH(QString, scenario);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kScenarioVariable), scenario);
    // One malloc arena: a thread's own arena would reserve 64 MB of the limit.
    environment.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Small thread stacks (glibc sizes them from this limit), so that Qt's
    // painting threads still start within the child's narrow address space.
    child.setChildProcessModifier([] {
      rlimit stack{};
      getrlimit(RLIMIT_STACK, &stack);
      stack.rlim_cur = 1 << 20;
      setrlimit(RLIMIT_STACK, &stack);
    });
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, errors.constData());
    QVERIFY2(child.exitCode() == 0, errors.constData());
  }
};

// A child process runs one scenario under its memory limit.
std::optional<int> RunChildScenario() {
  const QByteArray scenario = qgetenv(kScenarioVariable);
  if (scenario.isEmpty()) return std::nullopt;
  return RunScenario(scenario);
}

VANTORY_TEST_MAIN_WITH_CHILD(OutOfMemoryTest, RunChildScenario)

#include "out_of_memory_test.moc"
