// "O programu" and the help page (F1), shipped inside the program.
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/formmain.h"

namespace kavrok {

QString AboutText() {
  return QStringLiteral(
             "<h3>Kavročeni oslonac AB grede</h3>"
             "<p>Inačica %1</p>"
             "<p>Dimenzioniranje kavročenog kraja armiranobetonske grede za granično stanje "
             "nosivosti prema HRN EN 1992-1-1 (model tlačnih i vlačnih štapova, 6.5).</p>"
             "<p><b>Provjerava:</b> tlak na ležaju i u čvorovima, tlačne štapove, poprečnu silu "
             "nosa i grede, potrebnu armaturu (U-petlje, vilice kavroka, glavna armatura, vilice "
             "nosa i grede), promjere savijanja i sidrenje.</p>"
             "<p><b>Ne provjerava:</b> granična stanja uporabljivosti (pukotine, progibe), zamor, "
             "požar, potresna djelovanja ni ležajnu ploču.</p>"
             "<p>Licencija: program se daje bez ikakvog jamstva; za rezultate odgovara projektant "
             "koji ih potpisuje.</p>")
      .arg(QStringLiteral(KAVROK_VERSION));
}

void TFormMain::AboutClick() {
  QMessageBox box(this);
  box.setWindowTitle(QStringLiteral("O programu"));
  box.setTextFormat(Qt::RichText);
  box.setText(AboutText());
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

QString HelpHtml() {
  QFile f(QStringLiteral(":/help/pomoc.html"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

void TFormMain::HelpClick() {
  if (!HelpWindow) {
    HelpWindow = new QDialog(this);
    HelpWindow->setWindowTitle(QStringLiteral("Pomoć"));
    HelpWindow->resize(720, 640);
    auto* layout = new QVBoxLayout(HelpWindow);
    auto* browser = new QTextBrowser(HelpWindow);
    browser->setObjectName(QStringLiteral("helpBrowser"));
    // The figure: the strut-and-tie model of the design on screen.
    QImage figure(560, 360, QImage::Format_RGB32);
    {
      QPainter p(&figure);
      PaintDrawing(p, figure.width(), figure.height(), *Drawings[1], 0);
    }
    browser->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kavrok:model.png")),
                                     figure);
    browser->setHtml(HelpHtml());
    layout->addWidget(browser);
  }
  HelpWindow->show();
  HelpWindow->raise();
}

}  // namespace kavrok
