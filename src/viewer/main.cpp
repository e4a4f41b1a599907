// Vantory: a desktop viewer for JSON text.
#include <ujson/code_page.h>

#include "widgets/frm_main.h"
#include "widgets/frm_source.h"
#include "widgets/vantory_application.h"

int main(int argc, char* argv[]) {
  ujson::SetActiveCodePage(ujson::DetectSystemCodePage());
  vantory::VantoryApplication app(argc, argv);

  vantory::TfrmMain frmMain;
  // Created second and kept hidden; destroyed before its parent, in reverse order.
  vantory::TfrmSource frmSource(&frmMain);
  frmMain.SetSourceWindow(&frmSource);

  frmMain.show();
  return app.exec();
}
