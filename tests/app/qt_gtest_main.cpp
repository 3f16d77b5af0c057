// gtest main for the tests of the program: one QApplication for the whole
// run, on the offscreen platform unless the caller chose another.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <filesystem>
#include <string>

#include "app/formmain.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // What the window remembers between runs lives in a folder of this test
  // process alone: tests running side by side do not see each other's, nor
  // the user's.
  const std::string config =
      std::string(KAVROK_BINARY_DIR) + "/test_app_config/" + std::to_string(::getpid());
  std::filesystem::remove_all(config);
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config));
  // The recovery files as well.
  const std::string state = std::string(KAVROK_BINARY_DIR) + "/test_app_state/" + std::to_string(::getpid());
  std::filesystem::remove_all(state);
  qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  kavrok::InitApplication();
  const int status = RUN_ALL_TESTS();
  std::filesystem::remove_all(config);
  std::filesystem::remove_all(state);
  return status;
}
