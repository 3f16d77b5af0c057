// The commands of the button bar: a new project, opening and saving the
// project file, the calculation report and the two exports.
#include "app/formmain.h"
#include "core/project.h"
#include "exchange/dxf.h"
#include "exchange/ifc.h"
#include "report/export.h"

namespace kavrok {

namespace {

// The hourglass for the life of the object, or until Restore.
class TWaitCursor {
 public:
  explicit TWaitCursor(TDialogs& d) : dialogs_(d) { dialogs_.SetBusy(true); }
  ~TWaitCursor() { Restore(); }
  void Restore() {
    if (active_) dialogs_.SetBusy(false);
    active_ = false;
  }

 private:
  TDialogs& dialogs_;
  bool active_ = true;
};

TFileQuestion SaveDialog(const char* filter, const char* ext, const std::string& proposed = {}) {
  TFileQuestion s;
  s.Save = true;
  s.Filter = filter;
  s.DefaultExt = ext;
  s.ProposedName = proposed;
  s.AskReplace = true;
  return s;
}

}  // namespace

bool TFormMain::ResultValid() {
  if (Result.OK) return true;
  dialogs_->ShowMessage("Proračun nije uspio - ispravite ulazne podatke.");
  return false;
}

bool TFormMain::LoadProject(const std::string& fileName) {
  TUlaz loaded;
  std::string error;
  if (!ReadProject(fileName, loaded, error)) {
    dialogs_->ShowMessage(error);
    return false;
  }
  Input = loaded;
  ShowInput();
  Recalculate();
  return true;
}

bool TFormMain::SaveProject(const std::string& fileName) {
  std::string error;
  if (!WriteProject(fileName, Input, error)) {
    dialogs_->ShowMessage(error);
    return false;
  }
  return true;
}

void TFormMain::NewClick() {
  FinishEdit(false);
  SetDefaultInput(Input);
  ProjectFileName.clear();
  UpdateCaption();
  ShowInput();
  Recalculate();
}

void TFormMain::OpenClick() {
  // A button takes the focus from an open dimension editor, which commits it;
  // the keyboard shortcut does the same here.
  FinishEdit(true);
  TFileQuestion ask;
  ask.Filter = "Kavrok (*.kav)|*.kav|Sve datoteke (*.*)|*.*";
  std::string name;
  if (!dialogs_->ChooseFile(ask, name)) return;
  if (!LoadProject(name)) return;
  ProjectFileName = name;
  UpdateCaption();
}

void TFormMain::SaveClick() {
  FinishEdit(true);
  std::string name;
  if (!dialogs_->ChooseFile(SaveDialog("Kavrok (*.kav)|*.kav", "kav", ProjectFileName), name)) return;
  if (!SaveProject(name)) return;
  ProjectFileName = name;
  UpdateCaption();
}

void TFormMain::ReportClick() {
  FinishEdit(true);
  if (!ResultValid()) return;
  std::string target;
  if (!dialogs_->ChooseFile(SaveDialog("Word dokument (*.docx)|*.docx|Word 97-2003 (*.doc)|*.doc|RTF (*.rtf)|*.rtf|"
                                       "PDF (*.pdf)|*.pdf",
                                       "docx"),
                            target))
    return;
  TWaitCursor wait(*dialogs_);
  const TReportOutcome out = ExportReport(target, Input, Result);
  wait.Restore();
  switch (out.Status) {
    case TReportStatus::Ok:
      dialogs_->OpenDocument(target);
      break;
    case TReportStatus::ConvertFailed:
      dialogs_->ShowMessage(ConversionFailedMessage(out.Error, out.RtfName));
      dialogs_->OpenDocument(out.RtfName);
      break;
    case TReportStatus::Invalid:
    case TReportStatus::WriteFailed:
      dialogs_->ShowMessage(out.Error);
      break;
  }
}

void TFormMain::DxfClick() {
  FinishEdit(true);
  if (!ResultValid()) return;
  std::string name;
  if (!dialogs_->ChooseFile(SaveDialog("DXF (*.dxf)|*.dxf", "dxf"), name)) return;
  std::string error;
  if (!WriteDxfFile(name, *Drawings[2], *Drawings[1], error)) dialogs_->ShowMessage(error);
}

void TFormMain::IfcClick() {
  FinishEdit(true);
  if (!ResultValid()) return;
  std::string name;
  if (!dialogs_->ChooseFile(SaveDialog("IFC (*.ifc)|*.ifc", "ifc"), name)) return;
  std::string error;
  if (!ExportIfc(name, Input, Result, error)) dialogs_->ShowMessage(error);
}

}  // namespace kavrok
