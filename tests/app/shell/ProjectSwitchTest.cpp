// Module windows live for the whole run while projects come and go: after a switch what a window
// shows, reads and writes belongs to the project that is open now, and nothing of the project before
// is written into it.
#include "app/shell/uBaseForm.h"
#include "app/shell/uConfig.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/DataSetModel.h"

#include "TestForms.h"
#include "TestProject.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reloads on the notice that the project changed, as the module windows do.
class TfmReloadingItems : public TfmTestItems {
 public:
  void DoMsgInfo(const TMsgInfoEvent& e) override {
    TfmTestItems::DoMsgInfo(e);
    if (e.MsgType == MSG_PROJECTCHANGED) LoadData();
  }
};

class ProjectSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHook_ = SetMessageBoxHook([this](const QString& text, int) {
      shown_ << text;
      return 1;
    });
    a_ = project_.Path();
    ASSERT_TRUE(bDir_.isValid());
    b_ = bDir_.path();
    CreateTestProjectDb(b_);
    // Project B holds rows with the same keys as A's, other names and other positions.
    db::Connection b;
    b.Open(b_ + "/Contact.db");
    b.Execute("UPDATE Item SET Name = '乙' || Name, OrderA = OrderA + 4");
  }
  void TearDown() override { SetMessageBoxHook(previousHook_); }

  // What the program does when another project is opened: the file goes, the next one comes, the
  // windows are told to reload.
  void Disconnect() { DisconnectProjectDB(); }
  void ConnectAndNotify(const QString& folder, TfmBaseForm& form) {
    ProjectWorkDir = folder;
    ASSERT_TRUE(ConnectProjectDB());
    TMsgInfoEvent e;
    ClearMsgInfoEvent(e);
    e.MsgType = MSG_PROJECTCHANGED;
    SendMsgInfo(form.Handle(), WM_MSGINFO, e);
  }
  // A value of a project's file, read beside the project connection.
  static QString Read(const QString& folder, const QString& sql) {
    db::Connection c;
    c.Open(folder + "/Contact.db");
    return c.ScalarValue(sql).toString();
  }

  TestProject project_;
  QTemporaryDir bDir_;
  QString a_, b_;
  QStringList shown_;
  TMessageBoxHook previousHook_;
};

TEST_F(ProjectSwitchTest, AfterASwitchWindowsShowReadAndWriteTheOpenProjectOnly) {
  TfmReloadingItems form;
  form.show();
  db::Query* d = form.qryItems;
  widgets::DataSetModel model(d);
  model.SetColumnFields({"Name"});
  TConfig* config = form.GetConfig();
  config->SaveFocused("qryItems", "1", "{A}-C");
  ASSERT_EQ(model.rowCount(), 3);
  // Edits of A that are not saved when A goes: a row typed over, the rows moved.
  d->First();
  d->Edit();
  d->FieldByName("Name").SetAsString("甲改");
  d->Post();
  d->SetTag(3);

  Disconnect();
  EXPECT_FALSE(d->Active());
  EXPECT_EQ(model.rowCount(), 0);  // the view lets A's rows go at once
  ConnectAndNotify(b_, form);

  // The window shows B's rows.
  ASSERT_TRUE(d->Active());
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "乙土方开挖");
  // Settings are B's, and a write goes into B.
  EXPECT_EQ(config->ReadValue("qryItems-Focused", "1"), "");
  config->SaveFocused("qryItems", "1", "{B}-C");
  EXPECT_EQ(project_.Scalar("select Value from FormConfig where Control = 'qryItems-Focused'").toString(), "{B}-C");
  // A save writes nothing of A's edits into B's rows of the same keys.
  EXPECT_TRUE(form.SaveDataLists());
  EXPECT_EQ(project_.Scalar("select group_concat(Name || OrderA, ',') from (select * from Item order by SID)").toString(),
            "乙土方开挖5,乙混凝土6,乙钢筋7");
  // Edits in B go into B only.
  d->First();
  d->Edit();
  d->FieldByName("Name").SetAsString("乙改");
  d->Post();
  EXPECT_TRUE(form.SaveDataLists());
  EXPECT_EQ(project_.Scalar("select Name from Item where SID = 1").toString(), "乙改");
  EXPECT_EQ(Read(a_, "select Name from Item where SID = 1"), "土方开挖");

  // Back in A everything is A's again.
  Disconnect();
  ConnectAndNotify(a_, form);
  EXPECT_EQ(config->ReadValue("qryItems-Focused", "1"), "{A}-C");
  EXPECT_EQ(d->FieldByName("Name").AsString(), "土方开挖");
  EXPECT_EQ(Read(b_, "select count(*) from FormConfig"), "1");
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join('\n').toStdString();
}

}  // namespace
