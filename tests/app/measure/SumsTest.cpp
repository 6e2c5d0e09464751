// The measurement sums, the input mode and the cascade of soft deletes.
#include "MeterageTestProject.h"

#include "app/calc/uContractMoney.h"
#include "app/measure/uMeterageSums.h"
#include "app/tools/uMeterageCascade.h"

namespace {

using measure_test::MeterageProject;

// Node N1 with unit U1 (items I1, I2 of sheet 1, heading H0, item I3 of sheet 3) and node N2 with
// unit U2 (item J1); two stages on N1, one on N2.
class Sums : public MeterageProject {
 protected:
  // Each stage row that should be recalculated starts at 99, a value no sum here gives, so an
  // untouched row can be told from a computed one. The live lines add up to 1.5 + 2 = 3.5 and 4
  // for I1 (total 7.5), 7.25 for I2, 3 for I3 and 8 for J1.
  void SetUp() override {
    MeterageProject::SetUp();
    AddTreeNode("N1", "U1", "", 3, "00000001");
    AddTreeNode("N2", "U2", "", 3, "00000002");
    AddItem("N1", "U1", "H0", 1, 0);
    AddItem("N1", "U1", "I1", 1, 1, "H0");
    AddItem("N1", "U1", "I2", 1, 1, "H0");
    AddItem("N1", "U1", "I3", 3, 1);
    AddItem("N1", "U1", "X2", 1, 2);
    AddItem("N2", "U2", "J1", 1, 1);
    AddStage("N1", "S1", "一期");
    AddStage("N1", "S2", "二期");
    AddStage("N2", "T1", "一期");
    s11 = AddStageRow("N1", "U1", "I1", "S1", "99");
    s12 = AddStageRow("N1", "U1", "I1", "S2", "99");
    s21 = AddStageRow("N1", "U1", "I2", "S1", "99");
    s31 = AddStageRow("N1", "U1", "I3", "S1", "99");
    sx = AddStageRow("N1", "U1", "X2", "S1", "5");
    t11 = AddStageRow("N2", "U2", "J1", "T1", "99");
    AddLine(s11, "N1", "U1", "I1", "S1", "1.5");
    AddLine(s11, "N1", "U1", "I1", "S1", "2");
    AddLine(s12, "N1", "U1", "I1", "S2", "4");
    // A line of 100 marked as deleted: if it were counted, the second stage of I1 would show 104
    // instead of 4.
    deleted = AddLine(s12, "N1", "U1", "I1", "S2", "100");
    Exec("Update MeterageB Set IsDel=-1 Where SID=:s", {{"s", deleted}});
    AddLine(s21, "N1", "U1", "I2", "S1", "7.25");
    AddLine(s31, "N1", "U1", "I3", "S1", "3");
    AddLine(t11, "N2", "U2", "J1", "T1", "8");
    AddLine(sx, "N1", "U1", "X2", "S1", "6");
  }
  // A null quantity reads as 'null' and cannot be mistaken for an empty one.
  static QString StageValue(qint64 sid) {
    return Text("Select IFNULL(JieG,'null') From MeterageB Where SID=:s", {{"s", sid}});
  }
  // Returned as a variant so that a missing total stays distinct from a total of 0.
  static QVariant SumGCL(const char* item) {
    return Scalar("Select SumGCL From MeterageA Where GUIDA=:g", {{"g", QString::fromLatin1(item)}});
  }
  qint64 s11 = 0, s12 = 0, s21 = 0, s31 = 0, sx = 0, t11 = 0, deleted = 0;
};

TEST_F(Sums, ByScope) {
  struct Case {
    int scope;
    const char* key;
    double i1, i2, j1;  // -1: untouched
  };
  // Scope 2 takes the key of one item, 1 the key of a node, and 0 the whole project with an empty
  // key. Each wider scope must reach further: I2 joins with the node, J1 of N2 only with the
  // project.
  const Case cases[] = {
      {2, "I1", 7.5, -1, -1},
      {1, "N1", 7.5, 7.25, -1},
      {0, "", 7.5, 7.25, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scope);
    // Every round starts from the same marks, 99 in the stage rows and null in the totals;
    // otherwise the results of the previous scope would pass for those of this one. X2's row is
    // left out and keeps its own value.
    Exec("Update MeterageB Set JieG='99' Where Level=0 And SID<>:x", {{"x", sx}});
    Exec("Update MeterageA Set SumGCL=NULL");
    ProjectModified = 0;
    measure::TJGCL(c.scope, QString::fromLatin1(c.key), measure::kDetailSum);
    EXPECT_EQ(ProjectModified, 1);
    const auto expect = [&](const char* item, double value, qint64 stageRow) {
      // A negative expectation means the item lies outside the scope: both marks must still be
      // there.
      if (value < 0) {
        EXPECT_EQ(StageValue(stageRow), "99") << item;
        EXPECT_TRUE(SumGCL(item).isNull()) << item;
      } else {
        EXPECT_DOUBLE_EQ(SumGCL(item).toDouble(), value) << item;
      }
    };
    expect("I1", c.i1, s11);
    expect("I2", c.i2, s21);
    expect("J1", c.j1, t11);
    EXPECT_DOUBLE_EQ(StageValue(s11).toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(StageValue(s12).toDouble(), 4);  // the deleted line does not count
    // Neither headings nor matched rows get a total.
    EXPECT_TRUE(SumGCL("H0").isNull());
    // X2 has a stage row and a line of 6, so its empty total comes from its kind and not from a
    // lack of data.
    EXPECT_TRUE(SumGCL("X2").isNull());
  }
}

TEST_F(Sums, DeletedLinesLeaveZeroAndManualModeKeepsTheStageRows) {
  // Only the lines on level 1 go; the stage rows on level 0 stay and have to drop from 99 to 0.
  Exec("Update MeterageB Set IsDel=-1 Where Level=1 And XMGUID='I1'");
  measure::TJGCL(2, "I1", measure::kDetailSum);
  EXPECT_DOUBLE_EQ(StageValue(s11).toDouble(), 0);
  EXPECT_DOUBLE_EQ(StageValue(s12).toDouble(), 0);
  EXPECT_DOUBLE_EQ(SumGCL("I1").toDouble(), 0);
  // A null would also convert to 0, so this is what proves that a total was really written.
  EXPECT_FALSE(SumGCL("I1").isNull());

  // Typed stage quantities stand as they are; only the totals follow them.
  Exec("Update MeterageB Set JieG='2.5' Where SID=:s", {{"s", s21}});
  // In manual mode the lines are ignored: I2 keeps the typed 2.5 although its line says 7.25, and
  // I3 keeps 99 although its line says 3.
  measure::TJGCL(1, "N1", measure::kManual);
  EXPECT_EQ(StageValue(s21), "2.5");
  EXPECT_DOUBLE_EQ(SumGCL("I2").toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(StageValue(s31).toDouble(), 99);
  EXPECT_DOUBLE_EQ(SumGCL("I3").toDouble(), 99);
}

TEST_F(Sums, TheSameSumsAsTheProjectRecalculation) {
  // The project recalculation below gets no mode argument, so the stored mode has to match the one
  // passed to TJGCL.
  SetInputModeRow(0);
  measure::TJGCL(0, QString(), measure::kDetailSum);
  // Value and key are joined and compared as text in a fixed order, so both ways must agree in how
  // they write a number and not just in its size.
  const QStringList ours = Column("Select IFNULL(JieG,'') || '|' || SID From MeterageB Order By SID") +
                           Column("Select IFNULL(SumGCL,'') || '|' || GUIDA From MeterageA Order By SID");
  // Wipes the first results; without this the engine could leave everything as it is and still
  // match.
  Exec("Update MeterageB Set JieG='99' Where Level=0");
  Exec("Update MeterageA Set SumGCL=NULL");
  calc::DecimalFormatToJLGL(TCalcCond{});
  const QStringList engine = Column("Select IFNULL(JieG,'') || '|' || SID From MeterageB Order By SID") +
                             Column("Select IFNULL(SumGCL,'') || '|' || GUIDA From MeterageA Order By SID");
  EXPECT_EQ(ours, engine);
}

TEST_F(Sums, TheEngineReadsFormulasStoredAsTyped) {
  SetInputModeRow(1);
  // Small letters, blanks and a line break, as a formula may be stored from the editor. The result
  // is 12.5 * 2 + 1 = 26.
  Exec("Update MeterageB Set JSS='ysgcl * 2 +\nqbgcl' Where SID=:s", {{"s", s11}});
  Exec("Update MeterageA Set YSGCL=12.5, QBGCL=1 Where GUIDA='I1'");
  calc::DecimalFormatToJLGL(TCalcCond{});
  EXPECT_DOUBLE_EQ(StageValue(s11).toDouble(), 26);
}

TEST_F(Sums, AMissingModeRowMeansManualAndIsCreated) {
  Exec("Delete From KeyValue Where GROUPNAME='Meterage'");
  // Reading is not free of effects: when the row is missing it is created with value 1 and its
  // memo text, as the next check shows.
  EXPECT_EQ(measure::ReadInputMode(), measure::kManual);
  EXPECT_EQ(Text("Select Value || '|' || Memo From KeyValue Where GROUPNAME='Meterage' And KeyName='SelQDInputMode'"),
            "1|计量管理清单录入模式");
  measure::WriteInputMode(0);
  EXPECT_EQ(measure::ReadInputMode(), measure::kDetailSum);
  // Writing changes the row that reading created and does not add a second one.
  EXPECT_EQ(Count("Select Count(*) From KeyValue Where GROUPNAME='Meterage'"), 1);
}

TEST_F(Sums, SwitchingTheModeBothWaysEmptiesTheFormulas) {
  SetInputModeRow(0);
  // Formulas are planted although the mode is detail sum, so that the switch has something to
  // empty.
  Exec("Update MeterageB Set JSS='1+1' Where Level=0");
  QString error;
  ASSERT_TRUE(measure::SwitchInputMode(measure::kManual, error)) << error.toStdString();
  EXPECT_EQ(measure::ReadInputMode(), measure::kManual);
  // Counts the rows that break the rule after switching to manual: no formula is left and each
  // quantity is '0'.
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where Level=0 And IsDel=0 And (JSS Is Not Null Or JieG<>'0')"), 0);
  EXPECT_EQ(Count("Select Count(*) From MeterageA Where IsDel=0 And ProID=1 And SumGCL<>0"), 0);

  Exec("Update MeterageB Set JSS='5', JieG='5' Where Level=0");
  ASSERT_TRUE(measure::SwitchInputMode(measure::kDetailSum, error)) << error.toStdString();
  EXPECT_EQ(measure::ReadInputMode(), measure::kDetailSum);
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where Level=0 And IsDel=0 And JSS Is Not Null"), 0);
  // The detail lines outlive both switches, so returning to detail sums brings back 3.5, 7.5 and 8
  // in place of the typed 5.
  EXPECT_DOUBLE_EQ(StageValue(s11).toDouble(), 3.5);
  EXPECT_DOUBLE_EQ(SumGCL("I1").toDouble(), 7.5);
  EXPECT_DOUBLE_EQ(SumGCL("J1").toDouble(), 8);
}

TEST_F(Sums, AFailedSwitchKeepsTheModeAndTheRows) {
  SetInputModeRow(0);
  Exec("Update MeterageB Set JSS='1+1' Where Level=0");
  // Refuses any update of the item totals, so the switch fails on MeterageA while MeterageB could
  // still be changed.
  Exec("Create Trigger Refuse Before Update Of SUMGCL On MeterageA Begin Select Raise(Abort,'拒绝'); End;");
  QString error;
  EXPECT_FALSE(measure::SwitchInputMode(measure::kManual, error));
  EXPECT_TRUE(error.contains("拒绝")) << error.toStdString();
  EXPECT_EQ(measure::ReadInputMode(), measure::kDetailSum);
  // All six stage rows still have their formula, so the switch is undone as a whole, along with
  // the mode.
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where Level=0 And JSS='1+1'"), 6);
}

// The cascade: node N1 with a project tree three levels deep and an item tree three levels deep.
class Cascade : public MeterageProject {
 protected:
  // Tree: P holds S and V, and S holds U. Items: H1 holds H2, which holds I1, all in unit U; K1
  // lies in V. MX1 and MX1E are quantities in use by I1, MX2 by K1. With this layout a deletion
  // can be followed down one branch while the other must stay.
  void SetUp() override {
    MeterageProject::SetUp();
    AddNavigation();
    AddTreeNode("N1", "P", "", 1, "00000001");
    AddTreeNode("N1", "S", "P", 2, "0000000100000001");
    AddTreeNode("N1", "U", "S", 3, "000000010000000100000001");
    AddTreeNode("N1", "V", "P", 3, "0000000100000002");
    AddItem("N1", "U", "H1", 1, 0);
    AddItem("N1", "U", "H2", 1, 0, "H1");
    AddItem("N1", "U", "I1", 1, 1, "H2");
    AddItem("N1", "V", "K1", 1, 1);
    AddStage("N1", "S1", "一期");
    const qint64 stage = AddStageRow("N1", "U", "I1", "S1");
    line = AddLine(stage, "N1", "U", "I1", "S1", "2", "2", 0, "MX1");
    const qint64 other = AddStageRow("N1", "V", "K1", "S1");
    otherLine = AddLine(other, "N1", "V", "K1", "S1", "3", "3", 0, "MX2");
    Insert("MeterageMXGCL", {{"GUIDA", "MX1"}, {"IsSel", 1}, {"HTGUID", "N1"}, {"GCGUID", "U"}, {"XMGUID", "I1"},
                             {"GUIDD", QString::number(stage)}, {"IsDel", 0}});
    Insert("MeterageMXGCLE", {{"GUIDA", "MX1E"}, {"IsSel", 1}, {"HTGUID", "N1"}, {"GCGUID", "U"}, {"XMGUID", "I1"},
                              {"GUIDD", QString::number(line)}, {"ISDEL", 0}});
    Insert("MeterageMXGCL", {{"GUIDA", "MX2"}, {"IsSel", 1}, {"HTGUID", "N1"}, {"GCGUID", "V"}, {"XMGUID", "K1"},
                             {"GUIDD", QString::number(other)}, {"IsDel", 0}});
    Insert("ContractFjList", {{"GUIDA", "F1"}, {"GUIDC", "U"}, {"GUIDD", "N1"}, {"Source", 7}, {"IsDel", 0}});
    // Its GUIDD is not the key of N1, so this annex can be reached only through tree node V.
    Insert("ContractFjList", {{"GUIDA", "F2"}, {"GUIDC", "V"}, {"GUIDD", "N1x"}, {"Source", 7}, {"IsDel", 0}});
  }
  // Gives the mark itself: 0 for a live row, -1 for a deleted one.
  static int IsDel(const char* table, const char* key) {
    return Count(QStringLiteral("Select IsDel From %1 Where GUIDA='%2'").arg(QLatin1String(table), QLatin1String(key)));
  }
  qint64 line = 0, otherLine = 0;
};

TEST_F(Cascade, ATreeNodeTakesItsSubtreeItemsLinesAndAnnexesAndFreesItsQuantities) {
  // Only S is marked by hand. RelationDEL then carries the mark from rows already deleted to what
  // depends on them, down to U but neither up to P nor across to V.
  Exec("Update MeterageChildTree Set IsDel=-1 Where GUIDA='S'");
  RelationDEL();
  EXPECT_EQ(IsDel("MeterageChildTree", "U"), -1);
  EXPECT_EQ(IsDel("MeterageChildTree", "P"), 0);
  EXPECT_EQ(IsDel("MeterageChildTree", "V"), 0);
  for (const char* item : {"H1", "H2", "I1"}) EXPECT_EQ(IsDel("MeterageA", item), -1) << item;
  EXPECT_EQ(IsDel("MeterageA", "K1"), 0);
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where XMGUID='I1' And IsDel=0"), 0);
  // The stage row and the line of K1, both still live.
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where XMGUID='K1' And IsDel=0"), 2);
  EXPECT_EQ(IsDel("ContractFjList", "F1"), -1);
  EXPECT_EQ(IsDel("ContractFjList", "F2"), 0);
  // The stage belongs to the node N1, not to one of its units, so it survives.
  EXPECT_EQ(IsDel("MeterageAttr", "S1"), 0);
  // Free again, not deleted; the node stays named.
  EXPECT_EQ(Text("Select IsSel||'|'||HTGUID||'|'||GCGUID||XMGUID||GUIDD||'|'||IsDel From MeterageMXGCL Where GUIDA='MX1'"),
            "0|N1||0");
  // Releasing a quantity sets the keys to empty strings; a null would make this joined text null.
  EXPECT_EQ(Text("Select IsSel||'|'||GCGUID||XMGUID||GUIDD||'|'||ISDEL From MeterageMXGCLE Where GUIDA='MX1E'"), "0||0");
  EXPECT_EQ(Count("Select IsSel From MeterageMXGCL Where GUIDA='MX2'"), 1);
}

TEST_F(Cascade, AnItemTakesItsChildItems) {
  Exec("Update MeterageA Set IsDel=-1 Where GUIDA='H1'");
  RelationDEL();
  // I1 is two levels below H1, so the mark has to travel through H2 first. Unit U above the items
  // is not affected.
  for (const char* item : {"H2", "I1"}) EXPECT_EQ(IsDel("MeterageA", item), -1) << item;
  EXPECT_EQ(IsDel("MeterageChildTree", "U"), 0);
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where XMGUID='I1' And IsDel=0"), 0);
}

TEST_F(Cascade, ANodeTakesEverythingAndTopLevelRowsAreNobodysChildren) {
  // A deleted row of another node without keys must not reach top-level rows.
  Insert("MeterageChildTree", {{"GUIDA", "Z"}, {"GUIDC", ""}, {"GUIDD", ""}, {"HTGUID", "N9"}, {"IsDel", -1}});
  Insert("MeterageA", {{"GUIDA", "Z1"}, {"GUIDC", ""}, {"GUIDD", ""}, {"HTGUID", "N9"}, {"IsDel", -1}});
  Insert("MeterageA", {{"GUIDA", "T1"}, {"GUIDC", "T1"}, {"GUIDD", ""}, {"HTGUID", "N8"}, {"IsDel", 0}});
  RelationDEL();
  EXPECT_EQ(IsDel("MeterageChildTree", "P"), 0);
  EXPECT_EQ(IsDel("MeterageA", "T1"), 0);

  // From here on the node itself is deleted, which takes its tree, items, stages, lines and
  // annexes.
  Exec("Update MeterageTree Set IsDel=-1 Where GUIDA='N1'");
  RelationDEL();
  for (const char* node : {"P", "S", "U", "V"}) EXPECT_EQ(IsDel("MeterageChildTree", node), -1) << node;
  for (const char* item : {"H1", "H2", "I1", "K1"}) EXPECT_EQ(IsDel("MeterageA", item), -1) << item;
  EXPECT_EQ(IsDel("MeterageAttr", "S1"), -1);
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where IsDel=0"), 0);
  EXPECT_EQ(IsDel("ContractFjList", "F1"), -1);
  // F2 follows by way of V, since its own node key does not match.
  EXPECT_EQ(IsDel("ContractFjList", "F2"), -1);
  EXPECT_EQ(Count("Select Count(*) From MeterageMXGCL Where IsSel<>0"), 0);
  EXPECT_EQ(IsDel("MeterageA", "T1"), 0);
}

TEST_F(Cascade, TheLoopsStopOnARowThatStaysLive) {
  // Raise(Ignore) skips the update of H2 without an error, so H2 stays live under a deleted parent
  // however often it is tried. A loop that ran until no such child was left would never end.
  Exec("Create Trigger Keep Before Update On MeterageA When Old.GUIDA='H2' Begin Select Raise(Ignore); End;");
  Exec("Update MeterageA Set IsDel=-1 Where GUIDA='H1'");
  RelationDEL();
  EXPECT_EQ(IsDel("MeterageA", "H2"), 0);
  // I1 hangs on H2, and as H2 is still live the mark goes no further.
  EXPECT_EQ(IsDel("MeterageA", "I1"), 0);
}

}  // namespace
