// Bill items of a bill file for other modules' choosers, and cleared quantities taken from another
// bill file into a contract bill.
#include "tests/app/contract/CJZTestUtil.h"

#include "app/contract/uCJZBillFile.h"
#include "app/contract/uCJZClearedQuantities.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uAnnexRows.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/import/PricingProjectBuilder.h"

#include <QDirIterator>
#include <QScopeGuard>

using namespace cjztest;

namespace {

using FT = db::FieldType;

void Define(db::MemTable& t, const QList<QPair<QString, FT>>& fields) {
  // All columns have to be defined before CreateDataSet builds the table from them.
  for (const auto& [name, type] : fields) t.AddFieldDef(name, type);
  t.CreateDataSet();
}

El Section(const char* name, QList<El> kids) { return El(QString::fromUtf8(name), {}, kids); }

// A unit with one division holding one bill item, and one measure whose code is the item's with an
// M added. The same measure goes into both measure tables. Quantity 2 at price 3.5 is what the
// tests expect to find as amount 7.
El UnitWithSections(const QString& name, const QString& code) {
  El measure(QStringLiteral("措施清单项目"), {{QStringLiteral("项目编码"), code + "M"}, {QStringLiteral("项目名称"), QStringLiteral("脚手架")},
                                             {QStringLiteral("工程量"), QStringLiteral("1")}});
  return UnitDocument(name, {Section("分部分项清单", {El(QStringLiteral("清单分部"), {{QStringLiteral("项目编码"), QStringLiteral("01")}, {QStringLiteral("项目名称"), QStringLiteral("土方")}},
                                                      {BillItem(code, "挖土", "m3", "2", "3.5", "0")})}),
                             El(QStringLiteral("措施项目清单"), {}, {Section("总价措施清单表", {measure}), Section("单价措施清单表", {measure})})});
}

// The two tables stand for those a calling module passes in: tree_ takes the project structure and
// list_ the bill rows. They have only the columns defined here, and tree_ has none for a deletion
// mark, which the test of repeated imports depends on.
class CJZBillFileTest : public CJZReaderTest {
 protected:
  void SetUp() override {
    CJZReaderTest::SetUp();
    Define(tree_, {{"AutoID", FT::Integer}, {"GUIDA", FT::Text}, {"GUIDB", FT::Text}, {"GUIDD", FT::Text}, {"Name", FT::Text},
                   {"DataID", FT::Text}, {"Parent", FT::Text}, {"Leve", FT::Integer}, {"PID", FT::Integer}, {"SonCount", FT::Integer}});
    Define(list_, {{"AutoID", FT::Integer}, {"GUIDA", FT::Text}, {"GUIDB", FT::Text}, {"GUIDD", FT::Text}, {"ProID", FT::Integer},
                   {"Name", FT::Text}, {"Code", FT::Text}, {"DataID", FT::Text}, {"PID", FT::Integer}, {"QDType", FT::Integer},
                   {"ZHHJ", FT::Float}, {"Money", FT::Float}, {"QDID", FT::Integer}, {"YSGCL", FT::Text}});
    // The module name becomes part of the path below the annex root, as the annex test further
    // down shows with 计量管理/系统文件夹.
    files_.ModuleName = QStringLiteral("计量管理");
  }

  db::MemTable tree_, list_;
  TCJZBillFiles files_;
};

}  // namespace

TEST_F(CJZBillFileTest, SectionsAreNumberedAcrossTheUnitsOfOneNodeAndAgainForTheNext) {
  // D.xml is named in the structure but never written. Its unit 缺失 still gets a tree row, number
  // 7, but no sections in list_, and the import succeeds.
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(QStringLiteral("6"), QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单项工程"), QStringLiteral("一号楼"), QStringLiteral("DX1.xml"),
                                          {Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("A.xml")),
                                           Node(QStringLiteral("单位工程"), QStringLiteral("安装"), QStringLiteral("B.xml"))}),
                                     Node(QStringLiteral("单项工程"), QStringLiteral("二号楼"), QStringLiteral("DX2.xml"),
                                          {Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("C.xml")),
                                           Node(QStringLiteral("单位工程"), QStringLiteral("缺失"), QStringLiteral("D.xml"))})})));
  Pkg().Write(QStringLiteral("A.xml"), UnitWithSections(QStringLiteral("土建"), QStringLiteral("A1")));
  Pkg().Write(QStringLiteral("B.xml"), UnitWithSections(QStringLiteral("安装"), QStringLiteral("B1")));
  Pkg().Write(QStringLiteral("C.xml"), UnitWithSections(QStringLiteral("土建"), QStringLiteral("C1")));
  ASSERT_TRUE(files_.ImportCJZ(tree_, list_, QStringLiteral("{HT}"), Pkg().Folder()));
  // DataID grows by eight digits per level: 一号楼 is 0000000100000001 and its second unit 安装 adds
  // 00000002. PID is the AutoID of the parent row, so units 6 and 7 point to 5, and a row without
  // children has SonCount 0.
  EXPECT_EQ(Rows(tree_, "AutoID,Name,DataID,Leve,PID,SonCount,GUIDB"),
            QStringList({"1|学校|00000001|1||2|{HT}", "2|一号楼|0000000100000001|2|1|2|{HT}",
                         "3|土建|000000010000000100000001|3|2|0|{HT}", "4|安装|000000010000000100000002|3|2|0|{HT}",
                         "5|二号楼|0000000100000002|2|1|2|{HT}", "6|土建|000000010000000200000001|3|5|0|{HT}",
                         "7|缺失|000000010000000200000002|3|5|0|{HT}"}));
  // Each unit brings three sections. 一号楼 has two units, so its sections run from 1 to 6; 二号楼
  // starts again at 1. ProID is -1 for a section, 0 for a division and 1 for an item.
  EXPECT_EQ(Rows(list_, "DataID,ProID,QDType,Code", " ProID = -1"),
            QStringList({"00000001|-1|1|", "00000002|-1|2|", "00000003|-1|3|", "00000004|-1|1|", "00000005|-1|2|",
                         "00000006|-1|3|", "00000001|-1|1|", "00000002|-1|2|", "00000003|-1|3|"}));
  // Items below their division, measures counted as bill items (the last of them is the current
  // item of the next division); an item's amount from quantity × price.
  EXPECT_EQ(Rows(list_, "AutoID,PID,DataID,ProID,Code,ZHHJ,Money,QDID,YSGCL", " QDType = 1 And ProID >= 0"),
            QStringList({"2|1|0000000100000001|0|01|||1|", "3|2|000000010000000100000001|1|A1|7|7|3|2",
                         "5|4|0000000400000001|0|01|||2|", "6|5|000000040000000100000001|1|B1|7|7|6|2",
                         "8|7|0000000100000001|0|01|||4|", "9|8|000000010000000100000001|1|C1|7|7|9|2"}));
  // Measures have no division above them, so no row with ProID 0 appears for this type.
  EXPECT_EQ(Rows(list_, "ProID,Code", " QDType = 2 And ProID >= 0"), QStringList({"1|A1M", "1|B1M", "1|C1M"}));
  // A division's and an item's parent key is its parent row's.
  EXPECT_EQ(Rows(list_, "GUIDD", " Code = 'A1'"), Rows(list_, "GUIDA", " AutoID = 2 And QDType = 1"));
}

TEST_F(CJZBillFileTest, DataTypesAndAPackageWithoutStructure) {
  for (const QString& type : {QStringLiteral("4"), QStringLiteral("6")}) {
    // NewPackage makes Pkg() refer to a fresh package, so no file of the previous pass is left in
    // it. A project without any structure counts as read.
    NewPackage().Write(QStringLiteral("Project"), ProjectRoot(type, QStringLiteral("学校"), El()));
    EXPECT_TRUE(files_.ImportCJZ(tree_, list_, QStringLiteral("{HT}"), Pkg().Folder()));
  }
  // Rows of an earlier build are marked removed where the caller's table can say so; this one
  // cannot, so they stay; the newest build is the last project row.
  EXPECT_EQ(Rows(tree_, "AutoID,SonCount,Leve"), QStringList({"1|0|1", "1|0|1"}));
  NewPackage().Write(QStringLiteral("Project"), ProjectRoot(QStringLiteral("3"), QStringLiteral("学校"), El()));
  EXPECT_FALSE(files_.ImportCJZ(tree_, list_, QStringLiteral("{HT}"), Pkg().Folder()));
  // The wrong type is told in two ways, by the message and by FOpenResult, so a caller can tell it
  // from other failures.
  EXPECT_EQ(files_.FOpenResult, 2);
  EXPECT_EQ(Texts(), QStringList({CJZWrongTypeText}));
  EXPECT_EQ(shown_.back().second, 4);
  // No "Project": false without a message.
  NewPackage();
  EXPECT_FALSE(files_.ImportCJZ(tree_, list_, QStringLiteral("{HT}"), Pkg().Folder()));
  // The count is still 1 from the wrong type above, so the missing "Project" added no message.
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(CJZBillFileTest, AChosenPackageIsUnpackedIntoAWorkFolderThatNeverOutlivesTheCall) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(QStringLiteral("4"), QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("A.xml"))})));
  Pkg().Write(QStringLiteral("A.xml"), UnitWithSections(QStringLiteral("土建"), QStringLiteral("A1")));
  const QString archive = scratch_.filePath(QStringLiteral("清单.CJZ"));
  // The archive is kept outside the annex root, so the search for leftover files below does not
  // count it.
  Pkg().Zip(archive);
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({archive}));
  QString chosen;
  // The path chosen in the dialog comes back through the third parameter. The null pointer at the
  // end means there is no annex list, so nothing is stored as an annex.
  ASSERT_TRUE(files_.SelectBillFile(tree_, list_, chosen, 1, QStringLiteral("{HT}"), nullptr));
  EXPECT_EQ(chosen, archive);
  // One row for the project and one for its single unit.
  EXPECT_EQ(tree_.RecordCount(), 2);
  EXPECT_EQ(Rows(list_, "Code", " ProID = 1 And QDType = 1"), QStringList({"A1"}));
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  EXPECT_TRUE(dialogs.Requests()[0].filter.contains(QStringLiteral("*.CJZ")));
  // Only the folders the work folder was made in are left, empty.
  QStringList files;
  // Only files are looked for, in all subfolders, so empty folders do not fail the test.
  for (QDirIterator it(annex_.Root(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
  EXPECT_TRUE(files.isEmpty()) << files.join(",").toStdString();
  EXPECT_TRUE(QFile::exists(archive));
  // Cancelled: nothing is read.
  dialogs.Push(widgets::DialogAnswer::Cancel());
  EXPECT_FALSE(files_.ImportBillFile(tree_, list_, 1, QStringLiteral("{HT}"), nullptr));
}

// A chosen file that does not unpack, cut short or not an archive at all, is told and builds nothing.
TEST_F(CJZBillFileTest, AChosenFileThatDoesNotUnpackIsTold) {
  contracttest::ProgramFolderScope program;
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(QStringLiteral("4"), QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("A.xml"))})));
  Pkg().Write(QStringLiteral("A.xml"), UnitWithSections(QStringLiteral("土建"), QStringLiteral("A1")));
  const QString good = scratch_.filePath(QStringLiteral("good.zip"));
  Pkg().Zip(good);
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  // A zip archive keeps its directory at the end, so the first half of a good archive has lost it.
  // This gives a file that starts like an archive but cannot be unpacked.
  const QByteArray bytes = in.readAll();
  struct TCase {
    int kind;
    QByteArray content;
    QString told;
  };
  // The kind decides both the suffix of the damaged file and the text shown: kind 1 asks for a CJZ
  // file, kind 2 for a pricing file.
  const TCase cases[] = {{1, bytes.left(bytes.size() / 2), QStringLiteral("文件格式错误。请导入正确的CJZ文件！")},
                         {1, "not an archive", QStringLiteral("文件格式错误。请导入正确的CJZ文件！")},
                         {2, bytes.left(bytes.size() / 2), QStringLiteral("文件格式错误。请导入正确的计价文件！")}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const QString damaged = scratch_.filePath(c.kind == 1 ? QStringLiteral("坏.CJZ") : QStringLiteral("坏.GCFX"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.content);
    // Closing writes the buffered bytes out; otherwise the import could read an empty or shorter
    // file than the case describes.
    out.close();
    shown_.clear();
    // A hook of its own for each pass, so an answer that was not used cannot reach the next case.
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Files({damaged}));
    EXPECT_FALSE(files_.ImportBillFile(tree_, list_, c.kind, QStringLiteral("{HT}"), nullptr));
    EXPECT_EQ(shown_, (std::vector<contracttest::Shown>{{c.told, 3}}));
    // Both tables must still be empty: the unpacking has to succeed before the first row is added.
    EXPECT_EQ(tree_.RecordCount(), 0);
    EXPECT_EQ(list_.RecordCount(), 0);
  }
}

// ---- cleared quantities -----------------------------------------------------------------------

namespace {

// A unit with bill items directly in their section, without divisions, and the given measures in
// the unit-price table only.
El ClearedUnit(const QString& name, QList<El> items, QList<El> measures = {}) {
  return UnitDocument(name, {Section("分部分项清单", items),
                             El(QStringLiteral("措施项目清单"), {}, {Section("单价措施清单表", measures)})});
}

}  // namespace

TEST_F(CJZBillFileTest, ClearedQuantitiesGoToTheFirstUnusedEqualItemOfTheSameUnitPath) {
  // The contract bill: two equal items and one measure in 一号楼\土建, one item in 一号楼\安装.
  El measure(QStringLiteral("措施清单项目"), {{QStringLiteral("项目编码"), QStringLiteral("M1")}, {QStringLiteral("项目名称"), QStringLiteral("脚手架")},
                                             {QStringLiteral("计量单位"), QStringLiteral("项")}, {QStringLiteral("工程量"), QStringLiteral("1")}});
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(QStringLiteral("4"), QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单项工程"), QStringLiteral("一号楼"), QStringLiteral("DX1.xml"),
                                          {Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("A.xml")),
                                           Node(QStringLiteral("单位工程"), QStringLiteral("安装"), QStringLiteral("B.xml"))})})));
  Pkg().Write(QStringLiteral("A.xml"), ClearedUnit(QStringLiteral("土建"), {BillItem("01", "挖土", "m3", "10", "1", "1"),
                                                                            BillItem("01", "挖土", "m3", "20", "1", "1")},
                                                   {measure}));
  Pkg().Write(QStringLiteral("B.xml"), ClearedUnit(QStringLiteral("安装"), {BillItem("01", "挖土", "m3", "5", "1", "1")}));
  // Reads the contract bill into data_. This must come before NewPackage, because the cleared
  // quantities are applied to the rows already there.
  ASSERT_TRUE(Read());

  // The cleared file: the two equal items in file order, the measure in the bill items (other
  // section: no match), and 安装 under another single-project name (no match).
  El clearedMeasure = measure;
  // Index 3 is the quantity 工程量 in the attribute list above, so reordering that list would change
  // another attribute here. The copy leaves the contract's own measure at 1.
  clearedMeasure.attrs[3].second = QStringLiteral("9");
  NewPackage().Write(QStringLiteral("Project"),
                     ProjectRoot(QStringLiteral("6"), QStringLiteral("学校"),
                                 Structure({Node(QStringLiteral("单项工程"), QStringLiteral("一号楼"), QStringLiteral("DX1.xml"),
                                                 {Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("a.xml"))}),
                                            Node(QStringLiteral("单项工程"), QStringLiteral("二号楼"), QStringLiteral("DX2.xml"),
                                                 {Node(QStringLiteral("单位工程"), QStringLiteral("安装"), QStringLiteral("b.xml"))})})));
  Pkg().Write(QStringLiteral("a.xml"),
              ClearedUnit(QStringLiteral("土建"), {BillItem("01", "挖土", "m3", "11.23456", "1", "1"), BillItem("01", "挖土", "m3", "22", "1", "1"),
                                                   BillItem("01", "挖土", "m3", "33", "1", "1"), clearedMeasure}));
  Pkg().Write(QStringLiteral("b.xml"), ClearedUnit(QStringLiteral("安装"), {BillItem("01", "挖土", "m3", "55", "1", "1")}));
  TCJZClearedQuantities cleared(data_);
  ASSERT_TRUE(cleared.ReadClearedQuantitiesCJZ(Pkg().Folder()));
  // The first cleared item goes to the first equal row, 11.23456 rounded to 11.235, and the
  // second, 22, to the next, because a row that has been given a quantity is not used again. The
  // third, 33, finds no row left. The item of 安装 stays empty, since the cleared file has that unit
  // under 二号楼.
  EXPECT_EQ(Rows(data_.qryDWFBFX, "GCL,QBGCL", " ProID = 1"), QStringList({"10|11.235", "20|22", "5|"}));
  EXPECT_EQ(Rows(data_.qryDWDJCSXM, "Code,QBGCL", " ProID = 1"), QStringList({"M1|"}));
  // IsApply shows for each cleared item whether it found a row: the two matched items have 1,
  // while the surplus item, the measure in the wrong section and the item under another path have
  // 0.
  EXPECT_EQ(Rows(cleared.kmtQBFBFX, "JdPath,IsApply"),
            QStringList({"一号楼\\土建|1", "一号楼\\土建|1", "一号楼\\土建|0", "一号楼\\土建|0", "二号楼\\安装|0"}));
}

TEST_F(CJZBillFileTest, ClearedQuantitiesRefuseAFolderWithoutProjectAndAWrongType) {
  TCJZClearedQuantities cleared(data_);
  // The package is still empty here, so this is the case without a "Project". It is told, unlike
  // in the bill file import, which returns false silently.
  EXPECT_FALSE(cleared.ReadClearedQuantitiesCJZ(Pkg().Folder()));
  NewPackage().Write(QStringLiteral("Project"), ProjectRoot(QStringLiteral("5"), QStringLiteral("学校"), El()));
  EXPECT_FALSE(cleared.ReadClearedQuantitiesCJZ(Pkg().Folder()));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0], std::make_pair(QStringLiteral("文件格式错误。请选择正确的GCFX文件或CJZ文件！"), 3));
  EXPECT_EQ(shown_[1], std::make_pair(CJZWrongTypeText, 4));
}

// ---- pricing-project files ----------------------------------------------------------------------

TEST_F(CJZBillFileTest, APricingProjectGivesItsTreeAndClearedQuantitiesThroughThePricingProjectReader) {
  QTemporaryDir pricing;
  // The pricing project is written as an unpacked folder, so no dialog and no archive are involved
  // here.
  ASSERT_TRUE(import_test::SmallProject().Write(pricing.path()));
  ASSERT_TRUE(files_.ImportGCFX(tree_, list_, QStringLiteral("{HT}"), pricing.path()));
  EXPECT_EQ(Rows(tree_, "Name,Leve", " Leve = 3"), QStringList({"建筑|3", "安装|3", "装饰|3"}));
  EXPECT_EQ(Rows(list_, "Name,ProID", " QDType = 1 And ProID = 1"), QStringList({"挖土方|1"}));

  // A contract bill whose unit project has the pricing project's path takes its quantity.
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(QStringLiteral("4"), QStringLiteral("综合楼工程"),
                          Structure({Node(QStringLiteral("单项工程"), QStringLiteral("一号楼"), QStringLiteral("DX1.xml"),
                                          {Node(QStringLiteral("单位工程"), QStringLiteral("建筑"), QStringLiteral("A.xml")),
                                           Node(QStringLiteral("单位工程"), QStringLiteral("安装"), QStringLiteral("B.xml"))})})));
  // Both units hold the same item with the same quantity, so only the unit's path can decide which
  // of them takes the cleared value.
  Pkg().Write(QStringLiteral("A.xml"), UnitDocument(QStringLiteral("建筑"), {Section("分部分项清单", {BillItem("010101001", "挖土方", "m3", "8", "1", "1")})}));
  Pkg().Write(QStringLiteral("B.xml"), UnitDocument(QStringLiteral("安装"), {Section("分部分项清单", {BillItem("010101001", "挖土方", "m3", "8", "1", "1")})}));
  ASSERT_TRUE(Read());
  TCJZClearedQuantities cleared(data_);
  ASSERT_TRUE(cleared.ReadClearedQuantitiesGCFX(pricing.path()));
  // The pricing project has a single bill item, as the list above shows. 建筑 takes its quantity 10
  // beside the contract's 8, and the equal item in 安装 stays empty.
  EXPECT_EQ(Rows(data_.qryDWFBFX, "QBGCL", " ProID = 1"), QStringList({"10", ""}));
}

TEST_F(CJZBillFileTest, WithAnAnnexListTheChosenFileBecomesAnAnnexOfTheContract) {
  const QString savedSystemFolder = AnnexSystemFolderID;
  AnnexSystemFolderID = QStringLiteral("{SYS}-C");
  // The key is shared by the whole program. The guard puts it back even when an ASSERT leaves the
  // test early.
  const auto restore = qScopeGuard([&] { AnnexSystemFolderID = savedSystemFolder; });
  Pkg().Write(QStringLiteral("Project"), ProjectRoot(QStringLiteral("4"), QStringLiteral("学校"), El()));
  const QString archive = scratch_.filePath(QStringLiteral("清单.CJZ"));
  Pkg().Zip(archive);
  TfmBaseForm form;
  form.ModuleName = files_.ModuleName;
  // The query is created by the form, and the form is handed over as AnnexForm below, so the
  // import gets both the list and the form it belongs to.
  db::Query* annexes = form.CreateQuery(QStringLiteral("qryFJ"));
  ASSERT_TRUE(form.OpenSQLData(annexes, QStringLiteral("Select * from ContractFjList Where Source = 7")));
  files_.AnnexForm = &form;
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({archive}));
  ASSERT_TRUE(files_.ImportBillFile(tree_, list_, 1, QStringLiteral("{HT}"), annexes));
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where Source = 7 And GUIDD = '{HT}' And IsDel = 0").toInt(), 1);
  // The stored name is read from the row rather than assumed to be 清单.CJZ, since a stored name may
  // differ from the chosen one.
  const QString stored = Scalar("Select FjNewName From ContractFjList Where Source = 7 And GUIDD = '{HT}'").toString();
  EXPECT_TRUE(QFile::exists(annex_.Path(QStringLiteral("计量管理/系统文件夹/") + stored))) << stored.toStdString();
}

TEST_F(CJZBillFileTest, AClearedPackageChosenByTheUserIsUnpackedAppliedAndItsWorkFolderRemoved) {
  Pkg().Write(QStringLiteral("Project"),
              ProjectRoot(QStringLiteral("4"), QStringLiteral("学校"),
                          Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("A.xml"))})));
  Pkg().Write(QStringLiteral("A.xml"), ClearedUnit(QStringLiteral("土建"), {BillItem("01", "挖土", "m3", "10", "1", "1")}));
  ASSERT_TRUE(Read());
  // The contract's bill is in data_ by now, so a new package with the same project and unit names
  // can serve as the cleared file. Only the quantity differs, 12.5 against 10.
  NewPackage().Write(QStringLiteral("Project"),
                     ProjectRoot(QStringLiteral("4"), QStringLiteral("学校"),
                                 Structure({Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("A.xml"))})));
  Pkg().Write(QStringLiteral("A.xml"), ClearedUnit(QStringLiteral("土建"), {BillItem("01", "挖土", "m3", "12.5", "1", "1")}));
  const QString archive = scratch_.filePath(QStringLiteral("清标.CJZ"));
  Pkg().Zip(archive);
  TCJZClearedQuantities cleared(data_);
  // Set before the import, as the bill file fixture does for its own reader.
  cleared.ModuleName = QStringLiteral("台账管理");
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({archive}));
  ASSERT_TRUE(cleared.ImportClearedQuantities(1));
  EXPECT_EQ(Rows(data_.qryDWFBFX, "QBGCL", " ProID = 1"), QStringList({"12.5"}));
  QStringList files;
  for (QDirIterator it(annex_.Root(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
  // The files were unpacked somewhere before they could be read, so an empty annex root shows that
  // the work folder was cleared after a successful import too.
  EXPECT_TRUE(files.isEmpty()) << files.join(",").toStdString();
  dialogs.Push(widgets::DialogAnswer::Cancel());
  // A cancelled dialog gives false.
  EXPECT_FALSE(cleared.ImportClearedQuantities(1));
}
