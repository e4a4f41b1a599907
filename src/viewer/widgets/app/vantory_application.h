// The application object: title, icons, and the last line of defence against exceptions.
#pragma once

#include <QApplication>

namespace vantory {

class VantoryApplication final : public QApplication {
  Q_OBJECT

 public:
  VantoryApplication(int& argc, char** argv);

  // Handlers run through Guarded already; this catches what escapes Qt's own code paths.
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vantory
