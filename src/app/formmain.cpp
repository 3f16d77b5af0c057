// Creation of the main window: the controls, their places and wiring, and
// the start with the built-in example.
#include "app/formmain.h"

#include <algorithm>
#include <vector>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QLockFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>

#include "app/study_tab.h"
#include "app/variants_tab.h"
#include "app/widgets.h"
#include "project/project.h"

namespace kavrok {

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// Height of the one-line edit boxes and drop-down lists of the input panel.
constexpr int kControlHeight = 21;

// An auto-sized label with its top-left corner at (x, y).
QLabel* AddLabel(QWidget* parent, const QString& caption, int x, int y) {
  auto* label = new QLabel(caption, parent);
  label->adjustSize();
  label->move(x, y);
  return label;
}

QLineEdit* AddEdit(QWidget* parent, int x, int y, int width, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setGeometry(x, y, width, kControlHeight);
  return edit;
}

QComboBox* AddCombo(QWidget* parent, int x, int y, int width, const QStringList& items) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  combo->addItems(items);
  combo->setCurrentIndex(0);
  combo->setGeometry(x, y, width, kControlHeight);
  return combo;
}

QPushButton* AddButton(QWidget* parent, const char* caption, int left, int width) {
  auto* button = new QPushButton(Q(caption), parent);
  // A button of 26 pixels at top 5 sits in the middle of the 36 pixel bar. The left edge is
  // provisional: LayOutButtonBar places the buttons again, and those made with left 0 rely on it.
  button->setGeometry(left, 5, width, 26);
  return button;
}

}  // namespace

namespace {
bool qtTranslationLoaded = false;
}

// Needs an existing application object, which becomes the parent of the translator. The static
// pointer makes the translator part run once, while the names and the default locale are set at
// each call. If the translation cannot be loaded, the start goes on and QtTranslationLoaded
// returns false.
void InitApplication() {
  QCoreApplication::setApplicationName(Q(kApplicationTitle));
  QCoreApplication::setOrganizationName(QStringLiteral("kavrok"));
  QGuiApplication::setDesktopFileName(QStringLiteral("kavrok"));
  // The standard dialogs (files, printing, message-box buttons) in Croatian.
  QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
  static QTranslator* qt = nullptr;
  if (!qt) {
    qt = new QTranslator(QCoreApplication::instance());
    qtTranslationLoaded = qt->load(QLocale(QLocale::Croatian, QLocale::Croatia), QStringLiteral("qtbase"),
                                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                          QCoreApplication::installTranslator(qt);
  }
}

bool QtTranslationLoaded() { return qtTranslationLoaded; }

// The font has to be set before FormCreate, where adjustSize measures the labels in it. The
// recovery timer is made last, so a call of UpdateCaption during FormCreate finds no timer and
// starts no recovery.
TFormMain::TFormMain(std::unique_ptr<TDialogs> dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(std::move(dialogs)) {
  // A caller may pass its own dialogs; without them the window uses the Qt ones, with itself as
  // their owner.
  if (!dialogs_) dialogs_ = std::make_unique<TQtDialogs>(this);
  setWindowTitle(Q("Kavrok"));
  resize(1180, 720);
  // Tahoma 8 points; on a desktop without it, the metric twin of Arial.
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  QFont font(QStringLiteral("Tahoma"));
  // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11 pixels. A size in pixels
  // fits the controls, which are placed in pixels too.
  font.setPixelSize(11);
  setFont(font);
  FormCreate();
  installEventFilter(this);
  RecoveryTimer = new QTimer(this);
  RecoveryTimer->setSingleShot(true);
  RecoveryTimer->setInterval(1000);  // a change is kept within a second
  connect(RecoveryTimer, &QTimer::timeout, this, &TFormMain::WriteRecovery);
}

TFormMain::~TFormMain() {
  // With EditKey at 0 FinishEdit returns at once, so a focus loss of the editor during the
  // teardown commits nothing.
  EditKey = 0;  // an edit still open goes with the window
  // The controls outlive the window's own members by a moment: a field that
  // loses the focus as they go must not reach back into the window.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  // Follows the disconnection, so the timer can no longer call WriteRecovery once the recovery is
  // dropped.
  DropRecovery();
  FormDestroy();
}

// Updating is raised while the controls are built and filled, because setting texts and list
// positions by code sends the same change signals as the user's typing. One Recalculate then
// follows for the whole input, and ResetUndo comes last so that the history starts from the
// finished example.
void TFormMain::FormCreate() {
  setWindowTitle(Q(kWindowCaption));
  // Every text is Unicode here: there is no character set to switch.
  HoverKey = 0;
  EditKey = 0;
  Updating = true;
  BuildControls();
  SetDefaultInput(Input);
  ShowInput();
  Updating = false;
  Recalculate();
  ResetUndo();
}

void TFormMain::FormDestroy() {
  // A paint or hit test that comes later finds an empty pointer: PaintBoxPaint then fills the box
  // white and HitTest returns -1.
  for (auto& d : Drawings) d.reset();
}

void TFormMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt sends a show event each time the window is shown again; placed_ lets the placing and the
  // recovery offer run once.
  if (placed_) return;
  placed_ = true;
  // Work left by a window that did not close is offered once this one is up.
  QTimer::singleShot(0, this, [this] { OfferRecovery(); });
  if (RestoreWindowState()) return;  // as the user left it
  // 1180 x 720 outside the frame, centred on the screen.
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize outer(1180, 720);
  resize(outer - frame);
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    // outer includes the frame, so this is the corner of the frame. On a free area of 1920 x 1040
    // at (0, 0) it is ((1920 - 1180) / 2, (1040 - 720) / 2) = (370, 160).
    const QPoint topLeft(area.x() + (area.width() - outer.width()) / 2,
                         area.y() + (area.height() - outer.height()) / 2);
    if (QWindow* w = windowHandle())
      w->setFramePosition(topLeft);
    else
      move(topLeft);
  }
}

// The order matters: DimEditor needs the page that BuildPageTabs makes, LayOutButtonBar reads the
// width of each button in BarButtons, so they must exist by then, and SetUpKeyboard searches the
// finished panel and tabs.
void TFormMain::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  BuildButtonBar();
  root->addWidget(ButtonBar);

  StatusPanel = new QLabel(this);
  StatusPanel->setFixedHeight(26);
  StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StatusPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StatusPanel->setAutoFillBackground(true);
  StatusPanel->setTextFormat(Qt::PlainText);

  auto* middle = new QHBoxLayout();
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  BuildInputPanel();
  middle->addWidget(ScrollableInputPanel());
  BuildPageTabs();
  middle->addWidget(PageTabs, 1);
  root->addLayout(middle, 1);
  root->addWidget(BuildStatusRow());

  // The parent is the page, yet PaintBoxMouseDown moves the editor by pixels of the drawing box.
  // The two agree because the page layout has no margins and the box comes first in it, which puts
  // both origins at the same point.
  DimEditor = new TDimEditor(this, PaintBoxes[0]->parentWidget());
  DimEditor->resize(70, DimEditor->sizeHint().height());
  DimEditor->hide();
  BuildUndoControls();
  LayOutButtonBar();

  // Shortcuts of the first three commands.
  const auto shortcut = [this](QKeySequence::StandardKey key, void (TFormMain::*handler)()) {
    auto* s = new QShortcut(QKeySequence(key), this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, handler);
  };
  shortcut(QKeySequence::New, &TFormMain::NewClick);
  shortcut(QKeySequence::Open, &TFormMain::OpenClick);
  shortcut(QKeySequence::Save, &TFormMain::SaveClick);
  shortcut(QKeySequence::HelpContents, &TFormMain::HelpClick);
  shortcut(QKeySequence::Copy, &TFormMain::CopySheet);
  shortcut(QKeySequence::Print, &TFormMain::PrintClick);
  // Zoom of the shown sheet: Ctrl +, Ctrl − (also Ctrl = on keyboards without a plus key), Ctrl+0.
  for (const QKeySequence& k : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)}) {
    auto* s = new QShortcut(k, this);
    connect(s, &QShortcut::activated, this, [this] { ZoomStep(1); });
  }
  auto* out = new QShortcut(QKeySequence(QKeySequence::ZoomOut), this);
  connect(out, &QShortcut::activated, this, [this] { ZoomStep(-1); });
  auto* fit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
  // CurrentSheet is asked at the key press, so the sheet in front at that moment is fitted.
  connect(fit, &QShortcut::activated, this, [this] { ZoomFit(CurrentSheet()); });
  ApplyTooltips();
  SetUpKeyboard();
}

void TFormMain::SetUpKeyboard() {
  // A list changes by the wheel only when the user has put the focus into
  // it; otherwise the wheel scrolls the panel under it (eventFilter).
  for (QWidget* w : findChildren<QWidget*>()) {
    if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractSpinBox*>(w)) continue;
    // Strong focus takes in Tab and click but not the wheel, which Qt's default for these two
    // kinds of control includes.
    w->setFocusPolicy(Qt::StrongFocus);
    w->installEventFilter(this);
  }
  // Tab: the panel from the top, each row from the left, then the table
  // "Geometrija i sile" from its top, then the tabs of the sheets.
  std::vector<QWidget*> panel;
  for (QWidget* w : InputPanel->findChildren<QWidget*>()) {
    const bool control =
        qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w);
    // Parts inside a combo box are left out, as the box itself is already in the list.
    if (control && !qobject_cast<QComboBox*>(w->parentWidget())) panel.push_back(w);
  }
  // The controls sit in group boxes, so their own coordinates cannot be compared and are mapped to
  // InputPanel first. "Cnom" at (70, 46) in a group at (6, 90) maps to (76, 136) and "Cot" to
  // (186, 136): the row is the same, so x decides and "Cnom" comes first.
  const auto place = [this](QWidget* w) { return w->mapTo(InputPanel, QPoint(0, 0)); };
  std::stable_sort(panel.begin(), panel.end(), [&place](QWidget* a, QWidget* b) {
    const QPoint pa = place(a), pb = place(b);
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  std::vector<QWidget*> order = panel;
  order.insert(order.end(), KeyEdits.begin(), KeyEdits.end());
  order.push_back(PageTabs->tabBar());
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TFormMain::BuildButtonBar() {
  ButtonBar = new QWidget(this);
  ButtonBar->setFixedHeight(36);
  NewButton = AddButton(ButtonBar, "Novi", 6, 60);
  OpenButton = AddButton(ButtonBar, "Otvori...", 68, 60);
  SaveButton = AddButton(ButtonBar, "Spremi...", 130, 60);
  ReportButton = AddButton(ButtonBar, "Ispis u Word", 210, 90);
  DxfButton = AddButton(ButtonBar, "Izvoz DXF", 302, 80);
  IfcButton = AddButton(ButtonBar, "Izvoz IFC", 384, 80);
  connect(NewButton, &QPushButton::clicked, this, &TFormMain::NewClick);
  connect(OpenButton, &QPushButton::clicked, this, &TFormMain::OpenClick);
  connect(SaveButton, &QPushButton::clicked, this, &TFormMain::SaveClick);
  connect(ReportButton, &QPushButton::clicked, this, &TFormMain::ReportClick);
  connect(DxfButton, &QPushButton::clicked, this, &TFormMain::DxfClick);
  connect(IfcButton, &QPushButton::clicked, this, &TFormMain::IfcClick);
  SaveDrawingButton = AddButton(ButtonBar, "Spremi crtež...", 0, 100);
  PrintButton = AddButton(ButtonBar, "Ispis...", 0, 56);
  HelpButton = AddButton(ButtonBar, "Pomoć", 0, 56);
  AboutButton = AddButton(ButtonBar, "O programu", 0, 80);
  connect(SaveDrawingButton, &QPushButton::clicked, this, &TFormMain::SaveDrawingClick);
  connect(PrintButton, &QPushButton::clicked, this, &TFormMain::PrintClick);
  connect(HelpButton, &QPushButton::clicked, this, &TFormMain::HelpClick);
  connect(AboutButton, &QPushButton::clicked, this, &TFormMain::AboutClick);
  BuildRecentButton();
  MoreButton = new QToolButton(ButtonBar);
  MoreButton->setText(QStringLiteral("»"));
  MoreButton->setToolTip(QStringLiteral("Naredbe za koje u traci nema mjesta."));
  MoreButton->resize(28, 26);
  MoreButton->setPopupMode(QToolButton::InstantPopup);
  MoreMenu = new QMenu(MoreButton);
  MoreButton->setMenu(MoreMenu);
  connect(MoreMenu, &QMenu::aboutToShow, this, &TFormMain::FillMoreMenu);
  ButtonBar->installEventFilter(this);  // laid out again at each resize
}

// The number beside a button is the gap in front of it. With the left margin of 6 the first row
// falls at 6, 6 + 60 + 2 = 68, 130, 190 + 20 = 210, 302 and 384, as in BuildButtonBar.
// LayOutButtonBar and FillMoreMenu both walk this list, so its order is that of the bar and of the
// menu.
std::vector<std::pair<QPushButton*, int>> TFormMain::BarButtons() const {
  // The six buttons of the first row, then the others in groups (files,
  // drawings, undo, help), each at its own width.
  return {{NewButton, 0},  {OpenButton, 2},   {SaveButton, 2},   {ReportButton, 20},     {DxfButton, 2},
          {IfcButton, 2},  {SaveAsButton, 8}, {RecentButton, 2}, {SaveDrawingButton, 8}, {PrintButton, 2},
          {UndoButton, 8}, {RedoButton, 2},   {HelpButton, 8},   {AboutButton, 2}};
}

// The buttons from the left as long as they fit; those that do not go into
// the menu "»" at the right end, in their order.
void TFormMain::LayOutButtonBar() {
  if (!MoreButton) return;
  const auto buttons = BarButtons();
  int right = 6;
  for (const auto& [b, gap] : buttons) right += gap + b->width();
  const int room = ButtonBar->width() - 4;
  const bool all = right <= room;
  // When the row is too long, the menu button and a gap of 6 are taken from the room. A bar 600
  // wide has room 596 and limit 596 - 28 - 6 = 562, so "Izvoz IFC", which ends at 464, still fits.
  const int limit = all ? room : room - MoreButton->width() - 6;
  int left = 6;
  bool fits = true;
  for (const auto& [b, gap] : buttons) {
    left += gap;
    // Once one button does not fit, the later ones are hidden too, even if narrower; otherwise the
    // bar would skip commands in the middle.
    fits = fits && left + b->width() <= limit;
    b->setVisible(fits);
    if (fits) b->move(left, 5);
    left += b->width();
  }
  MoreButton->setVisible(!all);
  MoreButton->move(room - MoreButton->width(), 5);
}

void TFormMain::FillMoreMenu() {
  MoreMenu->clear();
  for (const auto& [b, gap] : BarButtons()) {
    // isVisibleTo gives the state that LayOutButtonBar set, whether or not the bar itself is on
    // the screen.
    if (b->isVisibleTo(ButtonBar)) continue;
    if (b->menu()) {
      QMenu* sub = MoreMenu->addMenu(b->text());
      sub->addActions(b->menu()->actions());
      sub->setToolTip(b->toolTip());
      continue;
    }
    QAction* a = MoreMenu->addAction(b->text());
    a->setEnabled(b->isEnabled());
    a->setToolTip(b->toolTip());
    // The entry clicks the hidden button, so the command runs through the same connection as in
    // the bar. Qt ignores a click on a disabled button, which is why the entry copies the enabled
    // state.
    connect(a, &QAction::triggered, b, &QPushButton::click);
  }
}

// key must be one that FindField knows, as the returned field is used directly. The pair in
// FieldEdits ties the box to its field, and BuildInputPanel connects the boxes gathered there. The
// label stands 3 pixels lower than the box to bring the two texts level.
QLineEdit* TFormMain::AddFieldEdit(QWidget* parent, const char* key, int labelX, int x, int y, int width) {
  const TField* field = FindField(key);
  AddLabel(parent, Q(field->Label), labelX, y + 3);
  QLineEdit* edit = AddEdit(parent, x, y, width, QString());
  SetHelpTip(edit, Q(field->Help));
  FieldEdits.emplace_back(field, edit);
  return edit;
}

void TFormMain::BuildInputPanel() {
  InputPanel = new QWidget(this);
  InputPanel->setFixedWidth(262);

  TipGroup = new QGroupBox(Q("Tip kavroka"), InputPanel);
  TipGroup->setGeometry(6, 2, 250, 60);
  TipButtons = new QButtonGroup(TipGroup);
  const char* tipItems[2] = {"Vertikalni kavrok", "Kosi kavrok"};
  for (int i = 0; i < 2; ++i) {
    // A reference to the array slot, so that the assignment below stores the button there. The id
    // in the group is the same i: 0 for vertical, 1 for inclined.
    QRadioButton*& button = TipItems[static_cast<size_t>(i)];
    button = new QRadioButton(Q(tipItems[i]), TipGroup);
    button->setGeometry(10, 17 + 20 * i, 230, 18);
    TipButtons->addButton(button, i);
  }
  TipItems[0]->setChecked(true);

  KosaArmCheck = new QCheckBox(Q("Kose vilice paralelne licu kavroka"), InputPanel);
  KosaArmCheck->setGeometry(12, 66, 240, 20);
  KosaArmCheck->setChecked(true);

  MaterialGroup = new QGroupBox(Q("Materijal i model"), InputPanel);
  MaterialGroup->setGeometry(6, 90, 250, 148);
  AddLabel(MaterialGroup, Q("Beton"), 8, 23);
  QStringList classes;
  for (const std::string& c : ConcreteClassItems()) classes << QString::fromStdString(c);
  BetonCombo = AddCombo(MaterialGroup, 70, 20, 80, classes);
  CnomEdit = AddFieldEdit(MaterialGroup, "Cnom", 8, 70, 46, 50);
  CotEdit = AddFieldEdit(MaterialGroup, "Cot", 130, 180, 46, 50);
  GamaCEdit = AddFieldEdit(MaterialGroup, "GamaC", 8, 70, 72, 50);
  GamaSEdit = AddFieldEdit(MaterialGroup, "GamaS", 130, 180, 72, 50);
  AlfaCCEdit = AddFieldEdit(MaterialGroup, "AlfaCC", 8, 70, 98, 50);
  AddLabel(MaterialGroup, Q("B500B"), 130, 101);

  DiameterGroup = new QGroupBox(Q("Promjeri armature"), InputPanel);
  DiameterGroup->setGeometry(6, 242, 250, 182);
  const auto& lists = DiameterLists();
  // Stops at the shorter of the two, so no slot is overrun. Rows are 26 apart: y is 20, 46, 72 and
  // so on. "auto" holds position 0, so position n stands for Items[n - 1].
  for (size_t i = 0; i < lists.size() && i < PhiCombos.size(); ++i) {
    const int y = 20 + 26 * static_cast<int>(i);
    AddLabel(DiameterGroup, Q(lists[i].Label), 8, y + 3);
    QStringList items{Q("auto")};
    for (int32_t phi : lists[i].Items) items << QString::number(phi);
    PhiCombos[i] = AddCombo(DiameterGroup, 150, y, 80, items);
  }

  PrintGroup = new QGroupBox(Q("Podaci za ispis"), InputPanel);
  PrintGroup->setGeometry(6, 428, 250, 104);
  ProjektEdit = AddFieldEdit(PrintGroup, "Projekt", 8, 70, 20, 170);
  PozicijaEdit = AddFieldEdit(PrintGroup, "Pozicija", 8, 70, 46, 170);
  ProjektantEdit = AddFieldEdit(PrintGroup, "Projektant", 8, 70, 72, 170);
  // The groups stack with gaps of 4: 428 + 104 + 4 = 536, where the actions begin. With their
  // height of 294 the panel comes to 536 + 294 + 4 = 834. The call has to precede the loops below,
  // which connect the boxes and lists it adds.
  PanelHeight = 536 + BuildActionsGroup(536) + 4;
  for (const auto& [field, e] : FieldEdits)
    connect(e, &QLineEdit::textChanged, this, &TFormMain::InputChanged);
  connect(BetonCombo, &QComboBox::currentIndexChanged, this, &TFormMain::InputChanged);
  for (QComboBox* c : PhiCombos)
    if (c) connect(c, &QComboBox::currentIndexChanged, this, &TFormMain::InputChanged);
  for (const auto& [field, c] : ChoiceCombos)
    connect(c, &QComboBox::currentIndexChanged, this, &TFormMain::InputChanged);
  // idClicked and clicked come from a click, not from setChecked, unlike the text and index
  // signals above, which are also sent for changes made by code.
  connect(TipButtons, &QButtonGroup::idClicked, this, &TFormMain::InputChanged);
  connect(KosaArmCheck, &QCheckBox::clicked, this, &TFormMain::InputChanged);
}

// Returns its height so that the caller can work out the height of the panel. "wmax" starts at 195
// and is 35 wide, so it ends at 230 like the boxes of 50 that start at 180.
int TFormMain::BuildActionsGroup(int top) {
  ActionsGroup = new QGroupBox(Q("Ležaj i djelovanja"), InputPanel);
  // The counterpart of AddFieldEdit for a field with fixed options: a position in the list is the
  // position in Options.
  auto choice = [this](const char* key, int labelX, int x, int y, int width) {
    const TField* field = FindField(key);
    AddLabel(ActionsGroup, Q(field->Label), labelX, y + 3);
    QStringList items;
    for (const char* option : field->Options) items << Q(option);
    QComboBox* c = AddCombo(ActionsGroup, x, y, width, items);
    SetHelpTip(c, Q(field->Help));
    ChoiceCombos.emplace_back(field, c);
  };
  choice("Lezaj", 8, 70, 20, 170);
  AddFieldEdit(ActionsGroup, "fbed", 8, 180, 46, 50);
  choice("Djelovanja", 8, 90, 72, 150);
  AddFieldEdit(ActionsGroup, "Gk1", 8, 70, 98, 50);
  AddFieldEdit(ActionsGroup, "Qk1", 130, 180, 98, 50);
  AddFieldEdit(ActionsGroup, "Gk2", 8, 70, 124, 50);
  AddFieldEdit(ActionsGroup, "Qk2", 130, 180, 124, 50);
  choice("KategorijaQ", 8, 90, 150, 80);
  choice("Kombinacija", 8, 90, 176, 100);
  AddFieldEdit(ActionsGroup, "GamaG", 8, 70, 202, 50);
  AddFieldEdit(ActionsGroup, "GamaQ", 130, 180, 202, 50);
  AddFieldEdit(ActionsGroup, "EtaH", 8, 70, 228, 50);
  AddFieldEdit(ActionsGroup, "wmax", 130, 195, 228, 35);
  DesignLoadsLabel = new QLabel(ActionsGroup);
  DesignLoadsLabel->setGeometry(8, 254, 236, 34);
  DesignLoadsLabel->setWordWrap(true);
  const int height = 294;
  ActionsGroup->setGeometry(6, top, 250, height);
  return height;
}

// The three sheets are added first, so their tab positions 0 to 2 equal their indexes in Drawings
// and PaintBoxes. A tab put in front of them would break that match.
void TFormMain::BuildPageTabs() {
  PageTabs = new QTabWidget(this);
  const char* captions[3] = {"Geometrija (klik na kotu)", "Štapni model", "Nacrt armature i iskaz"};
  for (size_t i = 0; i < 3; ++i) {
    auto* page = new QWidget(PageTabs);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Drawings[i] = std::make_unique<TCrtez>();
    PaintBoxes[i] = new TPaintBox(this, static_cast<int>(i), page);
    layout->addWidget(PaintBoxes[i], 1);
    if (i == 0) layout->addWidget(BuildKeyFields(page), 0, Qt::AlignTop);
    PageTabs->addTab(page, Q(captions[i]));
  }
  BuildChecksTab();
  VariantsTab = new TVariantsTab(this, PageTabs);
  PageTabs->addTab(VariantsTab, Q("Varijante"));
  StudyTab = new TStudyTab(this, PageTabs);
  PageTabs->addTab(StudyTab, Q("Studija"));
  PageTabs->setCurrentIndex(0);
}

// Besides the title it steers the recovery, so it has to be called whenever the unsaved state may
// have changed. A named project with changes reads "*", the document name, " - " and the fixed
// caption.
void TFormMain::UpdateCaption() {
  QString caption = Q(kWindowCaption);
  if (!ProjectFileName.empty())
    caption = QString::fromStdString(DocumentName()) + QStringLiteral(" - ") + caption;
  // "*" while there are unsaved changes.
  if (Modified()) caption.prepend(QLatin1Char('*'));
  if (windowTitle() != caption) setWindowTitle(caption);
  // A running timer is not started again, so steady typing does not put the write off: it is due
  // one second after the first change. Without unsaved changes there is nothing to recover, and
  // the recovery is dropped.
  if (RecoveryTimer) {
    if (!Modified())
      DropRecovery();
    else if (!RecoveryTimer->isActive())
      RecoveryTimer->start();
  }
}

}  // namespace kavrok
