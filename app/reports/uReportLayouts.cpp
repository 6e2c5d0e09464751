/*
 * Writes the cells of report layouts with fixed labels, merged blocks or a varying number of
 * columns. Small helpers read a field of the current row and format it, and everything ends in
 * PutSheetCell, which stores the text together with its alignment, span and lines. Columns count
 * from 0, while the layouts here begin at row 1. The measure summary and the stage table walk the
 * data from the first row, so the caller's position is lost. The measure summary also changes the
 * shared ReportColumnMap, which stays changed after it.
 */
#include "app/reports/uReportLayouts.h"

#include "app/import/uTreeLevels.h"
#include "app/reports/uEventPump.h"
#include "app/reports/uReportCallbacks.h"
#include "app/reports/uReportInfo.h"
#include "app/reports/uReportSheet.h"
#include "app/shell/uRichNotes.h"
#include "app/tools/uDefine.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"

#include <QHash>

namespace {

// A cell spanning nothing.
void Plain(TReportSheet& sheet, int col, int row, const QString& text, int align, int rowIndex, int rowCount) {
  PutSheetCell(align, -1, -1, -1, -1, rowIndex, rowCount, col, row, text, sheet);
}

// A cell merged over first..last of its row, or over as many rows up to its own.
void Merged(TReportSheet& sheet, int col, int row, const QString& text, int align, int first, int last, int rows = 1) {
  PutSheetCell(align, first, last, -1, -1, 0, rows, col, row, text, sheet);
}

// The text of a column on the current row; empty without a row. A column the data lack is an error.
QString Value(const db::DataSet& data, const char* field) {
  // The field is looked up before the test for a row, so a missing column is reported even when
  // the data are empty.
  const db::Field& f = data.FieldByName(QString::fromLatin1(field));
  return data.Active() && !data.IsEmpty() ? f.AsString() : QString();
}

// A note column as its editor stores it (rich text), read as the text it shows; empty without a row.
QString NoteText(const db::DataSet& data, const char* field) {
  const db::Field& f = data.FieldByName(QString::fromLatin1(field));
  return data.Active() && !data.IsEmpty() ? RichNoteText(f.Value().toByteArray()) : QString();
}

// Zero and text that is no number become empty first. What remains may be in exponent form, such
// as 1E15, and is written out in plain digits for the sheet.
QString AmountText(const QString& text) {
  QString expanded;
  ExpandExponentNumber(NonZeroNumberText(text), RadixFormat.Total + 4, expanded);
  return expanded;
}

// Columns 2 to 5 the four amounts, column 6 the remark, of the current row.
void PutMeasureAmounts(const db::DataSet& data, int row, TReportSheet& sheet) {
  int col = 2;
  for (const char* field : {"YSHTHJ", "LJMoney", "SBMoney", "SDHJ"})
    Plain(sheet, col++, row, AmountText(Value(data, field)), 2, -1, -1);
  Plain(sheet, 6, row, Value(data, "remark"), 1, -1, -1);
}

// Rounded to eight places, empty for 0, marked in a subtotal row.
QString QuantityText(const QString& text, bool subtotal) {
  QString rounded;
  StrRoundTextTo8Places(text.trimmed(), rounded);
  if (rounded.toDouble() == 0) rounded.clear();
  if (subtotal) rounded += kSubtotalMark;
  return rounded;
}

// ProID decides whenever the column exists, even if it says no; only data without it are judged by
// DataID, where a text of eight characters means a subtotal. FindField is used so that data with
// neither column count as ordinary rows and raise no error.
bool IsMeasurementSubtotal(const db::DataSet& data) {
  if (const db::Field* proId = data.FindField(QStringLiteral("ProID"))) return proId->AsInteger() == 1;
  if (const db::Field* dataId = data.FindField(QStringLiteral("DataID"))) return dataId->AsString().size() == 8;
  return false;
}

// The stage values of the details by item key and stage name, the first detail of each pair:
// built once, so that an item's stages are found without a search through the details.
class StageValues {
 public:
  // Expects exactly two field names, the item key and then the stage, as in "xmguid;Adderss". With
  // any other number, or with closed details, the table stays empty and each Find returns null, so
  // the stage cells are simply not filled.
  StageValues(db::DataSet& details, const QString& locateFields, const QString& valueField) {
    const QStringList fields = locateFields.split(u';');
    if (fields.size() != 2 || !details.Active()) return;
    const db::Field& key = details.FieldByName(fields[0]);
    const db::Field& stage = details.FieldByName(fields[1]);
    const db::Field& value = details.FieldByName(valueField);
    for (details.First(); !details.Eof(); details.Next()) {
      const QString k = Key(key.AsString(), stage.AsString());
      // Repeated details are not added up: values of 5 and then 7 for the same item and stage
      // leave 5.
      if (!values_.contains(k)) values_.insert(k, value.AsString());
    }
    details.First();
  }
  // The pointer leads into the hash and is valid as long as this object lives, since nothing is
  // inserted after construction. Null means there is no detail, which differs from a detail with
  // an empty value.
  const QString* Find(const QString& item, const QString& stage) const {
    const auto found = values_.constFind(Key(item, stage));
    return found == values_.constEnd() ? nullptr : &*found;
  }

 private:
  // The separator keeps pairs apart that would otherwise join to the same text, such as "ab" with
  // "c" and "a" with "bc". The comparison is exact, including case.
  static QString Key(const QString& item, const QString& stage) { return item + QChar(0x1F) + stage; }
  QHash<QString, QString> values_;
};

}  // namespace

// Builds a complete TCellInfo on each call, so writing a cell again replaces its span, lines and
// alignment along with the text. The line arguments turn into flags here, whereas widths, weight
// and height are passed on as given, -1 included.
void PutSheetCell(int horzAlign, int firstCellIndex, int lastCellIndex, int leftLine, int rightLine, int rowIndex,
                  int rowCount, int col, int row, const QString& text, TReportSheet& sheet, TPrintParameters parameter,
                  int lfWeight, int lfHeight, int bottomLine, int topLine, int vertAlign, int topLineWidth,
                  int leftLineWidth, int bottomLineWidth, int rightLineWidth) {
  auto info = std::make_unique<TCellInfo>();
  info->HorzAlign = horzAlign;
  info->VertAlign = vertAlign;
  info->FirstCellIndex = firstCellIndex;
  info->LastCellIndex = lastCellIndex;
  info->RowIndex = rowIndex;
  info->RowCount = rowCount;
  info->LeftLine = leftLine == -1;
  info->RightLine = rightLine == -1;
  info->TopLine = topLine == -1;
  info->BottomLine = bottomLine == -1;
  info->LeftLineWidth = leftLineWidth;
  info->TopLineWidth = topLineWidth;
  info->RightLineWidth = rightLineWidth;
  info->BottomLineWidth = bottomLineWidth;
  info->lfWeight = lfWeight;
  info->lfHeight = lfHeight;
  info->Parameter = parameter;
  sheet.SetCell(col, row, text);
  // Ownership of the settings passes to the sheet.
  sheet.SetObject(col, row, std::move(info));
}

// The number is parsed and formatted anew, so "1.50" comes back as "1.5", while "0.00" and "abc"
// both come back empty.
QString NonZeroNumberText(const QString& text) {
  double value = 0;
  if (!rtl::TryStrToFloat(text, value) || value == 0) return {};
  return rtl::FloatToStr(value);
}

// Rows 1 to 4 take the four parties in the order of the table below, and rows 5 and 6 the title
// and the note. Those two are merged over as many columns as there are keys: 8 keys give a span
// from column 0 to 7.
void TReportInfo::OrganizeNotes(db::DataSet& data, const QStringList& keys, TReportSheet& sheet) {
  const int last = int(keys.size()) - 1;
  struct Line {
    const char* label;
    const char* unit;
    const char* signLabel;
    const char* signer;
  };
  static const Line lines[] = {{"建设单位", "JSUnit", "建设审核人", "JSSHR"},
                               {"施工单位", "SGUnit", "施工经办人", "SGJBR"},
                               {"咨询单位", "ZXUnit", "咨询审核人", "ZXSHR"},
                               {"监理单位", "JLUnit", "监理审核人", "JLSHR"}};
  try {
    // Each label is written before the value beside it is read. If SGUnit is missing, for example,
    // row 2 keeps its first label and nothing after it is written.
    int row = 1;
    for (const Line& line : lines) {
      Plain(sheet, 0, row, QString::fromUtf8(line.label), 1, 0, 1);
      Plain(sheet, 1, row, Value(data, line.unit), 0, 0, 1);
      Plain(sheet, 2, row, QString::fromUtf8(line.signLabel), 1, 0, 1);
      Plain(sheet, 3, row, Value(data, line.signer), 0, 0, 1);
      ++row;
    }
    Merged(sheet, 0, 5, QStringLiteral("编制说明"), 1, 0, last);
    Merged(sheet, 0, 6, NoteText(data, "BZSM"), 0, 0, last);
  } catch (const std::exception&) {
    // The cells written so far make the report; the user learns which one lacks its data.
    ShowMessageBox(ReportName, 1);
  }
}

// Uses only the data's current row: the stage name from GCGK and the two ends of its period from
// BZYJ and QTSM. Unlike in OrganizeNotes, nothing is caught here, so a missing column reaches the
// caller as an exception.
void TReportInfo::OrganizeProgressImage(db::DataSet& data, TReportSheet& sheet) {
  Plain(sheet, 0, 1, QStringLiteral("分期名称"), 1, 0, 1);
  Plain(sheet, 1, 1, Value(data, "GCGK"), 0, 0, 1);
  Plain(sheet, 2, 1, QStringLiteral("分期时间"), 1, 0, 1);
  Plain(sheet, 3, 1, Value(data, "BZYJ"), 0, 0, 1);
  Plain(sheet, 4, 1, QStringLiteral("至"), 1, 0, 1);
  Plain(sheet, 5, 1, Value(data, "QTSM"), 0, 0, 1);
  // The template's text spans seven columns whatever its data source lists.
  Merged(sheet, 0, 2, QStringLiteral("编制说明"), 1, 0, 6);
  Merged(sheet, 0, 3, NoteText(data, "Content"), 0, 0, 6);
}

// Programs 15 and 16 need the column map set back to plain order, because the layout of program 17
// leaves its own order in that shared map. Other programs use the default layout with the map as
// they find it.
void TReportInfo::OrganizeContractSummary(db::DataSet& data, const QStringList& keys, TReportSheet& sheet) {
  if (ProgramIndex == 15 || ProgramIndex == 16) {
    for (size_t i = 0; i < ReportColumnMap.size(); ++i) ReportColumnMap[i] = int(i);
    OrganizeDefault(data, keys, sheet);
  } else if (ProgramIndex == 17) {
    OrganizeMeasureSummary(data, sheet);
  } else {
    OrganizeDefault(data, keys, sheet);
  }
}

// Builds three parts by ProID: the row of 0 first, then the rows of 1, then the row of 2. Three
// items take rows 2 to 4 and put the last heading on row 5; without items that heading moves up to
// row 2. Both headings are written even if their data row is missing, and only the amounts are
// left out.
void OrganizeMeasureSummary(db::DataSet& data, TReportSheet& sheet) {
  // The name stands last in the template's columns; the map puts it after the label.
  const int map[] = {0, 2, 3, 4, 5, 6, 1};
  for (size_t i = 0; i < std::size(map); ++i) ReportColumnMap[i] = map[i];
  const QString blockLabel = QStringLiteral("措施项目清单计价表（一）");
  Merged(sheet, 0, 1, QStringLiteral("一、项目措施费"), 1, 0, 1);
  if (data.Locate(QStringLiteral("ProID"), 0)) PutMeasureAmounts(data, 1, sheet);
  // The filter would hide the rows of ProID 0 and 2, so the first search runs before it is set and
  // the second after it is cleared.
  data.SetFilter(QStringLiteral("ProID=1"));
  data.SetFiltered(true);
  int row = 2;
  for (data.First(); !data.Eof(); data.Next(), ++row) {
    Plain(sheet, 0, row, blockLabel, 1, -1, -1);
    Plain(sheet, 1, row, Value(data, "Name"), 1, -1, -1);
    PutMeasureAmounts(data, row, sheet);
  }
  const int block = row - 2;
  // The label already stands in each item row; the last of these cells is written again with a
  // span reaching upwards. With three items row is 5 and block is 3, so the cell at row 4 covers
  // rows 2 to 4.
  if (block > 0) Merged(sheet, 0, row - 1, blockLabel, 1, 0, 0, block);
  data.SetFiltered(false);
  data.First();
  Merged(sheet, 0, row, QStringLiteral("二、规费"), 1, 0, 1);
  if (data.Locate(QStringLiteral("ProID"), 2)) PutMeasureAmounts(data, row, sheet);
}

// Columns 0 to 3 describe the item, 4 to 6 hold its quantities, and each ticked stage adds one
// column from 7 on. Two stages therefore use columns 7 and 8. The two header rows are written even
// when the data are closed; records follow from row 3.
void TReportInfo::OrganizeMeasurementStages(db::DataSet& data, TReportSheet& sheet) {
  const TReportTmpDataInfo* info = DataInfo.get();
  const QStringList stages = info ? info->StageNames : QStringList();
  const int k = int(stages.size());
  const QString heads[] = {QStringLiteral("序号"), QStringLiteral("项目编号"), QStringLiteral("项目名称"), QStringLiteral("单位")};
  for (int c = 0; c < 4; ++c) {
    // The head spans both header rows, so the cells of both get the same span settings and only
    // the upper one carries the text. The trailing 1 is the vertical alignment.
    PutSheetCell(1, c, c, -1, -1, 0, 2, c, 1, heads[c], sheet, 0, -1, -1, -1, -1, 1);
    PutSheetCell(1, c, c, -1, -1, 0, 2, c, 2, QString(), sheet, 0, -1, -1, -1, -1, 1);
  }
  PutSheetCell(1, 4, 6, -1, -1, 0, 1, 4, 1, QStringLiteral("工程量"), sheet, 0, -1, -1, -1, -1, 1);
  const QString quantities[] = {QStringLiteral("预算"), QStringLiteral("清标"), QStringLiteral("合计")};
  for (int c = 0; c < 3; ++c) PutSheetCell(1, -1, -1, -1, -1, -1, -1, 4 + c, 2, quantities[c], sheet, 0, -1, -1, -1, -1, 1);
  if (k > 0) {
    Merged(sheet, 7, 1, QStringLiteral("计量阶段"), 1, 7, 7 + k);
    for (int i = 0; i < k; ++i) Plain(sheet, 7 + i, 2, stages[i], 1, -1, 1);
  }
  EventPump pump(progress_);
  pump.MaybeRun();
  if (!data.Active()) return;
  data.First();
  // The data stand on their first row when the base level is taken; the indent of each name is
  // then made against that level.
  const int baseLevel = GetTreeBaseLevel(data);
  std::unique_ptr<StageValues> values;
  const db::Field* itemKey = nullptr;
  if (k > 0 && info->StageData) {
    values = std::make_unique<StageValues>(*info->StageData, info->StageLocateFields, info->StageValueField);
    // The key column is looked up only when there are stages to fill, so data without it can still
    // be laid out when none is ticked. The field follows the cursor and gives each row's own key
    // in the loop below.
    itemKey = &data.FieldByName(info->StageKeyField);
  }
  int row = 3;
  for (data.First(); !data.Eof(); data.Next(), ++row) {
    const bool subtotal = IsMeasurementSubtotal(data);
    // Row 3 holds the first record, so numbering starts at 1. Subtotal rows are counted too.
    Plain(sheet, 0, row, QString::number(row - 2), 1, -1, -1);
    Plain(sheet, 1, row, Value(data, "Code"), 1, -1, -1);
    Plain(sheet, 2, row, MakeLevelIndent(data, baseLevel) + Value(data, "Name"), 0, -1, -1);
    Plain(sheet, 3, row, Value(data, "Unit"), 1, -1, -1);
    int col = 4;
    for (const char* field : {"YSGCL", "QBGCL", "SumGCL"})
      Plain(sheet, col++, row, QuantityText(Value(data, field), subtotal), 2, -1, -1);
    if (values) {
      const QString item = itemKey->AsString();
      // A stage without a detail for this item gets no cell at all, and so no settings either.
      for (int i = 0; i < k; ++i)
        if (const QString* v = values->Find(item, stages[i])) Plain(sheet, 7 + i, row, QuantityText(*v, subtotal), 2, -1, -1);
    }
    pump.MaybeRun();
  }
}
