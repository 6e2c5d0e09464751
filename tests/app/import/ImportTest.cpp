// Importing a pricing project into the contract-bill tables, checked by querying the tables of a
// project made from the template.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/import/uBillGridLoader.h"
#include "app/import/uGCFXProject.h"
#include "app/import/uMeasureGridLoader.h"
#include "app/import/uSummaryGridLoaders.h"
#include "platform/zip/Unpack.h"
#include "tests/app/import/PricingProjectBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/app/tools/ProjectDbTestUtil.h"

namespace {

using import_test::PricingProjectBuilder;
using import_test::SmallProject;

const QString kContract = QStringLiteral("HT-1");

const QStringList kImportTables = {"CJZTree", "CJZGCZJHZ", "CJZDXGCZJHZ", "CJZXMXX", "CJZDXGCXX", "CJZDWGCXX",
                                   "CJZBJZB", "CJZJSCX", "CJZJSCXMX", "CJZDWGCZJHZ", "CJZDWGFSJQD", "CJZDWFBFX", "CJZDWZJCSXM", "CJZDWDJCSXM", "CJZDWQTXM_QT", "CJZDWQTXM_ZLJE",
                                   "CJZDWQTXM_GCZGJ", "CJZDWQTXM_JRG", "CJZDWQTXM_ZCBFWF", "CJZDWGLJHZ", "CJZDWFBRTGCLJSB", "CJZDWZZXXCE",
                                   "CJZDWQTXM_ZGJ", "CJZDWJGZSCE", "GCFX_ProjectFile", "GCFX_FileData", "modCount"};

class PricingProjectImport : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    CreateProjectFromTemplate();
    ASSERT_TRUE(files_.isValid());
  }

  // Writes the project into a fresh folder and imports it.
  bool Import(const PricingProjectBuilder& builder, bool accept = true, const QString& owner = kContract, int kind = 1) {
    folder_ = files_.path() + QStringLiteral("/p") + QString::number(++imports_);
    EXPECT_TRUE(builder.Write(folder_));
    return OpenGCFXFile(folder_, owner, kind, accept, total_);
  }

  static QStringList Column(const QString& sql) {
    QStringList values;
    db::Query rows;
    EXPECT_TRUE(OpenProjectQuery(&rows, sql));
    for (rows.First(); !rows.Eof(); rows.Next()) values << rows.Fields(0).AsString();
    return values;
  }
  static int Count(const QString& table, const QString& where = QStringLiteral("1")) {
    return Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toInt();
  }
  // Every row of the import's tables, every column, to compare before and after.
  static QStringList Dump() {
    QStringList all;
    for (const QString& table : kImportTables) {
      const QStringList columns = Column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
      QStringList quoted;
      for (const QString& c : columns) quoted << QStringLiteral("quote(\"%1\")").arg(c);
      all << table + QLatin1Char('=') +
                 Column(QStringLiteral("SELECT %1 FROM %2 ORDER BY SID").arg(quoted.join(QStringLiteral("||','||")), table))
                     .join(QLatin1Char('|'));
    }
    return all;
  }
  bool ShownWith(const QString& start, int kind) const {
    for (const auto& box : shown_)
      if (box.text.startsWith(start) && box.kind == kind) return true;
    return false;
  }

  QTemporaryDir files_;
  QString folder_;
  int imports_ = 0;
  double total_ = -1;
};

TEST_F(PricingProjectImport, TreeNodesLandWithKeysLevelsAndPaths) {
  ASSERT_TRUE(Import(SmallProject()));
  EXPECT_EQ(Column("SELECT Name||'|'||DataID||'|'||Parent||'|'||Leve||'|'||JDPath||'|'||AutoID||'|'||PID||'|'||Level"
                   " FROM CJZTree WHERE GUIDD = 'HT-1' AND IsDel = 0 ORDER BY DataID"),
            (QStringList{"综合楼工程|00000001|0|1|综合楼工程|5|-1|0", "一号楼|0000000100000001|00000001|2|一号楼|7|5|1",
                         "建筑|000000010000000100000001|0000000100000001|3|一号楼\\建筑|9|7|2",
                         "安装|000000010000000100000002|0000000100000001|3|一号楼\\安装|8|7|2",
                         "二号楼|0000000100000002|00000001|2|二号楼|6|5|1",
                         "装饰|000000010000000200000001|0000000100000002|3|二号楼\\装饰|4|6|2"}));
  // Node keys link each node to its parent's.
  EXPECT_EQ(Count("CJZTree c JOIN CJZTree p ON c.GUIDB = p.GUIDA AND c.Parent = p.DataID"), 5);
  // Nodes take TouchIDs in the order the file lists them, whatever order they are written in.
  EXPECT_EQ(Column("SELECT AutoID FROM CJZTree ORDER BY TouchID"), (QStringList{"5", "7", "6", "9", "8", "4"}));
  EXPECT_EQ(Column("SELECT min(TouchID)||'..'||max(TouchID)||'/'||count(DISTINCT TouchID) FROM CJZTree"),
            QStringList{"1..6/6"});
  EXPECT_EQ(Column("SELECT GCFX_XmkName||'/'||GCFX_DekName FROM CJZTree WHERE Leve = 1"), QStringList{"清单库/定额库"});
}

TEST_F(PricingProjectImport, SummaryRowsOfProjectAndSingleItemsWithRollUpOnlyUnderTheFlag) {
  ASSERT_TRUE(Import(SmallProject()));
  EXPECT_EQ(Count("CJZGCZJHZ"), 140);
  EXPECT_EQ(Count("CJZDXGCZJHZ"), 280);
  EXPECT_EQ(Column("SELECT min(DataID)||'..'||max(DataID) FROM CJZGCZJHZ"), QStringList{"00000002..00000141"});
  const QString byItem = QStringLiteral(
      "SELECT s.Money FROM CJZDXGCZJHZ s JOIN CJZTree t ON s.GUIDE = t.GUIDA WHERE t.Name = '%1' AND s.AutoID = 5");
  // The first single item's value 5 is 0 in the file: the sum of its units, 100 + 20.5.
  EXPECT_EQ(Scalar(byItem.arg("一号楼")).toDouble(), 120.5);
  // The second has its own value, so it is not summed.
  EXPECT_EQ(Scalar(byItem.arg("二号楼")).toDouble(), 33);
  // The project, 0 in the file, takes the sum of its single items.
  EXPECT_EQ(Scalar("SELECT Money FROM CJZGCZJHZ WHERE AutoID = 5").toDouble(), 153.5);
  EXPECT_EQ(Column("SELECT Fymc FROM CJZGCZJHZ WHERE AutoID IN (1, 140) ORDER BY AutoID"),
            (QStringList{"分部分项定额直接费", "不计税设备金额"}));
}

TEST_F(PricingProjectImport, InformationGridsNotesAndBidSummaryLand) {
  ASSERT_TRUE(Import(SmallProject()));
  // A row without a name is left out but takes its number.
  EXPECT_EQ(Column("SELECT Name||'|'||Content||'|'||DataID FROM CJZXMXX WHERE DataID <> '' ORDER BY DataID"),
            (QStringList{"工程名称|综合楼|00000001", "建设单位|某'公司|00000003"}));
  EXPECT_EQ(Column("SELECT Content FROM CJZXMXX WHERE Name = '编制说明'"),
            QStringList{"1.工程概况\r本工程\r\n共三层\r2.编制依据\r\r"});
  EXPECT_EQ(Column("SELECT Name||'|'||Content FROM CJZDXGCXX"), QStringList{"结构类型|框架"});
  EXPECT_EQ(Column("SELECT Content FROM CJZDWGCXX WHERE Name = '工程专业'").size(), 3);
  EXPECT_EQ(Column("SELECT Name||'|'||Money FROM CJZBJZB ORDER BY DataID"), (QStringList{"一号楼|1000.0", "合计|1500.5"}));
  EXPECT_EQ(total_, 1500.5);
  // Each grid row's copy names its grid and carries its cells by position.
  EXPECT_EQ(Column("SELECT GCFX_RowData FROM GCFX_FileData WHERE GCFX_FileType = 'File2001'"),
            QStringList{R"({"0":{"Text":"1","Notes":""},"1":{"Text":"","Notes":""},"2":{"Text":"结构类型","Notes":""},"3":{"Text":"框架","Notes":""}})"});
}

TEST_F(PricingProjectImport, BidParametersLandWithTheirProgrammeRows) {
  ASSERT_TRUE(Import(SmallProject()));
  EXPECT_EQ(Column("SELECT Name||'|'||DataID FROM CJZJSCX"), QStringList{"投标报价|00000001"});
  // A programme record with a blank first field is left out; rates lose their "%".
  EXPECT_EQ(Column("SELECT m.HDH||'|'||m.XMMC||'|'||m.JSGSB||'|'||m.FL||'|'||m.DataID FROM CJZJSCXMX m"
                   " JOIN CJZJSCX p ON m.GUIDB = p.GUIDA ORDER BY m.DataID"),
            (QStringList{"A|分部分项|分部分项合价|100.0|00000002", "B|规费|人工费|3.5|00000004"}));
  EXPECT_EQ(Count("CJZJSCXMX m JOIN CJZJSCX p ON m.GUIDA = p.GUIDA"), 0) << "programme rows take keys of their own";
}

TEST_F(PricingProjectImport, CostSummaryRowsGoByTheirCodeAndLoseOutlineNumbers) {
  ASSERT_TRUE(Import(SmallProject()));
  EXPECT_EQ(Column("SELECT HDH||'|'||XMMC||'|'||DataID||'|'||Money FROM CJZDWGCZJHZ ORDER BY DataID"),
            (QStringList{"A|分部分项工程费|00000001|100.0", "D|安全 文明|0000000100000001|2.0",
                         "9|税金|000000010000000100000001|4.0"}));
  EXPECT_EQ(Column("SELECT HDH||'|'||Name||'|'||FL FROM CJZDWGFSJQD ORDER BY DataID"),
            (QStringList{"D|安全 文明|2.0", "D1|规费|0.0"}));
  // The parent row is written again with its child count.
  EXPECT_EQ(Column("SELECT SonCount FROM CJZDWGCZJHZ WHERE HDH = 'A'"), QStringList{"2"});
  EXPECT_EQ(Count("CJZDWGCZJHZ c JOIN CJZDWGCZJHZ p ON c.GUIDB = p.GUIDA"), 2);
}

TEST(CostSummaryNames, OutlineNumbersAreStripped) {
  struct Case {
    const char* text;
    bool hasParent;
    const char* name;
  } cases[] = {{"1分部分项", false, "分部分项"}, {"分部分项", false, "分部分项"},  {"1.2 安全 文明", true, "安全 文明"},
               {"12.5税金", true, "税金"},      {"规费", true, "规费"},          {"3人工", true, "人工"}};
  for (const Case& c : cases)
    EXPECT_EQ(StripOutlineNumber(QString::fromUtf8(c.text), c.hasParent), QString::fromUtf8(c.name)) << c.text;
}

TEST_F(PricingProjectImport, ProjectTotalFallsBackToSummaryValue85) {
  // A bid summary without a total leaves the project total to summary value 85, a text that is
  // no number to 0.
  const struct {
    const char* value85;
    double total;
  } cases[] = {{"999", 999}, {"12.5", 12.5}, {"&", 0}, {"abc", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value85);
    PricingProjectBuilder b = SmallProject();
    b.Node(5).Grids[4] = import_test::PlainGrid({});
    b.Node(5).Values[85] = QString::fromUtf8(c.value85);
    ASSERT_TRUE(Import(b));
    EXPECT_EQ(total_, c.total);
  }
}

TEST_F(PricingProjectImport, MissingGridMembersAreNamedInOneMessageAndNothingIsWritten) {
  ASSERT_TRUE(Import(SmallProject(), true, QStringLiteral("HT-0")));
  const QStringList before = Dump();
  PricingProjectBuilder b = SmallProject();
  b.Node(5).Grids.remove(4);
  b.Node(8).Grids.remove(22);
  b.Node(4).Grids.remove(33);
  shown_.clear();
  EXPECT_FALSE(Import(b));
  EXPECT_EQ(total_, 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, 3);
  EXPECT_EQ(shown_[0].text, QStringLiteral("没有找到对应的文件\r1/5/1005\r1/8/3003\r1/4/3014"));
  EXPECT_EQ(Dump(), before);
}

// The pricing file kept from fuzzing whose grid members are missing: unpacked as the program
// unpacks it, it is refused with one message naming what is missing, and nothing is written.
TEST_F(PricingProjectImport, TheKeptFileWithMissingGridMembersIsRefusedWithOneMessage) {
  ASSERT_TRUE(Import(SmallProject(), true, QStringLiteral("HT-0")));
  const QStringList before = Dump();
  const QString folder = files_.path() + QStringLiteral("/kept");
  ASSERT_TRUE(zip::Unpack(QStringLiteral(QV_SOURCE_DIR "/tests/fuzz/gcfx/missing-grid-members.GCFX"), folder));
  shown_.clear();
  EXPECT_FALSE(OpenGCFXFile(folder, kContract, 1, true, total_));
  EXPECT_EQ(total_, 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].kind, 3);
  EXPECT_TRUE(shown_[0].text.startsWith(QStringLiteral("没有找到对应的文件\r"))) << shown_[0].text.toStdString();
  EXPECT_GT(shown_[0].text.count(QLatin1Char('\r')), 0);
  EXPECT_EQ(Dump(), before);
}

TEST_F(PricingProjectImport, StoredConfigKeepsTypeAndVersionButNoPasswords) {
  ASSERT_TRUE(Import(SmallProject()));
  EXPECT_EQ(Column("SELECT GCFX_ProjectType||'|'||GCFX_GcFileVersion||'|'||GCFX_ProjectVersion||'|'||IsDel FROM "
                   "GCFX_ProjectFile WHERE GUIDA = 'SysProType' AND GUIDE = 'HT-1'"),
            QStringList{"清单计价|4|3.01|0"});
  const QByteArray stored = Scalar("SELECT GCFX_Text FROM GCFX_ProjectFile WHERE GUIDA = 'SysProType'").toByteArray();
  const gcfx::Config config = gcfx::ReadConfig(stored);
  EXPECT_EQ(config.ProjectType, QStringLiteral("清单计价"));
  EXPECT_TRUE(config.PassWord.isEmpty());
  EXPECT_TRUE(config.EditPassWord.isEmpty());
  // A grid member is stored with its bytes as they lie in the file.
  QFile grid(SmallProject().GridPath(folder_, 7, 15));
  ASSERT_TRUE(grid.open(QIODevice::ReadOnly));
  EXPECT_EQ(Scalar("SELECT GCFX_Text FROM GCFX_ProjectFile WHERE GUIDA = '2001'").toByteArray(), grid.readAll());
}

TEST_F(PricingProjectImport, ConfigVersionsDecideWhetherTheFileIsRead) {
  struct Case {
    const char* kind;
    int formatVersion;
    double fileVersion;
    bool imported;
    bool warned;
  } cases[] = {{"Gcxx", 1, 3.01, true, false},     {"Gcxx", 4, 3.01, true, false},  {"Gcxx", 5, 3.01, false, false},
               {"Gcxx", 4, 3.0099, false, true},  {"Gcxx", 4, 3.0, false, true},   {"DxgcXx", 4, 1.0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.formatVersion) + " " + std::to_string(c.fileVersion));
    shown_.clear();
    PricingProjectBuilder b = SmallProject();
    b.Config.Kind = QString::fromUtf8(c.kind);
    b.Config.FieldsRead = b.Config.Kind == QLatin1String("Gcxx");
    b.Config.FormatVersion = c.formatVersion;
    b.Config.FileVersion = c.fileVersion;
    EXPECT_EQ(Import(b), c.imported);
    EXPECT_EQ(ShownWith("当前导入工程文件版本过低", 4), c.warned);
    if (!c.imported) {
      EXPECT_EQ(total_, 0);
    }
    const bool sysProType = c.imported && b.Config.FieldsRead;
    EXPECT_EQ(Count("GCFX_ProjectFile", "GUIDA = 'SysProType'"), sysProType ? 1 : 0);
    ExecProjectSQL("DELETE FROM GCFX_ProjectFile");
  }
}

TEST_F(PricingProjectImport, WithoutAcceptRowsStayStagedUntilTheNextImport) {
  ASSERT_TRUE(Import(SmallProject(), false));
  EXPECT_EQ(Count("CJZTree", "IsDel = 2"), 6);
  EXPECT_EQ(Count("CJZTree", "IsDel <> 2"), 0);
  ASSERT_TRUE(Import(SmallProject(), true, QStringLiteral("HT-2")));
  EXPECT_EQ(Count("CJZTree", "IsDel = 2"), 0);
  EXPECT_EQ(Column("SELECT DISTINCT GUIDD||':'||IsDel FROM CJZTree"), QStringList{"HT-2:0"});
}

TEST_F(PricingProjectImport, ReimportReplacesOnlyTheOwnersRows) {
  ASSERT_TRUE(Import(SmallProject(), true, QStringLiteral("HT-A")));
  ASSERT_TRUE(Import(SmallProject(), true, QStringLiteral("HT-B")));
  PricingProjectBuilder b = SmallProject();
  b.Node(9).Caption = QStringLiteral("建筑二");
  ASSERT_TRUE(Import(b, true, QStringLiteral("HT-A")));
  EXPECT_EQ(Count("CJZTree", "GUIDD = 'HT-A'"), 6);
  EXPECT_EQ(Count("CJZTree", "GUIDD = 'HT-B'"), 6);
  EXPECT_EQ(Column("SELECT GUIDD FROM CJZTree WHERE Name LIKE '建筑%' ORDER BY GUIDD||Name"),
            (QStringList{"HT-A"}) << "HT-B");
  EXPECT_EQ(Count("CJZTree", "GUIDD = 'HT-A' AND Name = '建筑二'"), 1);
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDD = 'HT-A'"), 6);
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDD = 'HT-B'"), 6);
}

TEST_F(PricingProjectImport, ContractBillOwnerGoesIntoGUIDC) {
  ASSERT_TRUE(Import(SmallProject(), true, QStringLiteral("BILL-9"), 2));
  EXPECT_EQ(Column("SELECT DISTINCT GUIDC||'|'||ifnull(GUIDD,'') FROM CJZTree"), QStringList{"BILL-9|"});
  EXPECT_EQ(Column("SELECT DISTINCT GUIDC||'|'||IsDel FROM CJZXMXX"), QStringList{"BILL-9|0"});
  EXPECT_EQ(Column("SELECT DISTINCT GUIDC||'|'||ifnull(GUIDD,'')||'|'||IsDel FROM CJZDWFBFX"), QStringList{"BILL-9||0"});
  // The stored file copies belong to the bill too: accepted with it, and replaced by its next import.
  for (const QString table : {QStringLiteral("GCFX_ProjectFile"), QStringLiteral("GCFX_FileData")}) {
    SCOPED_TRACE(table.toStdString());
    const int stored = Count(table);
    EXPECT_GT(stored, 0);
    EXPECT_EQ(Column(QStringLiteral("SELECT DISTINCT GUIDE||'|'||IsDel FROM %1").arg(table)), QStringList{"BILL-9|0"});
    ASSERT_TRUE(Import(SmallProject(), true, QStringLiteral("BILL-9"), 2));
    EXPECT_EQ(Count(table), stored);
    EXPECT_EQ(Column(QStringLiteral("SELECT DISTINCT GUIDE||'|'||IsDel FROM %1").arg(table)), QStringList{"BILL-9|0"});
  }
}

TEST_F(PricingProjectImport, AFailingStatementLeavesTheDatabaseAsBefore) {
  ASSERT_TRUE(Import(SmallProject(), true, QStringLiteral("HT-1")));
  const QStringList before = Dump();
  // The unit projects' information is written after the tree, the summaries and the project's grids.
  ExecProjectSQL("CREATE TRIGGER refuse BEFORE INSERT ON CJZDWGCXX BEGIN SELECT RAISE(ABORT, 'refused'); END");
  shown_.clear();
  total_ = -1;
  EXPECT_FALSE(Import(SmallProject(), true, QStringLiteral("HT-1")));
  EXPECT_EQ(total_, 0);
  EXPECT_TRUE(ShownWith("导入失败！\r错误原因：", 3));
  int errors = 0;
  for (const auto& box : shown_) errors += box.kind == 3 ? 1 : 0;
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Dump(), before);
}

TEST_F(PricingProjectImport, MissingAuditTreeOrSysDataWritesNothing) {
  for (const QString& member : {QStringLiteral("Audit"), QStringLiteral("1/Tree"), QStringLiteral("1/SysData"),
                                QStringLiteral("Config")}) {
    SCOPED_TRACE(member.toStdString());
    const QString root = files_.path() + QStringLiteral("/m") + QString::number(++imports_);
    ASSERT_TRUE(SmallProject().Write(root));
    ASSERT_TRUE(QFile::remove(root + QLatin1Char('/') + member));
    total_ = -1;
    EXPECT_FALSE(OpenGCFXFile(root, kContract, 1, true, total_));
    EXPECT_EQ(total_, 0);
    for (const QString& table : kImportTables) EXPECT_EQ(Count(table), 0) << table.toStdString();
  }
}

TEST_F(PricingProjectImport, ATreeWithACircleIsRefusedAndNothingIsWritten) {
  ASSERT_TRUE(Import(SmallProject(), true, QStringLiteral("HT-0")));
  const QStringList before = Dump();
  PricingProjectBuilder b = SmallProject();
  b.Node(7).ParentId = 6;
  b.Node(6).ParentId = 7;
  EXPECT_FALSE(Import(b));
  EXPECT_EQ(total_, 0);
  EXPECT_EQ(Dump(), before);
}

TEST_F(PricingProjectImport, MissingFolderIsTheFormatError) {
  EXPECT_FALSE(OpenGCFXFile(files_.path() + QStringLiteral("/none"), kContract, 1, true, total_));
  EXPECT_EQ(total_, 0);
  EXPECT_TRUE(ShownWith("文件格式错误。请选择正确的计价文件！", 3));
}

TEST_F(PricingProjectImport, ADamagedGridImportsItsRowsBeforeTheDamageAndWarnsOnce) {
  PricingProjectBuilder b = SmallProject();
  ASSERT_TRUE(b.Write(files_.path() + QStringLiteral("/d")));
  const QString path = b.GridPath(files_.path() + QStringLiteral("/d"), 5, 0);
  QFile grid(path);
  ASSERT_TRUE(grid.open(QIODevice::ReadWrite));
  // The last row's last cell: its text length reads negative.
  ASSERT_TRUE(grid.seek(grid.size() - 12));
  grid.write(QByteArray(12, '\xff'));
  grid.close();
  ASSERT_TRUE(OpenGCFXFile(files_.path() + QStringLiteral("/d"), kContract, 1, true, total_));
  EXPECT_EQ(Column("SELECT Name FROM CJZXMXX WHERE DataID <> ''"), QStringList{"工程名称"});
  int warnings = 0;
  for (const auto& box : shown_)
    if (box.text.startsWith(QStringLiteral("读对应文件失败"))) {
      ++warnings;
      EXPECT_EQ(box.kind, 4);
      EXPECT_TRUE(box.text.contains(path)) << box.text.toStdString();
    }
  EXPECT_EQ(warnings, 1);
}

}  // namespace

namespace {

// Flips bytes of, or truncates, one member of the small project, chosen by a fixed seed, and
// imports it: each ends in a clean success or failure, and a failure leaves nothing staged.
TEST_F(PricingProjectImport, DamagedMembersEndInACleanAnswer) {
  const QString clean = files_.path() + QStringLiteral("/clean");
  ASSERT_TRUE(SmallProject().Write(clean));
  QStringList members;
  for (const QString& member : {"Config", "Audit", "1/Tree", "1/SysData", "1/5/1001", "1/5/1002", "1/5/1003", "1/5/1005",
                                "1/7/2001", "1/9/3001", "1/9/3010", "1/9/3003", "1/9/3004", "1/9/3005", "1/9/3007", "1/9/3014"})
    members << member;
  quint32 seed = 12345;
  const auto next = [&seed](quint32 bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  };
  // One project, each round damaging one member and putting it back afterwards (each round is a
  // whole import; the members' readers alone are fuzzed).
  const QString root = files_.path() + QStringLiteral("/z");
  ASSERT_TRUE(SmallProject().Write(root));
  QMap<QString, QByteArray> originals;
  for (const QString& member : members) originals.insert(member, testsupport::FileBytes(root + QLatin1Char('/') + member));
  const auto put = [&root](const QString& member, const QByteArray& bytes) {
    QFile file(root + QLatin1Char('/') + member);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
  };
  for (int round = 0; round < 600; ++round) {
    const QString member = members[next(quint32(members.size()))];
    QByteArray bytes = originals.value(member);
    if (next(3) == 0) {
      bytes.truncate(next(quint32(bytes.size())));
    } else {
      for (quint32 flips = 1 + next(4); flips > 0 && !bytes.isEmpty(); --flips)
        bytes[next(quint32(bytes.size()))] = char(next(256));
    }
    ASSERT_TRUE(put(member, bytes));
    SCOPED_TRACE(member.toStdString() + " round " + std::to_string(round));
    total_ = -1;
    const bool imported = OpenGCFXFile(root, kContract, 1, true, total_);
    if (!imported) {
      EXPECT_EQ(total_, 0);
    }
    EXPECT_EQ(Count("CJZTree", "IsDel = 2"), 0);
    ASSERT_TRUE(put(member, originals.value(member)));
    if (HasFailure()) break;
  }
}

}  // namespace

TEST_F(PricingProjectImport, BillItemsLandAsATreeWithTheirKinds) {
  ASSERT_TRUE(Import(SmallProject()));
  // Rows: DataID|Parent|PID|ProID|Code|Name|GGXH|Unit|GCL|QDID|AutoID|SonCount|SLJSFS. The subtotal,
  // the assessment measure and the nameless row are not imported; the priced item under the bill
  // item becomes a quota; the quota measure hangs under the bill item with quantity 1 and unit 项.
  EXPECT_EQ(Column("SELECT DataID||'|'||Parent||'|'||PID||'|'||ProID||'|'||Code||'|'||Name||'|'||GGXH||'|'||Unit||'|'||"
                   "GCL||'|'||QDID||'|'||AutoID||'|'||SonCount||'|'||SLJSFS FROM CJZDWFBFX WHERE IsDel = 0 ORDER BY DataID"),
            (QStringList{"00000001||-1|0|A|土石方工程|||0.0|-1|2|1|",
                         "0000000100000001|00000001|2|1|010101001|挖土方||m3|10.0|3|3|3|",
                         "000000010000000100000001|0000000100000001|3|2|AA0001|人工挖土||m3|10.0|3|4|1|",
                         "00000001000000010000000100000001|000000010000000100000001|4|3|C001|钢筋|Φ10|t|0.5|5|6|0|2",
                         "000000010000000100000002|0000000100000001|3|2||计算项|||1.0|5|5|0|",
                         "000000010000000100000003|0000000100000001|3|2||脚手架||项|1.0|-1|7|0|"}));
  // Each child's GUIDB is its parent's key.
  EXPECT_EQ(Count("CJZDWFBFX c", "IsDel = 0 AND Parent <> '' AND NOT EXISTS (SELECT 1 FROM CJZDWFBFX p WHERE "
                                 "p.GUIDA = c.GUIDB AND p.DataID = c.Parent AND p.IsDel = 0)"),
            0);
  // The division carries its subtotal's amounts; the bill item its labour adjustment, library,
  // provisional unit price, marker and the text before 【; the quota its library code.
  EXPECT_EQ(Column("SELECT DataID||'|'||ZHHJ||'|'||RGFHJ||'|'||ZGHJ||'|'||ZGDJ||'|'||RGFTZFL||'|'||RGFTZDJ||'|'||RGFTZHJ||'|'||"
                   "DJGCWJ||'|'||CLBJJ||'|'||QDLB||'|'||DEKBM||'|'||ProType FROM CJZDWFBFX WHERE IsDel = 0 AND ProID IN (0, 1) "
                   "OR Code = 'AA0001' ORDER BY DataID"),
            (QStringList{"00000001|800.0|120.0|60.0|0.0|0.0|0.0|0.0||0|||一号楼\\建筑",
                         "0000000100000001|500.0|80.0|50.0|5.0|10.0|2.5|25.0|单价|1|GB50500-2013||一号楼\\建筑",
                         "000000010000000100000001|300.0|60.0|0.0|0.0|0.0|0.0|0.0||0||JZZS2015|一号楼\\建筑"}));
  // The row's copy keeps its cells by field number.
  const QString bill = Scalar("SELECT d.GCFX_RowData FROM GCFX_FileData d JOIN CJZDWFBFX b ON b.GUIDA = d.GCFX_RowGUID "
                              "WHERE b.Code = '010101001' AND d.GCFX_FileType = 'File3003'").toString();
  EXPECT_TRUE(bill.contains(QStringLiteral("\"2001\":{\"Text\":\"[10]\",\"Notes\":\"\"}"))) << qPrintable(bill);
}

// Every grid of a unit project is read before any row is written: a row's copy still names the
// member of its own grid, not the one read last.
TEST_F(PricingProjectImport, EachRowsCopyNamesTheGridItCameFrom) {
  ASSERT_TRUE(Import(SmallProject()));
  const struct {
    const char* table;
    const char* fileType;
  } cases[] = {{"CJZDWGCXX", "File3001"},   {"CJZDWFBFX", "File3003"},    {"CJZDWZJCSXM", "File3004"},
               {"CJZDWDJCSXM", "File3004"}, {"CJZDWQTXM_QT", "File3005"}, {"CJZDWGLJHZ", "File3007"},
               {"CJZDWJGZSCE", "File3014"}};
  for (const auto& c : cases) {
    const QString joined = QStringLiteral("%1 t JOIN GCFX_FileData d ON d.GCFX_RowGUID = t.GUIDA").arg(c.table);
    EXPECT_GT(Count(joined, QStringLiteral("d.GCFX_FileType = '%1'").arg(c.fileType)), 0) << c.table;
    EXPECT_EQ(Column(QStringLiteral("SELECT DISTINCT d.GCFX_FileType FROM %1").arg(joined)), QStringList{c.fileType}) << c.table;
  }
}

TEST_F(PricingProjectImport, BillRowsCountInTheUnitProjectsCounter) {
  ASSERT_TRUE(Import(SmallProject()));
  const QString unit = Scalar("SELECT GUIDA FROM CJZTree WHERE AutoID = 9 AND IsDel = 0").toString();
  // By kind: all, divisions, bill items, quotas (the priced item and the quota measure among them), resources.
  EXPECT_EQ(Column(QStringLiteral("SELECT ModType||':'||ModCount FROM modCount WHERE TableName = 'CJZDWFBFX' AND GUIDB = '%1' "
                                  "ORDER BY ModType")
                       .arg(unit)),
            (QStringList{"0:6", "1:1", "2:1", "3:3", "4:1"}));
}

TEST_F(PricingProjectImport, LabourAdjustmentIsReadFromThePackedFeeText) {
  struct Case {
    const char* text;
    double quantity, rate, price, amount;
  };
  // Each field starts with a value whose length the field before gives; the price takes one
  // character more than its length says; a field counts only when a separator closes it.
  const Case cases[] = {
      {"地区人工费调整1|x|人工费调整4|abcd3|10%2|2.5|尾", 10, 10, 2.5, 25},
      {"人工费调整2|ab4|3.5%3|1.255|", 2, 3.5, 1.25, 2.5},
      {"xxxxx4|abcd3|10%2|2.5|", 4, 10, 2.5, 10},  // no key: read from the start
      {"人工费调整2|ab4|3.5%3|1.255", 2, 3.5, 0, 0},
      {"", 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TFBFX row;
    row.Values[QStringLiteral("GCL")] = c.quantity;
    TFBFXClass::ParseLabourAdjust(row, QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(row.Number(QStringLiteral("RGFTZFL")), c.rate) << c.text;
    EXPECT_DOUBLE_EQ(row.Number(QStringLiteral("RGFTZDJ")), c.price) << c.text;
    EXPECT_DOUBLE_EQ(row.Number(QStringLiteral("RGFTZHJ")), c.amount) << c.text;
  }
}

TEST_F(PricingProjectImport, MeasuresGoToTheTableOfTheirClass) {
  ASSERT_TRUE(Import(SmallProject()));
  const QString columns = QStringLiteral(
      "SELECT DataID||'|'||Parent||'|'||PID||'|'||ProID||'|'||CSType||'|'||Name||'|'||Unit||'|'||GCL||'|'||QDID||'|'||"
      "AutoID||'|'||SonCount||'|'||AFLJQ||'|'||QDLB||'|'||DEKCode FROM %1 WHERE IsDel = 0 ORDER BY DataID");
  // Total-price measures: the rate-based item under the safety bill item stays a row of kind 2; the
  // one under the night-work bill item is folded into it and leaves no row of its own.
  EXPECT_EQ(Column(columns.arg("CJZDWZJCSXM")),
            (QStringList{"00000001||0|0|1|一、总价措施项目||0.0|-1|2|2|0||",
                         "0000000100000001|00000001|2|1|1|安全文明施工费|项|1.0|3|3|1|0|GB50500-2013|",
                         "000000010000000100000001|0000000100000001|3|2|1|环境保护|项|1.0|3|4|0|1||ZBDE",
                         "0000000100000002|00000001|2|1|1|夜间施工|项|1.0|5|5|1|1|GB50500-2013|"}));
  // Unit-price measures: the quota measure hangs under the bill item (QDID 0); the rate-based item
  // under the bill item is a quota that keeps its bill library; the sub-division without a heading
  // and its rate-based item take the class of the division above.
  EXPECT_EQ(Column(columns.arg("CJZDWDJCSXM")),
            (QStringList{"00000002||0|0|2|二、单价措施项目||0.0|5|7|2|0||",
                         "0000000200000001|00000002|7|1|2|脚手架|m2|100.0|8|8|3|0|GB50500-2013|",
                         "000000020000000100000001|0000000200000001|8|2|2|搭设|m2|100.0|8|9|0|0||JZZS2015",
                         "000000020000000100000002|0000000200000001|8|2|2|垂直运输||0.0|0|0|0|0||",
                         "000000020000000100000003|0000000200000001|8|2|2|超高降效|项|1.0|11|11|0|1|ZBQD|",
                         "0000000200000002|00000002|7|0|2|小节||0.0|11|12|1|0||",
                         "000000020000000200000001|0000000200000002|12|1|2|其他|项|1.0|13|13|0|1|ZBQD|"}));
  // The fee basis from the packed cell, or derived from the quantity text with the row's amount; the
  // rate from the unit cell (3.5% and 5‰).
  EXPECT_EQ(Column("SELECT Name||'|'||QFJSBDS||'|'||QFJSBDS_ZhongWen||'|'||QFJSSM||'|'||QFJSMoney||'|'||FL FROM CJZDWZJCSXM "
                   "WHERE AFLJQ = 1 ORDER BY DataID"),
            (QStringList{"环境保护|FBFXGCF|分部分项清单合计|说明|12.0|3.5", "夜间施工|FBFXGCF|分部分项清单合计||40.0|0.5"}));
  // The folded item and the assessment measure keep their copies apart from the tables.
  EXPECT_EQ(Count("GCFX_FileData", "GCFX_FileType = 'File3004' AND GCFX_RowData LIKE '%夜间施工增加费%'"), 1);
  EXPECT_EQ(Count("GCFX_FileData", "GCFX_FileType = 'File3004' AND GCFX_RowData LIKE '%评估%'"), 0);
  // Each class counts in its own counter.
  EXPECT_EQ(Column("SELECT TableName||':'||ModType||':'||ModCount FROM modCount WHERE TableName LIKE 'CJZDW%CSXM' AND "
                   "ModCount <> 0 ORDER BY TableName DESC, ModType"),
            (QStringList{"CJZDWZJCSXM:0:5", "CJZDWZJCSXM:1:1", "CJZDWZJCSXM:2:2", "CJZDWZJCSXM:3:2", "CJZDWDJCSXM:0:7",
                         "CJZDWDJCSXM:1:2", "CJZDWDJCSXM:2:2", "CJZDWDJCSXM:3:3"}));
}

TEST(MeasureClasses, DivisionHeadingsDecideTheClass) {
  const struct {
    const char* name;
    int measureClass;
  } cases[] = {
      {"一、总价措施项目", 1},           {"二、单价措施项目", 2},   {"措施项目清单一", 1}, {"措施项目清单二", 2},
      {"措施项目清单二（总价措施）", 2}, {"土石方工程", 0},         {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TDWCSXMClass::MeasureClassOfName(QString::fromUtf8(c.name)), c.measureClass) << c.name;
}

TEST_F(PricingProjectImport, OtherItemsGoToTheTableOfTheirCategory) {
  ASSERT_TRUE(Import(SmallProject()));
  EXPECT_EQ(Column("SELECT PXH||'|'||Name||'|'||Money||'|'||FYLB||'|'||DataID FROM CJZDWQTXM_QT"),
            QStringList{"1|检验费|100.0|1009|0000000200000001"});
  // A provisional sum priced by rate gets the unit 项; the four tables without GUIDB leave it unset.
  EXPECT_EQ(Column("SELECT Name||'|'||Unit||'|'||Money||'|'||DataID||'|'||ifnull(GUIDB,'null') FROM CJZDWQTXM_ZLJE"),
            QStringList{"不可预见费|项|5000.0|000000010000000100000001|null"});
  EXPECT_EQ(Column("SELECT ZBCode||'|'||Name||'|'||GCNR||'|'||ZGMoney FROM CJZDWQTXM_GCZGJ"),
            QStringList{"Z1|幕墙|幕墙工程|80000.0"});
  // Day work: the labour heading is a row of kind 0 and every item one of kind 1; an item keeps
  // its code with rate 100, a rate-priced one loses it and takes its unit's rate; under a user
  // heading the parent key is left empty; the subtotal is not imported.
  EXPECT_EQ(Column("SELECT PID||'|'||ProID||'|'||ZBCode||'|'||Name||'|'||Unit||'|'||ZDSL||'|'||ZDHJ||'|'||FL FROM CJZDWQTXM_JRG "
                   "ORDER BY DataID"),
            (QStringList{"5|0||人工||0.0|0.0|100.0", "6|1|R01|木工|工日|10.0|3000.0|100.0", "6|1||管理费|10%|0.0|300.0|10.0",
                         "10|1|M01|水泥|t|2.0|600.0|100.0"}));
  EXPECT_EQ(Column("SELECT j.Name FROM CJZDWQTXM_JRG j JOIN CJZDWQTXM_JRG p ON p.GUIDA = j.GUIDB AND p.DataID = j.Parent "
                   "ORDER BY j.DataID"),
            (QStringList{"木工", "管理费"}));
  EXPECT_EQ(Scalar("SELECT GUIDB FROM CJZDWQTXM_JRG WHERE Name = '水泥'").toString(), QString());
  EXPECT_EQ(Column("SELECT ZBCode||'|'||Name||'|'||Money||'|'||FWNR||'|'||XMJZ FROM CJZDWQTXM_ZCBFWF"),
            QStringList{"F1|总包服务|2000.0|协调|2000"});
  // Headings keep only their copies; the subtotal and the nameless row have none.
  EXPECT_EQ(Count("GCFX_FileData", "GCFX_FileType = 'File3005'"), 15);
}

TEST_F(PricingProjectImport, ResourcesMergeAndGoToTheTablesTheirFlagsName) {
  ASSERT_TRUE(Import(SmallProject(), false));
  // The second row of one resource at one quota price is merged into the first and kept staged as
  // deleted; another quota price is another resource; the nameless row takes no number.
  EXPECT_EQ(Column("SELECT AutoID||'|'||DataID||'|'||IsDel||'|'||Code||'|'||Name||'|'||GGXH||'|'||SL||'|'||DEJ||'|'||JSLB||'|'||"
                   "IsJGCL||'|'||ZGCL||'|'||DJBYMSHZ FROM CJZDWGLJHZ ORDER BY AutoID"),
            (QStringList{"0|00000000|2|R001|综合工日||10.0|50.0|1|0|0|1", "1|00000001|2|C001|钢筋|HRB400|15.0|4000.0|4|1|0|1",
                         "2|00000002|-2|C001|钢筋|HRB400|5.0|4000.0|4|1|0|1", "3|00000003|2|C001|钢筋|HRB400|1.0|4100.0|4|1|0|1",
                         "4|00000004|2|C002|水泥||2.0|300.0|2|1|1|1"}));
  // Owner-supplied rows carry their own delivery text only (none for 水泥).
  EXPECT_EQ(Column("SELECT AutoID||'|'||GLCLCode||'|'||CLName||'|'||SL||'|'||Price||'|'||JHFS FROM CJZDWFBRTGCLJSB ORDER BY AutoID"),
            (QStringList{"1|C001|钢筋|15.0|4200.0|自提", "2|C001|钢筋|5.0|4200.0|自提", "3|C001|钢筋|1.0|4200.0|自提", "4|C002|水泥|2.0|320.0|"}));
  EXPECT_EQ(Column("SELECT GLCLCode||'|'||CLMC||'|'||SL||'|'||TBPrice FROM CJZDWZZXXCE"), QStringList{"C002|水泥|2.0|320.0"});
  EXPECT_EQ(Column("SELECT CLCode||'|'||Name||'|'||ZGSL||'|'||ZGDJ||'|'||ZGHJ FROM CJZDWQTXM_ZGJ"), QStringList{"C002|水泥|2.0|320.0|640.0"});
}

TEST_F(PricingProjectImport, PriceIndexRowsKeepTheirGridPosition) {
  ASSERT_TRUE(Import(SmallProject()));
  EXPECT_EQ(Column("SELECT AutoID||'|'||DataID||'|'||CLMC||'|'||GGXH||'|'||Unit||'|'||BZQZ||'|'||JBJGZS||'|'||XHJGZS "
                   "FROM CJZDWJGZSCE ORDER BY AutoID"),
            (QStringList{"1|00000001|钢材|Φ12|t|0.2|4000.0|4100.0", "3|00000003|水泥||t|0.1|0.0|0.0"}));
}

TEST_F(PricingProjectImport, APriceIndexThatIsNoNumberFailsTheImport) {
  const QStringList empty = Dump();
  for (int position : {3, 4}) {
    PricingProjectBuilder b = SmallProject();
    b.Node(9).Grids[33].Rows[0].Cells[position].Text = QStringLiteral("4千");
    total_ = -1;
    shown_.clear();
    EXPECT_FALSE(Import(b));
    EXPECT_EQ(total_, 0);
    EXPECT_TRUE(ShownWith("导入失败！\r错误原因：", 3));
    EXPECT_EQ(Dump(), empty);
  }
}
