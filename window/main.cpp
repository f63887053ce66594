#include <QApplication>

#include "window/application_setup.h"
#include "window/dialogs.h"
#include "window/tform1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tavik::SetUpApplication(app);
  tavik::QtDialogs dialogs;
  tavik::TForm1 Form1(dialogs);
  Form1.show();
  return QApplication::exec();
}
