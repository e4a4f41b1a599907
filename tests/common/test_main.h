// The one test main of the viewer's Qt tests: UTF-8 text, the test mode of
// QStandardPaths and settings in a folder of the run's own (so that no test
// reads or writes the user's settings and files, and no run sees what an
// earlier one kept), a 96 dpi screen, then the test object. Each layer names its own
// application class; a test that runs itself as a child process passes a
// function that returns its exit code when the process is such a child.
#pragma once

#include <ujson/code_page.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace vantory::testing {

inline std::optional<int> NoChild() { return std::nullopt; }

template <typename Application, typename TestClass, typename Child>
int RunTestMain(int argc, char* argv[], const char* source_path, Child&& child) {
  ujson::SetActiveCodePage(ujson::CodePage::kUtf8);
  QStandardPaths::setTestModeEnabled(true);
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
  Application app(argc, argv);
  if (const std::optional<int> code = child()) return *code;
  TestClass test;
  QTest::setMainSourcePath(source_path);
  return QTest::qExec(&test, argc, argv);
}

}  // namespace vantory::testing

#define VANTORY_TEST_MAIN_WITH_APP(Application, TestClass, Child)                              \
  int main(int argc, char* argv[]) {                                                           \
    return vantory::testing::RunTestMain<Application, TestClass>(argc, argv, __FILE__, Child); \
  }
