/*
 * Copies the live contracts into an in-memory table, shows them in a grid and keeps at most one
 * ticked, whose key SelectedGuid returns. LoadContracts fills the table, SetTicked enforces the
 * rule that only a contract linked to a bill file may be ticked, and done refuses OK without a
 * tick. While the first two write, they raise applying_, so the field's change handler answers
 * only to ticks made elsewhere, such as in the grid. Nothing goes back to the database.
 */
#include "app/contract/uContractSelHTQD.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <tuple>

namespace {

// Serves both as the text in the State column and as the value the tick rule compares with, so
// both uses have to keep this one constant.
const QString kLinked = QStringLiteral("已关联");

}  // namespace

TfmContractSelHTQD::TfmContractSelHTQD(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmContractSelHTQD"));
  setWindowTitle(QStringLiteral("选择合同台账"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(820, 420);
  kmtSelHT.SetName(QStringLiteral("kmtSelHT"));
  // The size counts for text fields and is 0 for numbers. Some fields, such as GUIDA and HTID, get
  // no grid column and only travel with the row.
  const std::tuple<const char*, db::FieldType, int> fields[] = {
      {"AutoID", db::FieldType::Integer, 0}, {"GUIDA", db::FieldType::Text, 50},   {"Code", db::FieldType::Text, 50},
      {"Name", db::FieldType::Text, 50},     {"Type", db::FieldType::Text, 50},    {"State", db::FieldType::Text, 50},
      {"Money", db::FieldType::Float, 0},    {"ZJFS", db::FieldType::Text, 50},    {"IsHTQD", db::FieldType::Text, 100},
      {"FjJsonName", db::FieldType::Text, 100}, {"FjName", db::FieldType::Text, 50}, {"IsSel", db::FieldType::Integer, 0},
      {"HTID", db::FieldType::Integer, 0}};
  for (const auto& [name, type, size] : fields) kmtSelHT.AddFieldDef(QLatin1String(name), type, size);
  kmtSelHT.CreateDataSet();

  auto* layout = new QVBoxLayout(this);
  gdListViewHT = new widgets::GridView(this);
  gdListViewHT->setObjectName(QStringLiteral("gdListViewHT"));
  gdListViewHT->BeginUpdate();
  // The one column left editable; the loop below turns editing off for the others.
  widgets::GridColumn* sel = gdListViewHT->CreateColumn(QStringLiteral("gdListViewHTIsSel"), QStringLiteral("选择"),
                                                        QStringLiteral("IsSel"), 48);
  sel->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  for (const auto& [field, caption, width] :
       {std::tuple{"Code", "台账编号", 120}, std::tuple{"Name", "台账名称", 200}, std::tuple{"Type", "台账类别", 90},
        std::tuple{"State", "状态", 70}, std::tuple{"Money", "合同金额", 110}, std::tuple{"ZJFS", "合同组价方式", 110}}) {
    widgets::GridColumn* c = gdListViewHT->CreateColumn(QStringLiteral("gdListViewHT") + QLatin1String(field),
                                                        QString::fromUtf8(caption), QLatin1String(field), width);
    c->SetEditing(false);
  }
  gdListViewHT->SetIndicatorVisible(true);
  gdListViewHT->EndUpdate();
  gdListViewHT->SetDataSet(&kmtSelHT);
  layout->addWidget(gdListViewHT, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A tick changed in the grid goes through the rule once the grid has posted it.
  if (db::Field* isSel = kmtSelHT.FindField(QStringLiteral("IsSel")))
    isSel->OnChange = [this](db::Field& field) {
      // LoadContracts and SetTicked set IsSel themselves; without this test each of their writes
      // would queue another SetTicked.
      if (applying_) return;
      // RecNo counts from 1 and SetTicked from 0, so record 3 is passed as row 2. Row and value
      // are taken now because the cursor may have moved when the queued call runs.
      const int row = kmtSelHT.RecNo() - 1;
      const bool on = field.AsInteger() == 1;
      // Queued because SetTicked moves the cursor and posts rows, which must not happen while this
      // record is still being edited. With the form as context, the call is dropped if the form is
      // destroyed first.
      QMetaObject::invokeMethod(this, [this, row, on] { SetTicked(row, on); }, Qt::QueuedConnection);
    };
}

TfmContractSelHTQD::~TfmContractSelHTQD() {
  SilenceViews();
  // The table goes with the form's members, before QWidget deletes the child grid, so the grid has
  // to be detached first.
  gdListViewHT->SetDataSet(nullptr);
}

void TfmContractSelHTQD::LoadContracts(const QString& preselectKey) {
  db::ControlsDisabled stopped(kmtSelHT);
  // Lowered again on every way out, an exception from the query included.
  const QScopedValueRollback<bool> applying(applying_, true);
  kmtSelHT.EmptyTable();
  db::Query q(&dmData().ConJS);
  q.SetSQL(QStringLiteral("Select * From ContractHTA Where IsDel >= 0 Order By SID"));
  q.Open();
  // Counts only the rows appended, so it always equals the record number. If the second of three
  // contracts has no GUIDA, the third gets 2 and is record 2, which lets firstTicked serve for
  // SetRecNo below.
  int autoID = 0;
  int firstTicked = -1;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString guid = q.FieldByName(QStringLiteral("GUIDA")).AsString();
    if (guid.isEmpty()) continue;
    // A contract counts as linked as soon as its FjName is filled; whether the file exists is not
    // looked at.
    const QString state = q.FieldByName(QStringLiteral("FjName")).AsString().isEmpty() ? QStringLiteral("未关联") : kLinked;
    // A preselected contract that is not linked stays unticked, and the cursor then goes to the
    // first row.
    const bool ticked = !preselectKey.isEmpty() && guid == preselectKey && state == kLinked;
    kmtSelHT.Append();
    kmtSelHT.FieldByName(QStringLiteral("AutoID")).SetAsInteger(++autoID);
    kmtSelHT.FieldByName(QStringLiteral("GUIDA")).SetAsString(guid);
    // Target field first, source field second: Type is read from LeiB and ZJFS from JJFS, the rest
    // keep their names.
    for (const auto& [to, from] : {std::pair{"Code", "Code"}, std::pair{"Name", "Name"}, std::pair{"Type", "LeiB"},
                                   std::pair{"ZJFS", "JJFS"}, std::pair{"IsHTQD", "IsHTQD"},
                                   std::pair{"FjJsonName", "FjJsonName"}, std::pair{"FjName", "FjName"}})
      kmtSelHT.FieldByName(QLatin1String(to)).SetAsString(q.FieldByName(QLatin1String(from)).AsString());
    kmtSelHT.FieldByName(QStringLiteral("State")).SetAsString(state);
    kmtSelHT.FieldByName(QStringLiteral("Money")).SetAsFloat(q.FieldByName(QStringLiteral("Money")).AsFloat());
    kmtSelHT.FieldByName(QStringLiteral("IsSel")).SetAsInteger(ticked ? 1 : 0);
    kmtSelHT.FieldByName(QStringLiteral("HTID")).SetAsInteger(q.FieldByName(QStringLiteral("SID")).AsInteger());
    kmtSelHT.Post();
    if (ticked && firstTicked < 0) firstTicked = autoID;
  }
  kmtSelHT.SetRecNo(firstTicked > 0 ? firstTicked : 1);
}

void TfmContractSelHTQD::SetTicked(int row, bool ticked) {
  // A queued call can arrive after the table has been refilled with fewer rows.
  if (row < 0 || row >= kmtSelHT.RecordCount()) return;
  const int isSel = kmtSelHT.FieldIndex(QStringLiteral("IsSel"));
  db::ControlsDisabled stopped(kmtSelHT);
  const QScopedValueRollback<bool> applying(applying_, true);
  if (ticked && kmtSelHT.RowValue(row, kmtSelHT.FieldIndex(QStringLiteral("State"))).toString() != kLinked) {
    ShowMessageBox(QStringLiteral("当前台账未关联合同清单文件，请选择其它台账！"), 4);
    // The refusal goes on as an untick, so the loop clears this row only. With row 0 ticked, a
    // tick on unlinked row 3 ends with row 3 at 0 and row 0 still at 1.
    ticked = false;
  }
  // At most one tick: every other ticked row is cleared by position, whatever its code holds.
  for (int r = 0; r < kmtSelHT.RecordCount(); ++r) {
    // Ticking row 2 while row 0 is ticked wants 1 for row 2 and 0 for the others; unticking row 2
    // wants 0 there and leaves the others as they are.
    const int want = r == row ? (ticked ? 1 : 0) : (ticked ? 0 : kmtSelHT.RowValue(r, isSel).toInt());
    // Rows that already hold the wanted value are not edited, so usually no more than two records
    // are posted.
    if (kmtSelHT.RowValue(r, isSel).toInt() == want) continue;
    kmtSelHT.SetRecNo(r + 1);
    kmtSelHT.Edit();
    kmtSelHT.Fields(isSel).SetAsInteger(want);
    kmtSelHT.Post();
  }
  // The loop may have left the cursor on another row; it returns to the one the user clicked.
  kmtSelHT.SetRecNo(row + 1);
}

// Reads by position without moving the cursor, and returns an empty string when nothing is ticked.
QString TfmContractSelHTQD::SelectedGuid() const {
  const int isSel = kmtSelHT.FieldIndex(QStringLiteral("IsSel"));
  for (int r = 0; r < kmtSelHT.RecordCount(); ++r)
    if (kmtSelHT.RowValue(r, isSel).toInt() == 1) return kmtSelHT.RowValue(r, kmtSelHT.FieldIndex(QStringLiteral("GUIDA"))).toString();
  return {};
}

void TfmContractSelHTQD::done(int result) {
  // Brings a value still held in the cell editor into the table before the ticks are looked at.
  gdListViewHT->PostEditor();
  if (result == QDialog::Accepted && SelectedGuid().isEmpty()) {
    ShowMessageBox(QStringLiteral("请选择一条合同！"), 4);
    // Leaving without the base call keeps the dialog open; a cancel skips the check and always
    // closes.
    return;
  }
  TfmBaseForm::done(result);
}
