/*
 * Copies the dialog's rows into plain structs, drops those the column template no longer has, and
 * builds the preview's bands and columns from the rest. The three public functions just pick the
 * grid kind and hand over to BuildPreview, which does the work in order: walk the dataset, mark
 * the dropped rows, create bands, then columns. Columns are made from the copies, so marking rows
 * cannot disturb their order. The dataset's cursor is shared with the dialog, so its position is
 * remembered by GUIDA first and looked up again at the end.
 */
#include "app/shell/uGridPreview.h"

#include "app/tools/uDataSetFilter.h"
#include "app/tools/uFieldHeaderView.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <algorithm>
#include <vector>

namespace {

// One row's settings, detached from the dataset cursor. A bandIndex of -1 means the row names no
// band; a height of 0 means the view's own height stays.
struct PreviewRow {
  QString guid;
  QString name;
  QString field;
  QString sysCaption;
  QString caption;
  int width = 0;
  int height = 0;
  int bandIndex = -1;
  int bandHeight = 0;
  QString bandCaption;
  int bandFixed = 0;
};

QString Text(const db::DataSet& rows, const char* name) {
  const db::Field* field = rows.FindField(QLatin1String(name));
  return field ? field->AsString() : QString();
}

// The fallback covers both an absent field and a null value. Numbers are read as float and
// rounded, so a stored width of 79.6 becomes 80.
int Int(const db::DataSet& rows, const char* name, int missing) {
  const db::Field* field = rows.FindField(QLatin1String(name));
  return field && !field->IsNull() ? qRound(field->AsFloat()) : missing;
}

PreviewRow RowOf(const db::DataSet& rows) {
  PreviewRow row;
  row.guid = Text(rows, "GUIDA");
  row.name = Text(rows, "Name");
  row.field = Text(rows, "DBFieldName");
  row.sysCaption = Text(rows, "SysCaption");
  // A user caption of blanks alone trims to empty and falls back to the system caption; otherwise
  // the trimmed text is used.
  const QString useCaption = Text(rows, "UseCaption").trimmed();
  row.caption = useCaption.isEmpty() ? row.sysCaption : useCaption;
  row.width = Int(rows, "FieldWidth", 0);
  row.height = Int(rows, "FieldHeight", 0);
  row.bandIndex = Int(rows, "FieldBandIndex", -1);
  row.bandHeight = Int(rows, "BandHeight", 0);
  row.bandCaption = Text(rows, "BandCaption");
  row.bandFixed = Int(rows, "BandFixedKind", 0);
  return row;
}

// A kind other than 1 or 2, including the 0 RowOf gives for a missing value, means the band is not
// fixed.
widgets::BandFixed FixedOf(int kind) {
  return kind == 1 ? widgets::BandFixed::Left : kind == 2 ? widgets::BandFixed::Right : widgets::BandFixed::None;
}

// Caption and field must match in the same template item; a row whose caption matches but whose
// field was changed counts as gone.
bool InTemplate(const std::vector<TFieldHeaderItem>& items, const PreviewRow& row) {
  return std::any_of(items.begin(), items.end(), [&](const TFieldHeaderItem& c) {
    return c.SysCaption.compare(row.sysCaption, Qt::CaseInsensitive) == 0 &&
           c.DBFieldName.compare(row.field, Qt::CaseInsensitive) == 0;
  });
}

void BuildPreview(TGridKind kind, db::DataSet& rows, const widgets::ColumnView& source, widgets::ColumnView& preview,
                  const QString& gridName, const QString& fmName, bool refresh) {
  // Must be read before the walk below moves the cursor. It is empty for an empty list, and then
  // nothing is looked up at the end.
  const QString current = Text(rows, "GUIDA");
  db::ControlsDisabled quiet(rows);
  preview.BeginUpdate();
  const TFieldHeaderEntry entry = LoadFieldMoudleJson(fmName, gridName);
  // Without a template no row is marked, so a missing entry does not empty the user's list.
  if (entry.state != TFieldHeaderEntry::Found) {
    ShowMessageBox(QStringLiteral("模板文件数据内容错误，请联系管理员！"), 4);
    WriteLog(QStringLiteral("CreateFieldHeader："),
             QStringLiteral("JSONA为空；窗体：%1；控件：%2").arg(fmName, gridName));
  } else {
    std::vector<PreviewRow> shown;
    QStringList gone;
    // The rows to drop are collected here and marked afterwards: the list is filtered on IsShow,
    // so changing it during the walk would take the row out from under the cursor.
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const PreviewRow row = RowOf(rows);
      if (InTemplate(entry.items, row))
        shown.push_back(row);
      else
        gone << row.guid;
    }
    for (const QString& guid : gone) {
      if (!LocateFieldText(rows, QStringLiteral("GUIDA"), guid)) continue;
      rows.Edit();
      rows.FieldByName(QStringLiteral("IsShow")).SetValue(-2);
      rows.Post();
    }

    const bool banded = kind != TGridKind::TableView;
    const bool ownBands = kind == TGridKind::TreeList && refresh;
    const bool bandsOnly = source.Columns().BandsOnly();
    if (banded) {
      preview.SetBandsVisible(source.Columns().BandsVisible());
      preview.SetHeaderVisible(source.Columns().HeaderVisible());
      // Copying the source's bands in index order keeps each row's bandIndex valid: a row with
      // index 2 lands in the third band, as in the source.
      if (!ownBands)
        for (int b = 0; b < source.BandCount(); ++b) preview.CreateBand(source.Band(b)->Caption(), source.Band(b)->Fixed());
    }
    for (const PreviewRow& row : shown) {
      int band = -1;
      if (ownBands)
        band = preview.CreateBand(row.bandCaption, FixedOf(row.bandFixed))->Index();
      else if (banded)
        band = row.bandIndex;
      widgets::GridColumn* column = preview.CreateColumn(row.name, row.caption, row.field, row.width, band);
      column->SetHeaderAlignment(Qt::AlignCenter);
      // The heights belong to the whole view, not to a column, so each positive value replaces the
      // one before: rows with 24 and then 30 leave 30.
      if (kind != TGridKind::TreeList && row.height > 0) preview.SetHeaderHeight(row.height);
      if (banded && row.bandHeight > 0) preview.SetBandHeight(row.bandHeight);
      if (kind == TGridKind::TreeList) {
        column->SetMinWidth(0);
        column->SetSorting(false);
      }
      // The band is asked from the view, since the column's effective band may differ from the
      // index requested. When several columns share a band, the last one's caption stays.
      if (bandsOnly)
        if (widgets::GridBand* gridBand = preview.Band(preview.Columns().EffectiveBand(*column)))
          gridBand->SetCaption(row.caption);
    }
    // Has to follow the column loop, because a band's visibility depends on the columns it ended
    // up with.
    for (int b = 0; b < preview.BandCount(); ++b) preview.Band(b)->SetVisible(!preview.Columns().ColumnsOfBand(b).isEmpty());
  }
  if (!current.isEmpty()) LocateFieldText(rows, QStringLiteral("GUIDA"), current);
  preview.EndUpdate();
}

}  // namespace

void CreateFieldHeaderTableView(db::DataSet& rows, const widgets::GridView& source, widgets::GridView& preview,
                                const QString& gridName, const QString& fmName) {
  BuildPreview(TGridKind::TableView, rows, source, preview, gridName, fmName, false);
}

void CreateFieldHeaderBandedView(db::DataSet& rows, const widgets::GridView& source, widgets::GridView& preview,
                                 const QString& gridName, const QString& fmName) {
  BuildPreview(TGridKind::BandedView, rows, source, preview, gridName, fmName, false);
}

void CreateFieldHeaderTreeList(db::DataSet& rows, const widgets::TreeList& source, widgets::TreeList& preview,
                               const QString& gridName, const QString& fmName, bool refresh) {
  BuildPreview(TGridKind::TreeList, rows, source, preview, gridName, fmName, refresh);
}
