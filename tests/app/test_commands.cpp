// The six commands with their dialogs answered by the test: files really
// written and read, LibreOffice really converting the report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "app/widgets.h"
#include "app_fixture.h"
#include "base/fileio.h"
#include "drawing/sheets.h"
#include "project/project.h"
#include "support/example.h"

namespace kavrok {
namespace {

using test::FilesIn;

using testsupport::ExampleInput;

namespace fs = std::filesystem;
using test::FileBytes;

// The report, DXF and IFC commands are all expected to give this same text when the result is not
// OK.
const char* const kRefused = "Proračun nije uspio - ispravite ulazne podatke.";

// Turns an input into the bytes of its project file, so that two inputs can be compared in one
// step. If that fails, EXPECT_TRUE records it and the test goes on with whatever bytes holds.
std::string Bytes(const TUlaz& u) {
  std::string bytes, error;
  EXPECT_TRUE(ProjectFileBytes(u, bytes, error)) << error;
  return bytes;
}

class CommandTest : public test::TFormTest {
 protected:
  // Some input that differs from the example in every kind of field.
  void ChangeInput() {
    F().Input.Kosi = true;
    F().Input.h = 813;
    F().Input.F1 = 400;
    F().Input.PhiM = 20;
    F().Input.Projekt = "Most čvor";
    F().Input.Beton = "C35/45";
    // The fields above were set directly, past the controls, so the controls and the result are
    // brought up to date by hand.
    F().ShowInput();
    F().Recalculate();
  }
  // Leaves the dimension editor open with text typed but not committed; what happens to that edit
  // is up to the caller's next step. Painting comes first because the hotspot position is valid
  // only afterwards. A failed ASSERT here leaves only this helper, so the calling test still
  // continues.
  void OpenEditor(int32_t key, const char* text) {
    test::PaintNow(F());
    const auto p = test::HotspotCentre(F(), key);
    ASSERT_TRUE(p);
    QTest::mouseClick(F().PaintBoxes[0], Qt::LeftButton, {}, *p);
    ASSERT_EQ(F().EditKey, key);
    QTest::keyClicks(F().DimEditor, text);
  }
  // The report runs in the background: the event loop turns until it ends.
  void WaitForReport() {
    // Waits at most 300000 ms, five minutes, but returns as soon as the report has ended.
    // Messages, files and Opened may be checked only after this.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !F().ReportRunning(); }, 300000));
  }
};

TEST_F(CommandTest, NewRestoresTheExampleAndDiscardsAPendingEdit) {
  ChangeInput();
  F().ProjectFileName = Path("x.kav");
  OpenEditor(kKeyHk, "500");
  // The count is read with the edit still open, so n + 1 below means that New recalculates exactly
  // once and the discarded edit adds no run of its own.
  const int n = F().RecalcCount;
  F().NewClick();
  EXPECT_EQ(Bytes(F().Input), Bytes(ExampleInput()));
  EXPECT_EQ(F().Input.hk, 450) << "the pending edit is discarded";
  EXPECT_EQ(F().EditKey, 0);
  EXPECT_FALSE(F().DimEditor->isVisible());
  EXPECT_TRUE(F().ProjectFileName.empty());
  EXPECT_EQ(F().windowTitle().toStdString(), kWindowCaption);
  EXPECT_EQ(F().RecalcCount, n + 1);
  EXPECT_EQ(F().ProjektEdit->text(), "Primjer");
  EXPECT_TRUE(D().Asked.empty()) << "no question";

  // With the file name forgotten, Save has to ask for one, and the empty proposal shows that x.kav
  // left no trace. The nullopt cancels the dialog.
  Answer(std::nullopt);
  F().SaveClick();
  ASSERT_EQ(D().Asked.size(), 1u);
  EXPECT_EQ(D().Asked[0].ProposedName, "");
}

TEST_F(CommandTest, SaveAndOpenRoundTrip) {
  ChangeInput();
  // These bytes serve twice: as the expected content of the file and as the expected input after
  // it is read back.
  const std::string saved = Bytes(F().Input);
  Answer(Path("primjer.kav"));
  F().SaveClick();
  ASSERT_EQ(D().Asked.size(), 1u);
  // A reference into the Asked vector, good only until the next dialog is recorded, since
  // push_back may move the elements. The later dialog therefore gets a reference of its own.
  const TFileQuestion& save = D().Asked[0];
  EXPECT_TRUE(save.Save);
  EXPECT_EQ(save.Filter, "Kavrok (*.kav)|*.kav");
  EXPECT_EQ(save.DefaultExt, "kav");
  EXPECT_EQ(save.ProposedName, "");
  EXPECT_TRUE(save.AskReplace);
  EXPECT_TRUE(D().Messages.empty());
  EXPECT_EQ(FileBytes(Path("primjer.kav")), saved);
  EXPECT_EQ(F().ProjectFileName, Path("primjer.kav"));
  EXPECT_TRUE(F().windowTitle().startsWith("primjer.kav - "));

  // Going back to the example first means that the values checked after opening can only have come
  // from the file.
  F().NewClick();
  ASSERT_EQ(Bytes(F().Input), Bytes(ExampleInput()));
  const int n = F().RecalcCount;
  Answer(Path("primjer.kav"));
  F().OpenClick();
  ASSERT_EQ(D().Asked.size(), 2u);
  const TFileQuestion& open = D().Asked[1];
  EXPECT_FALSE(open.Save);
  EXPECT_EQ(open.Filter, "Kavrok (*.kav)|*.kav|Sve datoteke (*.*)|*.*");
  EXPECT_EQ(open.DefaultExt, "");
  EXPECT_EQ(open.ProposedName, "");
  EXPECT_FALSE(open.AskReplace);
  EXPECT_EQ(Bytes(F().Input), saved);
  EXPECT_EQ(F().Input.h, 813);
  EXPECT_TRUE(D().Messages.empty()) << "a file the program wrote loads without a warning";
  EXPECT_TRUE(F().TipItems[1]->isChecked());
  EXPECT_EQ(F().ProjektEdit->text(), QString::fromUtf8("Most čvor"));
  EXPECT_EQ(F().RecalcCount, n + 1);
  EXPECT_EQ(F().ProjectFileName, Path("primjer.kav"));
  EXPECT_TRUE(F().windowTitle().startsWith("primjer.kav - "));

  // Save as proposes the full path of the current file, unlike the first save, which had no name
  // to offer. Cancelling is enough, as the question is recorded before the answer.
  Answer(std::nullopt);
  F().SaveAsClick();
  EXPECT_EQ(D().Asked.back().ProposedName, Path("primjer.kav"));
}

TEST_F(CommandTest, OpenReadsTheFileLikeTheControls) {
  const std::string path = Path("ruka.kav");
  std::string error;
  // A hand-written file in which each line is off in its own way: a decimal comma, a fraction, a
  // diameter that is not offered, an unknown concrete class and a flag that is neither 0 nor 1.
  // The other keys are missing on purpose.
  ASSERT_TRUE(WriteFileAtomic(
      path, "[Ulaz]\r\nh=812,5\r\nCnom=32.4\r\nPhiM=18\r\nBeton=C100/115\r\nKosi=2\r\n", error));
  Answer(path);
  F().OpenClick();
  EXPECT_EQ(F().Input.h, 812) << "812,5 shows as 812 and is used as shown";
  EXPECT_EQ(F().Input.Cnom, 32);
  // A diameter that is not offered becomes 0, not the nearest one on offer.
  EXPECT_EQ(F().Input.PhiM, 0);
  // An unknown class falls back to C30/37, and fck must follow it to 30 so that the two agree.
  EXPECT_EQ(F().Input.Beton, "C30/37");
  EXPECT_EQ(F().Input.fck, 30);
  EXPECT_TRUE(F().Input.Kosi);
  EXPECT_EQ(F().Input.Projekt, "") << "a missing key clears the example's text";
  // One message names every value changed; the status line says so too.
  ASSERT_EQ(D().Messages.size(), 1u);
  const std::string& m = D().Messages[0];
  // rfind with position 0 can match only at the start, so a result of 0 means that the message
  // begins with this text.
  EXPECT_EQ(m.rfind("Projekt \"ruka.kav\" promijenjen je pri učitavanju.", 0), 0u) << m;
  // Each named by the label of its control, as the user sees it.
  for (const char* part :
       {"\r\n- h [mm]: '812,5' zaokruženo je na 812", "\r\n- c,nom [mm]: '32.4' zaokruženo je na 32",
        "\r\n- Glavna donja: promjer '18' nije ponuđen", "\r\n- Beton: 'C100/115' nije razred betona",
        "\r\n- Kosi kavrok: '2' nije 0 ni 1", "\r\n- Projekt: ključ nedostaje"})
    EXPECT_NE(m.find(part), std::string::npos) << part;
  EXPECT_EQ(m.find("- PhiM:"), std::string::npos) << "no key of the file";
  EXPECT_TRUE(F().StatusPanel->text().contains(QString::fromUtf8("promijenjen pri učitavanju")));
  // The screen is not what the file holds: the title says so and closing asks.
  EXPECT_TRUE(F().windowTitle().startsWith("*ruka.kav - ")) << F().windowTitle().toStdString();
  // SaveAnswers is empty, so the question raised by closing is answered with Discard and the test
  // ends without a save.
  F().close();
  EXPECT_EQ(D().SaveQuestions, std::vector<std::string>{"ruka.kav"});
  // Warnings are counted per key: h, Cnom, PhiM, Beton and Kosi are the 5 changed values, which
  // with the 24 missing keys makes 29.
  EXPECT_EQ(F().LoadWarnings.size(), 24u + 5u) << "24 keys missing, 5 values changed";
}

TEST_F(CommandTest, AFileThatCannotBeOpenedKeepsTheWorkAndSaysSo) {
  ChangeInput();
  F().ProjectFileName = Path("staro.kav");
  const std::string before = Bytes(F().Input);
  const int n = F().RecalcCount;
  // Two ways to fail: the first file does not exist, the second can be read but has only a [Drugo]
  // section and no [Ulaz]. Both must leave the input, the file name and the recalculation count as
  // they were.
  for (const std::string& name : {Path("nema.kav"), Path("prazna.kav")}) {
    if (name == Path("prazna.kav")) {
      std::string error;
      ASSERT_TRUE(WriteFileAtomic(name, "[Drugo]\r\nh=1\r\n", error));
    }
    Answer(name);
    F().OpenClick();
    EXPECT_EQ(Bytes(F().Input), before);
    EXPECT_EQ(F().ProjectFileName, Path("staro.kav"));
  }
  ASSERT_EQ(D().Messages.size(), 2u);
  EXPECT_NE(D().Messages[0].find("nema.kav"), std::string::npos) << D().Messages[0];
  EXPECT_NE(D().Messages[1].find("prazna.kav"), std::string::npos) << D().Messages[1];
  EXPECT_EQ(F().RecalcCount, n);
}

TEST_F(CommandTest, SaveFailureNamesTheFileAndKeepsTheOldName) {
  F().ProjectFileName = Path("staro.kav");
  // The folder nema is never created in the scratch directory, so the write has to fail.
  Answer(Path("nema/mape.kav"));
  F().SaveAsClick();
  ASSERT_EQ(D().Messages.size(), 1u);
  EXPECT_NE(D().Messages[0].find("mape.kav"), std::string::npos) << D().Messages[0];
  EXPECT_EQ(F().ProjectFileName, Path("staro.kav"));
}

TEST_F(CommandTest, SaveCommitsAPendingDimensionEdit) {
  OpenEditor(kKeyH, "900");
  Answer(Path("a.kav"));
  // Called directly, so no button takes the focus from the editor; the command itself has to
  // commit the 900 before it writes.
  F().SaveClick();
  EXPECT_EQ(F().Input.h, 900);
  // The line breaks on both sides make this match a whole line, so h is written with four decimals
  // and no other key ending in h can satisfy it.
  EXPECT_NE(FileBytes(Path("a.kav")).find("\r\nh=900.0000\r\n"), std::string::npos);
}

TEST_F(CommandTest, ButtonsAndShortcutsRunTheCommands) {
  OpenEditor(kKeyB, "410");
  // The dialog is cancelled, yet the edit stays committed: taking over the typed 410 does not
  // depend on a file being saved.
  Answer(std::nullopt);
  QTest::mouseClick(F().SaveButton, Qt::LeftButton);
  EXPECT_EQ(F().Input.b, 410) << "the button took the focus and so committed the edit";
  ASSERT_EQ(D().Asked.size(), 1u);
  EXPECT_TRUE(D().Asked[0].Save);

  Answer(std::nullopt);
  QTest::keyClick(&F(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(D().Asked.size(), 2u);
  EXPECT_FALSE(D().Asked[1].Save);

  // The earlier save was cancelled, so there is still no file name and Ctrl+S has to ask again.
  Answer(std::nullopt);
  QTest::keyClick(&F(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(D().Asked.size(), 3u);
  EXPECT_EQ(D().Asked[2].Filter, "Kavrok (*.kav)|*.kav");

  // New puts b back from 410 to 400 without a file dialog; the count of 4 after the next Ctrl+O
  // confirms it.
  QTest::keyClick(&F(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(F().Input.b, 400);

  // Ctrl+O while a dimension is open commits it, as pressing the button does.
  OpenEditor(kKeyKl, "320");
  Answer(std::nullopt);
  QTest::keyClick(F().DimEditor, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(D().Asked.size(), 4u);
  EXPECT_EQ(F().Input.Kl, 320);
  EXPECT_FALSE(F().DimEditor->isVisible());
}

TEST_F(CommandTest, ReportAndExportsRefuseAnInvalidResultBeforeAnyDialog) {
  // Setting the text is enough to recalculate, and a value of 3 makes the result invalid.
  F().CotEdit->setText("3");
  ASSERT_FALSE(F().Result.OK);
  F().ReportClick();
  F().DxfClick();
  F().IfcClick();
  // Being refused must come before the dialog: a fake dialog with no answers would cancel quietly,
  // but it would still be recorded here.
  EXPECT_TRUE(D().Asked.empty());
  ASSERT_EQ(D().Messages.size(), 3u);
  for (const std::string& m : D().Messages) EXPECT_EQ(m, kRefused);
  EXPECT_TRUE(FilesIn(dir).empty());

  Answer(Path("neispravan.kav"));
  F().SaveClick();
  EXPECT_TRUE(fs::exists(Path("neispravan.kav"))) << "saving needs no valid result";
  EXPECT_EQ(D().Messages.size(), 3u);
}

TEST_F(CommandTest, CancellingADialogChangesNothing) {
  F().ProjectFileName = Path("staro.kav");
  const std::string input = Bytes(F().Input);
  const int n = F().RecalcCount;
  // One loop runs five commands through member pointers, each with its own queued cancel, so five
  // recorded questions mean that each command asked once.
  for (void (TFormMain::*command)() : {&TFormMain::OpenClick, &TFormMain::SaveAsClick,
                                       &TFormMain::ReportClick, &TFormMain::DxfClick, &TFormMain::IfcClick}) {
    Answer(std::nullopt);
    (F().*command)();
  }
  EXPECT_EQ(D().Asked.size(), 5u);
  EXPECT_TRUE(D().Messages.empty());
  EXPECT_TRUE(D().Opened.empty());
  EXPECT_EQ(Bytes(F().Input), input);
  EXPECT_EQ(F().ProjectFileName, Path("staro.kav"));
  EXPECT_EQ(F().RecalcCount, n);
  EXPECT_TRUE(FilesIn(dir).empty());
  EXPECT_FALSE(D().Busy);
}

TEST_F(CommandTest, ReportToRtfWritesOnlyThatFileAndOpensIt) {
  Answer(Path("izvjestaj.rtf"));
  // Without this answer the fake replies Close, and no "open" event would follow "written".
  D().AfterReport.push_back(TAfterReport::Open);
  F().ReportClick();
  WaitForReport();
  ASSERT_EQ(D().Asked.size(), 1u);
  const TFileQuestion& ask = D().Asked[0];
  EXPECT_TRUE(ask.Save);
  EXPECT_EQ(ask.Filter,
            "Word dokument (*.docx)|*.docx|Word 97-2003 (*.doc)|*.doc|RTF (*.rtf)|*.rtf|PDF (*.pdf)|*.pdf");
  EXPECT_EQ(ask.DefaultExt, "docx");
  EXPECT_EQ(ask.ProposedName, "POS 1 - kavrok grede.docx");  // from "Pozicija": no project file yet
  EXPECT_TRUE(ask.AskReplace);
  // The message names the written file; "Otvori" opens it.
  EXPECT_EQ(D().Messages, std::vector<std::string>{"Izvještaj je zapisan:\r\n" + Path("izvjestaj.rtf")});
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"izvjestaj.rtf"});
  EXPECT_EQ(FileBytes(Path("izvjestaj.rtf")).rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(D().Opened, std::vector<std::string>{Path("izvjestaj.rtf")});
  // Comparing the whole list also shows that neither "busy" nor "idle" was reported while the
  // report ran in the background.
  EXPECT_EQ(D().Events, (std::vector<std::string>{"dialog", "written", "open"}));
}

TEST_F(CommandTest, ReportToDocxAndPdfThroughLibreOffice) {
  // An RTF of the target's name that is not ours stays untouched.
  std::string error;
  // The report can also exist as RTF, so a conversion to izvjestaj.docx or izvjestaj.pdf could
  // overwrite this neighbour. Its content is compared again at the end.
  ASSERT_TRUE(WriteFileAtomic(Path("izvjestaj.rtf"), "tuđe", error));
  Answer(Path("izvjestaj.docx"));
  // Used in order, one per report: Open for the docx, OpenFolder for the pdf.
  D().AfterReport = {TAfterReport::Open, TAfterReport::OpenFolder};
  F().ReportClick();
  WaitForReport();
  Answer(Path("izvjestaj.pdf"));
  F().ReportClick();
  WaitForReport();
  ASSERT_EQ(D().Messages.size(), 2u);
  EXPECT_EQ(D().Messages[1], "Izvještaj je zapisan:\r\n" + Path("izvjestaj.pdf"));
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"izvjestaj.docx", "izvjestaj.pdf", "izvjestaj.rtf"}));
  // A docx is a zip archive, which begins with PK, so this tells a converted file from an RTF that
  // merely has the new extension.
  EXPECT_EQ(FileBytes(Path("izvjestaj.docx")).substr(0, 2), "PK");
  EXPECT_EQ(FileBytes(Path("izvjestaj.pdf")).substr(0, 5), "%PDF-");
  EXPECT_EQ(FileBytes(Path("izvjestaj.rtf")), "tuđe");
  // "Otvori" opens the document, "Otvori mapu" its folder.
  EXPECT_EQ(D().Opened, (std::vector<std::string>{Path("izvjestaj.docx"), dir}));
  // Opening the folder goes through OpenDocument as well, so both reports end in the same "open"
  // event and only the path in Opened differs.
  EXPECT_EQ(D().Events, (std::vector<std::string>{"dialog", "written", "open", "dialog", "written", "open"}));
}

TEST_F(CommandTest, ReportWithoutAConverterKeepsTheRtfAndOpensIt) {
  const QByteArray path = qgetenv("PATH");
  // With PATH pointing nowhere the converter cannot be found. The old value goes back only after
  // the report has ended, because the search may happen in the background, and later tests in this
  // process need it.
  qputenv("PATH", "/nonexistent");
  Answer(Path("izvjestaj.doc"));
  F().ReportClick();
  WaitForReport();
  qputenv("PATH", path);
  ASSERT_EQ(D().Messages.size(), 1u);
  const std::string& m = D().Messages[0];
  EXPECT_EQ(m.rfind("LibreOffice nije dostupan (", 0), 0u) << m;
  EXPECT_NE(m.find(")\r\nIzvještaj je spremljen kao RTF: " + Path("izvjestaj.rtf")), std::string::npos) << m;
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"izvjestaj.rtf"});
  EXPECT_EQ(D().Opened, std::vector<std::string>{Path("izvjestaj.rtf")});
  // The fallback is announced as a plain "message", not "written", so AfterReport is not consulted
  // and the RTF opens without a choice.
  EXPECT_EQ(D().Events, (std::vector<std::string>{"dialog", "message", "open"}));
}

TEST_F(CommandTest, ReportThatCannotBeWrittenSaysSo) {
  Answer(Path("nema/izvjestaj.docx"));
  F().ReportClick();
  WaitForReport();
  ASSERT_EQ(D().Messages.size(), 1u);
  // Only the base name is looked for, so the message may name the file with either extension.
  EXPECT_NE(D().Messages[0].find("izvjestaj"), std::string::npos) << D().Messages[0];
  EXPECT_TRUE(D().Opened.empty());
  EXPECT_EQ(D().Events, (std::vector<std::string>{"dialog", "message"}));
  // After a failure the button must be usable again, or no further report could be started from
  // it.
  EXPECT_TRUE(F().ReportButton->isEnabled());
}

TEST_F(CommandTest, DxfHoldsTheReinforcementAndTheModelBelowIt) {
  Answer(Path("nacrt.dxf"));
  F().DxfClick();
  ASSERT_EQ(D().Asked.size(), 1u);
  EXPECT_EQ(D().Asked[0].Filter, "DXF (*.dxf)|*.dxf");
  EXPECT_EQ(D().Asked[0].DefaultExt, "dxf");
  EXPECT_TRUE(D().Asked[0].AskReplace);
  // Said when done, with the file's name.
  EXPECT_EQ(D().Events, (std::vector<std::string>{"dialog", "written"}));
  EXPECT_EQ(D().Messages, (std::vector<std::string>{"Izvoz DXF je zapisan:\r\n" + Path("nacrt.dxf")}));
  const std::string dxf = FileBytes(Path("nacrt.dxf"));
  // AC1009 is the version mark of the AutoCAD R12 form of DXF.
  EXPECT_NE(dxf.find("AC1009"), std::string::npos);
  // DXF puts each value on a line of its own, so the line breaks make sure that the whole name
  // matches and not part of a longer one.
  EXPECT_NE(dxf.find("\r\nARMATURA\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("\r\nMODEL_TLAK\r\n"), std::string::npos);
  // A DXF file ends with the EOF marker, so finding it last shows that the export was not cut
  // short.
  EXPECT_EQ(dxf.substr(dxf.size() - 5), "EOF\r\n");
}

TEST_F(CommandTest, IfcWritesTheBeamWithItsBars) {
  Answer(Path("greda.ifc"));
  F().IfcClick();
  ASSERT_EQ(D().Asked.size(), 1u);
  EXPECT_EQ(D().Asked[0].Filter, "IFC (*.ifc)|*.ifc");
  EXPECT_EQ(D().Asked[0].DefaultExt, "ifc");
  EXPECT_EQ(D().Events, (std::vector<std::string>{"dialog", "written"}));
  EXPECT_EQ(D().Messages, (std::vector<std::string>{"Izvoz IFC je zapisan:\r\n" + Path("greda.ifc")}));
  const std::string ifc = FileBytes(Path("greda.ifc"));
  // The opening keyword of a STEP file, the text format in which IFC is exchanged; it has to be
  // the very first thing in the file.
  EXPECT_EQ(ifc.rfind("ISO-10303-21;", 0), 0u);
  EXPECT_NE(ifc.find("IFC2X3"), std::string::npos);
  EXPECT_NE(ifc.find("IFCREINFORCINGBAR"), std::string::npos);
}

TEST_F(CommandTest, ExportFailureNamesTheFile) {
  // As with saving, the missing folder nema makes both writes fail, and each message has to name
  // its own file.
  Answer(Path("nema/nacrt.dxf"));
  F().DxfClick();
  Answer(Path("nema/greda.ifc"));
  F().IfcClick();
  ASSERT_EQ(D().Messages.size(), 2u);
  EXPECT_NE(D().Messages[0].find("nacrt.dxf"), std::string::npos) << D().Messages[0];
  EXPECT_NE(D().Messages[1].find("greda.ifc"), std::string::npos) << D().Messages[1];
}

TEST(FilterText, SplitsIntoPairsAndFindsTheExtension) {
  // Labels and patterns alternate between the bars, so four pieces give two pairs, in the order of
  // the text.
  const auto pairs = SplitFilter("Kavrok (*.kav)|*.kav|Sve datoteke (*.*)|*.*");
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"Kavrok (*.kav)", "*.kav"}));
  EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"Sve datoteke (*.*)", "*.*"}));
  EXPECT_EQ(PatternExtension("*.docx"), "docx");
  // A pattern that accepts every file has no extension to offer, with or without a dot.
  EXPECT_EQ(PatternExtension("*.*"), "");
  EXPECT_EQ(PatternExtension("*"), "");
  EXPECT_TRUE(SplitFilter("").empty());
}

}  // namespace
}  // namespace kavrok
