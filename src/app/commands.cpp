// The commands of the button bar: a new project, opening and saving the
// project file, the calculation report and the two exports.
#include "app/formmain.h"
#include "core/project.h"
#include "exchange/dxf.h"
#include "exchange/ifc.h"
#include "report/export.h"

namespace kavrok {

namespace {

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
  if (!dialogs_->ChooseFile(WithMemory(ask, TFolderKind::Projects), name)) return;
  RememberFolder(TFolderKind::Projects, name);
  OpenProjectFile(name);
}

void TFormMain::OpenProjectFile(const std::string& name) {
  if (!LoadProject(name)) return;
  ProjectFileName = name;
  UpdateCaption();
  AddRecentProject(name);
}

void TFormMain::SaveClick() {
  FinishEdit(true);
  std::string name;
  if (!dialogs_->ChooseFile(WithMemory(SaveDialog("Kavrok (*.kav)|*.kav", "kav", ProjectFileName), TFolderKind::Projects),
                            name))
    return;
  RememberFolder(TFolderKind::Projects, name);
  if (!SaveProject(name)) return;
  ProjectFileName = name;
  UpdateCaption();
  AddRecentProject(name);
}

void TFormMain::ReportClick() {
  FinishEdit(true);
  if (ReportRunning()) return;  // one report at a time; its button is disabled meanwhile
  if (!ResultValid()) return;
  std::string target;
  if (!dialogs_->ChooseFile(WithMemory(SaveDialog("Word dokument (*.docx)|*.docx|Word 97-2003 (*.doc)|*.doc|"
                                                  "RTF (*.rtf)|*.rtf|PDF (*.pdf)|*.pdf",
                                                  "docx"),
                                       TFolderKind::Reports),
                            target))
    return;
  RememberFolder(TFolderKind::Reports, target);
  StartReport(target);
}

void TFormMain::DxfClick() {
  FinishEdit(true);
  if (!ResultValid()) return;
  std::string name;
  if (!dialogs_->ChooseFile(WithMemory(SaveDialog("DXF (*.dxf)|*.dxf", "dxf"), TFolderKind::Exports), name)) return;
  RememberFolder(TFolderKind::Exports, name);
  std::string error;
  if (!WriteDxfFile(name, *Drawings[2], *Drawings[1], error)) dialogs_->ShowMessage(error);
}

void TFormMain::IfcClick() {
  FinishEdit(true);
  if (!ResultValid()) return;
  std::string name;
  if (!dialogs_->ChooseFile(WithMemory(SaveDialog("IFC (*.ifc)|*.ifc", "ifc"), TFolderKind::Exports), name)) return;
  RememberFolder(TFolderKind::Exports, name);
  std::string error;
  if (!ExportIfc(name, Input, Result, error)) dialogs_->ShowMessage(error);
}

}  // namespace kavrok
