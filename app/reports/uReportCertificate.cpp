// The payment certificate of a period, its cover with the period's figures, and the fee-summary
// kind that chooses them.
#include "app/reports/uEventPump.h"
#include "app/reports/uReportInfo.h"
#include "app/reports/uReportLayouts.h"
#include "app/reports/uReportSheet.h"
#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"

namespace {

// One cell of a certificate row: a column of the data (or, in a header, a text or the section's
// field name 1 or 2), its alignment and the columns it spans (-1: none).
struct CertCell {
  // Lies within first..last but need not equal first: the remarks cell of mode 0 has column 7 and
  // spans 6 to 7.
  int col;
  const char* text;  // header: the text, "#1"/"#2" the field names; data row: the column
  int align;
  int first = -1;
  int last = -1;
};
using CertRow = std::initializer_list<CertCell>;

// Sections A, B and C by mode 1 and mode 0.
const CertRow kHeaders[3][2] = {
    {{{0, "费用编号", 1}, {1, "费用名称", 1}, {2, "本期产值", 1}, {3, "累计产值(到本期)", 1}, {4, "支付比例(%)", 1},
      {5, "累计已付(到本期)", 1}, {6, "本期产值应付", 1}, {7, "备注", 1}},
     {{0, "费用编号", 1}, {1, "费用名称", 1}, {2, "本期产值", 1, 2, 3}, {4, "支付比例(%)", 1}, {5, "本期产值应付", 1},
      {7, "备注", 1, 6, 7}}},
    {{{0, "#1", 1, 0, 0}, {1, "#2", 1, 1, 5}, {6, "金额", 1}, {7, "备注", 1}},
     {{0, "#1", 1, 0, 0}, {1, "#2", 1, 1, 4}, {5, "金额", 1}, {7, "备注", 1, 6, 7}}},
    {{{0, "#1", 1, 0, 0}, {1, "合计", 1, 1, 3}, {4, "计算公式", 1, 4, 5}, {6, "金额", 1}, {7, "备注", 1}},
     {{0, "#1", 1, 0, 0}, {1, "合计", 1, 1, 3}, {4, "计算公式", 1}, {5, "金额", 1}, {7, "备注", 1, 6, 7}}},
};

// Indexed like kHeaders: section - 1, then 0 for mode 1 and 1 for mode 0. Each row's cells cover
// columns 0 to 7 without a gap, with the same spans as the heading above, so a span changed here
// must change there too. Mode 0 leaves out the cumulative columns LJCZ and LJYiFu and widens
// neighbouring cells to fill their place.
const CertRow kRows[3][2] = {
    {{{0, "Code", 1}, {1, "Name", 0}, {2, "BQCZ", 2}, {3, "LJCZ", 2}, {4, "TaxLabel", 2}, {5, "LJYiFu", 2},
      {6, "BQCZYingFu", 2}, {7, "Remarks", 0}},
     {{0, "Code", 1}, {1, "Name", 0}, {2, "BQCZ", 2, 2, 3}, {4, "TaxLabel", 2}, {5, "BQCZYingFu", 2},
      {7, "Remarks", 0, 6, 7}}},
    {{{0, "Code", 1}, {1, "Name", 0, 1, 5}, {6, "Money", 2}, {7, "Remarks", 2}},
     {{0, "Code", 1}, {1, "Name", 0, 1, 4}, {5, "Money", 2}, {7, "Remarks", 2, 6, 7}}},
    {{{0, "Code", 1}, {1, "Name", 0, 1, 3}, {4, "JSJC", 0, 4, 5}, {6, "Money", 2}, {7, "Remarks", 2}},
     {{0, "Code", 1}, {1, "Name", 0, 1, 3}, {4, "JSJC", 0}, {5, "Money", 2}, {7, "Remarks", 2, 6, 7}}},
};

// Indexed by section - 1; the same section number selects the rows through ProID.
const char* const kTitles[3] = {"A、本期产值应付表", "B、预付款回扣表", "C、费用汇总表"};

// A certificate cell always starts its own row and spans one row.
void Put(TReportSheet& sheet, const CertCell& cell, int row, const QString& text) {
  PutSheetCell(cell.align, cell.first, cell.last, -1, -1, 0, 1, cell.col, row, text, sheet);
}

// Reads the row the dataset stands on, so the caller moves the cursor. The rules for blank amounts
// differ by section.
QString CellText(const db::DataSet& data, int section, const char* field) {
  const QString name = QString::fromLatin1(field);
  const QString text = data.FieldByName(name).AsString();
  // Section A shows only amounts other than 0; the data keep theirs.
  if (section == 1 && name != u"Code" && name != u"Name" && name != u"Remarks") return IsNonZeroText(text) ? text : QString();
  // In sections B and C only Money is blanked, and only when its text is exactly 0 apart from
  // surrounding spaces; "0.00" is still shown.
  if (section != 1 && name == u"Money" && text.trimmed() == u"0") return {};
  return text;
}

// A cover cell; one that spans nothing has no rows either. A figure cell shows its column of the
// cover's data.
struct CoverCell {
  // With a field set, the text is ignored and the figure comes from the data. A first of -1 means
  // no span, and rows is then ignored as well.
  int col;
  const char* text;
  int align;
  int first = -1;
  int last = -1;
  int rows = 1;
  const char* field = nullptr;
};

}  // namespace

// On entry row is the heading's row, on return the first free one. With the heading on row 2 and
// three records, the data fill rows 3 to 5 and row comes back as 6, where the next title goes. A
// section without records returns 3. The filter on the section stays set in the dataset.
void PutCertificateSection(db::DataSet& data, int section, int mode, int& row, TReportSheet& sheet,
                           TfmShowProgress* progress) {
  ++row;
  data.SetFilter(QStringLiteral(" ProID=%1").arg(section));
  data.SetFiltered(true);
  EventPump pump(progress);
  for (data.First(); !data.Eof(); data.Next()) {
    for (const CertCell& cell : kRows[section - 1][mode == 1 ? 0 : 1]) Put(sheet, cell, row, CellText(data, section, cell.text));
    ++row;
    // Row has already moved on, so the count is one more than the number of the last row written.
    sheet.SetRowCount(row);
    pump.MaybeRun();
  }
}

// The first record's ModeType decides the layout of all three sections, and it is read before any
// section filter is set. Empty data count as mode 0, so titles and headings still appear; a mode
// other than 0 or 1 leaves the sheet untouched.
void OrganizeCertificate(db::DataSet& data, const QStringList& keys, TReportSheet& sheet, TfmShowProgress* progress) {
  data.First();
  const int mode = data.Active() && !data.IsEmpty() ? data.FieldByName(QStringLiteral("ModeType")).AsInteger() : 0;
  if (mode != 0 && mode != 1) return;
  const int last = int(keys.size()) - 1;
  int row = 1;
  for (int section = 1; section <= 3; ++section) {
    // The title spans one column per key, from 0 to keys.size() - 1.
    PutSheetCell(1, 0, last, -1, -1, 0, 1, 0, row, QString::fromUtf8(kTitles[section - 1]), sheet);
    ++row;
    for (const CertCell& cell : kHeaders[section - 1][mode == 1 ? 0 : 1]) {
      const QString text = QString::fromUtf8(cell.text);
      // "#1" takes keys[0] and "#2" keys[1], so these headings follow the names passed in. A key
      // that is missing gives an empty heading.
      const int field = text == u"#1" ? 0 : text == u"#2" ? 1 : -1;
      Put(sheet, cell, row, field < 0 ? text : keys.value(field));
    }
    PutCertificateSection(data, section, mode, row, sheet, progress);
  }
}

// Draws a fixed form and fills in figures from the first record only.
void TReportInfo::OrganizeCertificateCover(db::DataSet& data, TReportSheet& sheet) {
  using Row = std::initializer_list<CoverCell>;
  // A row's place in this list is its row number on the sheet, counted from 1. A cell's rows count
  // stands on the last row of its block: the 2 on row 5 goes with the label on row 4, the 3 on row
  // 8 with the label on row 6, and the 4 on row 13 with the blank rows from 10.
  static const Row rows[] = {
      {{0, "工程名称", 1}, {1, "", 1, 1, 6, 1, "HTName"}},
      {{0, "发包单位", 1}, {1, "", 1, 1, 4}, {5, "金额单位", 1}, {6, "元（人民币）", 1}},
      {{0, "承包单位", 1, 0, 0}, {1, "", 1, 1, 4}, {5, "合同编号", 1}, {6, "", 1, -1, -1, 1, "HTCode"}},
      {{0, "合同及支付基本情况", 1}, {1, "合同金额", 1}, {2, "", 2, -1, -1, 1, "HTMoney"}, {3, "合同内暂列金及专业暂估价", 1},
       {4, "", 2, -1, -1, 1, "HTNZLJZYZGJ"}, {5, "进度款支付比例", 1}, {6, "", 2, -1, -1, 1, "JDKZFBL"}},
      {{0, "", 0, 0, 0, 2}, {1, "累计已支付金额", 1}, {2, "", 2, 2, 3, 1, "LJMoney"}, {4, "累计已支付金额占合同百分比", 1},
       {5, "", 2, 5, 6, 1, "LJBL"}},
      {{0, "进度款审核情况", 1}, {1, "项目名称", 1}, {2, "上期累计", 1}, {3, "本期完成", 1}, {4, "本期累计", 1},
       {5, "累计金额占合同百分比", 1}, {6, "备注", 1}},
      {{0, "", 0}, {1, "施工进度产值", 1}, {2, "", 2, -1, -1, 1, "UpLJ"}, {3, "", 2, -1, -1, 1, "BQWC"},
       {4, "", 2, -1, -1, 1, "BQLJ"}, {5, "", 2, -1, -1, 1, "BQBL"}, {6, "", 1, -1, -1, 1, "Remark"}},
      {{0, "", 0, 0, 0, 3}, {1, "按合同约定应付款", 1}, {2, "", 2, -1, -1, 1, "UpLJYF"}, {3, "", 2, -1, -1, 1, "BQYF"},
       {4, "", 2, -1, -1, 1, "BQLJYF"}, {5, "", 2, -1, -1, 1, "BQYFBL"}, {6, "", 1}},
      {{0, "承包单位", 1, 0, 2}, {3, "造价咨询单位", 1, 3, 4}, {5, "发包单位", 1, 5, 6}},
      {{0, "", 1, 0, 2}, {3, "", 1, 3, 4}, {5, "", 1, 5, 6}},
      {{0, "", 1, 0, 2}, {3, "", 1, 3, 4}, {5, "", 1, 5, 6}},
      {{0, "", 1, 0, 2}, {3, "", 1, 3, 4}, {5, "", 1, 5, 6}},
      {{0, "", 1, 0, 2, 4}, {3, "", 1, 3, 4, 4}, {5, "", 1, 5, 6, 4}},
      {{0, "经办人：        负责人：", 0, 0, 2}, {3, "经办人：      负责人：", 0, 3, 4}, {5, "经办人：      负责人：", 0, 5, 6}},
  };
  // Without data the form is still drawn with all its labels, and the figure cells stay empty.
  const bool figures = data.Active() && !data.IsEmpty();
  if (figures) data.First();
  const auto text = [&](const CoverCell& c) {
    if (!c.field) return QString::fromUtf8(c.text);
    // FindField lets the data lack a column; its cell is then blank.
    const db::Field* field = figures ? data.FindField(QString::fromLatin1(c.field)) : nullptr;
    return field ? field->AsString() : QString();
  };
  int row = 1;
  for (const Row& cells : rows) {
    // The signature rows: boxes open at top and bottom, their text centred upright.
    const bool signature = row >= 10;
    for (const CoverCell& c : cells) {
      const bool span = c.first != -1;
      const int lineWidth = signature ? 0 : -1;
      // Ordinary rows pass -1 for the closing settings, where signature rows pass values of their
      // own.
      PutSheetCell(c.align, c.first, c.last, -1, -1, span ? 0 : -1, span ? c.rows : -1, c.col, row, text(c),
                   sheet, 0, -1, -1, signature ? 0 : -1, signature ? 0 : -1, signature ? 1 : -1, lineWidth, lineWidth,
                   lineWidth, lineWidth);
    }
    ++row;
  }
}

// ProgramIndex chooses between certificate, cover and the default layout; any other value leaves
// the sheet as it is. The cover takes no keys because its labels are fixed.
void TReportInfo::OrganizeFeeSummary(db::DataSet& data, const QStringList& keys, TReportSheet& sheet) {
  if (ProgramIndex == 1)
    OrganizeCertificate(data, keys, sheet, progress_);
  else if (ProgramIndex == 2)
    OrganizeCertificateCover(data, sheet);
  else if (ProgramIndex == 3)
    OrganizeDefault(data, keys, sheet);
}
