/*
 * Edits a contract's trades and their assignment to unit works in two memory tables, Trades and
 * Nodes, and writes both to the database when the user confirms. A node points to its trade by
 * ZYGUID and carries a copy of the name in ZYName, so renaming, deleting and assigning must keep
 * the two in step. A deleted trade stays in Trades with IsDel -1, hidden by the filter, because
 * Confirm still has to mark its stored row. Stored tells Confirm whether a trade needs an Update
 * or an Insert. The methods share the tables' cursors with the grids, so those that search Trades
 * for a lookup put its cursor back.
 */
#include "app/progress/uSetProgreZY.h"

#include "app/import/uPanelButton.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Connection.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QLabel>
#include <QSet>

namespace {

// AddTrade falls back to this key when the focused trade offers none it can use.
const QString kDefaultGroupKey = QStringLiteral("1,1,0,0,1");

// Reads the record the cursor stands on, so the caller has to position the table first.
QString Text(const db::DataSet& rows, const char* field) { return rows.FieldByName(QLatin1String(field)).AsString(); }

void SetText(db::DataSet& rows, const char* field, const QString& value) {
  rows.FieldByName(QLatin1String(field)).SetAsString(value);
}

}  // namespace

// The order matters: the tables get their fields first, then the views are built, and Load comes
// last because it fills the tables and binds them to the views.
TfmSetProgreZY::TfmSetProgreZY(const QString& contract, QWidget* parent) : QDialog(parent), ContractGUID(contract) {
  setObjectName(QStringLiteral("TfmSetProgreZY"));
  setWindowTitle(QStringLiteral("设置统计专业"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(754, 480);
  for (const char* f : {"GUIDA", "Name", "Remark", "GroupKey"}) Trades.AddFieldDef(QLatin1String(f), db::FieldType::Text);
  for (const char* f : {"IsDel", "Stored"}) Trades.AddFieldDef(QLatin1String(f), db::FieldType::Integer);
  Trades.CreateDataSet();
  // A typed name goes in only when no other trade has it; a refused one leaves the name as it was.
  Trades.FieldByName(QStringLiteral("Name")).OnSetText = [this](db::Field& field, const QString& text) {
    // The key is taken from the record being edited, so the check can leave that trade out. The
    // accepted name is stored with SetAsString, while SetText is the call by which RenameTrade
    // enters this handler.
    const QString key = Text(Trades, "GUIDA");
    const QString name = text.trimmed();
    if (NameOfAnotherTrade(key, name)) {
      ShowMessageBox(QStringLiteral("存在相同的名称！"), 1);
      return;
    }
    field.SetAsString(name);
    RenameInTree(key, name);
  };
  // Batch and Clear are never filled. They give the two command columns a field to bind to, and
  // the text shown there comes from OnGetDisplayText.
  for (const char* f : {"GUIDA", "GUIDB", "Name", "ZYGUID", "ZYName", "ListGUID", "Batch", "Clear"})
    Nodes.AddFieldDef(QLatin1String(f), db::FieldType::Text);
  Nodes.AddFieldDef(QStringLiteral("Leve"), db::FieldType::Integer);
  Nodes.CreateDataSet();

  gdZY = new widgets::GridView(this);
  gdZY->setObjectName(QStringLiteral("gdZY"));
  gdZY->setGeometry(8, 8, 280, 392);
  gdZY->BeginUpdate();
  gdZY->CreateColumn(QStringLiteral("gdZYName"), QStringLiteral("专业名称"), QStringLiteral("Name"), 140);
  gdZY->CreateColumn(QStringLiteral("gdZYRemark"), QStringLiteral("备注"), QStringLiteral("Remark"), 110);
  gdZY->EndUpdate();
  gdZY->SetBandsVisible(false);
  gdZY->SetRowHeight(22);
  btnAdd = new TPanelButton(QStringLiteral("新增专业"), this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnAdd->setGeometry(8, 408, 86, 28);
  connect(btnAdd, &TPanelButton::clicked, this, &TfmSetProgreZY::AddTrade);
  btnDelete = new TPanelButton(QStringLiteral("删除专业"), this);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  btnDelete->setGeometry(102, 408, 86, 28);
  connect(btnDelete, &TPanelButton::clicked, this, &TfmSetProgreZY::DeleteTrade);

  gdTree = new widgets::TreeList(this);
  gdTree->setObjectName(QStringLiteral("gdTree"));
  gdTree->setGeometry(296, 8, 450, 428);
  gdTree->BeginUpdate();
  gdTree->CreateColumn(QStringLiteral("gdTreeName"), QStringLiteral("名称"), QStringLiteral("Name"), 190)->SetEditing(false);
  widgets::GridColumn* zy = gdTree->CreateColumn(QStringLiteral("gdTreeZYName"), QStringLiteral("专业名称"), QStringLiteral("ZYName"), 110);
  widgets::GridColumn* batch = gdTree->CreateColumn(QStringLiteral("gdTreeBatch"), QStringLiteral("操作"), QStringLiteral("Batch"), 70);
  widgets::GridColumn* clear = gdTree->CreateColumn(QStringLiteral("gdTreeClear"), QStringLiteral(" "), QStringLiteral("Clear"), 50);
  gdTree->EndUpdate();
  // The two commands stand in the unit works' rows.
  for (widgets::GridColumn* command : {batch, clear})
    command->OnGetDisplayText = [this, command, batch](const QModelIndex& index, QString& text) {
      // The handler holds its own copy of command, so the caption is chosen for the column it was
      // set on. Leve 3 marks a unit work throughout this class.
      const bool unit = gdTree->NodeOf(index).Value(QStringLiteral("Leve")).toInt() == 3;
      text = !unit ? QString() : command == batch ? QStringLiteral("批量设置") : QStringLiteral("清空");
    };
  // On unit works a list of the names and the two buttons; on other rows plain labels.
  gdTree->OnGetEditProperties = [this, zy, batch](const QModelIndex& index, widgets::GridColumn& column,
                                                  widgets::EditorProperties& properties) {
    const bool unit = gdTree->NodeOf(index).Value(QStringLiteral("Leve")).toInt() == 3;
    if (!unit) {
      properties = widgets::EditorProperties::Of(widgets::EditorKind::Label);
    } else if (&column == zy) {
      // The list is built anew on each request, so trades just added or renamed are offered. The
      // empty entry in front lets the user clear the assignment, as AssignNode takes an empty name
      // for none.
      properties = widgets::EditorProperties::List(QStringList{QString()} + TradeNames());
    } else {
      properties = widgets::EditorProperties::Of(widgets::EditorKind::Button);
      properties.buttonCaption = &column == batch ? QStringLiteral("批量设置") : QStringLiteral("清空");
      properties.buttonTextEditable = false;
    }
  };
  connect(gdTree, &widgets::TreeList::EditCloseUp, this,
          [this, zy](const QModelIndex& index, widgets::GridColumn* column, const QString& text) {
            if (column == zy) AssignNode(gdTree->NodeOf(index).Value(QStringLiteral("GUIDA")).toString(), text);
          });
  connect(gdTree, &widgets::TreeList::EditButtonClick, this,
          [this, batch, clear](const QModelIndex& index, widgets::GridColumn* column) {
            // The key is copied out before the calls below, because both move the cursor of Nodes.
            const QString node = gdTree->NodeOf(index).Value(QStringLiteral("GUIDA")).toString();
            if (column == batch) AssignAll(node);
            if (column == clear) AssignNode(node, QString());
          });

  btnOK = new TPanelButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(560, 444, 86, 30);
  // The dialog closes only after a successful save. On failure it stays open with the edits still
  // in the tables.
  connect(btnOK, &TPanelButton::clicked, this, [this] {
    if (Confirm()) accept();
  });
  btnCancel = new TPanelButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(660, 444, 86, 30);
  connect(btnCancel, &TPanelButton::clicked, this, &QDialog::reject);
  Load();
}

// Trades and Nodes are members and are destroyed before the QWidget base deletes the child views.
// Without detaching here, the views would outlive the tables they point to.
TfmSetProgreZY::~TfmSetProgreZY() {
  gdZY->SetDataSet(nullptr);
  gdTree->SetDataSet(nullptr, {}, {}, {});
}

// Fills both tables from the database and only then sets the filter and binds the views. Rows
// loaded here get Stored 1, against the 0 that AddTrade gives.
void TfmSetProgreZY::Load() {
  const db::Params c{{QStringLiteral("c"), ContractGUID}};
  for (const QVariantList& row : progress::TPreparedStatement(
           QStringLiteral("Select GUIDA, Name, Remark, GroupKey From SetTJZY Where IsDel = 0 And GUIDE = :c Order By SID"))
           .Rows(c)) {
    Trades.Append();
    // The order of the names follows the column order of the Select above; change both together.
    for (int i = 0; i < 4; ++i)
      SetText(Trades, i == 0 ? "GUIDA" : i == 1 ? "Name" : i == 2 ? "Remark" : "GroupKey", row[i].toString());
    Trades.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
    Trades.FieldByName(QStringLiteral("Stored")).SetAsInteger(1);
    Trades.Post();
  }
  // Both joins are left joins, so nodes without an assignment are loaded too. An assignment to a
  // deleted trade yields its ListGUID but an empty ZYGUID: the node shows no trade, yet Confirm
  // updates the existing row and does not add a second. The grouping keeps one row per node, which
  // the tree needs because GUIDA is its key.
  for (const QVariantList& row : progress::TPreparedStatement(
           QStringLiteral("Select t.GUIDA, IfNull(t.GUIDB, ''), t.Name, t.Leve, l.GUIDA, z.GUIDA, z.Name From CJZTree t "
                          "Left Join SetTJZYList l On l.GUIDC = t.GUIDA And l.GUIDE = :c "
                          "Left Join SetTJZY z On z.GUIDA = l.GUIDB And z.IsDel = 0 "
                          "Where t.GUIDD = :c And IfNull(t.IsDel, 0) = 0 Group By t.GUIDA Order By t.SID"))
           .Rows(c)) {
    Nodes.Append();
    SetText(Nodes, "GUIDA", row[0].toString());
    SetText(Nodes, "GUIDB", row[1].toString());
    SetText(Nodes, "Name", row[2].toString());
    Nodes.FieldByName(QStringLiteral("Leve")).SetAsInteger(row[3].toInt());
    SetText(Nodes, "ListGUID", row[4].toString());
    SetText(Nodes, "ZYGUID", row[5].toString());
    SetText(Nodes, "ZYName", row[6].toString());
    Nodes.Post();
  }
  // From here on, loops over Trades and its IsEmpty concern live trades; Confirm lifts the filter
  // for its own pass.
  Trades.SetFilter(QStringLiteral("IsDel = 0"));
  Trades.SetFiltered(true);
  Trades.First();
  gdZY->SetDataSet(&Trades);
  gdTree->SetDataSet(&Nodes, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  gdTree->FullExpand();
}

// The method is const for its callers but has to walk the table with the shared cursor, hence the
// cast. It notes the focused trade and returns to it, as the tree asks for this list while the
// user may have a trade selected in the other grid.
QStringList TfmSetProgreZY::TradeNames() const {
  QStringList names;
  db::MemTable& rows = const_cast<db::MemTable&>(Trades);
  const QString current = rows.Eof() || rows.IsEmpty() ? QString() : Text(rows, "GUIDA");
  for (rows.First(); !rows.Eof(); rows.Next())
    if (!Text(rows, "Name").trimmed().isEmpty()) names << Text(rows, "Name");
  if (!current.isEmpty()) LocateFieldText(rows, QStringLiteral("GUIDA"), current);
  return names;
}

bool TfmSetProgreZY::LocateTrade(const QString& key) { return LocateFieldText(Trades, QStringLiteral("GUIDA"), key); }

// Gives the key of the first trade with exactly this name, or an empty string for an empty or
// unknown name. The cursor goes back to the trade it stood on.
QString TfmSetProgreZY::TradeKey(const QString& name) {
  const QString current = Trades.IsEmpty() ? QString() : Text(Trades, "GUIDA");
  QString key;
  for (Trades.First(); !Trades.Eof(); Trades.Next())
    if (!name.isEmpty() && Text(Trades, "Name") == name) {
      key = Text(Trades, "GUIDA");
      break;
    }
  if (!current.isEmpty()) LocateTrade(current);
  return key;
}

// The group key is read before the loop moves the cursor. If an unnamed trade exists, the method
// returns with the cursor on it and adds nothing.
void TfmSetProgreZY::AddTrade() {
  QString groupKey;
  if (!Trades.IsEmpty()) groupKey = Text(Trades, "GroupKey");
  for (Trades.First(); !Trades.Eof(); Trades.Next())
    if (Text(Trades, "Name").trimmed().isEmpty()) return;
  // A new trade takes over the group key of the focused one. A key of "1,0,0,0,1" is kept, while
  // an empty one or "0,0,0,0,0" becomes "1,1,0,0,1".
  if (groupKey.isEmpty() || groupKey == QLatin1String("0,0,0,0,0")) groupKey = kDefaultGroupKey;
  Trades.Append();
  SetText(Trades, "GUIDA", NewGUIDString());
  SetText(Trades, "Name", QString());
  SetText(Trades, "GroupKey", groupKey);
  Trades.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
  Trades.FieldByName(QStringLiteral("Stored")).SetAsInteger(0);
  Trades.Post();
}

// Reads rows by index and so leaves the cursor alone, which matters because it is called while the
// focused trade is being edited. An empty name clashes with nothing, since Confirm drops unnamed
// trades. The name must come in trimmed; case counts.
bool TfmSetProgreZY::NameOfAnotherTrade(const QString& key, const QString& name) const {
  if (name.isEmpty()) return false;
  const int keyField = Trades.FieldIndex(QStringLiteral("GUIDA"));
  const int nameField = Trades.FieldIndex(QStringLiteral("Name"));
  for (int row = 0; row < Trades.RecordCount(); ++row)
    if (Trades.RowValue(row, keyField).toString() != key && Trades.RowValue(row, nameField).toString().trimmed() == name)
      return true;
  return false;
}

// Goes through SetText so that the same checks apply as for typing in the grid. A refusal shows in
// the stored name: " B " is stored as "B" and gives true, but if another trade is called "B" the
// old name stays and the result is false.
bool TfmSetProgreZY::RenameTrade(const QString& key, const QString& name) {
  if (!LocateTrade(key)) return false;
  Trades.Edit();
  Trades.FieldByName(QStringLiteral("Name")).SetText(name);
  Trades.Post();
  return Text(Trades, "Name") == name.trimmed();
}

// Refreshes the name copies in the nodes; the assignment itself hangs on the key and does not
// change. The cursor of Nodes ends behind the last row.
void TfmSetProgreZY::RenameInTree(const QString& key, const QString& name) {
  for (Nodes.First(); !Nodes.Eof(); Nodes.Next())
    if (Text(Nodes, "ZYGUID") == key) {
      Nodes.Edit();
      SetText(Nodes, "ZYName", name);
      Nodes.Post();
    }
}

void TfmSetProgreZY::DeleteTrade() {
  if (Trades.IsEmpty()) return;
  if (ShowMessageBox(QStringLiteral("删除专业会一并删除相关专业已统计的成果数据，是否删除？"), 6) != 1) return;
  // The key is read before the Post, because afterwards the filter hides this record and the
  // cursor no longer stands on it.
  const QString key = Text(Trades, "GUIDA");
  Trades.Edit();
  Trades.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
  Trades.Post();
  for (Nodes.First(); !Nodes.Eof(); Nodes.Next())
    if (Text(Nodes, "ZYGUID") == key) {
      Nodes.Edit();
      SetText(Nodes, "ZYGUID", QString());
      SetText(Nodes, "ZYName", QString());
      Nodes.Post();
    }
  Trades.First();
}

// An empty or unknown name clears the assignment. Rows of another level than 3 are left as they
// are.
void TfmSetProgreZY::AssignNode(const QString& node, const QString& tradeName) {
  const QString key = TradeKey(tradeName);
  if (!LocateFieldText(Nodes, QStringLiteral("GUIDA"), node) || Nodes.FieldByName(QStringLiteral("Leve")).AsInteger() != 3)
    return;
  Nodes.Edit();
  SetText(Nodes, "ZYGUID", key);
  // The name is stored only together with a key, so a row cannot show a trade it does not point
  // to.
  SetText(Nodes, "ZYName", key.isEmpty() ? QString() : tradeName);
  Nodes.Post();
}

void TfmSetProgreZY::AssignAll(const QString& fromNode) {
  if (!LocateFieldText(Nodes, QStringLiteral("GUIDA"), fromNode)) return;
  // Both values are copied before the loop leaves the source row. If that row has no trade, the
  // loop clears all unit works.
  const QString key = Text(Nodes, "ZYGUID"), name = Text(Nodes, "ZYName");
  for (Nodes.First(); !Nodes.Eof(); Nodes.Next())
    if (Nodes.FieldByName(QStringLiteral("Leve")).AsInteger() == 3) {
      Nodes.Edit();
      SetText(Nodes, "ZYGUID", key);
      SetText(Nodes, "ZYName", name);
      Nodes.Post();
    }
}

// Writes the trades first and the unit works second, because the second pass needs the set of
// surviving trades that the first one builds. Any std::exception from the work is logged and
// shown, and the result is then false.
bool TfmSetProgreZY::Confirm() {
  try {
    progress::InProjectTransaction([this] {
      db::Connection& db = dmData().ConJS;
      QSet<QString> live;
      // Deleted trades have to be visited as well, and the filter would hide them.
      Trades.SetFiltered(false);
      for (Trades.First(); !Trades.Eof(); Trades.Next()) {
        // One set of parameters serves the three statements below; each names the ones it uses.
        const db::Params p{{QStringLiteral("k"), Text(Trades, "GUIDA")}, {QStringLiteral("c"), ContractGUID},
                           {QStringLiteral("n"), Text(Trades, "Name").trimmed()},
                           {QStringLiteral("r"), Text(Trades, "Remark")},
                           {QStringLiteral("g"), Text(Trades, "GroupKey")}};
        const bool stored = Trades.FieldByName(QStringLiteral("Stored")).AsInteger() == 1;
        const bool gone = Trades.FieldByName(QStringLiteral("IsDel")).AsInteger() != 0 ||
                          Text(Trades, "Name").trimmed().isEmpty();
        // A deleted or unnamed trade is marked in the database if it was stored there. One that
        // was added and dropped within this dialog leaves no trace.
        if (gone) {
          if (stored) db.Execute(QStringLiteral("Update SetTJZY Set IsDel = -1 Where GUIDA = :k And GUIDE = :c"), p);
          continue;
        }
        live.insert(Text(Trades, "GUIDA"));
        if (stored)
          db.Execute(QStringLiteral("Update SetTJZY Set Name = :n, Remark = :r, GroupKey = :g Where GUIDA = :k And GUIDE = :c"), p);
        else
          db.Execute(QStringLiteral("Insert Into SetTJZY (GUIDA, GUIDB, GUIDE, Name, Remark, GroupKey, IsDel, IsDrf) "
                                    "Values (:k, :k, :c, :n, :r, :g, 0, 0)"),
                     p);
      }
      Trades.SetFiltered(true);
      for (Nodes.First(); !Nodes.Eof(); Nodes.Next()) {
        if (Nodes.FieldByName(QStringLiteral("Leve")).AsInteger() != 3) continue;
        // A unit work of a trade dropped for its empty name has none.
        QString trade = Text(Nodes, "ZYGUID");
        // The key is checked against the trades just written, so no row is saved pointing to a
        // dropped one.
        if (!trade.isEmpty() && !live.contains(trade)) trade.clear();
        // A ListGUID from Load means the node already has a row to update. Otherwise a new row is
        // inserted, even with an empty trade, so every unit work has a row afterwards.
        const QString list = Text(Nodes, "ListGUID");
        if (!list.isEmpty())
          db.Execute(QStringLiteral("Update SetTJZYList Set GUIDB = :s Where GUIDA = :l And GUIDE = :c"),
                     {{QStringLiteral("s"), trade}, {QStringLiteral("l"), list}, {QStringLiteral("c"), ContractGUID}});
        else
          db.Execute(QStringLiteral("Insert Into SetTJZYList (GUIDA, GUIDB, GUIDC, GUIDE, IsDel, IsDrf) "
                                    "Values (:l, :s, :n, :c, 0, 0)"),
                     {{QStringLiteral("l"), NewGUIDString()}, {QStringLiteral("s"), trade},
                      {QStringLiteral("n"), Text(Nodes, "GUIDA")}, {QStringLiteral("c"), ContractGUID}});
      }
    });
  } catch (const std::exception& e) {
    // The exception may have come while the filter was off, and without this line the deleted
    // trades would show up in the grid again.
    Trades.SetFiltered(true);
    WriteLog(QStringLiteral("TfmSetProgreZY.Confirm"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("统计专业保存失败"), e), 3);
    return false;
  }
  return true;
}
