/*
 * Lists the outside-contract entries of a node and carries typed rates and amounts through to the
 * fee summary. LoadData opens the rows and, in an open period, carries entries over and saves
 * them. A typed text goes to EditCell, which rounds and stores it, then to RecalcField, which
 * applies the row rule and posts, and on to PushApprovedTotal if the rule reports an approved
 * change. closed_ is set at each load and blocks this whole path.
 */
#include "app/progress/uProHTW.h"

#include "app/calc/uCalcRow.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProgreAdjustShared.h"
#include "app/progress/uProgreOutsideItems.h"
#include "app/shell/uConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QHash>
#include <QVBoxLayout>

TfmProHTW::TfmProHTW(QWidget* parent) : TfmBaseFarme(parent) {
  qryHTW = CreateQuery(QStringLiteral("qryHTW"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdHTW = new widgets::TreeList(this);
  gdHTW->setObjectName(QStringLiteral("gdHTW"));
  const struct {
    const char* band;
    const char* caption;
    const char* field;
    int width;
    bool editable;
  } columns[] = {{"台账信息", "编码", "Code", 80, false},          {"台账信息", "名称", "Name", 180, false},
                 {"台账信息", "台账类型", "TaiType", 0, false},    {"台账信息", "任务状态", "State", 0, false},
                 {"台账信息", "费用金额", "FYMoney", 100, false},  {"申报", "申报比例(%)", "SBBL", 80, true},
                 {"申报", "申报金额", "SBMoney", 100, true},       {"审定", "审定比例(%)", "SDBL", 80, true},
                 {"审定", "审定金额", "SDMoney", 100, true},       {"累计(累计到本期完成)", "累计比例(%)", "LJBL", 80, false},
                 {"累计(累计到本期完成)", "累计金额", "LJMoney", 100, false},
                 {"剩余", "剩余比例(%)", "SYBL", 80, false},       {"剩余", "剩余金额", "SYMoney", 100, false},
                 {"审核差额", "合价差", "SHCEHJC", 90, false},     {"其它", "备注", "Remarks", 140, true},
                 {nullptr, "GUIDA", "GUIDA", 0, false},            {nullptr, "gdBkColor", "gdBkColor", 0, false}};
  gdHTW->BeginUpdate();
  // Maps a band caption to its index, so that columns with the same caption share one band: "申报"
  // is created for SBBL and found again for SBMoney.
  QHash<QString, int> bands;
  for (const auto& c : columns) {
    const QString field = QLatin1String(c.field);
    widgets::GridColumn* column =
        gdHTW->CreateColumn(QStringLiteral("gdHTW") + field, QString::fromUtf8(c.caption), field, c.width > 0 ? c.width : 60);
    // GUIDA and gdBkColor carry a null band and stay outside the bands.
    if (c.band) {
      const QString band = QString::fromUtf8(c.band);
      if (!bands.contains(band)) bands.insert(band, gdHTW->CreateBand(band)->Index());
      column->SetBandIndex(bands.value(band));
    }
    column->SetEditing(c.editable);
    // A zero width means hidden; such a column was created with the fallback width of 60.
    if (c.width == 0) column->SetVisible(false);
    const bool rate = field.endsWith(QLatin1String("BL"));
    // SHCEHJC holds an amount but lacks the "Money" ending, so it has to be named.
    const bool money = field.endsWith(QLatin1String("Money")) || field == QLatin1String("SHCEHJC");
    if (rate || money) {
      widgets::EditorProperties right = widgets::EditorProperties::Of(widgets::EditorKind::Text);
      right.alignment = Qt::AlignRight | Qt::AlignVCenter;
      column->SetProperties(right);
      // FYMoney is right-aligned like the other amounts but keeps its text unformatted. For the
      // rest, SBBL for example is formatted with kind 4 and SBMoney with kind 0.
      if (field != QLatin1String("FYMoney")) {
        const int kind = rate ? 4 : 0;
        column->OnGetDisplayText = [kind](const QModelIndex&, QString& text) { FormatRateText(text, kind); };
      }
    }
  }
  gdHTW->EndUpdate();
  gdHTW->SetIndicatorVisible(true);
  gdHTW->SetIndicatorWidth(45);
  gdHTW->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*gdHTW, info); };
  // Reads closed_ whenever the grid asks, so a load that changes the period changes the locking
  // without rebuilding the columns. It can only tighten the editable flag of a column, not loosen
  // it.
  gdHTW->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn&, widgets::EditorProperties& properties) {
    if (closed_) properties.readOnly = true;
  };
  gdHTW->SetDataSet(qryHTW, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QStringLiteral("-1"));
  layout->addWidget(gdHTW);

  // These four are the figures EditCell accepts. Remarks is editable too but needs no rounding or
  // row rule, so it is not routed.
  progress::RouteTypedTexts(*qryHTW, {QStringLiteral("SBBL"), QStringLiteral("SBMoney"), QStringLiteral("SDBL"),
                                      QStringLiteral("SDMoney")},
                            [this](const QString& field, const QString& text) { EditCell(field, text); });
}

// Detaches the tree before the base class and the child widgets go.
TfmProHTW::~TfmProHTW() { gdHTW->SetDataSet(nullptr, {}, {}, {}); }

void TfmProHTW::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  closed_ = IsPeriodClosed(FSelfData);
  if (FSelfData.Period <= 0) return;
  db::Query& rows = *qryHTW;
  // Must happen before the query is opened again. The key comes from the old rows, not from
  // FSelfData, which already describes the new node.
  if (rows.Active() && !rows.IsEmpty())
    SaveFocusedRow(rows.Name(), rows.FieldByName(QStringLiteral("GUIDB")).AsString(),
                   rows.FieldByName(QStringLiteral("GUIDA")).AsString());
  OpenQuery(qryHTW, QStringLiteral("SELECT * from ProgreHTW where IsDel >= 0 and GUIDB = :n Order By OrderA, SID"),
            {{QStringLiteral("n"), FSelfData.NavBarTreeGUIDA}});
  if (!rows.Active()) return;
  // Entries are carried over in an open period only. When the routine returns true the rows are
  // saved at once, so the stored sheet matches what is shown.
  if (!closed_ &&
      progress::CarryOutsideItems(rows, FSelfData.HTGUID, FSelfData.Period, FSelfData.NavBarTreeGUIDA))
    SaveData();
  if (rows.IsEmpty()) return;
  rows.First();
  // Uses the same pair of query name and GUIDB under which the focus was saved, so each node finds
  // its own row again. First() has already set the row to fall back on.
  const QString focused =
      GetConfig()->ReadFocused(rows.Name(), rows.FieldByName(QStringLiteral("GUIDB")).AsString());
  if (!focused.isEmpty()) rows.Locate(QStringLiteral("GUIDA"), focused);
}

void TfmProHTW::SaveData() { SaveDataSet(qryHTW, QStringLiteral("ProgreHTW")); }

// Rates go through RoundByFormat4 and amounts through RoundByFormat3. Any other field returns
// false before Edit is called, so a refused text leaves the row untouched.
bool TfmProHTW::EditCell(const QString& field, const QString& text) {
  db::Query& rows = *qryHTW;
  if (closed_ || !rows.Active() || rows.IsEmpty()) return false;
  double value = 0;
  if (field == QLatin1String("SBBL") || field == QLatin1String("SDBL"))
    value = RoundByFormat4(TypedNumber(text));
  else if (field == QLatin1String("SBMoney") || field == QLatin1String("SDMoney"))
    value = RoundByFormat3(TypedNumber(text));
  else
    return false;
  rows.Edit();
  // Stored before the rule runs, because RecalcField works from the values in the row. RecalcField
  // also does the Post that ends this edit.
  rows.FieldByName(field).SetAsFloat(value);
  RecalcField(field);
  return true;
}

void TfmProHTW::RecalcField(const QString& field) {
  db::Query& rows = *qryHTW;
  if (closed_ || !rows.Active() || rows.IsEmpty()) return;
  calc::DataSetRow row(rows);
  // The answer is kept until after the Post, so that the total pushed below already includes this
  // row. A change that touches only declared figures stops at the Post.
  const bool approved = progress::RecalcOutsideRow(row, field);
  rows.Post();
  if (approved) PushApprovedTotal();
}

void TfmProHTW::PushApprovedTotal() {
  if (closed_) return;
  // The shared routine gets the recalculation of the fee summary as a callback and decides itself
  // when to call it.
  progress::PushOutsideApprovedTotal(*qryHTW, FSelfData, [](TSelfData c) { CalcProgreFYHZ(c); });
}

// Static, so closed_ is not consulted here: the caller decides whether the row may still be
// written.
void TfmProHTW::WriteOutputValue(const QString& key, double amount) {
  ExecProjectSQLEx(QStringLiteral("Update ProgreFYHZToDWGC Set BQCZ = :m Where GUIDA = :g"),
                   {{QStringLiteral("m"), amount}, {QStringLiteral("g"), key}});
}
