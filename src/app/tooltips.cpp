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
  Tip(TipItems[1], FindField("Kosi")->Help);
  Tip(KosaArmCheck, FindField("KosaArm")->Help);
  Tip(BetonCombo, FindField("Beton")->Help);
  // The edit boxes of the panel have theirs from the field table already.
  const std::vector<const TField*> diameters = FieldsOfKind(TFieldKind::Diameter);
  for (size_t i = 0; i < PhiCombos.size() && i < diameters.size(); ++i) Tip(PhiCombos[i], diameters[i]->Help);
  Tip(NewButton, "Novi projekt s ugrađenim primjerom (Ctrl+N).");
  Tip(OpenButton, "Otvara projekt .kav (Ctrl+O).");
  Tip(SaveButton, "Sprema projekt .kav (Ctrl+S).");
  Tip(ReportButton, "Proračunski izvještaj kao DOCX, DOC, PDF ili RTF; LibreOffice ga pretvara u pozadini.");
  Tip(DxfButton, "Nacrt armature i štapni model kao DXF (R12).");
  Tip(IfcButton, "Greda sa svim šipkama kao IFC2X3 model.");
}

}  // namespace kavrok
