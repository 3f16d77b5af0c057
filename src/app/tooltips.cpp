// The tooltips of the input panel: what a symbol means, its unit, the
// values the calculation accepts and the clause of HRN EN 1992-1-1 it feeds.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/formmain.h"

namespace kavrok {

void SetHelpTip(QWidget* w, const QString& tip) {
  w->setProperty("baseToolTip", tip);
  w->setToolTip(tip);
}

namespace {

void Tip(QWidget* w, const char* text) {
  if (w) SetHelpTip(w, QString::fromUtf8(text));
}

}  // namespace

void TFormMain::ApplyTooltips() {
  Tip(TipItems[0], "Vertikalno lice kavroka.");
  Tip(TipItems[1], "Lice kavroka nagnuto za kut α (0 < α ≤ 60°), upisuje se na crtežu ili u polju α.");
  Tip(KosaArmCheck, "Kose vilice kavroka postavljaju se usporedno s licem kavroka (samo kod kosog kavroka).");
  Tip(BetonCombo, "Razred betona fck/fck,cube prema tablici 3.1; fcd = αcc·fck/γC (3.1.6).");
  Tip(CnomEdit,
      "Nazivni zaštitni sloj c,nom, u mm; 10 do 200 mm (4.4.1). Određuje položaj šipki i krakove modela.");
  Tip(CotEdit, "cot θ tlačnih dijagonala grede uz kavrok; 1,0 do 2,5 (6.2.3(2)).");
  Tip(GamaCEdit, "Parcijalni koeficijent za beton γC; 1,0 do 3,0 (2.4.2.4, preporučeno 1,5).");
  Tip(GamaSEdit, "Parcijalni koeficijent za čelik γS; 1,0 do 3,0 (2.4.2.4, preporučeno 1,15).");
  Tip(AlfaCCEdit, "Koeficijent dugotrajnih učinaka αcc; 0,5 do 1,0 (3.1.6(1)).");
  const char* phiTips[6] = {
      "Promjer U-petlji koje preuzimaju Zh,Ed, u mm; auto = najmanji dovoljan (6.5.3, 8.3).",
      "Promjer vilica kavroka koje preuzimaju Zv,Ed, u mm; auto = najmanji dovoljan (6.5.3).",
      "Promjer glavne donje armature koja preuzima ZEd, u mm; auto = najmanji dovoljan (6.5.3, 8.4.4).",
      "Promjer zatvorenih vilica nosa, u mm; auto = najmanji dovoljan (J.3).",
      "Promjer vilica grede uz kavrok, u mm; auto = najmanji dovoljan (6.2.3, 9.2.2).",
      "Promjer gornje konstruktivne armature, u mm; auto = najmanji dovoljan.",
  };
  for (size_t i = 0; i < PhiCombos.size(); ++i) Tip(PhiCombos[i], phiTips[i]);
  Tip(ProjektEdit, "Naziv projekta u izvještaju.");
  Tip(PozicijaEdit,
      "Oznaka pozicije: u podnožju izvještaja, naslovu iskaza armature i predloženim imenima datoteka.");
  Tip(ProjektantEdit, "Ime projektanta u izvještaju (prazno: redak se izostavlja).");
  Tip(NewButton, "Novi projekt s ugrađenim primjerom (Ctrl+N).");
  Tip(OpenButton, "Otvara projekt .kav (Ctrl+O).");
  Tip(SaveButton, "Sprema projekt .kav (Ctrl+S).");
  Tip(ReportButton, "Proračunski izvještaj kao DOCX, DOC, PDF ili RTF; LibreOffice ga pretvara u pozadini.");
  Tip(DxfButton, "Nacrt armature i štapni model kao DXF (R12).");
  Tip(IfcButton, "Greda sa svim šipkama kao IFC2X3 model.");
}

}  // namespace kavrok
