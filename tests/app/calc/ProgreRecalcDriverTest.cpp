// The period driver: which passes run for which sheet mode and cause, which periods are visited,
// the progress steps, and a failed write reaching the caller with the database as before.
#include "app/calc/uProgreAdjust.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "tests/app/calc/ProgreProject.h"
#include "tests/support/TestLogFolder.h"

#include <QDate>
#include <QStringList>
#include <vector>

namespace {

using calc_test::ProgreProject;

// One row per sheet whose recalculation is plain to see: a bill item whose money follows its
// quantity, an extra-contract amount, a labour summary's cumulative amount and a material price
// that are rounded, and the payment sheet's default rows.
class ProgreDriver : public ProgreProject {
 protected:
  // The base fixture must be set up first, since AddContract writes into the project it prepares.
  // The name it returns is kept because the item rows live in a table of the contract's own.
  void SetUp() override {
    ProgreProject::SetUp();
    table_ = AddContract();
  }
  void AddSheets(const QString& contract, int period, const QString& table, int isEnd = 0) {
    AddPeriod(contract, period, isEnd);
    // SBMoney is left unset here. A recalculated row gets SBL 2 at YSHTDJ 10, the 20 that
    // PassesRun looks for.
    PeriodRow(table, {{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", "00000001"}, {"Parent", "0"}, {"YSHTGCL", 10},
                      {"YSHTDJ", 10}, {"YSHTHJ", 100}, {"SBL", 2}, {"UpdateA", "20260101000000000"}},
              period, contract);
    PeriodRow("ProgreHTW", {{"GUIDB", Sheet(contract, period, 2)}}, period, contract);
    // With 5 carried over in UpTCMoney and no other amount, the labour pass brings LJTCMoney to 5,
    // well away from the 99 that Reset puts there.
    PeriodRow("ProgreRGFTC", {{"GUIDB", "u1"}, {"IsType", 0}, {"DataID", "r1"}, {"UpTCMoney", 5}}, period, contract);
    // The material row does not hang on the sheet directly. It belongs to a group node whose key
    // is built from the sheet's key, so groups of different periods and contracts stay apart, and
    // ProgreChildTree ties the group to its sheet through GUIDC.
    const QString group = Sheet(contract, period, 4) + "g";
    Insert("ProgreChildTree", {{"GUIDA", group}, {"GUIDC", Sheet(contract, period, 4)}, {"GUIDE", contract},
                               {"IsType", 5}, {"Period", period}, {"IsDel", 0}});
    PeriodRow("ProgreCLTC", {{"GUIDB", group}}, period, contract);
  }
  // Every sheet back to figures that each pass changes.
  static void Reset() {
    // 10.005 has one decimal too many, so a pass that rounds leaves 10.01 and a pass that did not
    // run leaves 10.005. These updates have no Where clause and reach the rows of every contract
    // and period, so Reset has to come after the AddSheets calls of a test.
    Exec("Update ProgreHTW Set SBMoney = 10.005");
    Exec("Update ProgreRGFTC Set LJTCMoney = 99");
    Exec("Update ProgreCLTC Set JPrice = 10.005");
    // The payment pass is recognised by its default rows being there at all, so they have to be
    // gone before each run.
    Exec("Delete From ProgreFYHZ");
    Exec("Update ProgreHTNCSXM Set SBMoney = 0");
    for (const QString& table : ReadPartTableNames("ProgreHTNFBFX")) Exec("Update " + table + " Set SBMoney = 0");
  }
  // The flags come in a fixed order that the expected vectors of the tests follow: bill item,
  // extra-contract amount, labour, material, payment sheet. Each one compares a stored figure with
  // the result its pass must leave on the rows of AddSheets, so it means something only after
  // Reset.
  std::vector<bool> PassesRun(const QString& contract = "c1", int period = 1) {
    const db::Params p{{"c", contract}, {"p", period}};
    // ProID = 1 keeps the query to the item itself when a test has put further rows below it in
    // the same table.
    return {Number("Select SBMoney From " + table_ + " Where GUIDE = :c and Period = :p and ProID = 1", p) == 20,
            Number("Select SBMoney From ProgreHTW Where GUIDE = :c and Period = :p", p) == 10.01,
            Number("Select LJTCMoney From ProgreRGFTC Where GUIDE = :c and Period = :p", p) == 5,
            Number("Select JPrice From ProgreCLTC Where GUIDE = :c and Period = :p", p) == 10.01,
            Number("Select count(*) From ProgreFYHZ Where GUIDB = :s", {{"s", Sheet(contract, period, 5)}}) > 0};
  }

  QString table_;
};

// Mode 0 runs all five observed passes and mode 1 leaves out the extra-contract sheet. Modes 2, 3
// and 4 each run one sheet's pass, and 9 runs labour and material together. The payment sheet is
// expected in every case, because it draws on the others.
TEST_F(ProgreDriver, TheSheetModeChoosesThePasses) {
  AddSheets("c1", 1, table_);
  struct Case {
    int sheetMode;
    std::vector<bool> passes;
  } cases[] = {{0, {true, true, true, true, true}},    {1, {true, false, true, true, true}},
               {2, {false, true, false, false, true}}, {3, {false, false, true, false, true}},
               {4, {false, false, false, true, true}}, {9, {false, false, true, true, true}}};
  for (const Case& c : cases) {
    // Without this, figures left by the previous case would count as passes run by this one.
    Reset();
    RecalcProgrePeriods(c.sheetMode, Cond(), 0, "c1");
    EXPECT_EQ(PassesRun(), c.passes) << "SheetMode " << c.sheetMode;
  }
}

// Quantities from measurement adjust labour only when sub-item rows were recalculated, material
// also when only measures were.
TEST_F(ProgreDriver, AfterQuantitiesFromMeasurementTheAdjustmentsFollowWhatWasRecalculated) {
  AddSheets("c1", 1, table_);
  // The item stamps below lie on either side of this one: the first ends in 1 where this ends in 0
  // and so is later, while the two of 20260228 are earlier. Fixed width lets the texts be ordered
  // as they stand.
  const QString stamp = "20260301000000000";
  struct Case {
    const char* name;
    const char* itemStamp;
    bool measure;
    std::vector<bool> passes;
  } cases[] = {{"item touched", "20260301000000001", false, {true, false, true, true, true}},
               {"only a measure", "20260228000000000", true, {false, false, false, true, true}},
               {"nothing", "20260228000000000", false, {false, false, false, false, true}}};
  for (const Case& c : cases) {
    Reset();
    Exec("Update " + table_ + " Set UpdateA = :u", {{"u", QString(c.itemStamp)}});
    // The measure row of an earlier case would otherwise still carry its late stamp and make the
    // "nothing" case look as if a measure had been recalculated.
    Exec("Delete From ProgreHTNCSXM");
    if (c.measure)
      PeriodRow("ProgreHTNCSXM", {{"GUIDB", "u1"}, {"ProID", 1}, {"IsType", 1}, {"DataID", "00000001"},
                                  {"Parent", "0"}, {"UpdateA", "20260301000000001"}});
    // Sheet mode 1 on its own runs labour and material, as the mode test shows. Here modGCLEnd
    // with the stamp and the cause 4 make both depend on what was recalculated, while the payment
    // sheet is still filled when nothing was.
    RecalcProgrePeriods(1, Cond(modGCLEnd, stamp), 4, "c1");
    EXPECT_EQ(PassesRun(), c.passes) << c.name;
  }
}

// A closed period is recalculated by neither driver, also when only its period row says so.
TEST_F(ProgreDriver, NoDriverVisitsAClosedPeriod) {
  AddSheets("c1", 1, table_, 1);
  AddSheets("c1", 2, table_, 1);
  AddSheets("c1", 3, table_);
  // Periods 1 and 2 are closed through AddPeriod. Period 3 is added open and then closed on its
  // period node alone, so a driver that looks only at the sheet nodes would still visit it.
  Exec("Update ProgreTree Set IsEnd = 1 Where GUIDA = :p", {{"p", PeriodNode("c1", 3)}});
  AddSheets("c1", 4, table_);
  Reset();
  // Both drivers run before anything is checked, so a write by either one into periods 1 to 3
  // raises a flag.
  RecalcProgrePeriods(0, Cond(), 0, QString());
  RecalcProgreTree(Cond(), "c1", 0);
  for (int period : {1, 2, 3}) EXPECT_EQ(PassesRun("c1", period), std::vector<bool>(5, false)) << period;
  // The open period shows that the drivers did work; without it the checks above would also pass
  // if nothing had run.
  EXPECT_EQ(PassesRun("c1", 4), std::vector<bool>(5, true));
}

// Of several open periods the highest is recalculated.
TEST_F(ProgreDriver, TheLastOpenPeriodIsTheOneRecalculated) {
  // Period 2 is added before period 1, so taking the row inserted last would pick the wrong one.
  // The choice has to go by the period number.
  AddSheets("c1", 2, table_);
  AddSheets("c1", 1, table_);
  Reset();
  RecalcProgrePeriods(0, Cond(), 0, "c1");
  EXPECT_EQ(PassesRun("c1", 2), std::vector<bool>(5, true));
  EXPECT_EQ(PassesRun("c1", 1)[0], false);
}

// The step is the whole part of RunCount divided by the two contracts: 20 gives 10, 21 also gives
// 10, and 1 gives 0. Ten calls are expected each time, also in mode 2 where most of the observed
// passes are left out, so a skipped slot still reports and a step of 0 is still sent.
TEST_F(ProgreDriver, TheProgressAdvancesAfterEveryPassSlotByTheContractsShare) {
  AddContract("c2", 6);
  AddSheets("c1", 1, table_);
  struct Case {
    int runCount;
    int sheetMode;
    std::vector<int> steps;
  } cases[] = {{20, 2, std::vector<int>(10, 10)}, {21, 0, std::vector<int>(10, 10)}, {1, 0, std::vector<int>(10, 0)}};
  for (const Case& c : cases) {
    std::vector<int> steps;
    TCalcCond cond = Cond();
    cond.RunCount = c.runCount;
    RecalcProgrePeriods(c.sheetMode, cond, 0, QString(), [&](int step) { steps.push_back(step); });
    EXPECT_EQ(steps, c.steps) << c.runCount;
  }
}

// The period list of the material sheet is stored text: only its integers reach the statement.
TEST_F(ProgreDriver, ACraftedMaterialPeriodListChangesNothingAndIsLogged) {
  AddSheets("c1", 1, table_);
  // The same material stands in period 1 with 7 and in period 9 with 100. A condition that became
  // true for every row would therefore show up as 107 instead of passing unnoticed.
  PeriodRow("ProgreHTNGLJHZ", {{"GUIDB", "u1"}, {"Code", "M1"}, {"Name", "钢筋"}, {"GGXH", ""}, {"Unit", "t"},
                               {"SDL", 7}});
  PeriodRow("ProgreHTNGLJHZ", {{"GUIDB", "u1"}, {"Code", "M1"}, {"Name", "钢筋"}, {"GGXH", ""}, {"Unit", "t"},
                               {"SDL", 100}},
            9);
  // The price row has to agree with the resource rows in Code, Name, GGXH and Unit to receive
  // their quantity. The 3 is a figure no period list can produce, so it stands for "not written".
  Exec("Update ProgreCLTC Set Code = 'M1', Name = '钢筋', GGXH = '', Unit = 't', JSSL = 3");
  QTemporaryDir logs;
  // The open log is closed before the folder changes, so that the entries of this test go to a
  // file in the temporary folder, where they can be read alone.
  CloseLog();
  SetLogFolder(logs.path());
  struct Case {
    const char* list;
    double quantity;
  } cases[] = {{"1) or (1=1", 3}, {"1, x", 7}, {"1,9", 107}};
  // "1) or (1=1" holds no entry that is an integer, so the quantity stays 3. "1, x" keeps the 1
  // and drops the x, which gives 7. "1,9" takes both periods, 7 + 100 = 107.
  for (const Case& c : cases) {
    Exec("Update ProgreCLTC Set JSSL = 3");
    TSelfData context = Context("c1", 1, 4);
    // The pass is called directly rather than through a driver, so the test hands over the list
    // and the group key in the context itself.
    context.Old_NavBarTreeGUIDA = c.list;
    context.TreeGUIDA = Sheet("c1", 1, 4) + "g";
    RecalcProgreCLTC(context, Cond());
    EXPECT_DOUBLE_EQ(Number("Select JSSL From ProgreCLTC"), c.quantity) << c.list;
  }
  CloseLog();
  // The usual folder is set again before the first ASSERT, which may leave the test early. The
  // temporary folder is deleted with its object, and later tests must not log into it.
  SetLogFolder(testsupport::TestLogFolder::Path());
  QFile log(QDir(logs.path()).filePath(QDate::currentDate().toString("yyyyMMdd") + ".log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  // The log has to name both the rejected text and the pass that met it, so that the stored value
  // can be found.
  EXPECT_TRUE(text.contains("1) or (1=1")) << text.toStdString();
  EXPECT_TRUE(text.contains("RecalcProgreCLTC")) << text.toStdString();
}

// A write the database refuses half-way ends the recalculation: the caller gets the error and
// its transaction leaves the database as it was.
TEST_F(ProgreDriver, AFailedWriteReachesTheCallerAndLeavesTheDatabaseAsBefore) {
  AddSheets("c1", 1, table_);
  // A second row below the item gives the item table two rows to write. The trigger on ProID > 1
  // lets the first through and refuses this one, which leaves the work half done at the moment of
  // the error.
  PeriodRow(table_, {{"GUIDB", "u1"}, {"ProID", 2}, {"DataID", "0000000100000001"}, {"Parent", "00000001"},
                     {"YSHTGCL", 10}, {"YSHTDJ", 1}});
  // A refused cached write, and a refused row written one by one after earlier rows went in.
  const QString refusals[] = {"BEFORE UPDATE ON ProgreRGFTC",
                              "BEFORE UPDATE ON " + table_ + " WHEN NEW.ProID > 1"};
  for (const QString& refusal : refusals) {
    // Reset updates the very tables the triggers guard, so it must come before the trigger is
    // made; otherwise the preparation itself would be refused.
    Reset();
    // In SQLite, RAISE(ABORT) undoes only the statement that fired it and leaves the transaction
    // open with its earlier writes. Getting the old figures back therefore depends on
    // RunInProjectTransaction rolling back.
    Exec("CREATE TRIGGER refuse " + refusal + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QString error;
    const bool went = RunInProjectTransaction("test", [] { RecalcProgreTree(Cond(), "c1", 0); }, error);
    // The trigger goes before the checks and the next round, which uses the same name and starts
    // with a Reset that the trigger would refuse.
    Exec("DROP TRIGGER refuse");
    EXPECT_FALSE(went) << refusal.toStdString();
    EXPECT_FALSE(error.isEmpty()) << refusal.toStdString();
    // All five flags down means that passes which finished before the refusal were undone too, not
    // just the refused one.
    EXPECT_EQ(PassesRun(), std::vector<bool>(5, false)) << refusal.toStdString();
    // A transaction left open would swallow the writes of the next round and of whatever uses the
    // connection afterwards.
    EXPECT_FALSE(dmData().ConJS.InTransaction());
  }
}

// A contract with two periods from the bill to the payment summary: each period's approved bill
// money reaches the unit's fee summary, the fee tree, the payment sheet and its summary line.
TEST_F(ProgreDriver, TwoPeriodsFromTheBillToThePaymentSummary) {
  // The ProgreJDFYHZ lines below name this node in GUIDB, which is how each period's payment
  // summary line belongs to the contract.
  Insert("ProgreTree", {{"GUIDA", "root"}, {"GUIDE", "c1"}, {"ProType", 1}, {"IsType", 1}, {"IsDel", 0}});
  // Period 2 carries what period 1 ends with: quantity 3 and, at a price of 100, money 300. The
  // test supplies these carried figures itself and does not rely on the recalculation to pass them
  // on.
  struct Period {
    int period;
    double sdl, upLJL, upLJMoney, extra;
  } periods[] = {{1, 3, 0, 0, 50}, {2, 2, 3, 300, 0}};
  for (const Period& p : periods) {
    AddPeriod("c1", p.period);
    PeriodRow(table_, {{"GUIDB", "u1"}, {"ProID", 1}, {"DataID", "00000001"}, {"Parent", "0"}, {"YSHTGCL", 10},
                       {"YSHTDJ", 100}, {"YSHTHJ", 1000}, {"SBL", p.sdl}, {"SDL", p.sdl}, {"UpLJL", p.upLJL},
                       {"UpLJMoney", p.upLJMoney}},
              p.period);
    PeriodRow("ProgreHTNFYHZ", {{"GUIDB", "u1"}, {"Label", "1001"}, {"JSGS", "分部分项清单合计"}, {"FL", 0},
                                {"UpLJMoney", p.upLJMoney}, {"YSMoney", 1000}, {"OrderA", 1}},
              p.period);
    // The unit u1 sits one level below "top", and the checks read "top", so the money must have
    // gone through the unit's row and up the tree.
    PeriodRow("FYHZ", {{"GUIDA", "top"}, {"GUIDB", Sheet("c1", p.period, 1)}, {"DataID", "00000001"}, {"Parent", "0"},
                       {"IsType", 1}},
              p.period);
    PeriodRow("FYHZ", {{"GUIDA", "u1"}, {"GUIDB", Sheet("c1", p.period, 1)}, {"DataID", "0000000100000001"},
                       {"Parent", "00000001"}, {"IsType", 1}},
              p.period);
    PeriodRow("ProgreHTW", {{"GUIDB", Sheet("c1", p.period, 2)}, {"FYMoney", 100}, {"SDMoney", p.extra}}, p.period);
    Insert("ProgreJDFYHZ", {{"GUIDB", "root"}, {"GUIDE", "c1"}, {"Period", p.period}, {"Money", 2000}, {"IsDel", 0}});
  }

  // Both periods are open and both are checked below, so the tree driver is used;
  // RecalcProgrePeriods would recalculate just the highest open one.
  ASSERT_TRUE(RunInProjectTransaction("test", [] { RecalcProgreTree(Cond(), "c1", 0); }));

  // Approved is 3 × 100 = 300 and then 2 × 100 = 200, cumulative 300 and then 300 + 200 = 500.
  // Output adds the extra-contract amount, 300 + 50 = 350 and 200 + 0 = 200, and with nothing held
  // back here payable equals output.
  struct Expect {
    int period;
    double approved, cumulative, extra, output, payable;
  } expected[] = {{1, 300, 300, 50, 350, 350}, {2, 200, 500, 0, 200, 200}};
  for (const Expect& e : expected) {
    const db::Params at{{"p", e.period}};
    EXPECT_DOUBLE_EQ(Number("Select SDMoney From ProgreHTNFYHZ Where Period = :p", at), e.approved) << e.period;
    EXPECT_DOUBLE_EQ(Number("Select LJMoney From ProgreHTNFYHZ Where Period = :p", at), e.cumulative) << e.period;
    EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where Period = :p and GUIDA = 'top'", at), e.approved);
    EXPECT_DOUBLE_EQ(Number("Select LJMoney From FYHZ Where Period = :p and GUIDA = 'top'", at), e.cumulative);
    // Payment rows hang on the period's sheet of kind 5. IsType 11 takes the approved bill money
    // and IsType 12 the extra-contract amount, so the two parts of the output are checked apart.
    const db::Params item{{"p", e.period}, {"s", Sheet("c1", e.period, 5)}};
    EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZ Where Period = :p and GUIDB = :s and IsType = 11", item),
                     e.approved);
    EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZ Where Period = :p and GUIDB = :s and IsType = 12", item),
                     e.extra);
    EXPECT_DOUBLE_EQ(Number("Select NowChanZMoney From ProgreJDFYHZ Where Period = :p", at), e.output) << e.period;
    EXPECT_DOUBLE_EQ(Number("Select NowYingFMoney From ProgreJDFYHZ Where Period = :p", at), e.payable) << e.period;
  }
}

// A contract with a closed and an open period, every sheet of each filled with figures a
// recalculation changes. The unit and material nodes are the period's own, as the periods make them.
class ClosedPeriod : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    table_ = AddContract();
    Insert("ProgreTree", {{"GUIDA", "root"}, {"GUIDE", "c1"}, {"ProType", 1}, {"IsType", 1}, {"IsDel", 0}});
    // Period 1 is the closed one. Both periods get the same kinds of rows, so the open one shows
    // that the filling does change under a recalculation.
    for (int period : {1, 2}) AddFilledPeriod(period, period == 1 ? 1 : 0);
  }
  static QString Unit(int period) { return QStringLiteral("p%1u").arg(period); }
  static QString Group(int period) { return QStringLiteral("p%1g").arg(period); }
  void AddFilledPeriod(int period, int isEnd) {
    const QString node = PeriodNode("c1", period);
    Insert("ProgreTree", {{"GUIDA", node}, {"GUIDB", "root"}, {"GUIDE", "c1"}, {"ProType", 2}, {"IsType", -1},
                          {"Period", period}, {"IsEnd", isEnd}, {"IsDel", 0}});
    // The closed mark goes on all five sheets as well as on the period node. Only the material
    // sheet, kind 4, gets a period list in GUIDG, and it names its own period.
    for (int kind = 1; kind <= 5; ++kind)
      Insert("ProgreTree", {{"GUIDA", Sheet("c1", period, kind)}, {"GUIDB", node}, {"GUIDE", "c1"}, {"ProType", 2},
                            {"IsType", kind}, {"Period", period}, {"IsEnd", isEnd},
                            {"GUIDG", kind == 4 ? QString::number(period) : QString()}, {"IsDel", 0}});
    const QString unit = Unit(period);
    Insert("ProgreChildTree", {{"GUIDA", unit}, {"GUIDB", node}, {"GUIDC", "cjz"}, {"GUIDE", "c1"}, {"CJZLeve", 3},
                               {"IsType", 0}, {"Period", period}, {"IsDel", 0}});
    Insert("ProgreChildTree", {{"GUIDA", Group(period)}, {"GUIDC", Sheet("c1", period, 4)}, {"GUIDE", "c1"},
                               {"IsType", 5}, {"Period", period}, {"IsDel", 0}});
    // The section's 1 cannot survive a recalculation: the item below it comes to 3 × 100 = 300.
    PeriodRow(table_, {{"GUIDB", unit}, {"ProID", 0}, {"Level", 1}, {"DataID", "00000001"}, {"Parent", "0"},
                       {"SBMoney", 1}},
              period);
    // GUIDC "b1" is repeated in the labour detail row further down, which links that row to this
    // item.
    PeriodRow(table_, {{"GUIDB", unit}, {"GUIDC", "b1"}, {"ProID", 1}, {"DataID", "0000000100000001"},
                       {"Parent", "00000001"}, {"YSHTGCL", 10}, {"YSHTDJ", 100}, {"YSHTHJ", 1000}, {"DERGF", 5},
                       {"SBL", 3}, {"SDL", 2}, {"SD_DERGFMoney", 10}},
              period);
    PeriodRow("ProgreHTNCSXM", {{"GUIDB", unit}, {"ProID", -1}, {"IsType", 1}, {"Level", 1}, {"DataID", "00000002"},
                                {"Parent", "0"}, {"SBMoney", 1}},
              period);
    PeriodRow("ProgreHTNCSXM", {{"GUIDB", unit}, {"ProID", 1}, {"IsType", 1}, {"DataID", "0000000200000001"},
                                {"Parent", "00000002"}, {"YSHTGCL", 2}, {"YSHTDJ", 50}, {"SBL", 1}},
              period);
    // 50 percent of 100 makes 50, while SBMoney is left unset, so a recalculation shows here too.
    PeriodRow("ProgreHTNQTXM", {{"GUIDB", unit}, {"ProID", 1}, {"DataID", "00000003"}, {"Parent", "0"},
                                {"SBBLTag", 1}, {"SBBL", 50}, {"YSHTHJ", 100}},
              period);
    PeriodRow("ProgreHTNGLJHZ", {{"GUIDB", unit}, {"Code", "M1"}, {"Name", "钢筋"}, {"GGXH", ""}, {"Unit", "t"},
                                 {"SDL", 4}, {"IsJGCL", 1}, {"Price", 10}},
              period);
    PeriodRow("ProgreHTNFYHZ", {{"GUIDB", unit}, {"Label", "1001"}, {"JSGS", "分部分项清单合计"}, {"FL", 0},
                                {"YSMoney", 1000}, {"OrderA", 1}},
              period);
    PeriodRow("FYHZ", {{"GUIDA", QStringLiteral("top%1").arg(period)}, {"GUIDB", Sheet("c1", period, 1)},
                       {"DataID", "00000001"}, {"Parent", "0"}, {"IsType", 1}, {"SDMoney", 1}},
              period);
    PeriodRow("FYHZ", {{"GUIDA", unit}, {"GUIDB", Sheet("c1", period, 1)}, {"DataID", "0000000100000001"},
                       {"Parent", "00000001"}, {"IsType", 1}, {"SDMoney", 1}},
              period);
    PeriodRow("FYHZ", {{"GUIDA", Group(period)}, {"GUIDB", Sheet("c1", period, 4)}, {"GUIDC", Sheet("c1", period, 4)},
                       {"GUIDE", "c1"}, {"DataID", "00000001"}, {"Parent", "00000000"}, {"IsType", 5}, {"SDMoney", 1}},
              period);
    PeriodRow("ProgreHTW", {{"GUIDB", Sheet("c1", period, 2)}, {"SBMoney", 10.005}, {"SDMoney", 20.005}}, period);
    // The detail row points to its summary row through Parent "s1", the summary's DataID. Its 50
    // is the quantity 10 at the item's DERGF of 5.
    PeriodRow("ProgreRGFTC", {{"GUIDB", unit}, {"GUIDC", "b1"}, {"MID", period}, {"IsType", 1}, {"Parent", "s1"},
                              {"Code", "d1"}, {"HTGCL", 10}, {"DERGFHJ", 50}, {"JQRGFXS", 100}, {"TZQRGFXS", 112}},
              period);
    PeriodRow("ProgreRGFTC", {{"GUIDB", unit}, {"IsType", 0}, {"DataID", "s1"}, {"Code", "s1"}, {"UpTCMoney", 5}},
              period);
    PeriodRow("ProgreCLTC", {{"GUIDB", Group(period)}, {"Code", "M1"}, {"Name", "钢筋"}, {"GGXH", ""}, {"Unit", "t"},
                             {"GS", "按风险系数计算"}, {"HTDJ", 10}, {"JPrice", 12.005}, {"CGPrice", 14}, {"UpFXXS", 5},
                             {"DownFXXS", -5}},
              period);
    // The rows are given no Period, only their owner's key, so PeriodRows has to find them through
    // ProgreChildTree.
    for (const QString& owner : {unit, Group(period)})
      Insert("ProgreTCQFB", {{"GUIDB", owner}, {"GUIDF", "c1"}, {"Code", "A"}, {"Label", "合计"},
                             {"JSJC", "调差合价"}, {"Tax", 0}, {"Money", 1}, {"IsDel", 0}});
    Insert("ProgreJDFYHZ", {{"GUIDB", "root"}, {"GUIDE", "c1"}, {"Period", period}, {"Money", 2000}, {"IsDel", 0}});
  }
  // Every row of the period, each value with its type, in storage order.
  QStringList PeriodRows(int period) {
    // ProgreFYHZ and ProgreFYHZToDWGC are listed although AddFilledPeriod puts nothing in them, so
    // that default rows inserted into a closed period are noticed as well.
    QStringList tables{table_, "ProgreTree", "ProgreChildTree", "ProgreHTNCSXM", "ProgreHTNQTXM", "ProgreHTNGLJHZ",
                       "ProgreHTNFYHZ", "FYHZ", "ProgreHTW", "ProgreRGFTC", "ProgreCLTC", "ProgreFYHZ",
                       "ProgreFYHZToDWGC", "ProgreJDFYHZ"};
    QStringList lines;
    const auto dump = [&](const QString& table, const QString& where) {
      // Ordering by SID gives two dumps of unchanged rows the same sequence, which lets them be
      // compared as whole lists.
      auto rows = OpenQuery(QStringLiteral("Select * From %1 Where %2 Order By SID").arg(table, where).replace(
          ":p", QString::number(period)));
      for (rows->First(); !rows->Eof(); rows->Next()) {
        QStringList values;
        for (int f = 0; f < rows->FieldCount(); ++f) {
          const QVariant v = rows->Fields(f).Value();
          // The type name keeps an integer 5 apart from a floating 5, and 17 significant digits
          // are enough to tell any two different doubles apart. A value rewritten in another type
          // or changed in its last bit is therefore seen.
          values << QString::fromLatin1(v.typeName()) + ":" +
                        (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString());
        }
        lines << table + "|" + values.join('|');
      }
    };
    for (const QString& table : tables) dump(table, "Period = :p");
    dump("ProgreTCQFB", "GUIDB In (Select GUIDA From ProgreChildTree Where Period = :p)");
    return lines;
  }

  QString table_;
};

// What a project-wide recalculation runs, and the commands of the adjustment and payment sheets,
// leave every row of a closed period as it was, while the open period is recalculated.
TEST_F(ClosedPeriod, NoRecalculationWritesAnyRowOfAClosedPeriod) {
  const QStringList closed = PeriodRows(1);
  const QStringList open = PeriodRows(2);
  // Two empty lists would compare equal, so the test first makes sure that there is something to
  // protect.
  ASSERT_GT(closed.size(), 20);
  const bool went = RunInProjectTransaction("test", [] {
    RecalcProgreTree(Cond(), QString(), 0);
    RecalcProgrePeriods(0, Cond(), 0, QString());
    // The sheet commands are called straight on the closed period, past the drivers that skip it.
    // Each command has to respect the closing by itself.
    for (int kind : {3, 4, 5}) {
      TSelfData context = Context("c1", 1, kind);
      context.TreeGUIDA = kind == 4 ? Group(1) : Unit(1);
      context.Old_NavBarTreeGUIDA = "1";
      if (kind == 4) {
        JDZFSynCLFTCList(context);
        RollUpProgreCLTC(context);
      }
      if (kind == 3) {
        auto labour = OpenQuery("Select * From ProgreRGFTC Where Period = 1");
        RollUpProgreRGFTC(*labour, context);
        // PeriodRows reads the database and cannot see changes still held in the query's cache, so
        // those are checked here.
        EXPECT_FALSE(labour->UpdatesPending());
      }
      CalcProgreFYHZ(context);
    }
  });
  ASSERT_TRUE(went);
  const QStringList after = PeriodRows(1);
  QStringList changed;
  // This list serves the failure message alone. The comparison of the full lists decides, and it
  // also fails when a row has vanished or a new one has come.
  for (const QString& line : after)
    if (!closed.contains(line)) changed << line.section('|', 0, 0);
  EXPECT_TRUE(after == closed) << "rows changed in " << changed.join(", ").toStdString();
  // A recalculation that did nothing at all would leave the closed period intact too; the changed
  // open period rules that out.
  EXPECT_NE(PeriodRows(2), open);
}

}  // namespace
