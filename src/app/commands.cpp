// The commands of the button bar: a new project, opening and saving the
// project file, the calculation report and the two exports.
#include <QLabel>
#include <QUndoStack>

#include "app/formmain.h"
#include "exchange/dxf.h"
#include "exchange/ifc.h"
#include "project/project.h"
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

std::string LoadWarningsText(const std::string& fileName, const std::vector<TLoadWarning>& warnings) {
  const size_t slash = fileName.find_last_of('/');
  std::string text = "Projekt \"" + (slash == std::string::npos ? fileName : fileName.substr(slash + 1)) +
                     "\" promijenjen je pri učitavanju. Ove vrijednosti nisu uzete kako su zapisane:";
  for (const TLoadWarning& w : warnings) text += "\r\n- " + w.Message;
  return text;
}

bool TFormMain::EntriesTaken(const char* action) {
  std::string reason = DimEditorError;
  for (const TFieldMark& m : FieldMarks)
    if (reason.empty() && m.Unreadable) reason = m.Message;
  if (reason.empty()) return true;
  dialogs_->ShowMessage(std::string(action) + " nije moguće dok unos nije ispravljen:\r\n" + reason);
  return false;
}

bool TFormMain::ResultValid() {
  if (!EntriesTaken("Ispis i izvoz")) return false;
  if (Result.OK) return true;
  dialogs_->ShowMessage("Proračun nije uspio - ispravite ulazne podatke.");
  return false;
}

bool TFormMain::LoadProject(const std::string& fileName) {
  TUlaz loaded;
  std::vector<TLoadWarning> warnings;
  std::string error;
  if (!LoadProjectFile(fileName, loaded, warnings, error)) {
    dialogs_->ShowMessage(error);
    return false;
  }
  Input = loaded;
  ShowInput();
  Recalculate();
  ResetUndo();
  LoadWarnings = std::move(warnings);
  if (!LoadWarnings.empty()) {
    StatusPanel->setText(StatusPanel->text() +
                         QString::fromUtf8("   [Projekt je promijenjen pri učitavanju: ") +
                         QString::number(LoadWarnings.size()) + QString::fromUtf8(" upozorenja.]"));
    dialogs_->ShowMessage(LoadWarningsText(fileName, LoadWarnings));
  }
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
  if (!MaybeSave()) return;
  FinishEdit(false);
  SetDefaultInput(Input);
  ProjectFileName.clear();
  LoadWarnings.clear();
  ShowInput();
  Recalculate();
  ResetUndo();
}

void TFormMain::OpenClick() {
  // A button takes the focus from an open dimension editor, which commits it;
  // the keyboard shortcut does the same here. Then unsaved work is asked about.
  FinishEdit(true);
  if (!MaybeSave()) return;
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

void TFormMain::SaveClick() { SaveDocument(false); }

void TFormMain::SaveAsClick() { SaveDocument(true); }

bool TFormMain::SaveDocument(bool askName) {
  if (!FinishEdit(true) || !EntriesTaken("Spremanje")) return false;
  std::string name = ProjectFileName;
  if ((askName || name.empty()) &&
      !dialogs_->ChooseFile(
          WithMemory(SaveDialog("Kavrok (*.kav)|*.kav", "kav", ProjectFileName), TFolderKind::Projects),
          name))
    return false;
  RememberFolder(TFolderKind::Projects, name);
  if (!SaveProject(name)) return false;
  ProjectFileName = name;
  if (Undo) Undo->setClean();
  UpdateCaption();
  AddRecentProject(name);
  return true;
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
  if (!dialogs_->ChooseFile(WithMemory(SaveDialog("DXF (*.dxf)|*.dxf", "dxf"), TFolderKind::Exports), name))
    return;
  RememberFolder(TFolderKind::Exports, name);
  std::string error;
  if (!WriteDxfFile(name, *Drawings[2], *Drawings[1], error)) dialogs_->ShowMessage(error);
}

void TFormMain::IfcClick() {
  FinishEdit(true);
  if (!ResultValid()) return;
  std::string name;
  if (!dialogs_->ChooseFile(WithMemory(SaveDialog("IFC (*.ifc)|*.ifc", "ifc"), TFolderKind::Exports), name))
    return;
  RememberFolder(TFolderKind::Exports, name);
  std::string error;
  if (!ExportIfc(name, Input, Result, error)) dialogs_->ShowMessage(error);
}

}  // namespace kavrok
