#include "app/tools/uFieldHeader.h"
#include "app/tools/uErrorText.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <stdexcept>

const QString kFieldHeaderTemplateDamaged = QStringLiteral("模板文件被损坏，请重新启动软件！");

namespace {

class TemplateDamaged : public std::runtime_error {
 public:
  TemplateDamaged() : std::runtime_error(kFieldHeaderTemplateDamaged.toStdString()) {}
};

// Texts are stored as empty rather than null, so that "= ''" finds them.
QVariant TextValue(const QString& text) { return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text); }

QString Text(const db::DataSet& rows, const char* name) {
  const db::Field* field = rows.FindField(QLatin1String(name));
  return field ? field->AsString() : QString();
}

// A missing or empty number reads as -1, as in the template.
double Number(const db::DataSet& rows, const char* name) {
  const db::Field* field = rows.FindField(QLatin1String(name));
  return field && !field->IsNull() ? field->AsFloat() : -1.0;
}

int Int(const db::DataSet& rows, const char* name) { return qRound(Number(rows, name)); }

void Set(db::DataSet& rows, const char* name, const QVariant& value) {
  if (db::Field* field = rows.FindField(QLatin1String(name))) field->SetValue(value);
}

TFieldHeaderItem ItemOfRow(const db::DataSet& rows) {
  TFieldHeaderItem item;
  item.GUIDA = Text(rows, "GUIDA");
  item.fmName = Text(rows, "fmName");
  item.gdName = Text(rows, "gdName");
  item.Name = Text(rows, "Name");
  item.DBFieldName = Text(rows, "DBFieldName");
  item.Origin = Text(rows, "Origin");
  item.IsShow = Int(rows, "IsShow");
  item.SysCaption = Text(rows, "SysCaption");
  item.UseCaption = Text(rows, "UseCaption");
  item.FieldWidth = Number(rows, "FieldWidth");
  item.FieldHeight = Number(rows, "FieldHeight");
  item.FieldColIndex = Int(rows, "FieldColIndex");
  item.FieldBandIndex = Int(rows, "FieldBandIndex");
  item.BandCaption = Text(rows, "BandCaption");
  item.OrderA = Int(rows, "OrderA");
  return item;
}

// A new row from a template item; band members only where the item has them.
void AppendItemRow(db::DataSet& rows, const TFieldHeaderItem& item, const QString& fmGUID) {
  rows.Append();
  Set(rows, "GUIDA", item.GUIDA);
  Set(rows, "fmName", TextValue(item.fmName));
  Set(rows, "fmGUID", TextValue(fmGUID));
  Set(rows, "gdName", TextValue(item.gdName));
  Set(rows, "Name", TextValue(item.Name));
  Set(rows, "DBFieldName", TextValue(item.DBFieldName));
  Set(rows, "Origin", TextValue(item.Origin));
  Set(rows, "IsShow", item.IsShow);
  Set(rows, "SysCaption", TextValue(item.SysCaption));
  Set(rows, "UseCaption", TextValue(item.UseCaption));
  Set(rows, "IsMoving", 0);
  Set(rows, "IsSorting", 0);
  Set(rows, "FieldWidth", item.FieldWidth);
  Set(rows, "FieldHeight", item.FieldHeight);
  if (item.Banded) {
    Set(rows, "FieldColIndex", item.FieldColIndex);
    Set(rows, "FieldBandIndex", item.FieldBandIndex);
  }
  if (item.HasBand) {
    Set(rows, "BandCaption", TextValue(item.BandCaption));
    Set(rows, "BandIndex", item.BandIndex);
    Set(rows, "BandColIndex", item.BandColIndex);
    Set(rows, "BandHeight", item.BandHeight);
    Set(rows, "BandFixedKind", item.BandFixedKind);
  }
  Set(rows, "IsShowMoudle", 0);
  Set(rows, "OrderA", item.OrderA);
  rows.Post();
}

QString UserCaptionOr(const QString& useCaption, const QString& sysCaption) {
  return useCaption.trimmed().isEmpty() ? sysCaption : useCaption;
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString ShowUserRoutine(TGridKind kind) {
  return kind == TGridKind::TableView ? QStringLiteral("uSystools-ShowFieldHeaderUser-给TbView画表头失败：")
                                      : QStringLiteral("uSystools-ShowFieldHeaderUser-给BdTbView画表头失败：");
}

void OpenBackupRows(db::Query& rows, const QString& fmName, const QString& fmGUID, const QString& gridName, int mode) {
  if (!PrepareQuery(&rows)) throw std::runtime_error("the project database is not open");
  rows.ClearParams();
  rows.SetParam(QStringLiteral("fmName"), TextValue(fmName));
  rows.SetParam(QStringLiteral("gdName"), TextValue(gridName));
  if (mode == 1) {
    rows.SetSQL(QStringLiteral("Select * From SetgdFieldMoudle Where fmName=:fmName And gdName=:gdName"));
  } else {
    rows.SetParam(QStringLiteral("fmGUID"), TextValue(fmGUID));
    rows.SetSQL(QStringLiteral(
        "Select * From SetgdField Where fmName=:fmName And IfNull(fmGUID,'')=:fmGUID And gdName=:gdName"));
  }
  rows.Open();
}

// The rows of a refreshed tree list follow the places its columns have now.
void TakeBandPlaces(db::DataSet& rows, const widgets::TreeList& treeList, const QString& fmName, const QString& fmGUID,
                    int mode) {
  const widgets::ColumnSet& columns = treeList.Columns();
  const QString keys = mode == 1 ? QStringLiteral("fmName;gdName;Name;DBFieldName")
                                 : QStringLiteral("fmName;fmGUID;gdName;Name;DBFieldName");
  for (int i = 0; i < columns.ColumnCount(); ++i) {
    const widgets::GridColumn& column = *columns.Column(i);
    QVariantList values{fmName};
    if (mode != 1) values << fmGUID;
    values << treeList.objectName() << column.Name() << column.FieldName();
    if (!rows.Locate(keys, values)) continue;
    rows.Edit();
    Set(rows, "FieldColIndex", column.ColIndex());
    const int band = columns.EffectiveBand(column);
    Set(rows, "FieldBandIndex", band);
    if (const widgets::GridBand* gridBand = columns.Band(band)) {
      Set(rows, "BandCaption", gridBand->Caption());
      Set(rows, "BandIndex", gridBand->Index());
      Set(rows, "BandColIndex", gridBand->Index());
    }
    rows.Post();
  }
}

bool SaveTemplate(widgets::ColumnView& view, TGridKind kind, const QString& formKey) {
  return WriteFieldHeaderEntry(formKey, view.objectName(), DesignFieldHeaderItems(view, kind, formKey));
}

bool ApplyTemplate(widgets::ColumnView& view, TGridKind kind, const QString& formKey) {
  const TFieldHeaderEntry entry = LoadFieldMoudleJson(formKey, view.objectName());
  if (entry.state != TFieldHeaderEntry::Found) return false;
  std::vector<TColumnDraw> draws;
  for (const TFieldHeaderItem& c : entry.items) {
    if (!view.ColumnByName(c.Name)) continue;
    draws.push_back({c.Name, c.IsShow == 0, UserCaptionOr(c.UseCaption, c.SysCaption), qRound(c.FieldWidth),
                     c.FieldBandIndex});
  }
  view.BeginUpdate();
  DrawColumns(view, kind, draws, {.fromTemplate = true});
  view.EndUpdate();
  return true;
}

bool ShowUser(db::DataSet& rows, widgets::ColumnView& view, TGridKind kind, const QString& formKey) {
  bool damaged = false;
  QString error;
  view.BeginUpdate();
  const bool written = RunInProjectTransaction(
      ShowUserRoutine(kind),
      [&] {
        try {
          DrawFieldHeaderUser(rows, view, kind, formKey);
        } catch (const TemplateDamaged&) {
          damaged = true;
        }
      },
      error);
  view.EndUpdate();
  if (damaged) {
    ShowMessageBox(kFieldHeaderTemplateDamaged, 3);
    return false;
  }
  if (!written) ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("ShowFieldHeaderUser"), error), 1);
  return written;
}

}  // namespace

void OpenFieldHeaderRows(db::Query& rows, const QString& fmName, const QString& fmGUID, const QString& gridName,
                         bool shownInTemplate, const QString& tail) {
  if (!PrepareQuery(&rows)) throw std::runtime_error("the project database is not open");
  rows.ClearParams();
  rows.SetParam(QStringLiteral("fmName"), TextValue(fmName));
  rows.SetParam(QStringLiteral("fmGUID"), TextValue(fmGUID));
  rows.SetParam(QStringLiteral("gdName"), TextValue(gridName));
  rows.SetSQL(QStringLiteral("Select * From SetgdField Where ") +
              (shownInTemplate ? QStringLiteral("IsShowMoudle=0 And ") : QString()) +
              QStringLiteral("fmName=:fmName And IfNull(fmGUID,'')=:fmGUID And gdName=:gdName") + tail);
  rows.Open();
}

void DrawFieldHeaderUser(db::DataSet& rows, widgets::ColumnView& view, TGridKind kind, const QString& formKey) {
  const TFieldHeaderEntry entry = LoadFieldMoudleJson(formKey, view.objectName());
  if (entry.state == TFieldHeaderEntry::NoEntry) {
    DrawColumns(view, kind, {}, {.hideOthers = true});
    throw TemplateDamaged();
  }
  const auto* tree = qobject_cast<const widgets::TreeList*>(&view);
  const bool bandsOnly = tree && TreeListShowsBandsOnly(*tree);
  // Rows added for new columns belong to the layout of the rows already there.
  QString fmGUID;
  if (!rows.IsEmpty()) {
    rows.First();
    fmGUID = Text(rows, "fmGUID");
  }
  std::vector<TColumnDraw> draws;
  for (const TFieldHeaderItem& c : entry.items) {
    if (LocateFieldText(rows, QStringLiteral("DBFieldName"), c.DBFieldName)) {
      const TFieldHeaderItem row = ItemOfRow(rows);
      const bool renamed = !SameText(row.Name, c.Name) || !SameText(row.SysCaption, c.SysCaption);
      TColumnDraw draw{QString(), row.IsShow == 0, UserCaptionOr(row.UseCaption, renamed ? c.SysCaption : row.SysCaption),
                       qRound(row.FieldWidth), row.FieldBandIndex};
      if (ColumnWithField(view, row.Name, row.DBFieldName)) {
        draw.name = row.Name;
      } else if (ColumnWithField(view, c.Name, row.DBFieldName)) {
        draw.name = c.Name;
        draw.visible = c.IsShow == 0;
      }
      if (!draw.name.isEmpty()) draws.push_back(draw);
      rows.Edit();
      if (renamed) {
        Set(rows, "Name", TextValue(c.Name));
        Set(rows, "SysCaption", TextValue(c.SysCaption));
        if (bandsOnly) Set(rows, "BandCaption", TextValue(c.SysCaption));
      }
      Set(rows, "IsShowMoudle", draw.name.isEmpty() ? -1 : 0);
      rows.Post();
    } else if (!c.DBFieldName.trimmed().isEmpty()) {
      TFieldHeaderItem added = c;
      added.GUIDA = NewGUIDString();
      AppendItemRow(rows, added, fmGUID);
      if (ColumnWithField(view, c.Name, c.DBFieldName))
        draws.push_back({c.Name, c.IsShow == 0, c.SysCaption, qRound(c.FieldWidth), c.FieldBandIndex});
    }
  }
  DrawColumns(view, kind, draws, {.hideOthers = true});
  rows.ApplyUpdates();
}

bool BackupsFieldHeader(widgets::ColumnView& view, TGridKind kind, const QString& fmName, const QString& fmGUID,
                        bool refresh, int mode) {
  const QString routine = kind == TGridKind::TreeList ? QStringLiteral("BackupsField") : QStringLiteral("BackupsFieldHeader");
  return RunInProjectTransaction(routine, [&] {
    db::Query rows;
    OpenBackupRows(rows, fmName, fmGUID, view.objectName(), mode);
    if (!rows.IsEmpty()) {
      const auto* tree = qobject_cast<const widgets::TreeList*>(&view);
      if (!tree || !refresh) return;
      TakeBandPlaces(rows, *tree, fmName, fmGUID, mode);
    } else {
      for (TFieldHeaderItem item : DesignFieldHeaderItems(view, kind, fmName)) {
        // A row's order in the kinds with bands is its place inside its band.
        if (kind != TGridKind::TableView) item.OrderA = item.FieldColIndex;
        AppendItemRow(rows, item, mode == 1 ? QString() : fmGUID);
      }
    }
    rows.ApplyUpdates();
  });
}

bool LoadFieldHeader(widgets::ColumnView& view, TGridKind kind, const QString& fmName, const QString& fmGUID,
                     bool refresh) {
  db::Query rows;
  const QString order = QStringLiteral(" Order By OrderA");
  try {
    OpenFieldHeaderRows(rows, fmName, fmGUID, view.objectName(), false, order);
    if (kind == TGridKind::TreeList && refresh && !rows.IsEmpty()) {
      BackupsFieldHeader(view, kind, fmName, fmGUID, true, 0);
      OpenFieldHeaderRows(rows, fmName, fmGUID, view.objectName(), false, order);
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("LoadFieldHeader"), ErrorText(e));
    return false;
  }
  if (rows.IsEmpty()) return ApplyTemplate(view, kind, fmName);
  return ShowUser(rows, view, kind, fmName);
}

bool BackupsFieldTableView(widgets::GridView& view, const QString& fmName, const QString& fmGUID, int mode) {
  return BackupsFieldHeader(view, TGridKind::TableView, fmName, fmGUID, false, mode);
}
bool BackupsFieldBandedView(widgets::GridView& view, const QString& fmName, const QString& fmGUID, int mode) {
  return BackupsFieldHeader(view, TGridKind::BandedView, fmName, fmGUID, false, mode);
}
bool BackupsField(widgets::TreeList& treeList, const QString& fmName, const QString& fmGUID, bool refresh, int mode) {
  return BackupsFieldHeader(treeList, TGridKind::TreeList, fmName, fmGUID, refresh, mode);
}

bool SaveFieldMoudleJsonTableView(widgets::GridView& view, const QString& formKey) {
  return SaveTemplate(view, TGridKind::TableView, formKey);
}
bool SaveFieldMoudleJsonBandedView(widgets::GridView& view, const QString& formKey) {
  return SaveTemplate(view, TGridKind::BandedView, formKey);
}
bool SaveFieldMoudleJsonTreeList(widgets::TreeList& treeList, const QString& formKey) {
  return SaveTemplate(treeList, TGridKind::TreeList, formKey);
}

bool ApplyFieldMoudleJsonTableView(widgets::GridView& view, const QString& formKey) {
  return ApplyTemplate(view, TGridKind::TableView, formKey);
}
bool ApplyFieldMoudleJsonBandedView(widgets::GridView& view, const QString& formKey) {
  return ApplyTemplate(view, TGridKind::BandedView, formKey);
}
bool ApplyFieldMoudleJsonTreeList(widgets::TreeList& treeList, const QString& formKey) {
  return ApplyTemplate(treeList, TGridKind::TreeList, formKey);
}

bool ShowFieldHeaderUserTableView(db::DataSet& rows, widgets::GridView& view, const QString& formKey) {
  return ShowUser(rows, view, TGridKind::TableView, formKey);
}
bool ShowFieldHeaderUserBandedView(db::DataSet& rows, widgets::GridView& view, const QString& formKey) {
  return ShowUser(rows, view, TGridKind::BandedView, formKey);
}
bool ShowFieldHeaderUserTreeList(db::DataSet& rows, widgets::TreeList& treeList, const QString& formKey) {
  return ShowUser(rows, treeList, TGridKind::TreeList, formKey);
}

bool LoadFieldHeaderTableView(widgets::GridView& view, const QString& fmName, const QString& fmGUID) {
  return LoadFieldHeader(view, TGridKind::TableView, fmName, fmGUID, false);
}
bool LoadFieldHeaderBandedView(widgets::GridView& view, const QString& fmName, const QString& fmGUID) {
  return LoadFieldHeader(view, TGridKind::BandedView, fmName, fmGUID, false);
}
bool LoadFieldHeaderTreeList(widgets::TreeList& treeList, const QString& fmName, const QString& fmGUID, bool refresh) {
  return LoadFieldHeader(treeList, TGridKind::TreeList, fmName, fmGUID, refresh);
}
