/*
 * Tests the export of a dataset to a JSON template and the import of such a file into a project
 * table. A template holds a version, a time stamp and RowList, with one object per row and no SID.
 * The import can delete the old rows first, all or by a condition, then inserts those from
 * RowList, and a failure must leave the table as it was with no transaction open. The fixture
 * creates the tables, File writes input files, and Rows reads a table back for comparison. Boolean
 * texts and the highest AutoID are checked as well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ProjectDbTestUtil.h"
#include "app/tools/uTableJson.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "tests/support/FileSizeLimit.h"

namespace {

TEST(ParseBoolText, Cases) {
  // Three answers: 1 for true, 0 for false, -1 for neither. Letter case is ignored, but a leading
  // blank is not trimmed.
  EXPECT_EQ(ParseBoolText("True"), 1);
  EXPECT_EQ(ParseBoolText("TRUE"), 1);
  EXPECT_EQ(ParseBoolText("false"), 0);
  EXPECT_EQ(ParseBoolText("yes"), -1);
  EXPECT_EQ(ParseBoolText(""), -1);
  EXPECT_EQ(ParseBoolText(" true"), -1);
}

class TableJson : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override { CreateProject({"ProInfo", "SetZiD"}); }
  QString File(const QByteArray& text) {
    // The counter gives each file a name of its own, so a later call in the same test does not
    // overwrite an earlier file.
    const QString path = dir_.filePath(QString("t%1.XXMB").arg(++files_));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes reach the disk when file goes out of scope, which happens before the caller gets
    // to use the path.
    file.write(text);
    return path;
  }
  // Every column but SID of every row, in SID order.
  QStringList Rows(const QString& table) {
    db::Query q(&Db());
    q.SetSQL("Select * From " + table + " Order By SID");
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList values;
      // Starts at 1 because column 0 is the SID, which an import numbers anew. Null is spelled
      // out, or it would look the same as an empty text.
      for (int i = 1; i < q.FieldCount(); ++i)
        values << q.Fields(i).FieldName() + "=" + (q.Fields(i).IsNull() ? "null" : q.Fields(i).AsString());
      rows << values.join("|");
    }
    return rows;
  }
  int files_ = 0;
};

TEST_F(TableJson, RoundTripBetweenTwoProjects) {
  // The values include an apostrophe, double quotes, comment marks, an empty text and a negative
  // number, which are easily lost or misread on the way.
  Db().Execute(
      "Insert Into ProInfo (AutoID, GUIDA, Code, Name, DataName, Ver, OrderA) "
      "Values (1, '{A}-C', '01', '工程名称', 'It''s \"quoted\"; --', 3, 7);"
      "Insert Into ProInfo (AutoID, GUIDA, Code, Name, DataName, Ver, OrderA) "
      "Values (2, '{B}-C', '02', '建设单位', '', -5, 0);"
      "Delete From ProInfo Where AutoID = 99;");
  // Taken before the switch of projects, after which Rows reads the other database.
  const QStringList source = Rows("ProInfo");
  db::Query q;
  ASSERT_TRUE(OpenProjectQuery(&q, "Select * from ProInfo"));
  // Puts the dataset on its second row, so that the export, which has to walk over the rows, has a
  // position to restore.
  q.Last();
  const QString path = dir_.filePath("基本信息.XXMB");
  ASSERT_TRUE(ExportDataSetToJson(q, path));
  EXPECT_EQ(q.RecNo(), 2);  // the dataset stays on its row

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const auto root = nlohmann::ordered_json::parse(bytes.mid(3).toStdString());
  EXPECT_EQ(root["Ver"], "0.0.0.001");
  EXPECT_EQ(root["TimeStamp"].get<std::string>().size(), 17u);
  ASSERT_EQ(root["RowList"].size(), 2u);
  const auto& first = root["RowList"][0];
  EXPECT_FALSE(first.contains("SID"));
  EXPECT_EQ(first.begin().key(), "AutoID");  // field order
  EXPECT_TRUE(first["Ver"].is_number_integer());
  EXPECT_TRUE(first["Code"].is_string());

  // Another project with rows of its own, which the import replaces.
  QTemporaryDir other;
  // The database file name follows from this folder, so the seeding and ConnectProjectDB both
  // reach the second project.
  ProjectWorkDir = other.path();
  {
    // This connection ends with the block, before the project's own connection opens the same
    // file.
    db::Connection seed;
    seed.Open(ProjectDBFileName(), db::Connection::OpenMode::CreateIfMissing);
    seed.Execute(dbtools_test::TemplateTableSql("ProInfo"));
    seed.Execute("Insert Into ProInfo (Code, Name) Values ('old', 'old')");
  }
  ASSERT_TRUE(ConnectProjectDB());
  ASSERT_TRUE(ImportTableFromJson("ProInfo", path, true));
  EXPECT_EQ(Rows("ProInfo").join("\n").toStdString(), source.join("\n").toStdString());
  // The seeded row had SID 1. An AUTOINCREMENT key is not reused after a deletion, so the first
  // imported row gets 2.
  EXPECT_EQ(Scalar("Select min(SID) From ProInfo").toInt(), 2);  // numbered anew
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(TableJson, AnExportThatCannotBeWrittenKeepsTheOldFile) {
  Db().Execute("Insert Into SetZiD (Type, Name) Values (5, '一个相当长的名称，使文件超过磁盘所剩的空间')");
  const QString path = File("the template of last year");
  db::Query q;
  ASSERT_TRUE(OpenProjectQuery(&q, "Select * from SetZiD"));
  {
    // Plays the part of a full disk while the block lasts; the long name makes the JSON too big
    // for the limit of 64. As the old text must survive, the export cannot write straight over the
    // file.
    testsupport::FileSizeLimit disk(64);
    EXPECT_FALSE(ExportDataSetToJson(q, path));
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "the template of last year");
}

TEST_F(TableJson, NumberAndBooleanColumnsAreWrittenAsTheRowHoldsThem) {
  // SQLite lets a column hold values of another kind than declared, so N can store the text 2.0.1
  // or the real 2.5. The export has to go by the stored value: a text stays a string in a number
  // column, and in the boolean column 1 and 0 become true and false while "x" stays a string.
  Db().Execute("Create Table Mixed (SID INTEGER PRIMARY KEY AUTOINCREMENT, N INTEGER, F REAL, B BOOLEAN)");
  struct Case {
    const char* sql;  // the stored value
    const char* json;  // as the template writes it
  };
  const Case cases[] = {
      {"Insert Into Mixed (N) Values ('2.0.1')", R"({"N":"2.0.1","F":null,"B":null})"},
      {"Insert Into Mixed (N) Values (2.5)", R"({"N":2.5,"F":null,"B":null})"},
      {"Insert Into Mixed (N) Values (1e300)", R"({"N":1e+300,"F":null,"B":null})"},
      {"Insert Into Mixed (N, F) Values (-7, 1.25)", R"({"N":-7,"F":1.25,"B":null})"},
      {"Insert Into Mixed (F) Values ('abc')", R"({"N":null,"F":"abc","B":null})"},
      {"Insert Into Mixed (B) Values (1)", R"({"N":null,"F":null,"B":true})"},
      {"Insert Into Mixed (B) Values (0)", R"({"N":null,"F":null,"B":false})"},
      {"Insert Into Mixed (B) Values ('x')", R"({"N":null,"F":null,"B":"x"})"},
  };
  for (const Case& c : cases) Db().Execute(c.sql);
  // Builds kind and value for the columns of each row, such as integer:-7|real:1.25|null: for the
  // fourth case. A value that came back equal but as another kind would still show.
  const QString stored = "Select group_concat(typeof(N) || ':' || IfNull(N, '') || '|' || typeof(F) || ':' || "
                         "IfNull(F, '') || '|' || typeof(B) || ':' || IfNull(B, ''), ';') From (Select * From Mixed Order By SID)";
  const QString before = Scalar(stored).toString();

  db::Query q;
  ASSERT_TRUE(OpenProjectQuery(&q, "Select * from Mixed"));
  const QString path = dir_.filePath("mixed.XXMB");
  ASSERT_TRUE(ExportDataSetToJson(q, path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto rows = nlohmann::ordered_json::parse(file.readAll().mid(3).toStdString())["RowList"];
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].dump(), cases[i].json) << cases[i].sql;

  // Read back, every value is what it was, kind included.
  q.Close();
  ASSERT_TRUE(ImportTableFromJson("Mixed", path, true));
  EXPECT_EQ(Scalar(stored).toString().toStdString(), before.toStdString());

  // A number JSON cannot hold fails the export and leaves the old file.
  Db().Execute("Insert Into Mixed (F) Values (1e999)");
  ASSERT_TRUE(OpenProjectQuery(&q, "Select * from Mixed"));
  // SQLite takes 1e999 as infinity, for which JSON has no number. The file must still be that of
  // the first export, with one row per case and without the new one.
  EXPECT_FALSE(ExportDataSetToJson(q, path));
  QFile again(path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(nlohmann::ordered_json::parse(again.readAll().mid(3).toStdString())["RowList"].size(), std::size(cases));
}

TEST_F(TableJson, WhereTextLimitsTheDeletion) {
  Db().Execute("Insert Into SetZiD (Type, Name) Values (5, 'date');"
               "Insert Into SetZiD (Type, Name) Values (6, 'kept');");
  const QString path = File(R"({"RowList":[{"Type":5,"Name":"新","IsCheck":true,"ShowView":false}]})");
  // The condition applies to the deletion: the old row of type 5 makes way for the imported one
  // and type 6 stays, which leaves two rows.
  ASSERT_TRUE(ImportTableFromJson("SetZiD", path, true, " Type=5"));
  EXPECT_EQ(Rows("SetZiD").size(), 2);
  EXPECT_EQ(Scalar("Select Name From SetZiD Where Type = 5").toString(), "新");
  EXPECT_EQ(Scalar("Select Name From SetZiD Where Type = 6").toString(), "kept");
  // A JSON true is stored as 1 and a false as 0.
  EXPECT_EQ(Scalar("Select IsCheck From SetZiD Where Type = 5").toInt(), 1);
  EXPECT_EQ(Scalar("Select ShowView From SetZiD Where Type = 5").toString(), "0");
}

TEST_F(TableJson, MemberNamesAreCheckedAndValuesBound) {
  Db().Execute("Insert Into SetZiD (Name) Values ('keep me')");
  // Column names become part of the SQL and cannot be bound, so a member counts only if it names a
  // column of the table. "name" is taken for Name, the member with SQL in its name and
  // NoSuchColumn are passed over, and the array given for Type leaves that column null. Values are
  // bound, so the SQL in the first one is stored as plain text.
  const QString path = File(R"({"RowList":[
      {"name":"x') ; Drop Table SetZiD; --", "Code":1.5, "Name) Values ('y'); Drop Table ProInfo; --":"z",
       "NoSuchColumn":"v", "Type":[1], "GUIDA":{"a":1}, "GUIDB":null, "AutoID":12},
      {"GUIDB":null}]})");
  ASSERT_TRUE(ImportTableFromJson("SetZiD", path, true, " Name='keep me'"));
  EXPECT_TRUE(Db().TableExists("ProInfo"));
  EXPECT_EQ(Scalar("Select count(*) From SetZiD").toInt(), 2);
  EXPECT_EQ(Scalar("Select Name From SetZiD Where AutoID = 12").toString(), "x') ; Drop Table SetZiD; --");
  EXPECT_EQ(Scalar("Select Code From SetZiD Where AutoID = 12").toString(), "1.5");
  EXPECT_TRUE(Scalar("Select Type From SetZiD Where AutoID = 12").isNull());
  EXPECT_EQ(Scalar("Select IsDel From SetZiD Where AutoID Is Null").toInt(), 0);  // a row of nulls: defaults
}

TEST_F(TableJson, BadFilesChangeNothing) {
  Db().Execute("Insert Into SetZiD (Name) Values ('keep')");
  // Several of these files put a good row before the bad one, so an import that kept what it had
  // inserted so far would leave "a" behind.
  const char* bad[] = {
      R"({"RowList":[{"Name":"a"},{"AutoID":18446744073709551615}]})",  // beyond 64 bits
      R"({"RowList":[{"Name":"a"},{"AutoID":1e400}]})",
      R"({"RowList":[{"Name":"a"}, 5]})",
      R"({"RowList":{"Name":"a"}})",
      R"({"Rows":[]})",
      R"({"RowList":[{"Name":"a"})",
      R"({"RowList":[{"Name":"a"},{}]})",                     // a row without members
      R"({"RowList":[{"Nom":"a","Kode":1,"Typ":true}]})",     // another table's template
  };
  for (const char* text : bad) {
    EXPECT_FALSE(ImportTableFromJson("SetZiD", File(text), true)) << text;
    // The row "keep" is still there although the call asked for the old rows to be deleted, so the
    // deletion is undone as well.
    EXPECT_EQ(Rows("SetZiD").size(), 1) << text;
    EXPECT_FALSE(ProjectTransactionActive());
    EXPECT_FALSE(Db().InTransaction());
  }
  EXPECT_FALSE(ImportTableFromJson("SetZiD", dir_.filePath("missing.XXMB"), true));
  EXPECT_FALSE(ImportTableFromJson("SetZiD", "relative.XXMB", false));
  // The file itself is well formed and has no rows; the unknown table alone makes the call fail.
  EXPECT_FALSE(ImportTableFromJson("NoSuchTable", File(R"({"RowList":[]})"), true));
  EXPECT_EQ(Rows("SetZiD").size(), 1);
}

TEST_F(TableJson, RelativePathIsReadFromTheProjectFolderOfTheProgramFolder) {
  const QString savedApp = AppDir, savedName = ProjectName;
  AppDir = dir_.path() + "/";
  ProjectName = "工程一";
  QDir(dir_.path()).mkpath("工程一/模板");
  QFile file(dir_.filePath("工程一/模板/zid.XXMB"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"RowList":[{"Name":"从相对路径"}]})");
  file.close();
  // Backslashes work as separators, and the path is looked up under AppDir and ProjectName.
  const bool imported = ImportTableFromJson("SetZiD", "模板\\zid.XXMB", false);
  // This path climbs out of the project folder and comes back to the very same file. It is refused
  // all the same: the step up counts, not where the path ends.
  const bool climbed = ImportTableFromJson("SetZiD", "..\\工程一\\模板\\zid.XXMB", false);
  // The globals go back before the results are checked, so other tests find them as they were.
  AppDir = savedApp;
  ProjectName = savedName;
  EXPECT_TRUE(imported);
  EXPECT_FALSE(climbed);
  EXPECT_EQ(Scalar("Select Name From SetZiD").toString(), "从相对路径");
}

TEST_F(TableJson, MaxAutoID) {
  EXPECT_EQ(GetMaxAutoID("ProInfo"), 0);
  // The highest number sits on a row with IsDel -1, so deleted rows count too: the answer is 4 and
  // not 2.
  Db().Execute("Insert Into ProInfo (AutoID, IsDel) Values (4, -1); Insert Into ProInfo (AutoID) Values (2)");
  EXPECT_EQ(GetMaxAutoID("ProInfo"), 4);
  // The argument has to be a plain table name. Pasted into the query as it stands, this text would
  // run a select of its own.
  EXPECT_THROW(GetMaxAutoID("ProInfo where 1=0 union select 99"), db::DbError);
}

}  // namespace
