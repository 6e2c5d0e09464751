#include "app/tools/uSysConfig.h"

#include <array>
#include <exception>
#include <stdexcept>

#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetBookmark.h"
#include "app/tools/uVersion.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/sys/Version.h"

std::unique_ptr<db::Query> SystemConfigQuery;

namespace {

// Fixed, part of the stored format: rows written with other values read back as other texts.
constexpr std::array<quint8, 8> VersionKeyTable = {0x5A, 0x3C, 0x96, 0x71, 0x0F, 0xE2, 0x48, 0xB5};

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

// The visible row holding the switch; a null column counts as an empty text.
int FindSwitch(const db::Query& query, const QString& key, const QString& formName, const QString& mod) {
  const int fKey = query.FieldIndex(QStringLiteral("GUIDA"));
  const int fForm = query.FieldIndex(QStringLiteral("FormName"));
  const int fMod = query.FieldIndex(QStringLiteral("Mod"));
  // A table of another make, without these columns, holds no switch.
  if (fKey < 0 || fForm < 0 || fMod < 0) return -1;
  for (int row = 0; row < query.RecordCount(); ++row)
    if (db::ValueToText(query.RowValue(row, fKey)) == key && db::ValueToText(query.RowValue(row, fForm)) == formName &&
        db::ValueToText(query.RowValue(row, fMod)) == mod)
      return row;
  return -1;
}

}  // namespace

bool OpenSystemConfigQuery() {
  if (!SystemConfigQuery) SystemConfigQuery = std::make_unique<db::Query>();
  if (!OpenProjectQuery(SystemConfigQuery.get(), QStringLiteral("Select * from SetSysConfig"))) return false;
  SaveBookmarks(*SystemConfigQuery, {QStringLiteral("GUIDA"), QStringLiteral("FormName"), QStringLiteral("Mod")});
  return true;
}

QString ReadSysConfig(const QString& key, const QString& formName, const QString& mod) {
  if (!SystemConfigQuery || !SystemConfigQuery->Active()) return QString();
  const int row = FindSwitch(*SystemConfigQuery, key, formName, mod);
  const int fValue = SystemConfigQuery->FieldIndex(QStringLiteral("SetValue"));
  return row < 0 || fValue < 0 ? QString() : db::ValueToText(SystemConfigQuery->RowValue(row, fValue));
}

bool IsSysConfigOn(const QString& key, const QString& formName, const QString& mod) {
  return ReadSysConfig(key, formName, mod) == QLatin1String("1");
}

int WriteSysConfig(const QString& key, const QString& formName, const QString& value, const QString& mod) {
  if (!SystemConfigQuery || !SystemConfigQuery->Active()) {
    if (!OpenSystemConfigQuery()) return -1;
  }
  db::Query& query = *SystemConfigQuery;
  const int row = FindSwitch(query, key, formName, mod);
  if (row >= 0) {
    query.SetRecNo(row + 1);
    query.Edit();
  } else {
    query.Append();
    query.FieldByName(QStringLiteral("GUIDA")).SetValue(key);
    query.FieldByName(QStringLiteral("FormName")).SetValue(formName);
    query.FieldByName(QStringLiteral("Mod")).SetValue(mod);
  }
  query.FieldByName(QStringLiteral("SetValue")).SetValue(value);
  query.Post();
  if (ApplyUpdatesInTransaction(query)) return 0;
  // The switch keeps what the database holds: a refused change left cached would go in with the
  // next switch written, which the user never saw stored.
  query.CancelUpdates();
  return -1;
}

int SetSysConfigFlag(const QString& key, const QString& formName, bool flag, const QString& mod) {
  return WriteSysConfig(key, formName, flag ? QStringLiteral("1") : QStringLiteral("0"), mod);
}

QString ScrambleVersionText(const QString& text) {
  QString out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int byte = (text[i].unicode() & 0xFF) ^ VersionKeyTable[static_cast<size_t>(i % 8)];
    out += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

QString UnscrambleVersionText(const QString& text) {
  if (text.size() % 2 != 0) throw std::invalid_argument("'" + text.toStdString() + "' is not a valid scrambled text");
  QString out;
  out.reserve(text.size() / 2);
  for (qsizetype i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) throw std::invalid_argument("'" + text.toStdString() + "' is not a valid scrambled text");
    out += QChar(static_cast<char16_t>((high * 16 + low) ^ VersionKeyTable[static_cast<size_t>((i / 2) % 8)]));
  }
  return out;
}

void FillProgramVersion(TVersionInfo& version) {
  const QString text = QString::fromUtf8(sys::kAppVersionText);
  version.FExtFileVer = FormatFileVersion(ParseVersionText(text), true);
}

void ReadDBVersionRow(TVersionInfo& version) {
  db::Query query;
  if (!OpenProjectQuery(&query, QStringLiteral("SELECT AutoID,TableName,GUIDE,GUIDF,UpdateA from DataVer Where AutoID=1")))
    throw std::runtime_error("ReadDBVersionRow: the project database is not open");
  if (query.IsEmpty()) {
    InsertDBVersionRow(version);
    return;
  }
  version.DBFileVersion = UnscrambleVersionText(query.FieldByName(QStringLiteral("UpdateA")).AsString());
  version.DBVerNo = UnscrambleVersionText(query.FieldByName(QStringLiteral("TableName")).AsString());
  version.DBVer = UnscrambleVersionText(query.FieldByName(QStringLiteral("GUIDE")).AsString());
  version.DBFileVer = UnscrambleVersionText(query.FieldByName(QStringLiteral("GUIDF")).AsString());
}

void InsertDBVersionRow(TVersionInfo& version) {
  if (version.FExtFileVer.isEmpty()) FillProgramVersion(version);
  version.DBFileVersion = QString::fromUtf8(sys::kAppVersionText);
  version.DBVerNo = version.FExtFileVer;
  version.DBVer = version.FExtFileVer.section(QLatin1Char('.'), 0, 0);
  version.DBFileVer = QString::number(kProgramKind);
  ExecProjectSQLEx(QStringLiteral("Insert Into DataVer(AutoID,TableName,GUIDE,GUIDF,UpdateA) Values (1,:v,:m,:k,:f)"),
                   {{QStringLiteral("v"), ScrambleVersionText(version.DBVerNo)},
                    {QStringLiteral("m"), ScrambleVersionText(version.DBVer)},
                    {QStringLiteral("k"), ScrambleVersionText(version.DBFileVer)},
                    {QStringLiteral("f"), ScrambleVersionText(version.DBFileVersion)}});
}

void UpdateDBVersionRow(TVersionInfo& version) {
  if (version.FExtFileVer.isEmpty()) FillProgramVersion(version);
  version.DBFileVersion = QString::fromUtf8(sys::kAppVersionText);
  version.DBVerNo = version.FExtFileVer;
  const qsizetype dot = version.FExtFileVer.indexOf(QLatin1Char('.'));
  version.DBVer = dot < 0 ? version.FExtFileVer : version.FExtFileVer.left(dot + 1);
  ExecProjectSQLEx(QStringLiteral("Update DataVer Set TableName = :v,GUIDE = :m,UpdateA = :f Where AutoID=1"),
                   {{QStringLiteral("v"), ScrambleVersionText(version.DBVerNo)},
                    {QStringLiteral("m"), ScrambleVersionText(version.DBVer)},
                    {QStringLiteral("f"), ScrambleVersionText(version.DBFileVersion)}});
}
