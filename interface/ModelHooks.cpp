// The pricing program's undo appliers and store hooks of the project model. This library keeps
// no undo log and no pricing-program database, so nothing here calls them; they act as the
// program's own model does, each change set straight into its field.
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "interface/NumberText.h"
#include "interface/ProjectModel.h"

namespace qvjsjk {

namespace {

const QString& Chosen(const QString& oldValue, const QString& newValue, bool isRedo) {
  return isRedo ? newValue : oldValue;
}

int IntOf(const QString& text) { return text.trimmed().toInt(); }

using Bound = std::variant<QString, qint64>;

// A value the program writes unquoted: a number when it reads as one, else bound as its text.
Bound Numeric(const QString& value) {
  bool ok = false;
  const qint64 number = value.trimmed().toLongLong(&ok);
  return ok ? Bound(number) : Bound(value);
}

// One statement with its values bound: texts never become part of the SQL.
void Execute(sqlite3* db, const std::string& sql, const std::vector<Bound>& values) {
  if (!db) throw std::runtime_error("no database");
  sqlite3_stmt* statement = nullptr;
  int status = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  for (int i = 0; status == SQLITE_OK && i < int(values.size()); ++i) {
    if (const auto* number = std::get_if<qint64>(&values[i])) {
      status = sqlite3_bind_int64(statement, i + 1, *number);
      continue;
    }
    const QByteArray text = std::get<QString>(values[i]).toUtf8();
    status = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
  }
  if (status == SQLITE_OK) status = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
  const std::string error = status == SQLITE_OK ? std::string() : sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  if (status != SQLITE_OK) throw std::runtime_error(error);
}

}  // namespace

void TProjectRec::RenewValue(int member, const QString& oldValue, const QString& newValue, bool isRedo) {
  const int value = IntOf(Chosen(oldValue, newValue, isRedo));
  if (member == 1) FSsgcId = value;
  else if (member == 2) FSjgcId = value;
}

void TAudit::RenewValue(int member, const QString& oldValue, const QString& newValue, bool isRedo) {
  const QString& value = Chosen(oldValue, newValue, isRedo);
  if (member == 1) FDeleteState = IntOf(value);
  else if (member == 2) FDescription = value;
}

void TZxgcNode::RenewValue(int member, const QString& oldValue, const QString& newValue, bool isRedo) {
  const QString& value = Chosen(oldValue, newValue, isRedo);
  switch (member) {
    case 1: FParentId = IntOf(value); break;
    case 2: FCaption = value; break;
    case 3: FSerialNumber = IntOf(value); break;
    case 4: FDeleteState = IntOf(value); break;
    case 5: FZxgcExists = ReadsAsTrue(value); break;
    default: break;
  }
}

void TZxgcNode::Update(sqlite3* db, int member, const QString& value) const {
  const char* column = member == 1 ? "Parent_Project_Id" : member == 2 ? "Caption"
                       : member == 3 ? "Serial_Number" : "Project_Types";
  Execute(db, std::string("update Tree set ") + column + "=? where Child_Project_Id=?",
          {member == 2 ? Bound(value) : Numeric(value), qint64(FId)});
}

void TZxgcState::SetVarsCount(int size, bool isSys) {
  QStringList& vars = isSys ? FSysVars : FWinVars;
  size = std::max(0, size);
  while (vars.size() > size) vars.removeLast();
  while (vars.size() < size) vars.append(QString());
}

void TZxgcState::FreeVars() {
  FSysVars.clear();
  FWinVars.clear();
}

void TZxgcState::RenewValue(int member, int bufIndex, const QString& oldValue, const QString& newValue, bool isRedo) {
  const QString& value = Chosen(oldValue, newValue, isRedo);
  if (member == 1) FDeleteState = IntOf(value);
  QStringList* vars = member == 7 ? &FSysVars : member == 8 ? &FWinVars : nullptr;
  if (vars && bufIndex >= 0 && bufIndex < vars->size()) (*vars)[bufIndex] = value;
}

void TZxgcState::Update(sqlite3* db, int member, const QString& value) const {
  if (member == 1) {
    Execute(db, "update Tree_State set Delete_State=? where Audit_Version=? and Child_Project_Id=?",
            {Numeric(value), qint64(FAuditVersion), qint64(FId)});
  } else if (member == 2 || member == 3) {
    // the table is named by the audit version, a number
    const std::string table = "A_" + std::to_string(FAuditVersion) + "_Config";
    Execute(db, "update \"" + table + "\" set Item_Value=? where Child_Project_Id=? and Item=?",
            {value, qint64(FId), member == 2 ? QStringLiteral("XmIndex") : QStringLiteral("DeIndex")});
  }
}

}  // namespace qvjsjk
