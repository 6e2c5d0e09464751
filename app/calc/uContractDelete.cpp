/*
 * Marks rows as deleted table by table through UPDATE statements, with the key bound as :c. Fixed
 * table lists drive the bill and visa pricing updates, while the progress and settlement routines
 * build each statement from a table and a key column and then run it. Where a statement finds its
 * rows through another table, its place in the order matters, because earlier updates change IsDel
 * there. No transaction is opened here, so undoing a half-done deletion rests with the caller.
 */
#include "app/calc/uContractDelete.h"

#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uMeterageCascade.h"
#include "app/tools/uPartTable.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace calc {

namespace {

// DeleteContractBill goes through this list twice, by GUIDD and by GUIDC, so a table added here
// needs both columns as well as IsDel.
const char* const kBillTables[] = {
    "CJZTree",         "CJZXMXX",         "CJZGCZJHZ",        "CJZPS",          "CJZJSCX",          "CJZJSCXMX",
    "CJZBJZB",         "CJZDXGCXX",       "CJZDXGCTZ",        "CJZDXGCGK",      "CJZDXGCZJHZ",      "CJZDWGCXX",
    "CJZDWGCZJHZ",     "CJZDWFBFX",       "CJZDWZJCSXM",      "CJZDWDJCSXM",    "CJZDWPS",          "CJZDWPSA",
    "CJZDWGFSJQD",     "CJZDWGLJHZ",      "CJZDWQTXM_ZLJE",   "CJZDWQTXM_ZGJ",  "CJZDWQTXM_JRG",    "CJZDWQTXM_ZCBFWF",
    "CJZDWQTXM_GCZGJ", "CJZDWQTXM_QZSP",  "CJZDWQTXM_QT",     "CJZDWFBRTGCLJSB", "CJZDWZZXXCE",     "CJZDWJGZSCE"};

// Visa pricing tables with the column that holds the visa item.
const std::pair<const char*, const char*> kVisaPricingTables[] = {
    {"QZZJ_SWL_List", "GUIDB"},         {"QZZJ_SWL_FYMX", "GUIDD"},        {"QZZJ_SWL_AQWMSGF", "GUIDD"},
    {"QZZJ_SWL_GFSJ", "GUIDD"},         {"QZZJ_EditHTQD_Tree", "GUIDC"},   {"QZZJ_EditHTQD_FBFX", "GUIDC"},
    {"QZZJ_EditHTQD_FBFXMX", "GUIDC"},  {"QZZJ_EditHTQD_CSXM", "GUIDC"},   {"QZZJ_EditHTQD_CSXMMX", "GUIDC"},
    {"QZZJ_EditHTQD_FYHZ", "GUIDC"},    {"QZZJ_EditHTQD_GLJ", "GUIDC"},    {"QZZJ_EditHTQD_QTXM", "GUIDC"}};

db::Params ContractParam(const QString& contract) { return {{QStringLiteral("c"), contract}}; }

// Binds whatever key it is given, not only a contract: DeleteFeePricing passes a fee row and
// DeleteTaskList a prefix.
void Exec(const QString& sql, const QString& contract) { ExecProjectSQLEx(sql, ContractParam(contract)); }

// The routine's progress step is taken however it ends.
template <class Work>
void WithStep(const TDeleteProgress& progress, Work work) {
  // A return inside the work leaves only the lambda, so a mode that does nothing still takes its
  // step. On an exception the step is taken first, then the same exception goes on to the caller.
  try {
    work();
  } catch (...) {
    if (progress) progress(1);
    throw;
  }
  if (progress) progress(1);
}

// A table name cannot be bound like a value, so it is checked before it goes into the SQL text.
// "FYHZ" and "_a1" pass; "1a", "a b" and an empty name do not.
bool IsPlainIdentifier(const QString& name) {
  static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return identifier.match(name).hasMatch();
}

TProjectStatement BuildDeleteBy(const QString& column, const QString& table, const QString& contract) {
  // An empty name stands for "no such table" and gives empty SQL, which ExecProjectStatement
  // passes over. This has to come before the identifier check, which would throw on it.
  if (table.isEmpty()) return {};
  if (!IsPlainIdentifier(table)) throw db::DbError(QStringLiteral("无效的表名：") + table);
  return {QStringLiteral("UPDATE %1 SET IsDel=-1 Where %2=:c").arg(table, column), ContractParam(contract)};
}

}  // namespace

TProjectStatement BuildDeleteByGUIDE(const QString& table, const QString& contract) {
  return BuildDeleteBy(QStringLiteral("GUIDE"), table, contract);
}

TProjectStatement BuildDeleteByGUIDF(const QString& table, const QString& contract) {
  return BuildDeleteBy(QStringLiteral("GUIDF"), table, contract);
}

void ExecProjectStatement(const TProjectStatement& statement) {
  if (statement.sql.trimmed().isEmpty()) return;
  ExecProjectSQLEx(statement.sql, statement.params);
}

void DeleteContractBill(const QString& contract, int mode, const TDeleteProgress& progress) {
  WithStep(progress, [&] {
    if (mode == 0) {
      // Unlike the deletion in mode 1, these two updates leave rows already marked deleted as they
      // are.
      Exec(QStringLiteral("Update ContractHT Set IsHTQD='',IsApply=0,SPState=0 Where GUIDA=:c And IsDel>=0"), contract);
      Exec(QStringLiteral("Update ContractHTA Set IsHTQD='',FjName='',FjJsonName='' Where GUIDA=:c And IsDel>=0"), contract);
      return;
    }
    if (mode != 1) return;
    Exec(QStringLiteral("Update ContractHT Set IsDel=-1 Where GUIDA=:c"), contract);
    Exec(QStringLiteral("Update ContractHTA Set IsDel=-1 Where GUIDA=:c"), contract);
    for (const char* table : kBillTables)
      Exec(QStringLiteral("Update %1 Set IsDel=-1 Where GUIDD=:c And IsDel=0").arg(QString::fromUtf8(table)), contract);
    Exec(QStringLiteral("Update ContractFjList Set IsDel=-1 Where GUIDD=:c"), contract);
    Exec(QStringLiteral("Update ContractHTB Set IsDel=-1 Where GUIDB=:c"), contract);
    // Second pass, for bill rows that hang on an amount row instead of the contract. The amount
    // rows have just been marked, yet the subquery still finds them because it does not test
    // IsDel; with such a test their bill rows would stay live.
    for (const char* table : kBillTables)
      Exec(QStringLiteral("Update %1 Set IsDel=-1 Where IsDel=0 And GUIDC In (Select GUIDA From ContractHTB Where GUIDB=:c)")
               .arg(QString::fromUtf8(table)),
           contract);
  });
}

void DeleteContractQZ(const QString& contract, int mode, const TDeleteProgress& progress) {
  WithStep(progress, [&] {
    if (mode != 1) return;
    Exec(QStringLiteral("Update ContractHT Set IsDel=-1 Where GUIDA=:c"), contract);
    // Leads from the contract to its visas by GLHTID and on to their items, live rows only. The
    // pricing updates must therefore run before ContractQZA and ContractQZB are marked; afterwards
    // this would find nothing.
    const QString liveItems = QStringLiteral(
        "Select GUIDA From ContractQZB Where IsDel>=0 And %1 And GUIDB In "
        "(Select GUIDA From ContractQZA Where IsDel>=0 And GLHTID=:c)");
    for (const auto& [table, key] : kVisaPricingTables) {
      const QString name = QString::fromUtf8(table);
      const QString column = QString::fromUtf8(key);
      // Method=1 rows go for items with SSZJMethod=2, and below, Method=2 rows for items with
      // SDZJMethod=5. Pricing rows of items with other methods are left alone.
      Exec(QStringLiteral("Update %1 Set IsDel=-1 Where Method=1 And %2 In (%3)").arg(name, column, liveItems.arg(QStringLiteral("SSZJMethod=2"))),
           contract);
      Exec(QStringLiteral("Update %1 Set IsDel=-1 Where Method=2 And %2 In (%3)").arg(name, column, liveItems.arg(QStringLiteral("SDZJMethod=5"))),
           contract);
    }
    Exec(QStringLiteral("Update ContractQZA Set IsDel=-1 Where IsDel>=0 And (GUIDA=:c Or GLHTID=:c)"), contract);
    // Has no IsDel test, because the visas were marked just above and their items and annexes must
    // still be found.
    const QString visas = QStringLiteral("Select GUIDA From ContractQZA Where GLHTID=:c");
    Exec(QStringLiteral("Update ContractQZB Set IsDel=-1 Where IsDel>=0 And GUIDB In (%1)").arg(visas), contract);
    Exec(QStringLiteral("Update ContractFjList Set IsDel=-1 Where IsDel>=0 And GUIDD In (%1)").arg(visas), contract);
    Exec(QStringLiteral("Update ContractHJA Set IsDel=-1 Where IsDel>=0 And GLHTID=:c"), contract);
    Exec(QStringLiteral("Update ContractFjList Set IsDel=-1 Where IsDel>=0 And GUIDD In (Select GUIDA From ContractHJA Where GLHTID=:c)"),
         contract);
  });
}

// Takes the rows of both Method values, whatever pricing method the fee row has, unlike
// DeleteContractQZ. Its annexes are found by GUIDC, where the contract routines use GUIDD.
void DeleteFeePricing(const QString& fee) {
  for (const auto& [table, key] : kVisaPricingTables)
    Exec(QStringLiteral("Update %1 Set IsDel=-1 Where %2=:c And IsDel>=0").arg(QString::fromUtf8(table), QString::fromUtf8(key)),
         fee);
  Exec(QStringLiteral("Update ContractFjList Set IsDel=-1 Where GUIDC=:c And IsDel>=0"), fee);
}

void DeleteContractHJ(const QString& contract, int mode, const TDeleteProgress& progress) {
  WithStep(progress, [&] {
    if (mode != 1) return;
    Exec(QStringLiteral("Update ContractHT Set IsDel=-1 Where GUIDA=:c"), contract);
    Exec(QStringLiteral("Update ContractHJA Set IsDel=-1 Where GUIDA=:c"), contract);
  });
}

void DeleteTaskList(const QString& prefix, const TDeleteProgress& progress) {
  WithStep(progress, [&] {
    // With the prefix "A_1" the first three characters are compared, so "A_12" is marked and
    // "AB12" is not.
    Exec(QStringLiteral("Update TaskList Set IsDel=-1 Where substr(TaskGUID,1,length(:c))=:c"), prefix);
  });
}

void ForceDelHTTaiToJLGL(const QString& contract, const TDeleteProgress& progress) {
  WithStep(progress, [&] {
    Exec(QStringLiteral("Update MeterageTree Set IsDel=-1 Where GUIDE=:c"), contract);
    Exec(QStringLiteral("Update MeterageChildTree Set IsDel=-1 Where GUIDE=:c"), contract);
    // Takes no contract and works from rows already marked, so it has to follow the two updates.
    RelationDEL();
  });
}

void ForceDelProgre(const QString& contract, const TDeleteProgress& progress) {
  WithStep(progress, [&] {
    QString partition = QStringLiteral("ProgreHTNFBFX");
    // A contract without its partition gets it (empty) first; without a contract row there is none.
    if (!GetPartTableName(0, contract, 0, partition) || !IsPartTableName(partition)) partition.clear();
    // The partition name may be empty here; its statement is then empty too, and the loop goes on
    // to the next table.
    const QString byGUIDE[] = {QStringLiteral("ProgreTree"),     QStringLiteral("ProgreChildTree"), QStringLiteral("ProgreBZSM"),
                               QStringLiteral("ProgreGCSM"),     partition,                         QStringLiteral("ProgreHTNCSXM"),
                               QStringLiteral("ProgreHTNQTXM"),  QStringLiteral("ProgreHTNGLJHZ"),  QStringLiteral("ProgreHTNFYHZ"),
                               QStringLiteral("ProgreHTW"),      QStringLiteral("ProgreRGFTC")};
    for (const QString& table : byGUIDE) ExecProjectStatement(BuildDeleteByGUIDE(table, contract));
    // The loop has marked ProgreRGFTC by GUIDE; this adds the rows that carry the contract in
    // GUIDF.
    ExecProjectStatement(BuildDeleteByGUIDF(QStringLiteral("ProgreRGFTC"), contract));
    ExecProjectStatement(BuildDeleteByGUIDE(QStringLiteral("ProgreCLTC"), contract));
    ExecProjectStatement(BuildDeleteByGUIDF(QStringLiteral("ProgreTCQFB"), contract));
    for (const char* table : {"ProgreFYHZ", "FYHZ", "ProgreJDBJ", "ProgreJDFYHZ"})
      ExecProjectStatement(BuildDeleteByGUIDE(QString::fromUtf8(table), contract));
  });
}

void ForceDelFinishWork(const QString& contract, const TDeleteProgress& progress) {
  WithStep(progress, [&] {
    // Each statement in this routine tests only a key column of its own table, so their order is
    // free.
    for (const char* table : {"FinishWork_Tree", "FinishWork_ChildTree", "FinishWork_GCSM", "FinishWork_FYMX", "FinishWork_JSFBFX",
                              "FinishWork_JSCSXM", "FinishWork_JSQTXM", "FinishWork_JSGLJHZ", "FinishWork_JSHYHZ"})
      ExecProjectStatement(BuildDeleteByGUIDE(QString::fromUtf8(table), contract));
    for (const char* table : {"FinishWork_RGFTC", "FinishWork_TCQFB"})
      ExecProjectStatement(BuildDeleteByGUIDF(QString::fromUtf8(table), contract));
    // The labour rows the settlement window makes carry their contract in GUIDE, not in GUIDF.
    ExecProjectStatement(BuildDeleteByGUIDE(QStringLiteral("FinishWork_RGFTC"), contract));
    for (const char* table : {"FinishWork_CLTC", "FinishWork_QTHZ", "FinishWork_FYHZ", "FinishWork_BZSM", "FinishWork_ZHDJTZB",
                              "FinishWork_JSFBFX_FXW"})
      ExecProjectStatement(BuildDeleteByGUIDE(QString::fromUtf8(table), contract));
  });
}

}  // namespace calc
