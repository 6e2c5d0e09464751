#include "platform/widgets/Translation.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace widgets {
namespace {

QString ButtonText(QMessageBox::StandardButton which) {
  QMessageBox box;
  box.setStandardButtons(which);
  return box.button(which)->text();
}

// Qt's standard buttons read Chinese once the catalogue is in, and English again once it is out;
// loading twice leaves one catalogue.
TEST(QtTranslation, StandardButtonsSpeakChineseWhileItIsIn) {
  ASSERT_EQ(QtTranslation(), nullptr);
  EXPECT_EQ(ButtonText(QMessageBox::Cancel), "Cancel");
  ASSERT_TRUE(InstallQtTranslation()) << "Qt's Chinese catalogue is not installed";
  ASSERT_TRUE(InstallQtTranslation());
  EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);
  EXPECT_EQ(ButtonText(QMessageBox::Cancel), "取消");
  EXPECT_EQ(ButtonText(QMessageBox::Yes), "是(&Y)");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), "打开");
  delete QtTranslation();
  EXPECT_EQ(QtTranslation(), nullptr);
  EXPECT_EQ(ButtonText(QMessageBox::Cancel), "Cancel");
}

}  // namespace
}  // namespace widgets
