// What the command line asks for, read before any application object exists,
// so that help, version and queries never need a display.
#pragma once

#include <QString>
#include <QStringList>

namespace vantory {

struct CommandLine {
  enum class Mode { kWindow, kHelp, kVersion, kQuery, kError };
  Mode mode = Mode::kWindow;
  QString file;       // the first FILE argument, or empty
  QStringList files;  // every FILE argument: a window each
  QString query;      // kQuery
  bool paths = false;
  QString text;  // kHelp: the help; kVersion: the version line; kError: what is wrong
  // kError for an option unknown here: it may be one of Qt's own (-platform,
  // -style), which only the application object takes out of the arguments.
  bool unknown_option = false;
};

// arguments includes the program's name first.
CommandLine ReadCommandLine(const QStringList& arguments);

// The arguments as the process received them.
QStringList ProgramArguments(int argc, char* argv[]);

}  // namespace vantory
