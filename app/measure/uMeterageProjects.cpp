#include "app/measure/uMeterageProjects.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uInputBox.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uMeterageCascade.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/DbError.h"

namespace measure {

namespace {

db::Connection& Db() { return dmData().ConJS; }

QString Field(db::Query& q, const char* name) { return q.FieldByName(QLatin1String(name)).AsString(); }

void Report(const QString& routine, const QString& error, int kind) {
  WriteLog(routine, error);
  ShowMessageBox(routine + QStringLiteral("\n") + error, kind);
}

void SayNameTaken(const QString& group, const QString& name) {
  const QString groupName =
      Db().ScalarValue(QStringLiteral("SELECT Name FROM MeterageTree WHERE GUIDA=:g"), {{QStringLiteral("g"), group}}).toString();
  ShowMessageBox(QStringLiteral("【%1】 中已存在相同的工程名【 %2 】").arg(groupName, name), 1);
}

}  // namespace

TNavNode ReadNavNode(const QString& guid) {
  db::Query q(&Db());
  q.SetSQL(QStringLiteral("SELECT GUIDA,GUIDB,GUIDE,Name,ProType FROM MeterageTree WHERE GUIDA=:g"));
  q.SetParam(QStringLiteral("g"), guid);
  q.Open();
  TNavNode node;
  if (q.IsEmpty()) return node;
  node.guid = Field(q, "GUIDA");
  node.parent = Field(q, "GUIDB");
  node.contract = Field(q, "GUIDE");
  node.name = Field(q, "Name");
  bool ok = false;
  node.proType = Field(q, "ProType").toInt(&ok);
  if (!ok) node.proType = -1;
  return node;
}

bool ProjectNameTaken(const QString& group, const QString& name, const QString& except) {
  db::Query q(&Db());
  q.SetSQL(QStringLiteral("SELECT GUIDA,Name FROM MeterageTree WHERE GUIDB=:g AND IFNULL(IsDel,0)=0"));
  q.SetParam(QStringLiteral("g"), group);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    if (Field(q, "GUIDA") != except && Field(q, "Name").compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString AddExtraProject(const TNavNode& entry) {
  const int k = entry.proType;
  QString answer;
  if (!ShowInputBox(k % 3 != 0 ? QStringLiteral("新增其它工程量管理") : QStringLiteral("新增合同外工程量管理"),
                    QStringLiteral("请输入新增名称"), QString(), false, false, answer))
    return QString();
  answer = answer.trimmed();
  if (answer.isEmpty()) return QString();
  if (ProjectNameTaken(entry.parent, answer)) {
    SayNameTaken(entry.parent, answer);
    return QString();
  }
  const TNavNode group = ReadNavNode(entry.parent);
  const QString key = NewGUIDString();
  QString error;
  const bool added = RunInProjectTransaction(
      QStringLiteral("TfmMeterage.AddExtraProject"),
      [&] {
        ExecProjectSQLEx(QStringLiteral("INSERT INTO MeterageTree (GUIDA,GUIDB,ProType,NAME,ISDEL,GUIDE,IsShow) "
                                        "VALUES (:a,:b,:k,:n,0,:e,1)"),
                         {{QStringLiteral("a"), key},
                          {QStringLiteral("b"), entry.parent},
                          {QStringLiteral("k"), k <= 100 ? k : k / 100},
                          {QStringLiteral("n"), answer},
                          {QStringLiteral("e"), group.contract}});
      },
      error);
  if (!added) return QString();
  ProjectModified = 1;
  return key;
}

bool RenameExtraProject(const TNavNode& project) {
  QString answer;
  if (!ShowInputBox(QStringLiteral("提示"), QStringLiteral("请输入新的名称："), project.name, false, false, answer)) return false;
  answer = answer.trimmed();
  if (answer.isEmpty() || answer.compare(project.name, Qt::CaseInsensitive) == 0) return false;
  if (ProjectNameTaken(project.parent, answer, project.guid)) {
    SayNameTaken(project.parent, answer);
    return false;
  }
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageTree SET Name=:n WHERE GUIDA=:g"),
                   {{QStringLiteral("n"), answer}, {QStringLiteral("g"), project.guid}});
  ProjectModified = 1;
  return true;
}

bool DeleteExtraProject(const TNavNode& project) {
  if (ShowMessageBox(QStringLiteral("确认要删除合同外项目【%1】 ?").arg(project.name), 6) != 1) return false;
  QString error;
  const QString routine = QStringLiteral("TfmMeterage.BarBtnDelClick");
  const bool deleted = RunInProjectTransaction(
      routine,
      [&] {
        ExecProjectSQLEx(QStringLiteral("UPDATE MeterageTree SET Isdel=-1 WHERE GUIDA=:g"), {{QStringLiteral("g"), project.guid}});
        RelationDEL();
      },
      error);
  if (!deleted) Report(routine, error, 3);
  if (deleted) ProjectModified = 1;
  return deleted;
}

QString NextTopDataID() {
  const qint64 top = Db().ScalarValue(QStringLiteral("SELECT MAX(CAST(IFNULL(DataID,0) AS Integer)) FROM MeterageChildTree "
                                                     "WHERE LENGTH(DataID)=8"))
                         .toLongLong();
  return QStringLiteral("%1").arg(top + 1, 8, 10, QLatin1Char('0'));
}

TTreeRow ReadTreeRow(const QString& guid) {
  TTreeRow row;
  if (guid.isEmpty()) return row;
  db::Query q(&Db());
  q.SetSQL(QStringLiteral("SELECT GUIDA,GUIDC,GUIDD,DataID,Name,Leve,SonCount FROM MeterageChildTree WHERE GUIDA=:g"));
  q.SetParam(QStringLiteral("g"), guid);
  q.Open();
  if (q.IsEmpty()) return row;
  row.guid = Field(q, "GUIDA");
  row.guidc = Field(q, "GUIDC");
  row.guidd = Field(q, "GUIDD");
  row.dataID = Field(q, "DataID");
  row.name = Field(q, "Name");
  row.leve = Field(q, "Leve").toInt();
  row.sonCount = Field(q, "SonCount").toInt();
  return row;
}

TTreeMenu TreeMenuFor(const TTreeRow& current) {
  TTreeMenu menu;
  if (!current.exists()) {
    menu.siblingSingle = menu.siblingUnit = true;
    return menu;
  }
  menu.edit = menu.remove = true;
  if (current.leve == 3) {
    menu.siblingUnit = true;
    return menu;
  }
  menu.siblingSingle = true;
  const QVariant firstChild = Db().ScalarValue(
      QStringLiteral("SELECT Leve FROM MeterageChildTree WHERE IFNULL(IsDel,0)=0 AND GUIDD=:c ORDER BY DataID,SID LIMIT 1"),
      {{QStringLiteral("c"), current.guidc}});
  menu.childSingle = firstChild.isNull() || firstChild.toInt() == 2;
  menu.childUnit = firstChild.isNull() || firstChild.toInt() != 2;
  return menu;
}

QString AddTree(const QString& node, const TTreeRow& current, bool child, int kind) {
  const QString routine = QStringLiteral("TfmMeterage.AddTree");
  QString parentKey, parentGuidc, dataID, parentGuid;
  int sonCount = 0;
  try {
    const bool topLevel = !current.exists() || (!child && current.guidd.isEmpty());
    if (topLevel) {
      dataID = NextTopDataID();
    } else {
      TTreeRow parent = current;
      if (!child) {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("SELECT GUIDA FROM MeterageChildTree WHERE GUIDC=:c AND HTGUID=:n AND IFNULL(IsDel,0)=0"));
        q.SetParam(QStringLiteral("c"), current.guidd);
        q.SetParam(QStringLiteral("n"), node);
        q.Open();
        if (q.IsEmpty()) throw db::DbError(QStringLiteral("未找到父节点"));
        parent = ReadTreeRow(Field(q, "GUIDA"));
      }
      parentGuid = parent.guid;
      sonCount = parent.sonCount + 1;
      parentKey = parent.dataID;
      TTreeClass key;
      MakeChildDataID(parent.dataID, parent.sonCount, key);
      dataID = key.DataID;
      parentGuidc = parent.guidc;
    }
  } catch (const std::exception& e) {
    ShowMessageBox(ErrorText(e), 3);
    return QString();
  }
  QString answer;
  const QString prompt = QStringLiteral("请输入") + (child ? QStringLiteral("子级") : QStringLiteral("同级")) +
                         (kind == 2 ? QStringLiteral("单项:") : QStringLiteral("单位:"));
  if (!ShowInputBox(QStringLiteral("提示"), prompt, QString(), false, false, answer)) return QString();
  answer = answer.trimmed();
  if (answer.isEmpty()) return QString();
  const QString guidc = NewGUIDString();
  QString error;
  const bool added = RunInProjectTransaction(
      routine,
      [&] {
        if (!parentGuid.isEmpty())
          ExecProjectSQLEx(QStringLiteral("UPDATE MeterageChildTree SET SonCount=:s WHERE GUIDA=:g"),
                           {{QStringLiteral("s"), sonCount}, {QStringLiteral("g"), parentGuid}});
        ExecProjectSQLEx(QStringLiteral("INSERT INTO MeterageChildTree (Parent,DataID,GUIDA,GUIDB,HTGUID,GUIDC,GUIDD,Name,Level,"
                                        "Leve,IsDel,SonCount) VALUES (:p,:d,:a,:n,:n,:c,:dd,:name,:k,:k,0,0)"),
                         {{QStringLiteral("p"), parentKey},
                          {QStringLiteral("d"), dataID},
                          {QStringLiteral("a"), NewGUIDString()},
                          {QStringLiteral("n"), node},
                          {QStringLiteral("c"), guidc},
                          {QStringLiteral("dd"), parentGuidc},
                          {QStringLiteral("name"), answer},
                          {QStringLiteral("k"), kind}});
      },
      error);
  if (!added) {
    Report(routine, error, 3);
    return QString();
  }
  ProjectModified = 1;
  return guidc;
}

bool RenameTreeNode(const TTreeRow& current) {
  if (!current.exists() || current.name.isEmpty()) return false;
  QString answer;
  if (!ShowInputBox(QStringLiteral("提示"), QStringLiteral("请输入名称："), current.name, false, false, answer)) return false;
  if (answer.isEmpty() || answer == current.name) return false;
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageChildTree SET Name=:n WHERE GUIDA=:g"),
                   {{QStringLiteral("n"), answer}, {QStringLiteral("g"), current.guid}});
  ProjectModified = 1;
  return true;
}

bool DeleteTreeNode(const TTreeRow& current) {
  if (!current.exists()) return false;
  const QString word = current.leve == 3 ? QStringLiteral("单位") : QStringLiteral("单项");
  if (ShowMessageBox(QStringLiteral("确认要删除%1工程 【%2】 ?").arg(word, current.name), 6) != 1) return false;
  const QString routine = QStringLiteral("TfmMeterage.btnDelTreeChildClick");
  QString error;
  const bool deleted = RunInProjectTransaction(
      routine,
      [&] {
        ExecProjectSQLEx(QStringLiteral("UPDATE MeterageChildTree SET IsDel=-1 WHERE GUIDA=:g"), {{QStringLiteral("g"), current.guid}});
        const bool children = !Db().ScalarValue(QStringLiteral("SELECT 1 FROM MeterageChildTree WHERE GUIDD=:c AND IFNULL(IsDel,0)=0 LIMIT 1"),
                                                {{QStringLiteral("c"), current.guidc}})
                                   .isNull();
        if (current.leve == 3 || children) RelationDEL();
      },
      error);
  if (!deleted) Report(routine, error, 1);
  if (deleted) ProjectModified = 1;
  return deleted;
}

}  // namespace measure
