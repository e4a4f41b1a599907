// Vantory: a desktop viewer for JSON text.
#include <ujson/code_page.h>

#include <QCommandLineParser>
#include <QSettings>
#include <QTimer>

#include "app/error_guard.h"
#include "app/vantory_application.h"
#include "main_window/frm_main.h"
#include "main_window/window_state.h"
#include "source_window/frm_source.h"

int main(int argc, char* argv[]) {
  ujson::SetActiveCodePage(ujson::DetectSystemCodePage());
  vantory::VantoryApplication app(argc, argv);

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A viewer for JSON text."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("The JSON file to show; - reads standard input."),
                               QStringLiteral("[FILE]"));
  parser.process(app);
  const QStringList files = parser.positionalArguments();

  vantory::TfrmMain frmMain;
  // Created second and kept hidden; destroyed before its parent, in reverse order.
  vantory::TfrmSource frmSource(&frmMain);
  frmMain.SetSourceWindow(&frmSource);

  {
    QSettings settings;
    vantory::RestoreWindowState(settings, frmMain);
  }
  frmMain.show();
  if (!files.isEmpty()) {
    const QString file = files.front();
    // Once the window is up, so that an error box has the window behind it.
    QTimer::singleShot(0, &frmMain, [&frmMain, file] {
      vantory::Guarded([&] {
        if (file == QStringLiteral("-")) {
          frmMain.OpenStandardInput();
        } else {
          frmMain.OpenFile(file);
        }
      });
    });
  }
  return app.exec();
}
