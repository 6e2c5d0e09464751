// The contract bill window and the ledger window's bill commands on packages written by the tests:
// review and accept, cancel by button and by the title bar, a failed save, the import through the
// ledger with its annex, marks and linked fee row, the module-data question, view and deletion.
#include "BillTestUtil.h"
#include "CJZPackageBuilder.h"
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/tools/uProjectFolders.h"
#include "tests/app/shell/ProgressSpy.h"
#include "tests/interface/PackageFixture.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractBillCommands.h"
#include "app/contract/uContractCJZ.h"
#include "app/contract/uContractListBillCommands.h"
#include "app/contract/uContractTai.h"
#include "app/contract/uNewLedger.h"
#include "app/contract/uContractEdit.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uContractModules.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace cjztest;
using namespace ledgertest;

// Asks the database directly, past the datasets of the open windows, so it sees what has really
// been written.
int Count(const QString& sql) { return dmData().ConJS.ScalarValue(sql).toInt(); }

// Presses a button of the modal window once it shows; the window then closes itself.
widgets::DialogAnswer Press(const char* button) {
  // The answer is queued before the window opens and runs while it is modal. If no button has this
  // object name, nothing is clicked and the dialog's current result is returned, so the test fails
  // on the result it expects.
  return widgets::DialogAnswer::Drive([button](QDialog& dialog) {
    auto* b = dialog.findChild<QPushButton*>(QLatin1String(button));
    if (b) b->click();
    return dialog.result();
  });
}

// Supplies sample packages in two forms: an unpacked folder for tests that open the bill window
// themselves, and a zipped file for tests that go through an import command and its file dialog.
class BillWindow : public contracttest::ContractProject {
 protected:
  // The folder is handed on as a path and outlives the Package object. Reading consumes it, so
  // each call writes a new numbered folder.
  QString PackageFolder(Encoding encoding = Encoding::Utf8) {
    Package p(scratch_.filePath(QStringLiteral("pkg%1").arg(++packages_)));
    WriteSamplePackage(p, 2, 3, 1, 5, encoding);
    return p.Folder();
  }
  // Same sample content as PackageFolder, zipped under the wanted name. Asking twice for one name
  // writes to the same path, so a test that needs the first file's bytes has to read them before
  // the second call.
  QString PackageFile(const QString& name) {
    Package p(scratch_.filePath(QStringLiteral("pkg%1").arg(++packages_)));
    WriteSamplePackage(p, 2, 3, 1, 5, Encoding::Gb18030);
    const QString file = scratch_.filePath(name);
    p.Zip(file);
    return file;
  }
  QTemporaryDir scratch_;
  // Numbers the package folders pkg1, pkg2 and so on, so that no two packages of a test share one.
  int packages_ = 0;
};

// Reads a GB18030 package, shows the window and walks to one unit project. It checks the pages,
// the row filter and the column bands without writing to the database.
TEST_F(BillWindow, AReadPackageShowsItsTreeAndTheUnitProjectPages) {
  TfmContractCJZ form;
  form.FOwnerKind = 1;
  form.FHTGUID = "HT";
  ASSERT_TRUE(form.OpenFileCJZ(PackageFolder(Encoding::Gb18030)));
  EXPECT_NE(form.FOpenResult, 2);
  form.FSourceKind = 1;
  form.show();
  EXPECT_EQ(form.windowTitle(), "预算合同清单文件");
  EXPECT_EQ(form.memNotes->toPlainText(), "按施工图编制");
  // The unit's tree key and its GUIDA are both taken here: the key finds the node in the tree, the
  // GUIDA is what the bill rows carry in GUIDE.
  ASSERT_TRUE(form.FData.qryTree.Locate("Name", "单位工程2"));
  const QString unitKey = form.FData.qryTree.FieldByName("AutoID").AsString();
  const QString unitGuid = form.FData.qryTree.FieldByName("GUIDA").AsString();
  form.tvList->SetFocusedNode(form.tvList->FindNodeByKey(unitKey));
  EXPECT_EQ(form.pcMain->currentIndex(), 2);
  EXPECT_EQ(form.pcUnit->tabText(2), "分部分项清单");
  // Only the clicked unit project's bill shows, names with their size and model.
  ASSERT_GT(form.FData.qryDWFBFX.RecordCount(), 0);
  // Runs through the dataset as the window has filtered it. The count is asserted first because
  // the loop would pass on an empty dataset.
  for (form.FData.qryDWFBFX.First(); !form.FData.qryDWFBFX.Eof(); form.FData.qryDWFBFX.Next())
    EXPECT_EQ(form.FData.qryDWFBFX.FieldByName("GUIDE").AsString(), unitGuid);
  // A package shows no bid summary page; review pages of a package stay.
  EXPECT_FALSE(form.pcProject->isTabVisible(4));
  EXPECT_TRUE(form.pcUnit->isTabVisible(4));
  // Clearance bands stay hidden while reviewing an import.
  EXPECT_FALSE(form.pnlTop->isVisible());
  // The bill trees have no column headers: their bands name the columns, and nothing moves.
  const auto shownBands = [](widgets::TreeList* tree) {
    // Visible captions are joined in band order, so one comparison checks both which bands are
    // shown and how they are arranged.
    QStringList captions;
    for (int i = 0; i < tree->BandCount(); ++i)
      if (tree->Band(i)->Visible()) captions << tree->Band(i)->Caption();
    return captions.join(' ');
  };
  for (widgets::TreeList* tree : {form.TreeListFBFX, form.TreeListDWZJCS, form.TreeListDWDJCS}) {
    EXPECT_TRUE(tree->Columns().BandsOnly()) << tree->objectName().toStdString();
    EXPECT_FALSE(tree->Options().moving) << tree->objectName().toStdString();
  }
  EXPECT_EQ(shownBands(form.TreeListFBFX), "项目编码 项目名称 单位 综合单价 工程量 定额人工费单价 定额人工费合价 综合合价 主要清单 备注");
  EXPECT_EQ(shownBands(form.TreeListDWZJCS),
            "项目编码 项目名称 单位 工程量 计算基础 金额 费率 定额人工费单价 定额人工费合价 综合单价 综合合价 主要清单 按费率计取 备注");
  EXPECT_FALSE(form.TreeListZLJE->Columns().HeaderVisible());
}

// Runs the same acceptance twice, first with a trigger that refuses it and then without. The first
// part proves that the old bill survives a save broken off in the middle, the second that a
// completed save replaces it.
TEST_F(BillWindow, AcceptingAPackageReplacesTheOwnersBillAndAFailedSaveKeepsTheOldOne) {
  billtest::InsertRow("CJZDWFBFX", {{"GUIDA", "old"}, {"GUIDD", "HT"}, {"Name", "旧清单"}, {"IsDel", 0}});
  billtest::InsertRow("ContractHT", {{"GUIDA", "HT"}, {"Name", "合同"}, {"TaiType", 1}, {"IsDel", 0}});
  {
    // A save refused halfway: result 2, the window closes, the old bill stays.
    Exec("CREATE TRIGGER Refuse BEFORE INSERT ON CJZDWQTXM_QT BEGIN SELECT RAISE(ABORT, '拒绝'); END");
    // Refuses a table other than the bill items, so the save fails for a reason that has nothing
    // to do with the rows counted afterwards.
    TfmContractCJZ form;
    form.FHTGUID = "HT";
    ASSERT_TRUE(form.OpenFileCJZ(PackageFolder()));
    form.FSourceKind = 1;
    widgets::DialogHook hook;
    hook.Push(Press("btnOK"));
    EXPECT_EQ(widgets::Dialogs::ShowModal(form), 2);
    EXPECT_FALSE(form.isVisible());
    // Exactly one live row is the old one: none of the package's items stayed and the old bill was
    // not removed ahead of them.
    EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where GUIDD='HT' And IsDel=0"), 1);
    Exec("DROP TRIGGER Refuse");
  }
  // A new window with a newly written folder, as the first attempt has used up its own.
  TfmContractCJZ form;
  form.FHTGUID = "HT";
  ASSERT_TRUE(form.OpenFileCJZ(PackageFolder()));
  form.FSourceKind = 1;
  widgets::DialogHook hook;
  hook.Push(Press("btnOK"));
  EXPECT_EQ(widgets::Dialogs::ShowModal(form), 1);
  EXPECT_TRUE(form.FLinkFeeRow);
  // No IsDel condition here: the replaced row is gone from the table, not merely marked.
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where GUIDA='old'"), 0);
  EXPECT_GT(Count("Select Count(*) From CJZDWFBFX Where GUIDD='HT' And IsDel=0"), 0);
  // Both datasets of visas and claims land in their one table.
  EXPECT_EQ(Count("Select Count(Distinct ProID) From CJZDWQTXM_QZSP Where GUIDD='HT'"), 2);
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDE='HT'"), 1);
}

// Staged rows carry IsDel 2 and live ones IsDel 0. Accepting turns the first into the second,
// while leaving the window by its button or by the title bar removes them.
TEST_F(BillWindow, StagedRowsAreAcceptedOrDiscardedByCancelAndByTheTitleBar) {
  const auto stage = [] {
    // One bill row and one tree row, so that both kinds of table are covered by each way of
    // closing.
    billtest::InsertRow("CJZDWFBFX", {{"GUIDA", "s1"}, {"GUIDD", "HT"}, {"Name", "暂存"}, {"IsDel", 2}});
    billtest::InsertRow("CJZTree", {{"GUIDA", "t1"}, {"GUIDD", "HT"}, {"Name", "项目"}, {"Leve", "1"}, {"AutoID", 1},
                                    {"PID", 0}, {"IsDel", 2}});
  };
  struct Case {
    const char* how;
    int result;
    int staged, live;
  };
  // The OK case expects 2 live rows, the bill row plus the tree row. The two ways of cancelling
  // expect none left, staged or live.
  for (const Case& c : {Case{"btnExit", 2, 0, 0}, Case{"title", 2, 0, 0}, Case{"btnOK", 1, 0, 2}}) {
    // Empties both tables before each case, so rows of an earlier case cannot enter the counts.
    Exec("Delete From CJZDWFBFX");
    Exec("Delete From CJZTree");
    stage();
    TfmContractCJZ form;
    form.LoadStagedRows("HT", 1);
    form.FSourceKind = 2;
    widgets::DialogHook hook;
    if (QByteArray(c.how) == "title")
      hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
        // Closing a plain QDialog gives result 0. The window has to turn that into 2, the same as
        // its exit button, or callers would see a third outcome.
        d.close();
        return d.result();
      }));
    else
      hook.Push(Press(c.how));
    EXPECT_EQ(widgets::Dialogs::ShowModal(form), c.result) << c.how;
    EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where IsDel=2") + Count("Select Count(*) From CJZTree Where IsDel=2"),
              c.staged)
        << c.how;
    EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where IsDel=0") + Count("Select Count(*) From CJZTree Where IsDel=0"),
              c.live)
        << c.how;
  }
}

// A fee row's bill opens in fee mode whatever mode the caller set: no top panel, no clearance
// bands. Cancelling the review of a read package writes nothing.
TEST_F(BillWindow, AFeeRowBillOpensInFeeModeAndACancelledPackageLeavesTheDatabase) {
  // The existing bill belongs to the fee row through GUIDC. It is the single row that must be left
  // after the cancel.
  billtest::InsertRow("CJZDWFBFX", {{"GUIDA", "old"}, {"GUIDC", "FEE"}, {"Name", "旧清单"}, {"IsDel", 0}});
  TfmContractCJZ form;
  form.FOwnerKind = 2;
  form.FHTFYGUID = "FEE";
  ASSERT_TRUE(form.OpenFileCJZ(PackageFolder()));
  form.FSourceKind = 1;
  form.FMode = 2;  // asked for clearance
  // The starting values are the failing ones, so the test cannot pass if the dialog function never
  // runs.
  bool feeMode = false, panelShown = true;
  QStringList clearanceBands;
  widgets::DialogHook hook;
  // The state is noted while the window is open, because a widget inside a closed window reports
  // isVisible() as false and the panel check would then prove nothing.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& bill = static_cast<TfmContractCJZ&>(dialog);
    feeMode = bill.FMode == 0;
    panelShown = bill.pnlTop->isVisible();
    for (widgets::TreeList* tree : {bill.TreeListFBFX, bill.TreeListDWZJCS, bill.TreeListDWDJCS})
      for (int i = 0; i < tree->BandCount(); ++i)
        if (tree->Band(i)->Visible() &&
            (tree->Band(i)->Caption() == "清标工程量" || tree->Band(i)->Caption() == "定额人工费纠偏"))
          clearanceBands << tree->objectName() + ":" + tree->Band(i)->Caption();
    bill.btnExit->click();
    return dialog.result();
  }));
  EXPECT_EQ(widgets::Dialogs::ShowModal(form), 2);
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_TRUE(feeMode);
  EXPECT_FALSE(panelShown);
  EXPECT_EQ(clearanceBands, QStringList());
  // Counted without conditions, so leftover staged rows of the cancelled package would show here
  // as well.
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX"), 1);
  EXPECT_EQ(Count("Select Count(*) From CJZTree"), 0);
}

// A tree row of no level cannot be shown: the window says so and stays on its first page.
TEST_F(BillWindow, ATreeRowWithoutALevelIsReported) {
  // Leve 0 fits no level of the tree. The row is otherwise complete and live, so the level is what
  // the message is about.
  billtest::InsertRow("CJZTree", {{"GUIDA", "t0"}, {"GUIDD", "HT"}, {"Name", "项目"}, {"Leve", 0}, {"AutoID", 1},
                                  {"PID", 0}, {"IsDel", 0}});
  TfmContractCJZ form;
  form.FViewOnly = true;
  TCJZBillFilter filter;
  filter.Owner.Kind = 1;
  filter.Owner.HTGUID = "HT";
  ASSERT_TRUE(form.LoadCJZTables(true, filter, true));
  form.FSourceKind = 1;
  form.show();
  EXPECT_EQ(Texts(), QStringList{"当前工程树层级错误，请重新导入！"});
  // Guards back(), which must not be called on an empty container.
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().second, 3);
  EXPECT_EQ(form.pcMain->currentIndex(), 0);
}

// The display text differs from the stored value in three ways: zero is blank, a rate gets a
// percent sign, and an item name is followed by its model.
TEST_F(BillWindow, ZeroShowsBlankRatesShowAPercentAndNamesTheirSizeAndModel) {
  // g1 has a rate and no amount, g2 an amount and no rate, so each column is seen once filled and
  // once zero.
  billtest::InsertRow("CJZDWGFSJQD", {{"GUIDA", "g1"}, {"GUIDD", "HT"}, {"Name", "规费"}, {"FL", 3.5}, {"Money", 0}, {"IsDel", 0}});
  billtest::InsertRow("CJZDWGFSJQD", {{"GUIDA", "g2"}, {"GUIDD", "HT"}, {"Name", "税金"}, {"FL", 0}, {"Money", 12.5}, {"IsDel", 0}});
  billtest::InsertRow("CJZDWFBFX", {{"GUIDA", "f1"}, {"GUIDD", "HT"}, {"Name", "钢筋"}, {"GGXH", "Φ12"}, {"IsDel", 0}});
  // A model of one blank must add nothing, not even a trailing space, to the shown name.
  billtest::InsertRow("CJZDWFBFX", {{"GUIDA", "f2"}, {"GUIDD", "HT"}, {"Name", "土方"}, {"GGXH", " "}, {"IsDel", 0}});
  TfmContractCJZ form;
  TCJZBillFilter filter;
  filter.Owner = TCJZOwner{1, "HT", QString()};
  ASSERT_TRUE(form.LoadCJZTables(true, filter, false));
  db::Query& fees = form.FData.qryDWGFSJQD;
  ASSERT_TRUE(fees.Locate("GUIDA", "g1"));
  EXPECT_EQ(fees.FieldByName("FL").DisplayText(), "3.5%");
  EXPECT_EQ(fees.FieldByName("Money").DisplayText(), "");
  ASSERT_TRUE(fees.Locate("GUIDA", "g2"));
  // A zero rate is blank and not "0%": the zero rule comes before the percent sign.
  EXPECT_EQ(fees.FieldByName("FL").DisplayText(), "");
  EXPECT_EQ(fees.FieldByName("Money").DisplayText(), "12.5");
  db::Query& items = form.FData.qryDWFBFX;
  ASSERT_TRUE(items.Locate("GUIDA", "f1"));
  EXPECT_EQ(items.FieldByName("Name").DisplayText(), "钢筋 Φ12");
  // Text is what an editor starts from. It has to stay the bare name, otherwise the model would be
  // written into the name on the next edit.
  EXPECT_EQ(items.FieldByName("Name").Text(), "钢筋");
  ASSERT_TRUE(items.Locate("GUIDA", "f2"));
  EXPECT_EQ(items.FieldByName("Name").DisplayText(), "土方");
}

// The mark can change in two ways, by a posted value as from the check box and by typed text. Both
// must run the same move between the two material tables.
TEST_F(BillWindow, TickingTheOwnerSuppliedBoxMovesTheMaterialLikeTypingIt) {
  billtest::InsertRow("CJZDWGLJHZ", {{"GUIDA", "M1"}, {"GUIDD", "HT"}, {"GUIDE", "U"}, {"Code", "C1"}, {"Name", "水泥"},
                                     {"DW", "t"}, {"GGXH", ""}, {"IsJGCL", 0}, {"IsDel", 0}});
  billtest::InsertRow("CJZDWZZXXCE", {{"GUIDA", "Z1"}, {"GUIDD", "HT"}, {"GUIDE", "U"}, {"GLCLCode", "C1"}, {"CLMC", "水泥"},
                                      {"Unit", "t"}, {"GGXH", ""}, {"IsDel", 0}});
  TfmContractCJZ form;
  // The clearance mode is set before the tables are loaded.
  form.FMode = 2;
  TCJZBillFilter filter;
  filter.Owner = TCJZOwner{1, "HT", QString()};
  ASSERT_TRUE(form.LoadCJZTables(true, filter, false));
  db::Query& materials = form.FData.qryDWGLJHZ;
  ASSERT_TRUE(materials.Locate("GUIDA", "M1"));
  // SetValue goes past the text handling of the field, so the move has to follow from the changed
  // value itself. SetText below takes the typed route.
  materials.Edit();
  materials.FieldByName("IsJGCL").SetValue(1);  // what the check box stores
  materials.Post();
  EXPECT_EQ(form.FData.qryDWFBRTGCLJSB.RecordCount(), 1);
  ASSERT_TRUE(form.FData.qryDWZZXXCE.Locate("GUIDA", "Z1"));
  // The price row stays in the loaded table with IsDel -1, which lets the next change bring this
  // same row back.
  EXPECT_EQ(form.FData.qryDWZZXXCE.FieldByName("IsDel").AsInteger(), -1);
  materials.FieldByName("IsJGCL").SetText("0");  // typed
  // Located again because the move works on this dataset and may leave it on another row.
  ASSERT_TRUE(form.FData.qryDWZZXXCE.Locate("GUIDA", "Z1"));
  EXPECT_EQ(form.FData.qryDWZZXXCE.FieldByName("IsDel").AsInteger(), 0);
  // The filter is switched off to see the supplied row, which is now marked as deleted and hidden
  // from the user.
  form.FData.qryDWFBRTGCLJSB.SetFiltered(false);
  form.FData.qryDWFBRTGCLJSB.First();
  EXPECT_EQ(form.FData.qryDWFBRTGCLJSB.FieldByName("IsDel").AsInteger(), -1);
}

// Runs the bill commands of the ledger window on contract A, which lies under section S. Window
// answers are queued in a DialogHook in the order in which the windows open, usually the file
// dialog and then the bill window.
class LedgerBill : public BillWindow {
 protected:
  void SetUp() override {
    BillWindow::SetUp();
    AddLedgerRow("S", "00000000", "00000001", 4, "一标段");
    AddLedgerRow("A", "00000001", "0000000100000001", 1, "土建合同", "HT-1");
    // A new contract has its module roots. They are made here because the row is inserted
    // directly, and later tests expect exactly one root to be there again after a deletion.
    ASSERT_TRUE(EnsureContractModuleRoots("A"));
    // Created after the rows are inserted, so the window loads them when it opens.
    form_ = std::make_unique<TfmContract>();
    form_->resize(1200, 640);
    form_->show();
    Select();
  }
  void TearDown() override {
    // The window goes before the project it reads from is torn down.
    form_.reset();
    BillWindow::TearDown();
  }
  // Puts the dataset and the tree on contract A and shows its details. Tests call it again after
  // an import or a save, since these may leave another row current.
  void Select() {
    ASSERT_TRUE(form_->qryTaiList->Locate("GUIDA", "A"));
    form_->gdTaiList->SetFocusedNode(form_->gdTaiList->FindNodeByKey("0000000100000001"));
    form_->ShowCurrentLedger();
  }
  QString Stored(const QString& sql) { return Scalar(sql).toString(); }
  std::unique_ptr<TfmContract> form_;
};

// Imports the same file twice. The second round must get a numbered annex name, move the three
// marks to it and reuse the linked fee row.
TEST_F(LedgerBill, AnImportedPackageIsRecordedWithItsAnnexMarksAndLinkedFeeRow) {
  const QString file = PackageFile("招标清单.CJZ");
  for (const char* expected : {"招标清单.CJZ", "招标清单(2).CJZ"}) {
    widgets::DialogHook hook;
    // The file dialog opens first and the bill window second, so the answers are queued in that
    // order.
    hook.Push(widgets::DialogAnswer::Files({file}));
    hook.Push(Press("btnOK"));
    form_->FBillCommands->actHTQDImportExecute();
    // The checks read the database, so the ledger is saved before they run.
    ASSERT_TRUE(form_->SaveLedgerData());
    EXPECT_EQ(Stored("Select IsHTQD From ContractHT Where GUIDA='A'"), expected);
    EXPECT_EQ(Stored("Select IsHTQD From ContractHTA Where GUIDA='A'"), expected);
    EXPECT_EQ(Stored("Select FjJsonName From ContractHTA Where GUIDA='A'"), expected);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From ContractFjList Where IsDel=0 And GUIDD='A' And FJName='%1'")
                        .arg(QString::fromUtf8(expected))),
              1);
    Select();
  }
  // Counted after both rounds: the second import updates the linked fee row and does not add one.
  EXPECT_EQ(Count("Select Count(*) From ContractHTB Where GUIDB='A' And IsDel=0 And IsHTQDFY=1"), 1);
  EXPECT_EQ(Stored("Select Name From ContractHTB Where GUIDB='A' And IsHTQDFY=1"), "预算合同清单关联费用");
  EXPECT_EQ(Stored("Select FileFormat From ContractHTB Where GUIDB='A' And IsHTQDFY=1"), "CJZ");
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDB='A' And IsHTQDFY=1").toDouble(), 1000000);
  EXPECT_GT(Count("Select Count(*) From CJZDWFBFX Where GUIDD='A' And IsDel=0"), 0);
  // No message may have been shown in either round. If one was, its text is printed with the
  // failure.
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
}

// The bill's fee row goes above the contract's other fee rows and stays there when the window is
// opened again.
TEST_F(LedgerBill, TheBillsFeeRowKeepsItsPlaceAfterReopening) {
  AddFeeRow("A", "材料费", 10);
  AddFeeRow("A", "人工费", 20);
  // The two fee rows were written behind the open window, so the window is built again to load
  // them.
  form_.reset();
  form_ = std::make_unique<TfmContract>();
  form_->show();
  Select();
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({PackageFile("招标清单.CJZ")}));
  hook.Push(Press("btnOK"));
  form_->FBillCommands->actHTQDImportExecute();
  ASSERT_TRUE(form_->SaveLedgerData());
  const auto shown = [this] {
    QStringList names;
    const db::Query& fees = *form_->qryHT;
    // Reads rows by index, which leaves the dataset's current row where it is.
    for (int r = 0; r < fees.RecordCount(); ++r) names << fees.RowValue(r, fees.FieldIndex("Name")).toString();
    return names;
  };
  const QStringList session = shown();
  EXPECT_EQ(session, (QStringList{"预算合同清单关联费用", "材料费", "人工费"}));
  // A new window knows the order only from the database, so this fails if the place of the bill's
  // row was kept in memory alone.
  form_.reset();
  form_ = std::make_unique<TfmContract>();
  form_->show();
  Select();
  EXPECT_EQ(shown(), session);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
}

// A .GCFX project goes through the ledger's own import: its archive library unpacks it, the rows
// are staged with IsDel 2 and the OK button accepts them.
TEST_F(LedgerBill, APricingProjectIsReadThroughTheArchiveLibraryAndItsStagedRowsAccepted) {
  QTemporaryDir program;
  // AppDir is shared by the whole test program. The guard puts it back even when a failed ASSERT
  // leaves the test early.
  const QString savedAppDir = AppDir;
  AppDir = program.path() + QChar('/');
  auto restore = qScopeGuard([&] { AppDir = savedAppDir; });
  // The program folder is empty apart from this library, so the import works here with nothing
  // else beside it.
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), program.filePath("UnZip.so")));
  const QString file = scratch_.filePath("预算.GCFX");
  // Every unit project has its grids, so no grid file is reported missing.
  import_test::PricingProjectBuilder project = import_test::SmallProject();
  // Gives the two unit projects their grid files, so the check further down that no message was
  // shown can hold.
  for (int unit : {8, 4}) {
    qvjsjktest::EmptyUnitGrids(project.Node(unit));
    project.Node(unit).Grids[33] = import_test::PlainGrid({});
  }
  ASSERT_TRUE(project.WritePacked(scratch_.filePath("预算.d"), file));
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({file}));
  hook.Push(Press("btnOK"));
  form_->FBillCommands->actHTQDImportExecute();
  // Both answers were used, so the bill window really opened after the project was read.
  EXPECT_EQ(hook.PendingAnswers(), 0);
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_EQ(Stored("Select IsHTQD From ContractHT Where GUIDA='A'"), "预算.GCFX");
  EXPECT_EQ(Stored("Select FjJsonName From ContractHTA Where GUIDA='A'"), "预算.GCFX");
  EXPECT_EQ(Stored("Select FileFormat From ContractHTB Where GUIDB='A' And IsHTQDFY=1 And IsDel=0"), "GCFX");
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDB='A' And IsHTQDFY=1 And IsDel=0").toDouble(), 1500.5);
  EXPECT_GT(Count("Select Count(*) From CJZDWFBFX Where GUIDD='A' And IsDel=0 And ProID=1"), 0);
  // Accepting must turn the staged rows live and leave none behind, or a later review would mix
  // them with its own.
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where IsDel=2"), 0);  // nothing staged stays behind
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where IsDel=0 And GUIDD='A' And FJName='预算.GCFX'"), 1);
}

TEST_F(LedgerBill, TheBillButtonsFollowTheShownEntry) {
  const auto enabled = [this] {
    QStringList states;
    // Gives the states in the order import, view, delete, clearance, so "on on on off" means that
    // only clearance is disabled.
    for (QPushButton* b : {form_->FBillCommands->btnHTQDImport, form_->FBillCommands->btnHTQDQuery,
                           form_->FBillCommands->btnHTQDDelete, form_->FBillCommands->btnHTTaiQB})
      states << (b->isEnabled() ? "on" : "off");
    return states.join(' ');
  };
  EXPECT_EQ(enabled(), "on on on off");  // clearance needs a bill
  // S is a section and not a contract, so it offers none of the four commands.
  ASSERT_TRUE(form_->qryTaiList->Locate("GUIDA", "S"));
  form_->ShowCurrentLedger();
  EXPECT_EQ(enabled(), "off off off off");
  // Shown again without a change of the focused row, as after a reload: the contract's buttons.
  ASSERT_TRUE(form_->qryTaiList->Locate("GUIDA", "A"));
  form_->qryTaiList->Edit();
  // Changes the loaded row only. The clearance button follows the window's dataset and does not
  // need a saved ledger.
  form_->qryTaiList->FieldByName("IsHTQD").SetAsString("投标.CJZ");
  form_->qryTaiList->Post();
  // The tree focus has not moved since Select, so the buttons must be refreshed by this call and
  // not by a change of node.
  form_->ShowCurrentLedger();
  EXPECT_EQ(enabled(), "on on on on");
}

// Creates a contract through its card, saves and reloads, then checks that the two root folders
// exist once each.
TEST_F(LedgerBill, ANewContractGetsItsTwoAnnexRootFoldersOnceAndItsBillCommands) {
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    auto& card = static_cast<TfmContractEdit&>(d);
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(card.SelectType("合同台账"));
    card.NextStep();
    card.NameBox()->setText("新合同");
    card.btnOK->click();
    return card.result();
  }));
  form_->AddLedgerNode(false);
  EXPECT_EQ(hook.PendingAnswers(), 0);
  const QString guid = Stored("Select GUIDA From ContractHT Where Name='新合同' And IsDel=0");
  ASSERT_FALSE(guid.isEmpty());
  ASSERT_TRUE(form_->SaveLedgerData());
  // Loading the contract again is the moment at which a second pair of folders could be created.
  form_->ReloadLedgers(guid);
  // The names are joined in SID order, so the expected text fails on a missing folder, a doubled
  // one or a changed order.
  EXPECT_EQ(Stored(QStringLiteral("Select group_concat(FJName, ' ') From (Select FJName From ContractFjList Where IsDel=0 And "
                                  "GUIDD='%1' Order By SID)").arg(guid)),
            "系统文件夹 用户文件夹");
  EXPECT_TRUE(form_->FBillCommands->btnHTQDImport->isEnabled());
}

TEST_F(LedgerBill, AContractInUseAsksFirstAndCancelReadsNothing) {
  // A row of ProType 2 below the contract is what makes it count as used by a module. The root
  // alone does not lead to the question.
  Exec("Insert Into MeterageTree (GUIDA, GUIDE, ProType, IsDel) Values ('m2', 'A', 2, 0)");
  // Answer 3 is cancel and 1 further down is OK.
  answers_ = {3};
  widgets::DialogHook hook;  // no file dialog may open
  form_->FBillCommands->actHTQDImportExecute();
  EXPECT_EQ(Texts(), QStringList{"当前台账已被关联应用，您确定导入新的预算合同清单？\r\r（注：此操作会删除此台账所关联的全部数据！）"});
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDA='m2' And IsDel=0"), 1);
  // OK: the contract's module data goes, the new bill stays, the roots are there again.
  answers_ = {1};
  hook.Push(widgets::DialogAnswer::Files({PackageFile("新清单.CJZ")}));
  hook.Push(Press("btnOK"));
  form_->FBillCommands->actHTQDImportExecute();
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDA='m2' And IsDel=0"), 0);
  // The root is a single live row of ProType 1. It goes with the module data and has to be made
  // again exactly once.
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDE='A' And IsDel=0 And ProType=1"), 1);
  EXPECT_GT(Count("Select Count(*) From CJZDWFBFX Where GUIDD='A' And IsDel=0"), 0);
  EXPECT_EQ(Stored("Select IsHTQD From ContractHT Where GUIDA='A'"), "新清单.CJZ");
}

// The user agrees to delete the module data, but the database refuses it. The refusal must be
// shown and the module tree must stay whole.
TEST_F(LedgerBill, AFailedRemovalOfTheModuleDataIsShownAndKeepsIt) {
  Exec("Insert Into MeterageTree (GUIDA, GUIDE, ProType, IsDel) Values ('m2', 'A', 2, 0)");
  // Rows are deleted by an update of IsDel, so this is the statement to refuse. The condition on
  // m2 lets changes to other rows pass, which would expose a half-done removal.
  Exec("Create Trigger NoModuleDelete Before Update Of IsDel On MeterageTree When OLD.GUIDA = 'm2' "
       "Begin Select Raise(Abort, 'module locked'); End");
  answers_ = {1};
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({PackageFile("新清单.CJZ")}));
  hook.Push(Press("btnOK"));
  form_->FBillCommands->actHTQDImportExecute();
  // The first text is the question, the second the failure. The count is asserted because the next
  // lines index into the list.
  ASSERT_EQ(Texts().size(), 2) << Texts().join('|').toStdString();
  EXPECT_TRUE(Texts()[1].startsWith("删除合同台账失败！"));
  EXPECT_TRUE(Texts()[1].contains("module locked"));
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDA='m2' And IsDel=0"), 1);
  // The root does not match the trigger, so it could have been removed before m2 failed. It must
  // be back, or never gone.
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDE='A' And IsDel=0 And ProType=1"), 1);  // nothing half gone
}

TEST_F(LedgerBill, OtherFileKindsDoNothingAndDeletingTheBillTakesItsMarksFeeRowAndAnnex) {
  const QString other = scratch_.filePath("x.SGCFX");
  // Creates an empty file; the temporary QFile closes it at the end of the statement.
  QFile(other).open(QIODevice::WriteOnly);
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({other}));
    form_->FBillCommands->actHTQDImportExecute();
    // The file dialog was used. No answer was queued for a bill window, because this kind of file
    // must not lead to one.
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHT Where GUIDA='A'").isEmpty());
  {
    widgets::DialogHook hook;
    // The extension is in small letters, so this import also shows that the file kind is
    // recognised regardless of case.
    hook.Push(widgets::DialogAnswer::Files({PackageFile("b.cjz")}));
    hook.Push(Press("btnOK"));
    form_->FBillCommands->actHTQDImportExecute();
  }
  ASSERT_TRUE(form_->SaveLedgerData());
  // Shows the contract again after the save, so the deletion starts from a row that carries the
  // bill's mark.
  Select();
  ASSERT_EQ(Stored("Select IsHTQD From ContractHT Where GUIDA='A'"), "b.cjz");
  form_->FBillCommands->actHTQDDeleteExecute();
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHT Where GUIDA='A'").isEmpty());
  EXPECT_TRUE(Stored("Select FjName From ContractHTA Where GUIDA='A'").isEmpty());
  // IsDel >= 0 takes in live rows (0) and staged ones (2). A deleted row is either -1 or gone, and
  // both satisfy the check.
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where GUIDD='A' And IsDel>=0"), 0);
  EXPECT_EQ(Count("Select Count(*) From ContractHTB Where GUIDB='A' And IsHTQDFY=1 And IsDel>=0"), 0);
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where GUIDD='A' And FJName='b.cjz' And IsDel>=0"), 0);
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDE='A' And IsDel=0"), 1);  // the root again
}

// A contract without a bill: "删除预算合同清单" still recomputes its fees and clears its module data.
TEST_F(LedgerBill, DeletingTheBillOfAContractWithoutOneStillRecomputesItsFeesAndClearsItsModuleData) {
  AddFeeRow("A", "人工费", 20);
  AddFeeRow("A", "材料费", 30);
  // A deliberately wrong sum. The fee rows add up to 20 + 30 = 50, so a 999 left at the end would
  // mean that nothing was recomputed.
  Exec("Update ContractHTA Set Money = 999 Where GUIDA = 'A'");
  Exec("Insert Into MeterageTree (GUIDA, GUIDE, ProType, IsDel) Values ('m2', 'A', 2, 0)");
  // The fee rows, the sum and the module row were written past the window, so it has to read them
  // before the command runs.
  form_->ReloadLedgers("A");
  Select();
  answers_ = {1};
  form_->FBillCommands->actHTQDDeleteExecute();
  EXPECT_EQ(Texts(), QStringList{"当前台账已被关联应用，您确定删除当前预算合同清单？\r\r（注：此操作会删除此台账所关联的全部数据！）"});
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTA Where GUIDA='A'").toDouble(), 50);
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDA='m2' And IsDel=0"), 0);
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDE='A' And IsDel=0 And ProType=1"), 1);
}

// Opens clearance twice on an imported bill. The first save is refused by the database and the
// second succeeds; IsApplyJP may change only with the second.
TEST_F(LedgerBill, ClearanceOpensOnTheFirstUnitProjectAndStoresTheCorrectionStateOnlyWhenSaved) {
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({PackageFile("c.CJZ")}));
    hook.Push(Press("btnOK"));
    form_->FBillCommands->actHTQDImportExecute();
  }
  ASSERT_TRUE(form_->SaveLedgerData());
  Select();
  // Opens clearance, notes whether the page layout is right, ticks the correction and presses OK.
  // The flag comes back by reference because the function inside the dialog has to return the
  // dialog's result.
  const auto clear = [this](bool& laidOut) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&laidOut](QDialog& dialog) {
      auto& bill = static_cast<TfmContractCJZ&>(dialog);
      // Looked up while the window is open: the top panel is shown, the unit page has its bill
      // items in front, and the first unit page is hidden.
      laidOut = bill.pnlTop->isVisible() && bill.pcMain->currentIndex() == 2 &&
                bill.pcUnit->tabText(bill.pcUnit->currentIndex()) == "分部分项清单" && bill.lblTitle->text() == "清标" &&
                !bill.pcUnit->isTabVisible(0) && bill.FData.qryDWFBFX.RecordCount() > 0;
      bill.chkApplyJP->setChecked(true);
      bill.btnOK->click();
      return dialog.result();
    }));
    form_->FBillCommands->actHTTaiQBExecute();
  };
  // A save that fails keeps the ledger's state.
  Exec("CREATE TRIGGER Refuse BEFORE UPDATE ON CJZDWFBFX BEGIN SELECT RAISE(ABORT, '拒绝'); END");
  bool laidOut = false;
  clear(laidOut);
  EXPECT_TRUE(laidOut);
  // A later save of the ledger must not carry the ticked state into the database either.
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_EQ(Scalar("Select IsApplyJP From ContractHT Where GUIDA='A'").toInt(), 0);
  Exec("DROP TRIGGER Refuse");
  // The failed attempt leaves the ledger as it was, so the contract is simply shown again for the
  // second one.
  Select();
  clear(laidOut);
  EXPECT_EQ(Scalar("Select IsApplyJP From ContractHT Where GUIDA='A'").toInt(), 1);
  // The save runs in a project transaction. One left open would take the next writes with it, so
  // it must be closed after both the failure and the success.
  EXPECT_FALSE(ProjectTransactionActive());
}

// The second file has the same sample content as the first, so each item finds its counterpart and
// its cleared quantity ends up equal to the contract quantity.
TEST_F(LedgerBill, ClearedQuantitiesFromASecondFileAreSavedWithTheClearance) {
  const QString file = PackageFile("d.CJZ");
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({file}));
    hook.Push(Press("btnOK"));
    form_->FBillCommands->actHTQDImportExecute();
  }
  ASSERT_TRUE(form_->SaveLedgerData());
  Select();
  widgets::DialogHook hook;
  // Queued before the file answer because the clearance window opens first; its import button then
  // opens the file dialog from within this function.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& bill = static_cast<TfmContractCJZ&>(dialog);
    bill.btnImportCJZ->click();
    bill.btnOK->click();
    return dialog.result();
  }));
  hook.Push(widgets::DialogAnswer::Files({PackageFile("e.CJZ")}));
  form_->FBillCommands->actHTTaiQBExecute();
  const int items = Count("Select Count(*) From CJZDWFBFX Where GUIDD='A' And IsDel=0 And ProID=1");
  ASSERT_GT(items, 0);
  // GCL > 0 keeps the comparison meaningful, as two zero quantities would be equal without an
  // import.
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where GUIDD='A' And IsDel=0 And ProID=1 And QBGCL=GCL And GCL>0"), items);
}

// A fee row can own a bill apart from the contract's. The test declines the offered import,
// imports, opens the bill for viewing and finally shows that the contract itself still has none.
TEST_F(LedgerBill, AFeeRowTakesItsOwnFileAndBothBillsOpenForViewing) {
  AddFeeRow("A", "安装费", 5);
  // The fee row was inserted directly, so the window has to load it before it can be located.
  form_->ReloadLedgers("A");
  Select();
  ASSERT_TRUE(form_->qryHT->Locate("GUIDA", "A-安装费"));
  answers_ = {2};  // 否
  form_->FBillCommands->actQueryFyCJZExecute();
  EXPECT_EQ(Texts(), QStringList{"当前合同清单不存在，是否导入？"});
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({PackageFile("安装.CJZ")}));
    hook.Push(Press("btnOK"));
    // The fee commands act on the current fee row, so it is located again before each of them.
    ASSERT_TRUE(form_->qryHT->Locate("GUIDA", "A-安装费"));
    form_->FBillCommands->BtnImportClick();
  }
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDA='A-安装费'").toDouble(), 1000000);
  EXPECT_EQ(Stored("Select FileFormat From ContractHTB Where GUIDA='A-安装费'"), "CJZ");
  // The contract's mark stays unset: the file belongs to the fee row.
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHT Where GUIDA='A'").isEmpty());
  EXPECT_GT(Count("Select Count(*) From CJZDWFBFX Where GUIDC='A-安装费' And GUIDD='' And IsDel=0"), 0);
  // Viewing: read-only, the fee row's rows only, no clearance bands.
  int rows = 0;
  bool viewOnly = false;
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
      auto& bill = static_cast<TfmContractCJZ&>(dialog);
      viewOnly = bill.FViewOnly && bill.FMode == 0;
      // Taken from the window's own dataset and compared with the database below, so rows of
      // another owner would raise the number.
      rows = bill.FData.qryDWFBFX.RecordCount();
      bill.btnExit->click();
      return dialog.result();
    }));
    ASSERT_TRUE(form_->qryHT->Locate("GUIDA", "A-安装费"));
    form_->FBillCommands->actQueryFyCJZExecute();
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  EXPECT_TRUE(viewOnly);
  EXPECT_EQ(rows, Count("Select Count(*) From CJZDWFBFX Where GUIDC='A-安装费' And IsDel=0"));
  // The fee row's file does not count as the contract's bill.
  answers_ = {3};
  // Argument 1 asks for the contract's bill, 2 for the bill of the current fee row. The message
  // names the contract's bill, which shows that the fee row's file was not taken for it.
  form_->FBillCommands->ShowBudgetBill(1);
  EXPECT_EQ(Texts().last(), "当前预算合同清单不存在，是否导入？");
}

}  // namespace

namespace {

// The same bill commands driven from the contract list window, which has its own command object.
// Contract C starts with a named fee row of 10 and an unnamed one.
class ListBill : public BillWindow {
 protected:
  void SetUp() override {
    BillWindow::SetUp();
    AddLedgerRow("C", "00000000", "0000000000000001", 1, "主合同", "HT-1");
    AddFeeRow("C", "人工费", 10);
    // An unnamed fee row that already exists. The import is expected to turn it into the linked
    // fee row instead of adding another.
    billtest::InsertRow("ContractHTB", {{"GUIDA", "C-blank"}, {"GUIDB", "C"}, {"Name", ""}, {"IsDel", 0}});
    form_ = std::make_unique<TfmContractTai>();
    form_->resize(1200, 640);
    form_->show();
    // The command object is found as a child of the window, so it is valid only as long as the
    // window is.
    commands_ = form_->findChild<TContractListBillCommands*>();
    ASSERT_TRUE(commands_);
    ASSERT_TRUE(form_->qryList->Locate("GUIDA", "C"));
    // Loads the fee rows of the current contract; the fee row commands work on them.
    form_->ShowContractDetail();
  }
  void TearDown() override {
    // Commands and datasets go with the window, before the project is closed.
    form_.reset();
    BillWindow::TearDown();
  }
  QString Stored(const QString& sql) { return Scalar(sql).toString(); }
  std::unique_ptr<TfmContractTai> form_;
  TContractListBillCommands* commands_ = nullptr;
};

// Here the marks are read straight after the import without a save by the test: this window's
// command writes them itself, whereas the ledger tests save first.
TEST_F(ListBill, APackageLandsWithItsAnnexMarksAndTheFirstUnnamedFeeRowAsTheLinkedOne) {
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({PackageFile("投标.CJZ")}));
  hook.Push(Press("btnOK"));
  commands_->actHTQDImportExecute();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_EQ(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'"), "投标.CJZ");
  EXPECT_EQ(Stored("Select FjJsonName From ContractHTA Where GUIDA='C'"), "投标.CJZ");
  EXPECT_EQ(Stored("Select IsHTQD From ContractHT Where GUIDA='C'"), "投标.CJZ");
  EXPECT_EQ(Stored("Select Name From ContractHTB Where GUIDA='C-blank'"), "预算合同清单关联费用");
  EXPECT_EQ(Stored("Select FileFormat From ContractHTB Where GUIDA='C-blank'"), "CJZ");
  EXPECT_EQ(Scalar("Select IsHTQDFY From ContractHTB Where GUIDA='C-blank'").toInt(), 1);
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDA='C-blank'").toDouble(), 1000000);
  // The contract's sum is formed anew from its fee rows: 1000000 from the bill plus 10 for the
  // named row.
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTA Where GUIDA='C'").toDouble(), 1000010);
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where IsDel=0 And GUIDD='C' And FJName='投标.CJZ' And GUIDC=''"), 1);
  EXPECT_GT(Count("Select Count(*) From CJZDWFBFX Where GUIDD='C' And IsDel=0"), 0);
  // Clearing takes the bill, the marks and the annex; the linked fee row stays.
  ASSERT_TRUE(form_->qryList->Locate("GUIDA", "C"));
  // Clearing for a new import differs from deleting the bill: the linked fee row with its name and
  // amount is kept, ready for the next file.
  ASSERT_TRUE(commands_->ClearBudgetBill());
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'").isEmpty());
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHT Where GUIDA='C'").isEmpty());
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where GUIDD='C' And IsDel>=0"), 0);
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where GUIDD='C' And FJName='投标.CJZ' And IsDel>=0"), 0);
  EXPECT_EQ(Scalar("Select IsHTQDFY From ContractHTB Where GUIDA='C-blank' And IsDel=0").toInt(), 1);
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDA='C-blank'").toDouble(), 1000000);
}

// A contract without fee rows gets its linked fee row; a file of the same name again is stored as
// "(2)" and the contract keeps one linked fee row.
TEST_F(ListBill, AContractWithoutFeeRowsGetsItsLinkedRowAndTheSameFileAgainItsNumberedAnnex) {
  AddLedgerRow("D", "00000000", "0000000000000002", 1, "分包合同", "HT-2");
  // D was inserted after the window had loaded its list.
  form_->ReloadLists(0);
  ASSERT_TRUE(form_->qryList->Locate("GUIDA", "D"));
  form_->ShowContractDetail();
  const QString file = PackageFile("分包.CJZ");
  for (const char* expected : {"分包.CJZ", "分包(2).CJZ"}) {
    // Names the round in the failure output, since both rounds run through the same lines.
    SCOPED_TRACE(expected);
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({file}));
    hook.Push(Press("btnOK"));
    ASSERT_TRUE(form_->qryList->Locate("GUIDA", "D"));
    // Returns false when the import is abandoned or fails. The messages shown so far are printed
    // with the failure.
    ASSERT_TRUE(commands_->ImportBudgetBill(1)) << Texts().join('|').toStdString();
    EXPECT_EQ(Stored("Select IsHTQD From ContractHTA Where GUIDA='D'"), expected);
    EXPECT_EQ(Count(QString("Select Count(*) From ContractFjList Where IsDel=0 And GUIDD='D' And FJName='%1' And GUIDC=''")
                        .arg(QString::fromUtf8(expected))),
              1);
    // Checked in both rounds: the first creates the row, the second must find it again.
    EXPECT_EQ(Count("Select Count(*) From ContractHTB Where GUIDB='D' And IsDel=0 And IsHTQDFY=1"), 1);
    EXPECT_EQ(Stored("Select Name From ContractHTB Where GUIDB='D' And IsDel=0 And IsHTQDFY=1"), "预算合同清单关联费用");
  }
}

// Every contract's files lie in the module's one system folder: a second contract taking a file
// of the same name gets a name of its own there, and the first contract's file stays.
TEST_F(ListBill, TwoContractsTakingFilesOfOneNameKeepAFileEach) {
  AddLedgerRow("D", "00000000", "0000000000000002", 1, "分包合同", "HT-2");
  form_->ReloadLists(0);
  const QString system = QDir(AnnexSubPath(form_->ModuleName)).filePath("系统文件夹");
  QByteArray first;
  for (const char* contract : {"C", "D"}) {
    SCOPED_TRACE(contract);
    const QString file = PackageFile("投标.CJZ");
    // The second call writes a new package to the same path, so the first contract's bytes are
    // kept beforehand for the comparison at the end.
    if (first.isEmpty()) first = annextest::FileBytes(file);
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({file}));
    hook.Push(Press("btnOK"));
    ASSERT_TRUE(form_->qryList->Locate("GUIDA", contract));
    form_->ShowContractDetail();
    ASSERT_TRUE(commands_->ImportBudgetBill(1)) << Texts().join('|').toStdString();
  }
  EXPECT_EQ(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'"), "投标.CJZ");
  EXPECT_EQ(Stored("Select IsHTQD From ContractHTA Where GUIDA='D'"), "投标(2).CJZ");
  // The number is part of the stored file name as well as of the mark, so D's annex row leads to
  // D's own file.
  EXPECT_EQ(Stored("Select FjNewName From ContractFjList Where IsDel=0 And GUIDD='D' And FJType=1"), "投标(2).CJZ");
  // Compares the content and not just the presence of the file: an import that overwrote it would
  // leave the name in place.
  EXPECT_EQ(annextest::FileBytes(system + "/投标.CJZ"), first);
  EXPECT_TRUE(QFile::exists(system + "/投标(2).CJZ"));
}

// The package is unpacked in a work folder of its own: a folder of the package's name among the
// stored annexes keeps its files, and nothing of the unpacking stays.
TEST_F(ListBill, APackageIsUnpackedApartFromTheAnnexesAndLeavesNothingBehind) {
  const QString system = QDir(AnnexSubPath(form_->ModuleName)).filePath("系统文件夹");
  // This folder has the name that unpacking 投标.CJZ next to itself would use, so such an unpacking
  // would overwrite or remove the user's file.
  ASSERT_TRUE(annextest::WriteFileBytes(system + "/投标/keep.txt", "keep"));
  // Lists files and folders below the annex root with relative paths. QDirIterator promises no
  // order, hence the sorting before the comparison.
  const auto files = [&] {
    QStringList list;
    for (QDirIterator it(annex_.Root(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
      list << QDir(annex_.Root()).relativeFilePath(it.next());
    list.sort();
    return list;
  };
  QStringList expected = files();
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({PackageFile("投标.CJZ")}));
  hook.Push(Press("btnOK"));
  ASSERT_TRUE(commands_->ImportBudgetBill(1)) << Texts().join('|').toStdString();
  EXPECT_EQ(annextest::FileBytes(system + "/投标/keep.txt"), "keep");
  // The single permitted difference is the stored package. The comparison of the complete lists
  // also catches an empty folder left behind.
  expected << QDir(annex_.Root()).relativeFilePath(system + "/投标.CJZ");
  expected.sort();
  EXPECT_EQ(files(), expected);
}

// Deleting the bill, which can be large, shows the progress window while it runs.
TEST_F(ListBill, DeletingTheBillShowsTheProgressWindow) {
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({PackageFile("投标.CJZ")}));
    hook.Push(Press("btnOK"));
    ASSERT_TRUE(commands_->ImportBudgetBill(1)) << Texts().join('|').toStdString();
  }
  ASSERT_TRUE(form_->qryList->Locate("GUIDA", "C"));
  // Made after the import, so it records the progress text of the deletion alone.
  ProgressSpy progress;
  commands_->actHTQDDeleteExecute();
  EXPECT_EQ(progress.shown, QStringList{"正在删除数据，请稍后...……"});
  // The progress window must be closed again when the command returns.
  EXPECT_FALSE(ShowProgressForm()->isVisible());
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'").isEmpty());
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where GUIDD='C' And IsDel>=0"), 0);
}

// The refused table is ContractHT, but the checks also cover ContractHTA, the annex and the fee
// row: the marks are written together or not at all.
TEST_F(ListBill, AFailedWriteOfTheMarksIsShownAndLeavesNoMarkBehind) {
  Exec("Create Trigger NoMark Before Update Of IsHTQD On ContractHT Begin Select Raise(Abort, 'mark locked'); End");
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({PackageFile("投标.CJZ")}));
  hook.Push(Press("btnOK"));
  EXPECT_FALSE(commands_->ImportBudgetBill(1));
  ASSERT_FALSE(Texts().isEmpty());
  EXPECT_TRUE(Texts().last().contains("mark locked")) << Texts().join('|').toStdString();
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'").isEmpty());
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHT Where GUIDA='C'").isEmpty());
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where GUIDD='C' And FJName='投标.CJZ' And IsDel>=0"), 0);
  // The unnamed fee row still has no name, so the linking was undone with the rest.
  EXPECT_TRUE(Stored("Select Name From ContractHTB Where GUIDA='C-blank'").isEmpty());
}

TEST_F(ListBill, AFailedClearingIsShownAndKeepsTheBillAndItsMarks) {
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({PackageFile("投标.CJZ")}));
    hook.Push(Press("btnOK"));
    ASSERT_TRUE(commands_->ImportBudgetBill(1)) << Texts().join('|').toStdString();
  }
  // Counted before the attempt. The same number afterwards shows that no part of the bill was
  // removed.
  const int billRows = Count("Select Count(*) From CJZDWFBFX Where GUIDD='C' And IsDel=0");
  ASSERT_GT(billRows, 0);
  ASSERT_TRUE(form_->qryList->Locate("GUIDA", "C"));
  ASSERT_EQ(form_->qryList->FieldByName("IsHTQD").AsString(), "投标.CJZ");
  // Created after the import, which has to write this very column to set the mark.
  Exec("Create Trigger NoMark Before Update Of IsHTQD On ContractHT Begin Select Raise(Abort, 'mark locked'); End");
  // Drops the messages shown up to here, so the single expected text must come from the failed
  // clearing.
  shown_.clear();
  ASSERT_TRUE(form_->qryList->Locate("GUIDA", "C"));
  EXPECT_FALSE(commands_->ClearBudgetBill());
  ASSERT_EQ(Texts().size(), 1) << Texts().join('|').toStdString();
  EXPECT_TRUE(Texts()[0].contains("mark locked"));
  EXPECT_EQ(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'"), "投标.CJZ");
  EXPECT_EQ(Stored("Select IsHTQD From ContractHT Where GUIDA='C'"), "投标.CJZ");
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where GUIDD='C' And IsDel=0"), billRows);
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where GUIDD='C' And FJName='投标.CJZ' And IsDel=0"), 1);
  // The window keeps showing the bill, and a later save writes the marks the database holds.
  EXPECT_EQ(form_->qryList->FieldByName("IsHTQD").AsString(), "投标.CJZ");
  EXPECT_EQ(form_->qryList->FieldByName("FjJsonName").AsString(), "投标.CJZ");
  Exec("Drop Trigger NoMark");
  // The save writes from the window's dataset. Had the failed clearing emptied the marks there,
  // this would now wipe them from the database.
  ASSERT_TRUE(form_->SaveLists());
  EXPECT_EQ(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'"), "投标.CJZ");
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where GUIDD='C' And FJName='投标.CJZ' And IsDel=0"), 1);
}

// The file has the right extension but is no project. No answer is queued for a bill window, as
// the import has to stop before one opens.
TEST_F(ListBill, APricingProjectWithoutTheInterfaceLibraryChangesNothing) {
  const QString file = scratch_.filePath("造价.gcfx");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a pricing project");
  f.close();
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({file}));
  EXPECT_FALSE(commands_->ImportBudgetBill(1));
  EXPECT_FALSE(Texts().isEmpty());
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'").isEmpty());
  // No annex either: a file that could not be read must not be stored with the contract.
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where GUIDD='C' And FJType=1"), 0);
  EXPECT_EQ(Count("Select Count(*) From CJZTree"), 0);
  EXPECT_TRUE(Stored("Select Name From ContractHTB Where GUIDA='C-blank'").isEmpty());
}

TEST_F(ListBill, ABillThatPricesALiveVisaFeeRowIsNeitherReplacedNorDeleted) {
  Exec("Update ContractHTA Set IsHTQD='b.CJZ' Where GUIDA='C'");
  // The bill counts as used through two rows: this one ties contract C to the visa fee row qz, and
  // qz itself must be live.
  Exec("Insert Into QZZJ_EditHTQD_Tree (GUIDA, GUIDC, HTCode, IsDel) Values ('t', 'qz', 'C', 0)");
  Exec("Insert Into ContractQZB (GUIDA, IsDel) Values ('qz', 0)");
  form_->ShowContractDetail();
  {
    widgets::DialogHook hook;  // no file dialog may open
    // Both commands must refuse before they open a dialog, each with its own message.
    commands_->actHTQDImportExecute();
    commands_->actHTQDDeleteExecute();
  }
  EXPECT_EQ(Texts(), (QStringList{"签证台账-合同组价已使用本台账的预算合同清单，无法导入新的预算合同清单！",
                                  "签证台账-合同组价已使用本台账的预算合同清单，无法删除所关联的预算合同清单！"}));
  EXPECT_EQ(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'"), "b.CJZ");
  // Once the visa fee row is gone the bill is free again: the file dialog opens.
  Exec("Update ContractQZB Set IsDel=-1 Where GUIDA='qz'");
  shown_.clear();
  widgets::DialogHook hook;
  // An empty selection stands for a cancelled file dialog. That it was used shows that the refusal
  // no longer applies.
  hook.Push(widgets::DialogAnswer::Files({}));
  commands_->actHTQDImportExecute();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
}

TEST_F(ListBill, ANewContractGetsItsTwoAnnexRootFoldersOnce) {
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    // The function runs for the modal window that AddInfo opens, which here is the new ledger
    // card; the cast relies on that.
    auto& ledger = static_cast<TfmNewLedger&>(d);
    ledger.EdtNum->setText("HT-9");
    ledger.EdtName->setText("新合同");
    ledger.btnOK->click();
    return ledger.result();
  }));
  form_->AddInfo();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  const QString guid = Stored("Select GUIDA From ContractHTA Where Name='新合同' And IsDel=0");
  ASSERT_FALSE(guid.isEmpty());
  // Saving after the window has already stored the contract must not create the folders a second
  // time.
  ASSERT_TRUE(form_->SaveLists());
  EXPECT_EQ(Stored(QStringLiteral("Select group_concat(FJName, ' ') From (Select FJName From ContractFjList Where IsDel=0 And "
                                  "GUIDD='%1' And Source=3 Order By SID)").arg(guid)),
            "系统文件夹 用户文件夹");
}

// The program folder holds the built interface library, as an installation does.
class ListBillConverted : public ListBill {
 protected:
  // The program folder is redirected after the list window has been built, to a temporary folder
  // holding just the two copied libraries.
  void SetUp() override {
    ListBill::SetUp();
    savedAppDir_ = AppDir;
    AppDir = program_.path() + QChar('/');
    for (const char* library : {"QvjsJK.so", "qvnewupdate.so"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/") + QLatin1String(library), program_.filePath(QLatin1String(library))));
  }
  void TearDown() override {
    // Restored first, so closing the window and the project runs with the real program folder
    // again.
    AppDir = savedAppDir_;
    ListBill::TearDown();
  }
  // Packs the sample project into a file of the given name, with a separate ".d" folder for its
  // parts. EXPECT is used because the function returns a value.
  QString PricingProject(const QString& name) {
    const QString file = scratch_.filePath(name);
    EXPECT_TRUE(qvjsjktest::PackageProject().WritePacked(scratch_.filePath(name + ".d"), file));
    return file;
  }
  QTemporaryDir program_;
  QString savedAppDir_;
};

// Follows a pricing project through the conversion into the contract tables, then checks the same
// marks, annex and linked fee row as for a package.
TEST_F(ListBillConverted, APricingProjectIsConvertedAndLandsLikeAPackage) {
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({PricingProject("造价.GCFX")}));
  hook.Push(Press("btnOK"));
  ASSERT_TRUE(commands_->ImportBudgetBill(1)) << Texts().join('|').toStdString();
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_EQ(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'"), "造价.GCFX");
  EXPECT_EQ(Stored("Select FjJsonName From ContractHTA Where GUIDA='C'"), "造价.GCFX");
  EXPECT_EQ(Stored("Select IsHTQD From ContractHT Where GUIDA='C'"), "造价.GCFX");
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where IsDel=0 And GUIDD='C' And FJName='造价.GCFX' And GUIDC=''"), 1);
  // The converted bill: the project tree in the project's order, the priced unit's items, the
  // owner-supplied steel both in the resource summary and among the employer's materials.
  EXPECT_EQ(Stored("Select group_concat(Name||':'||Leve, ' ') From (Select * From CJZTree Where GUIDD='C' And IsDel=0 Order By AutoID)"),
            "综合楼:1 一号楼:2 建筑:3 安装:3 二号楼:2 装饰:3");
  // One line of text checks quantity, price and amount: 10 × 50 = 500. SQLite writes real numbers
  // with a decimal point when it joins them to text.
  EXPECT_EQ(Stored("Select GCL||' '||ZHDJ||' '||ZHHJ From CJZDWFBFX Where GUIDD='C' And IsDel=0 And Code='010101001' And ProID=1"),
            "10.0 50.0 500.0");
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where GUIDD='C' And IsDel=0 And ProID=1"), 3);
  EXPECT_EQ(Stored("Select group_concat(Name||':'||IsJGCL, ' ') From (Select * From CJZDWGLJHZ Where GUIDD='C' And IsDel=0 Order By AutoID)"),
            "综合工日:0 钢筋:1");
  EXPECT_EQ(Stored("Select CLName||' '||SL From CJZDWFBRTGCLJSB Where GUIDD='C' And IsDel=0"), "钢筋 0.5");
  EXPECT_EQ(Count("Select Count(*) From CJZDWDJCSXM Where GUIDD='C' And IsDel=0 And Name='脚手架' And ProID=1"), 1);
  // After an accepted import the table holds live rows only, neither staged (2) nor deleted (-1).
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where IsDel<>0"), 0);
  // The linked fee row takes the bid total and the file's kind; the contract sums its fee rows.
  EXPECT_EQ(Scalar("Select IsHTQDFY From ContractHTB Where GUIDA='C-blank'").toInt(), 1);
  EXPECT_EQ(Stored("Select FileFormat From ContractHTB Where GUIDA='C-blank'"), "GCFX");
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDA='C-blank'").toDouble(), 1500.5);
  // Bid total plus the named fee row: 1500.5 + 10 = 1510.5.
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTA Where GUIDA='C'").toDouble(), 1510.5);
  // The conversion's working folder goes; nothing of it stays beside the annexes.
  QStringList left;
  // next() moves the iterator and runs first in the condition, so fileName() and filePath() speak
  // of the same entry.
  for (QDirIterator it(annex_.Root(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
    if (it.next().contains(QLatin1String("TmpCJZ")) || it.fileName() == QLatin1String("TmpDir")) left << it.filePath();
  EXPECT_TRUE(left.isEmpty()) << left.join('|').toStdString();
}

// Argument 2 takes the bill of the current fee row. Declining the offer reads nothing; the import
// that follows marks the fee row and leaves the contract unmarked.
TEST_F(ListBill, AFeeRowsBillLeavesTheContractMarkAndAMissingOneOffersTheImport) {
  ASSERT_TRUE(form_->qryHT->Locate("GUIDA", "C-人工费"));
  answers_ = {2};  // 否
  commands_->ShowBudgetBill(2);
  EXPECT_EQ(Texts(), QStringList{"当前合同清单不存在，是否导入？"});
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({PackageFile("分包.CJZ")}));
  hook.Push(Press("btnOK"));
  // The fee row is the import's owner, so it is made current again after the declined offer.
  ASSERT_TRUE(form_->qryHT->Locate("GUIDA", "C-人工费"));
  ASSERT_TRUE(commands_->ImportBudgetBill(2));
  EXPECT_TRUE(Stored("Select IsHTQD From ContractHTA Where GUIDA='C'").isEmpty());
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractHTB Where GUIDA='C-人工费'").toDouble(), 1000000);
  // The annex is filed under the fee row's key in GUIDC, so it is told apart from the contract's
  // own annexes.
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where IsDel=0 And GUIDC='C-人工费'"), 1);
  EXPECT_GT(Count("Select Count(*) From CJZDWFBFX Where GUIDC='C-人工费' And IsDel=0"), 0);
  // Counted without an IsDel condition: no row of this bill, live or staged, may be filed under
  // the contract.
  EXPECT_EQ(Count("Select Count(*) From CJZDWFBFX Where GUIDD='C'"), 0);
}

}  // namespace

