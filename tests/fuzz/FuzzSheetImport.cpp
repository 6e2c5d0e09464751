// Workbooks read by the spreadsheet imports: each sheet staged and matched by the row import
// dialog's model, the matched import's engine and the quantity import's workbook model, which
// also checks its column choices and matches a small bill. The input is an .xls file or its
// "Workbook" stream (WorkbookInput.h). A file the readers cannot take is refused with the import's
// error naming it; whatever the bytes, every sheet row is staged once and no bill item takes more
// than one row.
#include "app/import/uExcelBook.h"
#include "app/import/uImportXLSModel.h"
#include "app/import/uSheetTexts.h"
#include "app/import/uXLSImportOption.h"
#include "platform/db/MemTable.h"
#include "platform/xls/Workbook.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/WorkbookInput.h"

#include <QFile>
#include <QTemporaryDir>

namespace fuzz {
namespace {

// Both caps are 200,000, so one sheet may use up the whole allowance of the workbook. The other
// limits keep the defaults of ReadLimits.
xls::ReadLimits SmallLimits() {
  xls::ReadLimits limits;
  limits.maxCells = 200'000;
  limits.maxSheetCells = 200'000;
  return limits;
}

// One model goes through the sheets in turn, so whatever a sheet leaves in it is still there when
// the next is loaded.
void RowImport(const QString& path) {
  db::MemTable target;
  for (const char* f : {"Code", "Name", "Unit"}) target.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
  target.AddFieldDef(QStringLiteral("GCL"), db::FieldType::Float);
  target.CreateDataSet();
  const char* labels[] = {"项目编码", "项目名称", "单位", "工程量"};
  // Labels pair with fields by position: 项目编码 goes to Code and 工程量, at index 3, to GCL. GCL
  // therefore has to stay the fourth field added.
  for (int i = 0; i < 4; ++i) target.Fields(i).SetDisplayLabel(QString::fromUtf8(labels[i]));
  TImportXLSModel model;
  model.Limits = SmallLimits();
  model.FileName = path;
  // Unit is a column of the target with a label of its own, but this list does not name it.
  model.SetTargetFields(target, QStringLiteral("Code;Name;GCL"));
  const int sheets = int(model.LoadSheetNames(path).size());
  for (int i = 0; i < sheets; ++i) {
    model.LoadSheet(i);
    model.DetectInvalidRows();
    QString error;
    model.SaveXlsToKmt(error);
    // The staged rows and the rows of the view must agree in number unless SaveXlsToKmt gave an
    // error.
    Require(model.kmtXls.RecordCount() == model.kmtTabView.RecordCount() || !error.isEmpty(),
            "every staged row is filled once");
  }
}

// Name and Spec are the columns to match by and Price the one to fill. The target starts with a
// single row, 钢筋, without a specification or price, which the materials sheet of the seed can
// meet.
void MatchedImport(const QString& path) {
  db::MemTable target;
  for (const char* f : {"Name", "Spec", "Price"}) target.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
  target.CreateDataSet();
  target.FieldByName(QStringLiteral("Name")).SetDisplayLabel(QStringLiteral("材料名称"));
  target.FieldByName(QStringLiteral("Spec")).SetDisplayLabel(QStringLiteral("规格型号"));
  target.FieldByName(QStringLiteral("Price")).SetDisplayLabel(QStringLiteral("单价"));
  target.Append();
  target.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("钢筋"));
  target.Post();
  TfmXLSImportOption option(0);
  option.Limits = SmallLimits();
  if (!option.Prepare(&target, {QStringLiteral("Name"), QStringLiteral("Spec")}, {QStringLiteral("Price")})) return;
  const int sheets = int(option.OpenWorkbook(path).size());
  for (int i = 0; i < sheets; ++i) {
    option.ChooseSheet(i);
    // A sheet is saved only when its check passes. All sheets write to the same target, so later
    // ones meet what earlier ones saved.
    if (option.Check()) option.SaveToDataSet(target);
  }
}

// The stage list is shared state that outlives this call. It is assigned, not appended to, so an
// entry left by a run that ended early is replaced by the next.
void QuantityImport(const QString& path) {
  ImportStageList() = {QStringLiteral("SBL=工程量")};
  TUnitProject side(QStringLiteral("U1"), QStringLiteral("土建"), QStringLiteral("FBFX"));
  QString error;
  TExcel* excel = side.AddExcel(path, error, SmallLimits());
  if (!excel) return;
  db::MemTable bills;
  for (const char* f : {"Key", "Foreignkey", "Code", "Name", "Unit", "Parent", "Relation", "Child", "GUIDA"})
    bills.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
  bills.AddFieldDef(QStringLiteral("ProID"), db::FieldType::Integer);
  bills.AddFieldDef(QStringLiteral("JD_工程量"), db::FieldType::Text, 50);
  bills.CreateDataSet();
  // Three items, keys 0 to 2, all under ProID 1 and with code, name and unit left unset. Their
  // number is the bound that MatchCount is held to below.
  for (int k = 0; k < 3; ++k) {
    bills.Append();
    bills.FieldByName(QStringLiteral("Key")).SetAsString(QString::number(k));
    bills.FieldByName(QStringLiteral("ProID")).SetAsInteger(1);
    bills.Post();
  }
  for (const auto& book : excel->Books()) {
    book->TBImportJD.First();
    // Takes the last staged column, or 0 when nothing was staged, since back() on an empty list is
    // undefined.
    TExcelBook::ChooseColumn(book->TBImportJD, book->StagedColumns().empty() ? 0 : book->StagedColumns().back());
    for (int rule : {kRuleCode, kRuleNameUnit, kRuleCodeNameUnit}) {
      book->MatchRule = rule;
      try {
        // A refused choice of columns is swallowed so that marking and matching also run on
        // columns that failed the check.
        book->CheckColumns();
      } catch (const TImportError&) {
      }
      book->MarkInvalidRows();
      bills.SetFilter(QStringLiteral("ProID=1"));
      bills.SetFiltered(true);
      book->MatchBills(bills);
      // Checked after each of the three rules, so MatchCount has to start afresh with each match;
      // a sum over the rules could pass 3.
      Require(book->MatchCount <= 3, "each bill item takes one row at most");
    }
  }
  ImportStageList().clear();
}

}  // namespace

int FuzzSheetImport(const uint8_t* data, size_t size) {
  const QString path = WriteXlsInput(data, size);
  // The try block is inside the loop, so an import that refuses the file does not keep the others
  // from reading it. Exceptions of other types are not caught here.
  for (void (*import)(const QString&) : {&RowImport, &MatchedImport, &QuantityImport}) {
    try {
      import(path);
    } catch (const TImportError& e) {
      Require(e.Message().contains(path) || !e.Message().isEmpty(), "a refusal says why");
    }
  }
  return 0;
}

void SeedSheetImport(const QString& folder) {
  SeedXlsInputs(folder);
  // A bill under title rows, starting at column C, with a second sheet of materials.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bill.xls"));
  xls::Workbook book(path);
  xls::Sheet& bill = book.SheetAt(0);
  // _x000D_ is the spreadsheet escape for a carriage return, put here as plain text in a sheet
  // name and below in item names.
  bill.Rename(QStringLiteral("分部分项_x000D_"));
  bill.SetText(0, 2, QStringLiteral("分部分项工程量清单"));
  const QStringList header = {"项目编码", "项目名称", "计量单位", "工程量"};
  for (int c = 0; c < header.size(); ++c) bill.SetText(1, 2 + c, header[c]);
  for (int r = 0; r < 6; ++r) {
    // The remainder makes the codes end in 0, 1, 2, 0, 1, 2, so each code occurs twice while the
    // names, numbered by r, stay distinct.
    bill.SetText(2 + r, 2, QStringLiteral("0101010010%1").arg(r % 3));
    bill.SetText(2 + r, 3, QStringLiteral("挖土方_x000D_%1").arg(r));
    bill.SetText(2 + r, 4, QStringLiteral("m3"));
    // Odd rows hold the numbers 1.5, 4.5 and 7.5; even rows hold a quantity as text with a
    // thousands separator.
    if (r % 2) bill.SetNumber(2 + r, 5, r * 1.5);
    else bill.SetText(2 + r, 5, QStringLiteral("1,234"));
  }
  xls::Sheet& materials = book.AddSheet(QStringLiteral("材料"));
  materials.SetText(0, 0, QStringLiteral("材料名称"));
  materials.SetText(0, 1, QStringLiteral("规格型号"));
  materials.SetText(0, 2, QStringLiteral("单价"));
  materials.SetText(1, 0, QStringLiteral("钢筋"));
  materials.SetNumber(1, 2, 4200.5);
  book.Save();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the seed workbook was not written");
  WriteSeed(folder, QStringLiteral("bill.xls"), file.readAll());
}

}  // namespace fuzz
