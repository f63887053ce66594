#include <QApplication>
#include <QTimer>

#include "window/application_setup.h"
#include "window/dialogs.h"
#include "window/main_window.h"

namespace {
constexpr int kTranslationsDelayMs = 200;
}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tavik::setUpApplication(app);
  tavik::QtDialogs dialogs;
  tavik::MainWindow mainWindow(dialogs);
  mainWindow.show();
  // Qt's translations are for dialogs, which open only after the learner has
  // clicked something: they load once the window is up.
  QTimer::singleShot(kTranslationsDelayMs, &app, &tavik::installQtTranslations);
  return QApplication::exec();
}
