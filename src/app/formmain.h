// The main window: the input panel, the three drawings, the summary and the
// status line, the commands of the button bar and the editing of dimensions
// on the geometry drawing. It owns the design input, the result and the
// drawings for its whole life; every change recalculates at once.
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/painter.h"
#include "app/sheet_view.h"
#include "design/input.h"
#include "design/result.h"
#include "drawing/drawing.h"
#include "project/entry.h"
#include "project/fields.h"
#include "project/project.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLockFile;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class QToolButton;
class QTableWidget;
class QUndoStack;

namespace kavrok {

class TPaintBox;
class TDimEditor;
class TReportJob;
class TVariantsTab;
class TStudyTab;

// Caption of the window and the application's own title (task bar, message boxes).
inline constexpr const char* kWindowCaption = "Kavročeni oslonac AB grede - GSN (HRN EN 1992-1-1)";
inline constexpr const char* kApplicationTitle = "Kavroceni oslonac";

// A field's help tooltip, kept so that a red field can show its message
// above it and give it back once the value is taken.
void SetHelpTip(QWidget* w, const QString& tip);
// Marks a field red with `message` above its help, or clears the mark when
// the message is empty.
void MarkField(QLineEdit* e, const std::string& message);
// Sets the style sheet that marks a box red, or clears it (empty).
void SetFieldSheet(QLineEdit* e, const QString& sheet);

// The kinds of file dialogs, each starting in its own last folder.
enum class TFolderKind { Projects, Reports, Exports };
// The name proposed for a report or export (without extension): the
// project file's base name, else "Pozicija" made fit for a file name.
std::string ProposedFileStem(const std::string& projectFileName, const std::string& pozicija);
inline constexpr int kRecentCount = 8;

// One field of the table of geometry and loads: the dimension key it edits,
// its label, the decimals shown and its tooltip.
struct TKeyField {
  int32_t Key;
  const char* Label;
  int Decimals;
  const char* Tip;
};
// h, hk, b, Kl, a1, L, bp, Ldet, α, FEd,1, FEd,2, HEd in table order.
const std::vector<TKeyField>& KeyFields();

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  // `dialogs` answers the questions of the commands; null means the real dialogs.
  explicit TFormMain(std::unique_ptr<TDialogs> dialogs = nullptr, QWidget* parent = nullptr);
  ~TFormMain() override;

  // Design records and drawings (0 geometry, 1 strut-and-tie model, 2 reinforcement).
  TUlaz Input;
  TRez Result;
  std::array<std::unique_ptr<TCrtez>, 3> Drawings;
  std::array<TViewTransform, 3> Views;  // mapping of each drawing's last painting
  std::array<TSheetZoom, 3> Zooms;      // zoom and pan of each drawing

  // Window state.
  bool Updating = false;  // the window is filling its own controls
  int32_t HoverKey = 0;   // hotspot under the mouse
  int32_t EditKey = 0;    // dimension being edited
  std::string ProjectFileName;
  std::vector<TLoadWarning> LoadWarnings;  // of the project last opened
  int RecalcCount = 0;                     // recalculations since the window was created

  // Controls.
  QWidget* ButtonBar = nullptr;
  QPushButton* NewButton = nullptr;
  QPushButton* OpenButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* ReportButton = nullptr;
  QPushButton* DxfButton = nullptr;
  QPushButton* IfcButton = nullptr;
  QPushButton* SaveDrawingButton = nullptr;
  QPushButton* PrintButton = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* AboutButton = nullptr;
  QDialog* HelpWindow = nullptr;  // made at the first F1
  QPushButton* RecentButton = nullptr;
  // "»": the buttons that a narrow window leaves no room for, as a menu.
  QToolButton* MoreButton = nullptr;
  QMenu* MoreMenu = nullptr;
  QMenu* RecentMenu = nullptr;  // "Nedavni projekti"
  QLabel* StatusPanel = nullptr;
  QColor StatusColor;
  QWidget* InputPanel = nullptr;
  QGroupBox* TipGroup = nullptr;
  QButtonGroup* TipButtons = nullptr;
  std::array<QRadioButton*, 2> TipItems{};
  QCheckBox* KosaArmCheck = nullptr;
  QGroupBox* MaterialGroup = nullptr;
  QComboBox* BetonCombo = nullptr;
  QLineEdit* CnomEdit = nullptr;
  QLineEdit* CotEdit = nullptr;
  QLineEdit* GamaCEdit = nullptr;
  QLineEdit* GamaSEdit = nullptr;
  QLineEdit* AlfaCCEdit = nullptr;
  QGroupBox* DiameterGroup = nullptr;
  std::array<QComboBox*, 6> PhiCombos{};  // PhiH, PhiV, PhiM, PhiK, PhiS, PhiG
  QGroupBox* PrintGroup = nullptr;
  QLineEdit* ProjektEdit = nullptr;
  QLineEdit* PozicijaEdit = nullptr;
  QLineEdit* ProjektantEdit = nullptr;
  // The edit boxes of the panel with the field each shows: the numbers of the
  // material group and the texts for the report, in the panel's order.
  std::vector<std::pair<const TField*, QLineEdit*>> FieldEdits;
  // The bearing, the actions and the service checks.
  QGroupBox* ActionsGroup = nullptr;
  std::vector<std::pair<const TField*, QComboBox*>> ChoiceCombos;  // a list per choice field
  QLabel* DesignLoadsLabel = nullptr;                              // the design values the actions give
  int PanelHeight = 536;                                           // of the input panel, all its groups
  QScrollArea* InputScroll = nullptr;                              // the input panel scrolls in it
  std::vector<QLineEdit*> KeyEdits;  // the table of geometry and loads, as KeyFields()
  // Per field of the table: why its text was not taken (empty when it was).
  // Such a text stays as typed, red, until it is taken or Escape gives the
  // value back.
  std::vector<std::string> KeyMarks;
  QTabWidget* PageTabs = nullptr;
  std::array<TPaintBox*, 3> PaintBoxes{};
  QPlainTextEdit* SummaryMemo = nullptr;
  QTableWidget* ChecksTable = nullptr;  // the checks of the tab "Proračun"
  QPushButton* CopyButton = nullptr;    // "Kopiraj": the summary text to the clipboard
  TDimEditor* DimEditor = nullptr;
  // The report being written in the background, with its status row.
  TReportJob* ReportJob = nullptr;
  QWidget* ReportBar = nullptr;
  QLabel* ReportLabel = nullptr;
  QProgressBar* ReportProgress = nullptr;
  QPushButton* ReportCancel = nullptr;
  QLabel* OutcomeLabel = nullptr;  // how the last command that writes a file ended, when it wrote nothing
  QPushButton* UndoButton = nullptr;
  QPushButton* RedoButton = nullptr;
  QPushButton* SaveAsButton = nullptr;

  // Undo and redo of every input change; clean while the input is saved.
  QUndoStack* Undo = nullptr;
  TUlaz Recorded;  // the input the undo stack ends with

  // An edit box whose text is not taken (red), with the reason.
  struct TFieldMark {
    QLineEdit* Edit = nullptr;
    std::string Message;      // plain text, naming the field
    bool Unreadable = false;  // the text is no number: nothing was taken
  };
  std::vector<TFieldMark> FieldMarks;
  std::string DimEditorError;           // why the open dimension edit cannot be taken
  TVariantsTab* VariantsTab = nullptr;  // "Varijante"
  TStudyTab* StudyTab = nullptr;        // "Studija"

  // Start and end.
  void FormCreate();
  void FormDestroy();
  void BuildControls();

  // Recalculation cycle.
  void ReadInput();
  void ShowInput();
  void InputChanged();
  void Recalculate();
  void FillSummary();
  // Fixes the diameters of U-loops, dap stirrups and main bars in their lists
  // (0 leaves a list as it is) and their counts (0: automatic), and
  // recalculates once: one step of undo.
  void ApplyDiameters(int32_t phiH, int32_t phiV, int32_t phiM, int32_t nH = 0, int32_t nV = 0,
                      int32_t nM = 0);
  // The group "Ležaj i djelovanja" below `top`; its height.
  int BuildActionsGroup(int top);
  // Enables what the bearing and the kind of loads use, and shows the design
  // values the actions give.
  void ShowActionsState();
  // A dimension the actions set (FEd,1, FEd,2, HEd with actions given): not
  // edited on the drawing or in the table.
  bool KeyDerived(int32_t key) const;

  // Painting and dimension editing.
  void PaintBoxPaint(int index, QPainter& p, int width, int height);
  int HitTest(int index, int px, int py) const;
  double KeyValue(int32_t key) const;
  void SetKeyValue(int32_t key, double value);
  void PaintBoxMouseMove(int index, int px, int py);
  void PaintBoxMouseDown(int index, Qt::MouseButton button, int px, int py);
  // Reads the text typed for a dimension key as its editor does.
  TEntry ReadKeyEntry(int32_t key, const std::string& text) const;
  // Ends a dimension edit; false when the text cannot be taken: the editor
  // then stays open, red, and the status line says why.
  bool FinishEdit(bool commit);
  bool DimEditorKeyPress(int key);  // true when the key was consumed
  void DimEditorExit();

  // Zoom, pan and the hover of the sheets.
  int CurrentSheet() const;  // drawing of the current tab, -1 on "Proračun"
  void SheetWheel(int index, double px, double py, int angleDelta);
  void SheetPan(int index, double dx, double dy);
  void ZoomStep(int steps);  // around the centre of the current sheet
  void ZoomFit(int index);
  void SheetViewChanged(int index);
  void PaintBoxLeave(int index);
  void PlaceDimEditor();  // over its dimension, after a resize
  void CopySheet();
  void SaveDrawingClick();
  void PrintClick();
  void PrintReport(QPrinter& printer);

  // The table of geometry and loads beside the geometry drawing.
  void KeyFieldCommitted(int index);
  void ShowKeyFields();
  // Escape in a field of the table: its value shown again, the text dropped.
  void RevertKeyField(size_t index);

  // Commands.
  void NewClick();
  void OpenClick();
  void SaveClick();    // the open project's file, a name only when it has none
  void SaveAsClick();  // always asks for a name
  void ReportClick();
  void DxfClick();
  void IfcClick();
  void OpenProjectFile(const std::string& fileName);
  void OpenRecent(const std::string& fileName);
  // Remembered between runs.
  std::string StartFolder(TFolderKind kind) const;
  void RememberFolder(TFolderKind kind, const std::string& chosenFile);
  TFileQuestion WithMemory(TFileQuestion ask, TFolderKind kind) const;
  std::vector<std::string> RecentProjects() const;
  void AddRecentProject(const std::string& fileName);
  void RemoveRecentProject(const std::string& fileName);
  void SaveWindowState() const;
  bool RestoreWindowState();
  void AboutClick();
  void HelpClick();
  bool ResultValid();
  // True when every text on screen is taken; else says that `action` waits
  // for the text named and returns false.
  bool EntriesTaken(const char* action);
  // Before a design that fails a check goes out in a file: the failing
  // checks named and `question` asked, Odustani the default; true to go on.
  bool FailingDesignGoesOut(const std::string& question, const std::string& yes);
  // The end of a command that wrote `path`: the message with "Otvori" and
  // "Otvori mapu", and a message when neither can be opened.
  void FileWritten(const std::string& text, const std::string& path);
  // Opens a file or folder; a message names it when nothing opens it.
  void OpenWithDesktop(const std::string& path, bool folder);
  // A command that ended without writing (cancelled): said in the status row.
  void ShowOutcome(const std::string& text);
  void StartReport(const std::string& target);
  void ReportFinished();
  bool ReportRunning() const;
  bool LoadProject(const std::string& fileName);
  bool SaveProject(const std::string& fileName);

  TDialogs& Dialogs() { return *dialogs_; }
  // Fills "»" with the buttons hidden for want of room (as it opens).
  void FillMoreMenu();

  // Undo and unsaved changes.
  // Replaces the input by `u` as one undoable step named `stepName` and
  // recalculates (an applied variant, for example).
  void ApplyInput(const TUlaz& u, const std::string& stepName);
  void UndoClick();
  void RedoClick();
  // Unsaved changes: an undo step since the last save, an open dimension edit
  // or a text that was not taken.
  bool Modified() const;
  // Asks "Spremiti promjene u ...?" when there are unsaved changes; false
  // when the user cancels or saving fails.
  bool MaybeSave();
  // The file name shown in the title and the question ("Bez naziva" for none).
  std::string DocumentName() const;
  // Whether a control holds text that was not taken.
  bool HasUnreadableEntry() const;
  // Why the design on screen is not the one typed: the first text not taken
  // (panel, table, dimension editor), empty when every text is taken.
  std::string NotTakenReason() const;
  void UpdateCaption();

  // Recovery: while there are unsaved changes, the input is kept in a file
  // of this window's own under the user's state folder (written whole,
  // at most a second after a change), and removed when the work is saved,
  // undone back to the file or closed. A file left by a window that ended
  // without closing is offered at the next start.
  QTimer* RecoveryTimer = nullptr;
  std::string RecoveryFile() const;  // this window's, empty while it has none
  void WriteRecovery();
  void DropRecovery();
  // Asks "Vratiti nespremljeni projekt ...?" for each file left behind,
  // newest first, until one is taken; true when one was.
  bool OfferRecovery();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildButtonBar();
  void LayOutButtonBar();
  // The bar's buttons in their order, with the gap before each.
  std::vector<std::pair<QPushButton*, int>> BarButtons() const;
  void BuildInputPanel();
  void BuildPageTabs();
  QWidget* BuildStatusRow();
  void BuildRecentButton();
  // The keyboard and the wheel: lists that the wheel changes only while they
  // have the focus, and Tab in the order of the screen.
  void SetUpKeyboard();
  void FillRecentMenu();
  QWidget* BuildKeyFields(QWidget* parent);
  // The label and edit box of a field of the table, entered in FieldEdits.
  QLineEdit* AddFieldEdit(QWidget* parent, const char* key, int labelX, int x, int y, int width);
  QWidget* ScrollableInputPanel();
  void ApplyTooltips();
  void BuildUndoControls();
  void BuildChecksTab();
  void FillChecks();
  void RecordInputStep();
  void ResetUndo();
  void SetRecorded(const TUlaz& u);
  void MarkFields();
  void ShowStatus();
  bool SaveDocument(bool askName);

  friend class TInputStep;
  std::string nextStepName_;       // name of the step the next recording makes
  QLineEdit* typingIn_ = nullptr;  // edit box whose keystroke runs the recalculation
  int typingSession_ = 0;          // keystrokes of one session merge into one step

  std::unique_ptr<TDialogs> dialogs_;
  std::unique_ptr<QLockFile> recoveryLock_;  // held while this window's recovery file exists
  std::string recoveryBase_;                 // its path without extension
  bool placed_ = false;                      // outer size and position set at the first show
};

// The folder of the recovery files: kavrok/oporavak under $XDG_STATE_HOME,
// else under ~/.local/state.
std::string RecoveryFolder();

// Application-wide set-up done before the window is created: the title of
// the program, the desktop entry it belongs to, and Qt's own Croatian
// translation of the standard dialogs.
void InitApplication();
// Whether Qt's Croatian translation (qtbase_hr) was found and installed.
bool QtTranslationLoaded();
// The text of "O programu" and the help page (HTML).
QString AboutText();
QString HelpHtml();

}  // namespace kavrok
