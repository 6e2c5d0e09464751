/*
 * Keeps the stage edits of one node in memory until the window closes with Accepted. DataRefresh
 * loads the rows into qryList, and the grid and the two stage buttons then work on that copy,
 * where ISDEL marks a deletion and the row stays. Saving starts in done, which asks
 * FormCloseQuery, and this hands the whole list to measure::SaveStageList inside one project
 * transaction. The form object is shared and shown repeatedly, so Execute resets its state and
 * reloads before each showing.
 */
#include "app/measure/uMeterageSetAttribute.h"

#include "app/measure/uMeterageStages.h"
#include "app/shell/uDateEditFormat.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uDefine.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeKey.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kRoutine = QStringLiteral("TfmMeterageSetAttribute.FormCloseQuery");

QString Text(const db::DataSet& ds, const char* field) { return ds.FieldByName(QLatin1String(field)).AsString(); }

}  // namespace

TfmMeterageSetAttribute::TfmMeterageSetAttribute(QWidget* parent) : TfmBaseClassD(parent) {
  setObjectName(QStringLiteral("TfmMeterageSetAttribute"));
  setWindowTitle(QStringLiteral("阶段维护"));
  resize(640, 460);
  qryList.SetName(QStringLiteral("qryList"));

  auto* top = new QVBoxLayout(plBaseTop);
  lblTitle = new QLabel(QStringLiteral("阶段属性设置"), plBaseTop);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont bold = lblTitle->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  lblTitle->setFont(bold);
  top->addWidget(lblTitle);
  plBaseTop->show();

  auto* client = new QVBoxLayout(plBaseClient);
  auto* heading = new QLabel(QStringLiteral("阶段信息编辑"), plBaseClient);
  client->addWidget(heading);
  gdListView = new widgets::GridView(plBaseClient);
  gdListView->setObjectName(QStringLiteral("gdListView"));
  const QString dateFormat = QtDateFormat(SysInfo.FormatDateStr);
  gdListView->CreateColumn(QStringLiteral("colName"), QStringLiteral("名称"), QStringLiteral("Name"), 200);
  for (const auto& [name, caption, field] : {std::tuple{"colDateB", "开始时间", "DateB"}, {"colDateE", "结束时间", "DateE"}}) {
    widgets::GridColumn* date = gdListView->CreateColumn(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(field), 140);
    widgets::EditorProperties p = widgets::EditorProperties::Of(widgets::EditorKind::Date);
    p.dateFormat = dateFormat;
    date->SetProperties(p);
  }
  gdListView->CreateColumn(QStringLiteral("colIsDef"), QStringLiteral("设为默认"), QStringLiteral("IsDef"), 60)->SetVisible(false);
  gdListView->CreateColumn(QStringLiteral("colRemark"), QStringLiteral("备注"), QStringLiteral("Remark"), 100)->SetVisible(false);
  gdListView->SetRowHeight(22);
  gdListView->SetIndicatorVisible(true);
  gdListView->SetIndicatorWidth(30);
  widgets::ViewOptions options = gdListView->Options();
  // FocusName takes RecNo - 1 as the grid row, which holds only while the grid keeps the order of
  // the dataset.
  options.sorting = false;
  gdListView->SetOptions(options);
  gdListView->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*gdListView, info); };
  gdListView->SetDataSet(&qryList);
  client->addWidget(gdListView, 1);
  auto* remarkRow = new QHBoxLayout;
  remarkRow->addWidget(new QLabel(QStringLiteral("备    注："), plBaseClient), 0, Qt::AlignTop);
  memRemark = new QPlainTextEdit(plBaseClient);
  memRemark->setObjectName(QStringLiteral("memRemark"));
  memRemark->setMaximumHeight(70);
  remarkRow->addWidget(memRemark, 1);
  client->addLayout(remarkRow);
  // Loading the remark by setPlainText fires textChanged as well; loadingRemark_ keeps that from
  // counting as a change by the user.
  connect(memRemark, &QPlainTextEdit::textChanged, this, [this] {
    if (!loadingRemark_) changed_ = true;
  });

  auto* bottom = new QHBoxLayout(plBaseB);
  lblNote = new QLabel(QStringLiteral("删除阶段：该操作会连带删除该阶段的相应工程量计算明细。"), plBaseB);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  lblNote->setStyleSheet(QStringLiteral("color: blue;"));
  bottom->addWidget(lblNote, 1);
  const auto button = [this, bottom](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), plBaseB);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    bottom->addWidget(b);
    return b;
  };
  btnAddStage = button("actAddStage", "增加阶段");
  btnDelStage = button("actDelStage", "删除阶段");
  btnOK = button("btnOK", "保存");
  btnCancel = button("btnCancel", "取消");
  plBaseB->show();
  connect(btnAddStage, &QPushButton::clicked, this, [this] { actAddStageExecute(); });
  connect(btnDelStage, &QPushButton::clicked, this, [this] { actDelStageExecute(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfmMeterageSetAttribute::~TfmMeterageSetAttribute() {
  SilenceViews();
  // The grid is a child widget and outlives qryList, a member destroyed right after this body, so
  // it must let go of the dataset here.
  gdListView->SetDataSet(nullptr);
}

// NodeGUID has to be set before DataRefresh, which selects by it. StageDeleted records deletions
// made in the list, not saved ones, so stageDeleted can come back true together with a Rejected
// result.
int TfmMeterageSetAttribute::Execute(const QString& node, const QString& projectNode, bool& stageDeleted) {
  Q_UNUSED(projectNode);
  StageDeleted = false;
  NodeGUID = node;
  DataRefresh();
  const int result = widgets::Dialogs::ShowModal(*this);
  stageDeleted = StageDeleted;
  DebugOutput(QStringLiteral("vIsdel = ") + (StageDeleted ? QStringLiteral("True") : QStringLiteral("False")));
  return result;
}

void TfmMeterageSetAttribute::DataRefresh() {
  if (!PrepareQuery(&qryList)) return;
  qryList.Close();
  qryList.SetSQL(QStringLiteral("Select * from MeterageAttr WHERE ISDEL=0 AND HTGUID=:node"));
  qryList.SetParam(QStringLiteral("node"), NodeGUID);
  qryList.Open();
  qryList.FieldByName(QStringLiteral("SID")).SetReadOnly(true);
  qryList.FieldByName(QStringLiteral("Name")).OnSetText = [this](db::Field&, const QString& text) {
    qryListNameSetText(text);
  };
  // A stage marked deleted disappears from the grid through this filter but stays in the dataset,
  // where SaveStageList finds it after lifting the filter.
  qryList.SetFilter(QStringLiteral("ISDEL=0"));
  qryList.SetFiltered(true);
  qryList.First();
  // The remark is common to all stages, so the first row speaks for them; the copy is what
  // FormCloseQuery compares with to see whether the remark must be written.
  loadedRemark_ = qryList.IsEmpty() ? QString() : Text(qryList, "REMARK");
  loadingRemark_ = true;
  memRemark->setPlainText(loadedRemark_);
  loadingRemark_ = false;
  changed_ = false;
}

void TfmMeterageSetAttribute::showEvent(QShowEvent* event) {
  TfmBaseClassD::showEvent(event);
  // The form is reused, so the result of its last showing is replaced before the user acts.
  setResult(QDialog::Rejected);
}

bool TfmMeterageSetAttribute::GoToUnnamedStage() {
  const int name = qryList.FieldIndex(QStringLiteral("Name"));
  // RowValue reads by 0-based row without moving the current record, so a false result leaves the
  // position alone; RecNo counts from 1, hence row + 1 below.
  for (int row = 0; row < qryList.RecordCount(); ++row)
    if (db::ValueToText(qryList.RowValue(row, name)).trimmed().isEmpty()) {
      qryList.SetRecNo(row + 1);
      return true;
    }
  return false;
}

void TfmMeterageSetAttribute::FocusName() {
  if (!isVisible()) return;
  gdListView->SetFocusedRow(qryList.RecNo() - 1);
  if (widgets::GridColumn* name = gdListView->ColumnByFieldName(QStringLiteral("Name")))
    gdListView->FocusView()->edit(gdListView->CellIndex(qryList.RecNo() - 1, name));
}

void TfmMeterageSetAttribute::actAddStageExecute() {
  if (!qryList.Active()) return;
  if (GoToUnnamedStage()) {
    ShowMessageBox(QStringLiteral("请填写阶段名称！"), 4);
    FocusName();
    return;
  }
  QDate from, to;
  // Nothing has been appended yet, so when the dates cannot be worked out the list keeps its rows.
  try {
    qryList.Last();
    measure::NewStageDates(qryList.IsEmpty() ? QString() : Text(qryList, "DateE"), from, to);
  } catch (const std::exception& e) {
    ShowMessageBox(ErrorText(e), 3);
    return;
  }
  QString dateB, dateE;
  ShiftDateToText(duDay, 0, dateB, from);
  ShiftDateToText(duDay, 0, dateE, to);
  TTreeClass tree;
  MakeSiblingDataID(kRootDataID, 0, tree);
  // The period is read from the database, so stages added one after another before a save get the
  // same value.
  const int period = measure::NewStagePeriod();
  qryList.Append();
  // ISDEL must be 0 or the list's own filter would hide the new row, and HTGUID ties it to the
  // node that DataRefresh selects by.
  const auto set = [this](const char* field, const QVariant& value) { qryList.FieldByName(QLatin1String(field)).SetValue(value); };
  set("GUIDA", NewGUIDString());
  set("DateB", dateB);
  set("DateE", dateE);
  set("Parent", tree.Parent);
  set("DataID", tree.DataID);
  set("Level", tree.Level);
  set("SonCount", 0);
  set("SonAll", 0);
  set("IsDef", 0);
  set("IsType", 0);
  set("IsEnd", 0);
  set("ISDEL", 0);
  set("Period", period);
  set("HTGUID", NodeGUID);
  set("Name", QString());
  qryList.Post();
  changed_ = true;
  FocusName();
}

// Names are compared trimmed and without regard to case, so " Phase A " collides with "phase a",
// but an accepted name is stored as typed, blanks included. The current row is left out by its
// bookmark, since it would otherwise clash with its own old name. Returning before SetAsString
// leaves the old name in place.
void TfmMeterageSetAttribute::qryListNameSetText(const QString& text) {
  const QString name = text.trimmed();
  const db::Bookmark here = qryList.GetBookmark();
  const int field = qryList.FieldIndex(QStringLiteral("Name"));
  for (int row = 0; row < qryList.RecordCount(); ++row)
    if (qryList.RowBookmark(row) != here &&
        db::ValueToText(qryList.RowValue(row, field)).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
      ShowMessageBox(QStringLiteral("阶段名称重复"), 4);
      return;
    }
  qryList.FieldByName(QStringLiteral("Name")).SetAsString(text);
  if (qryList.State() != db::DataSetState::Browse) qryList.Post();
  changed_ = true;
}

void TfmMeterageSetAttribute::actDelStageExecute() {
  if (!qryList.Active() || qryList.IsEmpty()) return;
  qryList.Edit();
  // Only a mark: the row keeps its update status, by which SaveStageList tells a stored stage,
  // whose data must be deleted, from one added in this session, which is simply dropped.
  qryList.FieldByName(QStringLiteral("ISDEL")).SetValue(-1);
  qryList.Post();
  changed_ = true;
  StageDeleted = true;
}

bool TfmMeterageSetAttribute::FormCloseQuery(int& result) {
  if (result != QDialog::Accepted) return true;
  // A cell edit still pending is posted first, so that the name check and the save work on what
  // the user typed last.
  if (qryList.Active() && qryList.State() != db::DataSetState::Browse) qryList.Post();
  if (!changed_) {
    result = QDialog::Rejected;
    return true;
  }
  // Any listed stage, a stored one renamed to blanks too.
  if (GoToUnnamedStage()) {
    ShowMessageBox(QStringLiteral("请填写阶段名称！"), 4);
    FocusName();
    return false;
  }
  // SaveStageList clears and refills Stages as it goes, and a database rollback does not undo
  // that, so the old list is kept for the failure branch.
  const QStringList committed = Stages;
  const QString remark = memRemark->toPlainText();
  QString error;
  const bool saved = RunInProjectTransaction(
      kRoutine, [&] { measure::SaveStageList(qryList, NodeGUID, remark, remark != loadedRemark_, Stages); }, error);
  if (!saved) {
    ShowMessageBox(kRoutine + QStringLiteral("\n") + error, 3);
    Stages = committed;
    result = QDialog::Rejected;
  }
  return true;
}

// FormCloseQuery can veto the close by returning false, and it can turn Accepted into Rejected in
// place; the base class therefore gets the adjusted result, not the one passed in by the button.
void TfmMeterageSetAttribute::done(int result) {
  if (!FormCloseQuery(result)) return;
  TfmBaseClassD::done(result);
}

// One form serves all calls. QPointer becomes null when the form is destroyed along with its
// parent window, and the next call then builds a new one instead of using a dangling pointer.
TfmMeterageSetAttribute* GetMeterageSetAttributeForm() {
  static QPointer<TfmMeterageSetAttribute> form;
  if (!form) {
    form = new TfmMeterageSetAttribute(QApplication::activeWindow());
    form->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  return form;
}
