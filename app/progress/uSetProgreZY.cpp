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

const QString kDefaultGroupKey = QStringLiteral("1,1,0,0,1");

QString Text(const db::DataSet& rows, const char* field) { return rows.FieldByName(QLatin1String(field)).AsString(); }

void SetText(db::DataSet& rows, const char* field, const QString& value) {
  rows.FieldByName(QLatin1String(field)).SetAsString(value);
}

}  // namespace

TfmSetProgreZY::TfmSetProgreZY(const QString& contract, QWidget* parent) : QDialog(parent), ContractGUID(contract) {
  setObjectName(QStringLiteral("TfmSetProgreZY"));
  setWindowTitle(QStringLiteral("设置统计专业"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(754, 480);
  for (const char* f : {"GUIDA", "Name", "Remark", "GroupKey"}) Specialties.AddFieldDef(QLatin1String(f), db::FieldType::Text);
  for (const char* f : {"IsDel", "Stored"}) Specialties.AddFieldDef(QLatin1String(f), db::FieldType::Integer);
  Specialties.CreateDataSet();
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
  connect(gdZY, &widgets::GridView::EditValueChanged, this, [this](const QModelIndex&, widgets::GridColumn* column) {
    if (column->FieldName() != QLatin1String("Name")) return;
    const QString key = Text(Specialties, "GUIDA");
    const QString name = Text(Specialties, "Name").trimmed();
    // The refused name goes back to the one the tree still shows.
    if (!RenameSpecialty(key, name)) {
      const QString before = [this, &key] {
        for (Nodes.First(); !Nodes.Eof(); Nodes.Next())
          if (Text(Nodes, "ZYGUID") == key) return Text(Nodes, "ZYName");
        return QString();
      }();
      LocateSpecialty(key);
      Specialties.Edit();
      SetText(Specialties, "Name", before);
      Specialties.Post();
    }
  });

  btnAdd = new TPanelButton(QStringLiteral("新增专业"), this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnAdd->setGeometry(8, 408, 86, 28);
  connect(btnAdd, &TPanelButton::clicked, this, &TfmSetProgreZY::AddSpecialty);
  btnDelete = new TPanelButton(QStringLiteral("删除专业"), this);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  btnDelete->setGeometry(102, 408, 86, 28);
  connect(btnDelete, &TPanelButton::clicked, this, &TfmSetProgreZY::DeleteSpecialty);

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
      properties = widgets::EditorProperties::List(QStringList{QString()} + SpecialtyNames());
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
            const QString node = gdTree->NodeOf(index).Value(QStringLiteral("GUIDA")).toString();
            if (column == batch) AssignAll(node);
            if (column == clear) AssignNode(node, QString());
          });

  btnOK = new TPanelButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(560, 444, 86, 30);
  connect(btnOK, &TPanelButton::clicked, this, [this] {
    if (Confirm()) accept();
  });
  btnCancel = new TPanelButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(660, 444, 86, 30);
  connect(btnCancel, &TPanelButton::clicked, this, &QDialog::reject);
  Load();
}

TfmSetProgreZY::~TfmSetProgreZY() {
  gdZY->SetDataSet(nullptr);
  gdTree->SetDataSet(nullptr, {}, {}, {});
}

void TfmSetProgreZY::Load() {
  const db::Params c{{QStringLiteral("c"), ContractGUID}};
  for (const QVariantList& row : progress::TPreparedStatement(
           QStringLiteral("Select GUIDA, Name, Remark, GroupKey From SetTJZY Where IsDel = 0 And GUIDE = :c Order By SID"))
           .Rows(c)) {
    Specialties.Append();
    for (int i = 0; i < 4; ++i)
      SetText(Specialties, i == 0 ? "GUIDA" : i == 1 ? "Name" : i == 2 ? "Remark" : "GroupKey", row[i].toString());
    Specialties.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
    Specialties.FieldByName(QStringLiteral("Stored")).SetAsInteger(1);
    Specialties.Post();
  }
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
  Specialties.SetFilter(QStringLiteral("IsDel = 0"));
  Specialties.SetFiltered(true);
  Specialties.First();
  gdZY->SetDataSet(&Specialties);
  gdTree->SetDataSet(&Nodes, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  gdTree->FullExpand();
}

QStringList TfmSetProgreZY::SpecialtyNames() const {
  QStringList names;
  db::MemTable& rows = const_cast<db::MemTable&>(Specialties);
  const QString current = rows.Eof() || rows.IsEmpty() ? QString() : Text(rows, "GUIDA");
  for (rows.First(); !rows.Eof(); rows.Next())
    if (!Text(rows, "Name").trimmed().isEmpty()) names << Text(rows, "Name");
  if (!current.isEmpty()) LocateFieldText(rows, QStringLiteral("GUIDA"), current);
  return names;
}

bool TfmSetProgreZY::LocateSpecialty(const QString& key) { return LocateFieldText(Specialties, QStringLiteral("GUIDA"), key); }

QString TfmSetProgreZY::SpecialtyKey(const QString& name) {
  const QString current = Specialties.IsEmpty() ? QString() : Text(Specialties, "GUIDA");
  QString key;
  for (Specialties.First(); !Specialties.Eof(); Specialties.Next())
    if (!name.isEmpty() && Text(Specialties, "Name") == name) {
      key = Text(Specialties, "GUIDA");
      break;
    }
  if (!current.isEmpty()) LocateSpecialty(current);
  return key;
}

void TfmSetProgreZY::AddSpecialty() {
  QString groupKey;
  if (!Specialties.IsEmpty()) groupKey = Text(Specialties, "GroupKey");
  for (Specialties.First(); !Specialties.Eof(); Specialties.Next())
    if (Text(Specialties, "Name").trimmed().isEmpty()) return;
  if (groupKey.isEmpty() || groupKey == QLatin1String("0,0,0,0,0")) groupKey = kDefaultGroupKey;
  Specialties.Append();
  SetText(Specialties, "GUIDA", NewGUIDString());
  SetText(Specialties, "Name", QString());
  SetText(Specialties, "GroupKey", groupKey);
  Specialties.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
  Specialties.FieldByName(QStringLiteral("Stored")).SetAsInteger(0);
  Specialties.Post();
}

bool TfmSetProgreZY::RenameSpecialty(const QString& key, const QString& name) {
  const QString taken = SpecialtyKey(name);
  if (!taken.isEmpty() && taken != key) {
    ShowMessageBox(QStringLiteral("存在相同的名称！"), 1);
    return false;
  }
  if (!LocateSpecialty(key)) return false;
  Specialties.Edit();
  SetText(Specialties, "Name", name);
  Specialties.Post();
  RenameInTree(key, name);
  return true;
}

void TfmSetProgreZY::RenameInTree(const QString& key, const QString& name) {
  for (Nodes.First(); !Nodes.Eof(); Nodes.Next())
    if (Text(Nodes, "ZYGUID") == key) {
      Nodes.Edit();
      SetText(Nodes, "ZYName", name);
      Nodes.Post();
    }
}

void TfmSetProgreZY::DeleteSpecialty() {
  if (Specialties.IsEmpty()) return;
  if (ShowMessageBox(QStringLiteral("删除专业会一并删除相关专业已统计的成果数据，是否删除？"), 6) != 1) return;
  const QString key = Text(Specialties, "GUIDA");
  Specialties.Edit();
  Specialties.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
  Specialties.Post();
  for (Nodes.First(); !Nodes.Eof(); Nodes.Next())
    if (Text(Nodes, "ZYGUID") == key) {
      Nodes.Edit();
      SetText(Nodes, "ZYGUID", QString());
      SetText(Nodes, "ZYName", QString());
      Nodes.Post();
    }
  Specialties.First();
}

void TfmSetProgreZY::AssignNode(const QString& node, const QString& specialtyName) {
  const QString key = SpecialtyKey(specialtyName);
  if (!LocateFieldText(Nodes, QStringLiteral("GUIDA"), node) || Nodes.FieldByName(QStringLiteral("Leve")).AsInteger() != 3)
    return;
  Nodes.Edit();
  SetText(Nodes, "ZYGUID", key);
  SetText(Nodes, "ZYName", key.isEmpty() ? QString() : specialtyName);
  Nodes.Post();
}

void TfmSetProgreZY::AssignAll(const QString& fromNode) {
  if (!LocateFieldText(Nodes, QStringLiteral("GUIDA"), fromNode)) return;
  const QString key = Text(Nodes, "ZYGUID"), name = Text(Nodes, "ZYName");
  for (Nodes.First(); !Nodes.Eof(); Nodes.Next())
    if (Nodes.FieldByName(QStringLiteral("Leve")).AsInteger() == 3) {
      Nodes.Edit();
      SetText(Nodes, "ZYGUID", key);
      SetText(Nodes, "ZYName", name);
      Nodes.Post();
    }
}

bool TfmSetProgreZY::Confirm() {
  try {
    progress::InProjectTransaction([this] {
      db::Connection& db = dmData().ConJS;
      QSet<QString> live;
      Specialties.SetFiltered(false);
      for (Specialties.First(); !Specialties.Eof(); Specialties.Next()) {
        const db::Params p{{QStringLiteral("k"), Text(Specialties, "GUIDA")}, {QStringLiteral("c"), ContractGUID},
                           {QStringLiteral("n"), Text(Specialties, "Name").trimmed()},
                           {QStringLiteral("r"), Text(Specialties, "Remark")},
                           {QStringLiteral("g"), Text(Specialties, "GroupKey")}};
        const bool stored = Specialties.FieldByName(QStringLiteral("Stored")).AsInteger() == 1;
        const bool gone = Specialties.FieldByName(QStringLiteral("IsDel")).AsInteger() != 0 ||
                          Text(Specialties, "Name").trimmed().isEmpty();
        if (gone) {
          if (stored) db.Execute(QStringLiteral("Update SetTJZY Set IsDel = -1 Where GUIDA = :k And GUIDE = :c"), p);
          continue;
        }
        live.insert(Text(Specialties, "GUIDA"));
        if (stored)
          db.Execute(QStringLiteral("Update SetTJZY Set Name = :n, Remark = :r, GroupKey = :g Where GUIDA = :k And GUIDE = :c"), p);
        else
          db.Execute(QStringLiteral("Insert Into SetTJZY (GUIDA, GUIDB, GUIDE, Name, Remark, GroupKey, IsDel, IsDrf) "
                                    "Values (:k, :k, :c, :n, :r, :g, 0, 0)"),
                     p);
      }
      Specialties.SetFiltered(true);
      for (Nodes.First(); !Nodes.Eof(); Nodes.Next()) {
        if (Nodes.FieldByName(QStringLiteral("Leve")).AsInteger() != 3) continue;
        // A unit work of a specialty dropped for its empty name has none.
        QString specialty = Text(Nodes, "ZYGUID");
        if (!specialty.isEmpty() && !live.contains(specialty)) specialty.clear();
        const QString list = Text(Nodes, "ListGUID");
        if (!list.isEmpty())
          db.Execute(QStringLiteral("Update SetTJZYList Set GUIDB = :s Where GUIDA = :l And GUIDE = :c"),
                     {{QStringLiteral("s"), specialty}, {QStringLiteral("l"), list}, {QStringLiteral("c"), ContractGUID}});
        else
          db.Execute(QStringLiteral("Insert Into SetTJZYList (GUIDA, GUIDB, GUIDC, GUIDE, IsDel, IsDrf) "
                                    "Values (:l, :s, :n, :c, 0, 0)"),
                     {{QStringLiteral("l"), NewGUIDString()}, {QStringLiteral("s"), specialty},
                      {QStringLiteral("n"), Text(Nodes, "GUIDA")}, {QStringLiteral("c"), ContractGUID}});
      }
    });
  } catch (const std::exception& e) {
    Specialties.SetFiltered(true);
    WriteLog(QStringLiteral("TfmSetProgreZY.Confirm"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("统计专业保存失败"), e), 3);
    return false;
  }
  return true;
}
