/*
 * Turns the rows of a resource grid into staged table rows, keeping one TGLJ record per named row.
 * LoadGrid drives the work: ReadCells fills a fresh record from the cells, the record is compared
 * with those before it, and Rows turns it into the rows to store. A repeated resource adds its
 * quantity to the first record, which is then staged again, so records_ must keep the earlier
 * records while the grid loads.
 */
#include "app/import/uResourceGridLoader.h"

#include "app/import/uInfoGridLoaders.h"
#include "app/import/uPricingTools.h"
#include "platform/rtl/Numbers.h"

namespace {

// Text that is not a number counts as 0.
double Number(const QString& text) { return rtl::StrToFloatDef(text, 0); }

// Only the end is trimmed; leading spaces stay part of the value.
QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].isSpace()) --end;
  return text.left(end);
}

// "true"/"false" in any letter case or an integer (not 0 is true); anything else is false.
bool TextToBool(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  bool ok = false;
  // Text such as "1.0" is no integer, so ok stays false and the result is false.
  const qlonglong value = trimmed.toLongLong(&ok);
  return ok && value != 0;
}

}  // namespace

// The flags are independent, so a resource with all three yields five rows. The amounts come from
// the current SL, so calling this again after a merge gives rows with the merged quantity.
TStagedRows TGLJ::Rows() const {
  TStagedRows rows;
  TStagedRow summary = InfoBaseRow(QStringLiteral("CJZDWGLJHZ"), Base);
  summary.Set(QStringLiteral("Code"), Code).Set(QStringLiteral("Name"), Name).Set(QStringLiteral("GGXH"), GGXH)
      .Set(QStringLiteral("DW"), DW).Set(QStringLiteral("SL"), SL).Set(QStringLiteral("DEJ"), DEJ)
      .Set(QStringLiteral("CLDJ"), CLDJ).Set(QStringLiteral("JSLB"), JSLB).Set(QStringLiteral("CLZBFL"), CLZBFL)
      .Set(QStringLiteral("DWXS"), DWXS).Set(QStringLiteral("GYFS"), GYFS).Set(QStringLiteral("ZYCL"), ZYCL)
      .Set(QStringLiteral("ZGCL"), ZGCL).Set(QStringLiteral("DJBYMSHZ"), DJBYMSHZ).Set(QStringLiteral("BJSSB"), BJSSB)
      .Set(QStringLiteral("JGLY"), JGLY).Set(QStringLiteral("CD"), CD).Set(QStringLiteral("CJ"), CJ)
      .Set(QStringLiteral("ZLDC"), ZLDC).Set(QStringLiteral("PP"), PP).Set(QStringLiteral("IsJGCL"), IsJGCL)
      .Set(QStringLiteral("BZ"), BZ);
  rows << summary;
  if (IsJGCL == 1) {
    TStagedRow supplied = InfoBaseRow(QStringLiteral("CJZDWFBRTGCLJSB"), Base);
    supplied.Set(QStringLiteral("GLCLCode"), Code).Set(QStringLiteral("CLName"), Name).Set(QStringLiteral("GGXH"), GGXH)
        .Set(QStringLiteral("Unit"), DW).Set(QStringLiteral("SL"), SL).Set(QStringLiteral("Price"), CLDJ)
        .Set(QStringLiteral("JHFS"), JHFS).Set(QStringLiteral("SDDD"), SDDD).Set(QStringLiteral("Remarks"), BZ);
    rows << supplied;
  }
  if (PriceAdjusted) {
    TStagedRow adjusted = InfoBaseRow(QStringLiteral("CJZDWZZXXCE"), Base);
    adjusted.Set(QStringLiteral("GLCLCode"), Code).Set(QStringLiteral("CLMC"), Name).Set(QStringLiteral("GGXH"), GGXH)
        .Set(QStringLiteral("Unit"), DW).Set(QStringLiteral("SL"), SL).Set(QStringLiteral("FXXS"), FXXS)
        .Set(QStringLiteral("JZPrice"), JZPrice).Set(QStringLiteral("TBPrice"), TBPrice)
        .Set(QStringLiteral("FCBRQRPrice"), FCBRQRPrice).Set(QStringLiteral("Remarks"), BZ);
    rows << adjusted;
  }
  if (ZGCL == 1) {
    // ZGHJ is worked out here and not read from the grid: SL 3 at CLDJ 12.5 gives 37.5.
    TStagedRow provisional = InfoBaseRow(QStringLiteral("CJZDWQTXM_ZGJ"), Base);
    provisional.Set(QStringLiteral("CLCode"), Code).Set(QStringLiteral("Name"), Name).Set(QStringLiteral("GGXH"), GGXH)
        .Set(QStringLiteral("Unit"), DW).Set(QStringLiteral("ZGSL"), SL).Set(QStringLiteral("ZGDJ"), CLDJ)
        .Set(QStringLiteral("ZGHJ"), SL * CLDJ).Set(QStringLiteral("CD"), CD).Set(QStringLiteral("Remarks"), BZ)
        .Set(QStringLiteral("CJ"), CJ).Set(QStringLiteral("ZLDC"), ZLDC).Set(QStringLiteral("PP"), PP);
    rows << provisional;
  }
  rows << Base.FileDataRow();
  return rows;
}

void TGLJClass::ReadCells(const gcfx::GridRow& gridRow, TGLJ& row) const {
  const QList<gcfx::GridCellDefinition>& definitions = Grid().CellDefinitions;
  // Cells and definitions are matched by position, so the loop stops at the shorter list.
  for (qsizetype position = 0; position < gridRow.Cells.size() && position < definitions.size(); ++position) {
    const gcfx::GridCell& cell = gridRow.Cells[position];
    const gcfx::GridCellDefinition& definition = definitions[position];
    // A skipped cell leaves the field at its default from TGLJ.
    if (!cell.HasData() || definition.Position < 0) continue;
    const QString& text = cell.Text;
    switch (definition.FieldIndex) {
      case 1: row.Code = TrimRight(text); break;
      case 2:
        row.Name = text.trimmed();
        SplitAtLastSpace(row.Name, row.GGXH);
        break;
      case 3: row.PP = text; break;
      case 4: row.DW = text; break;
      case 5: row.SL = Number(text); break;
      case 6: row.DEJ = Number(text); break;
      case 7:
        row.CLDJ = Number(text);
        // One cell supplies both prices, so TBPrice in the price-adjusted row equals CLDJ.
        row.TBPrice = row.CLDJ;
        break;
      case 11: {
        const QString kind = text.trimmed();
        // The cell's own wording decides first, and 主材 wins over 设备. Otherwise the kind is derived
        // from code, unit and name as read so far, so the columns for fields 1, 2 and 4 have to
        // come before this one.
        row.JSLB = kind.contains(QStringLiteral("主材"))   ? 4
                   : kind.contains(QStringLiteral("设备")) ? 5
                                                           : MaterialKindOf(row.Code, row.DW, row.Name);
        // Tested apart from the kind, so "甲供主材" gives both JSLB 4 and IsJGCL 1.
        if (text.contains(QStringLiteral("甲供"))) row.IsJGCL = 1;
        break;
      }
      case 14: row.BZ = text; break;
      case 15: row.ZGCL = text.trimmed() == QLatin1String("*") ? 1 : 0; break;
      // The percent sign is dropped without dividing: "5%" is kept as 5.
      case 19: row.FXXS = Number(QString(text).remove(QLatin1Char('%'))); break;
      case 23: row.JZPrice = Number(text); break;
      case 24: row.FCBRQRPrice = Number(text); break;
      case 28: row.JHFS = text; break;
      case 29: row.SDDD = text; break;
      case 30: row.CD = text; break;
      case 31: row.CJ = text; break;
      case 32: row.ZLDC = text; break;
      case 33: row.CLZBFL = text; break;
      case 34: row.JGLY = text; break;
      case 35: row.PriceAdjusted = TextToBool(text); break;
      default: break;
    }
  }
}

bool TGLJClass::LoadGrid() {
  if (!TBaseGridInfo::LoadGrid()) return false;
  // The first row of each resource by name, unit, model and quota price.
  QHash<QString, int> firstRows;
  int n = 0;
  for (const gcfx::GridRow& gridRow : Grid().Rows) {
    // Every value starts afresh: nothing of the row before carries over.
    TGLJ row;
    row.Base.Init(node_, context_);
    LoadGridRowInfo(gridRow, row.Base);
    ReadCells(gridRow, row);
    // The name is known only after the cells are read. A nameless row is dropped before n rises,
    // so the stored rows are numbered without gaps.
    if (row.Name.isEmpty()) continue;
    row.Base.RowData = CellJson(gridRow, true);
    row.Base.AutoID = n;
    row.Base.DataID = AppendDataIDLevel(QString(), n - 1);
    row.DJBYMSHZ = 1;
    // The separator keeps neighbouring parts from running together, so "ab" with "c" differs from
    // "a" with "bc". Code and CLDJ are not in the key, so rows that differ only in those are
    // merged.
    const QString key = QStringList{row.Name, row.DW, row.GGXH, rtl::FloatToStr(row.DEJ)}.join(QChar(0x1f));
    const auto first = firstRows.constFind(key);
    if (first == firstRows.constEnd()) {
      firstRows.insert(key, n);
    } else if (auto stored = records_.find(*first); stored != records_.end()) {
      // The repeated row is still stored, marked -2 and with its own quantity. For quantities 2, 3
      // and 5 the first record ends at 10, while the later two keep 3 and 5.
      row.Base.IsDel = -2;
      stored->SL += row.SL;
      StageRowStatement(*first, stored->Rows());
    }
    // Inserting may rehash the table and invalidate the iterator to the first record, so this
    // comes after the merge.
    records_[n] = row;
    StageRowStatement(n, row.Rows());
    ++n;
  }
  return true;
}

bool TGLJClass::ReleaseColumns() {
  // With keepRecords_ set, the records stay readable through Records() after the columns are
  // released.
  if (!keepRecords_) records_.clear();
  return TBaseGridInfo::ReleaseColumns();
}
