// The matched spreadsheet import: the header row found by itself, the checks of the chosen
// columns, the automatic import into rows of equal keys, the template stages and the manual
// import of one row.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/import/uSheetTexts.h"
#include "app/import/uXLSImport.h"
#include "app/import/uXLSImportOption.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include "tests/app/import/SheetFixture.h"
#include "tests/app/tools/ProjectDbTestUtil.h"

namespace {

using import_test::N;
using import_test::T;
using import_test::WriteBook;

// Checks how sheet rows are matched to target rows by key columns, and which values are then
// written. A test fills the target and calls Prepare with the key and value fields, then opens a
// workbook, whose header sets the columns in the two choice lists. The lists may be changed by
// hand before Check, AutoImport or Manual uses them. The template tests use options of their own
// and read templates and stages from the project database. Messages are collected in the base
// fixture's list, which tests clear before the step they examine.
QString Text(const db::DataSet& t, int row, const char* field) { return db::ValueToText(t.RowValue(row, t.FieldIndex(field))); }

class MatchedSheetImport : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    CreateProject({"FinishWork_RGFTCMB", "SetRadix"});
    const std::tuple<const char*, db::FieldType, const char*> fields[] = {
        {"Name", db::FieldType::Text, "材料名称"}, {"Spec", db::FieldType::Text, "规格型号"},
        {"Unit", db::FieldType::Text, "单位"},     {"Price", db::FieldType::Float, "结算单价"},
        {"GCL", db::FieldType::Float, "结算工程量"}, {"Note", db::FieldType::Text, "说明"},
        {"MB", db::FieldType::Text, "模板"},       {"JD", db::FieldType::Text, "阶段"},
        {"Parent", db::FieldType::Text, "Parent"}, {"DataID", db::FieldType::Text, "DataID"},
        {"IsType", db::FieldType::Integer, "IsType"}};
    for (const auto& [name, type, label] : fields) target_.AddFieldDef(QLatin1String(name), type, 100);
    target_.CreateDataSet();
    // The labels are what a sheet's header is compared with, and also the names shown in the
    // choice lists, so they must equal the header texts used in the tests.
    for (const auto& [name, type, label] : fields) target_.FieldByName(QLatin1String(name)).SetDisplayLabel(QString::fromUtf8(label));
  }

  // Appends one target row. Price, GCL and Note are left unset, so an empty value after an import
  // means that the row was not written. The defaults make a plain row; stage rows pass a Parent
  // and IsType 2.
  void Row(const char* name, const char* spec, const char* unit, const char* dataID = "", const char* parent = "",
           const char* mb = "", const char* jd = "", int isType = 1) {
    target_.Append();
    for (const auto& [field, value] : {std::pair{"Name", name}, std::pair{"Spec", spec}, std::pair{"Unit", unit},
                                       std::pair{"DataID", dataID}, std::pair{"Parent", parent}, std::pair{"MB", mb},
                                       std::pair{"JD", jd}})
      target_.FieldByName(QLatin1String(field)).SetAsString(QString::fromUtf8(value));
    target_.FieldByName("IsType").SetAsInteger(isType);
    target_.Post();
  }

  // Each call writes a new file, m1.xls, then m2.xls, so a workbook opened earlier is not
  // overwritten. Choosing the sheet looks for the header, so Prepare has to come first.
  void Open(const std::vector<std::vector<QVariant>>& rows) {
    const QString path = WriteBook(dir_.filePath(QStringLiteral("m%1.xls").arg(++books_)), {{"材料", rows}});
    option_.OpenWorkbook(path);
    option_.ChooseSheet(0);
  }
  // Gives the tick and the column as one text, such as "1/第2列" for a ticked field mapped to the
  // second column.
  QString Chosen(db::MemTable& list, const char* label) {
    const int row = list.FindRow("DisplayName", QString::fromUtf8(label));
    return Text(list, row, "SEL") + "/" + Text(list, row, "ColName");
  }
  // Overrides one choice as a user would. With sel 0 the column stays filled in but the field is
  // unticked. A failed ASSERT leaves this helper only; the calling test goes on.
  void Choose(db::MemTable& list, const char* label, const char* column, int sel = 1) {
    ASSERT_TRUE(list.Locate("DisplayName", QString::fromUtf8(label)));
    list.Edit();
    list.FieldByName("ColName").SetAsString(QString::fromUtf8(column));
    list.FieldByName("SEL").SetAsInteger(sel);
    list.Post();
  }

  // Members are destroyed in reverse order, so the option goes before the table whose address it
  // was given.
  db::MemTable target_;
  TfmXLSImportOption option_{0};
  int books_ = 0;
};

TEST_F(MatchedSheetImport, TheHeaderUnderThreeTitleRowsSetsTheColumns) {
  Row("钢筋", "Φ10", "t");
  ASSERT_TRUE(option_.Prepare(&target_, {"Name", "Spec", "Unit"}, {"Price"}));
  // The header is the fourth row, below a title, a blank row and a unit note. Columns count from 1
  // and 序号 takes the first, so 材料名称 is "第2列".
  Open({{T("某工程材料调差表")}, {}, {T("单位：元")},
        {T("序号"), T("材料名称"), T("规格型号"), T("单位"), T("结算单价")},
        {N(1), T("钢筋"), T("Φ10"), T("t"), N(4200)}});
  EXPECT_EQ(Chosen(option_.MemTBMatch, "材料名称"), "1/第2列");
  EXPECT_EQ(Chosen(option_.MemTBMatch, "规格型号"), "1/第3列");
  EXPECT_EQ(Chosen(option_.MemTBMatch, "单位"), "1/第4列");
  EXPECT_EQ(Chosen(option_.MemTBImport, "结算单价"), "1/第5列");
}

TEST_F(MatchedSheetImport, OfTwoHeadersWithEqualScoresTheLaterOneWins) {
  Row("钢筋", "Φ10", "t");
  ASSERT_TRUE(option_.Prepare(&target_, {"Name"}, {"Price"}));
  // Both rows contain the same two labels and differ in where 材料名称 stands: column 1 in the first,
  // column 2 in the second. "第2列" therefore shows which row was taken.
  Open({{T("材料名称"), T("x"), T("结算单价")}, {T("x"), T("材料名称"), T("结算单价")}});
  EXPECT_EQ(Chosen(option_.MemTBMatch, "材料名称"), "1/第2列");
}

TEST_F(MatchedSheetImport, CheckRefusesIncompleteOrDoubledColumns) {
  struct Case {
    std::vector<std::tuple<const char*, const char*, int>> choices;  // label, column, SEL
    const char* message;
    // The expected NamePairKey, which is true when name and model are both ticked on one column.
    bool pair;
  };
  // Sharing a column is allowed for name and model alone, and then a further key on another column
  // is required: 第1列 twice is refused, but passes once 单位 takes 第2列. Name and unit on one column
  // count as a double match. In the last case the unit is unticked, so its equal column is
  // ignored.
  const Case cases[] = {
      {{{"材料名称", "", 1}}, "【材料名称】 未选择匹配列", false},
      {{}, "未匹配任何列", false},
      {{{"材料名称", "第1列", 1}, {"单位", "第1列", 1}}, "【第1列】 重复匹配多项", false},
      {{{"材料名称", "第1列", 1}, {"规格型号", "第1列", 1}}, "仅凭 '材料名称' 和 '规格型号' 不能匹配出正确的数据!,请添加额外的匹配条件!", true},
      {{{"材料名称", "第1列", 1}, {"规格型号", "第1列", 1}, {"单位", "第2列", 1}}, "", true},
      {{{"材料名称", "第1列", 1}, {"单位", "第1列", 0}}, "", false},
  };
  // Prepare needs a target with at least one row, although Check looks at the choices and not at
  // the row.
  Row("钢筋", "Φ10", "t");
  for (const Case& c : cases) {
    // Preparing again clears the previous case's choices; without it the case with no choices
    // would not be refused as unmatched.
    ASSERT_TRUE(option_.Prepare(&target_, {"Name", "Spec", "Unit"}, {"Price"}));
    for (const auto& [label, column, sel] : c.choices) Choose(option_.MemTBMatch, label, column, sel);
    shown_.clear();
    EXPECT_EQ(option_.Check(), QString(c.message).isEmpty()) << c.message;
    // An empty expected text stands for a passed check with no message shown.
    EXPECT_EQ(shown_.empty() ? QString() : shown_.back().text, QString::fromUtf8(c.message));
    EXPECT_EQ(option_.NamePairKey, c.pair) << c.message;
  }
}

TEST_F(MatchedSheetImport, TheAutomaticImportWritesOnlyRowsOfTheChosenKeys) {
  Row("钢筋", "Φ10", "t");
  Row("钢筋", "Φ12", "t");
  Row("水泥", "P.O42.5", "t");
  Row("砂", "中砂", "m3");
  ASSERT_TRUE(option_.Prepare(&target_, {"Name", "Spec", "Unit"}, {"Price", "GCL", "Note"}));
  // The sheet has no model column: its first cell holds name and model with a space between, so
  // "钢筋 Φ10" has to meet the target's 钢筋 and Φ10.
  Open({{T("材料名称"), T("单位"), T("结算单价"), T("结算工程量"), T("说明")},
        {T("钢筋 Φ10"), T("t"), N(4200.456), N(1.23456), T("甲供")},
        {T("钢筋 Φ10"), T("t"), N(9999), N(9), T("重复行")},
        {T("水泥 P.O42.5"), T("kg"), N(500), N(2), T("单位不同")},
        {T("砂 中砂"), T("m3"), T("面议"), N(3), T("价格不是数")}});
  // Name and model share the first column.
  Choose(option_.MemTBMatch, "规格型号", "第1列");
  int imported = 0;
  // The callback counts runs, not rows: two target rows are written below, yet the count is 1.
  option_.OnImported = [&](db::DataSet&) { ++imported; };
  option_.AutoImport();
  EXPECT_EQ(imported, 1);
  target_.SetRecNo(2);
  auto value = [&](int r, const char* f) { return Text(target_, r, f); };
  // 4200.456 becomes 4200.46 and 1.23456 becomes 1.235. The second sheet row has the same key, and
  // its 9999 is not used.
  EXPECT_EQ(value(0, "Price") + "|" + value(0, "GCL") + "|" + value(0, "Note"), "4200.46|1.235|甲供")
      << "the first sheet row of the key; prices and quantities rounded by their formats";
  // Φ12 does not occur in the sheet, and the cement row there has kg where the target has t, so
  // one differing key is enough to leave a row out.
  EXPECT_EQ(value(1, "Price") + value(2, "Price"), "") << "no sheet row of their keys";
  // 面议 cannot be stored as a price, but the quantity 3 from the same sheet row is still written.
  EXPECT_EQ(value(3, "Price") + "|" + value(3, "GCL"), "|3") << "a text that is no number leaves the field";
  EXPECT_EQ(target_.RecNo(), 2) << "the target returns to its row";
}

TEST_F(MatchedSheetImport, RunByTemplateStageRefusesWrongParameters) {
  // Has no CreateDataSet call, so it stands for a target that is not open.
  db::MemTable closed;
  struct Case {
    db::DataSet* target;
    const char* templateField;
    const char* stageField;
    const char* message;
  };
  // Each case spoils a single parameter, so the message points to it. A blank name counts as
  // empty, and an unknown field name is quoted in the text.
  const Case cases[] = {
      {&target_, " ", "JD", "参数 'AMBFieldName' 为空"},
      {&target_, "MB", "", "参数 'AJDFieldName' 为空"},
      {nullptr, "MB", "JD", "参数 'ASource' 为空"},
      {&closed, "MB", "JD", "参数 'ASource' 未打开"},
      {&target_, "模板X", "JD", "主从关系字段名 '模板X' 未找到"},
      {&target_, "MB", "JDX", "主从关系字段名 'JDX' 未找到"},
  };
  // One option serves all cases, so a refused call must not affect the next.
  TfmXLSImportOption option(1);
  for (const Case& c : cases) {
    try {
      option.RunByTemplateStage(c.target, QString::fromUtf8(c.templateField), "T1", {"Name"}, {"Price"},
                                QString::fromUtf8(c.stageField));
      // Reached only when the call returns normally: these refusals are thrown as TImportError,
      // not shown in a message box.
      ADD_FAILURE() << c.message;
    } catch (const TImportError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
    }
  }
}

TEST_F(MatchedSheetImport, TemplateModeWritesIntoTheChosenStageRow) {
  // A row without GUIDB is a template, and a row whose GUIDB names a template is one of its
  // stages. The doubled quote is SQL escaping, so the stored name is 材料'模板.
  Db().Execute("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, Name, IsType, IsDel) Values "
               "('T1', '', '人工模板', 1, 0), ('S1', 'T1', '第一阶段', 2, 0), ('S2', 'T1', '第二阶段', 2, 0), "
               "('T2', '', '材料''模板', 1, 0), ('S3', 'T2', '唯一阶段', 2, 0)");
  // Each main row is followed by its stage rows, which name the main row's DataID as Parent and
  // the stage's key in JD. 砂 has no stage row on purpose.
  Row("钢筋", "Φ10", "t", "00010001", "", "T1", "");
  Row("钢筋", "Φ10", "t", "000100010001", "00010001", "T1", "S1", 2);
  Row("钢筋", "Φ10", "t", "000100010002", "00010001", "T1", "S2", 2);
  Row("水泥", "", "t", "00010002", "", "T2", "");
  Row("水泥", "", "t", "000100020001", "00010002", "T2", "S3", 2);
  Row("砂", "", "m3", "00010003", "", "T1", "");
  TfmXLSImportOption option(1);
  // "T2'" is not a stored key, and its quote also shows that the key does not disturb the lookup.
  ASSERT_TRUE(option.RunByTemplateStage(&target_, "MB", "T2'", {"Name"}, {"Price"}, "JD"));
  ASSERT_EQ(option.Templates.size(), 2u);
  EXPECT_EQ(option.Templates[1].Name, "材料'模板");
  EXPECT_EQ(option.CurTemplate, 0) << "no template of the key: the first";
  // Stages are indexed from 0, so 1 is S2, and the price should reach the row whose JD is S2.
  option.CurStage = 1;  // 第二阶段
  const QString path = WriteBook(dir_.filePath("t.xls"), {{"S", {{T("材料名称"), T("结算单价")}, {T("钢筋"), N(10)},
                                                                   {T("水泥"), N(20)}, {T("砂"), N(30)}}}});
  option.OpenWorkbook(path);
  option.ChooseSheet(0);
  option.AutoImport();
  QStringList prices;
  for (int r = 0; r < target_.RecordCount(); ++r) prices << Text(target_, r, "Price");
  // 钢筋 gets its 10 in the S2 row at index 2, not in its main row. 水泥 belongs to T2 while T1 is
  // current, and 砂 has no row for the stage.
  EXPECT_EQ(prices, (QStringList{"", "", "10", "", "", ""}))
      << "another template's row, and a row without the stage row, stay unchanged";
}

TEST_F(MatchedSheetImport, SetCurTemplateReadsTheClassWithItsKeyBound) {
  // The key itself contains a quote, K'1, so the read works only if the key is not pasted raw into
  // the SQL. J3 belongs to another key and must not be counted.
  Db().Execute("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, Name, IsDel) Values ('K''1', '', '钢材', -1), "
               "('J1', 'K''1', '一', 0), ('J2', 'K''1', '二', -1), ('J3', 'other', '三', 0)");
  TfmXLSImportOption option(2);
  option.SetCurTemplate("K'1");
  ASSERT_EQ(option.Templates.size(), 1u);
  EXPECT_EQ(option.Templates[0].Name, "钢材");
  ASSERT_EQ(option.Templates[0].Stages.size(), 2u) << "whatever their IsDel";
  // A blank key empties the list instead of keeping the class loaded before.
  option.SetCurTemplate(" ");
  EXPECT_TRUE(option.Templates.empty());
}

// The manual path needs no equal keys: the sheet says 任意 and the target 钢筋, and the note is still
// written.
TEST_F(MatchedSheetImport, ManualImportWritesTheCurrentSheetRow) {
  Row("钢筋", "Φ10", "t");
  ASSERT_TRUE(option_.Prepare(&target_, {"Name"}, {"Price", "Note"}));
  Open({{T("材料名称"), T("结算单价"), T("说明")}, {T("任意"), T("待定"), T("手工")}});
  // Record numbers start at 1 and the header is a sheet row too, so 2 is the data row. The
  // positions of both tables decide what is copied where.
  option_.MemTBXLS.SetRecNo(2);
  target_.First();
  shown_.clear();
  option_.Manual();
  EXPECT_EQ(Text(target_, 0, "Note"), "手工");
  EXPECT_EQ(Text(target_, 0, "Price"), "");
  ASSERT_EQ(shown_.size(), 1u);
  // 待定 is no number, so the price stays empty and a message names the field; the note in the same
  // row is written all the same.
  EXPECT_EQ(shown_[0].text, "当前导入的 Excel 与 【结算单价】 对应列数据类型不匹配！");
  EXPECT_EQ(shown_[0].kind, 1);
}

TEST_F(MatchedSheetImport, TheWindowStaysOpenBesideItsCallerAndImportsFromTheChosenFile) {
  Row("钢筋", "HRB400", "t");
  Row("水泥", "P.O42.5", "t");
  const QString path = WriteBook(dir_.filePath("价.xls"), {{"材料", {{T("材料价格表")},
                                                                     {T("材料名称"), T("规格型号"), T("单位"), T("结算单价")},
                                                                     {T("水泥"), T("P.O42.5"), T("t"), N(420.456)}}}});
  // The form is a shared instance, so a second call gives the same pointer. It outlives single
  // imports until FreeXLSImportForms.
  TfmXLSImport* form = PriceImportForm();
  EXPECT_EQ(PriceImportForm(), form);
  EXPECT_FALSE(form->gbTemplate->isVisibleTo(form)) << "the plain instance hides the template group";
  QStringList imported;
  // Run shows the window without blocking, so the test can go on to press its buttons while the
  // import is active.
  form->Option->Run(&target_, {"Name", "Spec", "Unit"}, {"Price"}, [&](db::DataSet& t) { imported << t.Name(); });
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isModal());
  EXPECT_TRUE(form->ImportActive());
  form->ShowHint("先选择材料");
  EXPECT_EQ(form->LblWaring->text(), " 提示:先选择材料");
  {
    // The hook lives just for this block, because the file choice is the one dialog that needs an
    // answer.
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({path}));
    form->btnOpenClick();
  }
  EXPECT_EQ(form->windowTitle(), path);
  // All sheet rows are shown, the title and the header included, so one data row gives a count of
  // 3.
  EXPECT_EQ(form->TBViewXLS->RowCount(), 3);
  EXPECT_EQ(Chosen(form->Option->MemTBImport, "结算单价"), "1/第4列");
  form->btnAutoImportClick();
  EXPECT_EQ(imported.size(), 1);
  EXPECT_EQ(Text(target_, 1, "Price"), "420.46") << "a price label rounds by the price format";
  EXPECT_EQ(Text(target_, 0, "Price"), "");
  // This button ends the import: the form is no longer active and the hint label is hidden.
  form->cxButton6Click();
  EXPECT_FALSE(form->ImportActive());
  EXPECT_FALSE(form->LblWaring->isVisibleTo(form));
  // A target without rows is no preparation: the window stays hidden.
  db::MemTable empty;
  // Copies the fields but no rows, so the target is open and has the right columns, and its
  // emptiness alone stops the preparation.
  empty.CopyStructure(target_);
  empty.CreateDataSet();
  form->Option->Run(&empty, {"Name"}, {"Price"});
  EXPECT_FALSE(form->isVisible());
  // The class form does show its template group, under a title of its own and with the choice
  // disabled.
  TfmXLSImport* classes = ClassImportForm();
  EXPECT_EQ(classes->gbTemplate->title(), "材料分类");
  EXPECT_FALSE(classes->cbbMB->isEnabled());
  // Frees the shared forms while the target they were given still exists; the form pointers above
  // must not be used after this.
  FreeXLSImportForms();
}

}  // namespace
