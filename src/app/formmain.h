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

#include "app/dialogs.h"
#include "app/painter.h"
#include "core/input.h"
#include "core/result.h"
#include "drawing/drawing.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kavrok {

class TPaintBox;
class TDimEditor;
class TVariantsTab;
class TStudyTab;

// Caption of the window and the application's own title (task bar, message boxes).
inline constexpr const char* kWindowCaption = "Kavročeni oslonac AB grede - GSN (HRN EN 1992-1-1)";
inline constexpr const char* kApplicationTitle = "Kavroceni oslonac";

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

  // Window state.
  bool Updating = false;  // the window is filling its own controls
  int32_t HoverKey = 0;   // hotspot under the mouse
  int32_t EditKey = 0;    // dimension being edited
  std::string ProjectFileName;
  int RecalcCount = 0;    // recalculations since the window was created

  // Controls.
  QWidget* ButtonBar = nullptr;
  QPushButton* NewButton = nullptr;
  QPushButton* OpenButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* ReportButton = nullptr;
  QPushButton* DxfButton = nullptr;
  QPushButton* IfcButton = nullptr;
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
  QTabWidget* PageTabs = nullptr;
  std::array<TPaintBox*, 3> PaintBoxes{};
  QPlainTextEdit* SummaryMemo = nullptr;
  TDimEditor* DimEditor = nullptr;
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
  // (0 leaves a list as it is) and recalculates once.
  void ApplyDiameters(int32_t phiH, int32_t phiV, int32_t phiM);

  // Painting and dimension editing.
  void PaintBoxPaint(int index, QPainter& p, int width, int height);
  int HitTest(int index, int px, int py) const;
  double KeyValue(int32_t key) const;
  void SetKeyValue(int32_t key, double value);
  void PaintBoxMouseMove(int index, int px, int py);
  void PaintBoxMouseDown(int index, Qt::MouseButton button, int px, int py);
  void FinishEdit(bool commit);
  bool DimEditorKeyPress(int key);  // true when the key was consumed
  void DimEditorExit();

  // Commands.
  void NewClick();
  void OpenClick();
  void SaveClick();
  void ReportClick();
  void DxfClick();
  void IfcClick();
  bool ResultValid();
  bool LoadProject(const std::string& fileName);
  bool SaveProject(const std::string& fileName);

  TDialogs& Dialogs() { return *dialogs_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildButtonBar();
  void BuildInputPanel();
  void BuildPageTabs();
  void UpdateCaption();

  std::unique_ptr<TDialogs> dialogs_;
  bool placed_ = false;  // outer size and position set at the first show
};

// Application-wide set-up done before the window is created: the title of
// the program and the desktop entry it belongs to.
void InitApplication();

}  // namespace kavrok
