// "O programu" and the help page (F1), shipped inside the program.
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/formmain.h"
#include "project/help.h"

namespace kavrok {

// Both texts come as HTML from the project's help functions: the about text goes into a modal box
// built anew each time, the help page into one dialog that is made once and then reused.
QString AboutText() { return QString::fromStdString(AboutHtml(KAVROK_VERSION)); }

void TFormMain::AboutClick() {
  QMessageBox box(this);
  box.setWindowTitle(QStringLiteral("O programu"));
  box.setTextFormat(Qt::RichText);
  box.setText(AboutText());
  box.setStandardButtons(QMessageBox::Ok);
  // Returns only when the box is closed, so the box can live on the stack.
  box.exec();
}

// The view's length is passed along, so the page needs no terminating zero.
QString HelpHtml() {
  const std::string_view page = HelpPageHtml();
  return QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size()));
}

void TFormMain::HelpClick() {
  if (!HelpWindow) {
    // Owned by the main window; closing merely hides it, so the pointer stays valid and later
    // calls skip this block.
    HelpWindow = new QDialog(this);
    HelpWindow->setWindowTitle(QStringLiteral("Pomoć"));
    HelpWindow->resize(720, 640);
    auto* layout = new QVBoxLayout(HelpWindow);
    auto* browser = new QTextBrowser(HelpWindow);
    browser->setObjectName(QStringLiteral("helpBrowser"));
    // The figure: the strut-and-tie model of the design on screen.
    QImage figure(560, 360, QImage::Format_RGB32);
    {
      // The inner scope ends the painter before the image is handed on.
      QPainter p(&figure);
      PaintDrawing(p, figure.width(), figure.height(), *Drawings[1], 0);
    }
    // Registered ahead of setHtml, so a lookup of this URL finds the picture in memory.
    browser->document()->addResource(
        QTextDocument::ImageResource,
        QUrl(QString::fromUtf8(kHelpModelPicture.data(), static_cast<qsizetype>(kHelpModelPicture.size()))),
        figure);
    browser->setHtml(HelpHtml());
    layout->addWidget(browser);
  }
  // Not modal: the main window stays usable, and raise brings forward a help window that is
  // already open.
  HelpWindow->show();
  HelpWindow->raise();
}

}  // namespace kavrok
