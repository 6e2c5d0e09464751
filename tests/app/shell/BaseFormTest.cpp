// A module window on the window base over a test project: rows edited in a grid, marked, written by
// the save with the right rows and values, a failed save rolled back with the edits kept and the
// error shown, and the queries, messages and life cycle of the base.
#include "app/shell/uBaseForm.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/DataSetModel.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Fonts.h"

#include <QToolButton>

#include "ShellTestUtil.h"
#include "TestForms.h"
#include "TestProject.h"

#include <QTableView>
#include <functional>
#include <thread>
#include <string>
#include <gtest/gtest.h>

namespace {

class BaseFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
    ProjectModified = 0;
    form_ = std::make_unique<TfmTestItems>();
    form_->show();
    d_ = form_->qryItems;
    ASSERT_TRUE(d_->Active());
    form_->SetFieldAttr(*d_, "GUIDA", TFieldAttr{false, false, true});
    form_->SetFieldAttr(*d_, "Name", TFieldAttr{true, false, false});
    model_ = std::make_unique<widgets::DataSetModel>(d_);
    model_->SetColumnFields({"Name", "Qty", "Num", "Memo"});
    grid_.setModel(model_.get());
    grid_.resize(600, 300);
    grid_.show();
  }
  void TearDown() override {
    // The model observes a dataset of the window: it goes first.
    grid_.setModel(nullptr);
    model_.reset();
    form_.reset();
    SetMessageBoxHook(previousHook_);
  }

  // Types a value into a cell of the grid, as its editor hands it to the model.
  void Type(int row, const QString& field, const QVariant& value) {
    const QModelIndex index = model_->index(row, model_->ColumnOfField(field));
    ASSERT_TRUE(model_->flags(index) & Qt::ItemIsEditable);
    ASSERT_TRUE(model_->setData(index, value, Qt::EditRole));
  }
  int Mark(int row) { return int(d_->RowValue(row, d_->FieldIndex("IsDrf")).toLongLong()); }
  QVariant Db(const QString& guid, const QString& column) {
    return project_.Scalar("select \"" + column + "\" from Item where GUIDA = :g", {{"g", guid}});
  }

  TestProject project_;
  TMessageBoxHook previousHook_;
  std::vector<std::pair<QString, int>> shown_;
  std::unique_ptr<TfmTestItems> form_;
  db::Query* d_ = nullptr;
  std::unique_ptr<widgets::DataSetModel> model_;
  QTableView grid_;
};

TEST_F(BaseFormTest, EditsInTheGridMarkRowsAndTheProject) {
  EXPECT_EQ(d_->Tag(), 0);
  EXPECT_EQ(ProjectModified, 0);
  Type(1, "Qty", 21.5);
  ASSERT_TRUE(model_->Post());
  EXPECT_EQ(Mark(1), 2);
  EXPECT_EQ(Mark(0), 0);
  EXPECT_EQ(d_->Tag(), 1);
  EXPECT_EQ(ProjectModified, 1);
  EXPECT_EQ(d_->FieldByName("Qty").ChangeMark(), "1");
  EXPECT_EQ(d_->FieldByName("Name").ChangeMark(), "");

  // Placeholder rows become new rows; new rows stay new.
  d_->Append();
  EXPECT_EQ(d_->FieldByName("IsDrf").AsInteger(), 1);
  d_->FieldByName("IsDrf").SetAsInteger(-1);
  d_->Post();
  const int last = d_->RecordCount() - 1;
  Type(last, "Name", "模板行");
  model_->Post();
  EXPECT_EQ(Mark(last), 1);
  Type(last, "Qty", 1);
  model_->Post();
  EXPECT_EQ(Mark(last), 1);

  // Deleting a row leaves the row after it as it was.
  Type(2, "Memo", "改过");
  model_->Post();
  d_->First();
  d_->Delete();
  EXPECT_EQ(Mark(0), 2);
  EXPECT_EQ(d_->Tag(), 1);
}

TEST_F(BaseFormTest, AQueryWithANegativeTagIsNeverMarked) {
  ASSERT_TRUE(form_->OpenSQLData(form_->qryPlain, "select * from Item"));
  db::Query* q = form_->qryPlain;
  q->Edit();
  q->FieldByName("Name").SetAsString("x");
  q->Post();
  EXPECT_EQ(q->FieldByName("IsDrf").AsInteger(), 0);
  EXPECT_EQ(q->Tag(), -1);
  EXPECT_EQ(q->FieldByName("Name").ChangeMark(), "");
  EXPECT_EQ(ProjectModified, 0);
}

TEST_F(BaseFormTest, SaveWritesTheMarkedRowsOnly) {
  Type(1, "Qty", 21.5);
  Type(1, "Memo", "x'); DROP TABLE Item; --");  // a value, nothing more
  d_->Append();  // new row, key made on save
  d_->FieldByName("Name").SetAsString("模板");
  d_->FieldByName("Num").SetAsInteger(7);
  d_->FieldByName("OrderA").SetAsInteger(0);  // written as the row's position
  d_->Post();
  d_->Append();  // new row without its required name: not written, keeps its mark
  d_->FieldByName("Qty").SetAsFloat(1);
  d_->Post();

  EXPECT_TRUE(form_->SaveDataLists());
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(form_->afterSaves, 1);
  EXPECT_EQ(form_->savedDataSets, QStringList{"qryItems"});

  // Updated: the changed fields only, stamped; others untouched.
  EXPECT_DOUBLE_EQ(Db("{B}-C", "Qty").toDouble(), 21.5);
  EXPECT_EQ(Db("{B}-C", "Memo").toString(), "x'); DROP TABLE Item; --");
  EXPECT_EQ(Db("{B}-C", "UpdateA").toString().size(), 17);
  EXPECT_TRUE(Db("{A}-C", "UpdateA").isNull());
  EXPECT_TRUE(Db("{C}-C", "UpdateA").isNull());
  // Inserted under a new key, in its position, unmarked in the table.
  EXPECT_EQ(project_.Scalar("select count(*) from Item").toInt(), 4);
  const QString key = project_.Scalar("select GUIDA from Item where Name = '模板'").toString();
  EXPECT_TRUE(key.startsWith('{') && key.endsWith("}-C")) << key.toStdString();
  EXPECT_EQ(Db(key, "OrderA").toInt(), 4);
  EXPECT_EQ(Db(key, "IsDrf").toInt(), 0);
  EXPECT_EQ(Db(key, "Num").toInt(), 7);

  // In memory: written rows unmarked; the row left out keeps its mark and the dataset stays dirty.
  EXPECT_EQ(Mark(1), 0);
  EXPECT_EQ(Mark(3), 0);
  EXPECT_EQ(Mark(4), 1);
  EXPECT_EQ(d_->Tag(), 1);
  EXPECT_EQ(ProjectModified, 1);

  // Once the missing name is given, the next save writes that row and nothing else again.
  const QString stampB = Db("{B}-C", "UpdateA").toString();
  d_->Last();
  d_->Edit();
  d_->FieldByName("Name").SetAsString("补上");
  d_->Post();
  EXPECT_TRUE(form_->SaveDataLists());
  EXPECT_EQ(project_.Scalar("select count(*) from Item").toInt(), 5);
  EXPECT_EQ(Db("{B}-C", "UpdateA").toString(), stampB);
  EXPECT_EQ(Mark(4), 0);
  EXPECT_EQ(d_->Tag(), 0);
  EXPECT_EQ(d_->FieldByName("Qty").ChangeMark(), "");
}

TEST_F(BaseFormTest, AFailedSaveRollsBackKeepsTheEditsAndShowsTheError) {
  Type(0, "Qty", 99);    // written first ...
  Type(2, "Name", "boom");  // ... then refused by the database
  model_->Post();
  d_->Append();
  d_->FieldByName("Name").SetAsString("新行");
  d_->Post();

  EXPECT_FALSE(form_->SaveDataLists());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].second, 3);
  EXPECT_TRUE(shown_[0].first.contains("名称不允许")) << shown_[0].first.toStdString();
  EXPECT_EQ(form_->afterSaves, 1);
  EXPECT_FALSE(ProjectTransactionActive());

  // Nothing of it reached the table.
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 10.5);
  EXPECT_TRUE(Db("{A}-C", "UpdateA").isNull());
  EXPECT_EQ(project_.Scalar("select count(*) from Item").toInt(), 3);
  // Every edit is still there, marked, for the next save.
  EXPECT_EQ(Mark(0), 2);
  EXPECT_EQ(Mark(2), 2);
  EXPECT_EQ(Mark(3), 1);
  EXPECT_EQ(d_->Tag(), 1);
  EXPECT_EQ(d_->FieldByName("Qty").ChangeMark(), "1");
  EXPECT_DOUBLE_EQ(d_->RowValue(0, d_->FieldIndex("Qty")).toDouble(), 99);

  Type(2, "Name", "钢筋笼");
  model_->Post();
  EXPECT_TRUE(form_->SaveDataLists());
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 99);
  EXPECT_EQ(Db("{C}-C", "Name").toString(), "钢筋笼");
  EXPECT_EQ(project_.Scalar("select count(*) from Item").toInt(), 4);
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(BaseFormTest, SaveInsideAnOuterTransactionRollsBackWithIt) {
  Type(0, "Qty", 42);
  model_->Post();
  bool owner = false;
  BeginProjectTransaction(owner);
  ASSERT_TRUE(owner);
  EXPECT_TRUE(form_->SaveDataLists());  // joined, not committed by it
  EndProjectTransaction(owner, -1);
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 10.5);
}

struct TWriterCase {
  const char* name;
  std::function<bool(TfmTestItems&, db::Query*)> write;
};
const TWriterCase kWriters[] = {
    {"SaveDataLists", [](TfmTestItems& f, db::Query*) { return f.SaveDataLists(); }},
    {"SaveDataList", [](TfmTestItems& f, db::Query* d) {
       f.SaveDataList(TDataList{d, "Item", {}});
       return true;
     }},
    {"ZCSaveData", [](TfmTestItems& f, db::Query* d) { return f.ZCSaveData(d, "Item"); }},
    {"ZCArrSaveData", [](TfmTestItems& f, db::Query* d) { return f.ZCArrSaveData({d}, {"Item"}, false); }},
};

TEST_F(BaseFormTest, AWriterInsideAnOuterTransactionClearsItsMarksAtOnceAndARollbackMarksThemAgain) {
  for (const TWriterCase& w : kWriters) {
    for (const int ownerCode : {-1, 0}) {
      SCOPED_TRACE(std::string(w.name) + (ownerCode ? " rolled back" : " committed"));
      const double qty = ownerCode ? 42 : 43;
      Type(0, "Qty", qty);
      model_->Post();
      bool owner = false;
      BeginProjectTransaction(owner);
      ASSERT_TRUE(owner);
      EXPECT_TRUE(w.write(*form_, d_));
      // The dataset is as the open transaction holds it.
      EXPECT_EQ(Mark(0), 0);
      EXPECT_EQ(d_->Tag(), 0);
      EXPECT_EQ(d_->FieldByName("Qty").ChangeMark(), "");
      EndProjectTransaction(owner, ownerCode);
      if (ownerCode) {
        EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 10.5);
        EXPECT_EQ(Mark(0), 2);
        EXPECT_EQ(d_->Tag(), 1);
        EXPECT_EQ(d_->FieldByName("Qty").ChangeMark(), "1");
        // The kept marks take the edit in with the next save of the window's own.
        EXPECT_TRUE(form_->SaveDataLists());
        EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), qty);
      } else {
        EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), qty);
      }
      EXPECT_EQ(Mark(0), 0);
      EXPECT_EQ(d_->Tag(), 0);
      EXPECT_EQ(d_->FieldByName("Qty").ChangeMark(), "");
      ExecProjectSQL("UPDATE Item SET Qty = 10.5 WHERE GUIDA = '{A}-C'");
    }
  }
  EXPECT_TRUE(shown_.empty());
}

TEST_F(BaseFormTest, ANewRowSavedTwiceInOneOuterTransactionIsOneRow) {
  for (const TWriterCase& w : kWriters) {
    SCOPED_TRACE(w.name);
    const QString name = QStringLiteral("新行 ") + w.name;
    auto rows = [&] { return project_.Scalar("select count(*) from Item where Name = :n", {{"n", name}}).toInt(); };
    auto qty = [&] { return project_.Scalar("select Qty from Item where Name = :n", {{"n", name}}).toDouble(); };
    d_->Append();
    d_->FieldByName("Name").SetAsString(name);
    d_->FieldByName("Qty").SetAsFloat(1);
    d_->Post();
    const int last = d_->RecordCount() - 1;
    bool owner = false;
    BeginProjectTransaction(owner);
    ASSERT_TRUE(owner);
    EXPECT_TRUE(w.write(*form_, d_));
    EXPECT_TRUE(w.write(*form_, d_));  // nothing left to write
    EXPECT_EQ(rows(), 1);
    // Edited after its write: the same row, updated.
    Type(last, "Qty", 2);
    model_->Post();
    EXPECT_EQ(Mark(last), 2);
    EXPECT_TRUE(w.write(*form_, d_));
    EXPECT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(qty(), 2);
    Type(last, "Qty", 3);  // edited again, not saved before the rollback
    model_->Post();
    EndProjectTransaction(owner, -1);
    EXPECT_EQ(rows(), 0);
    // Rolled back: still to be inserted, with every edit.
    EXPECT_EQ(Mark(last), 1);
    EXPECT_EQ(d_->Tag(), 1);
    EXPECT_EQ(d_->FieldByName("Name").ChangeMark(), "1");
    EXPECT_TRUE(w.write(*form_, d_));
    EXPECT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(qty(), 3);
    EXPECT_EQ(Mark(last), 0);
  }
  EXPECT_TRUE(shown_.empty());
}

TEST_F(BaseFormTest, AWindowClosedBeforeTheOwnerEndsIsLeftAlone) {
  Type(0, "Qty", 7);
  model_->Post();
  bool owner = false;
  BeginProjectTransaction(owner);
  EXPECT_TRUE(form_->SaveDataLists());
  grid_.setModel(nullptr);
  model_.reset();
  form_.reset();
  EndProjectTransaction(owner, 0);  // the waiting marks belong to a window that is gone
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 7);
}

TEST_F(BaseFormTest, MarksOfATransactionRolledBackOnAWorkerComeBackOnTheWindowsThread) {
  Type(0, "Qty", 9);
  model_->Post();
  bool owner = false;
  std::thread([&owner] { BeginProjectTransaction(owner); }).join();
  ASSERT_TRUE(owner);
  EXPECT_TRUE(form_->SaveDataLists());  // joins the worker's transaction
  EXPECT_EQ(Mark(0), 0);
  std::thread([owner] { EndProjectTransaction(owner, -1); }).join();
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 10.5);
  EXPECT_EQ(Mark(0), 0);  // not touched from the worker
  QCoreApplication::processEvents();
  EXPECT_EQ(Mark(0), 2);
  EXPECT_EQ(d_->Tag(), 1);
}

TEST_F(BaseFormTest, NothingToSaveWhenRefusedOrClean) {
  EXPECT_TRUE(form_->SaveDataLists());
  EXPECT_EQ(form_->savedDataSets, QStringList{});  // Tag 0: not written
  form_->canSave = false;
  Type(0, "Qty", 1);
  model_->Post();
  EXPECT_TRUE(form_->SaveDataLists());
  EXPECT_EQ(form_->afterSaves, 1);  // CanSaveData false: nothing happens at all
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 10.5);
}

TEST_F(BaseFormTest, OrderRewrittenWhenTheRowsWereMoved) {
  // Rows shown in another order; Tag 3 says their order is to be kept.
  ASSERT_TRUE(form_->OpenSQLData(d_, "select * from Item order by Num desc", false, QString()));
  d_->SetTag(3);
  d_->First();
  d_->Edit();
  d_->FieldByName("Num").SetAsInteger(30);  // IsDrf 2 and Tag stays 3
  d_->Post();
  EXPECT_EQ(d_->Tag(), 3);
  // The middle row is marked IsDrf -1 (never saved): skipped, but its place still counts.
  d_->Next();
  d_->Edit();
  d_->FieldByName("IsDrf").SetAsInteger(-1);
  d_->Post();
  EXPECT_TRUE(form_->ZCSaveData(d_, QString()));  // the table comes from the dataset itself
  EXPECT_EQ(Db("{C}-C", "OrderA").toInt(), 1);
  EXPECT_EQ(Db("{C}-C", "Num").toInt(), 30);
  EXPECT_EQ(Db("{B}-C", "OrderA").toInt(), 2);  // the unsaved row is left alone
  EXPECT_EQ(Db("{A}-C", "OrderA").toInt(), 3);
  EXPECT_EQ(d_->Tag(), 0);
}

TEST_F(BaseFormTest, AddingARowKeepsTheRewriteOfMovedRows) {
  ASSERT_TRUE(form_->OpenSQLData(d_, "select * from Item order by Num desc", false, QString()));
  d_->SetTag(3);
  d_->Append();
  d_->FieldByName("Name").SetAsString("新行");
  d_->FieldByName("OrderA").SetAsInteger(0);  // written as the row's position
  d_->Post();
  EXPECT_EQ(d_->Tag(), 3);
  EXPECT_TRUE(form_->SaveDataLists());
  EXPECT_EQ(project_.Scalar("select group_concat(Name || OrderA, ',') from (select * from Item order by OrderA)").toString(),
            "钢筋1,混凝土2,土方开挖3,新行4");
}

TEST_F(BaseFormTest, AnEditOfARowThatIsGoneIsNotTakenAsSaved) {
  using Writer = std::function<bool()>;
  struct Case {
    const char* name;
    Writer save;
    bool moved;  // only the order of the rows changed
  };
  const std::vector<db::DataSet*> sets{d_};
  const Case cases[] = {
      {"SaveDataLists", [&] { return form_->SaveDataLists(); }, false},
      {"ZCSaveData", [&] { return form_->ZCSaveData(d_, "Item"); }, false},
      {"ZCArrSaveData", [&] { return form_->ZCArrSaveData(sets, {"Item"}, false); }, false},
      {"ZCArrSaveData with progress", [&] { return form_->ZCArrSaveData(sets, nullptr, {"Item"}); }, false},
      {"order of moved rows", [&] { return form_->ZCSaveData(d_, "Item"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    d_->Close();  // the edits of the case before go
    ASSERT_TRUE(form_->OpenSQLData(d_, "select * from Item where IsDel >= 0 order by OrderA", true, QString()));
    if (c.moved) {
      d_->SetTag(3);
    } else {
      Type(0, "Qty", 99);
      Type(1, "Qty", 98);
      ASSERT_TRUE(model_->Post());
    }
    project_.Scalar("delete from Item where GUIDA = '{B}-C'");  // behind the window's back

    EXPECT_FALSE(c.save());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].first.contains("数据表 Item 中已没有要更新的行")) << shown_[0].first.toStdString();
    EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 10.5);  // the whole save is rolled back
    EXPECT_EQ(Db("{A}-C", "OrderA").toInt(), 1);
    EXPECT_GT(d_->Tag(), 0);  // still to be written
    if (!c.moved) {
      EXPECT_EQ(Mark(1), 2);
      EXPECT_TRUE(d_->UpdatesPending());
    }

    project_.Scalar("insert into Item (GUIDA, Name, Qty, Num, OrderA) values ('{B}-C', '混凝土', 20, 2, 2)");
  }
}

TEST_F(BaseFormTest, ZCSaveDataWithoutATableWritesWhereTheRowsComeFrom) {
  // The table is never read out of the statement: a "from" inside a text, or a statement that
  // ends right after its table, does not change where the rows go.
  const QString statements[] = {
      "select 'a from Note' as Hint, * from Item where IsDel >= 0 order by OrderA",
      "select * from Item",
  };
  double qty = 40;
  for (const QString& sql : statements) {
    SCOPED_TRACE(sql.toStdString());
    ASSERT_TRUE(form_->OpenSQLData(d_, sql, true, "Item"));
    d_->First();
    d_->Edit();
    d_->FieldByName("Qty").SetAsFloat(qty);
    d_->Post();
    ASSERT_EQ(d_->FieldByName("GUIDA").AsString(), "{A}-C");
    EXPECT_TRUE(form_->ZCSaveData(d_, ""));
    EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), qty);
    EXPECT_EQ(project_.Scalar("select count(*) from Note").toInt(), 0);
    EXPECT_EQ(d_->Tag(), 0);
    qty += 1;
  }
  EXPECT_TRUE(shown_.empty());
}

TEST_F(BaseFormTest, ZCSaveDataReportsToTheStatusBar) {
  RecordingWindow main{"TfmNewMain"};
  MainFormScope scope(&main, main.handle);
  Type(0, "Qty", 5);
  Type(1, "Qty", 6);
  model_->Post();
  EXPECT_TRUE(form_->ZCSaveData(d_, "Item"));
  EXPECT_EQ(main.MsgTypesOf(WM_MAINPROGRESS), (std::vector<int>{1, 2, 2, 2, 3}));
  EXPECT_EQ(main.received.front().event.RowCount, 3);

  // A failed ZCSaveData is reported and keeps its marks.
  Type(2, "Name", "boom");
  model_->Post();
  EXPECT_FALSE(form_->ZCSaveData(d_, "Item"));
  EXPECT_EQ(Mark(2), 2);
  ASSERT_EQ(shown_.size(), 1u);
}

TEST_F(BaseFormTest, OpenSQLDataReopensOnlyForNewTextForceOrTheReloadList) {
  const QString sql = "select * from Item where IsDel >= 0 order by OrderA";
  Type(0, "Qty", 7);
  model_->Post();
  EXPECT_FALSE(form_->OpenSQLData(d_, sql, false, QString()));  // same text: rows written, not reopened
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 7);
  project_.Scalar("update Item set Name = '外部修改' where GUIDA = '{A}-C'");
  EXPECT_EQ(d_->FieldByName("Name").AsString(), "土方开挖");
  EXPECT_TRUE(form_->OpenSQLData(d_, sql, true, QString()));
  EXPECT_EQ(d_->FieldByName("Name").AsString(), "外部修改");
  EXPECT_TRUE(d_->FieldByName("SID").ReadOnly());

  project_.Scalar("update Item set Name = '再改' where GUIDA = '{A}-C'");
  RegisterDataSetName(*d_);
  EXPECT_TRUE(form_->OpenSQLData(d_, sql, false, QString()));
  EXPECT_EQ(d_->FieldByName("Name").AsString(), "再改");
  EXPECT_FALSE(form_->OpenSQLData(d_, sql, false, QString()));  // taken off the list by the reopen

  // Field attributes and change tracking outlive the reopen.
  EXPECT_EQ(d_->FieldByName("Name").Tag(), 1);
  EXPECT_EQ(d_->FieldByName("GUIDA").Origin(), "0");
  Type(0, "Memo", "m");
  EXPECT_EQ(d_->FieldByName("Memo").ChangeMark(), "1");

  // A dataset whose rows cannot be written is not reopened over them.
  Type(0, "Name", "boom");
  model_->Post();
  EXPECT_FALSE(form_->OpenSQLData(d_, "select * from Item", true, QString()));
  EXPECT_EQ(d_->SQL(), sql);
  EXPECT_EQ(Mark(0), 2);

  // A broken statement: logged and shown, false.
  shown_.clear();
  Type(0, "Name", "ok");
  model_->Post();
  EXPECT_FALSE(form_->OpenSQLData(d_, "select * from NoSuchTable", true, QString()));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].first.startsWith("OpenSQLData 加载时出错！"));
  EXPECT_FALSE(form_->OpenSQLData(d_, "   ", true, QString()));
}

TEST_F(BaseFormTest, ADatasetReadAgainWithItsOwnValuesKeepsThem) {
  const QString sql = "select * from Item where GUIDA = :k";
  ASSERT_TRUE(form_->OpenSQLData(d_, sql, {{"k", "{A}-C"}}, true, QString()));
  ASSERT_EQ(d_->RecordCount(), 1);
  EXPECT_TRUE(form_->OpenSQLData(d_, d_->SQL(), d_->GetParams(), true, QString()));
  EXPECT_EQ(d_->RecordCount(), 1);
  EXPECT_EQ(d_->FieldByName("GUIDA").AsString(), "{A}-C");
}

TEST_F(BaseFormTest, QueryOperations) {
  db::Query q;
  form_->InitSQLData(&q, "Item", "", false);
  ASSERT_TRUE(q.Active());
  EXPECT_EQ(q.RecordCount(), 0);
  EXPECT_GE(q.FieldIndex("Name"), 0);
  form_->InitSQLData(&q, "Item", " order by SID", true);
  EXPECT_EQ(q.RecordCount(), 3);
  form_->InitSQLData(&q, "NoSuchTable", "", true);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].first.startsWith("加载时错误！\n"));

  EXPECT_FALSE(form_->OpenQuerySQL(nullptr, "select 1"));
  EXPECT_EQ(shown_.back().first, "联系开发！");
  EXPECT_TRUE(form_->OpenQuerySQL(&q, "select * from Item"));
  EXPECT_TRUE(q.FieldByName("SID").ReadOnly());  // also on a query the window did not make
  db::Query other;
  EXPECT_TRUE(form_->OpenSQLData(&other, "select * from Item"));
  EXPECT_TRUE(other.FieldByName("SID").ReadOnly());
  EXPECT_TRUE(form_->ExecSQL("update Item set Num = 9 where GUIDA = '{A}-C'"));
  form_->RefreshQuery(&q);
  EXPECT_EQ(q.FieldByName("Num").AsInteger(), 9);
  form_->ExecSQLParams("update Item set Memo = :p where GUIDA = :p1", {{"p", "参数"}, {"p1", "{B}-C"}});
  EXPECT_EQ(Db("{B}-C", "Memo").toString(), "参数");
  EXPECT_THROW(form_->ExecSQLText("update NoSuchTable set x = 1"), std::exception);
}

TEST_F(BaseFormTest, ShowHideShowLoadsTwiceInitialisesOnce) {
  EXPECT_EQ(form_->inits, 1);
  EXPECT_EQ(form_->loads, 1);
  form_->hide();
  form_->show();
  EXPECT_EQ(form_->inits, 1);
  EXPECT_EQ(form_->loads, 2);
  EXPECT_TRUE(form_->ComponentsReady());
}

TEST_F(BaseFormTest, MessagesAndClosing) {
  const sys::WindowHandle h = form_->Handle();
  EXPECT_EQ(sys::WindowClassName(h), "TfmTestItems");
  TMsgInfoEvent e;
  e.MsgType = MSG_FILTERCHANGED;
  e.MsgValue = "IsDel >= 0";
  SendMsgInfo(h, WM_MSGINFO, e);
  ASSERT_EQ(form_->infos.size(), 1u);
  EXPECT_EQ(form_->infos[0].MsgValue, "IsDel >= 0");

  Type(0, "Qty", 3);
  model_->Post();
  SendMsg(h, WM_SAVEPENDING);  // 1924 saves
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 3);

  // Closing writes what is pending; Esc closes only windows that allow it.
  Type(1, "Qty", 4);
  model_->Post();
  form_->CloseOnEsc = false;
  form_->actEsc->trigger();
  EXPECT_TRUE(form_->isVisible());
  form_->CloseOnEsc = true;
  form_->actEsc->trigger();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_DOUBLE_EQ(Db("{B}-C", "Qty").toDouble(), 4);

  Type(2, "Qty", 5);
  model_->Post();
  form_->show();
  form_->close();
  EXPECT_DOUBLE_EQ(Db("{C}-C", "Qty").toDouble(), 5);
}

TEST_F(BaseFormTest, EndingTheDialogWritesWhatIsPending) {
  // accept() and done() end a dialog without a close event; they write all the same.
  struct Case {
    std::function<void(TfmBaseForm&)> end;
    int result;
  } cases[] = {{[](TfmBaseForm& f) { f.accept(); }, QDialog::Accepted}, {[](TfmBaseForm& f) { f.done(7); }, 7}};
  double qty = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(qty);
    form_->show();
    Type(0, "Qty", qty);
    model_->Post();
    c.end(*form_);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(form_->result(), c.result);
    EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), qty);
    EXPECT_EQ(Mark(0), 0);
    ++qty;
  }
  // A dialog that is not up writes nothing when told to end.
  Type(0, "Qty", 99);
  model_->Post();
  form_->done(0);
  EXPECT_NE(Db("{A}-C", "Qty").toDouble(), 99);
}

TEST(BaseFormComponentsTest, DateEditorsGetBothButtonsAndTheirFontOnFirstShow) {
  TestProject project;
  TfmTestItems form;
  auto* editor = new widgets::DateEdit(&form);
  editor->SetButtons(false, false);
  editor->setFont(widgets::SystemFont(QStringLiteral("宋体"), 12));
  form.show();
  EXPECT_TRUE(editor->ClearButton()->isVisibleTo(editor));
  EXPECT_TRUE(editor->TodayButton()->isVisibleTo(editor));
  EXPECT_EQ(editor->font().family(), widgets::SystemFont(QStringLiteral("Tahoma"), 9).family());
  EXPECT_EQ(editor->font().pointSize(), 9);
}

// The date editors show the project's date format from the first show on, and take a new one
// through ApplyDateFormat with their dates kept.
TEST(BaseFormComponentsTest, DateEditorsShowTheProjectsDateFormat) {
  TestProject project;
  const QString saved = SysInfo.FormatDateStr;
  const QDate date(2024, 3, 5);
  const struct {
    const char* format;
    const char* shown;
  } cases[] = {
      {"yyyy-mm-dd", "2024-03-05"},       // "mm" is the month, not minutes
      {"yyyy.MM.DD", "2024.03.05"},       {"yyyy/MM/dd", "2024/03/05"},
      {"yyyy年MM月DD日", "2024年03月05日"}, {"d/m/yyyy", "5/3/2024"},
      {"'at' yyyy-MM-dd", "at 2024-03-05"},  // quoted text, letters Qt would read as fields
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    SysInfo.FormatDateStr = QString::fromUtf8(c.format);
    TfmTestItems form;
    auto* editor = new widgets::DateEdit(&form);
    editor->SetDate(date);
    form.show();
    EXPECT_EQ(editor->Text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(editor->Date(), date);
  }

  SysInfo.FormatDateStr = QStringLiteral("yyyy-mm-dd");
  TfmTestItems form;
  auto* editor = new widgets::DateEdit(&form);
  editor->SetDate(date);
  form.show();
  SysInfo.FormatDateStr = QStringLiteral("yyyy年MM月DD日");
  form.ApplyDateFormat();
  EXPECT_EQ(editor->Text(), "2024年03月05日");
  EXPECT_EQ(editor->Date(), date);
  SysInfo.FormatDateStr = saved;
}

TEST_F(BaseFormTest, SeveralDatasetsInOneTransaction) {
  db::Query* notes = form_->CreateQuery("qryNotes");
  form_->SetFieldAttr(*notes, "GUIDA", TFieldAttr{false, false, true});
  ASSERT_TRUE(form_->OpenSQLData(notes, "select * from Note", false, "Note"));
  form_->hide();
  form_->show();  // marking is bound at the first show; this query came later
  // Bind by hand as a module does for queries made after showing.
  notes->OnNewRecord = [this](db::DataSet& d) { form_->qryBaseNewRecord(d); };
  notes->AfterPost = [this](db::DataSet& d) { form_->qryBaseAfterPost(d); };
  TrackFieldChanges(*notes);
  notes->Append();
  notes->FieldByName("Name").SetAsString("备注");
  notes->Post();
  notes->Append();  // blank name: skipped by the name check
  notes->Post();
  Type(0, "Qty", 8);
  model_->Post();

  EXPECT_TRUE(form_->ZCArrSaveData({d_, notes}, {"Item", "Note"}, true));
  EXPECT_EQ(project_.Scalar("select count(*) from Note").toInt(), 1);
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 8);

  // A failure in the second dataset takes the first one's rows back too.
  Type(1, "Qty", 80);
  model_->Post();
  notes->Append();
  notes->FieldByName("Name").SetAsString("另一条");
  notes->Post();
  EXPECT_FALSE(form_->ZCArrSaveData({d_, notes}, {"Item", "NoSuchTable"}, false));
  EXPECT_DOUBLE_EQ(Db("{B}-C", "Qty").toDouble(), 20);
  EXPECT_EQ(Mark(1), 2);
  ASSERT_EQ(shown_.size(), 1u);
}

TEST_F(BaseFormTest, ProgressWriterUsesTheCachedUpdateStatus) {
  Type(0, "Qty", 11);
  model_->Post();
  d_->Append();
  d_->FieldByName("Name").SetAsString("新增");
  d_->Post();
  TfmShowProgress progress;
  progress.InitShow(1, "保存");
  EXPECT_TRUE(form_->ZCArrSaveData(std::vector<db::DataSet*>{d_}, &progress, {"Item"}));
  EXPECT_EQ(progress.Position(), 1);
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 11);
  EXPECT_EQ(Db("{A}-C", "IsDrf").toInt(), 1);
  EXPECT_EQ(project_.Scalar("select IsDrf from Item where Name = '新增'").toInt(), 1);
  EXPECT_EQ(Mark(0), 2);  // marks in memory are left as they are
  EXPECT_EQ(d_->Tag(), 0);
  progress.close();
}

TEST_F(BaseFormTest, ASecondCallOfTheProgressWriterWritesNothingNew) {
  Type(0, "Qty", 11);
  model_->Post();
  d_->Append();
  d_->FieldByName("Name").SetAsString("新增");
  d_->Post();
  const std::vector<db::DataSet*> sets{d_};
  EXPECT_TRUE(form_->ZCArrSaveData(sets, nullptr, {"Item"}));
  EXPECT_FALSE(d_->UpdatesPending());
  // Changed behind the window's back: a second write of the edited row would undo it.
  ExecProjectSQL("UPDATE Item SET Qty = 12 WHERE GUIDA = '{A}-C'");
  EXPECT_TRUE(form_->ZCArrSaveData(sets, nullptr, {"Item"}));
  EXPECT_EQ(project_.Scalar("select count(*) from Item where Name = '新增'").toInt(), 1);
  EXPECT_EQ(project_.Scalar("select count(*) from Item").toInt(), 4);
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 12);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(BaseFormTest, TheProgressWriterKeepsWhatIsNotKnownToBeWritten) {
  const std::vector<db::DataSet*> sets{d_};
  // Rolled back by the owner: the rows still tell what is to be written.
  Type(0, "Qty", 11);
  model_->Post();
  d_->Append();
  d_->FieldByName("Name").SetAsString("新增");
  d_->Post();
  bool owner = false;
  BeginProjectTransaction(owner);
  EXPECT_TRUE(form_->ZCArrSaveData(sets, nullptr, {"Item"}));
  EndProjectTransaction(owner, -1);
  EXPECT_TRUE(d_->UpdatesPending());
  EXPECT_EQ(project_.Scalar("select count(*) from Item").toInt(), 3);
  EXPECT_TRUE(form_->ZCArrSaveData(sets, nullptr, {"Item"}));
  EXPECT_EQ(project_.Scalar("select count(*) from Item where Name = '新增'").toInt(), 1);
  EXPECT_DOUBLE_EQ(Db("{A}-C", "Qty").toDouble(), 11);
  EXPECT_FALSE(d_->UpdatesPending());

  // A new row left out (its required name blank) keeps every status for the next call.
  d_->Append();
  d_->Post();
  Type(1, "Qty", 21);
  model_->Post();
  EXPECT_TRUE(form_->ZCArrSaveData(sets, nullptr, {"Item"}));
  EXPECT_DOUBLE_EQ(Db("{B}-C", "Qty").toDouble(), 21);
  EXPECT_TRUE(d_->UpdatesPending());
  d_->Last();  // the appended row
  d_->Edit();
  d_->FieldByName("Name").SetAsString("补名");
  d_->Post();
  EXPECT_TRUE(form_->ZCArrSaveData(sets, nullptr, {"Item"}));
  EXPECT_EQ(project_.Scalar("select count(*) from Item where Name = '补名'").toInt(), 1);
  EXPECT_FALSE(d_->UpdatesPending());
}

TEST_F(BaseFormTest, AStoredRowWithoutAKeyGetsOneAndItsEditIsWritten) {
  struct Case {
    const char* what;
    std::function<bool(TfmTestItems&, db::Query*)> save;
  };
  const Case cases[] = {
      {"ZCArrSaveData", [](TfmTestItems& f, db::Query* d) { return f.ZCArrSaveData({d}, {"Item"}, false); }},
      {"ZCArrSaveData with progress",
       [](TfmTestItems& f, db::Query* d) { return f.ZCArrSaveData(std::vector<db::DataSet*>{d}, nullptr, {"Item"}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExecProjectSQL("UPDATE Item SET GUIDA = '', Qty = 20 WHERE Name = '混凝土'");
    ASSERT_TRUE(form_->OpenSQLData(d_, "select * from Item where IsDel >= 0 order by OrderA", true, QString()));
    form_->SetFieldAttr(*d_, "GUIDA", TFieldAttr{false, false, true});
    Type(1, "Qty", 21);
    model_->Post();
    EXPECT_TRUE(c.save(*form_, d_));
    EXPECT_DOUBLE_EQ(project_.Scalar("select Qty from Item where Name = '混凝土'").toDouble(), 21);
    const QString key = project_.Scalar("select GUIDA from Item where Name = '混凝土'").toString();
    EXPECT_TRUE(key.endsWith("-C")) << key.toStdString();
    EXPECT_EQ(key, d_->RowValue(1, d_->FieldIndex("GUIDA")).toString());
    EXPECT_TRUE(shown_.empty());
  }

  // Not edited, only moved: its place and its new key go in.
  ExecProjectSQL("UPDATE Item SET GUIDA = '' WHERE Name = '混凝土'");
  ASSERT_TRUE(form_->OpenSQLData(d_, "select * from Item where IsDel >= 0 order by OrderA desc", true, QString()));
  form_->SetFieldAttr(*d_, "GUIDA", TFieldAttr{false, false, true});
  d_->SetTag(3);
  EXPECT_TRUE(form_->ZCArrSaveData(std::vector<db::DataSet*>{d_}, nullptr, {"Item"}));
  EXPECT_EQ(project_.Scalar("select OrderA from Item where Name = '混凝土'").toInt(), 2);
  EXPECT_EQ(project_.Scalar("select OrderA from Item where Name = '钢筋'").toInt(), 1);
  EXPECT_EQ(project_.Scalar("select GUIDA from Item where Name = '混凝土'").toString(),
            d_->RowValue(1, d_->FieldIndex("GUIDA")).toString());
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
