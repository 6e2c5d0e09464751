// The library's code in a plain core application; the archive library comes from the stage.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "interface/ArchiveCalls.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  qvjsjk::SetArchiveLibraryFolder(QStringLiteral(QV_STAGE_DIR));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
