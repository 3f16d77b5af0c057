// The program: one window with the built-in example, until it is closed.
#include <QApplication>

#include "app/formmain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  kavrok::InitApplication();
  kavrok::TFormMain form;
  form.show();
  return app.exec();
}
