// The updater's scripts on a template database of their own, and its message box.
#include "update/common/TemplateScripts.h"
#include "update/novator/UpdaterMessageBox.h"

#include "UpdateTestSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/MessAgeBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a temporary folder and database of its own. The helpers share only the path db_
// and open the file anew, so what one script run records there decides what the next one does.
class TemplateScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    updatetest::App();
    db_ = dir_.filePath("Contact.db");
    db::Connection c;
    c.Open(db_, db::Connection::OpenMode::CreateIfMissing);
    c.Execute(R"(CREATE TABLE UpgradeList ("SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "DBVer" TEXT,
                 "DBUpDate" TEXT, "OrderA" INTEGER))");
    // T has what a rebuild of the table could lose: a counting key, NOT NULL, a default, UNIQUE,
    // CHECK and a column whose name is an SQL keyword and must stay quoted.
    c.Execute(R"(CREATE TABLE T ("SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "Name" VARCHAR(10) NOT NULL,
                 "C" INTEGER DEFAULT 1, "Order" INTEGER, "Code" TEXT, "Memo" VARCHAR(10), UNIQUE ("Name"),
                 CHECK ("C" < 100)))");
    c.Execute("CREATE INDEX IX_T_Name ON T (Name)");
    c.Execute("CREATE TABLE Log (Text TEXT)");
    // The trigger holds a ";" inside a quoted text and another before END, so its definition
    // survives only if it is never cut at semicolons.
    c.Execute("CREATE TRIGGER TR_T AFTER INSERT ON T BEGIN INSERT INTO Log VALUES ('a;b'); END");
    c.Execute("CREATE TABLE ADDRESS (SID INTEGER PRIMARY KEY, City TEXT)");
    c.Execute("INSERT INTO T (Name, C, \"Order\", Code, Memo) VALUES ('甲', 5, 1, 'x', 'm'), ('乙', 6, 2, 'y', 'n')");
    // The two inserts above fired the trigger. Its rows are removed so that the tests count from
    // an empty Log.
    c.Execute("DELETE FROM Log");
  }

  // Runs a schema script with this text; its status.
  sys::Status Schema(const QByteArray& text) {
    updatetest::WriteBytes(dir_.filePath("Upgrade.sql"), text);
    return update::RunUpgradeScript(db_, dir_.filePath("Upgrade.sql"));
  }
  // The order number is stored with the stamp in OrderA, and a later run with the same number is
  // measured against it.
  sys::Status Ordered(const QByteArray& text, int order = 3) {
    updatetest::WriteBytes(dir_.filePath("InsertRecUpgrade.sql"), text);
    return update::RunOrderedUpgradeScript(db_, dir_.filePath("InsertRecUpgrade.sql"), order);
  }
  // A separate connection sees only what the script's run has committed, so a change left in an
  // open transaction would not count as done.
  QVariant Scalar(const QString& sql) {
    db::Connection c;
    c.Open(db_);
    return c.ScalarValue(sql);
  }
  int Rows(const QString& table) { return Scalar("Select count(*) From " + table).toInt(); }

  QTemporaryDir dir_;
  QString db_;
};

TEST_F(TemplateScriptsTest, BlocksRunOnlyAfterTheLastRecordedStampAndARunRecordsItsStamp) {
  ASSERT_TRUE(Schema("--2017-01-01;\r\nInsert Into Log Values ('old');"));
  EXPECT_EQ(Rows("Log"), 0) << "a blank stamp reads as 2017-01-01: not later";
  // A run in which no block was due leaves no row behind.
  EXPECT_EQ(Rows("UpgradeList"), 0);

  ASSERT_TRUE(Schema("--2019-03-01 10:00:00.000;\r\nInsert Into Log\r\n Values ('one;\r\ntwo');"));
  EXPECT_EQ(Scalar("Select Text From Log").toString(), "one; two") << "the line break became a blank, the ';' stayed";
  EXPECT_EQ(Scalar("Select DBVer From UpgradeList").toString(), "2019-03-01 10:00:00.000");
  EXPECT_TRUE(Scalar("Select OrderA From UpgradeList").isNull());

  // The same script again: nothing; a later block of it: only that one.
  ASSERT_TRUE(Schema("--2019-03-01 10:00:00.000;\r\nInsert Into Log Values ('one;\r\ntwo');"));
  EXPECT_EQ(Rows("Log"), 1);
  EXPECT_EQ(Rows("UpgradeList"), 1);
  // The stamp decides, not the text: the first block now says 'a' but its stamp equals the
  // recorded one, so it is skipped. Only 2019-04-01 is later, and 'b' is added.
  ASSERT_TRUE(Schema("--2019-03-01 10:00:00.000;\nInsert Into Log Values ('a');\n--2019-04-01;\nInsert Into Log Values ('b');"));
  EXPECT_EQ(Scalar("Select group_concat(Text, '|') From Log").toString(), "one; two|b");
  EXPECT_EQ(Scalar("Select DBVer From UpgradeList Order By SID Desc Limit 1").toString(), "2019-04-01");

  // A script without ";" or without its file does nothing, successfully.
  EXPECT_TRUE(Schema("Insert Into Log Values ('c')"));
  EXPECT_TRUE(update::RunUpgradeScript(db_, dir_.filePath("missing.sql")));
  EXPECT_EQ(Rows("Log"), 2);
}

TEST_F(TemplateScriptsTest, ColumnChangesKeepRowsKeysConstraintsIndexesAndTriggers) {
  ASSERT_TRUE(Schema("--2019-01-01;\n"
                     "ALTER TABLE T ADD C INTEGER DEFAULT 0;\n"         // has it: nothing
                     "ALTER TABLE T ADD Extra INTEGER DEFAULT 0;\n"     // added
                     "ALTER TABLE ADDRESS ADD Street VARCHAR(20);\n"    // a table named ADDRESS is no add of "RESS"
                     "ALTER TABLE T ALTER Memo VARCHAR(50);\n"          // rebuilt
                     "ALTER TABLE T DROP Code;\n"));
  const QStringList columns = [&] {
    db::Connection c;
    c.Open(db_);
    return c.ColumnNames("T");
  }();
  EXPECT_EQ(columns, QStringList({"SID", "Name", "C", "Order", "Memo", "Extra"}));
  // The first row reads Name 甲, C 5, Order 1, Memo m, Extra 0, hence "甲51m0". C keeps its 5
  // because the ADD of an existing column changes nothing, and the new column is filled with its
  // default.
  EXPECT_EQ(Scalar("Select group_concat(Name || C || \"Order\" || Memo || Extra, '|') From T").toString(), "甲51m0|乙62n0");
  EXPECT_EQ(Scalar("Select type From pragma_table_info('T') Where name = 'Memo'").toString(), "VARCHAR(50)");
  EXPECT_TRUE(Scalar("Select sql From sqlite_master Where name = 'T'").toString().contains("NOT NULL"));
  EXPECT_EQ(Scalar("Select count(*) From pragma_table_info('ADDRESS') Where name = 'Street'").toInt(), 1);
  // SQLite drops a table's indexes and triggers together with the table, so a rebuild that
  // replaces T has to create both again.
  EXPECT_EQ(Scalar("Select count(*) From sqlite_master Where name In ('IX_T_Name', 'TR_T')").toInt(), 2);

  // The key still counts on, NOT NULL, UNIQUE and CHECK still hold, the trigger still fires.
  db::Connection c;
  c.Open(db_);
  c.Execute("INSERT INTO T (Name, C) VALUES ('丙', 7)");
  // The rows from SetUp have the keys 1 and 2, so the next one must be 3.
  EXPECT_EQ(c.ScalarValue("Select max(SID) From T").toInt(), 3);
  // Each of the three inserts breaks one rule: a NULL name, 500 against C < 100, and the name 甲 a
  // second time.
  EXPECT_THROW(c.Execute("INSERT INTO T (Name) VALUES (NULL)"), std::exception);
  EXPECT_THROW(c.Execute("INSERT INTO T (Name, C) VALUES ('丁', 500)"), std::exception);
  EXPECT_THROW(c.Execute("INSERT INTO T (Name, C) VALUES ('甲', 1)"), std::exception);
  EXPECT_EQ(c.ScalarValue("Select Text From Log").toString(), "a;b");
  // SQLite locks the file as a whole, so this connection is closed before the next script writes
  // to it.
  c.Close();

  // A failing statement rolls the whole script back and says so.
  const sys::Status failed = Schema("--2020-01-01;\nInsert Into Log Values ('x');\nInsert Into Nowhere Values (1);");
  EXPECT_FALSE(failed);
  EXPECT_TRUE(failed.Error().contains("Nowhere")) << failed.Error().toStdString();
  // The first insert of the script is valid by itself. That its row is missing shows the rollback
  // reaches back before the failing statement.
  EXPECT_EQ(Scalar("Select count(*) From Log Where Text = 'x'").toInt(), 0);
  // The failed run's stamp is not recorded either, so its blocks remain due for a later run.
  EXPECT_EQ(Scalar("Select DBVer From UpgradeList Order By SID Desc Limit 1").toString(), "2019-01-01");
}

TEST_F(TemplateScriptsTest, ConditionalInsertsRunOncePerOrderNumber) {
  // SQLite has no IF ... BEGIN ... ELSE statement, so the runner must work out the condition and
  // pick the branch. On the first run 戊 is missing and is inserted with C = 1.
  const QByteArray script =
      "--2019-05-01;\n"
      "IF NOT EXISTS(select 1 from T where Name='戊') BEGIN insert into T(Name, C) values('戊', 1) END "
      "ELSE BEGIN update T set C=C+1 where Name='戊' END;\n";
  ASSERT_TRUE(Ordered(script));
  EXPECT_EQ(Scalar("Select C From T Where Name = '戊'").toInt(), 1);
  EXPECT_EQ(Scalar("Select OrderA From UpgradeList").toInt(), 3);
  ASSERT_TRUE(Ordered(script)) << "a second run does nothing";
  EXPECT_EQ(Scalar("Select C From T Where Name = '戊'").toInt(), 1);
  // Another order number has its own stamp: the block runs again, now the update.
  ASSERT_TRUE(Ordered(script, 4));
  // 戊 exists by now, so the ELSE branch runs and C goes from 1 to 2.
  EXPECT_EQ(Scalar("Select C From T Where Name = '戊'").toInt(), 2);
  // A schema script's stamp is the last row of any script.
  ASSERT_TRUE(Schema("--2019-05-01;\nInsert Into Log Values ('s');"));
  // The last row was recorded by order number 4 with the same date, 2019-05-01. The schema block
  // is not later than that and is skipped.
  EXPECT_EQ(Scalar("Select count(*) From Log Where Text = 's'").toInt(), 0);
  // A marker that is no date fails the script.
  EXPECT_FALSE(Ordered("--someday;\ninsert into Log values ('z');", 5));
  EXPECT_EQ(Scalar("Select count(*) From Log Where Text = 'z'").toInt(), 0);
}

TEST_F(TemplateScriptsTest, TheTemplateConnectionOpensOnlyAnExistingFile) {
  db::Connection c;
  EXPECT_FALSE(update::OpenTemplateConnection(c, "", false));
  EXPECT_FALSE(update::OpenTemplateConnection(c, dir_.filePath("none.db"), false));
  // SQLite can create a missing file on opening, so the refusal must also leave no empty database
  // behind.
  EXPECT_FALSE(QFile::exists(dir_.filePath("none.db")));
  EXPECT_TRUE(update::OpenTemplateConnection(c, db_, false));
  EXPECT_FALSE(update::OpenTemplateConnection(c, db_, false)) << "already open";
  // The last argument decides about a connection that is already open: false refuses it, true
  // accepts it.
  EXPECT_TRUE(update::OpenTemplateConnection(c, db_, true));
  const auto query = update::CreateTemplateQuery(c);
  query->SetSQL("Select count(*) From T");
  query->Open();
  EXPECT_EQ(query->Fields(0).AsInteger(), 2);
}

TEST(UpdaterMessageBoxTest, Kinds) {
  updatetest::App();
  const struct {
    int kind;
    QStringList buttons;  // visible, left to right
    QString caption;
    const char* image;
    // The result goes with the button's meaning, not its place: 取消 stands third in kind 2 and
    // second in kind 5, and gives 3 in both.
    QList<int> results;  // clicking each button
  } cases[] = {
      {1, {"确定"}, "提示", "Image1", {1}},
      {2, {"是", "否", "取消"}, "提示", "Image2", {1, 2, 3}},
      {3, {"确定"}, "错误", "Image3", {1}},
      {4, {"确定"}, "提示", "Image2", {1}},
      {5, {"重试", "取消"}, "提示", "Image2", {1, 3}},
      {6, {"确定", "否"}, "提示", "Image2", {1, 2}},
  };
  for (const auto& c : cases) {
    // A click ends the box, so it is opened once for each button.
    for (int pick = 0; pick < c.buttons.size(); ++pick) {
      widgets::DialogHook hook;
      QStringList seen;
      QString caption, image;
      // Starts as true so that the check below fails if the callback never ran.
      bool checkBox = true;
      // The answer is queued before the box opens, because UpdaterMessageBox does not return until
      // the box has been answered.
      hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
        auto& box = static_cast<TfmMessAgeBox&>(d);
        QList<QPushButton*> buttons;
        for (QPushButton* b : {box.cxButton1, box.cxButton2, box.cxButton3, box.cxButton4})
          if (b->isVisibleTo(&box)) buttons << b;
        // The order of the members need not be the order on screen, so the buttons are sorted by
        // their x position before texts and clicks are matched.
        std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        for (QPushButton* b : buttons) seen << b->text();
        caption = box.windowTitle();
        for (QLabel* l : {box.Image1, box.Image2, box.Image3})
          if (l->isVisibleTo(&box)) image = l->objectName();
        checkBox = box.cxCheckBox1->isVisibleTo(&box);
        buttons[pick]->click();
        return box.result();
      }));
      EXPECT_EQ(UpdaterMessageBox("升级提示", c.kind), c.results[pick]) << c.kind << " " << pick;
      EXPECT_EQ(seen, c.buttons) << c.kind;
      EXPECT_EQ(caption, c.caption) << c.kind;
      EXPECT_EQ(image, c.image) << c.kind;
      EXPECT_FALSE(checkBox);
    }
  }
  // Escape is 取消 (3) wherever it stands; the check box shows when asked.
  widgets::DialogHook hook;
  bool checkBox = false;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    checkBox = static_cast<TfmMessAgeBox&>(d).cxCheckBox1->isVisibleTo(&d);
    // In a QDialog, Escape ends in reject(). Kind 6 has no 取消 button, yet the answer must still be
    // 3 and not the 2 of its 否.
    d.reject();
    return d.result();
  }));
  EXPECT_EQ(UpdaterMessageBox("x", 6, true), 3);
  EXPECT_TRUE(checkBox);
}

}  // namespace
