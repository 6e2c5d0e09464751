/*
 * Lets the user tick ledger entries in a dialog that works on one in-memory query, qrySel. The
 * caller sets Mode, ContractGUID and OwnerGUID first, because InitFilter and LoadList read them,
 * and calls ApplySelection after LoadList, since it ticks rows that must already be loaded. The
 * buttons then change IsSel and Shown in those rows. A search hides rows through Shown and leaves
 * IsSel alone, so a tick outlasts being hidden.
 */
#include "app/progress/uSelQZ.h"

#include "app/shell/uMainForm.h"
#include "app/tools/uGridDraw.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

TfmSelQZ::TfmSelQZ(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmSelQZ"));
  setWindowTitle(QStringLiteral("合同台账费用选择"));
  resize(994, 572);
  // The ticks are the user's choice in memory: never marked, never written.
  qrySel = CreateQuery(QStringLiteral("qrySel"), -1);
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(QStringLiteral("合同台帐费用选择"), this);
  caption->setObjectName(QStringLiteral("lblCaption"));
  layout->addWidget(caption);
  auto* filter = new QHBoxLayout;
  filter->addWidget(new QLabel(QStringLiteral("过滤类型"), this));
  cbType = new QComboBox(this);
  cbType->setObjectName(QStringLiteral("cbType"));
  filter->addWidget(cbType);
  filter->addWidget(new QLabel(QStringLiteral("关键值"), this));
  edtValue = new QLineEdit(this);
  edtValue->setObjectName(QStringLiteral("edtValue"));
  filter->addWidget(edtValue, 1);
  const auto button = [this](const char* name, const char* text, QBoxLayout* row) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QLatin1String(name));
    row->addWidget(b);
    return b;
  };
  btnSearch = button("btnSearch", "执行过滤", filter);
  btnClear = button("btnClear", "取消过滤", filter);
  layout->addLayout(filter);

  gdListView = new widgets::GridView(this);
  gdListView->setObjectName(QStringLiteral("gdListView"));
  gdListView->BeginUpdate();
  widgets::GridColumn* tick =
      gdListView->CreateColumn(QStringLiteral("gdListViewIsSel"), QStringLiteral("选择"), QStringLiteral("IsSel"), 50);
  tick->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  // A carried entry stays ticked.
  tick->OnGetEditProperties = [this](const QModelIndex&, widgets::EditorProperties& properties) {
    // The lock is read from the current record of qrySel, not from the index passed in. A closed
    // or empty set has no record to read, hence the two checks before it.
    if (qrySel->Active() && !qrySel->IsEmpty() && qrySel->FieldByName(QStringLiteral("ProID")).AsInteger() == 1)
      properties.readOnly = true;
  };
  // These three columns are closed to editing, which leaves the tick as the one cell the user can
  // change.
  for (const auto& [field, text, width] : {std::tuple{"Code", "编号", 160}, std::tuple{"Name", "名称", 480},
                                           std::tuple{"Money", "金额", 140}})
    gdListView->CreateColumn(QStringLiteral("gdListView") + QLatin1String(field), QString::fromUtf8(text),
                             QLatin1String(field), width)
        ->SetEditing(false);
  gdListView->EndUpdate();
  gdListView->SetRowHeight(22);
  gdListView->SetHeaderHeight(22);
  gdListView->SetIndicatorVisible(true);
  gdListView->SetIndicatorWidth(45);
  gdListView->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*gdListView, info); };
  gdListView->SetDataSet(qrySel);
  layout->addWidget(gdListView, 1);

  auto* buttons = new QHBoxLayout;
  btnSelAll = button("btnSelAll", "全选", buttons);
  btnUnSel = button("btnUnSel", "全消", buttons);
  buttons->addStretch(1);
  btnOK = button("btnOK", "确定", buttons);
  btnCancel = button("btnCancel", "取消", buttons);
  layout->addLayout(buttons);
  connect(btnSearch, &QPushButton::clicked, this, &TfmSelQZ::ApplySearch);
  connect(btnClear, &QPushButton::clicked, this, &TfmSelQZ::ClearSearch);
  connect(btnSelAll, &QPushButton::clicked, this, [this] { SetAllChecks(1); });
  connect(btnUnSel, &QPushButton::clicked, this, [this] { SetAllChecks(0); });
  // 1 equals QDialog::Accepted, but the 2 of 取消 differs from the 0 of QDialog::Rejected, so a
  // caller has to test for 1 and not for non-zero.
  connect(btnOK, &QPushButton::clicked, this, [this] { QDialog::done(1); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::done(2); });
}

// The grid is a child widget and is deleted later, by the QWidget destructor, so it lets go of
// qrySel here first.
TfmSelQZ::~TfmSelQZ() {
  SilenceViews();
  gdListView->SetDataSet(nullptr);
}

void TfmSelQZ::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  // Half the dialog's own size is taken off the main window's centre. With a main window of 1920 x
  // 1080 at 0,0 the centre is 959,539, and a dialog of 994 x 572 moves to 463,254.
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

// Mode must be set before. The order of the items matters: ApplySearch takes index 1 as the name
// and index 0 as the code.
void TfmSelQZ::InitFilter() {
  cbType->clear();
  if (Mode == ModeSettlement)
    cbType->addItems({QStringLiteral("台账编号"), QStringLiteral("台账名称")});
  else
    cbType->addItems({QStringLiteral("编号"), QStringLiteral("名称")});
  cbType->setCurrentIndex(0);
}

// An entry is offered when no live row uses it or when the using row belongs to OwnerGUID. The
// IsDel test on that row stands in the join and not in the Where, so an entry whose use was
// deleted comes back as unused.
void TfmSelQZ::LoadList() {
  const bool settlement = Mode == ModeSettlement;
  const QString using_ = settlement ? QStringLiteral("FinishWork_QTHZ") : QStringLiteral("ProgreHTW");
  const QString lock = settlement ? QStringLiteral("u.PID") : QStringLiteral("u.ProID");
  // The grid is detached while the query is reopened and attached again once the new rows are
  // there.
  gdListView->SetDataSet(nullptr);
  OpenSQLData(qrySel,
              QStringLiteral("Select a.SID, a.GUIDA, a.Code, a.Name, a.AOperType, a.Money, a.IsStatus, a.IsSel, a.Ver, "
                             "t.Name As TaiType, u.GUIDB As SelGUIDB, %2 As ProID, 1 As Shown From ContractQZA a "
                             "Left Join ContractTZGNBtn t On a.GUIDB = t.GUIDA "
                             "Left Join %1 u On a.GUIDA = u.GUIDC And u.IsDel >= 0 "
                             "Where a.IsDel >= 0 And a.BSJZ = '已通过' And a.GLHTID = :c And "
                             "(IfNull(u.GUIDB, '') = '' Or u.GUIDB = :o) Order By a.SID")
                  .arg(using_, lock),
              {{QStringLiteral("c"), ContractGUID}, {QStringLiteral("o"), OwnerGUID}}, true, QString());
  gdListView->SetDataSet(qrySel);
}

// Matches GUIDC of the held rows to GUIDA of the list. It adds ticks and takes none away, skips
// held rows whose entry is not offered, and leaves both sets on their first row.
void TfmSelQZ::ApplySelection(db::DataSet& held) {
  db::Query& list = *qrySel;
  if (!list.Active() || !held.Active()) return;
  const db::Field* lock = held.FindField(QStringLiteral("ProID"));
  const db::ControlsDisabled quiet(list);
  for (held.First(); !held.Eof(); held.Next()) {
    if (!list.Locate(QStringLiteral("GUIDA"), held.FieldByName(QStringLiteral("GUIDC")).Value())) continue;
    list.Edit();
    list.FieldByName(QStringLiteral("IsSel")).SetAsInteger(1);
    list.FieldByName(QStringLiteral("Ver")).SetAsInteger(1);
    // Held sets without a ProID field are accepted; their entries are ticked but get no lock from
    // here.
    if (lock) list.FieldByName(QStringLiteral("ProID")).SetValue(lock->Value());
    list.Post();
  }
  held.First();
  list.First();
}

void TfmSelQZ::SetAllChecks(int value) {
  db::Query& list = *qrySel;
  if (!list.Active()) return;
  const db::ControlsDisabled quiet(list);
  for (list.First(); !list.Eof(); list.Next()) {
    // Carried entries are passed over in both directions, so 全消 cannot untick them.
    if (list.FieldByName(QStringLiteral("ProID")).AsInteger() == 1) continue;
    list.Edit();
    list.FieldByName(QStringLiteral("IsSel")).SetAsInteger(value);
    list.Post();
  }
  list.First();
}

void TfmSelQZ::ApplyShown() {
  db::Query& list = *qrySel;
  if (!list.Active()) return;
  // The old filter goes off first. Otherwise rows hidden by the last search would not be visited
  // and could not come back.
  list.SetFiltered(false);
  {
    const db::ControlsDisabled quiet(list);
    const QString field = searchKind_ == 1 ? QStringLiteral("Name") : QStringLiteral("Code");
    for (list.First(); !list.Eof(); list.Next()) {
      // The conditional covers the whole "or": with no search each row gets 1. Text "ab" finds
      // code "X-AB-1", and an empty text is contained in every value, so it shows all rows.
      const int shown =
          searchKind_ < 0 || list.FieldByName(field).AsString().contains(searchText_, Qt::CaseInsensitive) ? 1 : 0;
      // Rows whose mark is already right are not edited again.
      if (list.FieldByName(QStringLiteral("Shown")).AsInteger() == shown) continue;
      list.Edit();
      list.FieldByName(QStringLiteral("Shown")).SetAsInteger(shown);
      list.Post();
    }
  }
  list.SetFilter(QStringLiteral("Shown = 1"));
  list.SetFiltered(searchKind_ >= 0);
  list.First();
}

void TfmSelQZ::ApplySearch() {
  // Any index but 1, including the -1 of an empty list, searches by code.
  searchKind_ = cbType->currentIndex() == 1 ? 1 : 0;
  searchText_ = edtValue->text();
  ApplyShown();
}

// Resets the search state; the text and kind the user entered stay in their controls.
void TfmSelQZ::ClearSearch() {
  searchKind_ = -1;
  searchText_.clear();
  ApplyShown();
}
