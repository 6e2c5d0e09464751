/*
 * Builds members byte by byte, passes them to the Read functions and compares the fields, then
 * checks that the Write functions give the same layout back. Audit, Tree and SysData open with a
 * tag text, a four-byte word and a count; Config opens with its kind and a format version that
 * decides which fields follow. A foreign tag or kind is no error but a false TagMatched or
 * FieldsRead, so a caller has to look at that flag before the data. Damaged input ends in a
 * StreamError.
 */
#include <gtest/gtest.h>

#include "platform/gcfx/Members.h"
#include "platform/gcfx/Stream.h"
#include "tests/platform/gcfx/Bytes.h"

namespace gcfx {
namespace {

using test::Bytes;

// Gives the part of a Config that stays the same across the versions tested, up to and including
// the password; the caller appends the rest. The four numbers differ so that swapped fields show.
Bytes ConfigHead(qint32 formatVersion) {
  return Bytes().Str(QStringLiteral("Gcxx")).I32(formatVersion).Str(QStringLiteral("清单计价")).I32(-3).I32(1).I32(7).I32(9).Str(
      QStringLiteral("pw"));
}

TEST(GcfxConfig, FormatVersionsDecideTheFields) {
  // Version 1 has no editing password: the file version follows the password at once.
  const Config v1 = ReadConfig(ConfigHead(1).F64(3.01));
  EXPECT_TRUE(v1.FieldsRead);
  EXPECT_EQ(v1.FormatVersion, 1);
  EXPECT_EQ(v1.ProjectType, QStringLiteral("清单计价"));
  EXPECT_EQ(v1.SsgcId, -3);
  EXPECT_EQ(v1.SjgcId, 1);
  EXPECT_EQ(v1.AuditMaxId, 7);
  EXPECT_EQ(v1.ZxgcMaxId, 9);
  EXPECT_EQ(v1.PassWord, QStringLiteral("pw"));
  EXPECT_TRUE(v1.EditPassWord.isEmpty());
  EXPECT_EQ(v1.FileVersion, 3.01);

  // In version 4 the editing password stands before the file version, and a text and one byte
  // follow it.
  const Config v4 = ReadConfig(ConfigHead(4).Str(QStringLiteral("edit")).F64(3.0099).Str(QString()).U8(0));
  EXPECT_EQ(v4.EditPassWord, QStringLiteral("edit"));
  EXPECT_EQ(v4.FileVersion, 3.0099);

  // Version 5 is refused even though the rest would read.
  try {
    ReadConfig(ConfigHead(5).Str(QStringLiteral("edit")).F64(3.5));
    ADD_FAILURE() << "version 5 read";
  } catch (const StreamError& e) {
    EXPECT_EQ(e.Message(), QString::fromUtf8(kConfigVersionText));
  }
  // A version-4 file that ends before its file version is damaged.
  EXPECT_THROW(ReadConfig(ConfigHead(4).Str(QStringLiteral("edit")).Raw("1234567")), StreamError);
}

TEST(GcfxConfig, OtherKindsAreReadNoFurtherAndOurFileReadsBack) {
  // The bytes end long before the Gcxx fields would, yet nothing throws, because reading stops
  // once the kind is not Gcxx.
  const Config unit = ReadConfig(Bytes().Str(QStringLiteral("DwgcXx")).I32(99));
  EXPECT_EQ(unit.Kind, QStringLiteral("DwgcXx"));
  EXPECT_FALSE(unit.FieldsRead);

  // Only two fields are set, so the expected bytes also pin the defaults: AuditMaxId is -1, the
  // other numbers are 0, and the format version written is 4.
  Config ours;
  ours.Kind = QStringLiteral("Gcxx");
  ours.FileVersion = 3.01;
  const QByteArray written = WriteConfig(ours);
  EXPECT_EQ(written, Bytes().Str(QStringLiteral("Gcxx")).I32(4).Str(QString()).I32(0).I32(0).I32(-1).I32(0).Str(
                         QString()).Str(QString()).F64(3.01).Str(QString()).U8(0).Get());
  const Config back = ReadConfig(written);
  EXPECT_EQ(back.Kind, QStringLiteral("Gcxx"));
  EXPECT_EQ(back.FormatVersion, 4);
  EXPECT_EQ(back.AuditMaxId, -1);
  EXPECT_TRUE(back.PassWord.isEmpty() && back.EditPassWord.isEmpty());
}

TEST(GcfxAudit, RecordsInFileOrderAndForeignTagsReadAsNothing) {
  // A record is a number, a text and a double. The numbers run 0, 4, 2, so a reader that sorted
  // them would fail the check on index 2.
  const QByteArray bytes = Bytes()
                               .Str(QStringLiteral("Audit"))
                               .I32(0)
                               .I32(3)
                               .I32(0).Str(QStringLiteral("送审")).F64(45000.5)
                               .I32(4).Str(QString()).F64(0)
                               .I32(2).Str(QStringLiteral("审定")).F64(45001);
  const AuditMember audit = ReadAudit(bytes);
  ASSERT_TRUE(audit.TagMatched);
  ASSERT_EQ(audit.Records.size(), 3);
  EXPECT_EQ(audit.Records[2].AuditVerson, 2);
  EXPECT_EQ(audit.Records[2].Description, QStringLiteral("审定"));
  EXPECT_EQ(audit.Records[0].CreateTime, 45000.5);
  EXPECT_EQ(WriteAudit(audit), bytes);

  // The count promises a record that is not there; the foreign tag ends the reading before that
  // matters.
  EXPECT_FALSE(ReadAudit(Bytes().Str(QStringLiteral("Tree")).I32(0).I32(1)).TagMatched);
  // A count the member cannot hold is refused before anything is read.
  EXPECT_THROW(ReadAudit(Bytes().Str(QStringLiteral("Audit")).I32(0).I32(1000000).I32(0)), StreamError);
}

TEST(GcfxTree, NodesRoundTripAndNegativeCountsReadNone) {
  TreeMember tree;
  // A node is its id, its parent's id, Caption, SerialNumber, Types and ZxgcExists. The ids 0, 3,
  // 4 leave a gap because an id is not a list position.
  tree.Nodes = {{0, -1, QStringLiteral("某某工程"), 0, 0, 1},
                {3, 0, QStringLiteral("1号楼"), 5, 1, 1},
                {4, 3, QStringLiteral("建筑 'A'"), 2, 2, 0}};
  const QByteArray bytes = WriteTree(tree);
  EXPECT_EQ(bytes.left(16), Bytes().Str(QStringLiteral("Tree")).I32(0).I32(3).Get());
  const TreeMember back = ReadTree(bytes);
  ASSERT_EQ(back.Nodes.size(), 3);
  EXPECT_EQ(back.Nodes[2].Caption, QStringLiteral("建筑 'A'"));
  EXPECT_EQ(back.Nodes[1].SerialNumber, 5);
  EXPECT_EQ(back.Nodes[2].Types, 2);
  EXPECT_EQ(back.Nodes[0].ZxgcExists, 1);

  const TreeMember none = ReadTree(Bytes().Str(QStringLiteral("Tree")).I32(0).I32(-2));
  EXPECT_TRUE(none.TagMatched);
  EXPECT_TRUE(none.Nodes.isEmpty());
  // One byte short of the last node.
  EXPECT_THROW(ReadTree(bytes.left(bytes.size() - 1)), StreamError);
}

// A single item (1) under the project (0) at the head of a chain of single items `depth` long.
QList<TreeRecord> Chain(int depth) {
  // Ids equal levels: Chain(2) gives 0, 1 under 0 and 2 under 1. The project is not counted in the
  // depth, so Chain(kMaxTreeDepth) still reads.
  QList<TreeRecord> nodes = {{0, -1, QStringLiteral("工程"), 0, 0, 1}};
  for (int i = 1; i <= depth; ++i) nodes << TreeRecord{i, i - 1, QStringLiteral("单项"), 1, 1, 1};
  return nodes;
}

TEST(GcfxTree, RepeatedIdsCirclesAndTreesTooDeepAreDamaged) {
  const QString unit = QStringLiteral("单位");
  // The node added below the chain is as deep as the last one of Chain(kMaxTreeDepth + 1).
  // Standing first, it is met when none of its ancestors has been measured yet.
  QList<TreeRecord> deepest = Chain(kMaxTreeDepth);
  deepest.prepend({kMaxTreeDepth + 1, kMaxTreeDepth, unit, 1, 2, 1});  // a node met before its ancestors
  // In both circles the message names the node whose parent leads back to the first one listed:
  // from 7 the way goes to 9, 8 and 7 again, so node 8 is reported. Reordering a case can
  // therefore change its expected text.
  const struct {
    const char* name;
    QList<TreeRecord> nodes;
    const char* error;  // empty: the tree is read
  } cases[] = {
      {"two single items naming each other", {{0, -1, unit, 0, 0, 1}, {1, 2, unit, 1, 1, 1}, {2, 1, unit, 2, 1, 1}},
       "工程结构数据错误：节点2的上级节点循环。"},
      {"a circle below a unit", {{7, 9, unit, 1, 2, 1}, {8, 7, unit, 1, 1, 1}, {9, 8, unit, 1, 1, 1}},
       "工程结构数据错误：节点8的上级节点循环。"},
      {"an id twice", {{0, -1, unit, 0, 0, 1}, {1, 0, unit, 1, 1, 1}, {1, 0, unit, 2, 2, 1}}, "工程结构数据错误：节点1重复。"},
      {"one level too deep", Chain(kMaxTreeDepth + 1), "工程结构数据错误：层级超过256层。"},
      {"too deep, the deepest node first", deepest, "工程结构数据错误：层级超过256层。"},
      {"as deep as may be", Chain(kMaxTreeDepth), ""},
      // the project's own parent is not followed; a node naming itself or a parent outside the tree
      // makes a top
      {"the project naming a node below it", {{0, 1, unit, 0, 0, 1}, {1, 0, unit, 1, 1, 1}}, ""},
      {"a parent not in the tree", {{0, -1, unit, 0, 0, 1}, {4, 99, unit, 1, 2, 1}}, ""},
      {"a node naming itself", {{0, -1, unit, 0, 0, 1}, {5, 5, unit, 1, 2, 1}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TreeMember tree;
    tree.Nodes = c.nodes;
    // This stands outside the try block: WriteTree has to write a broken structure without
    // complaint, as the checks belong to ReadTree.
    const QByteArray bytes = WriteTree(tree);
    const QString error = QString::fromUtf8(c.error);
    try {
      EXPECT_EQ(ReadTree(bytes).Nodes.size(), c.nodes.size());
      // Reached only when ReadTree returned, so a case that expects a message fails here; an
      // unexpected StreamError fails in the handler instead.
      EXPECT_TRUE(error.isEmpty());
    } catch (const StreamError& e) {
      EXPECT_EQ(e.Message(), error);
    }
  }
}

TEST(GcfxSysData, EntriesFollowTheDirectoryAndValuesLandAtTheirIndexes) {
  SysDataMember sysData;
  SysDataRecord project;
  project.NodeId = 0;
  project.Kind = 0;
  project.FirstValue = 1;
  project.Values = {QStringLiteral("100"), QStringLiteral("&")};
  project.FirstText = 13;
  project.Texts = {QStringLiteral("0"), QStringLiteral("1")};
  SysDataRecord unit;
  unit.NodeId = 4;
  unit.Kind = 2;
  unit.FirstValue = 139;
  unit.Values = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  sysData.Entries = {project, unit};
  const QByteArray bytes = WriteSysData(sysData);
  // Tag, reserved word and count take 18 bytes and the directory 32: the first data lie at 50.
  const Bytes head = Bytes().Str(QStringLiteral("Config")).I32(0).I32(2).I32(0).I32(0).I32(50).I32(0);
  // The first directory entry holds NodeId 0, Kind 0, the offset 50 counted from the start of the
  // member, and a word 0.
  EXPECT_EQ(bytes.left(head.Size()), head.Get());
  EXPECT_EQ(bytes.mid(50, 8), Bytes().I32(1).I32(2).Get());

  const SysDataMember back = ReadSysData(bytes);
  ASSERT_EQ(back.Entries.size(), 2);
  EXPECT_EQ(back.Entries[0].Texts, project.Texts);
  EXPECT_EQ(back.Entries[1].NodeId, 4);
  EXPECT_EQ(back.Entries[1].FirstValue, 139);

  // PlaceSysTexts overwrites slots from the given index on: 139 becomes "a" and 140 "b", while 138
  // keeps its "&" and the list does not grow.
  QStringList values(kSysValueCount, QStringLiteral("&"));
  PlaceSysTexts(values, back.Entries[1].FirstValue, back.Entries[1].Values);
  EXPECT_EQ(values[139], QStringLiteral("a"));
  EXPECT_EQ(values[140], QStringLiteral("b"));
  EXPECT_EQ(values[138], QStringLiteral("&"));
  EXPECT_EQ(values.size(), kSysValueCount);
}

TEST(GcfxSysData, DataOffsetsOutsideTheMemberOrReadOverAndOverFail) {
  // One value of 200 characters and no texts: 8 + 204 + 8 = 220 bytes. Six reads of it make 1320
  // bytes, against a member of only 334.
  const QByteArray data = Bytes().I32(0).I32(1).Str(QString(200, QLatin1Char('x'))).I32(0).I32(0);
  // The directory entries share one offset, and the single data block follows the directory
  // directly; with one entry it starts at 18 + 16 = 34.
  const auto member = [&](qint32 entries, qint32 offset) {
    Bytes b;
    b.Str(QStringLiteral("Config")).I32(0).I32(entries);
    for (int i = 0; i < entries; ++i) b.I32(i).I32(2).I32(offset).I32(0);
    return b.Raw(data).Get();
  };
  EXPECT_EQ(ReadSysData(member(1, 34)).Entries.size(), 1);
  EXPECT_THROW(ReadSysData(member(1, 1 << 20)), StreamError);
  EXPECT_THROW(ReadSysData(member(1, -4)), StreamError);
  // Many entries pointing at one block would read the member many times over.
  EXPECT_THROW(ReadSysData(member(6, 18 + 6 * 16)), StreamError);
}

}  // namespace
}  // namespace gcfx
