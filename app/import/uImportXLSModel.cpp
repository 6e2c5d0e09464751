/*
 * Turns a worksheet into rows of a target layout by way of three tables: kmtField holds one row
 * per offered field with its sheet column, kmtTabView the sheet's rows with a mark, and kmtXls the
 * result. SetTargetFields or SetEditFields comes first, then LoadSheetNames and LoadSheet, which
 * proposes columns for the key fields. The user corrects columns and marks, and CloseQueryOK
 * checks the cells and fills kmtXls. ReplaceTargetRows or UpdateTargetRows then carries the result
 * into the target. Marks alone exclude nothing: a row stays out only once DeleteMarkedRows has
 * removed it.
 */
#include "app/import/uImportXLSModel.h"

#include "app/import/uImportSteps.h"
#include "app/import/uRowWalk.h"
#include "app/import/uSheetTexts.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "platform/rtl/Numbers.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

namespace {

// Shown before the caption of a key field and stored with it, so code that compares or prints
// captions has to strip it.
const QString kKeyPrefix = QStringLiteral(" * ");
const QString kFloat = QStringLiteral("ftFloat");
const QString kInteger = QStringLiteral("ftInteger");
// The mark column of kmtTabView: "0" is a valid row, "1" one marked by hand, "B" and "C" come from
// DetectInvalidRows.
const QString kMark = QStringLiteral("Field");
const QString kParsing = QStringLiteral("正在解析数据，请稍后....");

QString TypeName(db::FieldType type) {
  switch (type) {
    case db::FieldType::Text: return QStringLiteral("ftString");
    case db::FieldType::Integer: return kInteger;
    case db::FieldType::Boolean: return QStringLiteral("ftBoolean");
    case db::FieldType::Float: return kFloat;
    // A type without a name here counts as text in the checks, since IsNumberType knows only the
    // two number names.
    default: return {};
  }
}

bool IsNumberType(const QString& dataType) { return dataType == kFloat || dataType == kInteger; }

// A field is offered for mapping only if its label has Chinese text; a purely Latin label keeps
// the field out of kmtField, though kmtXls still has it.
bool Offered(const db::Field& field) {
  const QString label = field.DisplayLabel();
  return ContainsChineseText(label) && label != QStringLiteral("选择");
}

QString StagedName(int column) { return MarkedSheetField(column); }

QString RowText(const db::DataSet& table, int row, int field) {
  // A negative index reads as empty text, so callers can pass the result of a failed field lookup
  // straight on.
  return field < 0 ? QString() : db::ValueToText(table.RowValue(row, field));
}

// A mapped field row as the checks and the fill read it.
struct Mapped {
  QString name;
  QString caption;
  QString dataType;
  int column = 0;  // sheet column
  bool key = false;
};

std::vector<Mapped> MappedFields(const db::DataSet& fields, bool all) {
  std::vector<Mapped> mapped;
  const int name = fields.FieldIndex(QStringLiteral("Name"));
  const int caption = fields.FieldIndex(QStringLiteral("Caption"));
  const int ssCol = fields.FieldIndex(QStringLiteral("SSCol"));
  const int index = fields.FieldIndex(QStringLiteral("Index"));
  const int dataType = fields.FieldIndex(QStringLiteral("DataType"));
  const int key = fields.FieldIndex(QStringLiteral("Key"));
  for (int r = 0; r < fields.RecordCount(); ++r) {
    // The caption in SSCol decides whether a field is mapped; Index is read only when SSCol is
    // filled.
    const bool hasColumn = !RowText(fields, r, ssCol).isEmpty();
    if (!hasColumn && !all) continue;
    mapped.push_back({RowText(fields, r, name), RowText(fields, r, caption), RowText(fields, r, dataType),
                      hasColumn ? fields.RowValue(r, index).toInt() : 0, fields.RowValue(r, key).toInt() == 1});
  }
  return mapped;
}

bool BooleanOfText(const QString& text);

// Stores a text as the result field's type takes it. An integer field takes whole numbers only; a
// Boolean field takes any text, one that is no Boolean as false.
void StoreText(db::Field& field, const QString& text) {
  if (field.DataType() == db::FieldType::Boolean) {
    field.SetAsBoolean(BooleanOfText(text));
    return;
  }
  // Blank text skips the whole-number check and is stored as a string below.
  if (field.DataType() == db::FieldType::Integer && !text.trimmed().isEmpty()) {
    qint64 value = 0;
    // "12.5" passes the number check of TextXlsGoal but raises here for an integer field;
    // SaveXlsToKmt catches it and reports the fill as failed.
    if (!rtl::TryStrToInt64(text.trimmed(), value)) throw TImportError(QStringLiteral("'%1' 不是有效的整数值").arg(text));
    field.SetAsInteger(value);
    return;
  }
  field.SetAsString(text);
}

// "TRUE" and "2" give true; "0", an empty text and any other word give false.
bool BooleanOfText(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
  double number = 0;
  return rtl::TryStrToFloat(t, number) && number != 0;
}

// The current rows of the tables come back however the scope ends.
class KeepRows {
 public:
  KeepRows(std::initializer_list<db::DataSet*> tables) {
    for (db::DataSet* t : tables) marks_.push_back({t, t->GetBookmark()});
  }
  // A remembered row may have been deleted meanwhile; its bookmark is then no longer valid and the
  // current row stays where it is.
  ~KeepRows() {
    for (auto& [table, mark] : marks_)
      if (mark && table->BookmarkValid(mark)) table->GotoBookmark(mark);
  }

 private:
  std::vector<std::pair<db::DataSet*, db::Bookmark>> marks_;
};

}  // namespace

// Only kmtField has a fixed layout and is created here; the fields of kmtXls follow the target and
// those of kmtTabView the sheet.
TImportXLSModel::TImportXLSModel() {
  kmtField.SetName(QStringLiteral("kmtField"));
  kmtField.AddFieldDef(QStringLiteral("AutoID"), db::FieldType::Integer);
  for (const char* name : {"Caption", "Name", "SSCol"}) kmtField.AddFieldDef(QLatin1String(name), db::FieldType::Text, 500);
  kmtField.AddFieldDef(QStringLiteral("Index"), db::FieldType::Integer);
  kmtField.AddFieldDef(QStringLiteral("DataType"), db::FieldType::Text, 100);
  kmtField.AddFieldDef(QStringLiteral("Key"), db::FieldType::Integer);
  kmtField.AddFieldDef(QStringLiteral("Order"), db::FieldType::Integer);
  kmtField.CreateDataSet();
  kmtTabView.SetName(QStringLiteral("kmtTabView"));
  kmtXls.SetName(QStringLiteral("kmtXls"));
}

void TImportXLSModel::SetTargetFields(const db::DataSet& target, const QString& keyList) {
  const db::ControlsDisabled off(kmtField);
  // Sorting is off while the rows are appended and comes back once they are all in.
  kmtField.SetIndexFieldNames(QString());
  kmtField.EmptyTable();
  // The result table is closed and its old fields dropped, so a second target does not inherit the
  // layout of the first.
  kmtXls.Close();
  kmtXls.ClearFieldDefs();
  QSet<QString> keys;
  // Key names are compared in upper case and without surrounding blanks, so "Code; name" finds the
  // fields CODE and Name.
  for (const QString& key : keyList.split(u';', Qt::SkipEmptyParts)) keys.insert(key.trimmed().toUpper());
  int autoID = 0;
  for (int i = 0; i < target.FieldCount(); ++i) {
    const db::Field& field = target.Fields(i);
    if (field.Tag() == -1) continue;
    // Defined before the label test: kmtXls takes every field not tagged -1, including those the
    // user is never offered.
    kmtXls.AddFieldDef(field.FieldName(), field.DataType(), field.Size());
    if (!Offered(field)) continue;
    const bool key = keys.contains(field.FieldName().toUpper());
    kmtField.Append();
    kmtField.FieldByName(QStringLiteral("AutoID")).SetAsInteger(++autoID);
    kmtField.FieldByName(QStringLiteral("Name")).SetAsString(field.FieldName());
    kmtField.FieldByName(QStringLiteral("DataType")).SetAsString(TypeName(field.DataType()));
    kmtField.FieldByName(QStringLiteral("Caption")).SetAsString(key ? kKeyPrefix + field.DisplayLabel() : field.DisplayLabel());
    kmtField.FieldByName(QStringLiteral("Key")).SetAsInteger(key ? 1 : 0);
    // Keys get -1 and so sort to the top, the others keep their target position. With Unit, Code
    // (key) and Price at 0, 1 and 2, the orders are 0, -1 and 2, and the list reads Code, Unit,
    // Price.
    kmtField.FieldByName(QStringLiteral("Order")).SetAsInteger(key ? -1 : i);
    kmtField.Post();
  }
  kmtField.SetIndexFieldNames(QStringLiteral("Order;AutoID"));
  kmtField.First();
  kmtXls.CreateDataSet();
}

// Code and Name are always the keys here, because UpdateTargetRows finds its rows by them. All
// other offered fields are optional.
void TImportXLSModel::SetEditFields(const db::DataSet& target) {
  const db::ControlsDisabled off(kmtField);
  kmtField.SetIndexFieldNames(QString());
  kmtField.EmptyTable();
  kmtXls.Close();
  kmtXls.ClearFieldDefs();
  auto isKey = [](const db::Field& f) {
    return f.FieldName().compare(u"Code", Qt::CaseInsensitive) == 0 || f.FieldName().compare(u"Name", Qt::CaseInsensitive) == 0;
  };
  for (int i = 0; i < target.FieldCount(); ++i)
    if (target.Fields(i).Tag() != -1) kmtXls.AddFieldDef(target.Fields(i).FieldName(), target.Fields(i).DataType(), target.Fields(i).Size());
  int autoID = 0;
  // Two passes append the keys first and the rest after them, so the list has its order without an
  // index.
  for (const bool keys : {true, false})
    for (int i = 0; i < target.FieldCount(); ++i) {
      const db::Field& field = target.Fields(i);
      if (field.Tag() == -1 || !Offered(field) || isKey(field) != keys) continue;
      kmtField.Append();
      kmtField.FieldByName(QStringLiteral("AutoID")).SetAsInteger(++autoID);
      kmtField.FieldByName(QStringLiteral("Name")).SetAsString(field.FieldName());
      kmtField.FieldByName(QStringLiteral("DataType")).SetAsString(TypeName(field.DataType()));
      kmtField.FieldByName(QStringLiteral("Caption")).SetAsString(keys ? kKeyPrefix + field.DisplayLabel() : field.DisplayLabel());
      kmtField.FieldByName(QStringLiteral("Key")).SetAsInteger(keys ? 1 : 0);
      kmtField.FieldByName(QStringLiteral("Order")).SetAsInteger(keys ? -1 : i);
      kmtField.Post();
    }
  kmtField.First();
  kmtXls.CreateDataSet();
}

QStringList TImportXLSModel::LoadSheetNames(const QString& path) {
  // The previous workbook is released before the next is read. If the read raises, book_ stays
  // empty and LoadSheet returns without doing anything.
  book_.reset();
  book_.emplace(ReadImportWorkbook(path, Limits));
  QStringList names;
  for (const QString& name : book_->SheetNames()) names << CleanSheetName(name);
  return names;
}

QStringList TImportXLSModel::ColumnCaptions() const {
  QStringList captions;
  for (const int column : columns_) captions << SheetColumnCaption(column);
  return captions;
}

// Returns the message for an empty sheet, or an empty text when the sheet was loaded or there was
// nothing to load. Showing the message is left to the caller.
QString TImportXLSModel::LoadSheet(int sheetIndex) {
  if (!book_ || sheetIndex < 0 || sheetIndex >= book_->SheetCount()) return {};
  const xls::SheetData& sheet = book_->SheetAt(sheetIndex);
  // Cells are kept as read; the fill trims them when asked.
  columns_ = LoadMarkedSheet(kmtTabView, sheet, false, Steps);
  if (sheet.IsEmpty()) return EmptySheetMessage(FileName, CleanSheetName(sheet.Name()));
  kmtTabView.First();
  // Headings are looked for in the first five rows only.
  AutoMatchColumns(5);
  return {};
}

QString TImportXLSModel::CellText(int sheetRow, int column) const {
  // The current sheet may lack a column that was mapped on an earlier one; its cells then read as
  // empty.
  const int field = kmtTabView.FieldIndex(StagedName(column));
  return field < 0 ? QString() : RowText(kmtTabView, sheetRow, field);
}

// Scores how well a cell fits as the heading of a field: 100 for equal text regardless of case,
// otherwise 20 if the cell contains the whole caption plus up to 80 for the caption's characters
// found in it. The position and order of the characters do not count.
double TImportXLSModel::CaptionSimilarity(const QString& caption, const QString& text) {
  if (caption.compare(text, Qt::CaseInsensitive) == 0) return 100;
  // An empty caption occurs nowhere, as a position search finds it.
  double score = !caption.isEmpty() && text.contains(caption) ? 20 : 0;
  // The key prefix and blanks are dropped, so " * 名称" is compared as "名称".
  auto strip = [](QString s) { return s.remove(u' ').remove(u'*'); };
  const QString c = strip(caption);
  const QString t = strip(text);
  // An empty caption has no characters to find.
  if (c.isEmpty()) return score;
  // The division is a whole-number one: a caption of three characters gives 26 each, 78 at most.
  // For " * 名称" against "名称" each of the two characters gives 40, 80 together.
  const double step = double(80 / int(c.size()));
  for (const QChar ch : c)
    if (t.contains(ch)) score += step;
  return score;
}

// Proposes a sheet column for each key field by the best-scoring cell in the first rows. Optional
// fields are left to the user. A key for which no cell scores above zero keeps the column it had.
void TImportXLSModel::AutoMatchColumns(int rows) {
  const db::ControlsDisabled off(kmtField);
  KeepRows keep{&kmtField};
  const int scanned = qMin(rows, kmtTabView.RecordCount());
  for (int r = 0; r < kmtField.RecordCount(); ++r) {
    if (kmtField.RowValue(r, kmtField.FieldIndex(QStringLiteral("Key"))).toInt() != 1) continue;
    const QString caption = RowText(kmtField, r, kmtField.FieldIndex(QStringLiteral("Caption")));
    double best = 0;
    for (const int column : columns_) {
      const int field = kmtTabView.FieldIndex(StagedName(column));
      for (int s = 0; s < scanned; ++s) {
        const QString text = RowText(kmtTabView, s, field).trimmed();
        if (text.isEmpty()) continue;
        const double score = CaptionSimilarity(caption, text);
        // Only a better score replaces the choice, so on a tie the earlier column, and within it
        // the upper row, stays.
        if (score <= best) continue;
        best = score;
        // Record numbers start at 1 while r starts at 0. The edit leaves Order and AutoID alone,
        // so the sorted rows keep their places and r stays right.
        kmtField.SetRecNo(r + 1);
        kmtField.Edit();
        kmtField.FieldByName(QStringLiteral("SSCol")).SetAsString(SheetColumnCaption(column));
        kmtField.FieldByName(QStringLiteral("Index")).SetAsInteger(column);
        kmtField.Post();
      }
      // A near-perfect heading ends the search through the remaining columns.
      if (best > 90) break;
    }
  }
}

// Sets the column of the current field row and returns false if the user refused the consequences.
// In mode 2 the unit price and its parts RGF, CLF, JXF and ZHF cannot be mapped together, so
// choosing one side clears the other after a question.
bool TImportXLSModel::SetFieldColumn(const QString& caption) {
  if (kmtField.IsEmpty()) return false;
  // The helpers below move the current row to look up or change other fields; this bookmark leads
  // back to the edited one.
  const db::Bookmark edited = kmtField.GetBookmark();
  auto setColumn = [this](const QString& text) {
    kmtField.Edit();
    kmtField.FieldByName(QStringLiteral("SSCol")).SetAsString(text);
    kmtField.FieldByName(QStringLiteral("Index")).SetAsInteger(SheetColumnOfCaption(text));
    kmtField.Post();
  };
  auto hasColumn = [this](const QString& name) {
    return LocateMemTableText(kmtField, QStringLiteral("Name"), name) &&
           !kmtField.FieldByName(QStringLiteral("SSCol")).AsString().isEmpty();
  };
  auto clearColumn = [&](const QString& name) {
    if (LocateMemTableText(kmtField, QStringLiteral("Name"), name)) setColumn(QString());
  };
  static const QStringList kParts = {QStringLiteral("RGF"), QStringLiteral("CLF"), QStringLiteral("JXF"), QStringLiteral("ZHF")};
  const QString name = kmtField.FieldByName(QStringLiteral("Name")).AsString().toUpper();
  bool take = true;
  // Taking a column away never conflicts with another field, so an empty caption needs no
  // question.
  if (ImportMode == 2 && !caption.isEmpty()) {
    if (name == QLatin1String("PRICE")) {
      const bool partsMapped = std::any_of(kParts.begin(), kParts.end(), hasColumn);
      // The lookup may have stopped on one of the parts; the edited row is current again before
      // the question is shown.
      kmtField.GotoBookmark(edited);
      if (partsMapped) {
        if (ShowMessageBox(QStringLiteral("选择【单价】将清空【人、材、机、综合费】，是否继续？"), 6) == 1) {
          for (const QString& part : kParts) clearColumn(part);
        } else {
          take = false;
        }
      }
    } else if (kParts.contains(name)) {
      const bool priceMapped = hasColumn(QStringLiteral("PRICE"));
      kmtField.GotoBookmark(edited);
      if (priceMapped) {
        if (ShowMessageBox(QStringLiteral("选择【人、材、机、综合费】将使【单价】=人+材+机+综合费，是否继续？"), 6) == 1)
          clearColumn(QStringLiteral("PRICE"));
        else
          take = false;
      }
    }
  }
  // clearColumn may have left another row current, and setColumn writes to whichever row that is.
  kmtField.GotoBookmark(edited);
  // A refusal stores an empty column, so the field ends up unmapped whatever it had before.
  setColumn(take ? caption : QString());
  return take;
}

// Row numbers count from 0 and those outside the table are passed over. The mark is overwritten
// either way, so setting a row valid also clears a "B" or "C" from the detection.
void TImportXLSModel::MarkRows(const QList<int>& rows, bool invalid) {
  const db::ControlsDisabled off(kmtTabView);
  KeepRows keep{&kmtTabView};
  const int mark = kmtTabView.FieldIndex(kMark);
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
    if (*it < 0 || *it >= kmtTabView.RecordCount()) continue;
    kmtTabView.SetRecNo(*it + 1);
    kmtTabView.Edit();
    kmtTabView.Fields(mark).SetAsString(invalid ? QStringLiteral("1") : QStringLiteral("0"));
    kmtTabView.Post();
  }
}

void TImportXLSModel::DeleteMarkedRows() {
  if (!kmtTabView.Active()) return;
  const db::ControlsDisabled off(kmtTabView);
  const int mark = kmtTabView.FieldIndex(kMark);
  // From the bottom up, so a deletion does not shift the rows still to be visited: with rows 2 and
  // 5 marked, removing 5 first leaves 2 in its place.
  for (int r = kmtTabView.RecordCount() - 1; r >= 0; --r) {
    if (RowText(kmtTabView, r, mark) == QLatin1String("0")) continue;
    kmtTabView.SetRecNo(r + 1);
    kmtTabView.Delete();
  }
  kmtTabView.First();
}

// Returns the row of the first key field without a column, or -1 when all keys are mapped. The
// callers take the caption for their message from that row.
int TImportXLSModel::FirstKeyWithoutColumn() const {
  const int key = kmtField.FieldIndex(QStringLiteral("Key"));
  const int ssCol = kmtField.FieldIndex(QStringLiteral("SSCol"));
  for (int r = 0; r < kmtField.RecordCount(); ++r)
    if (kmtField.RowValue(r, key).toInt() == 1 && RowText(kmtField, r, ssCol).isEmpty()) return r;
  return -1;
}

// Marks rows whose mapped cells do not fit: "B" for a blank text cell, "C" for a number cell that
// does not read as a number. Returns false only if a key field has no column; without a loaded
// sheet there is nothing to mark and the result is true.
bool TImportXLSModel::DetectInvalidRows() {
  if (const int missing = FirstKeyWithoutColumn(); missing >= 0) {
    ShowMessageBox(QStringLiteral("【") + RowText(kmtField, missing, kmtField.FieldIndex(QStringLiteral("Caption"))) +
                       QStringLiteral("】对应列设置不完整,不能进行无效数据自动识别！"),
                   4);
    return false;
  }
  if (!kmtTabView.Active()) return true;
  const std::vector<Mapped> fields = MappedFields(kmtField, false);
  const db::ControlsDisabled off(kmtTabView);
  KeepRows keep{&kmtTabView};
  const int mark = kmtTabView.FieldIndex(kMark);
  for (int r = 0; r < kmtTabView.RecordCount(); ++r) {
    // The last cell at fault decides the letter: a blank name followed by an unreadable quantity
    // gives "C".
    QString newMark;
    for (const Mapped& f : fields) {
      const QString text = CellText(r, f.column).trimmed();
      if (!IsNumberType(f.dataType)) {
        if (text.isEmpty()) newMark = QStringLiteral("B");
        continue;
      }
      QString digits = text;
      // Thousands separators and line breaks inside the cell are ignored here, so "1,234.5" is
      // read as 1234.5.
      digits.remove(u'\n').remove(u'\r').remove(u',');
      double value = 0;
      if (!rtl::TryStrToFloat(digits, value)) newMark = QStringLiteral("C");
    }
    // A row without a finding keeps its mark, so one marked "1" by hand does not become valid
    // again through the detection.
    if (newMark.isEmpty() || RowText(kmtTabView, r, mark) == newMark) continue;
    kmtTabView.SetRecNo(r + 1);
    kmtTabView.Edit();
    kmtTabView.Fields(mark).SetAsString(newMark);
    kmtTabView.Post();
  }
  return true;
}

// The check before the fill: every key needs a column, and every filled cell of a mapped number
// field has to read as a number. It stops with a message at the first fault.
bool TImportXLSModel::TextXlsGoal() {
  if (const int missing = FirstKeyWithoutColumn(); missing >= 0) {
    ShowMessageBox(QStringLiteral("请选择【") + RowText(kmtField, missing, kmtField.FieldIndex(QStringLiteral("Caption"))) +
                       QStringLiteral("】！"),
                   4);
    return false;
  }
  KeepRows keep{&kmtField, &kmtTabView};
  try {
    const std::vector<Mapped> fields = MappedFields(kmtField, false);
    // Marks are not consulted, so a marked row that was not deleted can still fail the check.
    for (int r = 0; kmtTabView.Active() && r < kmtTabView.RecordCount(); ++r)
      for (const Mapped& f : fields) {
        if (!IsNumberType(f.dataType)) continue;
        const QString text = CellText(r, f.column).trimmed();
        double value = 0;
        // An empty number cell passes, because the fill stores it as 0.
        if (text.isEmpty() || rtl::TryStrToFloat(text, value)) continue;
        QString caption = f.caption;
        // The message names the field without its key prefix.
        if (caption.startsWith(kKeyPrefix)) caption = caption.mid(kKeyPrefix.size());
        ShowMessageBox(QStringLiteral("【") + caption + QStringLiteral("】格式错误，请重新选择或者删除不匹配的数据！"), 4);
        return false;
      }
    return true;
  } catch (const std::exception& error) {
    // A check that could not run has not passed.
    const QString text = ErrorText(error);
    WriteLog(QStringLiteral("TfmImportXLS.TextXlsGoal"), text);
    ShowMessageBox(QStringLiteral("TfmImportXLS.TextXlsGoal\n") + text, 3);
    return false;
  }
}

bool TImportXLSModel::SaveXlsToKmt(QString& error) {
  error.clear();
  const db::ControlsDisabled off(kmtXls);
  try {
    // Filled from scratch each time, so a second OK after a failed attempt does not double the
    // rows.
    kmtXls.EmptyTable();
    struct Target {
      int column;
      db::Field* field;
      bool number;
    };
    std::vector<Target> targets;
    for (const Mapped& f : MappedFields(kmtField, false))
      if (db::Field* field = kmtXls.FindField(f.name)) targets.push_back({f.column, field, IsNumberType(f.dataType)});
    std::vector<int> sheetFields;
    // The sheet fields are looked up once, in the same order as targets, so that index i means the
    // same pair in the row loop.
    for (const Target& t : targets) sheetFields.push_back(kmtTabView.FieldIndex(StagedName(t.column)));
    for (int r = 0; kmtTabView.Active() && r < kmtTabView.RecordCount(); ++r) {
      kmtXls.Append();
      for (size_t i = 0; i < targets.size(); ++i) {
        QString text = RowText(kmtTabView, r, sheetFields[i]);
        if (TrimCells) text = text.trimmed();
        // Number fields never get an empty text; a blank quantity becomes 0.
        if (text.isEmpty() && targets[i].number) text = QStringLiteral("0");
        StoreText(*targets[i].field, text);
      }
      kmtXls.Post();
    }
    kmtXls.First();
    return true;
  } catch (const std::exception& e) {
    // Drops the row that was being filled. Rows posted before it remain in kmtXls, which is why
    // callers have to look at SaveFailed before reading it.
    if (kmtXls.State() != db::DataSetState::Browse) kmtXls.Cancel();
    error = ErrorText(e);
    WriteLog(QStringLiteral("TfmImportXLS.SaveXlsToKmt"), error);
    return false;
  }
}

// A failed check always keeps the dialog open. A failed fill leaves it to the user, and closing
// then leaves SaveFailed true, the sign for callers to discard the result.
bool TImportXLSModel::CloseQueryOK() {
  if (!TextXlsGoal()) return false;
  QString error;
  if (SaveXlsToKmt(error)) {
    SaveFailed = false;
    return true;
  }
  SaveFailed = true;
  return ShowMessageBox(QStringLiteral("数据保存失败【") + error + QStringLiteral("】是否退出？"), 2) == 1;
}

void TImportXLSModel::ReplaceTargetRows(db::DataSet& target, const QString& guidB, const QString& guidC,
                                        const QString& htGuid) const {
  target.Close();
  target.Open();
  DeleteAllRecords(target);
  struct Copy {
    int to;
    int from;  // -1: a Boolean field, set false
  };
  // Only mapped fields carry values: the others stay empty as a new row is, and keep the
  // table's defaults when the rows are written.
  QSet<QString> mapped;
  for (const Mapped& f : MappedFields(kmtField, false)) mapped.insert(f.name.toUpper());
  std::vector<Copy> copies;
  for (int i = 0; i < target.FieldCount(); ++i) {
    const db::Field& field = target.Fields(i);
    // The database's own fields (SID) are the database's to fill.
    if (field.ReadOnly()) continue;
    if (field.DataType() == db::FieldType::Boolean) copies.push_back({i, -1});
    else if (const int from = kmtXls.FieldIndex(field.FieldName()); from >= 0 && mapped.contains(field.FieldName().toUpper()))
      copies.push_back({i, from});
  }
  // Fields the target does not have are left out, so the same call serves tables without HTGUID or
  // IsSel.
  std::vector<std::pair<db::Field*, QVariant>> stamps;
  for (const auto& [name, value] : {std::pair<const char*, QVariant>{"IsSel", 0}, {"GUIDB", guidB}, {"GUIDC", guidC}, {"HTGUID", htGuid}})
    if (db::Field* field = target.FindField(QLatin1String(name))) stamps.emplace_back(field, value);
  db::Field* guida = target.FindField(QStringLiteral("GUIDA"));
  const db::ControlsDisabled off(target);
  for (int r = 0; r < kmtXls.RecordCount(); ++r) {
    target.Append();
    for (const Copy& c : copies) {
      if (c.from < 0) target.Fields(c.to).SetAsBoolean(false);
      else target.Fields(c.to).SetValue(kmtXls.RowValue(r, c.from));
    }
    // Written after the copied values, so the given GUIDs win over anything the sheet had in those
    // columns.
    for (const auto& [field, value] : stamps) field->SetValue(value);
    // Each row gets its own new key; a GUIDA read from the sheet is replaced.
    if (guida) guida->SetAsString(NewGUIDString());
    target.Post();
  }
  target.First();
}

// Updates existing target rows from kmtXls, finding them by equal Code and Name. Result rows
// without a partner are passed over; no row is added or deleted.
void TImportXLSModel::UpdateTargetRows(db::DataSet& target) const {
  QString codeName;
  QString nameName;
  std::vector<std::pair<int, int>> copies;  // target field, result field
  for (const Mapped& f : MappedFields(kmtField, false)) {
    // Code and Name only serve to find the row and are not copied back.
    if (f.name.compare(u"Code", Qt::CaseInsensitive) == 0) codeName = f.name;
    else if (f.name.compare(u"Name", Qt::CaseInsensitive) == 0) nameName = f.name;
    else if (target.FindField(f.name) && !target.FieldByName(f.name).ReadOnly() && kmtXls.FindField(f.name))
      copies.push_back({target.FieldIndex(f.name), kmtXls.FieldIndex(f.name)});
  }
  // The target's filter, current row and controls come back however the update ends.
  const QString keptFilter = target.Filter();
  const db::Bookmark keptRow = target.GetBookmark();
  target.DisableControls();
  const auto restore = qScopeGuard([&] {
    // A pending edit left by an exception is given up before the filter and the current row are
    // restored.
    if (target.State() != db::DataSetState::Browse) target.Cancel();
    target.SetFilter(keptFilter);
    // The filter is switched on exactly when its text is not blank.
    target.SetFiltered(!keptFilter.trimmed().isEmpty());
    if (keptRow && target.BookmarkValid(keptRow)) target.GotoBookmark(keptRow);
    target.EnableControls();
  });
  target.SetFilter(keptFilter);
  target.SetFiltered(!keptFilter.trimmed().isEmpty());
  // Declared after the restore guard and so ended before it: the steps are finished by the time
  // the target gets its row and controls back.
  TImportStepsScope progress(Steps, kmtXls.RecordCount(), kParsing);
  const int targetCode = target.FieldIndex(QStringLiteral("Code"));
  const int targetName = target.FieldIndex(QStringLiteral("Name"));
  const int resultCode = codeName.isEmpty() ? -1 : kmtXls.FieldIndex(codeName);
  const int resultName = nameName.isEmpty() ? -1 : kmtXls.FieldIndex(nameName);
  // The target's rows under its kept filter, by code and name, in the order the filter shows
  // them. The values are compared, never spliced into a filter text.
  QHash<QString, std::vector<TRowMark>> rowsOfKey;
  // The separator keeps the two parts apart: without it code "A1" with name "2" and code "A" with
  // name "12" would both give "A12".
  auto keyOf = [](const QString& code, const QString& name) { return code + QChar(0x1F) + name; };
  for (int r = 0; r < target.RecordCount(); ++r)
    rowsOfKey[keyOf(RowText(target, r, targetCode), RowText(target, r, targetName))].push_back({r, target.RowBookmark(r)});
  for (int r = 0; r < kmtXls.RecordCount(); ++r) {
    const QString code = RowText(kmtXls, r, resultCode);
    const QString name = RowText(kmtXls, r, resultName);
    // The comparison is exact, so a difference in case or a stray blank means no match.
    const auto found = rowsOfKey.constFind(keyOf(code, name));
    progress.Step();
    if (found == rowsOfKey.constEnd()) continue;
    // An edit may have taken an earlier row out of the filter's view.
    for (const TRowMark& mark : *found) {
      // If the row cannot be reached any more, the next one with the same key is tried.
      if (!GotoRowMark(target, mark)) continue;
      target.Edit();
      for (const auto& [to, from] : copies) {
        db::Field& field = target.Fields(to);
        const QString text = RowText(kmtXls, r, from);
        if (field.DataType() == db::FieldType::Boolean) field.SetAsBoolean(BooleanOfText(text));
        else field.SetAsString(text);
      }
      target.Post();
      // One result row updates one target row. Several result rows with the same key go to the
      // same first reachable row, where the last one wins.
      break;
    }
  }
  // The guard then goes back to the remembered row; this position lasts only if that row is no
  // longer valid.
  target.First();
}
