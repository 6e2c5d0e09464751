/*
 * Lets the user tick materials for one adjustment class and leaves the result in the rows of
 * qryUnSel. ContractGUID and ClassGUID must be set before QueryUnselected, and MarkSelected comes
 * after it, since it ticks rows that are already loaded. The buttons, the filter and the grid then
 * work on those same rows, where IsSel holds the tick, Ver the rows that were in the class at the
 * start and FilterHit the outcome of the last text match.
 */
#include "app/settlement/uFinishWorkSelCLTC.h"

#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The summed and constant columns are cast so that their types do not follow the first row.
const char* const kUnselectedSQL =
    "Select Cast(Max(IfNull(g.IsSel, 0)) As Integer) As IsSel, Min(g.SID) As SID, Min(g.GUIDA) As GUIDA, "
    "Min(g.GUIDB) As GUIDB, g.Code, g.Name, g.GGXH, g.DW As Unit, Cast(Total(j.SL) As Real) As JSSL, "
    "Cast(IfNull(Max(g.DEJ), 0) As Real) As DEJ, Cast(IfNull(Max(g.CLDJ), 0) As Real) As TJPrice, "
    "Cast(Total(j.JSMoney) As Real) As TJMoney, Cast(0 As Integer) As Ver, Max(j.UpdateA) As UpdateA, "
    "IfNull(t.TreeGUID, '') As TreeGUID, Cast(1 As Integer) As FilterHit "
    "From CJZDWGLJHZ g "
    "Left Join FinishWork_JSGLJHZ j On j.GUIDC = g.GUIDA And IfNull(j.IsDel, 0) >= 0 "
    "Left Join (Select Name, IfNull(GGXH, '') As GGXH, IfNull(Unit, '') As Unit, Min(GUIDB) As TreeGUID "
    "  From FinishWork_CLTC Where GUIDE = :c And IsDel >= 0 And IsType = 0 Group By 1, 2, 3) t "
    "  On t.Name = g.Name And t.GGXH = IfNull(g.GGXH, '') And t.Unit = IfNull(g.DW, '') "
    "Where g.GUIDD = :c And (IfNull(t.TreeGUID, '') = '' Or t.TreeGUID = :k) "
    "Group By g.Code, g.Name, g.DW, g.GGXH Order By Min(g.SID)";

}  // namespace

TfmFinishWork_SelCLTC::TfmFinishWork_SelCLTC(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmFinishWork_SelCLTC"));
  setWindowTitle(QStringLiteral("选择调差内容"));
  qryUnSel = CreateQuery(QStringLiteral("qryUnSel"));
  resize(760, 480);
  auto* outer = new QVBoxLayout(this);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(new QLabel(QStringLiteral("过滤类型："), this));
  cbbFilterType = new QComboBox(this);
  cbbFilterType->setObjectName(QStringLiteral("cbbFilterType"));
  cbbFilterType->addItems({QStringLiteral("材料编码"), QStringLiteral("材料名称")});
  filterRow->addWidget(cbbFilterType);
  filterRow->addWidget(new QLabel(QStringLiteral("关键值："), this));
  edtFilter = new QLineEdit(this);
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  filterRow->addWidget(edtFilter, 1);
  btnFilter = new QPushButton(QStringLiteral("执行过滤"), this);
  btnCancelFilter = new QPushButton(QStringLiteral("取消过滤"), this);
  filterRow->addWidget(btnFilter);
  filterRow->addWidget(btnCancelFilter);
  outer->addLayout(filterRow);

  gdView = new widgets::GridView(this);
  gdView->setObjectName(QStringLiteral("gdView"));
  gdView->SetRowHeight(22);
  gdView->SetIndicatorVisible(true);
  // The tick is the one column left open to editing; the others are closed below, so the grid can
  // change nothing but IsSel.
  gdView->CreateColumn(QStringLiteral("colIsSel"), QStringLiteral("选择"), QStringLiteral("IsSel"), 45)
      ->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  for (const auto& [name, caption, field, width] :
       {std::tuple{"colCode", "材料编码", "Code", 100}, std::tuple{"colName", "材料名称", "Name", 180},
        std::tuple{"colGGXH", "规格型号", "GGXH", 120}, std::tuple{"colUnit", "单位", "Unit", 60}})
    gdView->CreateColumn(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(field), width)->SetEditing(false);
  for (const auto& [name, caption, field] :
       {std::tuple{"colJSSL", "结算数量", "JSSL"}, std::tuple{"colTJPrice", "投标单价", "TJPrice"}}) {
    widgets::GridColumn* c = gdView->CreateColumn(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(field), 90);
    c->SetEditing(false);
    // Changes only the text shown; the zero stays in the row.
    c->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  }
  gdView->SetDataSet(qryUnSel);
  outer->addWidget(gdView, 1);

  auto* buttons = new QHBoxLayout;
  btnSelAll = new QPushButton(QStringLiteral("全选"), this);
  btnUnSel = new QPushButton(QStringLiteral("全消"), this);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(btnSelAll);
  buttons->addWidget(btnUnSel);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  outer->addLayout(buttons);
  connect(btnSelAll, &QPushButton::clicked, this, [this] { btnSelAllClick(); });
  connect(btnUnSel, &QPushButton::clicked, this, [this] { btnUnSelClick(); });
  // The index goes straight to ExecuteFilter, so the order of the two entries in cbbFilterType
  // decides which field is searched.
  connect(btnFilter, &QPushButton::clicked, this, [this] { ExecuteFilter(cbbFilterType->currentIndex(), edtFilter->text()); });
  connect(btnCancelFilter, &QPushButton::clicked, this, [this] { CancelFilter(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    // Ends an edit still open in the grid before the dialog closes, so that the caller does not
    // read the row without its last tick.
    qryUnSel->CheckBrowseMode();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Child widgets are destroyed after this body, so the grid lets go of the dataset while both still
// exist.
TfmFinishWork_SelCLTC::~TfmFinishWork_SelCLTC() { gdView->SetDataSet(nullptr); }

// Binds :c to the contract and :k to the class. A material adjusted under another class has a
// TreeGUID that is neither empty nor :k and drops out. Two resource rows of the same code, name,
// unit and model with settled quantities 3 and 5 give one row with JSSL 8; with no settlement rows
// Total gives 0, where Sum would give null.
void TfmFinishWork_SelCLTC::QueryUnselected() {
  try {
    AddDataTypeMapRules(*qryUnSel);
    OpenSQLData(qryUnSel, QString::fromLatin1(kUnselectedSQL),
                {{QStringLiteral("c"), ContractGUID}, {QStringLiteral("k"), ClassGUID}}, true, QString());
  } catch (const std::exception& e) {
    // A failure is only logged. The methods that mark, tick and filter test Active first, so they
    // do nothing if the dataset did not open.
    WriteLog(QStringLiteral("TfmFinishWork_SelCLTC.QueryUnselected"), ErrorText(e));
  }
}

// Compares every row of the class with every loaded row on the four key fields. Run it before a
// filter is set. The caller's dataset is only read, and its position is put back at the end.
void TfmFinishWork_SelCLTC::MarkSelected(db::DataSet& materials) {
  if (!qryUnSel->Active() || !materials.Active()) return;
  const db::Bookmark at = materials.GetBookmark();
  {
    db::ControlsDisabled quiet(materials), off(*qryUnSel);
    const QStringList keys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GGXH"), QStringLiteral("Unit")};
    std::vector<int> fields;
    for (const QString& k : keys) fields.push_back(materials.FieldIndex(k));
    for (int row = 0; row < materials.RecordCount(); ++row) {
      QVariantList values;
      // A field the dataset lacks has a negative index and counts as empty text.
      for (int f : fields) values << (f >= 0 ? materials.RowValue(row, f).toString() : QString());
      // Compared as texts: a stored null and an empty text are the same material.
      for (int r = 0; r < qryUnSel->RecordCount(); ++r) {
        bool same = true;
        for (int i = 0; i < keys.size() && same; ++i)
          same = qryUnSel->RowValue(r, qryUnSel->FieldIndex(keys[i])).toString() == values[i].toString();
        if (!same) continue;
        // RowValue counts rows from 0 and SetRecNo from 1, hence r + 1. The loop goes on after a
        // match, because a null and an empty model form separate groups in the query and both must
        // be marked.
        qryUnSel->SetRecNo(r + 1);
        qryUnSel->Edit();
        qryUnSel->FieldByName(QStringLiteral("IsSel")).SetValue(1);
        // Ver stays 1 when the tick is later taken away. A row that starts as IsSel 1, Ver 1 and
        // is cleared ends as 0, 1 and is to be removed; a newly ticked one ends as 1, 0 and is to
        // be added.
        qryUnSel->FieldByName(QStringLiteral("Ver")).SetValue(1);
        qryUnSel->Post();
      }
    }
    materials.GotoBookmark(at);
  }
  qryUnSel->First();
}

// Walks with First and Next, so under a filter only the rows shown change. IsSel is not part of
// the filter, so posting a row does not push it out of the walk. Ver is left alone.
void TfmFinishWork_SelCLTC::SetAllShown(int value) {
  if (!qryUnSel->Active()) return;
  db::ControlsDisabled off(*qryUnSel);
  for (qryUnSel->First(); !qryUnSel->Eof(); qryUnSel->Next()) {
    qryUnSel->Edit();
    qryUnSel->FieldByName(QStringLiteral("IsSel")).SetValue(value);
    qryUnSel->Post();
  }
  qryUnSel->First();
}

void TfmFinishWork_SelCLTC::btnSelAllClick() { SetAllShown(1); }
void TfmFinishWork_SelCLTC::btnUnSelClick() { SetAllShown(0); }

// Index 0 searches Code, any other value Name. The match is case-sensitive and finds the text
// anywhere: "01" hits "0101" and "2013". An empty text is contained in everything, so all rows are
// shown.
void TfmFinishWork_SelCLTC::ExecuteFilter(int fieldIndex, const QString& text) {
  if (!qryUnSel->Active()) return;
  // The text is matched here, as a value: the filter only reads the mark.
  const QString field = fieldIndex == 0 ? QStringLiteral("Code") : QStringLiteral("Name");
  db::ControlsDisabled off(*qryUnSel);
  qryUnSel->CheckBrowseMode();
  // The old filter must go first, so that the loop reaches the rows it hid and can give them a new
  // mark.
  qryUnSel->SetFiltered(false);
  for (int row = 0; row < qryUnSel->RecordCount(); ++row) {
    const int hit = qryUnSel->RowValue(row, qryUnSel->FieldIndex(field)).toString().contains(text) ? 1 : 0;
    // Rows whose mark is already right are not edited.
    if (qryUnSel->RowValue(row, qryUnSel->FieldIndex(QStringLiteral("FilterHit"))).toInt() == hit) continue;
    qryUnSel->SetRecNo(row + 1);
    qryUnSel->Edit();
    qryUnSel->FieldByName(QStringLiteral("FilterHit")).SetValue(hit);
    qryUnSel->Post();
  }
  // The expression is constant, so quotes or wildcards in the typed text cannot change its
  // meaning.
  qryUnSel->SetFilter(QStringLiteral("FilterHit = 1"));
  qryUnSel->SetFiltered(true);
}

void TfmFinishWork_SelCLTC::CancelFilter() {
  if (!qryUnSel->Active()) return;
  // Only the filter is lifted: ticks stay, and the FilterHit marks stay until the next
  // ExecuteFilter works them out again.
  qryUnSel->CheckBrowseMode();
  qryUnSel->SetFiltered(false);
  qryUnSel->First();
}
