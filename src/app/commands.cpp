// The commands of the button bar: a new project, opening and saving the
// project file, the calculation report and the two exports.
#include <QFileInfo>
#include <QLabel>
#include <QUndoStack>

#include "app/formmain.h"
#include "design/design.h"
#include "design/markup.h"
#include "exchange/dxf.h"
#include "exchange/ifc.h"
#include "project/fields.h"
#include "project/project.h"
#include "project/summary.h"
#include "report/export.h"

namespace kavrok {

namespace {

// AskReplace is on, so ChooseFile asks before it hands back the name of an existing file.
// SaveDocument passes a proposed name; the report and the exports leave it empty.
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

// An empty reason lets the command go on; otherwise the user sees the reason and the caller must
// stop. action begins the message, so it has to read as its subject, as in "Spremanje nije moguće
// ...".
bool TFormMain::EntriesTaken(const char* action) {
  const std::string reason = NotTakenReason();
  if (reason.empty()) return true;
  dialogs_->ShowMessage(std::string(action) + " nije moguće dok unos nije ispravljen:\r\n" + reason);
  return false;
}

// The entries are checked before Result.OK because FinishEdit leaves a refused text out of Input,
// so Result can still be valid for the previous value while the screen shows another.
bool TFormMain::ResultValid() {
  if (!EntriesTaken("Ispis i izvoz")) return false;
  if (Result.OK) return true;
  dialogs_->ShowMessage("Proračun nije uspio - ispravite ulazne podatke.");
  return false;
}

// FailingChecksQuestion returns an empty text when there is nothing to ask, and the command then
// goes on unasked. YesDefault keeps its false, so both Enter and Escape answer "Odustani".
bool TFormMain::FailingDesignGoesOut(const std::string& question, const std::string& yes) {
  const std::string text = FailingChecksQuestion(Result, question);
  if (text.empty()) return true;
  TQuestion q;
  q.Text = text;
  q.Yes = yes;
  q.No = "Odustani";
  return dialogs_->Confirm(q);
}

void TFormMain::OpenWithDesktop(const std::string& path, bool folder) {
  if (dialogs_->OpenDocument(path)) return;
  dialogs_->ShowMessage((folder ? "Mapa \"" : "Datoteka \"") + path +
                        "\" ne može se otvoriti: na ovom računalu nijedan program nije pridružen " +
                        (folder ? "mapama." : "toj vrsti datoteke."));
}

// The outcome line is emptied first, so that a cancellation or failure from an earlier try does
// not stay beside the success message.
void TFormMain::FileWritten(const std::string& text, const std::string& path) {
  ShowOutcome(std::string());
  const TAfterReport then = dialogs_->ReportWritten(text + "\r\n" + path);
  if (then == TAfterReport::Open) OpenWithDesktop(path, false);
  // The folder is the path without its file name: for "/a/b/plan.dxf" it is "/a/b".
  if (then == TAfterReport::OpenFolder)
    OpenWithDesktop(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString(), true);
}

void TFormMain::ShowOutcome(const std::string& text) {
  if (!OutcomeLabel) return;
  OutcomeLabel->setText(QString::fromStdString(text));
  OutcomeLabel->setVisible(!text.empty());
}

// Reads into locals first, so a file that cannot be loaded leaves the open project, its name and
// its undo history as they were. Warnings do not count as failure: the project is taken over and
// the result is true.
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
  ProjectFileName = fileName;
  LoadWarnings = std::move(warnings);
  if (!LoadWarnings.empty()) {
    // The screen is not what the file holds: unsaved until it is saved.
    if (Undo) Undo->resetClean();
    UpdateCaption();
    StatusPanel->setText(StatusPanel->text() +
                         QString::fromStdString(LoadWarningsStatus(LoadWarnings.size())));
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
  // An open dimension text is thrown away, since it belongs to the project being left. When
  // MaybeSave returns false, the command ends before this line and before Input is overwritten.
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
  // LoadProject sets ProjectFileName after its ResetUndo, so the caption is brought up to date
  // here. A file that failed to load does not enter the recent list.
  if (!LoadProject(name)) return;
  UpdateCaption();
  AddRecentProject(name);
}

void TFormMain::SaveClick() { SaveDocument(false); }

void TFormMain::SaveAsClick() { SaveDocument(true); }

// True only when the file has been written. An open edit is committed first, and a refused text or
// entry stops the save. The new name, the clean mark and the recent entry follow the write, so a
// failed "save as" leaves the project under its old name.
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
  if (!FailingDesignGoesOut("Ipak napisati izvještaj? Njegova prva stranica navodi provjere koje nisu "
                            "zadovoljene.",
                            "Napiši izvještaj")) {
    ShowOutcome("Izvještaj nije napisan: odustali ste.");
    return;
  }
  std::string target;
  if (!dialogs_->ChooseFile(WithMemory(SaveDialog("Word dokument (*.docx)|*.docx|Word 97-2003 (*.doc)|*.doc|"
                                                  "RTF (*.rtf)|*.rtf|PDF (*.pdf)|*.pdf",
                                                  "docx"),
                                       TFolderKind::Reports),
                            target)) {
    ShowOutcome("Izvještaj nije napisan: odustali ste.");
    return;
  }
  RememberFolder(TFolderKind::Reports, target);
  StartReport(target);
}

// Both refusals, of the failing design and of the file name, leave the same line in the outcome
// label and write nothing. A write error also opens a message.
void TFormMain::DxfClick() {
  FinishEdit(true);
  if (!ResultValid()) return;
  if (!FailingDesignGoesOut("Ipak izvesti crtež u DXF?", "Izvezi")) {
    ShowOutcome("Izvoz DXF nije zapisan: odustali ste.");
    return;
  }
  std::string name;
  if (!dialogs_->ChooseFile(WithMemory(SaveDialog("DXF (*.dxf)|*.dxf", "dxf"), TFolderKind::Exports), name)) {
    ShowOutcome("Izvoz DXF nije zapisan: odustali ste.");
    return;
  }
  RememberFolder(TFolderKind::Exports, name);
  std::string error;
  // Sheet 2 ("Nacrt armature i iskaz") is passed before sheet 1 ("Štapni model"), the reverse of
  // the tab order.
  if (!WriteDxfFile(name, *Drawings[2], *Drawings[1], error)) {
    ShowOutcome("Izvoz DXF nije uspio.");
    dialogs_->ShowMessage(error);
    return;
  }
  FileWritten("Izvoz DXF je zapisan:", name);
}

// Follows the same steps as DxfClick, but the writer gets Input and Result instead of the drawn
// sheets.
void TFormMain::IfcClick() {
  FinishEdit(true);
  if (!ResultValid()) return;
  if (!FailingDesignGoesOut("Ipak izvesti model u IFC?", "Izvezi")) {
    ShowOutcome("Izvoz IFC nije zapisan: odustali ste.");
    return;
  }
  std::string name;
  if (!dialogs_->ChooseFile(WithMemory(SaveDialog("IFC (*.ifc)|*.ifc", "ifc"), TFolderKind::Exports), name)) {
    ShowOutcome("Izvoz IFC nije zapisan: odustali ste.");
    return;
  }
  RememberFolder(TFolderKind::Exports, name);
  std::string error;
  if (!ExportIfc(name, Input, Result, error)) {
    ShowOutcome("Izvoz IFC nije uspio.");
    dialogs_->ShowMessage(error);
    return;
  }
  FileWritten("Izvoz IFC je zapisan:", name);
}

}  // namespace kavrok
