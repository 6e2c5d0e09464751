// The workbook imports of single columns find their columns by the headings a user's workbook has:
// the sheet's fields go to the import windows under the captions of the window's grid.
#include "app/import/uImportXLS.h"
#include "app/import/uXLSImport.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"
#include "tests/app/import/SheetFixture.h"
#include "tests/app/settlement/SettleTestProject.h"
#include "tests/app/settlement/SheetViewProject.h"

#include <QPushButton>

namespace settle_test {
namespace {

using namespace settlement;

// A workbook as a user writes it: its own headings, item c1U1i1 with a value in the last column.
QString Book(const QTemporaryDir& files, const char* heading, double value) {
  using import_test::N;
  const auto t = [](const char* text) { return import_test::T(text); };
  return import_test::WriteBook(files.filePath(QString::fromUtf8(heading) + ".xls"),
                                {{"分部分项",
                                  {{t("项目编码"), t("项目名称"), t("计量单位"), t(heading)},
                                   {t("010101001"), t("挖土方"), t("m3"), N(value)}},
                                  0,
                                  0}});
}

QStringList Labels(const db::MemTable& list) {
  QStringList labels;
  for (int r = 0; r < list.RecordCount(); ++r) labels << list.RowValue(r, list.FieldIndex("DisplayName")).toString();
  return labels;
}

class ColumnImportLabelsTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    Open(Node("c1", nkBill));
    ChooseBillRow("c1U1");
  }
  QString Book(const char* heading, double value) { return settle_test::Book(files_, heading, value); }
  double Item(const char* field) {
    EXPECT_TRUE(window->qryJSFBFX->Locate("GUIDC", "c1U1i1"));
    return F(*window->qryJSFBFX, field);
  }

  // The main window's workbook import `command` of book, its fourth column taken into field;
  // offered gets the captions of the fields the dialog offers.
  void ImportFourthColumn(quint32 command, const QString& book, const char* field, QStringList* offered = nullptr) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({book}));
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& dialog = dynamic_cast<TfmImportXLS&>(d);
      if (offered)
        for (int r = 0; r < dialog.kmtField.RecordCount(); ++r)
          *offered << dialog.kmtField.RowValue(r, dialog.kmtField.FieldIndex("Caption")).toString();
      EXPECT_TRUE(dialog.kmtField.Locate("Name", field));
      dialog.kmtFieldSSColSetText("第4列");
      dialog.cxButton2Click();
      dialog.actDelExecute();
      dialog.btnOK->click();
      return dialog.result();
    }));
    shown_.clear();
    SendMsg(Window().Handle(), command);
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }

  QTemporaryDir files_;
};

TEST_F(ColumnImportLabelsTest, TheImportWindowBesideTheSheetMatchesHeadingsToItsCaptions) {
  TfmFinishWorkMain& w = Window();
  const struct {
    void (TfmFinishWorkMain::*command)();
    const char* heading;
    const char* field;
    const char* caption;
    double value;
  } imports[] = {{&TfmFinishWorkMain::actImportJieSGCLExecute, "结算工程量", "JSGCL", "结算工程量", 125},
                 {&TfmFinishWorkMain::actImportJieSPriceExecute, "风险外综合单价", "FXWZHDJ", "风险外综合单价", 22}};
  for (const auto& import : imports) {
    SCOPED_TRACE(import.heading);
    (w.*import.command)();
    TfmXLSImport& form = *PriceImportForm();
    EXPECT_EQ(Labels(form.Option->MemTBMatch), (QStringList{"编码", "名称", "单位"}));
    EXPECT_EQ(Labels(form.Option->MemTBImport), QStringList{import.caption});
    form.OpenWorkbookFile(Book(import.heading, import.value));
    shown_.clear();
    form.btnAutoImportClick();
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join('|').toStdString();
    EXPECT_DOUBLE_EQ(Item(import.field), import.value);
    form.close();
  }
}

TEST_F(ColumnImportLabelsTest, TheMenusSheetImportOffersTheSheetsFieldsUnderItsCaptions) {
  TfmFinishWorkMain& w = Window();
  const QString book = Book("结算工程量", 135);
  QStringList offered;
  ImportFourthColumn(WM_CMD_ImportJieSGCL, book, "JSGCL", &offered);
  // The keys first, then the sheet's captioned fields; hidden columns are not offered.
  ASSERT_GE(offered.size(), 3) << offered.join('|').toStdString();
  EXPECT_EQ(offered.mid(0, 2), (QStringList{" * 编码", " * 名称"}));
  EXPECT_TRUE(offered.contains("结算工程量")) << offered.join('|').toStdString();
  EXPECT_FALSE(offered.contains("GUIDA")) << offered.join('|').toStdString();
  EXPECT_DOUBLE_EQ(Item("JSGCL"), 135);
}

// "导入结算单价" of the main window: a beyond-risk price the workbook brings is the user's price, as
// one typed, and stays through the recalculation that follows; a composed price keeps its own.
TEST_F(ColumnImportLabelsTest, TheMenusPriceImportKeepsThePricesItBrings) {
  TfmFinishWorkMain& w = Window();
  db::Query& items = *w.qryJSFBFX;
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  Type(items, "JSGCL", "130");
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i2"));
  items.Edit();
  items.FieldByName("FXWPriceTag").SetAsInteger(2);
  items.FieldByName("FXWZHDJ").SetAsFloat(33);
  items.Post();
  const QString book = import_test::WriteBook(
      files_.filePath("prices.xls"),
      {{"分部分项",
        {{import_test::T("项目编码"), import_test::T("项目名称"), import_test::T("计量单位"), import_test::T("风险外综合单价")},
         {import_test::T("010101001"), import_test::T("挖土方"), import_test::T("m3"), import_test::N(22)},
         {import_test::T("010101002"), import_test::T("回填"), import_test::T("m3"), import_test::N(25)}},
        0,
        0}});
  ImportFourthColumn(WM_CMD_ImportJieSPrice, book, "FXWZHDJ");
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  EXPECT_DOUBLE_EQ(F(items, "FXWZHDJ"), 22);
  EXPECT_EQ(I(items, "FXWPriceTag"), 1);
  EXPECT_DOUBLE_EQ(F(items, "FXWHJ"), 30 * 22);
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 2000 + 30 * 22);
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i2"));
  EXPECT_DOUBLE_EQ(F(items, "FXWZHDJ"), 33) << "a composed price is not imported";
  EXPECT_EQ(I(items, "FXWPriceTag"), 2);
}

// "导入结算工程量" of the main window takes a settled quantity as one typed: rounded by the quantity
// format, and only on a bill item.
TEST_F(ColumnImportLabelsTest, TheMenusQuantityImportTakesTheQuantitiesAsTyped) {
  TfmFinishWorkMain& w = Window();
  db::Query& items = *w.qryJSFBFX;
  const QString book = import_test::WriteBook(
      files_.filePath("quantities.xls"),
      {{"分部分项",
        {{import_test::T("项目编码"), import_test::T("项目名称"), import_test::T("计量单位"), import_test::T("结算工程量")},
         {import_test::T("010101001"), import_test::T("挖土方"), import_test::T("m3"), import_test::N(130.12345)},
         {import_test::T("0101"), import_test::T("土方工程"), import_test::T(""), import_test::N(77)}},
        0,
        0}});
  ImportFourthColumn(WM_CMD_ImportJieSGCL, book, "JSGCL");
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join("|").toStdString();
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 130.123);
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 2602.46);
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1d"));
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 0) << "a heading takes no typed quantity";
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 2602.46 + 0);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_DOUBLE_EQ(Number("Select JSGCL From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'"), 130.123);
}

// The data-sheet view's price import: the rows it binds carry the captions of the sheet in front.
class FrameColumnImportLabelsTest : public SheetViewProject {
 protected:
  FrameColumnImportLabelsTest() : SheetViewProject(true) {}
  QTemporaryDir files_;
};

TEST_F(FrameColumnImportLabelsTest, ThePriceImportMatchesHeadingsToTheSheetsCaptions) {
  TfmFinishWorkMainA& w = View();
  OpenNav(Node("c1", nkBill));
  ChooseBill("c1U1");
  w.actImportJieSPrice->trigger();
  TfmXLSImport& form = *PriceImportForm();
  ASSERT_NE(form.Option->Target, nullptr);
  EXPECT_EQ(Labels(form.Option->MemTBMatch), (QStringList{"编码", "名称", "单位"}));
  EXPECT_EQ(Labels(form.Option->MemTBImport), QStringList{"综合单价"}) << "its caption under the band 风险外";
  form.OpenWorkbookFile(Book(files_, "风险外综合单价", 22));
  shown_.clear();
  form.btnAutoImportClick();
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join('|').toStdString();
  EXPECT_DOUBLE_EQ(Number("Select FXWZHDJ From FinishWork_JSFBFX Where GUIDC = 'c1U1i1' And GUIDE = 'c1'"), 22);
  form.close();
}

}  // namespace
}  // namespace settle_test
