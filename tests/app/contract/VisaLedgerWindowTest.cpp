// The visa ledger window: the visas of a ledger with their fee rows and amounts, placeholders that
// are never stored, deletion with everything behind a visa, the applied lock, the method menus of
// a fee row's sides and the pricing from a cost-data package or by quantities; and the
// correspondence ledger beside it.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uContractForms.h"
#include "app/contract/uContractQZ.h"
#include "app/contract/uContractQZIptEpt.h"
#include "app/contract/uContractQZ_Method_SWL.h"
#include "app/contract/uVisaExchangeFile.h"
#include "app/contract/uContractWLHJ.h"
#include "app/contract/uVisaFeeEntry.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uZipFiles.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/zip/Unpack.h"
#include "tests/support/ModulePageHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace ledgertest;

void AddVisa(const QString& guid, const QString& code, const QString& name, const QString& ledger = QString(),
             int applied = 0) {
  dmData().ConJS.Execute("Insert Into ContractQZA (GUIDA, GUIDB, Code, Name, IsApply, IsDel) Values (:g, :l, :c, :n, :a, 0)",
                         {{"g", guid}, {"l", ledger}, {"c", code}, {"n", name}, {"a", applied}});
}

class VisaLedger : public contracttest::ContractProject {
 protected:
  void Open(const QString& ledger = QString()) {
    form_ = std::make_unique<TfmContractQZ>();
    form_->RecordGUID = ledger;
    form_->resize(1200, 700);
    form_->show();
  }
  void TearDown() override {
    form_.reset();
    if (host_) {
      SetModuleFormHost(nullptr);
      CreateModuleFormList();
      host_.reset();
    }
    ContractProject::TearDown();
  }
  // The visa ledger opened from the ledger menu on the main window's ledger page (a second time:
  // the same window, told it is shown again), with visa V focused.
  TfmContractQZ* OpenOnPage() {
    if (!host_) {
      RegisterContractQZForm();
      CreateModuleFormList();
      host_.emplace(QStringLiteral("tsTZGL_New"), 1, QSize(1200, 700));
      SetModuleFormHost(&*host_);
      host_->tabs.show();
    }
    auto* visas = dynamic_cast<TfmContractQZ*>(OpenModuleForm("签证台账", "TfmContractQZ", "台账管理", 4, 2, 0, 0, 0, QString()));
    if (visas && visas->qryList->Locate("GUIDA", "V")) visas->ShowDetail();
    return visas;
  }
  // A cell of the grid's row given the text as its editor hands it over.
  static void Type(widgets::GridView& grid, int row, const char* field, const QString& text) {
    const QModelIndex cell = grid.CellIndex(row, grid.ColumnByFieldName(QLatin1String(field)));
    ASSERT_TRUE(grid.CellEditable(cell)) << field;
    ASSERT_TRUE(grid.ItemModel()->setData(cell, text, Qt::EditRole)) << field;
  }
  void Focus(const QString& visa) {
    ASSERT_TRUE(form_->qryList->Locate("GUIDA", visa));
    form_->ShowDetail();
  }
  bool Fee(const QString& guid) { return form_->qryQZB->Locate("GUIDA", guid); }
  QVariant Stored(const QString& sql) { return Scalar(sql); }
  QString VisaItem(QMenu* menu, const char* name) {
    auto* action = menu->findChild<QAction*>(QLatin1String(name));
    return action ? action->text() : QString();
  }
  std::unique_ptr<TfmContractQZ> form_;
  std::optional<testsupport::ModulePageHost> host_;
};

TEST_F(VisaLedger, TheAmountsOfAVisaAreItsApprovedFeeAmountsAndBlankRowsAreNeverStored) {
  AddVisa("V", "QZ-1", "签证一");
  AddVisaFeeRow("V", "Labour", 0, 0);
  Open();
  Focus("V");
  ASSERT_TRUE(Fee("V-Labour"));
  db::Query& fees = *form_->qryQZB;
  fees.Edit();
  fees.FieldByName("SSMoney").SetText("1000");
  fees.FieldByName("SDMoney").SetText("950.004");
  fees.Post();
  form_->SumFeeRows();
  EXPECT_DOUBLE_EQ(fees.FieldByName("CEMoney").AsFloat(), -50);
  EXPECT_DOUBLE_EQ(form_->qryList->FieldByName("Money").AsFloat(), 950);
  // A second row may not take the first one's name in another letter case.
  form_->AddFeeRow();
  fees.Edit();
  fees.FieldByName("FYName").SetText(" LABOUR ");
  fees.Post();
  EXPECT_EQ(Texts(), QStringList{"当前费用已存在！"});
  EXPECT_EQ(fees.FieldByName("FYName").AsString(), "");
  // "保存数据" writes the visa's amounts and the named fee row, no blank row.
  form_->actSaveData->trigger();
  EXPECT_DOUBLE_EQ(Stored("Select Money From ContractQZA Where GUIDA = 'V'").toDouble(), 950);
  EXPECT_DOUBLE_EQ(Stored("Select CEMoney From ContractQZB Where GUIDA = 'V-Labour'").toDouble(), -50);
  EXPECT_EQ(Stored("Select Count(*) From ContractQZB").toInt(), 1);
}

TEST_F(VisaLedger, AnEmptyLedgerShowsTenPlaceholdersThatNoSaveStores) {
  Open("L1");
  EXPECT_EQ(form_->qryList->RecordCount(), 10);
  EXPECT_FALSE(form_->btnFYAdd->isEnabled());
  form_->actSaveData->trigger();
  form_->Save();
  EXPECT_EQ(Stored("Select Count(*) From ContractQZA").toInt(), 0);
  EXPECT_EQ(Stored("Select Count(*) From ContractQZB").toInt(), 0);
}

// On the ledger page of the main window, the visa ledger opened from the ledger menu beside the
// contract ledger: the statuses chosen in its list go in with the main save, the blank fee rows
// of a visa without any do not.
TEST_F(VisaLedger, TheMainSaveOfTheLedgerPageWritesTheStatusesChosenInTheList) {
  AddVisa("V", "QZ-1", "签证一");
  TfmContractQZ* visas = OpenOnPage();
  ASSERT_NE(visas, nullptr);
  // The list's status cells as their drop-downs hand the choice over.
  const int row = visas->qryList->RecNo() - 1;
  for (const auto& [field, value] : {std::pair{"QRZT", "已签认"}, std::pair{"BSJZ", "审核中"}})
    ASSERT_NO_FATAL_FAILURE(Type(*visas->gdListView, row, field, QString::fromUtf8(value)));
  ModuleWindowHandles = {};  // whatever handles the main window keeps
  NotifyActiveModuleWindow();
  EXPECT_EQ(Stored("Select QRZT From ContractQZA Where GUIDA = 'V'").toString(), "已签认");
  EXPECT_EQ(Stored("Select BSJZ From ContractQZA Where GUIDA = 'V'").toString(), "审核中");
  EXPECT_EQ(Stored("Select Count(*) From ContractQZB Where GUIDB = 'V'").toInt(), 0) << "blank fee rows stay unsaved";
}

// A contract renamed in the contract ledger makes the ledger windows read their rows again: what
// the visa ledger's list held unsaved goes in first, not lost.
TEST_F(VisaLedger, ARenamedContractReloadsTheLedgerWithoutLosingWhatItsListHeld) {
  AddVisa("V", "QZ-1", "签证一");
  Exec("Update ContractQZA Set GLHTID = 'HT', GLHT = '合同一' Where GUIDA = 'V'");
  TfmContractQZ* visas = OpenOnPage();
  ASSERT_NE(visas, nullptr);
  ASSERT_NO_FATAL_FAILURE(Type(*visas->gdListView, visas->qryList->RecNo() - 1, "QRZT", QStringLiteral("已签认")));
  ASSERT_TRUE(RenameContractInModules("HT", "合同甲"));
  EXPECT_EQ(Stored("Select QRZT From ContractQZA Where GUIDA = 'V'").toString(), "已签认");
  EXPECT_EQ(Stored("Select GLHT From ContractQZA Where GUIDA = 'V'").toString(), "合同甲");
  ASSERT_TRUE(visas->qryList->Locate("GUIDA", "V"));
  EXPECT_EQ(visas->qryList->FieldByName("QRZT").AsString(), "已签认");
  EXPECT_EQ(visas->qryList->FieldByName("GLHT").AsString(), "合同甲");
}

// The contract list beside it on the ledger page stores a visa's fee amount; the visa ledger shown
// again works on the amount stored, so its total saved next is the sum of what is stored.
TEST_F(VisaLedger, ShownAgainTheLedgerWorksOnTheFeeAmountsAnotherWindowStored) {
  AddVisa("V", "QZ-1", "签证一");
  AddVisaFeeRow("V", "人工", 100, 100);
  AddVisaFeeRow("V", "材料", 10, 10);
  Exec("Update ContractQZB Set SSZJFS = '手动录入', SDZJFS = '手动录入', SSZJMethod = 1, SDZJMethod = 1");
  Exec("Insert Into ContractTZGNBtn (GUIDA, AutoID, Name, Type, Position, IsDel) Values ('CL1', 1, '现场签证', 1, 2, 0)");
  TfmContractQZ* visas = OpenOnPage();
  ASSERT_NE(visas, nullptr);
  Exec("Update ContractQZB Set SDMoney = 200 Where GUIDA = 'V-人工'");  // the other window's save
  ASSERT_EQ(OpenOnPage(), visas);
  // The custom ledgers of its bar are still at hand (the exchange dialog offers them).
  EXPECT_TRUE(visas->qryTZGL->Active() && visas->qryTZGL->Locate("GUIDA", "CL1"));
  ASSERT_TRUE(visas->qryQZB->Locate("GUIDA", "V-材料"));
  ASSERT_NO_FATAL_FAILURE(Type(*visas->gdListQZB, visas->qryQZB->RecNo() - 1, "SDMoney", QStringLiteral("20")));
  QCoreApplication::processEvents();
  ASSERT_TRUE(visas->Save());
  EXPECT_DOUBLE_EQ(Stored("Select SDMoney From ContractQZB Where GUIDA = 'V-人工'").toDouble(), 200);
  EXPECT_DOUBLE_EQ(Stored("Select Money From ContractQZA Where GUIDA = 'V'").toDouble(), 220);
}

// What the list held when its project was closed without a save never goes into the project that
// is opened next (here the same file again), whose notice makes the window read its rows.
TEST_F(VisaLedger, EditsLeftInAClosedProjectAreNotWrittenByTheNextOnesNotice) {
  AddVisa("V", "QZ-1", "签证一");
  Open();
  Focus("V");
  ASSERT_NO_FATAL_FAILURE(Type(*form_->gdListView, form_->qryList->RecNo() - 1, "QRZT", QStringLiteral("已签认")));
  const QString file = dmData().ConJS.Path();
  dmData().ConJS.Close();
  dmData().ConJS.Open(file);
  TMsgInfoEvent notice;
  ClearMsgInfoEvent(notice);
  notice.MsgType = MSG_PROJECTCHANGED;
  form_->DoMsgInfo(notice);
  EXPECT_EQ(Stored("Select IfNull(QRZT, '') From ContractQZA Where GUIDA = 'V'").toString(), "");
  ASSERT_TRUE(form_->qryList->Locate("GUIDA", "V"));
  EXPECT_EQ(form_->qryList->FieldByName("QRZT").AsString(), "");
}

TEST_F(VisaLedger, TheReportProgressOffersTheTextsTheContractLedgerStores) {
  AddVisa("V1", "QZ-1", "签证一", "L1");
  Exec("Update ContractQZA Set BSJZ = '审批中' Where GUIDA = 'V1'");
  Open("L1");
  const widgets::GridColumn* column = form_->gdListView->ColumnByFieldName("BSJZ");
  ASSERT_TRUE(column);
  EXPECT_EQ(column->Properties().items, (QStringList{"未审核", "审核中", "已通过"}));
  EXPECT_EQ(form_->qryList->FieldByName("BSJZ").AsString(), "审批中") << "another stored value is shown as it is";
}

TEST_F(VisaLedger, AVisaOfTheLedgerShowsItsOwnFeeRowsAndANewOneThreeBlankOnes) {
  AddVisa("V1", "QZ-1", "签证一", "L1");
  AddVisa("V2", "QZ-2", "签证二", "L1");
  AddVisa("V3", "QZ-3", "其他台账的签证", "L2");
  AddVisaFeeRow("V1", "人工", 1, 1);
  Open("L1");
  EXPECT_EQ(form_->qryList->RecordCount(), 2);
  Focus("V1");
  EXPECT_EQ(form_->qryQZB->RecordCount(), 1);
  Focus("V2");
  EXPECT_EQ(form_->qryQZB->RecordCount(), 3);
  form_->Save();
  EXPECT_EQ(Stored("Select Count(*) From ContractQZB").toInt(), 1);
}

TEST_F(VisaLedger, DeletingAVisaTakesItsFeeRowsWithTheirPricingAnnexesAndBillRows) {
  AddVisa("V1", "QZ-1", "签证一");
  AddVisa("V2", "QZ-2", "签证二");
  AddVisaFeeRow("V2", "人工", 1, 1);
  Exec("Insert Into QZZJ_EditHTQD_FBFX (GUIDA, GUIDC, Method, IsDel) Values ('P1', 'V2-人工', 1, 0), ('P2', 'V2-人工', 2, 0)");
  Exec("Insert Into QZZJ_SWL_List (GUIDA, GUIDB, Method, IsDel) Values ('Q1', 'V2-人工', 1, 0)");
  Exec("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, FJType, Source, IsDel, Method) Values "
       "('A1', 'V2-人工', 'V2', 1, 4, 0, 1)");
  Exec("Insert Into CJZTree (GUIDA, GUIDC, IsDel) Values ('B1', 'V2-人工', 0)");
  Open();
  Focus("V2");
  answers_ = {1};
  form_->DeleteInfo();
  EXPECT_EQ(Texts(), QStringList{"确实删除当前<签证二>签证？"});
  for (const auto& [table, key] : {std::pair{"ContractQZA", "V2"}, std::pair{"ContractQZB", "V2-人工"},
                                   std::pair{"QZZJ_EditHTQD_FBFX", "P1"}, std::pair{"QZZJ_EditHTQD_FBFX", "P2"},
                                   std::pair{"QZZJ_SWL_List", "Q1"}, std::pair{"ContractFjList", "A1"},
                                   std::pair{"CJZTree", "B1"}})
    EXPECT_EQ(Stored(QStringLiteral("Select IsDel From %1 Where GUIDA = '%2'").arg(table, key)).toInt(), -1)
        << table << " " << key;
  EXPECT_EQ(Stored("Select IsDel From ContractQZA Where GUIDA = 'V1'").toInt(), 0);
  // The last visa went: the new last row is focused.
  EXPECT_EQ(form_->qryList->FieldByName("GUIDA").AsString(), "V1");
}

// "删除" under the fee rows, or a fee name emptied: the fee row goes at once with its pricing rows
// and annexes, so the project never holds a live fee row whose pricing is gone (as it would when
// the window is then closed without a save); the visa's total follows.
TEST_F(VisaLedger, ADeletedFeeRowGoesAtOnceWithItsPricingAndTheVisasTotalFollows) {
  for (const bool byName : {false, true}) {
    SCOPED_TRACE(byName ? "name emptied" : "删除");
    Exec("Delete From ContractQZA");
    Exec("Delete From ContractQZB");
    Exec("Delete From QZZJ_EditHTQD_FBFX");
    Exec("Delete From ContractFjList");
    AddVisa("V", "QZ-1", "签证一");
    AddVisaFeeRow("V", "人工", 100, 90);
    AddVisaFeeRow("V", "材料", 10, 9);
    Exec("Update ContractQZA Set Money = 99 Where GUIDA = 'V'");
    Exec("Insert Into QZZJ_EditHTQD_FBFX (GUIDA, GUIDC, Method, IsDel) Values ('P1', 'V-人工', 1, 0)");
    Exec("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, FJType, Source, IsDel, Method) Values "
         "('A1', 'V-人工', 'V', 1, 4, 0, 1)");
    Open();
    Focus("V");
    ASSERT_TRUE(Fee("V-人工"));
    widgets::GridView& fees = *form_->gdListQZB;
    const int row = form_->qryQZB->RecNo() - 1;
    if (byName) {
      ASSERT_NO_FATAL_FAILURE(Type(fees, row, "FYName", QString()));
      QCoreApplication::processEvents();
    } else {
      fees.SetFocusedRow(row);
      fees.SelectRows({row});
      form_->btnFYDelete->click();
    }
    EXPECT_EQ(Stored("Select IsDel From ContractQZB Where GUIDA = 'V-人工'").toInt(), -1);
    EXPECT_EQ(Stored("Select IsDel From QZZJ_EditHTQD_FBFX Where GUIDA = 'P1'").toInt(), -1);
    EXPECT_EQ(Stored("Select IsDel From ContractFjList Where GUIDA = 'A1'").toInt(), -1);
    EXPECT_EQ(Stored("Select IsDel From ContractQZB Where GUIDA = 'V-材料'").toInt(), 0);
    EXPECT_DOUBLE_EQ(Stored("Select Money From ContractQZA Where GUIDA = 'V'").toDouble(), 9);
    form_.reset();
  }
}

// Fee rows stored meanwhile by an import or another window take numbers; a fee row added after the
// ledger read its rows again takes the next one over the whole table, never one already used (it
// names the fee row's annexes and pricing files).
TEST_F(VisaLedger, AFeeRowAddedAfterAReloadTakesANumberNoStoredFeeRowHas) {
  AddVisa("V", "QZ-1", "签证一");
  AddVisa("W", "QZ-2", "签证二");
  AddVisaFeeRow("V", "人工", 1, 1);
  Exec("Update ContractQZB Set AutoID = 1");
  Open();
  // The numbers the window would give next are taken meanwhile.
  const int next = form_->FFeeCounter;
  for (int i = 0; i < 6; ++i)
    Exec(QString("Insert Into ContractQZB (GUIDA, GUIDB, FYName, AutoID, IsDel) Values ('W-%1', 'W', '导入的%1', %2, 0)")
             .arg(i)
             .arg(next + i));
  TMsgInfoEvent notice;
  ClearMsgInfoEvent(notice);
  notice.MsgType = MSG_PROJECTCHANGED;  // what the exchange dialog sends after an import
  form_->DoMsgInfo(notice);
  Focus("V");
  form_->btnFYAdd->click();
  // Every row the window made meanwhile (the one added, blank ones of other visas) is named and saved.
  db::Query& fees = *form_->qryQZB;
  fees.SetFiltered(false);
  for (fees.First(); !fees.Eof(); fees.Next())
    if (fees.FieldByName("SID").IsNull()) {
      fees.Edit();
      fees.FieldByName("FYName").SetAsString("新的" + fees.FieldByName("GUIDA").AsString());
      fees.Post();
    }
  ASSERT_TRUE(form_->Save());
  EXPECT_GT(Stored("Select Count(*) From ContractQZB Where FYName Like '新的%'").toInt(), 0);
  EXPECT_EQ(Stored("Select Count(*) From (Select AutoID From ContractQZB Group By AutoID Having Count(*) > 1)").toInt(), 0);
}

TEST_F(VisaLedger, AnAppliedVisaIsLockedAndTheFilterButtonsSetItsMark) {
  AddVisa("V", "QZ-1", "签证一");
  AddVisaFeeRow("V", "人工", 1, 1);
  Open();
  Focus("V");
  form_->btnFilter->click();
  EXPECT_EQ(Stored("Select IsApply From ContractQZA Where GUIDA = 'V'").toInt(), 1);
  EXPECT_FALSE(form_->btnEditTai->isEnabled());
  EXPECT_FALSE(form_->btnFYAdd->isEnabled());
  QAction* manual = form_->pmSS->findChild<QAction*>("Menu_SSLR");
  ASSERT_TRUE(manual);
  EXPECT_FALSE(manual->isEnabled());
  EXPECT_TRUE(form_->pmSS->findChild<QAction*>("Menu_SSZJMX")->isEnabled());
  // Neither the commands nor the messages of the base edit or delete it.
  form_->DeleteInfo();
  form_->EditInfo();
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_EQ(Stored("Select IsDel From ContractQZA Where GUIDA = 'V'").toInt(), 0);
  form_->btnUnFilter->click();
  EXPECT_EQ(Stored("Select IsApply From ContractQZA Where GUIDA = 'V'").toInt(), 0);
  EXPECT_TRUE(form_->btnFYAdd->isEnabled());
}

TEST_F(VisaLedger, DeletingTheCustomLedgerChecksItsVisasAndTakesThemAlong) {
  Exec("Insert Into ContractTZGNBtn (GUIDA, AutoID, Name, Type, Position, IsDel) Values ('L1', 1, '变更签证', 1, 2, 0)");
  AddVisa("V1", "QZ-1", "签证一", "L1", 1);
  AddVisa("V2", "QZ-2", "签证二", "L1");
  Open("L1");
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  SendMsgInfo(form_->Handle(), WM_CMD_DelTZLB, event);
  EXPECT_EQ(Texts(), QStringList{"当前自定义台账已有明细台账被应用，删除失败！"});
  EXPECT_EQ(Stored("Select IsDel From ContractTZGNBtn Where GUIDA = 'L1'").toInt(), 0);
  Exec("Update ContractQZA Set IsApply = 0");
  shown_.clear();
  answers_ = {1};
  SendMsgInfo(form_->Handle(), WM_CMD_DelTZLB, event);
  EXPECT_EQ(Texts(), QStringList{"确定删除当前自定义台账？"});
  EXPECT_EQ(Stored("Select IsDel From ContractTZGNBtn Where GUIDA = 'L1'").toInt(), -1);
  EXPECT_EQ(Stored("Select Count(*) From ContractQZA Where GUIDB = 'L1' And IsDel = -1").toInt(), 2);
}

// "导出送审数据" of the visa ledger: the visas made in the chosen ledger, which have no row of the
// contract ledger tree, are listed and written, with an empty category where they have none.
TEST_F(VisaLedger, TheExchangeFileOfTheLedgerCarriesTheVisasMadeInIt) {
  contracttest::ProgramFolderScope program;
  annextest::AnnexFolderScope annex;
  QTemporaryDir out;
  Exec("Insert Into ContractTZGNBtn (GUIDA, AutoID, Name, Type, Position, IsDel) Values ('L1', 1, '变更签证', 1, 2, 0)");
  AddVisa("V1", "QZ-1", "签证一");
  AddVisa("V2", "QZ-2", "签证二", "L1");
  AddVisaFeeRow("V1", "人工", 10, 9);
  // One of the standard ledger with a ledger row whose category is gone; one below a contract.
  AddVisa("V3", "QZ-3", "签证三");
  Exec("Insert Into ContractHT (GUIDA, Parent, DataID, Level, TaiType, Name, Code, FYTaiTypeGUID, IsDel) Values "
       "('V3', '', '00000001', 0, 2, '签证三', 'QZ-3', 'gone', 0), "
       "('V4', '00000001', '0000000100000001', 1, 2, '签证四', 'QZ-4', '', 0)");
  AddVisa("V4", "QZ-4", "签证四");
  Open();
  const QString file = QDir(out.path()).filePath("送审");
  QStringList listed, kinds;
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& page = static_cast<TfmContractQZIptEpt&>(dialog);
    for (int i = 0; i < page.ExportType->count(); ++i) kinds << page.ExportType->itemText(i);
    auto codes = [&page] {
      QStringList codes;
      for (page.kmtExport.First(); !page.kmtExport.Eof(); page.kmtExport.Next())
        codes << page.kmtExport.FieldByName("Code").AsString();
      return codes;
    };
    page.ExportType->setCurrentIndex(page.ExportType->findText("变更签证"));
    listed << codes();
    page.ExportType->setCurrentIndex(page.ExportType->findText("签证台账"));
    listed << codes();
    page.chkAll->setChecked(true);
    dialogs.Push(widgets::DialogAnswer::Files({file}));
    page.Confirm();
    return dialog.result();
  }));
  form_->findChild<QPushButton*>("btnExportSS")->click();
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
  EXPECT_EQ(kinds, (QStringList{"签证台账", "变更签证"}));
  EXPECT_EQ(listed, (QStringList{"QZ-2", "QZ-1", "QZ-3"}));
  EXPECT_EQ(Texts(), QStringList{"导出成功！"});

  QTemporaryDir unpacked;
  ASSERT_TRUE(zip::Unpack(file + ".JSTZS", unpacked.path()));
  pugi::xml_document document;
  ASSERT_EQ(visaexchange::LoadProject(unpacked.path(), 1, document), visaexchange::TLoadResult::Loaded);
  QStringList written;
  for (const visaexchange::TFileRecord& record : visaexchange::FileRecords(document.document_element()))
    written << record.code;
  EXPECT_EQ(written, (QStringList{"QZ-1", "QZ-3"}));
  for (const pugi::xml_node& record : document.document_element().children(visaexchange::kRecord))
    EXPECT_EQ(visaexchange::AttributeText(record, "FYTaiTypeName"), "");
  EXPECT_EQ(visaexchange::AttributeText(document.document_element().child(visaexchange::kFee), "FYName"), "人工");
}

TEST(VisaMethodMenus, EachSideShowsTheMethodsItsStateAllows) {
  const QString five = "手动录入,从合同清单导入,从计价文件导入,从CJZ文件导入,从实物量文件导入";
  const auto change = [](const QString& items) {
    QStringList out{"变更录入方式或来源"};
    for (const QString& item : items.split(',', Qt::SkipEmptyParts)) out << "变更录入方式或来源/" + item;
    return out.join(',');
  };
  struct Case {
    int side, ss, sd;
    QString visible;
  };
  const Case cases[] = {
      {1, 0, 0, five},
      {1, 1, 0, five},
      {1, 3, 0, five},
      {1, 2, 0, "查看组价明细," + change("手动录入,从计价文件导入,从CJZ文件导入,从实物量文件导入")},
      {1, 4, 0, "查看组价明细," + change("手动录入,从合同清单导入,从计价文件导入,从CJZ文件导入")},
      {2, 0, 0, five},
      {2, 2, 0, five + ",根据送审数据编辑"},
      {2, 2, 6, five + ",根据送审数据编辑"},
      {2, 2, 2, "根据送审数据编辑," + change("手动录入,从合同清单导入,从计价文件导入,从CJZ文件导入,从实物量文件导入")},
      {2, 2, 5, "查看组价明细," + change("手动录入,从计价文件导入,从CJZ文件导入,从实物量文件导入,根据送审数据编辑")},
      {2, 1, 4, "查看组价明细," + change("手动录入,从合同清单导入,从计价文件导入,从CJZ文件导入")},
      {2, 4, 1, five},
  };
  for (const Case& c : cases) {
    QStringList got = VisibleMethodItems(c.side, c.ss, c.sd);
    QStringList want = c.visible.split(',');
    got.sort();
    want.sort();
    EXPECT_EQ(got, want) << "side " << c.side << " ss " << c.ss << " sd " << c.sd;
  }
  // The codes the contract ledger writes for its pricing files count as a pricing file.
  EXPECT_EQ(VisaMethodState(veAuditFile), vePricingFile);
  EXPECT_EQ(VisaMethodState(veNewPricingFile), vePricingFile);
  EXPECT_EQ(VisaMethodState(0), 0);
}

class VisaLedgerPricing : public VisaLedger {
 protected:
  void SetUp() override {
    VisaLedger::SetUp();
    AddVisa("V", "QZ-1", "签证一");
    AddVisaFeeRow("V", "人工", 1, 1);
    Open();
    Focus("V");
    ASSERT_TRUE(Fee("V-人工"));
  }
  QVariant Column(const char* column) {
    return Stored(QStringLiteral("Select %1 From ContractQZB Where GUIDA = 'V-人工'").arg(QLatin1String(column)));
  }
  QString Package(const QString& body) {
    QFile file(QDir(package_.path()).filePath("Project"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body).toUtf8());
    file.close();
    const QString base = QDir(out_.path()).filePath("签证包");
    EXPECT_TRUE(ZipFolder(1, base, package_.path(), ".CJZ"));
    return base + ".CJZ";
  }
  contracttest::ProgramFolderScope program_;
  QTemporaryDir package_, out_;
};

TEST_F(VisaLedgerPricing, ATenderPackagePricesTheSideAndBecomesItsAnnex) {
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({Package("<工程 数据类型=\"4\"><招标信息 招标控制价=\"123.456\"/></工程>")}));
  form_->PriceFeeFromCJZ(1);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_DOUBLE_EQ(Column("SSMoney").toDouble(), 123.46);
  EXPECT_EQ(Column("SSZJMethod").toInt(), 3);
  EXPECT_EQ(Column("SSZJFS").toString(), "从CJZ文件导入");
  EXPECT_EQ(Column("IsImportSS").toInt(), 1);
  EXPECT_EQ(Stored("Select Count(*) From ContractFjList Where GUIDC = 'V-人工' And Source = 4 And Method = 1 And IsDel = 0").toInt(), 1);
  EXPECT_EQ(form_->FSSState, 3);
  EXPECT_TRUE(program_.TempEntries().isEmpty());
}

TEST_F(VisaLedgerPricing, APackageOfAnotherKindOrWithoutItsSectionChangesNothing) {
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({Package("<工程 数据类型=\"5\"><招标信息 招标控制价=\"1\"/></工程>")}));
  form_->PriceFeeFromCJZ(1);
  EXPECT_EQ(Texts(), QStringList{"文件格式错误，不是正确的招标文件或投标文件！"});
  shown_.clear();
  dialogs.Push(widgets::DialogAnswer::Files({Package("<工程 数据类型=\"6\"><招标信息 招标控制价=\"1\"/></工程>")}));
  form_->PriceFeeFromCJZ(1);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_DOUBLE_EQ(Column("SSMoney").toDouble(), 1);
  EXPECT_TRUE(Column("SSZJMethod").isNull());
  EXPECT_EQ(Stored("Select Count(*) From ContractFjList Where GUIDC = 'V-人工'").toInt(), 0);
  EXPECT_TRUE(program_.TempEntries().isEmpty());
}

TEST_F(VisaLedgerPricing, APricingFileIsNotOfferedYetAndManualEntryWritesItsLabel) {
  form_->pmSD->findChild<QAction*>("Menu_SDGCFX")->trigger();
  EXPECT_EQ(Texts(), QStringList{"功能未研发！"});
  EXPECT_TRUE(Column("SDZJMethod").isNull());
  form_->pmSD->findChild<QAction*>("Menu_SDLR")->trigger();
  EXPECT_EQ(Column("SDZJMethod").toInt(), 1);
  EXPECT_EQ(Column("SDZJFS").toString(), "手动录入");
}

TEST_F(VisaLedgerPricing, QuantitiesFromAWorkbookPriceTheSideAndAnAppliedVisaOnlyShowsThem) {
  const auto previous = TfmContractQZ_Method_SWL::SetWorkbookRowImport(
      [](QWidget*, db::DataSet&, const QString& keys, QString& workbook, db::MemTable& rows) {
        EXPECT_EQ(keys, "Code;Name;GCL");
        for (const char* field : {"Code", "Name", "GCL", "Price"}) rows.AddFieldDef(field, db::FieldType::Text, 50);
        rows.CreateDataSet();
        rows.Append();
        rows.FieldByName("Code").SetValue("1");
        rows.FieldByName("Name").SetValue("砌墙");
        rows.FieldByName("GCL").SetValue("3");
        rows.FieldByName("Price").SetValue("160");
        rows.Post();
        workbook = QDir::temp().filePath("quantities.xls");
        QFile file(workbook);
        file.open(QIODevice::WriteOnly);
        file.write("xls");
        return true;
      });
  auto restore = qScopeGuard([&] { TfmContractQZ_Method_SWL::SetWorkbookRowImport(previous); });
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& window = static_cast<TfmContractQZ_Method_SWL&>(dialog);
    EXPECT_TRUE(window.actImportExecute());
    return int(QDialog::Accepted);
  }));
  form_->PriceFeeFromQuantities(2);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  EXPECT_DOUBLE_EQ(Column("SDMoney").toDouble(), 480);
  EXPECT_EQ(Column("SDZJMethod").toInt(), 4);
  EXPECT_EQ(Stored("Select Count(*) From QZZJ_SWL_List Where GUIDB = 'V-人工' And Method = 2").toInt(), 1);
  EXPECT_EQ(Stored("Select FjName From ContractFjList Where GUIDC = 'V-人工' And Method = 2 And IsDel = 0").toString(),
            "quantities.xls");
  // Applied: the rows are shown, nothing is taken over even when the window says OK.
  Exec("Update QZZJ_SWL_List Set FYHJ = 999");
  form_->btnFilter->click();
  dialogs.Push(widgets::DialogAnswer::Accept());
  form_->ShowPricingDetail(2);
  EXPECT_DOUBLE_EQ(Column("SDMoney").toDouble(), 480);
}

TEST_F(VisaLedger, TheWindowsAreRegisteredAndTheCorrespondenceLedgerLocksAppliedRecords) {
  RegisterContractForms();
  EXPECT_TRUE(IsModuleFormClassRegistered("TfmContractQZ"));
  EXPECT_TRUE(IsModuleFormClassRegistered("TfmContractWLHJ"));
  Exec("Insert Into ContractHJA (GUIDA, GUIDB, Code, Name, IsApply, IsDel) Values ('H1', 'L2', 'WL-1', '通知', 1, 0), "
       "('H2', 'L2', 'WL-2', '函', 0, 0), ('H3', 'L9', 'WL-3', '别的台账', 0, 0)");
  TfmContractWLHJ letters;
  letters.RecordGUID = "L2";
  letters.show();
  EXPECT_EQ(letters.qryList->RecordCount(), 2);
  EXPECT_FALSE(letters.btnExportSS->isEnabled());
  ASSERT_TRUE(letters.qryList->Locate("GUIDA", "H1"));
  letters.ShowDetail();
  EXPECT_FALSE(letters.btnEditTai->isEnabled());
  letters.DeleteInfo();
  letters.EditInfo();
  // The custom-ledger commands of the main window are taken and ignored.
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  for (quint32 message : {WM_CMD_AddTZLB, WM_CMD_EditTZLB, WM_CMD_DelTZLB})
    SendMsgInfo(letters.Handle(), message, event);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
  ASSERT_TRUE(letters.qryList->Locate("GUIDA", "H2"));
  letters.ShowDetail();
  answers_ = {1};
  letters.DeleteInfo();
  EXPECT_EQ(Texts(), QStringList{"确实删除当前<函>往来函件？"});
  EXPECT_EQ(Stored("Select IsDel From ContractHJA Where GUIDA = 'H2'").toInt(), -1);
}

}  // namespace
