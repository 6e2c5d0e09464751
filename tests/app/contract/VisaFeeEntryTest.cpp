// Entry of visa fee amounts: which menu items each side offers for the two modes, the name check,
// the amounts of an entry with its code, and the total a cost-data package states.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractBillCommands.h"
#include "VisaBillTestUtil.h"
#include "VisaPickAnswer.h"
#include "app/contract/uContractQZIptEpt.h"
#include "app/contract/uContractQZ_Method.h"
#include "app/contract/uContractQZ_Method_SWL.h"
#include "app/contract/uContractQZ_SelCJZInfo.h"
#include "app/contract/uContractVisaEntry.h"
#include "app/contract/uVisaFeeEntry.h"
#include "app/import/uImportXLS.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uZipFiles.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

// Works on its own copy, so a caller's list keeps its order. Sorting drops no duplicates: an item
// offered twice still makes two lists differ, while the order of the items does not.
QStringList Sorted(QStringList items) {
  items.sort();
  return items;
}

// Each entry is a path through the menu with "/" between a submenu and its item. The submenu
// itself comes first, then its three items, so one pricing submenu counts as four entries.
const QString kPricingAll = "从计价文件导入,从计价文件导入/计价文件导入,从计价文件导入/审核计价文件导入,从计价文件导入/新建计价文件导入";
// Five top-level choices, eight entries once the pricing submenu's three items are counted. It is
// built from kPricingAll during static initialisation, so it has to stay below that constant.
const QString kFive = "手动录入,从合同清单导入," + kPricingAll + ",从CJZ文件导入,从实物量文件导入";

// The comma is the separator, so a menu text used here must not contain one. Skipping empty parts
// lets an empty list mean no items rather than one nameless item.
QStringList Items(const QString& list) { return list.split(',', Qt::SkipEmptyParts); }
// Builds the entries of the change submenu: its own title, then each item with that title in
// front. Change("手动录入") gives "变更录入方式或来源,变更录入方式或来源/手动录入". An item that is already a path gains a
// level, so a pricing item ends up three levels deep.
QString Change(const QString& items) {
  QStringList out{"变更录入方式或来源"};
  for (const QString& item : Items(items)) out << "变更录入方式或来源/" + item;
  return out.join(',');
}

// Table test of VisibleEntryItems, which takes the side and both modes as arguments, so no window
// is needed. Once a side has a priced source, the expected list moves the choices into the change
// submenu and leaves out the source in use: with submitted mode 2, 从合同清单导入 is gone from it.
TEST(VisaEntryMenus, EachSideShowsTheItemsItsModesAllow) {
  struct Case {
    // side is 1 for submitted and 2 for approved; ss and sd are the entry codes of those two
    // sides. Elsewhere in these tests 0 goes with nothing entered, 1 with manual entry, 2 with the
    // contract bill, 3 with a package, 4 with quantities and 7 with the audit file.
    int side, ss, sd;
    QString visible;
  };
  const Case cases[] = {
      // Submitted side: nothing entered, a pricing file (free), the contract bill and quantities.
      {1, 0, 0, kFive},
      {1, 6, 0, kFive},
      {1, 1, 0, kFive},
      {1, 2, 0, "查看组价明细," + Change("手动录入," + kPricingAll + ",从CJZ文件导入,从实物量文件导入")},
      {1, 4, 0, "查看组价明细," + Change("手动录入,从合同清单导入," + kPricingAll + ",从CJZ文件导入")},
      // Approved side: the submitted data is offered only when the submitted side came from the bill.
      {2, 0, 0, kFive},
      {2, 2, 0, kFive + ",根据送审数据编辑"},
      {2, 7, 7, kFive},
      {2, 2, 6, kFive + ",根据送审数据编辑"},
      {2, 2, 2,
       "根据送审数据编辑," + Change("手动录入,从实物量文件导入,从CJZ文件导入," + kPricingAll + ",从合同清单导入")},
      {2, 2, 5,
       "查看组价明细," + Change("手动录入,从实物量文件导入,从CJZ文件导入," + kPricingAll + ",根据送审数据编辑")},
      {2, 1, 4,
       "查看组价明细," + Change("手动录入,从CJZ文件导入," + kPricingAll + ",从合同清单导入")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sorted(VisibleEntryItems(c.side, c.ss, c.sd)), Sorted(Items(c.visible)))
        << "side " << c.side << " ss " << c.ss << " sd " << c.sd;
}

// A package folder whose "Project" document declares the encoding its bytes are in.
void WriteProject(const QString& folder, const QString& fileName, const QString& body, const char* encoding) {
  // The body is appended after arg() has run, so a percent sign in it cannot be taken for a
  // placeholder. The declaration names the same encoding that the bytes get below.
  const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QLatin1String(encoding)) + body;
  QByteArray bytes;
  // The QByteArray makes this a comparison of text; two plain char pointers would be compared by
  // address.
  if (QByteArray(encoding) == "UTF-8") {
    bytes = text.toUtf8();
  } else {
    QStringEncoder encoder(encoding);
    bytes = encoder(text);
  }
  QFile file(QDir(folder).filePath(fileName));
  // A fatal assertion returns from this helper only, and the calling test runs on with the failure
  // recorded. gtest also demands a void return type for it. The file is flushed and closed when it
  // goes out of scope, so it can be read as soon as the helper returns.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// 数据类型 picks the section: 4 reads 招标控制价 from 招标信息, 6 reads 投标报价 from 投标信息. The first two cases
// carry both sections, so a reader that took whichever it met first would fail one of them. The
// document's name matches in any letter case, and an empty amount reads as 0, whereas "12元" is
// refused.
TEST(VisaEntryPackage, TheTotalComesFromTheTenderOrBidSectionOfTheProjectDocument) {
  using R = TPackageTotal;
  struct Case {
    const char* fileName;
    const char* encoding;
    QString body;
    TPackageTotal read;
    // The amount expected back, which is 0 for each refused document too.
    double total;
  };
  const Case cases[] = {
      {"Project", "UTF-8", "<工程 数据类型=\"4\"><招标信息 招标控制价=\"1234.5\"/><投标信息 投标报价=\"9\"/></工程>", R::Read, 1234.5},
      {"PROJECT", "GB18030", "<工程 数据类型=\"6\"><招标信息 招标控制价=\"1\"/><投标信息 投标报价=\"888.25\"/></工程>", R::Read, 888.25},
      {"project", "GBK", "<工程 数据类型=\"6\"><投标信息 投标报价=\"\"/></工程>", R::Read, 0},
      {"Project", "UTF-8", "<工程 数据类型=\"5\"><招标信息 招标控制价=\"1\"/></工程>", R::WrongKind, 0},
      {"Project", "UTF-8", "<工程 数据类型=\"4\"><投标信息 投标报价=\"1\"/></工程>", R::NoSection, 0},
      {"Project", "UTF-8", "<工程 数据类型=\"4\"><招标信息 招标控制价=\"12元\"/></工程>", R::NotANumber, 0},
      {"Other", "UTF-8", "<工程 数据类型=\"4\"><招标信息 招标控制价=\"1\"/></工程>", R::NoDocument, 0},
  };
  for (const Case& c : cases) {
    // A folder per case keeps one case's document from being found by the next; the last case
    // depends on there being no project document at all.
    QTemporaryDir dir;
    WriteProject(dir.path(), QString::fromUtf8(c.fileName), c.body, c.encoding);
    // Starts at -1, a value no case expects, so the zeros below prove that ReadPackageTotal sets
    // the total even when it refuses the document.
    double total = -1;
    EXPECT_EQ(ReadPackageTotal(dir.path(), total), c.read) << c.body.toStdString();
    EXPECT_DOUBLE_EQ(total, c.total) << c.body.toStdString();
  }
}

// The one row a workbook gives the quantity window: code 1, the quantity, unit price 10.
void OneWorkbookRow(db::MemTable& rows, const char* quantity) {
  // The fields have to be defined before CreateDataSet builds the table from them. They are text,
  // as cells are, and Name is left unset. With the price of 10, a quantity of "3" comes to 30 and
  // "5" to 50, the amounts the tests look for.
  for (const char* field : {"Code", "Name", "GCL", "Price"}) rows.AddFieldDef(field, db::FieldType::Text, 50);
  rows.CreateDataSet();
  rows.Append();
  rows.FieldByName("Code").SetValue("1");
  rows.FieldByName("GCL").SetValue(quantity);
  rows.FieldByName("Price").SetValue("10");
  rows.Post();
}

// Fixture with a contract window open on visa V, which has two fee rows: 人工 with 10 submitted and
// 8 approved, and one whose name is blank. Tests drive the entry object directly and then read the
// result back from the database.
class VisaEntryWindow : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    // The visa's tree key is its section's key with eight more digits, and the second argument
    // names the parent by that key. GUIDA ("V") and the tree key are separate identifiers: queries
    // use the first, FindNodeByKey the second.
    AddLedgerRow("S", "00000000", "00000001", 4, "一标段");
    AddLedgerRow("V", "00000001", "0000000100000001", 2, "签证一", "QZ-1");
    AddVisaFeeRow("V", "人工", 10, 8);
    // A name of three spaces, not an empty one, so the name check has to ignore blanks. The row's
    // id becomes "V-   ", which Fee() builds in the same way.
    AddVisaFeeRow("V", "   ", 0, 0);
    form_ = std::make_unique<TfmContract>();
    form_->resize(1200, 640);
    form_->show();
    // The dataset and the tree are both moved to V before ShowCurrentLedger is called. If this
    // assertion fails, SetUp ends here and gtest skips the test body, so no test meets a null
    // entry_.
    ASSERT_TRUE(form_->qryTaiList->Locate("GUIDA", "V"));
    form_->gdTaiList->SetFocusedNode(form_->gdTaiList->FindNodeByKey("0000000100000001"));
    form_->ShowCurrentLedger();
    entry_ = form_->FBillCommands->VisaEntry();
  }
  void TearDown() override {
    // The window goes first, because its queries read the project that the base class then takes
    // down. entry_ came from the window and must not be used after this.
    form_.reset();
    ContractProject::TearDown();
  }
  // Moves qryQZ to one of V's fee rows and returns false if there is none. The entry methods work
  // on the row in focus, so tests call this first, and again after each ReloadLedgers. Rows of
  // other visas are located by their full id.
  bool Fee(const QString& name) { return form_->qryQZ->Locate("GUIDA", "V-" + name); }
  // Reads the database with a statement of its own, so it shows what was saved and not what the
  // window's dataset holds. The row is fixed to V's 人工, whichever row is in focus.
  QVariant Stored(const QString& column) {
    return Scalar("Select " + column + " From ContractQZB Where GUIDA = 'V-人工'");
  }
  // Packs a project document into 签证包.CJZ and returns its path, or an empty string when zipping
  // fails. A second call overwrites both the document and the package, so a test that needs the
  // earlier bytes must read them first.
  QString PackageFile(const QString& body) {
    WriteProject(packageDir_.path(), "Project", body, "GB18030");
    const QString base = QDir(outDir_.path()).filePath("签证包");
    if (!ZipFolder(1, base, packageDir_.path(), ".CJZ")) return QString();
    return base + ".CJZ";
  }
  contracttest::ProgramFolderScope program_;
  std::unique_ptr<TfmContract> form_;
  TVisaFeeEntry* entry_ = nullptr;
  // Two folders, so that the package is not written into the folder being packed.
  QTemporaryDir packageDir_, outDir_;
};

// The name check comes before any file is asked for, and it holds for manual entry, packages and
// the audit file alike, on either side.
TEST_F(VisaEntryWindow, ARowWithoutANameRefusesEveryEntry) {
  ASSERT_TRUE(Fee("   "));
  widgets::DialogHook dialogs;  // no file dialog may open
  entry_->EnterManually(1);
  entry_->ImportPackage(2);
  entry_->ImportAuditFile();
  // Three copies of the one message, one for each call above.
  EXPECT_EQ(Texts(), QStringList(3, "费用名称不能为空！"));
  EXPECT_EQ(Scalar("Select Count(*) From ContractQZB Where SSZJMethod Is Not Null Or SDZJMethod Is Not Null").toInt(), 0);
}

// Side 2 writes the SD columns and stores its annex with Method 2. The total is rounded to cents,
// 2345.678 to 2345.68, and the difference follows as approved less submitted: 2345.68 - 10 =
// 2335.68. The submitted amount stays at 10.
TEST_F(VisaEntryWindow, APackageFillsTheChosenSideAndIsKeptAsItsAnnex) {
  ASSERT_TRUE(Fee("人工"));
  const QString file = PackageFile("<工程 数据类型=\"4\"><招标信息 招标控制价=\"2345.678\"/></工程>");
  ASSERT_FALSE(file.isEmpty());
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({file}));
  entry_->ImportPackage(2);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_EQ(Stored("SDZJMethod").toInt(), 3);
  EXPECT_EQ(Stored("SDZJFS").toString(), "从CJZ文件导入");
  EXPECT_DOUBLE_EQ(Stored("SDMoney").toDouble(), 2345.68);
  EXPECT_EQ(Stored("IsImportSD").toInt(), 1);
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), 10);
  EXPECT_DOUBLE_EQ(Stored("CEMoney").toDouble(), 2335.68);
  EXPECT_EQ(entry_->FSDMode, 3);
  EXPECT_EQ(Scalar("Select Method From ContractFjList Where GUIDC = 'V-人工' And IsDel = 0 And FjName = '签证包.CJZ'").toInt(), 2);
  // The menus show the same after the entry as after a click on the cell.
  const QStringList after = VisibleEntryItems(2, entry_->FSSMode, entry_->FSDMode);
  // The list above was taken before this call, so a mode the import left stale would show up as a
  // difference between the two.
  entry_->PrepareMenuFor(2);
  EXPECT_EQ(VisibleEntryItems(2, entry_->FSSMode, entry_->FSDMode), after);
}

// A document of type 5 is refused even though its section and amount are readable. The annex count
// has no IsDel condition, so a file that was attached and then marked deleted would be noticed as
// well.
TEST_F(VisaEntryWindow, APackageOfAnotherKindIsRefusedAndChangesNothing) {
  ASSERT_TRUE(Fee("人工"));
  const QString file = PackageFile("<工程 数据类型=\"5\"><招标信息 招标控制价=\"1\"/></工程>");
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({file}));
  entry_->ImportPackage(1);
  EXPECT_EQ(Texts(), QStringList{"文件格式错误，不是正确的招标文件或投标文件！"});
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), 10);
  EXPECT_TRUE(Stored("SSZJMethod").isNull());
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where GUIDC = 'V-人工'").toInt(), 0);
  // Nothing of the work folder stays behind.
  EXPECT_TRUE(program_.TempEntries().isEmpty()) << program_.TempEntries().join('|').toStdString();
}

// The fee rows of every visa keep their files in the ledger's one system folder: a second fee
// row taking a file of the same name gets a name of its own there, and neither that import nor a
// refused one touches the first row's file.
TEST_F(VisaEntryWindow, EveryFeeRowsFileTakesANameOfItsOwnInTheSharedFolder) {
  AddLedgerRow("V2", "00000001", "0000000100000002", 2, "签证二", "QZ-2");
  AddVisaFeeRow("V2", "人工", 1, 1);
  // The rows above went straight into the database; the window knows of the second visa only after
  // this reload.
  form_->ReloadLedgers("V");
  const QString system = AnnexSubPath("台账管理/系统文件夹");
  struct Case {
    const char* visa;
    const char* node;
    const char* fee;
    const char* total;  // 数据类型 "5" is refused
    const char* type;
  };
  // Filled by the two accepted imports, and compared with the folder only after the refused third
  // one, so damage done by any later round is caught.
  QHash<QString, QByteArray> kept;  // stored name -> the bytes imported under it
  for (const Case& c : {Case{"V", "0000000100000001", "V-人工", "100", "4"}, Case{"V2", "0000000100000002", "V2-人工", "200", "4"},
                        Case{"V2", "0000000100000002", "V2-人工", "300", "5"}}) {
    SCOPED_TRACE(c.total);
    ASSERT_TRUE(form_->qryTaiList->Locate("GUIDA", c.visa));
    form_->gdTaiList->SetFocusedNode(form_->gdTaiList->FindNodeByKey(c.node));
    form_->ShowCurrentLedger();
    ASSERT_TRUE(form_->qryQZ->Locate("GUIDA", c.fee));
    const QString file =
        PackageFile(QString("<工程 数据类型=\"%1\"><招标信息 招标控制价=\"%2\"/></工程>").arg(c.type, c.total));
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Files({file}));
    entry_->ImportPackage(1);
    // In the refused round this still finds the name from the round before, which is why only type
    // 4 rounds are recorded.
    const QString stored =
        Scalar("Select FjNewName From ContractFjList Where IsDel = 0 And GUIDC = :f", {{"f", c.fee}}).toString();
    // The bytes must be read now, since the next round packs its file under the same path.
    if (QByteArray(c.type) == "4") kept.insert(stored, annextest::FileBytes(file));
  }
  EXPECT_EQ(Texts(), QStringList{"文件格式错误，不是正确的招标文件或投标文件！"});
  // QHash gives its keys in no fixed order, hence the sorting. "(" sorts before ".", which puts
  // 签证包(2).CJZ first.
  EXPECT_EQ(Sorted(kept.keys()), (QStringList{"签证包(2).CJZ", "签证包.CJZ"}));
  for (auto it = kept.cbegin(); it != kept.cend(); ++it)
    EXPECT_EQ(annextest::FileBytes(system + "/" + it.key()), it.value()) << it.key().toStdString();
  // The first visa's fee row keeps its own total, neither the 200 taken by the second row nor the
  // refused 300.
  EXPECT_DOUBLE_EQ(Scalar("Select SSMoney From ContractQZB Where GUIDA = 'V-人工'").toDouble(), 100);
}

// Message 2094 naming a fee row of another visa reloads that row, never the row in focus.
TEST_F(VisaEntryWindow, TheAnnexWindowsReloadOfAnotherVisasFeeRowPricesThatRow) {
  AddLedgerRow("V2", "00000001", "0000000100000002", 2, "签证二", "QZ-2");
  AddVisaFeeRow("V2", "人工", 1, 1);
  // From here to the Locate on qryQZ, the focus is put on V2's fee row, so the message below names
  // a row that is not the one in focus.
  form_->ReloadLedgers("V2");
  ASSERT_TRUE(form_->qryTaiList->Locate("GUIDA", "V2"));
  form_->gdTaiList->SetFocusedNode(form_->gdTaiList->FindNodeByKey("0000000100000002"));
  form_->ShowCurrentLedger();
  ASSERT_TRUE(form_->qryQZ->Locate("GUIDA", "V2-人工"));
  // The row import is a static hook shared by all windows of this class. SetWorkbookRowImport
  // returns the earlier one, and the scope guard puts it back even when an assertion leaves the
  // test early.
  const auto previous = TfmContractQZ_Method_SWL::SetWorkbookRowImport(
      [](QWidget*, db::DataSet&, const QString&, QString&, db::MemTable& rows) {
        OneWorkbookRow(rows, "3");
        return true;
      });
  auto restore = qScopeGuard([&] { TfmContractQZ_Method_SWL::SetWorkbookRowImport(previous); });
  QDir().mkpath(AnnexSubPath("台账管理/系统文件夹"));
  const QString workbook = AnnexSubPath("台账管理/系统文件夹") + "/实物量.xls";
  // Any bytes will do, because the replaced import supplies the row without parsing the file.
  ASSERT_TRUE(annextest::WriteFileBytes(workbook, "xls"));
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Accept());
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  // The message carries the fee row's id, the side as text and the workbook's path. The event is
  // cleared first so that its other members hold nothing left over.
  event.MsgValue = "V-人工";
  event.MsgValueA = "1";
  event.MsgValueB = workbook;
  // The results are checked straight afterwards, so the reload has to finish, pricing window
  // included, before this call returns.
  SendMsgInfo(form_->Handle(), WM_CMD_FJReload, event);
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_EQ(Stored("SSZJMethod").toInt(), 4);
  // Quantity 3 at unit price 10. The row in focus, V2's, must still have its amount of 1 and no
  // method.
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), 30);
  EXPECT_TRUE(Scalar("Select SSZJMethod From ContractQZB Where GUIDA = 'V2-人工'").isNull());
  EXPECT_DOUBLE_EQ(Scalar("Select SSMoney From ContractQZB Where GUIDA = 'V2-人工'").toDouble(), 1);
}

// Each way of entry stores a code and a label that must agree: 1 with 手动录入, 7 with 从审核计价文件导入.
// Amounts are rounded to cents, so 120.004 becomes 120 and 99.995 becomes 100. After the audit
// entry the values are read from the dataset's current row, not from the database.
TEST_F(VisaEntryWindow, ManualEntryAndTheAuditFileWriteTheirCodesAndLabels) {
  ASSERT_TRUE(Fee("人工"));
  entry_->EnterManually(2);
  EXPECT_EQ(Stored("SDZJMethod").toInt(), 1);
  EXPECT_EQ(Stored("SDZJFS").toString(), "手动录入");
  // The audit file fills both sides: element 1 submitted, element 0 approved.
  WriteAuditEntry(*form_->qryQZ, 120.004, 99.995);
  EXPECT_EQ(form_->qryQZ->FieldByName("SSZJMethod").AsInteger(), 7);
  EXPECT_EQ(form_->qryQZ->FieldByName("SDZJMethod").AsInteger(), 7);
  EXPECT_DOUBLE_EQ(form_->qryQZ->FieldByName("SSMoney").AsFloat(), 120);
  EXPECT_DOUBLE_EQ(form_->qryQZ->FieldByName("SDMoney").AsFloat(), 100);
  EXPECT_EQ(form_->qryQZ->FieldByName("SSZJFS").AsString(), "从审核计价文件导入");
}

// The annex beside the visa fee grid follows the side in focus: the submitted file (Method 1),
// the approved one (2), the audit file (0) when that side came from it, else the first annex.
TEST_F(VisaEntryWindow, TheAnnexOfTheSideInFocusIsSelected) {
  // F0 belongs to the visa alone (its GUIDC is empty) but has Method 0 like the audit file FA.
  // Finding FA therefore takes the fee row's id as well as the Method.
  Exec("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, FjName, FJType, AutoID, Source, Method, IsDel) Values "
       "('F0', '', 'V', '说明.pdf', 1, 1, 3, 0, 0), ('FS', 'V-人工', 'V', '送审.GCFX', 1, 2, 3, 1, 0), "
       "('FD', 'V-人工', 'V', '审定.GCFX', 1, 3, 3, 2, 0), ('FA', 'V-人工', 'V', '审核.SGCFX', 1, 4, 3, 0, 0)");
  struct Case {
    int ss, sd;
    bool approvedColumn;
    const char* annex;
  };
  // The last case mixes the sources: the submitted side came from the audit file, yet the approved
  // column selects FD, because each column goes by its own side's mode.
  for (const Case& c : {Case{1, 1, false, "FS"}, Case{1, 1, true, "FD"}, Case{7, 7, false, "FA"}, Case{7, 7, true, "FA"},
                        Case{7, 2, true, "FD"}}) {
    SCOPED_TRACE(QString("%1/%2 %3").arg(c.ss).arg(c.sd).arg(c.approvedColumn).toStdString());
    // The modes are written behind the window's back, so it has to be reloaded. The fee row is
    // then located again.
    Exec(QString("Update ContractQZB Set SSZJMethod = %1, SDZJMethod = %2 Where GUIDA = 'V-人工'").arg(c.ss).arg(c.sd));
    form_->ReloadLedgers("V");
    ASSERT_TRUE(Fee("人工"));
    entry_->FocusVisaFeeAnnex(c.approvedColumn);
    EXPECT_EQ(form_->qryFjList->FieldByName("GUIDA").AsString(), c.annex);
  }
  // A fee row without an annex of its own: the first annex.
  ASSERT_TRUE(form_->qryQZ->Locate("GUIDA", "V-   "));
  // The blank-named row is no annex's GUIDC, so the choice falls back to F0.
  entry_->FocusVisaFeeAnnex(false);
  EXPECT_EQ(form_->qryFjList->FieldByName("GUIDA").AsString(), "F0");
}

TEST_F(VisaEntryWindow, CancelledPricingWindowsAndEntriesThatCannotRunChangeNothing) {
  ASSERT_TRUE(Fee("人工"));
  widgets::DialogHook dialogs;
  // Answers are used up in the order the dialogs open: the contract bill window first, then the
  // quantity window.
  dialogs.Push(widgets::DialogAnswer::Reject()).Push(widgets::DialogAnswer::Reject());
  entry_->ImportFromContractBill(1, 1);
  entry_->ImportQuantities(2);
  // Fatal because the next lines index both requests. It stands before the last two entries, which
  // are expected to end in a message.
  ASSERT_EQ(dialogs.Requests().size(), 2u);
  EXPECT_EQ(dialogs.Requests()[0].objectName, "TfmContractQZ_Method");
  EXPECT_EQ(dialogs.Requests()[1].objectName, "TfmContractQZ_Method_SWL");
  entry_->NewPricingFile(1);
  // No fee row has this id, so the reload stops with the second message.
  entry_->ReloadQuantities("V-none", 1, QString());
  // A new pricing file needs the budget program, which this project has not set.
  EXPECT_EQ(Texts(), (QStringList{"没有找到【澄衡三号】，请在工程设置页面重新设置！", "没有找到对应的费用项，无法重新加载！"}));
  EXPECT_TRUE(Stored("SSZJMethod").isNull());
  EXPECT_TRUE(Stored("SDZJMethod").isNull());
  EXPECT_EQ(entry_->FSSMode, 0);
}

TEST_F(VisaEntryWindow, TypedAmountsAreAmountTextsAndTheDataFilesGoThroughTheExchangeDialog) {
  ASSERT_TRUE(Fee("人工"));
  db::Query& fees = *form_->qryQZ;
  // A typed amount is rounded to cents (12.345 to 12.35), text that is no number becomes 0, and
  // surrounding blanks are ignored. The order matters: 7 is typed last and is the amount the final
  // check expects in the database.
  for (const auto& [typed, stored] : {std::pair{"12.345", 12.35}, std::pair{"abc", 0.0}, std::pair{" 7 ", 7.0}}) {
    fees.Edit();
    fees.FieldByName("SSMoney").SetText(QString::fromUtf8(typed));
    fees.Post();
    EXPECT_DOUBLE_EQ(fees.FieldByName("SSMoney").AsFloat(), stored) << typed;
  }
  widgets::DialogHook dialogs;
  // Runs inside the open dialog. Kind 2 is the approved side and direction 1 the export, in line
  // with the window title.
  dialogs.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "导出审定数据");
    EXPECT_EQ(static_cast<TfmContractQZIptEpt&>(dialog).FKind, 2);
    EXPECT_EQ(static_cast<TfmContractQZIptEpt&>(dialog).FDirection, 1);
    return int(QDialog::Rejected);
  }));
  form_->findChild<QPushButton*>("btnExportSD")->click();
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  // The save before it went in.
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), 7);
}

// Adds contract HT1 with a bill and links visa V to it, so that the pricing window has something
// to price from. The link is written to the database directly, hence the reload and the renewed
// Fee().
class VisaEntryPricing : public VisaEntryWindow {
 protected:
  void SetUp() override {
    VisaEntryWindow::SetUp();
    visabilltest::AddContractBill("HT1");
    Exec("Update ContractQZA Set GLHTID = 'HT1' Where GUIDA = 'V'");
    form_->ReloadLedgers("V");
    ASSERT_TRUE(Fee("人工"));
  }
  // Chooses the contract's bill with its first item in the pricing window and types a quantity.
  static void ChooseAndType(widgets::DialogHook& dialogs, TfmContractQZ_Method& window) {
    // Both answers are queued before the action runs, because it opens the contract chooser and
    // then the item pick without returning in between.
    dialogs.Push(widgets::DialogAnswer::Accept());  // the contract chooser, the visa's contract ticked
    dialogs.Push(visabilltest::ToggleInPick("HT1-U1", "HT1-I1"));
    ASSERT_TRUE(window.actSelHTQDExecute());
    ASSERT_EQ(window.FUnit, "HT1-U1");
    ASSERT_TRUE(window.qryFBFX->Locate("GUIDA", "HT1-I1"));
    window.qryFBFX->Edit();
    // The row stays in edit state without a Post, so it is up to the window to take the typed 4 in
    // when it is accepted.
    window.qryFBFX->FieldByName("SSGCL").SetText("4");
  }
  // Sums one side's money from the saved pricing, "SS" giving the column SSMoney. Without any rows
  // the sum is null, which IfNull turns into 0.
  double StoredTotal(const char* side) {
    return Scalar(QStringLiteral("Select IfNull(Sum(%1Money), 0) From QZZJ_EditHTQD_FYHZ Where GUIDC = 'V-人工' And "
                                 "Method = 1 And FYLB = '1001'")
                      .arg(QLatin1String(side)))
        .toDouble();
  }
};

TEST_F(VisaEntryPricing, TheContractBillPricesTheSubmittedSideAndFillsTheApprovedOneEditedFromIt) {
  // The approved side already has code 2, which makes the window fill both sides. The 77 is there
  // to be replaced by the approved sum of the new pricing.
  Exec("Update ContractQZB Set SDZJMethod = 2, SDMoney = 77 Where GUIDA = 'V-人工'");
  form_->ReloadLedgers("V");
  ASSERT_TRUE(Fee("人工"));
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Drive([&dialogs](QDialog& dialog) {
    auto& window = static_cast<TfmContractQZ_Method&>(dialog);
    EXPECT_TRUE(window.FFillBoth);
    EXPECT_EQ(window.FLinkedContract, "HT1");
    ChooseAndType(dialogs, window);
    return int(QDialog::Accepted);
  }));
  entry_->ImportFromContractBill(1, 1);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  // Without this, the comparison on the next line would also hold for two zeros.
  EXPECT_GT(StoredTotal("SS"), 0);
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), StoredTotal("SS"));
  EXPECT_DOUBLE_EQ(Stored("SDMoney").toDouble(), StoredTotal("SD"));
  EXPECT_EQ(Stored("SSZJMethod").toInt(), 2);
  EXPECT_EQ(Stored("SSZJFS").toString(), "从合同清单导入");
  EXPECT_EQ(Stored("IsImportSS").toInt(), 1);
  EXPECT_EQ(entry_->FSSMode, 2);
  EXPECT_EQ(Scalar("Select Count(*) From QZZJ_EditHTQD_FBFX Where GUIDC = 'V-人工' And Method = 1 And IsSel = 1 And "
                   "ProID = 1").toInt(), 1);
}

// An approved visa's pricing is looked at only: "查看组价明细" opens both pricing windows read-only.
TEST_F(VisaEntryPricing, AnApprovedVisaOpensItsPricingWindowsReadOnly) {
  // The approval state is kept in ContractHT under the visa's own id, while the link to its
  // contract is in ContractQZA.
  Exec("Update ContractHT Set SPState = 2 Where GUIDA = 'V'");
  form_->ReloadLedgers("V");
  ASSERT_TRUE(Fee("人工"));
  // Both start as false, so a window that never opens fails the checks at the end.
  bool billReadOnly = false, quantitiesReadOnly = false;
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    billReadOnly = static_cast<TfmContractQZ_Method&>(dialog).Applied();
    return int(QDialog::Rejected);
  }));
  dialogs.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    quantitiesReadOnly = static_cast<TfmContractQZ_Method_SWL&>(dialog).Mode() == 1;
    return int(QDialog::Rejected);
  }));
  // The modes are set on the entry object alone and the database keeps its nulls. ShowEntryDetail
  // chooses the window by them, and the last two checks show that looking writes no method.
  entry_->FSSMode = 2;  // priced from the contract bill
  entry_->ShowEntryDetail(1);
  entry_->FSDMode = 4;  // priced by quantities
  entry_->ShowEntryDetail(2);
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
  EXPECT_TRUE(billReadOnly);
  EXPECT_TRUE(quantitiesReadOnly);
  EXPECT_TRUE(Stored("SSZJMethod").isNull());
  EXPECT_TRUE(Stored("SDZJMethod").isNull());
}

TEST_F(VisaEntryPricing, AFailedSaveKeepsThePricingWindowOpenAndTheFeeRowAsItWas) {
  // The trigger makes the save fail with a database error when it inserts into this table. The
  // test then finds another pricing table, QZZJ_EditHTQD_FBFX, empty too, so no part of the
  // pricing stays behind.
  Exec("Create Trigger NoPricing Before Insert On QZZJ_EditHTQD_Tree Begin Select Raise(Abort, 'disk full'); End");
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Drive([&dialogs, this](QDialog& dialog) {
    auto& window = static_cast<TfmContractQZ_Method&>(dialog);
    ChooseAndType(dialogs, window);
    // Accepting triggers the save. When that fails, done() must leave the window open, and the
    // callback then ends the dialog as rejected.
    window.done(QDialog::Accepted);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(!Texts().isEmpty() && Texts().last().startsWith("数据保存错误！")) << Texts().join('|').toStdString();
    return int(QDialog::Rejected);
  }));
  entry_->ImportFromContractBill(1, 1);
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), 10);
  EXPECT_TRUE(Stored("SSZJMethod").isNull());
  EXPECT_EQ(Scalar("Select Count(*) From QZZJ_EditHTQD_FBFX").toInt(), 0);
}

TEST_F(VisaEntryPricing, AFailedSaveKeepsTheQuantityWindowOpenAndTheFeeRowAsItWas) {
  QTemporaryDir books;
  // Stands for a user choosing a workbook: it sets the path through the reference, creates the
  // file and supplies one row. The path matters here, as the chosen workbook must not become an
  // annex when the save fails.
  const auto previous = TfmContractQZ_Method_SWL::SetWorkbookRowImport(
      [&](QWidget*, db::DataSet&, const QString&, QString& workbook, db::MemTable& rows) {
        workbook = books.filePath("实物量.xls");
        QFile file(workbook);
        file.open(QIODevice::WriteOnly);
        file.write("xls");
        OneWorkbookRow(rows, "3");
        return true;
      });
  auto restore = qScopeGuard([&] { TfmContractQZ_Method_SWL::SetWorkbookRowImport(previous); });
  Exec("Create Trigger NoQuantities Before Insert On QZZJ_SWL_List Begin Select Raise(Abort, 'disk full'); End");
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Drive([this](QDialog& dialog) {
    auto& window = static_cast<TfmContractQZ_Method_SWL&>(dialog);
    EXPECT_TRUE(window.actImportExecute());
    window.done(QDialog::Accepted);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(!Texts().isEmpty() && Texts().last().startsWith("数据保存错误！")) << Texts().join('|').toStdString();
    return int(QDialog::Rejected);
  }));
  entry_->ImportQuantities(1);
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), 10);
  EXPECT_TRUE(Stored("SSZJMethod").isNull());
  EXPECT_EQ(Scalar("Select Count(*) From QZZJ_SWL_List").toInt(), 0);
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where GUIDC = 'V-人工' And IsDel = 0").toInt(), 0)
      << "the workbook is no annex of a price not taken";
}

TEST_F(VisaEntryPricing, QuantitiesFromAWorkbookAndTheAnnexWindowsReloadPriceTheSide) {
  QTemporaryDir books;
  QString asked;
  const auto previous = TfmContractQZ_Method_SWL::SetWorkbookRowImport(
      [&](QWidget*, db::DataSet&, const QString&, QString& workbook, db::MemTable& rows) {
        // Records the path the window passed in: empty when the user is to choose a workbook,
        // filled when a reload names one. The quantity follows from it, so 30 identifies the first
        // import and 50 the reload.
        asked = workbook;
        if (workbook.isEmpty()) workbook = books.filePath("实物量.xls");
        QFile file(workbook);
        file.open(QIODevice::WriteOnly);
        file.write("xls");
        OneWorkbookRow(rows, asked.isEmpty() ? "3" : "5");
        return true;
      });
  auto restore = qScopeGuard([&] { TfmContractQZ_Method_SWL::SetWorkbookRowImport(previous); });
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    EXPECT_TRUE(static_cast<TfmContractQZ_Method_SWL&>(dialog).actImportExecute());
    return int(QDialog::Accepted);
  }));
  entry_->ImportQuantities(1);
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), 30);
  EXPECT_EQ(Stored("SSZJMethod").toInt(), 4);
  EXPECT_EQ(Scalar("Select FjName From ContractFjList Where GUIDC = 'V-人工' And Method = 1 And IsDel = 0").toString(),
            "实物量.xls");
  // The annex window's reload reads the workbook (its annex file) it names before the window shows.
  QDir().mkpath(AnnexSubPath("台账管理/系统文件夹"));
  const QString annex = AnnexSubPath("台账管理/系统文件夹") + "/重新导入.xls";
  // Accepting is enough this time, since the reload has read the rows before the window shows.
  dialogs.Push(widgets::DialogAnswer::Accept());
  entry_->ReloadQuantities("V-人工", 2, annex);
  EXPECT_EQ(asked, annex);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_DOUBLE_EQ(Stored("SDMoney").toDouble(), 50);
  EXPECT_EQ(Stored("SDZJMethod").toInt(), 4);
  EXPECT_EQ(Scalar("Select FjName From ContractFjList Where GUIDC = 'V-人工' And Method = 2 And IsDel = 0").toString(),
            "重新导入.xls");
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), 30);
}

// Uses the import's real path, with no hook set: the quantity window opens a file choice and then
// the spreadsheet dialog. The spreadsheet dialog is cancelled, so the amount and the annex list
// must stay as they were.
TEST_F(VisaEntryPricing, TheQuantityWindowImportsThroughTheSpreadsheetDialogWithoutItsTotals) {
  QTemporaryDir books;
  const QString path = books.filePath("实物量.xls");
  {
    // The block closes the workbook before the import opens the same file.
    xls::Workbook book(path);
    xls::Sheet& sheet = book.SheetAt(0);
    sheet.SetText(0, 0, "编码");
    sheet.SetText(0, 1, "名称");
    sheet.SetText(1, 0, "1");
    sheet.SetText(1, 1, "土方");
    book.Save();
  }
  QStringList offered;
  const double before = Stored("SSMoney").toDouble();
  widgets::DialogHook dialogs;
  // The import runs within this callback, so the two answers queued after it are used while the
  // quantity window is still open.
  dialogs.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    EXPECT_FALSE(static_cast<TfmContractQZ_Method_SWL&>(dialog).actImportExecute());
    return int(QDialog::Rejected);
  }));
  dialogs.Push(widgets::DialogAnswer::Files({path}));
  dialogs.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& rowImport = static_cast<TfmImportXLS&>(dialog);
    for (rowImport.kmtField.First(); !rowImport.kmtField.Eof(); rowImport.kmtField.Next())
      offered << rowImport.kmtField.FieldByName("Name").AsString();
    return int(QDialog::Rejected);
  }));
  entry_->ImportQuantities(1);
  EXPECT_TRUE(offered.contains("Code") && offered.contains("GCL")) << offered.join(',').toStdString();
  EXPECT_FALSE(offered.contains("HJ") || offered.contains("FYHJ")) << "the totals take no part in the import";
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_DOUBLE_EQ(Stored("SSMoney").toDouble(), before);
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where GUIDC = 'V-人工' And IsDel = 0").toInt(), 0);
}

// Checks the wiring from the menu actions to the entry methods. The expected names are matched as
// they stand: the submitted menu's manual entry is Menu_SDLR, the approved one's Menu_SDSDLR.
TEST_F(VisaEntryWindow, EachMenuItemRunsItsEntryAndTheSubmenusHoldTheirItems) {
  ASSERT_TRUE(Fee("人工"));
  const auto action = [](QMenu* menu, const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); };
  const struct {
    QMenu* menu;
    const char* pricing;     // the pricing-file submenu
    const char* change;      // the change submenu
    const char* manual;      // manual entry, at the top and inside the change submenu
    const char* method;      // the side's method column
  } sides[] = {{entry_->pmQZSS, "Menu_SSGCFX", "Menu_SSBG", "Menu_SDLR", "SSZJMethod"},
               {entry_->pmQZSD, "Menu_SDGCFX", "Menu_SDBG", "Menu_SDSDLR", "SDZJMethod"}};
  for (const auto& side : sides) {
    SCOPED_TRACE(side.pricing);
    QAction* pricing = action(side.menu, side.pricing);
    ASSERT_TRUE(pricing && pricing->menu());
    QStringList items;
    for (QAction* a : pricing->menu()->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{"计价文件导入", "审核计价文件导入", "新建计价文件导入"}));
    QAction* change = action(side.menu, side.change);
    ASSERT_TRUE(change && change->menu());
    items.clear();
    for (QAction* a : change->menu()->actions()) items << a->text();
    EXPECT_FALSE(items.contains("查看组价明细"));
    EXPECT_FALSE(items.contains("变更录入方式或来源"));
    EXPECT_TRUE(items.contains("手动录入"));
    // Both manual entries write the side's method.
    for (const QString& name : {QString::fromUtf8(side.manual), QString::fromUtf8(side.manual) + "1"}) {
      // Both methods are cleared before each trigger, so the 1 found afterwards was written by
      // this action and not by the one before.
      Exec(QStringLiteral("Update ContractQZB Set SSZJMethod=Null, SDZJMethod=Null"));
      form_->ReloadLedgers("V");
      ASSERT_TRUE(Fee("人工"));
      QAction* manual = side.menu->findChild<QAction*>(name);
      ASSERT_TRUE(manual) << name.toStdString();
      manual->trigger();
      EXPECT_EQ(Stored(side.method).toInt(), 1) << name.toStdString();
    }
  }
}

TEST_F(VisaEntryWindow, TheMenuActionsFollowTheModes) {
  entry_->FSSMode = 2;
  entry_->FSDMode = 0;
  entry_->UpdateEntryMenus(2);
  // Gives false for a hidden action and also for a name the menu does not have, so a misspelt name
  // would satisfy an expectation of false.
  const auto shown = [](QMenu* menu, const char* name) {
    auto* action = menu->findChild<QAction*>(QLatin1String(name));
    return action && action->isVisible();
  };
  EXPECT_TRUE(shown(entry_->pmQZSD, "Menu_SDHTQD_SS"));
  EXPECT_FALSE(shown(entry_->pmQZSD, "Menu_SDZJMX"));
  entry_->UpdateEntryMenus(1);
  EXPECT_TRUE(shown(entry_->pmQZSS, "Menu_ZJMX"));
  EXPECT_FALSE(shown(entry_->pmQZSS, "Menu_SSCJZ"));
  // Submenus show at their place, and their items inside them.
  struct Case {
    int ss, sd, side;
    const char* name;
    bool visible;
  };
  // Names ending in "1" are the copies inside the change submenu. With modes 2/0 on side 1,
  // Menu_SSBG shows along with its pricing items, but Menu_SSHTQD1 does not, because the contract
  // bill is already the source.
  for (const Case& c : {Case{0, 0, 1, "Menu_SSGCFX", true}, Case{0, 0, 1, "Menu_SSGCFX_A", true},
                        Case{0, 0, 2, "Menu_SDGCFX", true}, Case{0, 0, 1, "Menu_SSBG", false},
                        Case{2, 0, 1, "Menu_SSBG", true}, Case{2, 0, 1, "Menu_SSGCFX1", true},
                        Case{2, 0, 1, "Menu_SSGCFX_B1", true}, Case{2, 0, 1, "Menu_SSHTQD1", false},
                        Case{2, 5, 2, "Menu_SDBG", true}, Case{2, 5, 2, "Menu_SDHTQD_SS1", true}}) {
    entry_->FSSMode = c.ss;
    entry_->FSDMode = c.sd;
    entry_->UpdateEntryMenus(c.side);
    EXPECT_EQ(shown(c.side == 1 ? entry_->pmQZSS : entry_->pmQZSD, c.name), c.visible)
        << c.name << " modes " << c.ss << "/" << c.sd;
  }
}

}  // namespace
