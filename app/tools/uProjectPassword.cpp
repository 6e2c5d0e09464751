#include "app/tools/uProjectPassword.h"

#include <QRandomGenerator>
#include <exception>
#include <mutex>
#include <utility>

#include "app/tools/uDataModule.h"
#include "app/tools/uDes.h"
#include "app/tools/uLog.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uTextTools.h"
#include "platform/db/Query.h"

namespace {

// Fixed, part of the stored format; see the header on what it is worth.
const QByteArray kDigestKey = QByteArrayLiteral("JsZf2018");

db::Connection& ProjectDb() { return dmData().ConJS; }

// The listed fields of at most ten rows, row after row, as one text.
QString DataPart(const QString& sql) {
  db::Query query(&ProjectDb());
  query.SetSQL(sql);
  query.Open();
  QString text;
  for (query.First(); !query.Eof(); query.Next())
    for (int i = 0; i < query.FieldCount(); ++i) text += query.Fields(i).AsString();
  return text;
}

QString JoinedParts(int arrangement) {
  auto a = [] {
    return DataPart(QStringLiteral("Select Name,HTMoney,IsHTQD from ContractHT Where IsDel>=0 ORDER BY SID LIMIT 10"));
  };
  auto b = [] {
    return DataPart(QStringLiteral(
        "Select FjName,FjNewName,FjDate from ContractFjList Where IsDel>=0 And Source=3 ORDER BY SID LIMIT 10"));
  };
  auto c = [] {
    return DataPart(QStringLiteral("Select GUIDA,Name,SDHJ from ProgreHTNCSXM Where IsDel>=0 ORDER BY SID LIMIT 10"));
  };
  switch (arrangement) {
    case 1: return a() + b() + c();
    case 2: return a() + c() + b();
    case 3: return b() + a() + c();
    default: return QString();
  }
}

std::mutex gDialogLock;
TProjectPasswordDialog gPasswordDialog;

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QString GetWpcProPwd() {
  try {
    db::Query query;
    if (!OpenProjectQuery(&query, QStringLiteral("Select * From WPCSysTb Where WpcFieldA=2"))) return QString();
    return query.IsEmpty() ? QString() : query.FieldByName(QStringLiteral("WpcFieldB")).AsString();
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("GetWpcProPwd"), QString::fromUtf8(error.what()));
    return QString();
  }
}

bool SetWpcProPwd(const QString& value) {
  bool owner = false;
  bool begun = false;
  try {
    BeginProjectTransaction(owner);
    begun = true;
    const bool exists =
        !ProjectDb().ScalarValue(QStringLiteral("Select 1 From WPCSysTb Where WpcFieldA=2")).isNull();
    if (exists)
      ExecProjectSQLEx(QStringLiteral("Update WPCSysTb Set WpcFieldB=:WpcFieldB Where WpcFieldA = 2"),
                       {{QStringLiteral("WpcFieldB"), value}});
    else
      ExecProjectSQLEx(QStringLiteral("Insert Into WPCSysTb (WpcFieldA, WpcFieldB) Values ( :WpcFieldA,:WpcFieldB )"),
                       {{QStringLiteral("WpcFieldA"), 2}, {QStringLiteral("WpcFieldB"), value}});
    begun = false;
    EndProjectTransaction(owner, 0);
    return true;
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("SetWpcProPwd"), QStringLiteral("保存工程密码失败！SetWpcProPwd：") + QString::fromUtf8(error.what()));
    if (begun) EndProjectTransaction(owner, -1);
    return false;
  }
}

int ProjectPasswordDialogMode(int kind) {
  switch (kind) {
    case 1:
    case 2: return GetWpcProPwd().isEmpty() ? 1 : 2;
    case 3: return 3;
    default: return 0;
  }
}

TProjectPasswordDialog SetProjectPasswordDialog(TProjectPasswordDialog dialog) {
  std::lock_guard lock(gDialogLock);
  return std::exchange(gPasswordDialog, std::move(dialog));
}

int ShowProjectPassword(int kind) {
  const int mode = ProjectPasswordDialogMode(kind);
  TProjectPasswordDialog dialog;
  {
    std::lock_guard lock(gDialogLock);
    dialog = gPasswordDialog;
  }
  if (!dialog) {
    WriteLog(QStringLiteral("ShowProjectPassword"), QStringLiteral("no password window for mode %1").arg(mode));
    return 0;
  }
  return dialog(mode) == 1 ? 1 : 0;
}

QString ComposeDigestText(int arrangement) {
  QString md5;
  MD5HexOfText(JoinedParts(arrangement), md5);
  return TwoDigits(kProgramKind) + md5 + TwoDigits(arrangement);
}

QString ScrambleDigestText(const QString& text) { return DesEncryptToHex(text.toLatin1(), kDigestKey); }

QString UnscrambleDigestText(const QString& hex) { return QString::fromLatin1(DesDecryptFromHex(hex, kDigestKey)); }

int StoreContractDigest(int arrangement) {
  const int n = arrangement >= 1 && arrangement <= 3 ? arrangement : QRandomGenerator::global()->bounded(1, 4);
  const QString scrambled = ScrambleDigestText(ComposeDigestText(n));
  const QVariant sid = ProjectDb().ScalarValue(QStringLiteral("Select SID from WPCSysTb Where WpcFieldA=1"));
  if (!sid.isNull())
    ExecProjectSQLEx(QStringLiteral("Update WPCSysTb set WpcFieldB=:v Where SID=:sid"),
                     {{QStringLiteral("v"), scrambled}, {QStringLiteral("sid"), sid}});
  else
    ExecProjectSQLEx(QStringLiteral("Insert Into WPCSysTb (WpcFieldA, WpcFieldB) Values (1, :v)"),
                     {{QStringLiteral("v"), scrambled}});
  return 0;
}

int CheckContractDigest() {
  QString text;
  try {
    text = UnscrambleDigestText(
        ProjectDb().ScalarValue(QStringLiteral("Select WpcFieldB From WPCSysTb Where WpcFieldA=1")).toString());
  } catch (const std::exception&) {
    return 255;
  }
  if (text.size() < 4) return 255;
  bool prefixIsNumber = false;
  text.left(2).toInt(&prefixIsNumber);
  if (!prefixIsNumber) return 255;
  bool ok = false;
  int n = text.right(2).toInt(&ok);
  if (!ok) n = -1;
  const QString body = text.mid(2, text.size() - 4);
  QString md5;
  MD5HexOfText(JoinedParts(n), md5);
  return md5 == body ? 1 : 254;
}
