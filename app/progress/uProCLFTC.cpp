/*
 * Edits the price adjustment of one class of materials in a flat list over ProgreCLTC. Typed texts
 * are routed to EditCell, which rounds and stores the value, has RecalcRow derive the rest of the
 * row and post it, and then renews the total with SumAdjustment. LoadData picks the rows by
 * TreeGUIDA and puts the cursor back on the remembered material. After a save the dependent fee
 * frame, if there is one, recalculates and saves as well.
 */
#include "app/progress/uProCLFTC.h"

#include "app/calc/uProgreAdjust.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProFrameLinks.h"
#include "app/progress/uProgreAdjustShared.h"
#include "app/progress/uProTCHZ.h"
#include "app/progress/uProgreAdjustTotals.h"
#include "app/shell/uConfig.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QVBoxLayout>

namespace {

// These texts are both the choices shown and the values stored in GS, and the code compares
// against them, so rewording one would stop it matching rows already saved.
const QString kByRisk = QStringLiteral("按风险系数计算");
const QString kTyped = QStringLiteral("直接录入");

}  // namespace

TfmCLFTC::TfmCLFTC(QWidget* parent) : TfmBaseFarme(parent) {
  qryCLTC = CreateQuery(QStringLiteral("qryCLTC"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdCLTC = new widgets::TreeList(this);
  gdCLTC->setObjectName(QStringLiteral("gdCLTC"));
  const struct {
    const char* band;
    const char* caption;
    const char* field;
    int width;
    bool editable;
  } columns[] = {{"材料结算信息", "编码", "Code", 80, false},    {"材料结算信息", "名称", "Name", 140, false},
                 {"材料结算信息", "规格型号", "GGXH", 100, false}, {"材料结算信息", "单位", "Unit", 50, false},
                 {"材料结算信息", "结算数量", "JSSL", 80, false},  {"价差计算", "投标单价", "HTDJ", 80, false},
                 {"价差计算", "基准单价", "JPrice", 80, true},     {"价差计算", "采购价", "CGPrice", 80, true},
                 {"价差计算", "风险系数", "FXXSLabel", 90, false}, {"价差计算", "结算单价生产方式", "GS", 120, true},
                 {"价差计算", "结算单价", "JSDJ", 80, true},       {"价差计算", "价差", "JC", 70, false},
                 {"价差计算", "价差合价", "JCHJ", 90, false},      {"价差计算", "备注", "Remarks", 120, true},
                 {nullptr, "GUIDA", "GUIDA", 0, false}};
  gdCLTC->BeginUpdate();
  QHash<QString, int> bands;
  // Columns refer to a band by index, so the index is kept under the caption. The hidden band gets
  // no column from the table above.
  for (const char* band : {"材料结算信息", "分期信息", "价差计算"}) {
    widgets::GridBand* b = gdCLTC->CreateBand(QString::fromUtf8(band));
    bands.insert(QString::fromUtf8(band), b->Index());
    if (QLatin1String(band) == QLatin1String("分期信息")) b->SetVisible(false);
  }
  for (const auto& c : columns) {
    const QString field = QLatin1String(c.field);
    // A width of 0 marks a hidden column: GUIDA is created with 60 and then made invisible.
    widgets::GridColumn* column =
        gdCLTC->CreateColumn(QStringLiteral("gdCLTC") + field, QString::fromUtf8(c.caption), field, c.width > 0 ? c.width : 60);
    if (c.band) column->SetBandIndex(bands.value(QString::fromUtf8(c.band)));
    column->SetEditing(c.editable);
    if (c.width == 0) column->SetVisible(false);
    if (field == QLatin1String("GS")) {
      column->SetProperties(widgets::EditorProperties::List({kByRisk, kTyped}));
    } else if (QStringList{"JSSL", "HTDJ", "JSDJ", "JPrice", "CGPrice", "JC", "JCHJ"}.contains(field)) {
      widgets::EditorProperties right = widgets::EditorProperties::Of(widgets::EditorKind::Text);
      right.alignment = Qt::AlignRight | Qt::AlignVCenter;
      column->SetProperties(right);
      column->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 0); };
    }
  }
  gdCLTC->EndUpdate();
  gdCLTC->SetBandHeight(18);
  gdCLTC->SetRowHeight(22);
  gdCLTC->SetIndicatorVisible(true);
  gdCLTC->SetIndicatorWidth(40);
  gdCLTC->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*gdCLTC, info); };
  // A settlement price by the band is derived, never typed.
  gdCLTC->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column,
                                       widgets::EditorProperties& properties) {
    // A closed period makes the cell read-only whatever the column; the test below adds the one
    // case that depends on the row.
    if (closed_) properties.readOnly = true;
    if (column.FieldName() == QLatin1String("JSDJ") && qryCLTC->Active() && !qryCLTC->IsEmpty() &&
        qryCLTC->FieldByName(QStringLiteral("GS")).AsString() == kByRisk)
      properties.readOnly = true;
  };
  // One row per material: the class node is every row's GUIDB, so the list stays flat.
  gdCLTC->SetDataSet(qryCLTC, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QStringLiteral("-1"));
  layout->addWidget(gdCLTC);

  progress::RouteTypedTexts(*qryCLTC,
                            {QStringLiteral("JPrice"), QStringLiteral("CGPrice"), QStringLiteral("TZFW"),
                             QStringLiteral("GS"), QStringLiteral("JSDJ")},
                            [this](const QString& field, const QString& text) { EditCell(field, text); });
}

// Unbinds the list before the query and the list are destroyed as children of the frame.
TfmCLFTC::~TfmCLFTC() { gdCLTC->SetDataSet(nullptr, {}, {}, {}); }

void TfmCLFTC::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  closed_ = IsPeriodClosed(FSelfData);
  if (FSelfData.Period <= 0) return;
  db::Query& rows = *qryCLTC;
  // A function rather than a value because it is needed twice: on the old rows before the query is
  // reopened, and on the new rows afterwards.
  const auto focusKey = [&rows] {
    return rows.FieldByName(QStringLiteral("GUIDB")).AsString() + rows.FieldByName(QStringLiteral("GUIDF")).AsString();
  };
  if (rows.Active() && !rows.IsEmpty())
    SaveFocusedRow(rows.Name(), focusKey(), rows.FieldByName(QStringLiteral("GUIDA")).AsString());
  // Rows with a negative IsDel are left out.
  OpenQuery(qryCLTC, QStringLiteral("SELECT * from ProgreCLTC where IsDel >= 0 and GUIDB = :n Order By Code"),
            {{QStringLiteral("n"), FSelfData.TreeGUIDA}});
  if (!rows.Active() || rows.IsEmpty()) return;
  rows.First();
  const QString focused = GetConfig()->ReadFocused(rows.Name(), focusKey());
  // The remembered row may be gone from the sheet; the cursor then goes to the first row.
  if (focused.isEmpty() || !rows.Locate(QStringLiteral("GUIDA"), focused)) rows.First();
}

void TfmCLFTC::SaveData() { SaveDataSet(qryCLTC, QStringLiteral("ProgreCLTC")); }

void TfmCLFTC::AfterSaveDataSet(db::DataSet& dataSet) {
  Q_UNUSED(dataSet);
  if (TfmCLFTCHZ* fees = FeeSummaryFrame()) fees->RecalcAndSave();
}

TfmCLFTCHZ* TfmCLFTC::FeeSummaryFrame() { return DependentFrame<TfmCLFTCHZ>(*this); }

bool TfmCLFTC::EditCell(const QString& field, const QString& text) {
  db::Query& rows = *qryCLTC;
  if (closed_ || !rows.Active() || rows.IsEmpty()) return false;
  // The rule names the field that the row calculation treats as changed. It is the typed field
  // itself except for GS, where a new pricing method is worked out as if CGPrice had changed.
  QString rule = field;
  if (field == QLatin1String("GS")) {
    rows.Edit();
    rows.FieldByName(field).SetAsString(text);
    rule = QStringLiteral("CGPrice");
  } else if (field == QLatin1String("JPrice") || field == QLatin1String("CGPrice") || field == QLatin1String("JSDJ")) {
    // Refused before Edit, so the row is not left in edit state. The grid's read-only cell does
    // not cover a direct call of EditCell.
    if (field == QLatin1String("JSDJ") && rows.FieldByName(QStringLiteral("GS")).AsString() == kByRisk) return false;
    rows.Edit();
    // Prices are rounded by format 2, the TZFW value below by format 4.
    rows.FieldByName(field).SetAsFloat(RoundByFormat2(TypedNumber(text)));
  } else if (field == QLatin1String("TZFW")) {
    rows.Edit();
    rows.FieldByName(field).SetAsFloat(RoundByFormat4(TypedNumber(text)));
  } else {
    return false;
  }
  // The row is calculated and posted before the total is taken, so the sum includes the new
  // figures. For JPrice typed as 12.5 the steps are store, calculate by the JPrice rule, post,
  // sum.
  RecalcRow(rule);
  SumAdjustment();
  return true;
}

void TfmCLFTC::RecalcRow(const QString& field) {
  db::Query& rows = *qryCLTC;
  if (!rows.Active() || rows.IsEmpty()) return;
  CalcProgreCLTCRow(rows, field);
  rows.Post();
}

void TfmCLFTC::RecalcAllRows(const QString& field) {
  db::Query& rows = *qryCLTC;
  if (closed_ || !rows.Active() || rows.IsEmpty()) return;
  {
    // The walk moves the query's cursor through the sheet, so the controls are held still and the
    // bookmark brings the user's row back. The block ends before the total so that the controls
    // are on again by then.
    const db::ControlsDisabled quiet(rows);
    const db::Bookmark at = rows.GetBookmark();
    for (rows.First(); !rows.Eof(); rows.Next()) RecalcRow(field);
    if (at) rows.GotoBookmark(at);
  }
  // Summed once here; RecalcRow leaves the total alone so that a walk does not repeat it for each
  // row.
  SumAdjustment();
}

void TfmCLFTC::SumAdjustment() { progress::SumMaterialAdjustRows(*qryCLTC, FSelfData); }
