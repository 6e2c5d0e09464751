#pragma once
// A project made from the staged template database in a temporary folder, connected as the project
// database, with its fee-formula variables open. Messages are recorded instead of shown.
#include "app/calc/uGSListValue.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace calc_test {

class FeeTestProject : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedWork_ = ProjectWorkDir;
    ProjectWorkDir = dir_.path();
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()));
    QFile::setPermissions(ProjectDBFileName(), QFile::ReadOwner | QFile::WriteOwner);
    savedHook_ = SetMessageBoxHook([this](const QString& text, int) {
      shown_ << text;
      return 1;
    });
    DisconnectProjectDB();
    ResetProjectTransactionState();
    ASSERT_TRUE(ConnectProjectDB());
    vars_ = &CreateGSListValue();
  }
  void TearDown() override {
    FreeGSListValue();
    DisconnectProjectDB();
    ResetProjectTransactionState();
    SetMessageBoxHook(savedHook_);
    ProjectWorkDir = savedWork_;
  }

  static QVariant Scalar(const QString& sql, const db::Params& params = {}) {
    return dmData().ConJS.ScalarValue(sql, params);
  }
  static void Exec(const QString& sql, const db::Params& params = {}) { dmData().ConJS.Execute(sql, params); }
  // An open query on the project database.
  static std::unique_ptr<db::Query> OpenQuery(const QString& sql) {
    auto query = std::make_unique<db::Query>();
    EXPECT_TRUE(OpenProjectQuery(query.get(), sql));
    return query;
  }

  TGSListValue* vars_ = nullptr;
  QStringList shown_;

 private:
  QTemporaryDir dir_;
  QString savedWork_;
  TMessageBoxHook savedHook_;
};

}  // namespace calc_test
