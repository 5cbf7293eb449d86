// Paths between the file system and Qt: a folder whose name is not UTF-8 keeps its bytes on the
// way back from Qt, and file dialogs start in a folder Qt can show.

#include "widgets/file_system_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

#ifndef _WIN32  // Windows names are UTF-16: every one of them passes Qt
// "Лаб" in Windows-1251.
const std::string kNotUtf8 = "\xcb\xe0\xe1";

TEST(FileSystemPaths, AFolderShownToQtGetsItsBytesBack) {
  testsupport::TempDir dir;
  const std::string folder = dir.File(kNotUtf8);
  const QString shown = widgets::PathToQt(folder);
  EXPECT_NE(shown.toStdString(), folder) << "Qt holds replacement characters for the bytes";
  EXPECT_EQ(widgets::PathFromQt(shown + QStringLiteral("/lab.dbn")), folder + "/lab.dbn");
  EXPECT_EQ(widgets::PathFromQt(shown), folder);
  // A UTF-8 path passes as it is, also one beside the folder.
  EXPECT_EQ(widgets::PathFromQt(QStringLiteral("/tmp/лаб.dbn")), "/tmp/лаб.dbn");
  EXPECT_EQ(widgets::PathToQt("/tmp/лаб.dbn"), QStringLiteral("/tmp/лаб.dbn"));
}

TEST(FileSystemPaths, ADialogStartsInTheNearestFolderQtCanShow) {
  testsupport::TempDir dir;
  const std::string inner = dir.File(kNotUtf8 + "/sub");
  std::filesystem::create_directories(inner);
  EXPECT_EQ(widgets::DialogFolder(inner).toStdString(), dir.path().string());
  EXPECT_EQ(widgets::DialogFolder(dir.path().string()).toStdString(), dir.path().string());
}
#endif

}  // namespace
