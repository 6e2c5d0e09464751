// The row import of one worksheet into a caller's dataset: caption scores, the guess of key
// columns, marks, the checks on OK, the fill of the result table and the two entry routines'
// writes into the target.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/import/uImportXLSModel.h"
#include "app/import/uSheetTexts.h"
#include "app/tools/uShowMessage.h"
#include "tests/app/import/SheetFixture.h"

namespace {

using import_test::N;
using import_test::T;
using import_test::WriteBook;

// Reads by row index, so the current row of the table plays no part.
QString Text(const db::DataSet& t, int row, const char* field) { return db::ValueToText(t.RowValue(row, t.FieldIndex(field))); }

// A target shaped like the callers' bill rows: labels with Chinese text are offered.
void MakeTarget(db::MemTable& target) {
  // Each entry holds name, type and label. The GUID fields and IsDel have labels without Chinese
  // text, which keeps them out of the list offered to the user.
  const std::tuple<const char*, db::FieldType, const char*> fields[] = {
      {"Code", db::FieldType::Text, "项目编码"}, {"Name", db::FieldType::Text, "项目名称"},
      {"Unit", db::FieldType::Text, "单位"},     {"GCL", db::FieldType::Float, "工程量"},
      {"Num", db::FieldType::Integer, "数量"},   {"IsOK", db::FieldType::Boolean, "确认"},
      {"Price", db::FieldType::Float, "单价"},   {"RGF", db::FieldType::Float, "人工费"},
      {"Remark", db::FieldType::Text, "备注"},   {"IsSel", db::FieldType::Integer, "选择"},
      {"GUIDA", db::FieldType::Text, "GUIDA"},   {"GUIDB", db::FieldType::Text, "GUIDB"},
      {"GUIDC", db::FieldType::Text, "GUIDC"},   {"HTGUID", db::FieldType::Text, "HTGUID"},
      {"IsDel", db::FieldType::Integer, "IsDel"}, {"Hidden", db::FieldType::Text, "隐藏"}};
  for (const auto& [name, type, label] : fields) target.AddFieldDef(QLatin1String(name), type, 100);
  target.CreateDataSet();
  for (const auto& [name, type, label] : fields) target.FieldByName(QLatin1String(name)).SetDisplayLabel(QString::fromUtf8(label));
  // Hidden has a Chinese label, so only its tag of -1 can keep it out.
  target.FieldByName("Hidden").SetTag(-1);
}

class SheetRowImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The hook stands in for the message box and records each one as "kind:text". It captures
    // this, so TearDown has to put the old hook back before the fixture is destroyed.
    saved_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_ << QString::number(kind) + ":" + text;
      // Answers are used up from the front, and a box with none queued gets 1. In these tests 1
      // accepts, 2 declines and 3 cancels.
      return answers_.isEmpty() ? 1 : answers_.takeFirst();
    });
    MakeTarget(target_);
  }
  void TearDown() override { SetMessageBoxHook(saved_); }

  // Writes the grid to a new workbook and loads its only sheet. The target fields have to be set
  // first, because loading also guesses the columns of the key fields.
  void Load(const std::vector<std::vector<QVariant>>& rows, int firstCol = 0) {
    const QString path = WriteBook(dir_.filePath(QStringLiteral("s%1.xls").arg(++books_)), {{"Sheet1", rows, 0, firstCol}});
    model_.FileName = path;
    model_.LoadSheetNames(path);
    EXPECT_EQ(model_.LoadSheet(0), "");
  }
  void Map(const char* field, int column) {
    // SetFieldColumn works on the current row of kmtField, so the field must be located first.
    // Column numbers count from 1, and 0 clears the assignment.
    ASSERT_TRUE(model_.kmtField.Locate("Name", QLatin1String(field)));
    model_.SetFieldColumn(column > 0 ? SheetColumnCaption(column) : QString());
  }
  QString Column(const char* field) {
    const int row = model_.kmtField.FindRow("Name", QLatin1String(field));
    return row < 0 ? QStringLiteral("<none>") : Text(model_.kmtField, row, "SSCol");
  }

  // Members are destroyed in reverse order, so the model goes before the directory that holds its
  // workbooks.
  QTemporaryDir dir_;
  // Numbers the file names, so that several loads in one test never write to the same workbook.
  int books_ = 0;
  TMessageBoxHook saved_;
  QStringList shown_;
  QList<int> answers_;
  db::MemTable target_;
  TImportXLSModel model_;
};

TEST(CaptionSimilarity, ScoresAsTheDialogDoes) {
  struct Case {
    const char* caption;
    const char* text;
    double score;
  };
  // The " * " prefix is dropped before characters are counted, and each one found in the text adds
  // 80 div their number. For 工程量（基本量） that is 8 characters at 10 each; 工, 程 and both 量 are found,
  // giving 40. The whole caption occurring in the text adds 20.
  const Case cases[] = {
      {" * 项目编码", "项目编码", 80},          // the prefix defeats equality; 80 div 4 = 20, four found
      {"Unit", "UNIT", 100},                   // equal without regard to case
      {" * 工程量（基本量）", "工程量", 40},   // step 10; 量 counts twice
      {" * ", "a * b", 20},                    // the caption occurs in the text, nothing left to find
      {" * 编码", "X * 编码", 100},            // 20 for the occurrence, 80 for the characters
      {"", "", 100},
      {"", "项目", 0},
      {"项目", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TImportXLSModel::CaptionSimilarity(QString::fromUtf8(c.caption), QString::fromUtf8(c.text)), c.score)
        << c.caption << " / " << c.text;
}

TEST_F(SheetRowImport, KeyFieldsComeFirstAndOnlyLabelledFieldsAreOffered) {
  // The key list is matched without regard to case: "code" still finds the field Code.
  model_.SetTargetFields(target_, "code;GCL");
  QStringList captions;
  for (int r = 0; r < model_.kmtField.RecordCount(); ++r) captions << Text(model_.kmtField, r, "Caption");
  EXPECT_EQ(captions, (QStringList{" * 项目编码", " * 工程量", "项目名称", "单位", "数量", "确认", "单价", "人工费", "备注"}));
  // kmtXls, which takes the filled rows, also has fields that the user is not offered, such as
  // GUIDA.
  EXPECT_TRUE(model_.kmtXls.FindField("GUIDA"));
  EXPECT_FALSE(model_.kmtXls.FindField("Hidden")) << "a field of tag -1 is left out";
  // The edit mode rebuilds the field list with its own keys, Code and Name, whatever keys were set
  // before.
  model_.SetEditFields(target_);
  captions.clear();
  for (int r = 0; r < model_.kmtField.RecordCount(); ++r)
    if (Text(model_.kmtField, r, "Key") == "1") captions << Text(model_.kmtField, r, "Caption");
  EXPECT_EQ(captions, (QStringList{" * 项目编码", " * 项目名称"})) << "GCL is plain in the edit mode";
}

TEST_F(SheetRowImport, AutoMatchKeepsTheFirstBestAndStopsAboveNinety) {
  model_.SetTargetFields(target_, "Code;GCL;Name");
  // For GCL, "X * 工程量" contains the whole caption for 20, and its three characters add 80 div 3 =
  // 26 each: 20 + 78 = 98. For Code, the first two columns both score 80.
  Load({{T("项目编码"), T("项目编码"), T("X * 工程量"), T(" * 工程量"), T("备注"), T("名称")}});
  EXPECT_EQ(Column("Code"), "第1列") << "a later column scoring 80 again does not replace the first";
  EXPECT_EQ(Column("GCL"), "第3列") << "98 is above 90: the exact caption further right is not reached";
  // The fifth column holds exactly 备注, so an empty result shows that no guess was made, not that a
  // match was lacking.
  EXPECT_EQ(Column("Remark"), "") << "fields that are no keys are never guessed";
}

TEST_F(SheetRowImport, ASheetStartingAtColumnCIsReadBySheetColumn) {
  model_.SetTargetFields(target_, "Code;Name");
  // The grid is placed two columns to the right, so its first cell lies in sheet column C, which
  // is 第3列.
  Load({{T("项目编码"), T("项目名称"), T("工程量")}, {T("0101"), T("挖土"), N(3)}}, 2);
  EXPECT_EQ(model_.ColumnCaptions(), (QStringList{"第3列", "第4列", "第5列"}));
  EXPECT_EQ(Column("Code"), "第3列");
  EXPECT_EQ(Column("Name"), "第4列");
  Map("Remark", 4);
  QString error;
  ASSERT_TRUE(model_.SaveXlsToKmt(error)) << error.toStdString();
  // Row 1 is the second sheet row: the heading row is filled as row 0 because nobody removed it.
  EXPECT_EQ(Text(model_.kmtXls, 1, "Remark"), "挖土") << "第4列 is column D";
  EXPECT_EQ(Text(model_.kmtXls, 1, "Code"), "0101") << "codes keep their leading zeros";
}

// Each case passes one cell through three stages: the detection that marks rows, the check on OK,
// and the fill. A value may pass one stage and fail the next, as 1.5 passes the check but cannot
// be stored in an integer field.
TEST_F(SheetRowImport, ChecksAndFillAsTheCellsAre) {
  struct Case {
    const char* name;
    const char* field;
    QVariant cell;
    bool trim;
    QString detected;   // mark after the assisted detection
    bool checkPasses;
    bool fillPasses;
    QString stored;
  };
  // In the mark column "0" means nothing was found, "C" an empty cell in a numeric field and "B"
  // an empty cell in a text field. Neither of the latter two stops the check or the fill.
  const Case cases[] = {
      {"grouped number", "GCL", T("1,234"), true, "0", false, true, ""},
      {"fraction in an integer column", "Num", T("1.5"), true, "0", true, false, ""},
      {"empty numeric cell", "GCL", QVariant(), true, "C", true, true, "0"},
      {"escape in a text", "Remark", T("a_x000D_b"), true, "0", true, true, "ab"},
      {"blanks kept untrimmed", "Remark", T(" 挖土 "), false, "0", true, true, " 挖土 "},
      {"blanks trimmed", "Remark", T(" 挖土 "), true, "0", true, true, "挖土"},
      {"empty text", "Remark", T(""), true, "B", true, true, ""},
      {"text beyond any code page", "Remark", T("𠮷野家 ㎡ €"), true, "0", true, true, "𠮷野家 ㎡ €"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TImportXLSModel model;
    model.SetTargetFields(target_, "Code");
    model.TrimCells = c.trim;
    // The third cell makes the row reach past the tested column even when the tested cell is
    // missing.
    const QString path = WriteBook(dir_.filePath(QStringLiteral("c%1.xls").arg(++books_)),
                                   {{"S", {{T("A1"), c.cell, T("end")}}}});
    model.LoadSheetNames(path);
    model.LoadSheet(0);
    ASSERT_TRUE(model.kmtField.Locate("Name", "Code"));
    model.SetFieldColumn("第1列");
    ASSERT_TRUE(model.kmtField.Locate("Name", QLatin1String(c.field)));
    model.SetFieldColumn("第2列");
    // The hook belongs to the fixture and also catches the messages of this local model, so the
    // list is emptied for each case.
    shown_.clear();
    ASSERT_TRUE(model.DetectInvalidRows());
    EXPECT_EQ(Text(model.kmtTabView, 0, "Field"), c.detected);
    EXPECT_EQ(model.TextXlsGoal(), c.checkPasses);
    if (!c.checkPasses) {
      EXPECT_EQ(shown_.last(), "4:【工程量】格式错误，请重新选择或者删除不匹配的数据！");
      // The fill is not tried after a failed check, so fillPasses and stored have no effect for
      // such a case.
      continue;
    }
    QString error;
    EXPECT_EQ(model.SaveXlsToKmt(error), c.fillPasses) << error.toStdString();
    if (!c.fillPasses) continue;
    ASSERT_EQ(model.kmtXls.RecordCount(), 1) << "marked rows are filled like the others";
    EXPECT_EQ(Text(model.kmtXls, 0, c.field), c.stored);
  }
}

TEST_F(SheetRowImport, AFailedFillAnsweredNoTwiceStoresEachRowOnce) {
  model_.SetTargetFields(target_, "Code");
  // Num is an integer field, so the fill stores the first row and stops at 1.5 in the second.
  Load({{T("A1"), N(2)}, {T("A2"), T("1.5")}, {T("A3"), N(4)}});
  Map("Code", 1);
  Map("Num", 2);
  // One answer for each of the two failing calls below. The third call succeeds and asks nothing.
  answers_ = {2, 2};
  EXPECT_FALSE(model_.CloseQueryOK());
  EXPECT_TRUE(model_.SaveFailed);
  EXPECT_TRUE(shown_.last().startsWith("2:数据保存失败【")) << shown_.last().toStdString();
  EXPECT_FALSE(model_.CloseQueryOK());
  // If the second attempt added to the rows of the first, there would be 2 here.
  EXPECT_EQ(model_.kmtXls.RecordCount(), 1) << "the fill starts from an empty table and stops at the bad row";
  // Removing the row lets the fill pass.
  model_.MarkRows({1}, true);
  model_.DeleteMarkedRows();
  EXPECT_TRUE(model_.CloseQueryOK());
  EXPECT_FALSE(model_.SaveFailed);
  // The rows A1 and A3 are left, and the failed state has been reset by the successful fill.
  EXPECT_EQ(model_.kmtXls.RecordCount(), 2);
}

TEST_F(SheetRowImport, MarkedRowsThatStayAreImported) {
  model_.SetTargetFields(target_, "Code");
  Load({{T("编码")}, {T("A1")}, {T("合计")}});
  Map("Code", 1);
  model_.MarkRows({0, 2}, true);
  QString error;
  // Marks alone do not exclude a row; only DeleteMarkedRows takes it out, so all three rows
  // arrive.
  ASSERT_TRUE(model_.SaveXlsToKmt(error));
  EXPECT_EQ(model_.kmtXls.RecordCount(), 3);
  model_.DeleteMarkedRows();
  ASSERT_TRUE(model_.SaveXlsToKmt(error));
  // The count is 1 and not 4, because each fill empties the result table before it starts.
  EXPECT_EQ(model_.kmtXls.RecordCount(), 1);
}

TEST_F(SheetRowImport, KeyColumnsAreRequiredByTheChecks) {
  model_.SetTargetFields(target_, "Code;Name");
  // Neither text shares a character with a key caption, so no column is guessed and Name stays
  // unassigned.
  Load({{T("x"), T("y")}});
  Map("Code", 1);
  EXPECT_FALSE(model_.DetectInvalidRows());
  EXPECT_FALSE(model_.TextXlsGoal());
  // Detection and check each report the missing key in their own words, and both name the field by
  // its caption with the " * " mark.
  EXPECT_EQ(shown_, (QStringList{"4:【 * 项目名称】对应列设置不完整,不能进行无效数据自动识别！", "4:请选择【 * 项目名称】！"}));
}

TEST_F(SheetRowImport, UnitPriceAndItsPartsExcludeEachOther) {
  model_.SetTargetFields(target_, "Code");
  Load({{T("a"), T("b"), T("c")}});
  // Price has no column yet, so this assignment asks nothing; the list at the end holds only three
  // questions.
  Map("RGF", 2);
  // Cancelling has to leave both sides as they were: Price stays empty and RGF keeps its column.
  answers_ = {3};
  Map("Price", 1);
  EXPECT_EQ(Column("Price"), "") << "cancelled: nothing taken";
  EXPECT_EQ(Column("RGF"), "第2列");
  answers_ = {1};
  Map("Price", 1);
  EXPECT_EQ(Column("Price"), "第1列");
  EXPECT_EQ(Column("RGF"), "");
  // The rule works in both directions: taking a part of the price clears Price after its own
  // question.
  answers_ = {1};
  Map("RGF", 3);
  EXPECT_EQ(Column("RGF"), "第3列");
  EXPECT_EQ(Column("Price"), "");
  EXPECT_EQ(shown_, (QStringList{"6:选择【单价】将清空【人、材、机、综合费】，是否继续？", "6:选择【单价】将清空【人、材、机、综合费】，是否继续？",
                                 "6:选择【人、材、机、综合费】将使【单价】=人+材+机+综合费，是否继续？"}));
}

TEST_F(SheetRowImport, ImportReplacesTheTargetRowsWithNewKeys) {
  target_.Append();
  target_.FieldByName("Code").SetAsString("old");
  target_.Post();
  model_.SetTargetFields(target_, "Code;Name;GCL");
  Load({{T("项目编码"), T("项目名称"), T("工程量")}, {T("0101"), T("挖土"), N(2.5)}});
  // The heading row has to be deleted before the fill, which would otherwise treat it as data.
  model_.MarkRows({0}, true);
  model_.DeleteMarkedRows();
  QString error;
  ASSERT_TRUE(model_.SaveXlsToKmt(error));
  // The arguments end up in GUIDB, GUIDC and HTGUID, in that order. The second also closes the new
  // GUIDA, hence the "-C" checked below.
  model_.ReplaceTargetRows(target_, "B", "C", "HT");
  // One row means that the old one is gone, not that the new one was added behind it.
  ASSERT_EQ(target_.RecordCount(), 1);
  EXPECT_EQ(target_.FieldByName("Code").AsString(), "0101");
  EXPECT_EQ(target_.FieldByName("GCL").AsFloat(), 2.5);
  // IsOK and IsSel have no column in the sheet, so they show the values a new row starts with.
  EXPECT_FALSE(target_.FieldByName("IsOK").AsBoolean());
  EXPECT_EQ(target_.FieldByName("IsSel").AsInteger(), 0);
  EXPECT_TRUE(target_.FieldByName("GUIDA").AsString().endsWith("-C"));
  EXPECT_EQ(target_.FieldByName("GUIDB").AsString() + target_.FieldByName("GUIDC").AsString() +
                target_.FieldByName("HTGUID").AsString(),
            "BCHT");
}

// Target rows are found by Code and Name together, and only among those the caller's filter shows.
// Filter, filter state and current row have to be the same afterwards.
TEST_F(SheetRowImport, EditUpdatesTheFirstRowOfEqualCodeAndNameUnderTheKeptFilter) {
  const std::vector<std::tuple<const char*, const char*, int>> rows = {
      {"O'1", "挖土", -1}, {"O'1", "挖土", 0}, {"O'1", "挖土", 0}, {"B2", "回填", 0}, {"C3", "砌筑", 0}};
  for (const auto& [code, name, isDel] : rows) {
    target_.Append();
    target_.FieldByName("Code").SetAsString(QString::fromUtf8(code));
    target_.FieldByName("Name").SetAsString(QString::fromUtf8(name));
    target_.FieldByName("IsDel").SetAsInteger(isDel);
    // Every row starts as True with no GCL, so a row the import did not touch reads as "True" in
    // the checks below.
    target_.FieldByName("IsOK").SetAsBoolean(true);
    target_.Post();
  }
  target_.SetFilter("IsDel=0");
  target_.SetFiltered(true);
  // The current row is moved off the start, so that a lost position shows up in the bookmark
  // comparison.
  target_.SetRecNo(3);
  const db::Bookmark kept = target_.GetBookmark();
  model_.ImportMode = 1;
  model_.SetEditFields(target_);
  // The quote in O'1 would break a filter or search expression that inserts the code without
  // escaping it.
  Load({{T("O'1"), T("挖土"), N(5), T("False")}, {T("B2"), T("回填"), QVariant(), T("是")}, {T("Z9"), T("无"), N(1), T("True")}});
  Map("Code", 1);
  Map("Name", 2);
  Map("GCL", 3);
  Map("IsOK", 4);
  QString error;
  ASSERT_TRUE(model_.SaveXlsToKmt(error));
  model_.UpdateTargetRows(target_);
  EXPECT_EQ(target_.Filter(), "IsDel=0");
  EXPECT_TRUE(target_.Filtered());
  EXPECT_EQ(target_.GetBookmark(), kept);
  // With the filter off, row indices again match the order of the list above, and the hidden row 0
  // can be checked too.
  target_.SetFiltered(false);
  auto gcl = [&](int r) { return Text(target_, r, "GCL"); };
  auto ok = [&](int r) { return Text(target_, r, "IsOK"); };
  EXPECT_EQ(gcl(0), "") << "hidden by the kept filter";
  // GCL and IsOK are joined into one text: 5 and False give "5False". An empty first part means
  // GCL was never written.
  EXPECT_EQ(gcl(1) + ok(1), "5False") << "the first visible row of the code with a quote";
  EXPECT_EQ(gcl(2) + ok(2), "True") << "only the first matching row";
  EXPECT_EQ(gcl(3) + ok(3), "0False") << "an empty number is 0; a text that is no Boolean is false";
  EXPECT_EQ(gcl(4) + ok(4), "True") << "unmatched sheet rows change nothing";
}

TEST_F(SheetRowImport, UnusableWorkbooksAreRefusedNamingTheFile) {
  const QString missing = dir_.filePath("无.xls");
  const QString protectedBook = dir_.filePath("加密.xlsx");
  WriteBook(dir_.filePath("ole.xls"), {{"S", {{T("x")}}}});
  QFile::copy(dir_.filePath("ole.xls"), protectedBook);  // a compound file, as a protected .xlsx is
  // Four filled cells against a limit of 3 in the last case, so the size limit can be tested with
  // a tiny workbook.
  const QString big = WriteBook(dir_.filePath("大.xls"), {{"S", {{T("a"), T("b")}, {T("c"), T("d")}}}});
  const QString text = dir_.filePath("文本.xls");
  {
    // The block closes the file, so that the bytes are on disk before the model reads it.
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
  }
  const QString cut = dir_.filePath("半.xls");
  {
    QFile whole(dir_.filePath("ole.xls"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole.readAll().left(1536));  // the compound file's header and its first sectors
  }
  struct Case {
    QString path;
    qint64 maxCells;
    QString reason;  // the second line: the user's words, no reader's text
  };
  // An empty reason leaves the exact wording open; such a case is still held to the two-line form
  // and the ban on foreign text.
  const Case cases[] = {{missing, 10'000'000, "文件不存在"},
                        {protectedBook, 10'000'000, "文件不是Excel工作簿，或已损坏"},
                        {text, 10'000'000, "文件不是Excel工作簿，或已损坏"},
                        {cut, 10'000'000, ""},
                        {big, 3, "文件过大，超出可读取的范围"}};
  for (const Case& c : cases) {
    TImportXLSModel model;
    model.Limits.maxCells = c.maxCells;
    try {
      model.LoadSheetNames(c.path);
      // Reached only when no exception was thrown, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << "read " << c.path.toStdString();
    } catch (const TImportError& e) {
      const QStringList lines = e.Message().split('\n');
      // Has to be fatal, since the checks below index the second line.
      ASSERT_EQ(lines.size(), 2) << e.Message().toStdString();
      EXPECT_EQ(lines[0], "读取Excel文件失败：" + c.path);
      if (!c.reason.isEmpty()) EXPECT_EQ(lines[1], c.reason);
      // Three Latin letters in a row would mean that a reader's own message got through. "Excel"
      // is removed first because the user's text contains it, and the path with its extension
      // stands only in the first line.
      EXPECT_FALSE(QString(lines[1]).remove("Excel").contains(QRegularExpression("[A-Za-z]{3}"))) << lines[1].toStdString();
    }
  }
  model_.SetTargetFields(target_, "Code");
  const QString empty = WriteBook(dir_.filePath("空.xls"), {{"空表", {}}});
  model_.FileName = empty;
  model_.LoadSheetNames(empty);
  // An empty sheet is no exception: LoadSheet returns the message as its result and the view stays
  // empty.
  EXPECT_EQ(model_.LoadSheet(0), EmptySheetMessage(empty, "空表"));
  EXPECT_TRUE(model_.kmtTabView.IsEmpty());
}

}  // namespace
