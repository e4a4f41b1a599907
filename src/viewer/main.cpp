// Vantory: a desktop viewer for JSON text.
#include <ujson/code_page.h>

#include <QCommandLineParser>
#include <QTimer>

#include "widgets/error_guard.h"
#include "widgets/frm_main.h"
#include "widgets/frm_source.h"
#include "widgets/vantory_application.h"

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
