// The template database Data/Moban/Contact.db: a project made from it opens cleanly, holds the
// schema of data/schema/*.sql exactly, and starts with the rows the modules rely on.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Keeps SQL NULL apart from an empty string when rows are compared as texts.
const char* const kNull = "<null>";

// Owns one SQLite handle and closes it at the end of its life. Copying is forbidden, because two
// copies would close the same handle twice.
struct Connection {
  sqlite3* db = nullptr;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (db) sqlite3_close(db);
  }
};

// Runs one statement and returns its rows as texts (NULL as kNull); any error fails the test.
Rows Query(sqlite3* db, const std::string& sql, const std::vector<std::string>& params = {}) {
  Rows rows;
  sqlite3_stmt* stmt = nullptr;
  // Only the first statement of the text is compiled; scripts with several statements go through
  // Exec. On an error stmt stays null, so the early return has nothing to finalize.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    return rows;
  }
  // SQLite counts parameters from 1, hence i + 1. SQLITE_TRANSIENT makes it take its own copy of
  // the text. Every parameter is bound as text, whatever the column holds.
  for (size_t i = 0; i < params.size(); ++i)
    sqlite3_bind_text(stmt, int(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    Row row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      // SQLite converts each value to text here, so an integer 3 is read as "3" and a real zero as
      // "0.0". A null pointer means SQL NULL, which becomes kNull.
      const unsigned char* text = sqlite3_column_text(stmt, c);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : kNull);
    }
    rows.push_back(std::move(row));
  }
  // The loop ends on any code but SQLITE_ROW, and only SQLITE_DONE means that the statement ran to
  // its end. After an error the rows read so far are still returned, with the failure recorded.
  if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  // Finalizing matters for the connection too: sqlite3_close refuses to close a handle that still
  // has open statements.
  sqlite3_finalize(stmt);
  return rows;
}

// For queries that must give exactly one row with one column. Anything else records a failure and
// returns an empty string, so the caller goes on; a NULL value comes back as kNull.
std::string Scalar(sqlite3* db, const std::string& sql, const std::vector<std::string>& params = {}) {
  Rows rows = Query(db, sql, params);
  if (rows.size() != 1 || rows[0].size() != 1) {
    ADD_FAILURE() << sql << ": expected one value, got " << rows.size() << " rows";
    return {};
  }
  return rows[0][0];
}

// Runs every statement in the text, which lets it load a whole schema file or a BEGIN followed by
// an INSERT. Result rows are dropped.
void Exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // The text is cut to 200 characters because sql may be a whole schema file.
    ADD_FAILURE() << sql.substr(0, 200) << ": " << (err ? err : "");
    // SQLite allocates the message, so it has to be released with sqlite3_free.
    sqlite3_free(err);
  }
}

// A file that cannot be read records a failure and gives an empty text, which Exec then runs as
// nothing.
std::string ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return {};
  }
  return file.readAll().toStdString();
}

// Makes an SQL identifier; the name must not contain a double quote itself.
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

std::vector<std::string> Column(const Rows& rows, size_t col) {
  std::vector<std::string> out;
  for (const Row& r : rows) out.push_back(r.at(col));
  return out;
}

// The schema as the schema files define it, loaded into a database in memory.
class SchemaReference {
 public:
  SchemaReference() {
    // A failed open can still leave a handle behind, and conn_ closes that one as well.
    if (sqlite3_open(":memory:", &conn_.db) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open a database in memory";
      return;
    }
    // Files are loaded in name order, so a statement that needs an earlier file's table depends on
    // the file names.
    QDir dir(QStringLiteral(QV_SOURCE_DIR "/data/schema"));
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) ADD_FAILURE() << "no schema files in " << dir.path().toStdString();
    for (const QString& f : files) Exec(conn_.db, ReadText(dir.filePath(f)));
  }
  sqlite3* db() const { return conn_.db; }

 private:
  Connection conn_;
};

// Leaves out SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT brings. Sorting
// by name lets two databases be compared list against list.
std::vector<std::string> TableNames(sqlite3* db) {
  return Column(Query(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"), 0);
}

// Index name, uniqueness and its columns in order, for every index of a table.
Rows IndexShape(sqlite3* db, const std::string& table) {
  Rows shape;
  // For a unique index ix on columns A and B the row is {"ix", "1", "A", "B"}. The columns are
  // sorted by seqno because an index on (A, B) is not the same as one on (B, A).
  for (const Row& ix : Query(db, "SELECT name, \"unique\" FROM pragma_index_list(?) ORDER BY name", {table})) {
    Row r{ix[0], ix[1]};
    for (const std::string& col : Column(Query(db, "SELECT name FROM pragma_index_info(?) ORDER BY seqno", {ix[0]}), 0))
      r.push_back(col);
    shape.push_back(r);
  }
  return shape;
}

class TemplateDb : public ::testing::Test {
 protected:
  // Gives each test its own writable copy of the template, so rows written by one test reach
  // neither the template nor another test. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    const QString templ = QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db");
    ASSERT_TRUE(QFileInfo::exists(templ)) << "template database not built: " << templ.toStdString();
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("Contact.db"));
    ASSERT_TRUE(QFile::copy(templ, path_));
    // QFile::copy carries the permissions over, so a read-only template would otherwise give a
    // copy that cannot be written.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new, empty database.
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path_.toUtf8().constData(), &conn_.db, SQLITE_OPEN_READWRITE, nullptr));
  }
  sqlite3* db() const { return conn_.db; }

  // Members are destroyed in reverse order, so conn_ closes the database before dir_ deletes the
  // directory around it. Keep dir_ declared first.
  QTemporaryDir dir_;
  QString path_;
  Connection conn_;
};

TEST_F(TemplateDb, OpensCleanInRollbackJournalMode) {
  EXPECT_EQ("ok", Scalar(db(), "PRAGMA integrity_check"));
  EXPECT_EQ("delete", Scalar(db(), "PRAGMA journal_mode"));
  // A write leaves a rollback journal beside the file, never a write-ahead log.
  Exec(db(), "BEGIN; INSERT INTO TaskList(TaskGUID) VALUES('t');");
  // The journal must be looked for while the transaction is open, since in "delete" mode the file
  // goes away when the transaction ends.
  EXPECT_TRUE(QFileInfo::exists(path_ + QStringLiteral("-journal")));
  Exec(db(), "ROLLBACK;");
  EXPECT_FALSE(QFileInfo::exists(path_ + QStringLiteral("-wal")));
}

TEST_F(TemplateDb, HoldsEveryTableColumnAndIndexOfTheSchemaFiles) {
  SchemaReference ref;
  const std::vector<std::string> expected = TableNames(ref.db());
  // Guards the reference itself: a table lacking in both the schema files and the template would
  // otherwise compare as equal.
  for (const char* t : {"ProgreHTNFBFX", "CJZDWFBFX", "ContractHT", "FinishWork_RGFTC", "GSCOMLIST", "UpgradeList"})
    ASSERT_NE(expected.end(), std::find(expected.begin(), expected.end(), t)) << t << " missing from the schema files";
  // Whole lists are compared, so a table that only the template has fails as well.
  EXPECT_EQ(expected, TableNames(db()));
  for (const std::string& t : expected) {
    const std::string info = "SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)";
    // The column number is part of each row, so a changed column order fails just like a changed
    // type, default or key.
    EXPECT_EQ(Query(ref.db(), info, {t}), Query(db(), info, {t})) << "columns of " << t;
    EXPECT_EQ(IndexShape(ref.db(), t), IndexShape(db(), t)) << "indexes of " << t;
  }
}

TEST_F(TemplateDb, EveryTableIsKeyedBySIDAssignedByTheDatabase) {
  for (const std::string& t : TableNames(db())) {
    // Lists every column of the primary key; a key over two columns would give two rows and fail
    // the comparison.
    const Rows pk = Query(db(), "SELECT name, type FROM pragma_table_info(?) WHERE pk > 0", {t});
    EXPECT_EQ((Rows{{"SID", "INTEGER"}}), pk) << t;
    EXPECT_NE(std::string::npos, Scalar(db(), "SELECT sql FROM sqlite_master WHERE name=?", {t}).find("AUTOINCREMENT")) << t;
  }
}

struct SeedCase {
  const char* what;
  const char* sql;
  Rows expected;
};

TEST_F(TemplateDb, StartsWithTheRowsTheModulesRelyOn) {
  // Expected values are texts as Query returns them. The CAST in the variable query sorts by
  // number, where text order would put "10" before "2". The path query counts folders whose
  // Address is wrong: a top folder A must hold "A", and B below it "A\B". IS NOT compares NULL as
  // a value, so a folder with an Address but no parent row is counted too, where <> would pass
  // over it.
  const SeedCase cases[] = {
      {"decimals 3/2/2/2", "SELECT GCLRadix, PriceRadix, TotalRadix, RatioRadix FROM SetRadix", {{"3", "2", "2", "2"}}},
      {"six system ledger types in chooser order",
       "SELECT Name, TaiType FROM ContractFYTaiCustom WHERE IsDel >= 0 ORDER BY SID",
       {{"段落", "4"}, {"合同台账", "1"}, {"签证", "2"}, {"变更", "2"}, {"索赔", "2"}, {"往来函件", "3"}}},
      {"date formats", "SELECT GUIDA FROM SetZiD WHERE Type = 5 ORDER BY GUIDA", {{"18"}, {"19"}, {"20"}, {"22"}}},
      {"one date format chosen", "SELECT GUIDA FROM SetZiD WHERE Type = 5 AND IsCheck = 1", {{"19"}}},
      {"numbering rows", "SELECT Type, NowNo FROM SetFormat ORDER BY Type", {{"1", "0"}, {"4", "0"}, {"8", "0"}}},
      {"fee template total row", "SELECT Code FROM SetMoney WHERE MoneyType = '合计'", {{"D"}}},
      {"project name item without title or GUID",
       "SELECT GUIDA, ifnull(Name, ''), ifnull(GUIDB, '') FROM ProInfo WHERE Code = '工程名称' AND IsDel >= 0",
       {{"1", "", ""}}},
      {"upgrade scripts at the template's level", "SELECT OrderA FROM UpgradeList ORDER BY OrderA", {{"1"}, {"2"}, {"3"}}},
      {"unit-project variables of the formula composer",
       "SELECT Name FROM GSCOMLIST WHERE IsType = 0 AND GroupCode LIKE '%HTN|%' ORDER BY CAST(GUIDA AS INTEGER)",
       {{"分部分项清单合计"}, {"定额人工费"}, {"甲供材料费"}, {"总价措施费合计"}, {"安全文明施工费"}, {"单价措施费合计"},
        {"单价措施定额人工费"}, {"其他项目合计"}, {"暂列金额"}, {"专业工程暂估价"}, {"计日工合计"}, {"总承包服务费"}}},
      {"document folders users can file in",
       "SELECT count(*) > 0 FROM ContractFjList WHERE Source = 11 AND FJType = 0 AND IsDefault = 0 AND IsDel = 0", {{"1"}}},
      {"document folders carry their path below the module folder",
       "SELECT count(*) FROM ContractFjList c LEFT JOIN ContractFjList p ON p.GUIDA = c.GUIDB WHERE c.Source = 11 "
       "AND c.Address IS NOT (CASE WHEN c.GUIDB = '' THEN c.FjName ELSE p.Address || '\\' || c.FjName END)",
       {{"0"}}},
      {"data version made by the program", "SELECT count(*) FROM DataVer", {{"0"}}},
      {"repair stages made by the program", "SELECT count(*) FROM RepairWay", {{"0"}}},
      {"key values made by the program", "SELECT count(*) FROM KeyValue", {{"0"}}},
      {"no partition table registered", "SELECT count(*) FROM PartTableList", {{"0"}}},
  };
  for (const SeedCase& c : cases) EXPECT_EQ(c.expected, Query(db(), c.sql)) << c.what;
}

TEST_F(TemplateDb, EveryVariableTheFeeSummariesWriteHasItsOwnCode) {
  for (const char* name : {"分部分项清单合计", "定额人工费", "总价措施费合计", "安全文明施工费", "单价措施费合计",
                           "单价措施定额人工费", "其他项目合计", "甲供材料费", "暂列金额", "专业工程暂估价", "计日工合计",
                           "总承包服务费", "索赔费", "其他项目费", "调差合价", "合同内合价", "合同外合价", "人工费调差合价",
                           "材料费调差合价"}) {
    // Only live rows count here, and there must be exactly one; the ASSERT below protects the
    // reads of codes[0].
    const Rows codes = Query(db(), "SELECT Code FROM GSCOMLIST WHERE IsDel >= 0 AND IsType = 0 AND Name = ?", {name});
    ASSERT_EQ(1u, codes.size()) << name;
    EXPECT_NE("", codes[0][0]) << name;
    // This count has no IsDel condition, so a deleted row with the same code fails too. A NULL
    // code would pass the check above as kNull, but finds no row here.
    EXPECT_EQ("1", Scalar(db(), "SELECT count(*) FROM GSCOMLIST WHERE IsType = 0 AND Code = ?", {codes[0][0]})) << name;
  }
  for (const char* system : {"工程项目", "单位工程全路径", "结算工程名称", "合同名称", "分期全路径", "工程量管理明细分类全路径"})
    EXPECT_EQ("1", Scalar(db(), "SELECT count(*) FROM RptSysField WHERE Name = ?", {system})) << system;
}

// Every operand of a fee-template base must resolve: a variable label, a row code of the
// template, a number or the rate word.
TEST_F(TemplateDb, FeeTemplateBasesResolve) {
  const Rows rows = Query(db(), "SELECT Code, JiShu FROM SetMoney ORDER BY SID");
  ASSERT_FALSE(rows.empty());
  for (const Row& r : rows) {
    std::string operand;
    // The added plus closes the last operand, so the loop needs no extra step after its end.
    const std::string text = r[1] + "+";
    for (size_t i = 0; i < text.size(); ++i) {
      const char ch = text[i];
      // Parentheses are dropped without ending an operand; the operator next to them does that.
      // From "(D+费率)*0.5" come the operands D, 费率 and 0.5, and only D is looked up.
      if (ch == '(' || ch == ')') continue;
      // The text is walked byte by byte. This keeps Chinese names whole, because no byte of a
      // multi-byte UTF-8 character equals an ASCII operator.
      if (ch != '+' && ch != '-' && ch != '*' && ch != '/') {
        operand += ch;
        continue;
      }
      // Skips empty operands, as before a leading minus, the rate word, and texts made only of
      // digits and dots.
      if (!operand.empty() && operand != "费率" && operand.find_first_not_of("0123456789.") != std::string::npos) {
        // ?1 is bound once and used in both counts. The sum must be 1: 0 means that the operand is
        // unknown, 2 that it is ambiguous, for example both a row code and a label.
        const std::string n = Scalar(db(),
            "SELECT (SELECT count(*) FROM SetMoney WHERE Code = ?1) + "
            "(SELECT count(*) FROM GSCOMLIST WHERE IsType = 0 AND Label = ?1)", {operand});
        EXPECT_EQ("1", n) << "operand " << operand << " of row " << r[0];
      }
      operand.clear();
    }
  }
}

struct ReplaceCase {
  const char* table;
  const char* key;
};

// Rows written again with the same key replace the old row instead of adding a second one.
TEST_F(TemplateDb, ReplaceByKeyReplacesTheRowOfTheSameKey) {
  // REPLACE removes an old row only when the new one breaks a unique or primary key. If the key
  // column had no unique index, both rows would stay and the query below would return "first" as
  // well as "second".
  const ReplaceCase cases[] = {
      {"ProgreRGFTC", "GUIDA"}, {"FinishWork_RGFTC", "GUIDA"}, {"SetQDBindListA", "GUIDC"}, {"SetQDBindListB", "GUIDA"}};
  for (const ReplaceCase& c : cases) {
    const std::string t = c.table, k = Quoted(c.key);
    Exec(db(), "INSERT INTO " + t + "(" + k + ", GUIDE) VALUES('K1', 'first')");
    Exec(db(), "REPLACE INTO " + t + "(" + k + ", GUIDE) VALUES('K1', 'second')");
    EXPECT_EQ((Rows{{"second"}}), Query(db(), "SELECT GUIDE FROM " + t + " WHERE " + k + " = 'K1'")) << t;
  }
}

struct DefaultCase {
  const char* what;
  const char* write;
  const char* read;
  Row expected;
};

TEST_F(TemplateDb, ColumnsReadAsTheModulesExpect) {
  // Most writes name only a key, so the values read back come from the column defaults. The typeof
  // checks cover the column type: in a numeric column '0201' would turn into 201 and '12.50' into
  // 12.5, while '3.5' must become a real. NULL > '' is itself NULL, hence kNull for the empty
  // result. The IsDel value -7 merely marks the row to be read back.
  const DefaultCase cases[] = {
      {"bill row written without IsDel is live", "INSERT INTO CJZDWFBFX(GUIDA) VALUES('b1')",
       "SELECT IsDel FROM CJZDWFBFX WHERE GUIDA = 'b1'", {"0"}},
      {"tree counter row fits every sheet table",
       "INSERT INTO ProgreHTNQTXM(Parent, DataID, SonCount, IsDel) VALUES('0', '00000000', 0, -7)",
       "SELECT IsHidden, IsStatus, IsDrf FROM ProgreHTNQTXM WHERE IsDel = -7", {"0", "0", "0"}},
      {"fee summary carry-over flag reads 0", "INSERT INTO ProgreFYHZ(GUIDA) VALUES('f1')",
       "SELECT IsStatus, IsHidden FROM ProgreFYHZ WHERE GUIDA = 'f1'", {"0", "0"}},
      {"settled quantity never entered reads 0", "INSERT INTO FinishWork_JSFBFX(GUIDA) VALUES('s1')",
       "SELECT JSGCL, JSHJ FROM FinishWork_JSFBFX WHERE GUIDA = 's1'", {"0.0", "0.0"}},
      {"measured result stays empty until computed", "INSERT INTO MeterageB(GUIDA) VALUES('m1')",
       "SELECT JieG IS NULL, JieG > '' FROM MeterageB WHERE GUIDA = 'm1'", {"1", kNull}},
      {"measured result keeps its text", "INSERT INTO MeterageB(GUIDA, JieG) VALUES('m2', '12.50')",
       "SELECT JieG, typeof(JieG) FROM MeterageB WHERE GUIDA = 'm2'", {"12.50", "text"}},
      {"fee category code keeps leading zeros", "INSERT INTO CJZDWFBFX(GUIDA, FYLB) VALUES('b2', '0201')",
       "SELECT FYLB, typeof(FYLB) FROM CJZDWFBFX WHERE GUIDA = 'b2'", {"0201", "text"}},
      {"rate written as text is stored as a number", "INSERT INTO ProgreHTNCSXM(GUIDA, SB_FL) VALUES('c1', '3.5')",
       "SELECT SB_FL, typeof(SB_FL) FROM ProgreHTNCSXM WHERE GUIDA = 'c1'", {"3.5", "real"}},
      {"grid file bytes survive", "INSERT INTO GCFX_ProjectFile(GUIDA, GCFX_Text) VALUES('1001', x'00FF0041')",
       "SELECT hex(GCFX_Text), typeof(GCFX_Text) FROM GCFX_ProjectFile WHERE GUIDA = '1001'", {"00FF0041", "blob"}},
  };
  for (const DefaultCase& c : cases) {
    // All cases write to the same database, so two cases on one table need different keys, such as
    // b1 and b2.
    Exec(db(), c.write);
    EXPECT_EQ((Rows{c.expected}), Query(db(), c.read)) << c.what;
  }
}

// The progress bill of a contract lives in a table made at run time from the base table's
// CREATE text, with every occurrence of the base name replaced.
TEST_F(TemplateDb, PartitionTableIsMadeFromTheBaseTableText) {
  const std::string base = "ProgreHTNFBFX";
  std::string sql = Scalar(db(), "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {base});
  // The name must stand unquoted right after CREATE TABLE, with one space before the bracket.
  ASSERT_EQ(0u, sql.find("CREATE TABLE " + base + " ("));
  size_t count = 0;
  // Counts the base name in the whole CREATE text, where only the table's own name may match. A
  // column or constraint containing it would be renamed along with the table.
  for (size_t at = sql.find(base); at != std::string::npos; at = sql.find(base, at + base.size())) ++count;
  EXPECT_EQ(1u, count);

  const std::string part = base + "17";
  // The search goes on behind the inserted name. ProgreHTNFBFX17 itself contains ProgreHTNFBFX, so
  // searching again from the same place would find it without end.
  for (size_t at = sql.find(base); at != std::string::npos; at = sql.find(base, at + part.size()))
    sql.replace(at, base.size(), part);
  Exec(db(), sql);
  const std::string info = "SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)";
  const Rows baseColumns = Query(db(), info, {base});
  // Shows that the column query returned a full table, since two empty results would also compare
  // as equal.
  EXPECT_GT(baseColumns.size(), 80u);
  EXPECT_EQ(baseColumns, Query(db(), info, {part}));
  Exec(db(), "INSERT INTO " + part + "(GUIDA, Period) VALUES('p1', 1)");
  // The new table numbers its rows from 1 by itself, and the zeros show that the defaults came
  // along with the CREATE text.
  EXPECT_EQ((Rows{{"1", "0", "0"}}), Query(db(), "SELECT SID, IsDel, IsHidden FROM " + part));
}

}  // namespace
