// The report written in the background: the window stays usable while
// LibreOffice works, the report keeps the design of the moment it was asked
// for, and "Odustani" stops LibreOffice with its children and writes nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/widgets.h"
#include "app_fixture.h"
#include "support/process.h"

namespace kavrok {
namespace {

using test::FilesIn;

namespace fs = std::filesystem;

class ReportJobTest : public test::TFormTest {
 protected:
  void WaitForReport() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !F().ReportRunning(); }, 300000));
  }
};

TEST_F(ReportJobTest, WindowStaysUsableAndTheReportKeepsItsDesign) {
  F().ProjektEdit->setText(QStringLiteral("Staro skladište"));
  D().Answers.push_back(Path("izvjestaj.pdf"));
  QTest::mouseClick(F().ReportButton, Qt::LeftButton);
  ASSERT_TRUE(F().ReportRunning());
  EXPECT_TRUE(F().ReportBar->isVisible());
  EXPECT_FALSE(F().ReportButton->isEnabled());
  EXPECT_EQ(F().ReportProgress->maximum(), 0);  // busy indicator
  // Typing while LibreOffice works: the window recalculates at once.
  const int before = F().RecalcCount;
  F().ProjektEdit->clear();
  QTest::keyClicks(F().ProjektEdit, QStringLiteral("Novi most"));
  EXPECT_GT(F().RecalcCount, before);
  EXPECT_EQ(F().Input.Projekt, "Novi most");
  WaitForReport();
  EXPECT_FALSE(F().ReportBar->isVisible());
  EXPECT_TRUE(F().ReportButton->isEnabled());
  ASSERT_EQ(D().Messages, std::vector<std::string>{"Izvještaj je zapisan:\r\n" + Path("izvjestaj.pdf")});
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"izvjestaj.pdf"});
  // Read back with poppler: the report holds the design of the moment it was asked for.
  const testsupport::TRun text = testsupport::RunProgram("/usr/bin/pdftotext", {Path("izvjestaj.pdf"), "-"},
                                                         Path("pdf.out"), Path("pdf.err"));
  ASSERT_EQ(text.Status, 0) << text.Err;
  const std::string& report = text.Out;
  EXPECT_NE(report.find("Projekt: Staro skladište"), std::string::npos);
  EXPECT_EQ(report.find("Novi most"), std::string::npos);
}

bool Alive(pid_t pid) {
  if (::kill(pid, 0) != 0) return false;
  const std::string stat = test::FileBytes("/proc/" + std::to_string(pid) + "/stat");
  const size_t p = stat.rfind(')');
  return p == std::string::npos || p + 2 >= stat.size() || stat[p + 2] != 'Z';
}

TEST_F(ReportJobTest, CancelStopsTheConverterWithItsChildrenAndWritesNothing) {
  // A converter that hangs in a child process of its own.
  fs::create_directories(Path("bin"));
  const std::string fake = Path("bin/soffice");
  std::ofstream(fake) << "#!/bin/sh\nsleep 300 &\necho $! > '" << Path("bin/child.pid") << "'\nwait\n";
  ::chmod(fake.c_str(), 0755);
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(Path("bin")) + ":/usr/bin:/bin");
  D().Answers.push_back(Path("izvjestaj.docx"));
  F().ReportClick();
  ASSERT_TRUE(F().ReportRunning());
  const bool started = QTest::qWaitFor([&] { return fs::exists(Path("bin/child.pid")); }, 30000);
  qputenv("PATH", oldPath);
  ASSERT_TRUE(started);
  QTest::mouseClick(F().ReportCancel, Qt::LeftButton);
  WaitForReport();
  const pid_t child = std::stoi(test::FileBytes(Path("bin/child.pid")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Alive(child); }, 5000));
  EXPECT_TRUE(D().Messages.empty());
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"bin"});  // neither the RTF nor the target
  EXPECT_TRUE(F().ReportButton->isEnabled());
}

}  // namespace
}  // namespace kavrok
