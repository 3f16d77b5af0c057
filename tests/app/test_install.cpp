// Installing the program: the binary, the desktop entry that puts it into
// the desktop's menu, and its icon; the installed program starts; the
// command line is installed beside it and prints the example's design.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <map>
#include <sstream>

#include "app_fixture.h"

namespace kavrok {
namespace {

namespace fs = std::filesystem;

// Splits each line at its first '=', so a value may itself contain one, and a repeated key keeps
// its last value. The checks inside don't stop the parsing, so one call reports every bad line.
std::map<std::string, std::string> DesktopEntry(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream in(text);
  std::string line, group;
  while (std::getline(in, line)) {
    // The empty test must come first: line[0] and line.front() below need at least one character.
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[') {
      group = line;
      continue;
    }
    const size_t eq = line.find('=');
    EXPECT_NE(eq, std::string::npos) << "not a key: " << line;
    // A key ahead of any header fails here too, because group is still empty then.
    EXPECT_EQ(group, "[Desktop Entry]");
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

TEST(Install, PutsTheProgramItsMenuEntryAndIconUnderThePrefix) {
  const std::string prefix = test::ScratchDir("install");
  QProcess cmake;
  // --prefix overrides the configured install location, so the files land in the scratch
  // directory.
  cmake.start("cmake", {"--install", KAVROK_BINARY_DIR, "--prefix", QString::fromStdString(prefix)});
  ASSERT_TRUE(cmake.waitForFinished(120000));
  ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();

  const fs::path bin = fs::path(prefix) / "bin" / "kavrok";
  ASSERT_TRUE(fs::exists(bin));
  EXPECT_NE(fs::status(bin).permissions() & fs::perms::owner_exec, fs::perms::none);
  ASSERT_TRUE(fs::exists(fs::path(prefix) / "share/icons/hicolor/scalable/apps/kavrok.svg"));
  const fs::path desktop = fs::path(prefix) / "share/applications/kavrok.desktop";
  ASSERT_TRUE(fs::exists(desktop));

  // Not const, because operator[] inserts an empty string for a missing key, which then fails its
  // comparison.
  auto keys = DesktopEntry(test::FileBytes(desktop.string()));
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Kavroceni oslonac");
  EXPECT_EQ(keys["Exec"], "kavrok");
  EXPECT_EQ(keys["Icon"], "kavrok");
  EXPECT_EQ(keys["Terminal"], "false");
  // Stops the test on an empty value, since back() needs a character.
  ASSERT_FALSE(keys["Categories"].empty());
  EXPECT_EQ(keys["Categories"].back(), ';');

  // The installed program opens its window and keeps running until closed.
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the window open without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(QString::fromStdString(bin.string()), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  // The timeout is the wanted outcome: a program that exits within the 3 seconds returns true and
  // fails.
  EXPECT_FALSE(program.waitForFinished(3000))
      << "ended early: " << program.readAllStandardError().toStdString();
  program.kill();
  // Waits for the killed process to end before its QProcess is destroyed.
  program.waitForFinished(10000);

  const fs::path cli = fs::path(prefix) / "bin" / "kavrok-cli";
  ASSERT_TRUE(fs::exists(cli));
  QProcess command;
  command.start(QString::fromStdString(cli.string()), {});
  ASSERT_TRUE(command.waitForFinished(30000));
  EXPECT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
  EXPECT_NE(command.readAllStandardOutput().toStdString().find("Sve provjere su zadovoljene."),
            std::string::npos);
}

}  // namespace
}  // namespace kavrok
