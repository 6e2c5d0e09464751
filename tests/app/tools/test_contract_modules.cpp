// The contract's rows in the module trees, the soft deletions that follow a contract out of the
// modules, and the applied marks of ledger rows, on a project made from the template database.
#include <gtest/gtest.h>

#include "ProjectDbTestUtil.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uMeterageCascade.h"
#include "app/tools/uDefine.h"
#include "platform/db/MemTable.h"

namespace {

const QString kA = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}-C");
const QString kB = QStringLiteral("{BBBBBBBB-0000-0000-0000-000000000002}-C");

class ContractModulesTest : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    CreateProjectFromTemplate();
    AddContract(kA, QStringLiteral("一号合同"));
    AddContract(kB, QStringLiteral("二号合同"));
  }
  static void AddContract(const QString& guid, const QString& name) {
    // A contract has a row in both tables under the same GUIDA. The tests of marks and amounts
    // further down read the ContractHTA row, so a contract added to ContractHT alone would not
    // serve them.
    ExecProjectSQLEx("Insert Into ContractHT (GUIDA, Name) Values (:G, :N)", {{"G", guid}, {"N", name}});
    ExecProjectSQLEx("Insert Into ContractHTA (GUIDA, Name) Values (:G, :N)", {{"G", guid}, {"N", name}});
  }
  // Turns the first value of whatever query it is given into a number, so it also reads plain
  // columns: "Select ProType ..." gives 400 below, not a number of rows. A null reads as 0.
  static qint64 Count(const QString& sql, const db::Params& params = {}) { return Scalar(sql, params).toLongLong(); }
  static QString Text(const QString& sql, const db::Params& params = {}) { return Scalar(sql, params).toString(); }
  // Finds the key of a live node of the contract, not only of a root: the condition picks the
  // node, for example ProType=3. Table and condition are pasted into the SQL, so pass only fixed
  // texts; the contract goes in as a parameter.
  static QString RootOf(const QString& table, const QString& where, const QString& contract) {
    return Text(QString("Select GUIDA From %1 Where GUIDE=:C And IsDel>=0 And %2").arg(table, where), {{"C", contract}});
  }
  // Every row of a table as text, to see that a failed routine left it as it was.
  static QStringList Dump(const QString& table) {
    db::Query rows;
    // Sorted by SID, so two dumps of an unchanged table give the same lines in the same order and
    // can be compared directly.
    OpenProjectQuery(&rows, QString("Select * From %1 Order By SID").arg(table));
    QStringList lines;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      QStringList values;
      for (int f = 0; f < rows.FieldCount(); ++f) values << rows.Fields(f).AsString();
      lines << values.join('|');
    }
    return lines;
  }
};

TEST_F(ContractModulesTest, RootsAreInsertedOnceAndNamedAfterTheContract) {
  // The second pass must find the roots of the first one; the counts of 1 below hold only if it
  // inserts nothing.
  for (int pass = 0; pass < 2; ++pass) EXPECT_TRUE(EnsureContractModuleRoots(kA));

  EXPECT_EQ(Count("Select Count(*) From MeterageTree"), 1);
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDB=:C And GUIDE=:C And Name='一号合同' And ProType=1",
                  {{"C", kA}}),
            1);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree"), 1);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where GUIDB=:C And GUIDE=:C And Name='一号合同' And ProType=-1"
                  " And IsType=-1 And OrderA=0 And OrderIndex=0",
                  {{"C", kA}}),
            1);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_Tree"), 1);
  // This root is its own parent (GUIDA=GUIDB) and names the contract in GUIDD and GUIDE, whereas
  // the roots of the other two trees have the contract itself as parent in GUIDB.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_Tree Where GUIDA=GUIDB And GUIDD=:C And GUIDE=:C"
                  " And Name='一号合同' And IsType=0 And Parent='0' And DataID='00001' And OrderA=0 And IsDel=0",
                  {{"C", kA}}),
            1);
  // 40 characters is the length of kA too: 38 for the GUID with its braces and 2 for the suffix.
  EXPECT_EQ(Text("Select GUIDA From MeterageTree").size(), 40);  // a row key of its own

  // A root that was deleted is made again; an unknown contract gets nothing.
  ExecProjectSQL("Update ProgreTree Set IsDel=-1");
  // Only the deleted root is replaced. The new row is the single live one in ProgreTree, and
  // MeterageTree still holds its one row.
  EXPECT_TRUE(EnsureContractModuleRoots(kA));
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where IsDel=0"), 1);
  EXPECT_EQ(Count("Select Count(*) From MeterageTree"), 1);
  // An unknown contract is not a failure: the answer is true although no row is written.
  EXPECT_TRUE(EnsureContractModuleRoots("{no such contract}"));
  EXPECT_EQ(Count("Select Count(*) From MeterageTree"), 1);
}

TEST_F(ContractModulesTest, AFailedRootLeavesNoRootBehind) {
  // The trigger refuses the root of one tree. The other two trees must then be empty as well,
  // which shows that the three inserts stand or fall together, and no transaction may be left open
  // afterwards.
  ExecProjectScript("Create Trigger Refuse Before Insert On FinishWork_Tree Begin Select Raise(Abort, 'refused'); End;");
  EXPECT_FALSE(EnsureContractModuleRoots(kA));
  EXPECT_EQ(Count("Select Count(*) From MeterageTree"), 0);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree"), 0);
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ContractModulesTest, DefaultNodesGoOnlyUnderALoneRoot) {
  ASSERT_TRUE(EnsureContractModuleRoots(kA));
  ASSERT_TRUE(EnsureContractModuleRoots(kB));
  const db::Params a{{"C", kA}};

  EXPECT_TRUE(CreateModuleDefaultNodes(kA, 7));
  const QString root = RootOf("MeterageTree", "ProType=1", kA);
  const QString outside = RootOf("MeterageTree", "ProType=3", kA);
  const QString other = RootOf("MeterageTree", "ProType=4", kA);
  // Six rows: the root, its three children of ProType 2, 3 and 4, one node below the ProType 3
  // child and one of ProType 400 below the ProType 4 child.
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDE=:C", a), 6);
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDB=:R And ProType In (2, 3, 4)", {{"R", root}}), 3);
  EXPECT_EQ(Text("Select Name From MeterageTree Where GUIDB=:P", {{"P", outside}}), "增加合同外工程量管理");
  EXPECT_EQ(Text("Select Name From MeterageTree Where ProType=2"), "合同内工程量管理");
  EXPECT_EQ(Count("Select ProType From MeterageTree Where GUIDB=:P", {{"P", other}}), 400);

  EXPECT_TRUE(CreateModuleDefaultNodes(kA, 8));
  const QString detail = RootOf("ProgreTree", "Name='工程项目详细'", kA);
  // Five rows: the root, the node 工程项目详细 with two children of ProType 1, and the node 增加一期进度
  // directly under the root.
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where GUIDE=:C", a), 5);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where GUIDB=:D And ProType=1 And OrderA=1 And OrderIndex=1",
                  {{"D", detail}}),
            2);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where Name='增加一期进度' And ProType=0 And IsType=0 And OrderA=3"
                  " And GUIDB=(Select GUIDA From ProgreTree Where ProType=-1 And GUIDE=:C)",
                  a),
            1);

  EXPECT_TRUE(CreateModuleDefaultNodes(kA, 9));
  // DataID is the parent's number 00001 followed by five digits, so the node of IsType 3 has
  // 0000100003. Appending IsType to a fixed text gives the right width only because the types have
  // one digit.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_Tree Where GUIDE=:C And IsType Between 1 And 9 And Parent='00001'"
                  " And OrderA=IsType And DataID='000010000' || IsType"
                  " And GUIDB=(Select GUIDA From FinishWork_Tree Where IsType=0 And GUIDE=:C)",
                  a),
            9);
  EXPECT_EQ(Text("Select Name From FinishWork_Tree Where IsType=3 And GUIDE=:C", a), "结算清单(单价调整)");

  // Once the nodes are there (or a period was added) nothing more is inserted.
  for (int kind : {7, 8, 9}) EXPECT_TRUE(CreateModuleDefaultNodes(kA, kind));
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDE=:C", a), 6);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where GUIDE=:C", a), 5);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_Tree Where GUIDE=:C", a), 10);
  // The added period gives contract B two rows in ProgreTree. Its root is no longer alone, so the
  // default nodes stay out and the count remains 2.
  ExecProjectSQLEx("Insert Into ProgreTree (GUIDA, GUIDE, ProType, Period) Values ('p1', :C, 0, 1)", {{"C", kB}});
  EXPECT_TRUE(CreateModuleDefaultNodes(kB, 8));
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where GUIDE=:C", {{"C", kB}}), 2);

  // A lone row that is not the root, no root at all, or another kind: nothing.
  ExecProjectSQLEx("Update MeterageTree Set ProType=2 Where GUIDE=:C", {{"C", kB}});
  EXPECT_TRUE(CreateModuleDefaultNodes(kB, 7));
  EXPECT_TRUE(CreateModuleDefaultNodes("{no contract}", 9));
  // Kind 6 is refused with false, unlike the calls above, which had nothing to do and answered
  // true.
  EXPECT_FALSE(CreateModuleDefaultNodes(kB, 6));
  EXPECT_EQ(Count("Select Count(*) From MeterageTree Where GUIDE=:C", {{"C", kB}}), 1);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_Tree Where GUIDE=:C", {{"C", kB}}), 1);
}

TEST_F(ContractModulesTest, LinkedBillRowsAreSoftDeletedByGUIDCOrGUIDD) {
  ExecProjectScript("Begin");
  // The same five rows go into each bill table. Three are linked to K by GUIDC, with IsDel 0, 2
  // and -7, one is linked by GUIDD, and one belongs to L and must not change.
  for (const QString& table : CJZBillTables)
    ExecProjectScript(QString("Insert Into %1 (GUIDA, GUIDC, GUIDD, IsDel) Values"
                              " ('c0', 'K', '', 0), ('c2', 'K', '', 2), ('c7', 'K', '', -7),"
                              " ('d0', '', 'K', 0), ('o0', 'L', 'L', 0);")
                          .arg(table));
  ExecProjectScript("Commit");
  // Reads IsDel in the order of the keys, so an expected list can be read as c0, c2, c7, d0, o0.
  const auto states = [](const QString& table) {
    QStringList s;
    for (const char* key : {"c0", "c2", "c7", "d0", "o0"})
      s << Scalar(QString("Select IsDel From %1 Where GUIDA=:K").arg(table), {{"K", QString(key)}}).toString();
    return s;
  };

  // Kind 1 follows GUIDC. Both live values, 0 and 2, become -1, while -7 is kept because that row
  // was already deleted; d0 hangs on GUIDD and stays live.
  EXPECT_TRUE(SoftDeleteLinkedRows("K", 1));
  for (const QString& table : CJZBillTables)
    EXPECT_EQ(states(table), QStringList({"-1", "-1", "-7", "0", "0"})) << table.toStdString();
  // Kind 2 follows GUIDD, so d0 is the only row that changes now.
  EXPECT_TRUE(SoftDeleteLinkedRows("K", 2));
  for (const QString& table : CJZBillTables)
    EXPECT_EQ(states(table), QStringList({"-1", "-1", "-7", "-1", "0"})) << table.toStdString();
  // Kind 3 does not exist: the call answers false, and o0 stays live although both of its links
  // name L.
  EXPECT_FALSE(SoftDeleteLinkedRows("L", 3));
  EXPECT_EQ(states("CJZBJZB"), QStringList({"-1", "-1", "-7", "-1", "0"}));
}

TEST_F(ContractModulesTest, AContractsModuleRowsAreSoftDeletedByContract) {
  // Both contracts get full sets of nodes, so that the check on B can show that deleting A stops
  // at its own rows.
  for (const QString& c : {kA, kB}) {
    ASSERT_TRUE(EnsureContractModuleRoots(c));
    for (int kind : {7, 8, 9}) ASSERT_TRUE(CreateModuleDefaultNodes(c, kind));
  }
  EXPECT_TRUE(SoftDeleteContractModules(kA));
  for (const char* table : {"MeterageTree", "ProgreTree", "FinishWork_Tree"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Count(QString("Select Count(*) From %1 Where GUIDE=:C And IsDel<>-1").arg(table), {{"C", kA}}), 0);
    EXPECT_EQ(Count(QString("Select Count(*) From %1 Where GUIDE=:C And IsDel<>0").arg(table), {{"C", kB}}), 0);
  }
}

// A measurement tree of the contract, `depth` levels deep in the bill tree and in the measured
// items, with stages, a measurement line, detail quantities and annexes.
void AddMeasurement(const QString& contract, const QString& p, int depth) {
  // The prefix goes in front of the keys of this tree: with "a-" and a depth of 60 the bill rows
  // are a-ct0 to a-ct59. The tests later tell the two contracts apart by that prefix alone.
  const db::Params c{{"C", contract}, {"P", p}};
  ExecProjectScript("Begin");  // one write to disk
  ExecProjectSQLEx("Insert Into MeterageTree (GUIDA, GUIDB, GUIDE, ProType) Values (:P || 'root', :C, :C, 1)", c);
  ExecProjectSQLEx("Insert Into MeterageAttr (GUIDA, HTGUID, IsDel) Values (:P || 'attr', :P || 'root', 0)", c);
  ExecProjectSQLEx("Insert Into MeterageChildTree (GUIDA, GUIDC, GUIDD, HTGUID, IsDel)"
                   " Values (:P || 'ct0', :P || 'ctc0', '', :P || 'root', 0)",
                   c);
  // A level is tied to the one above by GUIDD naming the parent's GUIDC, not its GUIDA: a-ct1 has
  // GUIDC a-ctc1 and GUIDD a-ctc0. Only level 0 names the root in HTGUID, so the deeper rows can
  // be reached only step by step.
  for (int level = 1; level < depth; ++level)
    ExecProjectSQLEx("Insert Into MeterageChildTree (GUIDA, GUIDC, GUIDD, IsDel)"
                     " Values (:P || 'ct' || :L, :P || 'ctc' || :L, :P || 'ctc' || (:L - 1), 0)",
                     {{"P", p}, {"L", level}});
  // The first measured item hangs on the deepest bill row, a-ct59 at a depth of 60, so it is found
  // only after the whole chain above has been followed.
  ExecProjectSQLEx("Insert Into MeterageA (GUIDA, GUIDC, GUIDD, GCGUID, IsDel) Values (:P || 'a0', :P || 'ac0', '',"
                   " :P || 'ct' || :D, 0)",
                   {{"P", p}, {"D", depth - 1}});
  for (int level = 1; level < depth; ++level)
    ExecProjectSQLEx("Insert Into MeterageA (GUIDA, GUIDC, GUIDD, IsDel)"
                     " Values (:P || 'a' || :L, :P || 'ac' || :L, :P || 'ac' || (:L - 1), 0)",
                     {{"P", p}, {"L", level}});
  // The stage in turn hangs on the deepest measured item, which puts a second chain of the same
  // length in front of it.
  ExecProjectSQLEx("Insert Into MeterageB (GUIDA, GUIDB, XMGUID, IsDel) Values (:P || 'b0', '', :P || 'a' || :D, 0)",
                   {{"P", p}, {"D", depth - 1}});
  // SID is given out by the database on insert, so it is read back here before the child stage can
  // name it in ParentSID.
  const QString stageRow = dmData().ConJS.ScalarValue("Select SID From MeterageB Where GUIDA=:P || 'b0'", c).toString();
  ExecProjectSQLEx("Insert Into MeterageB (GUIDA, ParentSID, Level, XMGUID, IsDel) Values (:P || 'b1', :S, 1, :P || 'a' || :D, 0)",
                   {{"P", p}, {"S", stageRow}, {"D", depth - 1}});
  const QString line = dmData().ConJS.ScalarValue("Select SID From MeterageB Where GUIDA=:P || 'b1'", c).toString();
  // The lines point to the child stage through its SID in GUIDD. IsSel 1 and the filled link
  // columns are what the removal must undo later.
  for (const char* table : {"MeterageMXGCL", "MeterageMXGCLE"})
    ExecProjectSQLEx(QString("Insert Into %1 (GUIDA, IsSel, HTGUID, GCGUID, XMGUID, GUIDD, IsDel)"
                             " Values (:P || 'mx', 1, 'h', 'g', 'x', :Line, 0)")
                         .arg(table),
                     {{"P", p}, {"Line", line}});
  // One annex belongs to bill row ct3 and the other to the root. The depth must therefore be at
  // least 4, or the first annex would name a row that does not exist.
  ExecProjectSQLEx("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, IsDel) Values"
                   " (:P || 'fj1', :P || 'ct3', '', 0), (:P || 'fj2', '', :P || 'root', 0)",
                   c);
  ExecProjectScript("Commit");
}

TEST_F(ContractModulesTest, RemovingAContractFollowsItsMeasurementTreeToTheBottom) {
  // Sixty levels for the contract to be removed show that the cascade has no small limit on depth;
  // B needs only enough levels to be a complete neighbour.
  AddMeasurement(kA, "a-", 60);
  AddMeasurement(kB, "b-", 5);
  // AddMeasurement has already written a MeterageTree root, so this call is needed for the
  // progress and settlement roots that are checked at the end.
  ASSERT_TRUE(EnsureContractModuleRoots(kA));
  ASSERT_TRUE(EnsureContractModuleRoots(kB));
  // Taken before the removal, to compare whole rows of contract B and not just their IsDel.
  const QStringList others = Dump("MeterageChildTree").filter("b-");

  bool owner = false;
  BeginProjectTransaction(owner);  // as its callers run it
  RemoveContractFromModules(kA);
  // The 0 asks for the changes to be kept; UseRolledBack passes -1 to have them thrown away.
  EndProjectTransaction(owner, 0);

  for (const char* table : {"MeterageTree", "MeterageAttr", "MeterageChildTree", "MeterageA", "MeterageB",
                            "ContractFjList"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Count(QString("Select Count(*) From %1 Where GUIDA Like 'a-%' And IsDel<>-1").arg(table)), 0);
    EXPECT_EQ(Count(QString("Select Count(*) From %1 Where GUIDA Like 'b-%' And IsDel<>0").arg(table)), 0);
  }
  // Soft deletion only marks rows, so the 60 bill rows of contract A are still in the table.
  EXPECT_EQ(Count("Select Count(*) From MeterageChildTree Where GUIDA Like 'a-%'"), 60);
  EXPECT_EQ(Dump("MeterageChildTree").filter("b-"), others);
  for (const char* table : {"MeterageMXGCL", "MeterageMXGCLE"}) {
    SCOPED_TRACE(table);
    // Set free, not deleted; the node stays named.
    EXPECT_EQ(Text(QString("Select IsSel || '|' || HTGUID || '|' || GCGUID || XMGUID || GUIDD || '|' || IsDel From %1"
                           " Where GUIDA='a-mx'")
                       .arg(table)),
              "0|h||0");
    EXPECT_EQ(Count(QString("Select IsSel From %1 Where GUIDA='b-mx'").arg(table)), 1);
  }
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where GUIDE=:C And IsDel=-1", {{"C", kA}}), 1);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_Tree Where GUIDD=:C And IsDel=-1", {{"C", kA}}), 1);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where IsDel=0"), 1);
}

TEST_F(ContractModulesTest, TheCascadeEndsWhenAPassChangesNothing) {
  AddMeasurement(kA, "a-", 4);
  // A row the database keeps live whatever is asked: its parent is deleted, it never is.
  ExecProjectScript("Create Trigger Keep Before Update On MeterageChildTree When Old.GUIDA = 'a-ct2'"
                    " Begin Select Raise(Ignore); End;");
  // Starts the cascade by hand: the root is marked here, and RelationDEL, which takes no contract,
  // must find what hangs on deleted rows by itself.
  ExecProjectSQL("Update MeterageTree Set IsDel=-1");
  // The trigger skips the update of a-ct2 without an error, so a live row remains below a deleted
  // parent however often the pass is repeated. The cascade must stop when a pass changes nothing,
  // not when nothing is left to delete. a-ct3 stays live because its own parent a-ct2 does.
  RelationDEL();
  EXPECT_EQ(Count("Select IsDel From MeterageChildTree Where GUIDA='a-ct1'"), -1);
  EXPECT_EQ(Count("Select IsDel From MeterageChildTree Where GUIDA='a-ct2'"), 0);
  EXPECT_EQ(Count("Select IsDel From MeterageChildTree Where GUIDA='a-ct3'"), 0);
}

// Rows written inside a project transaction that End rolls back; the routines asked meanwhile
// take part in it.
class UseRolledBack {
 public:
  UseRolledBack(const QString& sql, const db::Params& params) {
    BeginProjectTransaction(owner_);
    // The rows disappear at End only if this object opened the transaction itself, so it must not
    // be used inside another one.
    EXPECT_TRUE(owner_);
    dmData().ConJS.Execute(sql, params);
  }
  // There is no destructor that rolls back: a case has to call End before the next case opens its
  // own transaction.
  void End() { EndProjectTransaction(owner_, -1); }

 private:
  bool owner_ = false;
};

// The contract ledger's row of contract A, current.
class LedgerRow {
 public:
  LedgerRow() {
    rows.AddFieldDef("GUIDA", db::FieldType::Text);
    rows.AddFieldDef("Name", db::FieldType::Text);
    rows.AddFieldDef("IsApply", db::FieldType::Integer);
    rows.CreateDataSet();
    rows.Append();
    rows.FieldByName("GUIDA").SetValue(kA);
    rows.FieldByName("Name").SetValue(QStringLiteral("一号合同"));
    // 7 is neither of the marks 0 and 1 that the routines write, so a field that was left alone
    // can be told from one that was set.
    rows.FieldByName("IsApply").SetValue(7);
    rows.Post();
  }
  qint64 IsApply() const { return rows.FieldByName("IsApply").AsInteger(); }
  db::MemTable rows;
};

TEST_F(ContractModulesTest, AContractIsAppliedOnceAModuleHoldsMoreThanItsFixedRows) {
  ASSERT_TRUE(EnsureContractModuleRoots(kA));
  ASSERT_TRUE(CreateModuleDefaultNodes(kA, 7));
  ASSERT_TRUE(EnsureContractModuleRoots(kB));
  ASSERT_TRUE(CreateModuleDefaultNodes(kA, 9));
  ASSERT_TRUE(CreateModuleDefaultNodes(kB, 9));
  LedgerRow ledger;
  // The settlement tree has its root and nine fixed nodes and the progress tree its root, and none
  // of this counts as use either. The result is returned and also written over the 7 in the ledger
  // row.
  EXPECT_EQ(RefreshContractIsApply(ledger.rows, kA), 0);  // root and five fixed nodes: six rows
  EXPECT_EQ(ledger.IsApply(), 0);
  // Controls switched off during the update must be on again afterwards, or the ledger would stop
  // showing changes.
  EXPECT_FALSE(ledger.rows.ControlsDisabled());

  const QString inside = RootOf("MeterageTree", "ProType=2", kA);
  const QString progress = RootOf("ProgreTree", "ProType=-1", kA);
  // 243 characters are one more than the longest description that still counts as unused; the list
  // further down has the counterpart with 242.
  const QString longText = QString(243, QChar(u'字'));
  const QString settled = RootOf("FinishWork_Tree", "IsType=3", kA);
  const QString material = RootOf("FinishWork_Tree", "IsType=5", kA);
  // One entry for each kind of row that makes the contract applied. Note the bill-tree row: it
  // counts with IsDel -1 as well, while the second list shows that a deleted MeterageTree or
  // ProgreGCSM row does not.
  const struct {
    const char* what;
    QString sql;
  } uses[] = {
      {"a seventh measurement row", "Insert Into MeterageTree (GUIDA, GUIDE, ProType) Values ('m7', :C, 5)"},
      {"a deleted bill-tree row under the in-contract node",
       "Insert Into MeterageChildTree (GUIDA, GUIDB, IsDel) Values ('ct', :In, -1)"},
      {"a stage of the in-contract node", "Insert Into MeterageAttr (GUIDA, HTGUID) Values ('at', :In)"},
      {"a progress period", "Insert Into ProgreTree (GUIDA, GUIDE, ProType, Period) Values ('pp', :C, 1, 1)"},
      {"a progress signatory", "Insert Into ProgreGCSM (GUIDA, GUIDE, ZXSHR) Values ('gc', :C, '张三')"},
      {"a long progress description", "Insert Into ProgreBZSM (GUIDA, GUIDE, Content) Values ('bz', :C, :Long)"},
      {"a settlement fee summary", "Insert Into FinishWork_FYHZ (GUIDE) Values (:C)"},
      {"a settled fee", "Insert Into FinishWork_FYMX (GUIDA, GUIDE, JSMoney) Values ('fy', :C, 0.01)"},
      {"a remark on a fee", "Insert Into FinishWork_FYMX (GUIDA, GUIDE, Remark) Values ('fr', :C, '备注')"},
      {"a settlement signatory", "Insert Into FinishWork_GCSM (GUIDA, GUIDE, JLUnit) Values ('sg', :C, '监理')"},
      {"a settlement basis", "Insert Into FinishWork_BZSM (GUIDA, GUIDE, BZYJ) Values ('sb', :C, '依据')"},
      {"a labour template", "Insert Into FinishWork_ChildTree (GUIDA, GUIDE, IsType, MouldGUID) Values ('t4', :C, 4, 'm')"},
      {"a material adjustment", "Insert Into FinishWork_ChildTree (GUIDA, GUIDE, IsType) Values ('t6', :C, 6)"},
      {"a settlement summary row", "Insert Into FinishWork_QTHZ (GUIDA, GUIDE) Values ('qt', :C)"},
      {"a settled fee summary of a unit",
       "Insert Into FYHZ (GUIDA, GUIDB, GUIDE, IsType, Period, SDMoney) Values ('fz', :Settled, '', 3, 0, 10)"},
      {"a settled fee summary of the contract", "Insert Into FYHZ (GUIDA, GUIDE, IsType) Values ('fz', :C, 3)"},
      {"a labour adjustment summary", "Insert Into FYHZ (GUIDA, GUIDB, IsType) Values ('fz', :Settled, 4)"},
      {"a material adjustment summary", "Insert Into FYHZ (GUIDA, GUIDC, IsType) Values ('fz', :Material, 6)"},
      {"settled items", "Insert Into FinishWork_JSFBFX (GUIDA, GUIDE) Values ('js', :C)"},
      {"settled measures", "Insert Into FinishWork_JSCSXM (GUIDA, GUIDE) Values ('js', :C)"},
      {"settled other items", "Insert Into FinishWork_JSQTXM (GUIDA, GUIDE) Values ('js', :C)"},
      {"a settled resource summary", "Insert Into FinishWork_JSGLJHZ (GUIDA, GUIDE) Values ('js', :C)"},
      {"a settled fee sheet", "Insert Into FinishWork_JSHYHZ (GUIDA, GUIDE) Values ('js', :C)"},
  };
  for (const auto& use : uses) {
    SCOPED_TRACE(use.what);
    // All parameters are passed to every statement, although a statement names only some of them.
    // The rows are rolled back per case, so a use cannot be hidden by the one before it.
    UseRolledBack use_(use.sql, {{"C", kA}, {"In", inside}, {"Long", longText}, {"Settled", settled},
                                 {"Material", material}});
    EXPECT_EQ(RefreshContractIsApply(ledger.rows, kA), 1);
    EXPECT_EQ(ledger.IsApply(), 1);
    use_.End();
    // Back to 0 after the rollback: the mark is worked out anew on each call and does not stick
    // once it has been 1.
    EXPECT_EQ(RefreshContractIsApply(ledger.rows, kA), 0);
  }
  // Near misses of the uses above: the same tables, but with the row deleted, the text at 242
  // characters, the money 0 and the remark empty, another IsType, or another contract.
  const char* const unused[] = {
      "Insert Into MeterageTree (GUIDA, GUIDE, ProType, IsDel) Values ('m7', :C, 5, -1)",
      "Insert Into ProgreBZSM (GUIDA, GUIDE, Content) Values ('bz', :C, :Short)",
      "Insert Into ProgreGCSM (GUIDA, GUIDE, ZXSHR, IsDel) Values ('gc', :C, '张三', -1)",
      "Insert Into FinishWork_FYMX (GUIDA, GUIDE, JSMoney, Remark) Values ('fy', :C, 0, '')",
      "Insert Into FinishWork_ChildTree (GUIDA, GUIDE, IsType, MouldGUID) Values ('t4', :C, 4, '')",
      "Insert Into FinishWork_QTHZ (GUIDA, GUIDE) Values ('qt', :B)",
      // Fee summaries of another contract's settlement, deleted ones, and the progress payment's.
      "Insert Into FYHZ (GUIDA, GUIDB, IsType) Values ('f1', :OtherSettled, 3)",
      "Insert Into FYHZ (GUIDA, GUIDB, IsType, IsDel) Values ('f2', :Settled, 3, -1)",
      "Insert Into FYHZ (GUIDA, GUIDE, IsType) Values ('f3', :C, 1)",
      "Insert Into FinishWork_JSFBFX (GUIDA, GUIDE) Values ('j1', :B)",
      "Insert Into FinishWork_JSHYHZ (GUIDA, GUIDE, IsDel) Values ('j2', :C, -1)",
  };
  // These rows are all left in place together. One check at the end is enough, because a single
  // row counted by mistake would turn the result into 1.
  for (const char* sql : unused)
    ExecProjectSQLEx(sql, {{"C", kA}, {"B", kB}, {"Short", QString(242, QChar(u'字'))}, {"Settled", settled},
                           {"OtherSettled", RootOf("FinishWork_Tree", "IsType=3", kB)}});
  EXPECT_EQ(RefreshContractIsApply(ledger.rows, kA), 0);
  EXPECT_FALSE(progress.isEmpty());
}

TEST_F(ContractModulesTest, AnAppliedMarkThatCannotBeAskedIsLeftAsItWas) {
  LedgerRow ledger;
  // Renaming the table makes a query on it fail. Contract and visa both depend on this table, so
  // both refreshes answer -1 and leave the 7 alone.
  ExecProjectSQL("Alter Table FinishWork_QTHZ Rename To FinishWork_QTHZ_Gone");
  EXPECT_EQ(RefreshContractIsApply(ledger.rows, kA), -1);
  EXPECT_EQ(RefreshVisaIsApply(ledger.rows, "v"), -1);
  EXPECT_EQ(ledger.IsApply(), 7);
  EXPECT_TRUE(IsVisaReferenced("v"));  // counted as used: the row stays locked
  EXPECT_FALSE(ProjectTransactionActive());

  ledger.rows.Edit();
  ledger.rows.FieldByName("Name").SetValue(QString());
  ledger.rows.Post();
  // The table is still missing, so a query would give -1; the 0 shows that none was made. A result
  // of 0 therefore does not mean that the mark was written: it still holds 7.
  EXPECT_EQ(RefreshContractIsApply(ledger.rows, kA), 0);  // no name: not asked
  EXPECT_EQ(ledger.IsApply(), 7);
}

TEST_F(ContractModulesTest, AVisaIsAppliedWhileProgressOrSettlementRowsUseIt) {
  LedgerRow ledger;
  EXPECT_FALSE(IsVisaReferenced("v"));
  EXPECT_EQ(RefreshVisaIsApply(ledger.rows, "v"), 0);
  EXPECT_EQ(ledger.IsApply(), 0);
  // A row of either table uses the visa by naming it in GUIDC; the tables are tried one after the
  // other.
  for (const char* table : {"ProgreHTW", "FinishWork_QTHZ"}) {
    SCOPED_TRACE(table);
    ExecProjectSQL(QString("Insert Into %1 (GUIDA, GUIDC, IsDel) Values ('r', 'v', 0)").arg(table));
    EXPECT_TRUE(IsVisaReferenced("v"));
    EXPECT_EQ(RefreshVisaIsApply(ledger.rows, "v"), 1);
    EXPECT_EQ(ledger.IsApply(), 1);
    // Besides checking that a deleted row no longer counts, this clears the way for the next
    // table, whose check would otherwise pass because of this row.
    ExecProjectSQL(QString("Update %1 Set IsDel=-1").arg(table));
    EXPECT_FALSE(IsVisaReferenced("v"));
    EXPECT_EQ(RefreshVisaIsApply(ledger.rows, "v"), 0);
  }
  ledger.rows.Edit();
  // Again a value that the routine does not write, so that an untouched field can be recognised.
  ledger.rows.FieldByName("IsApply").SetValue(5);
  ledger.rows.Post();
  EXPECT_EQ(RefreshVisaIsApply(ledger.rows, ""), 0);  // no visa: nothing done
  EXPECT_EQ(ledger.IsApply(), 5);
}

TEST_F(ContractModulesTest, ModuleDataBeyondTheRootsOrAVisaPricingOfTheBillIsUse) {
  ASSERT_TRUE(EnsureContractModuleRoots(kA));
  // The three roots alone are not use; a further node in one of the trees is needed.
  EXPECT_FALSE(ContractHasModuleData(kA));
  const struct {
    const char* what;
    const char* sql;
  } uses[] = {
      {"measurement nodes", "Insert Into MeterageTree (GUIDA, GUIDE, ProType) Values ('n', :C, 2)"},
      {"progress nodes", "Insert Into ProgreTree (GUIDA, GUIDE, ProType) Values ('n', :C, 1)"},
      {"settlement nodes", "Insert Into FinishWork_Tree (GUIDA, GUIDE, IsType) Values ('n', :C, 3)"},
      {"a visa pricing of the bill",
       "Insert Into QZZJ_EditHTQD_Tree (GUIDA, GUIDC, HTCode) Values ('t', 'qz', :C);"
       "Insert Into ContractQZB (GUIDA) Values ('qz')"},
  };
  for (const auto& use : uses) {
    SCOPED_TRACE(use.what);
    // The visa case holds two statements that are run in one go with the same parameters: a
    // pricing tree naming the contract in HTCode, and the fee row that the tree names in GUIDC.
    UseRolledBack use_(use.sql, {{"C", kA}});
    EXPECT_TRUE(ContractHasModuleData(kA));
    EXPECT_FALSE(ContractHasModuleData(kB));
    use_.End();
  }
  // A deleted node does not count. It is written outside a rolled-back case and stays, so the true
  // after the renaming below comes from the failed query and not from this row.
  ExecProjectSQLEx("Insert Into MeterageTree (GUIDA, GUIDE, ProType, IsDel) Values ('n', :C, 2, -1)", {{"C", kA}});
  EXPECT_FALSE(ContractHasModuleData(kA));
  ExecProjectSQL("Alter Table ContractQZB Rename To ContractQZB_Gone");
  EXPECT_TRUE(ContractHasModuleData(kA));  // cannot tell: counted as used
}

// Use needs an unbroken chain of live rows: contract to pricing tree by HTCode, then tree to fee
// row by GUIDC, here t to qz. The cases break one link at a time; the last has module data only,
// which makes ContractHasModuleData true but not this question.
TEST_F(ContractModulesTest, OnlyALiveVisaFeeRowPricedFromTheBillUsesIt) {
  const struct {
    const char* what;
    const char* sql;
    bool used;
  } cases[] = {
      {"a live fee row priced from the bill",
       "Insert Into QZZJ_EditHTQD_Tree (GUIDA, GUIDC, HTCode, IsDel) Values ('t', 'qz', :C, 0);"
       "Insert Into ContractQZB (GUIDA, IsDel) Values ('qz', 0)",
       true},
      {"the pricing tree alone, its fee row gone",
       "Insert Into QZZJ_EditHTQD_Tree (GUIDA, GUIDC, HTCode, IsDel) Values ('t', 'qz', :C, 0);"
       "Insert Into ContractQZB (GUIDA, IsDel) Values ('qz', -1)",
       false},
      {"a pricing tree without any fee row", "Insert Into QZZJ_EditHTQD_Tree (GUIDA, GUIDC, HTCode, IsDel) Values ('t', 'qz', :C, 0)",
       false},
      {"a deleted pricing tree",
       "Insert Into QZZJ_EditHTQD_Tree (GUIDA, GUIDC, HTCode, IsDel) Values ('t', 'qz', :C, -1);"
       "Insert Into ContractQZB (GUIDA, IsDel) Values ('qz', 0)",
       false},
      {"module data other than a visa pricing", "Insert Into MeterageTree (GUIDA, GUIDE, ProType) Values ('n', :C, 2)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseRolledBack use_(c.sql, {{"C", kA}});
    EXPECT_EQ(IsBillUsedByVisaPricing(kA), c.used);
    EXPECT_FALSE(IsBillUsedByVisaPricing(kB));
    use_.End();
  }
  ExecProjectSQL("Alter Table QZZJ_EditHTQD_Tree Rename To QZZJ_EditHTQD_Tree_Gone");
  // No pricing row is left for contract A at this point, so the true can only come from the failed
  // query.
  EXPECT_TRUE(IsBillUsedByVisaPricing(kA));  // cannot tell: counted as used
}

TEST_F(ContractModulesTest, AppliedMarksAndAmountsAreWrittenToTheLedgerRows) {
  ExecProjectSQL("Insert Into ContractQZA (GUIDA, IsApply) Values ('v', 0)");
  // The second argument chooses the ledger, 0 for ContractHTA and 1 for ContractQZA, and the third
  // is the mark. Ledger 2 is refused.
  EXPECT_TRUE(StoreLedgerApplied(kA, 0, 1));
  EXPECT_TRUE(StoreLedgerApplied("v", 1, 1));
  EXPECT_FALSE(StoreLedgerApplied("v", 2, 0));
  EXPECT_EQ(Count("Select IsApply From ContractHTA Where GUIDA=:C", {{"C", kA}}), 1);
  EXPECT_EQ(Count("Select IsApply From ContractHTA Where GUIDA=:C", {{"C", kB}}), 0);
  EXPECT_EQ(Count("Select IsApply From ContractQZA Where GUIDA='v'"), 1);

  // The position in this list is the kind passed to StoreContractAmount, so the order must match
  // that routine.
  const char* const columns[] = {"ShiFuMoney", "YingFuMoney", "JSMoney"};
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    // Adding the kind makes the three amounts differ, 1234.56789, 1235.56789 and 1236.56789, so a
    // value in the wrong column would be noticed.
    EXPECT_TRUE(StoreContractAmount(kA, kind, 1234.56789 + kind));  // unrounded
    EXPECT_DOUBLE_EQ(Scalar(QString("Select %1 From ContractHTA Where GUIDA=:C").arg(columns[kind]), {{"C", kA}}).toDouble(),
                     1234.56789 + kind);
  }
  EXPECT_FALSE(StoreContractAmount(kA, 3, 1));
}

TEST_F(ContractModulesTest, AnAmountForAContractWithoutLedgerRowRollsTheWholeTransactionBack) {
  bool owner = false;
  BeginProjectTransaction(owner);
  ASSERT_TRUE(owner);
  ExecProjectSQLEx("Update ContractHTA Set JSMoney=5 Where GUIDA=:C", {{"C", kA}});
  // The contract has no row in ContractHTA, so nothing can be updated. That is treated as a
  // failure of the whole transaction, not just of this call.
  EXPECT_FALSE(StoreContractAmount("{no ledger row}", 2, 9));
  // End is asked to keep the changes, yet the failure reported before wins: the 5 written earlier
  // is gone and the column is null again.
  EndProjectTransaction(owner, 0);
  EXPECT_TRUE(Scalar("Select JSMoney From ContractHTA Where GUIDA=:C", {{"C", kA}}).isNull());
}

TEST_F(ContractModulesTest, ACustomLedgerIsAppliedByItsLiveRows) {
  ExecProjectScript("Insert Into ContractTZGNBtn (GUIDA, Name) Values ('L', '自定义');"
                    "Insert Into ContractQZA (GUIDA, GUIDB, IsApply, IsDel) Values ('r1', 'L', 0, 0), ('r2', 'L', 1, -1);");
  // r2 carries the mark but is deleted, so only r1 with 0 counts. Once r1 is marked the answer
  // becomes 1.
  EXPECT_EQ(CustomLedgerApplied("L"), 0);
  ExecProjectSQL("Update ContractQZA Set IsApply=1 Where GUIDA='r1'");
  EXPECT_EQ(CustomLedgerApplied("L"), 1);
  EXPECT_TRUE(SoftDeleteCustomLedger("L"));
  // Both rows are now at -1: r1 was marked by this call and r2 had been deleted before. The
  // ledger's own entry in ContractTZGNBtn goes with them.
  EXPECT_EQ(Count("Select Count(*) From ContractQZA Where GUIDB='L' And IsDel=-1"), 2);
  EXPECT_EQ(Count("Select IsDel From ContractTZGNBtn Where GUIDA='L'"), -1);
  ExecProjectSQL("Alter Table ContractQZA Rename To ContractQZA_Gone");
  // A query that fails gives -1, as with the refresh routines, so a caller must not read a result
  // other than 0 as applied.
  EXPECT_EQ(CustomLedgerApplied("L"), -1);
}

}  // namespace
