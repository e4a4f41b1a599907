// Vantory: a desktop viewer for JSON text.
#include <ujson/code_page.h>

#include <cstdio>
#include <optional>

#include "app/colour_scheme.h"
#include "app/main_windows.h"
#include "app/vantory_application.h"
#include "command_line.h"
#include "query_command.h"

namespace {

void PrintLine(std::FILE* stream, const QString& text) {
  const QByteArray bytes =
      (text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n')).toLocal8Bit();
  std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// Help, version, a query or a command-line error: what needs no window, run
// at once with its exit status. Nothing for the window; nor, while Qt has not
// yet taken its own options out, for an option unknown here.
std::optional<int> RunWithoutWindow(const vantory::CommandLine& command, bool qt_options_left) {
  switch (command.mode) {
    case vantory::CommandLine::Mode::kHelp:
    case vantory::CommandLine::Mode::kVersion:
      PrintLine(stdout, command.text);
      return 0;
    case vantory::CommandLine::Mode::kError:
      if (qt_options_left && command.unknown_option) return std::nullopt;
      PrintLine(stderr, QStringLiteral("vantory: ") + command.text);
      return 1;
    case vantory::CommandLine::Mode::kQuery:
      return vantory::RunQueryCommand(command.query, command.file, command.paths, stdout, stderr);
    case vantory::CommandLine::Mode::kWindow:
      break;
  }
  return std::nullopt;
}

int RunWindow(int argc, char* argv[]) {
  vantory::VantoryApplication app(argc, argv);
  vantory::ApplyColourSchemeFromEnvironment(app);
  // Read again without the options Qt took for itself.
  const vantory::CommandLine command = vantory::ReadCommandLine(app.arguments());
  if (const std::optional<int> status = RunWithoutWindow(command, false)) return *status;
  vantory::MainWindows windows;
  vantory::TfrmMain* first = windows.NewWindow();
  windows.OpenFiles(first, command.files);
  return app.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  ujson::SetActiveCodePage(ujson::DetectSystemCodePage());
  // Read before the application object: only the window needs a display.
  const vantory::CommandLine command =
      vantory::ReadCommandLine(vantory::ProgramArguments(argc, argv));
  if (const std::optional<int> status = RunWithoutWindow(command, true)) return *status;
  return RunWindow(argc, argv);
}
