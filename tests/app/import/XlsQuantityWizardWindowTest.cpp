// The spreadsheet quantity import wizard driven offscreen: unit projects ticked, a workbook opened
// for a unit project, columns chosen through the grids, the prompt, the hand-over per target, and
// the match preview with its import.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "app/import/uBillMatchTree.h"
#include "app/import/uImportJDGCLByXLS.h"
#include "app/import/uImportJDGCLByXLSView.h"
#include "app/import/uPanelButton.h"
#include "app/import/uPromptDialog.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/import/SheetFixture.h"

namespace {

using import_test::N;
using import_test::T;
using import_test::WriteBook;
using widgets::DialogAnswer;

// Takes the row by number, counted from 0, so callers can read a table without a First or Next
// beforehand.
QString Text(const db::DataSet& t, int row, const char* field) { return db::ValueToText(t.RowValue(row, t.FieldIndex(field))); }

// The fixture holds a small project in memory and a matching workbook on disk. The wizard's
// callbacks and message boxes write into calls_ and shown_, which the tests compare as plain
// strings. Prepare has to run before OpenWorkbook, because the latter ticks a node of the tree
// that Prepare loads.
class XlsQuantityWizardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Every message box is answered with 1 at once and logged as "kind:text", for example
    // "3:请选择单位工程", so no test waits for a user. The previous hook is kept for TearDown.
    saved_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_ << QString::number(kind) + ":" + text;
      return 1;
    });
    for (const char* f : {"GUIDC", "GUIDD", "GUIDA", "Name"}) tree_.AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
    tree_.AddFieldDef("CJZLeve", db::FieldType::Integer);
    tree_.CreateDataSet();
    // One project with two unit projects below it. GUIDA is the link to the bills: u1 carries U1,
    // the value the items below hold in GUIDB. Nothing refers to U2, so u2 has no items.
    for (const auto& [key, parent, foreign, name, leve] :
         {std::tuple{"p", "", "P", "项目", 1}, std::tuple{"u1", "p", "U1", "土建", 3}, std::tuple{"u2", "p", "U2", "安装", 3}}) {
      tree_.Append();
      tree_.FieldByName("GUIDC").SetAsString(key);
      tree_.FieldByName("GUIDD").SetAsString(parent);
      tree_.FieldByName("GUIDA").SetAsString(foreign);
      tree_.FieldByName("Name").SetAsString(QString::fromUtf8(name));
      tree_.FieldByName("CJZLeve").SetAsInteger(leve);
      tree_.Post();
    }
    // Both bills get the same columns, but measures_ stays without rows. That is why the strings
    // written by OnCompletes end in "/0", the record count of the second table.
    for (db::MemTable* t : {&items_, &measures_}) {
      for (const char* f : {"GUIDA", "GUIDB", "DataID", "Parent", "Code", "Name", "Unit"}) t->AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
      t->AddFieldDef("ProID", db::FieldType::Integer);
      t->AddFieldDef("SBL", db::FieldType::Float);
      t->CreateDataSet();
    }
    // Each item has two identities: DataID (s1) is the key by which the preview finds its node,
    // GUIDA (G-s1) is what OnCompletes reports. Code, name and unit equal those in the workbook,
    // so both items can be matched.
    for (const auto& [key, code, name] : {std::tuple{"s1", "010101", "挖土方"}, std::tuple{"s2", "010102", "回填方"}}) {
      items_.Append();
      items_.FieldByName("GUIDA").SetAsString(QStringLiteral("G-") + key);
      items_.FieldByName("DataID").SetAsString(key);
      items_.FieldByName("GUIDB").SetAsString("U1");
      items_.FieldByName("Code").SetAsString(code);
      items_.FieldByName("Name").SetAsString(QString::fromUtf8(name));
      items_.FieldByName("Unit").SetAsString("m3");
      items_.FieldByName("ProID").SetAsInteger(1);
      items_.Post();
    }
    // The code column is the sheet's 第2列, which puts 一期 in column 5 and 二期 in column 6. The last
    // cell is left empty on purpose of the second target: the expected hand-over for G-s2 is then
    // 0, not a missing row.
    book_ = WriteBook(dir_.filePath("土建.xls"),
                      {{"分部分项", {{T("项目编码"), T("项目名称"), T("计量单位"), T("一期"), T("二期")},
                                     {T("010101"), T("挖土方"), T("m3"), N(3), N(4)},
                                     {T("010102"), T("回填方"), T("m3"), N(5), QVariant()}}, 0, 1}});
  }
  // The hook captures this, so it has to be gone before the fixture is destroyed; a later message
  // box would otherwise call into a dead object.
  void TearDown() override { SetMessageBoxHook(saved_); }

  // The wizard as the progress-payment window prepares it, with two targets.
  void Prepare(TfmImportJDGCLByXLS& w) {
    // Each stage is "key=caption". The key J1 comes back as the argument of OnCompletes, while the
    // caption 一期 heads the column in the preview.
    w.SetStages({"J1=一期", "J2=二期"});
    w.ShowSelectGCL();
    w.SetFieldMap(tree_, "Key=GUIDC;Parent=GUIDD;Leve=CJZLeve;Foreignkey=GUIDA");
    // The left side of each pair is the wizard's name, the right side the field of this table.
    // Foreignkey=GUIDB here meets Foreignkey=GUIDA of the tree: items with U1 belong to node u1.
    w.LoadFBFXBills(items_, "Key=DataID;Parent=Parent;Foreignkey=GUIDB;GCL=SBL");
    w.LoadCSXMBills(measures_, "Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;GCL=SBL");
    w.OnBeforeComplete = [this] { calls_ << "before"; };
    w.OnAfterComplete = [this] { calls_ << "after"; };
    // Writes one string per target in the form key(rows)mode/skip/measure count.
    // "J1(G-s1=3,G-s2=5)1/0/0" thus means stage J1, quantities 3 and 5, mode 1, skip 0 and no
    // measures.
    w.OnCompletes = [this](db::DataSet& fbfx, db::DataSet& csxm, const QString& key, int mode, int skip) {
      QStringList rows;
      for (int r = 0; r < fbfx.RecordCount(); ++r) rows << Text(fbfx, r, "GUIDA") + "=" + Text(fbfx, r, "GCL");
      calls_ << QStringLiteral("%1(%2)%3/%4/%5").arg(key, rows.join(',')).arg(mode).arg(skip).arg(csxm.RecordCount());
      return true;
    };
  }
  // Ticks the first unit project, opens the workbook for its item bill and chooses both quantity
  // columns (D and E of a sheet starting at column B).
  void OpenWorkbook(TfmImportJDGCLByXLS& w) {
    w.TreeUnitsSel->FindNodeByKey("u1").SetCheckState(Qt::Checked);
    w.plNextClick();
    // A failed ASSERT_ returns from this helper only, not from the test that called it, and the
    // macro requires the helper to return void.
    ASSERT_EQ(w.PageSteps->currentIndex(), 1);
    w.TreeUnits->SetFocusedNode(w.TreeUnits->FindNodeByKey("u1"));
    ASSERT_TRUE(w.CurSelUnit());
    // The answer is queued before the click, since the file dialog is opened and answered inside
    // OpenExcelClick.
    widgets::DialogHook hook;
    hook.Push(DialogAnswer::Files({book_}));
    w.OpenExcelClick();
    ASSERT_TRUE(w.CurExcelBook());
    EXPECT_EQ(w.cbbFiles->currentText(), book_);
    EXPECT_EQ(w.cbbSheets->currentText(), "分部分项");
    TExcelBook& sheet = *w.CurExcelBook();
    EXPECT_EQ(Text(sheet.TBMatch, 0, "DisplayCol"), "第2列") << "guessed by the sheet's own column numbers";
    // TBImportJD has one record per stage and ChooseImportColumn works on the current one. First
    // therefore gives column 5 to J1, and Next moves on to J2.
    sheet.TBImportJD.First();
    w.ChooseImportColumn(5);
    // The second through the grid's drop-down, as a user picks it.
    sheet.TBImportJD.Next();
    sheet.TBImportJD.Edit();
    // Only the displayed text is set here. MatchCol has to follow from it, "第6列" giving "Col6",
    // and the events are processed first so that queued work is done before the check.
    sheet.TBImportJD.FieldByName("DisplayCol").SetText("第6列");
    sheet.TBImportJD.Post();
    QApplication::processEvents();
    EXPECT_EQ(Text(sheet.TBImportJD, 1, "MatchCol"), "Col6");
  }

  QTemporaryDir dir_;
  TMessageBoxHook saved_;
  QStringList shown_, calls_;
  db::MemTable tree_, items_, measures_;
  QString book_;
};

TEST_F(XlsQuantityWizardWindow, OKHandsEachTargetOverAfterThePrompt) {
  TfmImportJDGCLByXLS w;
  Prepare(w);
  // With no unit project ticked, Next shows a message and the wizard stays on page 0.
  w.plNextClick();
  EXPECT_EQ(shown_.takeFirst(), "3:请选择单位工程");
  EXPECT_EQ(w.PageSteps->currentIndex(), 0);
  OpenWorkbook(w);
  // The expected strings below carry mode 1. The preview test leaves this button alone and expects
  // 0.
  w.rbSD->setChecked(true);
  widgets::DialogHook hook;
  // Each queued answer serves one prompt: Reject for the first OKClick, Accept for the second.
  // After the first even "before" is missing, so OnBeforeComplete runs only once the prompt is
  // accepted.
  hook.Push(DialogAnswer::Reject());
  w.OKClick();
  EXPECT_TRUE(calls_.isEmpty()) << "the prompt cancelled: nothing handed over";
  hook.Push(DialogAnswer::Accept());
  w.OKClick();
  EXPECT_EQ(calls_, (QStringList{"before", "J1(G-s1=3,G-s2=5)1/0/0", "after", "J2(G-s1=4,G-s2=0)1/0/0", "after"}));
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(XlsQuantityWizardWindow, ThePreviewShowsOneBandPerTargetAndImports) {
  TfmImportJDGCLByXLS w;
  Prepare(w);
  w.TreeUnitsSel->FindNodeByKey("u1").SetCheckState(Qt::Checked);
  w.plNextClick();
  w.PreviewClick();
  EXPECT_EQ(shown_.takeFirst(), "3:未打开任何Excel文件!");
  widgets::DialogHook hook;
  hook.Push(DialogAnswer::Files({book_}));
  w.TreeUnits->SetFocusedNode(w.TreeUnits->FindNodeByKey("u1"));
  w.OpenExcelClick();
  TExcelBook& sheet = *w.CurExcelBook();
  sheet.TBImportJD.First();
  w.ChooseImportColumn(5);
  sheet.TBImportJD.Next();
  w.ChooseImportColumn(6);
  // The callback runs while PreviewClick has the preview open. ImportClick inside it raises the
  // prompt, so the Accept for that prompt has to be queued after this entry and before
  // PreviewClick.
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& view = static_cast<TfmImportJDGCLByXLSView&>(d);
    TBillMatchTree& items = *view.BillTrees[0];
    EXPECT_TRUE(items.Columns().HeaderVisible()) << "two targets: a sub-band each";
    EXPECT_EQ(items.ColumnByFieldName("JD_二期")->Caption(), "二期");
    QStringList shown;
    for (int i = 0; i < items.Columns().ColumnCount(); ++i)
      if (items.Columns().Column(i)->Visible()) shown << items.Columns().Column(i)->Caption();
    EXPECT_EQ(shown.join(' '), "编码 名称 单位 一期 二期 操作") << "no field name shows under a band";
    const widgets::TreeNode unit = view.TreeUnits->FocusedNode();
    EXPECT_EQ(unit.Value("Key").toString(), "u1");
    // Unit u1 owns s1 and s2 and both have a row in the workbook, hence 2/2.
    EXPECT_EQ(unit.Text(view.TreeUnits->ColumnByName("colUnitCount0")->Id()), "2/2");
    EXPECT_TRUE(items.HasMatchRow(items.FindNodeByKey("s1")));
    view.ImportClick();
    // The callback answers Rejected, yet the wizard is expected to end Accepted, so that result
    // has to come from the import and not from this value.
    return QDialog::Rejected;
  }));
  hook.Push(DialogAnswer::Accept());  // the prompt
  w.PreviewClick();
  // The five entries are "before", then a hand-over and an "after" for each of the two stages;
  // index 1 is the hand-over of J1.
  EXPECT_EQ(calls_.size(), 5);
  EXPECT_EQ(calls_.value(1), "J1(G-s1=3,G-s2=5)0/0/0");
  EXPECT_EQ(w.result(), QDialog::Accepted) << "the wizard closes with its preview";
}

}  // namespace
