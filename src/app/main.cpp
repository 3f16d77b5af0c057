// The program: one window with the built-in example, or the project file
// named as its argument, until it is closed.
#include <QApplication>

#include "app/formmain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  kavrok::InitApplication();
  kavrok::TFormMain form;
  form.show();
  // A project file named on the command line is opened as "Otvori..." would.
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) form.OpenProjectFile(args.at(1).toStdString());
  return app.exec();
}
