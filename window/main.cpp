#include <QApplication>
#include <QTimer>

#include "window/application_setup.h"
#include "window/dialogs.h"
#include "window/tform1.h"

namespace {
constexpr int kTranslationsDelayMs = 200;
}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tavik::SetUpApplication(app);
  tavik::QtDialogs dialogs;
  tavik::TForm1 Form1(dialogs);
  Form1.show();
  // Qt's translations are for dialogs, which open only after the learner has
  // clicked something: they load once the window is up.
  QTimer::singleShot(kTranslationsDelayMs, &app, &tavik::InstallQtTranslations);
  return QApplication::exec();
}
