/*
 * Covers staging imported rows, writing them to a database and building the base record they come
 * from. The queue test works in memory. The writer test creates a table in a temporary file,
 * inserts through TRowWriter and reads the result back with plain SQL. The record tests fill a
 * TRowBaseInfo from a node and a context whose touch counter moves on with each Init, so the order
 * of those calls decides the expected numbers.
 */
#include "app/import/uStagedRows.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/import/uRowBaseInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace {

TStagedRow Row(const QString& name) { return TStagedRow(QStringLiteral("T")).Set(QStringLiteral("Name"), name); }

TEST(StagedRows, AKeyKeepsItsFirstPlaceAndItsLastRows) {
  TRowQueue queue;
  queue.Stage(5, {Row(QStringLiteral("a"))});
  queue.Stage(2, {Row(QStringLiteral("b"))});
  // Staging key 5 again replaces its rows, so a is gone and c and d remain, yet the key keeps its
  // place ahead of 2.
  queue.Stage(5, {Row(QStringLiteral("c")), Row(QStringLiteral("d"))});
  EXPECT_EQ(queue.Keys(), (QList<int>{5, 2}));
  const TStagedRows five = queue.RowsOf(5);
  ASSERT_EQ(five.size(), 2);
  EXPECT_EQ(five[0].Value(QStringLiteral("Name")).toString(), QStringLiteral("c"));
  EXPECT_EQ(five[1].Value(QStringLiteral("Name")).toString(), QStringLiteral("d"));
}

TEST(StagedRows, ValuesAreBoundAsTheyAre) {
  QTemporaryDir dir;
  db::Connection connection;
  connection.Open(dir.filePath(QStringLiteral("t.db")), db::Connection::OpenMode::CreateIfMissing);
  connection.Execute(QStringLiteral("CREATE TABLE T (Name TEXT, N INTEGER, F REAL, B BLOB)"));
  {
    // The writer's block ends before the SELECTs run, so anything it finishes on destruction is
    // done by then.
    TRowWriter writer(connection);
    // A text that would end a literal and start a statement stays a text.
    writer.Insert(Row(QStringLiteral("a'); DROP TABLE T; --")).Set(QStringLiteral("N"), 7).Set(QStringLiteral("F"), 120.5));
    // The length is given because the first byte is zero; read as a C string the value would be
    // empty, and length(B) below would not be 2.
    writer.Insert(TStagedRow(QStringLiteral("T")).Set(QStringLiteral("B"), QByteArray("\0\1", 2)));
    writer.Insert(Row(QStringLiteral("b")).Set(QStringLiteral("N"), 8).Set(QStringLiteral("F"), 0.1));
    // A failed insert throws but leaves the writer usable: the next row still goes in, and
    // RowsWritten counts the four that succeeded.
    EXPECT_THROW(writer.Insert(TStagedRow(QStringLiteral("Missing")).Set(QStringLiteral("X"), 1)), db::DbError);
    writer.Insert(Row(QStringLiteral("after")));
    EXPECT_EQ(writer.RowsWritten(), 4);
  }
  EXPECT_EQ(connection.ScalarValue(QStringLiteral("SELECT group_concat(Name, '|') FROM T WHERE Name IS NOT NULL")).toString(),
            QStringLiteral("a'); DROP TABLE T; --|b|after"));
  EXPECT_EQ(connection.ScalarValue(QStringLiteral("SELECT F FROM T WHERE N = 7")).toDouble(), 120.5);
  EXPECT_EQ(connection.ScalarValue(QStringLiteral("SELECT length(B) FROM T WHERE B IS NOT NULL")).toInt(), 2);
}

TEST(RowBaseInfo, ResetsTakeAscendingTouchIDsAndKeepTheTopCounter) {
  TImportContext context;
  context.TouchCounter = 4;
  TZxgcNode node;
  node.GUIDA = QStringLiteral("N1");
  node.ContractKey = QStringLiteral("HT");
  node.BillKey = QStringLiteral("QD");
  node.JDPath = QStringLiteral("单项\\单位");
  TRowBaseInfo row;
  // Set before Init to show the difference: TopCounter survives as 3, while ProID is reset from 2
  // to -7.
  row.TopCounter = 3;
  row.ProID = 2;
  row.Init(node, context);
  const QString first = row.GUIDA;
  EXPECT_EQ(row.TouchID, 4);
  EXPECT_EQ(row.TopCounter, 3);
  EXPECT_EQ(row.ProID, -7);
  EXPECT_EQ(row.AutoID, -1);
  EXPECT_EQ(row.RowGUID, row.GUIDA);
  EXPECT_EQ(row.NodePath, node.JDPath);
  // The second Init on the same record takes the next touch number, 5 after 4, and a fresh GUIDA.
  row.Init(node, context);
  EXPECT_EQ(row.TouchID, 5);
  EXPECT_NE(row.GUIDA, first);
}

TEST(RowBaseInfo, FileDataRows) {
  TImportContext context;
  TZxgcNode node;
  node.GUIDA = QStringLiteral("N1");
  node.ContractKey = QStringLiteral("HT");
  node.FileKey = QStringLiteral("HT");  // a contract's import keeps its file copies under the contract
  // The file type follows from the grid kind, for example 14 gives File1016. A true user-defined
  // mark is stored as -1, a false one as 0.
  const struct {
    int gridKind;
    bool userDefined;
    const char* fileType;
    int flag;
  } cases[] = {{14, true, "File1016", -1}, {22, false, "File3003", 0}, {15, false, "File2001", 0}};
  for (const auto& c : cases) {
    node.CurrentGridKind = c.gridKind;
    TRowBaseInfo row;
    row.Init(node, context);
    row.RowStructType = 2;
    row.IsUserDefine = c.userDefined;
    const TStagedRow data = row.FileDataRow();
    EXPECT_EQ(data.Table, QStringLiteral("GCFX_FileData"));
    EXPECT_EQ(data.Value(QStringLiteral("GCFX_FileType")).toString(), QString::fromLatin1(c.fileType));
    EXPECT_EQ(data.Value(QStringLiteral("GCFX_IsUserDefine")).toInt(), c.flag);
    EXPECT_EQ(data.Value(QStringLiteral("GCFX_RowType")).toInt(), 2);
    EXPECT_EQ(data.Value(QStringLiteral("GCFX_RowStructType")).toInt(), 2);
    EXPECT_EQ(data.Value(QStringLiteral("GUIDB")).toString(), QStringLiteral("N1"));
    EXPECT_EQ(data.Value(QStringLiteral("GUIDE")).toString(), QStringLiteral("HT"));
    EXPECT_EQ(data.Value(QStringLiteral("IsDel")).toInt(), 2);
  }
  // A record without a node names its own file type.
  TRowBaseInfo loose;
  loose.FileType = QStringLiteral("File9");
  EXPECT_EQ(loose.FileDataRow().Value(QStringLiteral("GCFX_FileType")).toString(), QStringLiteral("File9"));
}

}  // namespace
