// Hostile files and texts through the project file's loader, which the
// window, the page and the command line share: none crashes or hangs it,
// each ends in a load or a refusal with a message, and what is loaded
// holds no control character.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "base/fileio.h"
#include "project/entry.h"
#include "project/project.h"
#include "support/example.h"
#include "support/files.h"

using namespace kavrok;
namespace fs = std::filesystem;

namespace {

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("kavrok-hostile");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  fs::path dir_;
};

// The warning of a key, or nullptr.
const TLoadWarning* WarningOf(const std::vector<TLoadWarning>& list, const std::string& key) {
  for (const TLoadWarning& w : list)
    if (w.Key == key) return &w;
  return nullptr;
}

const std::string kHead = "[Ulaz]\r\n";

TEST_F(Hostile, FilesThatLoadWithAWarning) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* key;      // the warning expected
    const char* message;  // a part of its message
  } cases[] = {
      {"a key holding a NUL, twice", std::string("[Ulaz]\r\n\0x=1\r\n\0x=2\r\n", 20), "<U+0000>x",
       "kontrolni znak"},
      {"a NUL after a number", kHead + std::string("h=800\0\r\n", 8), "h",
       "'800<U+0000>' sadrži kontrolni znak"},
      {"a control byte before a number",
       kHead + "h=\x01"
               "800\r\n",
       "h", "kontrolni znak, uzeto je '800'"},
      {"a control byte in a text",
       kHead + "Pozicija=POS\x01"
               "1\r\n",
       "Pozicija", "uzeto je 'POS 1'"},
      {"a control byte in a flag", kHead + "Kosi=1\x02\r\n", "Kosi", "nije 0 ni 1"},
      {"a character code page 1250 lacks",
       kHead + "Pozicija=\xC4\x8C"
               "akovec \xE2\x86\x92 POS 1\r\n",
       "Pozicija", "znak '\u2192' (U+2192) ne postoji u kodnoj stranici 1250"},
  };
  for (const Case& c : cases) {
    TUlaz u = testsupport::ExampleInput();
    std::vector<TLoadWarning> warnings;
    std::string error;
    ASSERT_TRUE(LoadProjectFile(Put("p.kav", c.bytes), u, warnings, error)) << c.what << ": " << error;
    const TLoadWarning* w = WarningOf(warnings, c.key);
    ASSERT_NE(w, nullptr) << c.what;
    EXPECT_NE(w->Message.find(c.message), std::string::npos) << c.what << ": " << w->Message;
    for (const TLoadWarning& each : warnings)
      EXPECT_EQ(FindControlChar(each.Message), std::string::npos) << c.what << ": " << each.Message;
    for (const std::string* text : {&u.Projekt, &u.Pozicija, &u.Projektant, &u.Beton})
      EXPECT_EQ(FindControlChar(*text), std::string::npos) << c.what;
    EXPECT_EQ(u.h, 800) << c.what;
  }
}

// A UTF-8 file keeps its letters, and saving names the character that
// code page 1250 cannot hold instead of writing a wrong byte.
TEST_F(Hostile, Utf8LettersAreKeptAndTheForeignCharacterIsNamedOnSaving) {
  TUlaz u;
  std::vector<TLoadWarning> warnings;
  std::string error;
  ASSERT_TRUE(LoadProjectFile(Put("u.kav", kHead + "Pozicija=\xC4\x8C"
                                                   "akovec \xE2\x86\x92 POS 1\r\n"
                                                   "Projekt=\xC4\x8C"
                                                   "akovec\r\n"),
                              u, warnings, error));
  EXPECT_EQ(u.Pozicija, "Čakovec → POS 1");
  EXPECT_EQ(u.Projekt, "Čakovec");
  Put("kept.kav", "unchanged");
  EXPECT_FALSE(WriteProject(Path("kept.kav"), u, error));
  EXPECT_NE(error.find("Pozicija sadrži znak '\u2192' (U+2192)"), std::string::npos) << error;
  EXPECT_EQ(testsupport::Slurp(Path("kept.kav")), "unchanged");
  u.Pozicija = "Čakovec POS 1";
  ASSERT_TRUE(WriteProject(Path("kept.kav"), u, error)) << error;
  EXPECT_NE(testsupport::Slurp(Path("kept.kav"))
                .find("Projekt=\xC8"
                      "akovec\r\n"),
            std::string::npos);
}

// What is no regular file, or is larger than a project can be, is refused
// at once, before it is read: nothing blocks, nothing grows.
TEST_F(Hostile, WhatIsNoProjectFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(Path("cijev.kav").c_str(), 0600), 0);
  Put("velika.kav", kHead + std::string(kMaxProjectFileBytes, 'h'));
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {{"/dev/zero", "nije obična datoteka"},
               {Path("cijev.kav"), "nije obična datoteka"},
               {Path("velika.kav"), "veća je od 1 MiB"}};
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    TUlaz u = testsupport::ExampleInput();
    u.h = 1234;
    std::vector<TLoadWarning> warnings;
    std::string error;
    EXPECT_FALSE(LoadProjectFile(c.path, u, warnings, error)) << c.path;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_EQ(u.h, 1234) << c.path;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.path;
  }
  // The bytes the page hands over are held to the same size.
  TUlaz u;
  std::vector<TLoadWarning> warnings;
  std::string error;
  EXPECT_FALSE(
      LoadProjectBytes(kHead + std::string(kMaxProjectFileBytes, ' '), "velika.kav", u, warnings, error));
  EXPECT_NE(error.find("veća je od 1 MiB"), std::string::npos) << error;
}

// Saving through a symbolic link replaces the file it points to, beside
// which the temporary file lies, and the link stays a link.
TEST_F(Hostile, SavingWritesThroughASymbolicLink) {
  fs::create_directory(dir_ / "stvarno");
  Put("stvarno/p.kav", "old");
  fs::create_symlink("stvarno/p.kav", dir_ / "veza.kav");
  TUlaz u = testsupport::ExampleInput();
  u.h = 900;
  std::string error;
  ASSERT_TRUE(WriteProject(Path("veza.kav"), u, error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "veza.kav"));
  TUlaz back;
  ASSERT_TRUE(ReadProject(Path("stvarno/p.kav"), back, error)) << error;
  EXPECT_EQ(back.h, 900);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "stvarno"), fs::directory_iterator()), 1);
  EXPECT_EQ(FollowLinks(Path("veza.kav")), Path("stvarno/p.kav"));
}

}  // namespace
