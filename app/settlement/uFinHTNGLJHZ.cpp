/*
 * Shows a unit's resource rows and takes in what the itemised works and the measures settled.
 * TakeOverItemisedWorks and TakeOverMeasures each feed their own part of the rows, and both finish
 * in RecalcTotals, which sums the parts and posts the owner-supplied materials. LoadData has the
 * rows built first when the unit has none stored. RecalcField works on the current row alone and
 * leaves those totals as they are.
 */
#include "app/settlement/uFinHTNGLJHZ.h"

#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRows.h"
#include "app/settlement/uFinishResourceTakeOver.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkColumns.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/settlement/uUnstoredSheetRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QVBoxLayout>

TfmFinHTNGLJHZ::TfmFinHTNGLJHZ(QWidget* parent) : TfmBaseFarme(parent) {
  qryJSGLJHZ = CreateQuery(QStringLiteral("qryJSGLJHZ"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  TreeList_JSGLJHZ = new widgets::TreeList(this);
  TreeList_JSGLJHZ->setObjectName(QStringLiteral("TreeList_JSGLJHZ"));
  settlement::CreateGridColumns(*TreeList_JSGLJHZ, settlement::TGridColumns::Resources);
  TreeList_JSGLJHZ->CreateColumn(QStringLiteral("TreeList_JSGLJHZRemarks"), QStringLiteral("备注"),
                                 QStringLiteral("Remarks"), 160);
  // These columns are hidden but still exist, so ColumnByFieldName finds them and the loop below
  // formats some of them too.
  for (const char* field : {"YSSL", "TJ_JS", "DJC_JS", "FJC_JS", "JSMoney"})
    if (widgets::GridColumn* c = TreeList_JSGLJHZ->ColumnByFieldName(QLatin1String(field))) c->SetVisible(false);
  for (const char* field : {"SL", "JJ", "TJ_HT", "TJ_JS", "DJC_JS", "FJC_JS", "JSMoney"})
    if (widgets::GridColumn* c = TreeList_JSGLJHZ->ColumnByFieldName(QLatin1String(field))) {
      c->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
      c->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
    }
  // Only the remark is typed here.
  for (int i = 0; i < TreeList_JSGLJHZ->ColumnCount(); ++i) {
    widgets::GridColumn* c = TreeList_JSGLJHZ->Column(i);
    c->SetEditing(c->FieldName() == QLatin1String("Remarks"));
  }
  TreeList_JSGLJHZ->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) {
    DrawTreeListIndicator(*TreeList_JSGLJHZ, info);
  };
  TreeList_JSGLJHZ->SetDataSet(qryJSGLJHZ, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  layout->addWidget(TreeList_JSGLJHZ, 1);
}

TfmFinHTNGLJHZ::~TfmFinHTNGLJHZ() { TreeList_JSGLJHZ->SetDataSet(nullptr, {}, {}, {}); }

void TfmFinHTNGLJHZ::InitFrame() {
  TfmBaseFarme::InitFrame();
  settlement::InsertUnstoredRowsWhole(*qryJSGLJHZ);
}

void TfmFinHTNGLJHZ::LoadData(TSelfData context) {
  // The query still holds the previously loaded rows here, so their focus is remembered under
  // their own GUIDB before the base takes the new context. The read further down uses TreeGUIDA,
  // the value that GUIDB is matched with in the probe.
  if (qryJSGLJHZ->Active() && !qryJSGLJHZ->IsEmpty())
    GetConfig()->WriteFocused(qryJSGLJHZ->Name(), qryJSGLJHZ->FieldByName(QStringLiteral("GUIDB")).AsString(),
                              qryJSGLJHZ->FieldByName(QStringLiteral("GUIDC")).AsString());
  TfmBaseFarme::LoadData(std::move(context));
  const db::Params params{{QStringLiteral("c"), FSelfData.HTGUID},
                          {QStringLiteral("n"), FSelfData.TreeGUIDA},
                          {QStringLiteral("u"), FSelfData.TreeGUIDC}};
  // One row of this unit is enough to count as stored, so the builder is not called again for a
  // unit that already has some.
  const bool stored = dmData()
                          .ConJS
                          .ScalarValue(QStringLiteral("Select 1 From FinishWork_JSGLJHZ Where GUIDB = :n Limit 1"),
                                       {{QStringLiteral("n"), FSelfData.TreeGUIDA}})
                          .isValid();
  if (!stored) {
    // The settlement builder writes the rows with every key, for all units at once.
    try {
      settlement::ExtractJSGLJHZ(FSelfData.HTGUID);
    } catch (const std::exception& e) {
      // A failed build is logged and the load goes on: the select below still runs and shows
      // whatever it finds.
      WriteLog(QStringLiteral("TfmFinHTNGLJHZ.LoadData"), ErrorText(e));
    }
  }
  if (!OpenSQLData(qryJSGLJHZ, settlement::JSGLJHZSelect(), params) || qryJSGLJHZ->IsEmpty()) return;
  // Without a remembered row, or when that row is gone, the first row becomes current.
  const QString remembered = GetConfig()->ReadFocused(qryJSGLJHZ->Name(), FSelfData.TreeGUIDA);
  if (remembered.isEmpty() || !qryJSGLJHZ->Locate(QStringLiteral("GUIDC"), remembered)) qryJSGLJHZ->First();
}

void TfmFinHTNGLJHZ::SaveData() {
  if (CanSaveDataSet(qryJSGLJHZ)) SaveDataSet(qryJSGLJHZ, QStringLiteral("FinishWork_JSGLJHZ"));
}

// The material adjustment is synced after the write, and a save of some other data set of the base
// does not trigger it.
void TfmFinHTNGLJHZ::AfterSaveDataSet(db::DataSet& dataSet) {
  TfmBaseFarme::AfterSaveDataSet(dataSet);
  if (&dataSet == qryJSGLJHZ) SyncFinishCLTCList(FSelfData);
}

// Field names are compared without regard to case, so "jsmoney" is accepted. A field such as
// "Remarks" returns before Edit, which leaves the row's state untouched.
void TfmFinHTNGLJHZ::RecalcField(const QString& field) {
  if (!qryJSGLJHZ->Active() || qryJSGLJHZ->IsEmpty()) return;
  if (field.compare(QLatin1String("JSMoney"), Qt::CaseInsensitive) != 0 &&
      field.compare(QLatin1String("TJ_JS"), Qt::CaseInsensitive) != 0)
    return;
  db::DataSet& rows = *qryJSGLJHZ;
  if (rows.State() == db::DataSetState::Browse) rows.Edit();
  CalcFinishGLJHZRow(rows, field);
  rows.Post();
}

// The inner block ends before RecalcTotals, which disables the controls for itself. An inactive or
// empty resource sheet takes nothing over, so it has to be loaded before a sheet hands its rows to
// it.
void TfmFinHTNGLJHZ::TakeOverItemisedWorks(const db::DataSet& sheet) {
  if (!qryJSGLJHZ->Active() || qryJSGLJHZ->IsEmpty()) return;
  {
    db::ControlsDisabled quiet(*qryJSGLJHZ);
    settlement::TakeOverResources(*qryJSGLJHZ, {&sheet}, settlement::TResourcePart::Items);
  }
  RecalcTotals();
}

// Works like TakeOverItemisedWorks for the measures' part. Since each hand-over recomputes the
// totals itself, either can be called without the other.
void TfmFinHTNGLJHZ::TakeOverMeasures(const db::DataSet& sheet) {
  if (!qryJSGLJHZ->Active() || qryJSGLJHZ->IsEmpty()) return;
  {
    db::ControlsDisabled quiet(*qryJSGLJHZ);
    settlement::TakeOverResources(*qryJSGLJHZ, {&sheet}, settlement::TResourcePart::Measures);
  }
  RecalcTotals();
}

void TfmFinHTNGLJHZ::RecalcTotals() {
  db::Query& rows = *qryJSGLJHZ;
  if (!rows.Active() || rows.IsEmpty()) return;
  // Summing may move the current row, so its place is kept and restored, provided the bookmark is
  // still valid.
  const db::Bookmark at = rows.GetBookmark();
  {
    db::ControlsDisabled quiet(rows);
    settlement::SumResourceParts(rows);
  }
  if (at && rows.BookmarkValid(at)) rows.GotoBookmark(at);
  // The shared context must name this unit before the posting, which works through it.
  FJGJSSelfData.JSQDGLJHZ = FSelfData;
  settlement::PostOwnerSuppliedMaterials(rows, FJGJSSelfData.JSQDGLJHZ);
}
