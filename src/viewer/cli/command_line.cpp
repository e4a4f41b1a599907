// What the command line asks for, read before any application object exists.
#include "command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include "window/app_identity.h"

namespace vantory {

CommandLine ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A viewer for JSON text."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption query(
      QStringLiteral("query"),
      QStringLiteral("Prints the nodes the JSONPath query selects from the document, each as "
                     "compact JSON on a line of its own; no window opens."),
      QStringLiteral("QUERY"));
  const QCommandLineOption paths(
      QStringLiteral("paths"),
      QStringLiteral("With --query, prints each node's normalized path instead of its value."));
  parser.addOption(query);
  parser.addOption(paths);
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("The JSON files to show, each in a window of its own, or the one to "
                     "query; - reads standard input."),
      QStringLiteral("[FILE...]"));

  CommandLine command;
  if (!parser.parse(arguments)) {
    command.mode = CommandLine::Mode::kError;
    command.text = parser.errorText();
    command.unknown_option = !parser.unknownOptionNames().isEmpty();
    return command;
  }
  const QStringList files = parser.positionalArguments();
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    command.mode = CommandLine::Mode::kHelp;
    // Without an application object the parser cannot name the program itself.
    command.text = parser.helpText().replace(
        QStringLiteral("<executable_name>"),
        arguments.isEmpty() ? DesktopFileName() : QFileInfo(arguments.front()).fileName());
  } else if (parser.isSet(version)) {
    command.mode = CommandLine::Mode::kVersion;
    command.text = ApplicationTitle() + QLatin1Char(' ') + QStringLiteral(VANTORY_VERSION);
  } else if (parser.isSet(query) && files.size() > 1) {
    command.mode = CommandLine::Mode::kError;
    command.text = QStringLiteral("--query reads one FILE.");
  } else if (parser.isSet(query)) {
    command.mode = CommandLine::Mode::kQuery;
    command.query = parser.value(query);
    command.paths = parser.isSet(paths);
  } else if (parser.isSet(paths)) {
    command.mode = CommandLine::Mode::kError;
    command.text = QStringLiteral("--paths needs --query.");
  }
  if (!files.isEmpty()) command.file = files.front();
  command.files = files;
  return command;
}

QStringList ProgramArguments(int argc, char* argv[]) {
  QStringList arguments;
  arguments.reserve(argc);
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

}  // namespace vantory
