/*
 * Writes small grid members into a temporary node folder and checks what TBaseGridInfo makes of
 * them. BillGrid supplies the common input, gcfx::WriteGridFile turns it into bytes, and
 * WriteMember puts them under the member name the loader looks for: 3003 for kind 22, 3001 for
 * kind 20. A member must be written before its loader is constructed, because Loaded can already
 * be asked before LoadGrid. Results are read from the loader and from the node and context that
 * the fixture shares with it, where the file texts, the damaged members and the current grid kind
 * end up. The later tests go on to JSON cells and to the tree keys built from parent rows.
 */
#include "app/import/uBaseGridInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

#include "app/tools/uShowMessage.h"
#include "platform/gcfx/Members.h"
#include "platform/gcfx/Stream.h"

namespace {

// Records message boxes instead of showing them, for as long as the object lives. The hook
// captures this, so the log must stay where it was constructed; the destructor puts the previous
// hook back so that later tests don't call into a dead object.
struct MessageLog {
  QList<QPair<QString, int>> boxes;
  TMessageBoxHook previous;
  MessageLog() {
    previous = SetMessageBoxHook([this](const QString& text, int kind) {
      boxes.append({text, kind});
      return 1;
    });
  }
  ~MessageLog() { SetMessageBoxHook(previous); }
};

gcfx::GridCell TextCell(const QString& text, const QString& notes = QString()) {
  gcfx::GridCell cell;
  cell.Text = text;
  cell.Notes = notes;
  return cell;
}

// The paragraph ends up in RowType, which the loader later hands out as the text Pt, so 2 becomes
// "2". A parentRow of 0 makes a top-level row; otherwise it is the RowNo of the parent, not an
// index into Rows.
gcfx::GridRow TreeRow(int rowNo, int parentRow, quint8 paragraph, QList<gcfx::GridCell> cells) {
  gcfx::GridRow row;
  row.RowNo = rowNo;
  row.StructType = gcfx::kRowBill;
  row.ParentRow = parentRow;
  row.RowType = paragraph;
  row.IsUserDefine = 1;
  row.Cells = std::move(cells);
  return row;
}

// GoogleTest builds a new fixture for each test, so the folder, node and context start empty and
// nothing staged by one test reaches the next.
class BaseGridInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node_.NodeFolder = dir_.path() + QStringLiteral("/7");
    QDir().mkpath(node_.NodeFolder);
    node_.GUIDA = QStringLiteral("NODE");
    node_.ContractKey = QStringLiteral("HT");
    node_.FileKey = QStringLiteral("HT");  // a contract's import keeps its file copies under the contract
  }
  void WriteMember(const QString& member, const QByteArray& bytes) {
    QFile file(node_.NodeFolder + QLatin1Char('/') + member);
    // ASSERT_TRUE leaves just this helper when the file can't be opened; the calling test runs on
    // and then fails at LoadGrid. The file is closed, and so flushed, by its destructor before the
    // loader reads it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Definitions belong to cells by index: cell 0 goes to field 3, cell 1 is left out because its
  // Position is negative, and cell 2 goes to field 4. The rows form the tree 2 (3, 4) and 5. Row 5
  // comes last and has no cells, so the written file ends with its cell count, which the damage
  // test relies on.
  static gcfx::GridFile BillGrid() {
    gcfx::GridFile grid;
    grid.BaseInfo.FixedRows = 2;
    grid.BaseInfo.InfoType = 1;
    grid.BaseInfo.Content = QStringLiteral("分部分项");
    grid.BaseInfo.Level = 3;
    grid.HeaderRows = 1;
    grid.HeaderCols = 1;
    grid.Header = {gcfx::GridHeaderCell{}};
    gcfx::GridCellDefinition code;
    code.Position = 0;
    code.FieldIndex = 3;
    gcfx::GridCellDefinition skipped;
    skipped.Position = -1;
    gcfx::GridCellDefinition name;
    name.Position = 2;
    name.FieldIndex = 4;
    grid.CellDefinitions = {code, skipped, name};
    grid.Rows = {TreeRow(2, 0, 2, {TextCell(QStringLiteral("010101"), QStringLiteral("注")), TextCell(QStringLiteral("x")),
                                   TextCell(QStringLiteral("平整场地"))}),
                 TreeRow(3, 2, 3, {TextCell(QStringLiteral("A1-1"))}), TreeRow(4, 2, 3, {}), TreeRow(5, 0, 2, {})};
    return grid;
  }

  QTemporaryDir dir_;
  TZxgcNode node_;
  TImportContext context_;
};

// No member is written here, so the loader must fail quietly: false from both calls, no box, and
// neither head row nor file text staged.
TEST_F(BaseGridInfoTest, AMissingMemberStagesNothingAndLeavesTheMessageToTheReader) {
  MessageLog messages;
  TBaseGridInfo loader(22, node_, context_);
  EXPECT_FALSE(loader.Loaded());
  EXPECT_FALSE(loader.LoadGrid());
  // the reader names every missing member in one box before any loader runs
  EXPECT_TRUE(messages.boxes.isEmpty());
  EXPECT_EQ(loader.HeadStatements().Size(), 0);
  EXPECT_TRUE(context_.FileTexts.isEmpty());
}

// A DataID holds eight digits for each level, so its length gives the depth. The test starts from
// a parent one level short of the limit, where one more child must still fit.
TEST_F(BaseGridInfoTest, RowsNestedDeeperThanATreeMayGoAreADamagedGrid) {
  WriteMember(QStringLiteral("3003"), gcfx::WriteGridFile(BillGrid()));
  TBaseGridInfo loader(22, node_, context_);
  ASSERT_TRUE(loader.LoadGrid());
  TRowBaseInfo parent, row;
  row.ParentRow = 2;
  int parentRow = 0;
  parent.DataID = QStringLiteral("00000001").repeated(gcfx::kMaxTreeDepth - 1);
  ASSERT_TRUE(loader.LinkRowToParent(parent, row, parentRow));
  EXPECT_EQ(row.DataID.size(), 8 * gcfx::kMaxTreeDepth);
  // one level more: each level adds eight digits to every key below it
  parent.DataID = row.DataID;
  EXPECT_THROW(loader.LinkRowToParent(parent, row, parentRow), gcfx::StreamError);
  EXPECT_THROW(loader.PlaceUnderItem(row, parent, 9), gcfx::StreamError);
}

TEST_F(BaseGridInfoTest, AMemberWithoutTheMagicLoadsNothing) {
  // The length 8 is passed because the literal contains zero bytes; without it QByteArray would
  // stop after the first byte. The bytes are a little-endian length of 4 followed by "Grid".
  WriteMember(QStringLiteral("3003"), QByteArray("\x04\0\0\0Grid", 8));
  TBaseGridInfo loader(22, node_, context_);
  EXPECT_FALSE(loader.Loaded());
  EXPECT_FALSE(loader.LoadGrid());
  // The node's current grid kind is set to the requested 22 even when the load fails.
  EXPECT_EQ(node_.CurrentGridKind, 22);
}

// Follows one good member through the whole load: the staged head row, the kept file text, the
// JSON of the cells and the fields of a row.
TEST_F(BaseGridInfoTest, HeadRowFileTextAndRowsByField) {
  // The bytes are kept in a variable because the staged file text must equal them exactly, not a
  // grid that was parsed and written again.
  const QByteArray bytes = gcfx::WriteGridFile(BillGrid());
  WriteMember(QStringLiteral("3003"), bytes);
  TBaseGridInfo loader(22, node_, context_);
  ASSERT_TRUE(loader.LoadGrid());
  ASSERT_EQ(loader.HeadStatements().Size(), 1);
  // value(0) gives a default row instead of asserting when the key has no rows, so a failure shows
  // up in the comparisons below.
  const TStagedRow head = loader.HeadStatements().RowsOf(loader.HeadStatements().Keys()[0]).value(0);
  EXPECT_EQ(head.Table, QStringLiteral("GCFX_ProjectFile"));
  // The member name serves as GUIDA of the head row, while GUIDB ties it to the node.
  EXPECT_EQ(head.Value(QStringLiteral("GUIDA")).toString(), QStringLiteral("3003"));
  EXPECT_EQ(head.Value(QStringLiteral("GUIDB")).toString(), QStringLiteral("NODE"));
  EXPECT_EQ(head.Value(QStringLiteral("GUIDE")).toString(), QStringLiteral("HT"));
  EXPECT_EQ(head.Value(QStringLiteral("GCFX_FixedRows")).toInt(), 2);
  EXPECT_EQ(head.Value(QStringLiteral("GCFX_HeadInfo")).toString(), QStringLiteral("分部分项"));
  EXPECT_EQ(head.Value(QStringLiteral("GCFX_Level")).toInt(), 3);
  ASSERT_EQ(context_.FileTexts.size(), 1);
  EXPECT_EQ(context_.FileTexts[0].Text, bytes);
  EXPECT_EQ(context_.FileTexts[0].GUIDB, QStringLiteral("NODE"));

  const gcfx::GridRow& first = loader.Grid().Rows[0];
  // The cell at position 1 has a definition with a negative position: not stored.
  EXPECT_EQ(loader.CellJson(first, true),
            QStringLiteral(R"({"3":{"Text":"010101","Notes":"注"},"4":{"Text":"平整场地","Notes":""}})"));
  // With byField false the key is the cell's position and the definitions play no part: the single
  // cell of row 3 gets "0", where the field number would have been "3".
  EXPECT_EQ(loader.CellJson(loader.Grid().Rows[1], false), QStringLiteral(R"({"0":{"Text":"A1-1","Notes":""}})"));

  TRowBaseInfo row;
  row.Init(node_, context_);
  loader.LoadGridRowInfo(first, row);
  EXPECT_EQ(row.RowNo, 2);
  EXPECT_EQ(row.ProID, 1);
  EXPECT_EQ(row.Pt, QStringLiteral("2"));
  EXPECT_TRUE(row.IsUserDefine);
  EXPECT_EQ(row.CellCount, 3);
}

// Both members hold the same definitions, yet neither load yields them: the bill grid lacks the
// header, and the grid of kind 20 is no bill grid. Without definitions no cell has a field, so the
// JSON by field is an empty object and not an error.
TEST_F(BaseGridInfoTest, CellDefinitionsCountOnlyForBillGridsBehindAHeader) {
  gcfx::GridFile noHeader = BillGrid();
  noHeader.HasHeader = false;
  WriteMember(QStringLiteral("3003"), gcfx::WriteGridFile(noHeader));
  WriteMember(QStringLiteral("3001"), gcfx::WriteGridFile(BillGrid()));
  TBaseGridInfo bill(22, node_, context_);
  ASSERT_TRUE(bill.LoadGrid());
  EXPECT_EQ(bill.CellJson(bill.Grid().Rows[0], true), QStringLiteral("{}"));
  TBaseGridInfo info(20, node_, context_);
  ASSERT_TRUE(info.LoadGrid());
  EXPECT_TRUE(info.Grid().CellDefinitions.isEmpty());
}

// The grid still has the note "注" in memory, but a version 1 file doesn't carry it, so Notes comes
// back as an empty string. The key "Notes" is written all the same.
TEST_F(BaseGridInfoTest, VersionOneCellsHaveEmptyNotes) {
  gcfx::GridFile grid = BillGrid();
  grid.FileVersion = 1;
  WriteMember(QStringLiteral("3003"), gcfx::WriteGridFile(grid));
  TBaseGridInfo loader(22, node_, context_);
  ASSERT_TRUE(loader.LoadGrid());
  EXPECT_EQ(loader.CellJson(loader.Grid().Rows[0], false),
            QStringLiteral(R"({"0":{"Text":"010101","Notes":""},"1":{"Text":"x","Notes":""},"2":{"Text":"平整场地","Notes":""}})"));
}

TEST_F(BaseGridInfoTest, TreeKeysFromParentRows) {
  WriteMember(QStringLiteral("3003"), gcfx::WriteGridFile(BillGrid()));
  TBaseGridInfo loader(22, node_, context_);
  ASSERT_TRUE(loader.LoadGrid());
  QHash<int, TRowBaseInfo> rows;
  TRowBaseInfo working;
  // The counter is set once before the loop and not for each row, since top-level keys go on
  // counting: row 2 gets 00000001 and row 5 gets 00000002, although two children lie between them.
  working.TopCounter = 0;
  for (const gcfx::GridRow& gridRow : loader.Grid().Rows) {
    working.Init(node_, context_);
    loader.LoadGridRowInfo(gridRow, working);
    int parentRow = -1;
    TRowBaseInfo none;
    // The parent is taken by reference because linking a child also changes it: after rows 3 and 4
    // its SonCount is 2, which gives row 4 the ending 00000002. The reference must not be used
    // after the insertion below, which may rehash the table. Parents have to come before their
    // children in the file, or operator[] would create an empty one here.
    TRowBaseInfo& parent = working.ParentRow > 1 ? rows[working.ParentRow] : none;
    ASSERT_TRUE(loader.LinkRowToParent(parent, working, parentRow));
    rows[working.RowNo] = working;
  }
  EXPECT_EQ(rows[2].DataID, QStringLiteral("00000001"));
  EXPECT_EQ(rows[3].DataID, QStringLiteral("0000000100000001"));
  EXPECT_EQ(rows[4].DataID, QStringLiteral("0000000100000002"));
  EXPECT_EQ(rows[4].GUIDB, rows[2].GUIDA);
  EXPECT_EQ(rows[4].Parent, QStringLiteral("00000001"));
  EXPECT_EQ(rows[5].DataID, QStringLiteral("00000002"));
  EXPECT_EQ(rows[2].SonCount, 2);
  EXPECT_EQ(rows[3].AutoID, 3);
  EXPECT_EQ(rows[3].ContractKey, QStringLiteral("HT"));
}

TEST_F(BaseGridInfoTest, ADamagedRowSectionKeepsTheRowsBeforeAndIsRecorded) {
  QByteArray bytes = gcfx::WriteGridFile(BillGrid());
  // With 0x7f as the high byte the count is far larger than the data left in the file, so reading
  // row 5 fails while rows 2, 3 and 4 are already complete.
  bytes[bytes.size() - 1] = char(0x7f);  // the last row's cell count, high byte
  WriteMember(QStringLiteral("3003"), bytes);
  TBaseGridInfo loader(22, node_, context_);
  // A damaged row section doesn't make the load fail. Callers have to look at RowsError or at
  // DamagedMembers in the context to learn that rows are lacking.
  ASSERT_TRUE(loader.LoadGrid());
  EXPECT_FALSE(loader.RowsError().isEmpty());
  EXPECT_EQ(loader.Grid().Rows.size(), 3);
  EXPECT_EQ(context_.DamagedMembers, QStringList{loader.FilePath()});
}

}  // namespace

namespace {

// Compares CellJson with the dump of an ordered_json built cell by cell, so escapes, key order and
// duplicate keys must agree to the character.
TEST_F(BaseGridInfoTest, CellJsonIsWhatTheJsonLibraryWritesForAnyText) {
  // The texts cover what a JSON writer must treat specially: empty text, quotes and backslashes,
  // control characters with and without a short escape, text that looks like JSON, and a character
  // that takes two UTF-16 units.
  const QStringList texts = {QString(), QStringLiteral("平整场地"), QStringLiteral(R"(say "hi" \ back)"),
                             QStringLiteral("a\tb\nc\rd\be\ff"), QString(QChar(0x01)) + QChar(0x1f) + QChar(0x7f),
                             QStringLiteral("{\"x\":1}"), QStringLiteral("Φ10 ‰ 𠀀")};
  gcfx::GridFile grid = BillGrid();
  // Two definitions name field 4: the later cell wins in the first place.
  gcfx::GridCellDefinition again;
  again.Position = 3;
  again.FieldIndex = 4;
  grid.CellDefinitions << again;
  // A file's field numbers may be any number at all.
  for (int field : {INT_MIN, INT_MAX, -7, 0}) {
    gcfx::GridCellDefinition extreme;
    // The position just has to be non-negative for the cell to be stored; the current size gives 4
    // to 7 for the four extreme fields. Together with the four earlier definitions that makes
    // eight, one for each cell of the rows below.
    extreme.Position = int(grid.CellDefinitions.size());
    extreme.FieldIndex = field;
    grid.CellDefinitions << extreme;
  }
  grid.Rows.clear();
  for (int i = 0; i < texts.size(); ++i) {
    gcfx::GridCell empty;
    // Odd rows have an empty cell in the first of the two places that name field 4, so the
    // duplicate is tried with an empty and with a filled predecessor.
    empty.Empty = 1;
    grid.Rows << TreeRow(2 + i, 0, 2, {TextCell(texts[i], texts[(i + 1) % texts.size()]), TextCell(QStringLiteral("x")),
                                       i % 2 ? empty : TextCell(texts[i]), TextCell(texts[(i + 2) % texts.size()]),
                                       TextCell(QStringLiteral("min")), TextCell(QStringLiteral("max")),
                                       TextCell(QStringLiteral("neg")), TextCell(texts[i])});
  }
  WriteMember(QStringLiteral("3003"), gcfx::WriteGridFile(grid));
  TBaseGridInfo loader(22, node_, context_);
  ASSERT_TRUE(loader.LoadGrid());
  for (const gcfx::GridRow& row : loader.Grid().Rows) {
    for (bool byField : {true, false}) {
      nlohmann::ordered_json expected = nlohmann::ordered_json::object();
      for (qsizetype position = 0; position < row.Cells.size(); ++position) {
        // Indexing by cell position holds because rows and definitions both have eight entries; a
        // row with more cells would run past the list.
        const gcfx::GridCellDefinition& definition = loader.Grid().CellDefinitions[position];
        if (byField && definition.Position < 0) continue;
        AddCellJson(expected, QString::number(byField ? definition.FieldIndex : int(position)), row.Cells[position]);
      }
      EXPECT_EQ(loader.CellJson(row, byField), QString::fromStdString(expected.dump())) << row.RowNo;
    }
  }
}

}  // namespace
