/*
 * Builds a modal picker over one query of measured lines and hands the chosen line back to the
 * caller. Loading fills the query and the stage list together, and the filter buttons then narrow
 * that same query, so the grid, the row count and the final choice share one cursor. The query's
 * current row is the selection. A single instance is created on demand and reused, so each showing
 * has to reset the filter, the dialog result and the data set.
 */
#include "app/progress/uProgreSelSBL.h"

#include "app/import/uPanelButton.h"
#include "app/tools/uDataModule.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <stdexcept>
#include <utility>

TfmProgreSelSBL::TfmProgreSelSBL(QWidget* parent) : QDialog(parent), qrySBL(std::make_unique<db::Query>(&dmData().ConJS)) {
  setObjectName(QStringLiteral("TfmProgreSelSBL"));
  setWindowTitle(QStringLiteral("选用申报量"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(640, 400);

  auto* stageLabel = new QLabel(QStringLiteral("选择阶段："), this);
  stageLabel->setGeometry(8, 8, 72, 26);
  cbbStage = new QComboBox(this);
  cbbStage->setObjectName(QStringLiteral("cbbStage"));
  cbbStage->setGeometry(80, 8, 260, 26);
  btnFilter = new TPanelButton(QStringLiteral("执行过滤"), this);
  btnFilter->setObjectName(QStringLiteral("btnFilter"));
  btnFilter->setGeometry(354, 8, 86, 26);
  connect(btnFilter, &TPanelButton::clicked, this, &TfmProgreSelSBL::ExecuteFilter);
  btnCancelFilter = new TPanelButton(QStringLiteral("取消过滤"), this);
  btnCancelFilter->setObjectName(QStringLiteral("btnCancelFilter"));
  btnCancelFilter->setGeometry(448, 8, 86, 26);
  connect(btnCancelFilter, &TPanelButton::clicked, this, &TfmProgreSelSBL::CancelFilter);

  gdSBL = new widgets::GridView(this);
  gdSBL->setObjectName(QStringLiteral("gdSBL"));
  gdSBL->setGeometry(8, 42, 624, 310);
  gdSBL->BeginUpdate();
  // Each field name must match a column name of the query in Load; the captions are UTF-8 literals
  // and need fromUtf8.
  const struct {
    const char* caption;
    const char* field;
    int width;
  } columns[] = {{"阶段", "Adderss", 150}, {"编码", "Code", 110}, {"名称", "Name", 200}, {"单位", "Unit", 60},
                 {"工程量", "JieG", 80}};
  for (const auto& c : columns)
    gdSBL->CreateColumn(QStringLiteral("gdSBL") + QLatin1String(c.field), QString::fromUtf8(c.caption),
                        QLatin1String(c.field), c.width)
        ->SetEditing(false);
  gdSBL->EndUpdate();
  gdSBL->SetBandsVisible(false);
  gdSBL->SetRowHeight(22);
  // A double click on an empty grid must not accept. The OK button has no such test, so LoadStages
  // checks for rows again.
  connect(gdSBL, &widgets::GridView::CellDblClick, this, [this] {
    if (!qrySBL->IsEmpty()) accept();
  });

  btnOK = new TPanelButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(446, 362, 86, 30);
  connect(btnOK, &TPanelButton::clicked, this, &QDialog::accept);
  btnCancel = new TPanelButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(546, 362, 86, 30);
  connect(btnCancel, &TPanelButton::clicked, this, &QDialog::reject);
}

// Members are destroyed before child widgets, so the grid has to let go of the query first or it
// would still point at it once freed.
TfmProgreSelSBL::~TfmProgreSelSBL() { gdSBL->SetDataSet(nullptr); }

void TfmProgreSelSBL::Load(const QString& AQDGUID) {
  if (AQDGUID.trimmed().isEmpty()) throw std::runtime_error("参数 AQDGUID 为空");
  // Detached until the end of the load, so the grid does not follow the cursor through the loop
  // below.
  gdSBL->SetDataSet(nullptr);
  qrySBL->Close();
  qrySBL->SetFiltered(false);
  qrySBL->SetFilter(QString());
  // One row per stage line of a measured item. An empty or null JieG comes back as '0', and the
  // line's SID is returned as JDGUID, which the stage list and the filter both use.
  qrySBL->SetSQL(QStringLiteral(
      "Select b.Adderss, a.Code, a.Name, a.Unit, Case When IfNull(b.JieG, '') = '' Then '0' Else b.JieG End As JieG, "
      "a.GUIDA, b.SID As JDGUID From MeterageA a Join MeterageB b On b.XMGUID = a.GUIDA Where a.IsDel = 0 "
      "And a.ProID = 1 And b.IsDel = 0 And b.Level = 0 And a.GUIDC = :k Order By b.SID"));
  qrySBL->SetParam(QStringLiteral("k"), AQDGUID);
  qrySBL->Open();
  cbbStage->clear();
  cbbStage->addItem(QStringLiteral("所有阶段"));
  for (qrySBL->First(); !qrySBL->Eof(); qrySBL->Next())
    cbbStage->addItem(qrySBL->FieldByName(QStringLiteral("Adderss")).AsString(),
                      qrySBL->FieldByName(QStringLiteral("JDGUID")).AsString());
  qrySBL->First();
  // Entry 0 carries no stage key, which ExecuteFilter takes as no filter.
  cbbStage->setCurrentIndex(0);
  gdSBL->SetDataSet(qrySBL.get());
}

bool TfmProgreSelSBL::LoadStages(const QString& AQDGUID, QString& quantity, QString& record) {
  Load(AQDGUID);
  // The dialog is reused, so an earlier Accepted must not survive into this showing.
  setResult(QDialog::Rejected);
  // The form outlives the project: its rows go once the choice is taken.
  const auto close = qScopeGuard([this] {
    gdSBL->SetDataSet(nullptr);
    qrySBL->Close();
  });
  // On false, quantity and record keep what the caller passed in.
  if (widgets::Dialogs::ShowModal(*this) != QDialog::Accepted || qrySBL->IsEmpty() || qrySBL->Eof()) return false;
  quantity = qrySBL->FieldByName(QStringLiteral("JieG")).AsString();
  record = qrySBL->FieldByName(QStringLiteral("GUIDA")).AsString();
  return true;
}

void TfmProgreSelSBL::ExecuteFilter() {
  const QString stage = cbbStage->currentData().toString();
  if (cbbStage->currentIndex() <= 0 || stage.isEmpty()) {
    CancelFilter();
    return;
  }
  // The stage's own line: its SID is a number the query wrote.
  qrySBL->SetFilter(QStringLiteral("JDGUID = %1").arg(stage.toLongLong()));
  qrySBL->SetFiltered(true);
  qrySBL->First();
}

void TfmProgreSelSBL::CancelFilter() {
  // The filter text and the stage shown in the list stay; only the filtering is switched off.
  qrySBL->SetFiltered(false);
  qrySBL->First();
}

int TfmProgreSelSBL::VisibleRows() const { return qrySBL->Active() ? qrySBL->RecordCount() : 0; }

namespace {
TfmProgreSelSBL* selSBLForm = nullptr;
}

TfmProgreSelSBL* GetProgreSelSBLForm() {
  // The program's one instance; it goes while the application ends, before the project closes.
  if (!selSBLForm) {
    selSBLForm = new TfmProgreSelSBL();
    // The exchange nulls the pointer before the form is deleted, so the static never refers to a
    // freed form.
    qAddPostRoutine([] { delete std::exchange(selSBLForm, nullptr); });
  }
  return selSBLForm;
}

bool PickMeasuredQuantity(const QString& billRow, QString& quantity, QString& record) {
  return GetProgreSelSBLForm()->LoadStages(billRow, quantity, record);
}
