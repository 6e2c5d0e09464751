#pragma once
// A project of the journeys: a program folder, cache and project folder of their own (the file
// tests' set-up), a project created through the new-project dialog, contracts made through the
// new-contract dialog, a bill read from a package through the ledger window, contracts chosen for
// progress payment as the chooser does it, and the progress window with its periods and typed
// quantities. Messages are recorded and answered with answer_.
#include "app/contract/uContract.h"
#include "app/contract/uContractBillCommands.h"
#include "app/contract/uModuleContracts.h"
#include "app/contract/uNewLedger.h"
#include "app/progress/uProgreAdd.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uMainCommands.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uShellHooks.h"
#include "app/shell/uNewProjectForm.h"
#include "app/shell/uProjectSwitch.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/contract/CJZPackageBuilder.h"
#include "tests/app/tools/ProjectFilesTestUtil.h"

#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <memory>

namespace journey {

// Figures of a statement's rows, keyed by its first column.
using TRowFigures = std::map<QString, QString>;

class JourneyProject : public projectfiles_test::ProjectFiles {
 protected:
  void SetUp() override {
    InstallShellHooks();  // the program's start-up hooks, beneath the recording message box
    ProjectFiles::SetUp();
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + QStringLiteral("UnZip.so")));
    CreateModuleFormList();
    closing_ = SetProjectClosing({[] { return SaveProject(ProjectName, 1); }, [] {}});
    sys::IniFile(ConfigFileName).WriteString("NearData", "ExtSavePathDef", ExtSavePathDef);
  }
  void TearDown() override {
    progress_.reset();
    SetProjectClosing(closing_);
    ProjectFiles::TearDown();
  }

  // "新建工程" with the name typed and "确定" pressed.
  void NewProjectThroughDialog(const QString& name) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([name](QDialog& d) {
      auto& form = dynamic_cast<TfmNewProject&>(d);
      form.EdtNum->setText(name);
      form.btnSure->click();
      return form.isVisible() ? int(QDialog::Rejected) : form.result();
    }));
    ASSERT_EQ(ShowNewProject(2), 1);
    ASSERT_EQ(OpenProjectName, name);
  }
  // The project file opened through the dialog (the open one is saved first, as the user says).
  void OpenThroughDialog(const QString& name) {
    progress_.reset();
    answer_ = 1;
    ASSERT_TRUE(NewProjectForm()->OpenProjectFile(ProjectFile(name))) << ShownTexts().toStdString();
    ASSERT_EQ(OpenProjectName, name);
  }
  // The main window's save: the windows' rows, then the project file.
  void SaveAll() {
    if (progress_) ASSERT_TRUE(progress_->SaveDataLists());
    ASSERT_TRUE(SaveCurrentProject(true)) << ShownTexts().toStdString();
  }
  // The open project closed as before another is opened (nothing left to save).
  void CloseThroughSwitch() {
    progress_.reset();
    ASSERT_EQ(CloseOpenProject(QStringLiteral("是否需要保存当前工程文件【%1】？")), TCloseResult::Closed);
  }

  // The new-contract dialog as the ledger's "增加" shows it; the new contract's key.
  QString NewContract(const QString& code, const QString& name) {
    TfmNewLedger dialog;
    dialog.FEditMode = 1;
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& ledger = static_cast<TfmNewLedger&>(d);
      ledger.EdtNum->setText(code);
      ledger.EdtName->setText(name);
      ledger.btnOK->click();
      return ledger.result();
    }));
    EXPECT_EQ(widgets::Dialogs::ShowModal(dialog), int(QDialog::Accepted));
    return dialog.FResultGUID;
  }

  // A package of `units` unit projects of `items` bill items each, packed as a "*.CJZ" file.
  QString PackageFile(const QString& name, int units, int items) {
    cjztest::Package package(scratch_.filePath(name + QStringLiteral(".d")));
    const auto fee = [](const char* number, const char* code, const char* name, const char* formula, const char* kind) {
      return cjztest::El(QStringLiteral("行"), {{QStringLiteral("序号"), QString::fromUtf8(number)},
                                               {QStringLiteral("行变量"), QString::fromUtf8(code)},
                                               {QStringLiteral("项目名称"), QString::fromUtf8(name)},
                                               {QStringLiteral("计算公式"), QString::fromUtf8(formula)},
                                               {QStringLiteral("费率"), QStringLiteral("100")},
                                               {QStringLiteral("费用类别"), QString::fromUtf8(kind)}});
    };
    cjztest::WriteSamplePackage(package, units, items, 3, 40, cjztest::Encoding::Gb18030,
                                {fee("1", "F1", "分部分项工程费", "分部分项合计", "100"),
                                 fee("2", "F2", "措施项目费", "单价措施项目合计+总价措施项目合计", "200"),
                                 fee("3", "F3", "工程造价", "F1+F2", "1001")});
    const QString file = scratch_.filePath(name + QStringLiteral(".CJZ"));
    package.Zip(file);
    return file;
  }
  // The ledger window's "导入预算合同清单" on the contract, the review window accepted.
  void ImportBill(const QString& contract, const QString& file) {
    TfmContract form;
    form.resize(1200, 640);
    form.show();
    ASSERT_TRUE(form.qryTaiList->Locate("GUIDA", contract));
    form.gdTaiList->SetFocusedNode(form.gdTaiList->FindNodeByKey(
        Scalar("Select DataID From ContractHT Where GUIDA = :g", {{"g", contract}}).toString()));
    form.ShowCurrentLedger();
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({file}));
    hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
      if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))) ok->click();
      return dialog.result();
    }));
    form.FBillCommands->actHTQDImportExecute();
    ASSERT_TRUE(form.SaveLedgerData());
    ASSERT_EQ(hook.PendingAnswers(), 0);
  }
  // The contract chooser of the progress module with the contract ticked.
  void ChooseForProgress(const QString& contract) {
    db::MemTable list;
    CreateModuleContractList(list);
    LoadModuleContracts(list, 8);
    ASSERT_TRUE(list.Locate("GUIDA", contract));
    list.Edit();
    list.FieldByName("IsSel").SetAsInteger(1);
    list.Post();
    QString error;
    ASSERT_TRUE(ApplyModuleContracts(list, 8, error)) << error.toStdString();
  }

  TfmProgressPayment& Progress() {
    if (!progress_) {
      progress_ = std::make_unique<TfmProgressPayment>();
      progress_->resize(1024, 600);
      progress_->show();
    }
    return *progress_;
  }
  void ClickNode(const QString& node) {
    ASSERT_TRUE(Progress().Sheets().qryTreeNavBar->Locate("GUIDA", node)) << node.toStdString();
    Progress().OpenNavNode();
  }
  // The contract's "增加进度" row clicked and the period dialog filled.
  void AddPeriod(const QString& contract, const QString& name) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([name](QDialog& d) {
      auto& add = static_cast<TfmProgreAdd&>(d);
      add.edtName->setText(name);
      add.btnOK->click();
      return add.result();
    }));
    ClickNode(Scalar("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = :c", {{"c", contract}})
                  .toString());
    ASSERT_EQ(hook.PendingAnswers(), 0);
  }
  static QString PageNode(const QString& contract, int period, int kind) {
    return Scalar("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 2 And IsType = :k And GUIDE = :c "
                  "And Period = :p",
                  {{"c", contract}, {"p", period}, {"k", kind}})
        .toString();
  }
  // The period's in-contract page on the unit work (its bill key).
  void OpenUnit(const QString& contract, int period, const QString& unit) {
    ClickNode(PageNode(contract, period, 1));
    ASSERT_TRUE(Progress().Sheets().qryChildTreeHTN->Locate("GUIDC", unit)) << unit.toStdString();
    Progress().ChildTreeViewAClick();
  }
  // A figure typed into the item grid's cell of the row with that DataID.
  void Type(const QString& dataID, const char* field, const QString& text) {
    widgets::TreeList& items = *Progress().gdHTNFBFX;
    const widgets::TreeNode node = items.FindNodeByKey(dataID);
    ASSERT_TRUE(node) << dataID.toStdString();
    const QModelIndex cell = node.Index(items.ColumnByFieldName(QString::fromLatin1(field))->Id());
    ASSERT_TRUE(items.ItemModel()->setData(cell, text, Qt::EditRole));
    ASSERT_TRUE(items.PostEditor());
  }
  // The DataIDs of the bill items the shown unit work's grid holds, in their order.
  QStringList ShownItems() {
    QStringList keys;
    db::Query& rows = *Progress().Sheets().qryHTNFBFX;
    for (int row = 0; row < rows.RecordCount(); ++row)
      if (rows.RowValue(row, rows.FieldIndex("ProID")).toInt() == 1)
        keys << rows.RowValue(row, rows.FieldIndex("DataID")).toString();
    keys.sort();
    return keys;
  }
  // The unit works of the contract's bill, in their order.
  static QStringList Units(const QString& contract) {
    QStringList units;
    for (const QVariantList& row : progress::TPreparedStatement(
             QStringLiteral("Select GUIDA From CJZTree Where GUIDD = :c And Leve = 3 Order By DataID"))
             .Rows({{"c", contract}}))
      units << row.value(0).toString();
    return units;
  }

  // Every row of a statement, its first column the key, the others joined.
  static TRowFigures Figures(const QString& sql, const db::Params& params = {}) {
    TRowFigures figures;
    for (const QVariantList& row : progress::TPreparedStatement(sql).Rows(params)) {
      QStringList values;
      // A blank figure shows as a zero does.
      for (int i = 1; i < row.size(); ++i)
        values << (row[i].isNull() ? QStringLiteral("0")
                   : row[i].typeId() == QMetaType::QString ? row[i].toString()
                                                           : QString::number(row[i].toDouble(), 'g', 15));
      figures[row.value(0).toString()] = values.join('|');
    }
    return figures;
  }
  // The stored figures of the progress pages of a contract: items, measures, other items, fees, the
  // period fee summary and the payment records.
  static TRowFigures ProgressFigures(const QString& contract) {
    const db::Params c{{"c", contract}};
    TRowFigures all;
    const auto add = [&](const QString& prefix, const QString& sql) {
      for (const auto& [key, value] : Figures(sql, c)) all[prefix + key] = value;
    };
    add("items:", QStringLiteral("Select GUIDA, SBL, SBMoney, SDL, SDHJ, LJL, LJMoney, UpLJL, UpLJMoney From %1 "
                                 "Where IsDel >= 0 And GUIDE = :c")
                      .arg(progress::QuotedItemTable(contract)));
    add("measures:", "Select GUIDA, SBMoney, SDHJ From ProgreHTNCSXM Where IsDel >= 0 And GUIDE = :c");
    add("fees:", "Select GUIDA, SBMoney, SDMoney From ProgreHTNFYHZ Where IsDel >= 0 And GUIDE = :c");
    add("summary:", "Select GUIDA, Money From ProgreFYHZ Where IsDel >= 0 And GUIDE = :c");
    return all;
  }
  // The rows of a per-period roll-up whose figure is not the sum of its children's: `parents`
  // selects key, figure and children's sum; `checked` counts the rows looked at.
  static QStringList Unbalanced(const QString& parents, const db::Params& params, int& checked) {
    QStringList wrong;
    const TRowFigures rows = Figures(parents, params);
    checked = int(rows.size());
    for (const auto& [key, value] : rows) {
      const QStringList parts = value.split('|');
      if (qAbs(parts.value(0).toDouble() - parts.value(1).toDouble()) > 0.005) wrong << key + "=" + value;
    }
    return wrong;
  }
  // Every page's totals are the sums of its rows: a unit work's "分部分项工程费" its items, its
  // "工程造价" its fee rows above, the period tree's nodes their unit works'; the bills of the
  // journeys have two unit works.
  void CheckPageTotals(const QString& contract, int periods = 2) {
    const db::Params c{{"c", contract}};
    int checked = 0;
    QStringList wrong = Unbalanced(
        QStringLiteral("Select f.GUIDA, f.SBMoney, (Select IfNull(Sum(i.SBMoney), 0) From %1 i Where i.IsDel >= 0 "
                       "And i.ProID = 1 And i.GUIDB = f.GUIDB And i.Period = f.Period) From ProgreHTNFYHZ f "
                       "Where f.IsDel >= 0 And f.GUIDE = :c And f.Label = '100'")
            .arg(progress::QuotedItemTable(contract)),
        c, checked);
    EXPECT_EQ(checked, 2 * periods);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
    wrong = Unbalanced(QStringLiteral("Select f.GUIDA, f.SBMoney, (Select IfNull(Sum(o.SBMoney), 0) From ProgreHTNFYHZ o "
                                      "Where o.IsDel >= 0 And o.GUIDB = f.GUIDB And o.Period = f.Period "
                                      "And o.Label <> '1001') From ProgreHTNFYHZ f "
                                      "Where f.IsDel >= 0 And f.GUIDE = :c And f.Label = '1001'"),
                       c, checked);
    EXPECT_EQ(checked, 2 * periods);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
    wrong = Unbalanced(QStringLiteral("Select t.GUIDA, f.SBMoney, (Select IfNull(Sum(k.SBMoney), 0) From FYHZ k "
                                      "Join ProgreChildTree kt On kt.GUIDA = k.GUIDA Where k.IsDel >= 0 And k.IsType = 1 "
                                      "And kt.IsDel >= 0 And kt.GUIDB = t.GUIDB And kt.Parent = t.DataID) "
                                      "From ProgreChildTree t Join FYHZ f On f.GUIDA = t.GUIDA And f.IsType = 1 "
                                      "Where t.IsDel >= 0 And t.GUIDE = :c And t.CJZLeve < 3"),
                       c, checked);
    EXPECT_EQ(checked, 2 * periods) << "the project and the single project of each period";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
    // A unit work's node carries its fee summary's "工程造价".
    wrong = Unbalanced(QStringLiteral("Select t.GUIDA, f.SBMoney, (Select o.SBMoney From ProgreHTNFYHZ o Where "
                                      "o.IsDel >= 0 And o.GUIDB = t.GUIDA And o.Label = '1001') "
                                      "From ProgreChildTree t Join FYHZ f On f.GUIDA = t.GUIDA And f.IsType = 1 "
                                      "Where t.IsDel >= 0 And t.GUIDE = :c And t.CJZLeve = 3"),
                       c, checked);
    EXPECT_EQ(checked, 2 * periods);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
  }
  // What differs between two readings, a few keys at most.
  static QString Differences(const TRowFigures& before, const TRowFigures& after) {
    QStringList lines;
    for (const auto& [key, value] : before) {
      const auto found = after.find(key);
      if (found == after.end()) lines << key + ": " + value + " -> (none)";
      else if (found->second != value) lines << key + ": " + value + " -> " + found->second;
    }
    for (const auto& [key, value] : after)
      if (!before.count(key)) lines << key + ": (none) -> " + value;
    const int all = int(lines.size());
    if (all > 12) lines = lines.mid(0, 12) << QStringLiteral("... %1 in all").arg(all);
    return lines.join('\n');
  }
  QString ShownTexts() const {
    QStringList texts;
    for (const auto& shown : shown_) texts << shown.text;
    return texts.join('|');
  }

  QTemporaryDir scratch_;
  std::unique_ptr<TfmProgressPayment> progress_;

 private:
  TProjectClosing closing_;
};

}  // namespace journey
