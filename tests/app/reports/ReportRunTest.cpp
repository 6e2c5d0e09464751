/*
 * Checks the steps of a report run, from the selection checks to the library calls and the
 * clean-up, with fake printers and a fake Report library that logs what it is asked. The Run
 * fixture writes templates and contracts, loads the report lists and points ReportLibraryPath at
 * the fake; TearDown restores the path and the environment. Tests tick or focus reports, then call
 * a check, a preparation or ReportDoPrint, and read the log, the message boxes, the host and the
 * run list. ReportDoPrint takes no page, so the current module has to be set before it.
 */
#include "app/reports/uReportPanels.h"
#include "app/reports/uReportRun.h"
#include "app/shell/uStartUp.h"
#include "tests/app/reports/ReportsFixture.h"
#include "tests/support/FakePrinters.h"

#include <dlfcn.h>

#include <QTextStream>

namespace {

using reportstest::ReportCentreTest;

// Stands in for the window that starts a run. It counts the switch-offs besides keeping the last
// state, because a run that switches the window off and on again ends with the same state as one
// that never touched it.
struct FakeHost : TReportRunHost {
  bool enabled = true;
  int disabledTimes = 0;
  QStringList focused;
  void SetRunEnabled(bool on) override {
    if (!on) ++disabledTimes;
    enabled = on;
  }
  void FocusSelection(const QString& name) override { focused << name; }
};

// The report centre with a ledger page of three templates, a contract on pages 1-3 and a fake
// Report library.
class Run : public ReportCentreTest {
 protected:
  FakeHost host;
  QString log;
  // Read while the fixture is constructed, before SetUp replaces the path, so that TearDown can
  // put the former value back for later tests.
  QString savedLibrary = ReportLibraryPath;
  std::shared_ptr<testsupport::FakePrinters> printers = std::make_shared<testsupport::FakePrinters>();
  // Has to stay below printers: members are initialised in the order of their declaration, and the
  // scope takes that pointer.
  testsupport::FakePrinterScope printerScope{printers};

  void SetUp() override {
    ReportCentreTest::SetUp();
    for (const char* name : {"合同台账", "金额台账", "函件台账"})
      reportstest::WriteHeaderTemplate(Module(QStringLiteral("综合")) + QStringLiteral("/标准报表/") + QString::fromUtf8(name) +
                                           QStringLiteral(".rpt"),
                                       QStringLiteral("综合_合同台账€1"), 14);
    // The kind number goes into the file name as well as the template, so a test that ticks 种类9
    // gets a report of kind 9.
    for (const char* module : {"进度支付", "竣工结算"})
      for (int kind : {2, 9, 11})
        reportstest::WriteHeaderTemplate(Module(QString::fromUtf8(module)) + QStringLiteral("/标准报表/种类%1.rpt").arg(kind),
                                         QStringLiteral("x€1"), kind);
    reportstest::WriteHeaderTemplate(Module(QStringLiteral("计量管理")) + QStringLiteral("/标准报表/计量.rpt"),
                                     QStringLiteral("x€1"), 13);
    // The second contract serves the case "a contract without key": it can be picked as index 1,
    // but the settlement check refuses it.
    Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Code, Name, IsDel) Values ('htA', 'A-01', '土建合同', 0), "
                        "('', 'B-01', '无键合同', 0)"));
    MakeCentre();
    InitSelectionPanels();
    // The lists are loaded only after the templates are written. Tick and Locate then find a
    // report by its file name without the extension.
    for (int module = 1; module <= 4; ++module) centre->LoadReportGroup(module, QString());
    log = dir.filePath(QStringLiteral("fake.log"));
    // Tells the fake library where to log. It is set before a run loads the library and removed in
    // TearDown, since the environment would otherwise carry it into later tests of the same
    // process.
    qputenv("QV_FAKE_REPORT_LOG", log.toUtf8());
    ReportLibraryPath = QStringLiteral(QV_FAKE_REPORTS "/FakeReport.so");
    printers->path = dir.filePath(QStringLiteral("printed.pdf"));
  }
  void TearDown() override {
    qunsetenv("QV_FAKE_REPORT_LOG");
    // Only one test sets this variable, but it is cleared here so that leaving that test early
    // cannot make the library throw in the tests after it.
    qunsetenv("QV_FAKE_REPORT_THROW");
    ReportLibraryPath = savedLibrary;
    ReportCentreTest::TearDown();
  }
  // A missing file gives an empty list, as when a run stops before it reaches the library. Empty
  // lines are dropped, so the size is the number of logged entries.
  QStringList Log() const {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  // With RTLD_NOLOAD, dlopen gives a handle only if the library is already in the process and does
  // not load it. A handle obtained this way adds a reference, which dlclose gives back; without
  // that the probe itself would keep the library loaded.
  static bool Loaded(const QString& path) {
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }
  // The row is located first because the toggle is given only the page. A failed ASSERT_TRUE
  // leaves this helper but not the calling test, which goes on without the tick.
  void Tick(int module, const QString& name) {
    ASSERT_TRUE(Locate(centre->ReportList(module), name));
    centre->ToggleReportCheck(module);
  }
  void Page(int module) { centre->CurrentModule = module; }
};

TEST_F(Run, SelectionChecksStopAtTheirFirstFailure) {
  // A null setUp runs the check on the reset state. An empty box together with passes false is a
  // silent refusal, as for a group row in a single run.
  struct Case {
    const char* what;
    std::function<void(TReportCentre&)> setUp;
    std::function<bool(TReportRunHost&)> check;
    const char* box;  // empty: none
    bool passes;
  };
  // Sets the combo's index directly and not through ChooseContract, so the check has to find the
  // contract's key by itself. Modules count from 1, the combos from 0.
  const auto contract = [](int module, int index) {
    return [module, index](TReportCentre& c) { c.ContractCombos[size_t(module - 1)].Index = index; };
  };
  const auto tick = [this](int module, const char* name) {
    return [this, module, name](TReportCentre&) { Tick(module, QString::fromUtf8(name)); };
  };
  const auto focus = [this](int module, const char* name) {
    return [this, module, name](TReportCentre&) { Locate(centre->ReportList(module), QString::fromUtf8(name)); };
  };
  // Joins two preparations and runs them in order. Both are captured by value, since the lambdas
  // passed in are temporaries that are gone when the case runs.
  const auto both = [](auto a, auto b) { return [a, b](TReportCentre& c) { a(c); b(c); }; };
  // The rows also pin the order of the checks, as the box shows the first failure. Ledger,
  // progress and measurement batches ask for a report when nothing at all is set. Settlement looks
  // at the contract first: the one without key is refused although no report is ticked either.
  const Case cases[] = {
      {"ledger: none ticked", nullptr, CheckPoolBatch, "4:请选择报表！", false},
      {"ledger: no type", tick(4, "合同台账"), CheckPoolBatch, "4:请选择台账类型条件！", false},
      {"ledger: a type", both(tick(4, "合同台账"), [](TReportCentre& c) { c.PoolType = 2; }), CheckPoolBatch, "", true},
      {"ledger single: a group row", [this](TReportCentre&) { centre->ReportList(4).First(); }, PreparePoolCurrent, "", false},
      {"ledger single: no type", focus(4, "合同台账"), PreparePoolCurrent, "4:请选择台账类型条件！", false},
      {"settlement: no contract", tick(2, "种类9"), CheckJGJSBatch, "4:请选择项目合同！", false},
      {"settlement: a contract without key", contract(2, 1), CheckJGJSBatch, "1:当前合同无效，请重新选择！", false},
      {"settlement: none ticked", contract(2, 0), CheckJGJSBatch, "4:请选择报表！", false},
      {"settlement: kind 9 without unit", both(contract(2, 0), tick(2, "种类9")), CheckJGJSBatch,
       "4:要生成【结算清单】和【人工费调差】类型的报表，必须选择一项【子项工程】！", false},
      {"settlement: kind 11 without class", both(contract(2, 0), tick(2, "种类11")), CheckJGJSBatch,
       "4:要生成【材料费调差】类型的报表，必须选择一项【材料分类】！", false},
      {"settlement single: group row", [this](TReportCentre&) { centre->ReportList(2).First(); }, CheckJGJSCurrent, "", false},
      {"settlement single: no contract", focus(2, "种类9"), CheckJGJSCurrent, "4:首先请选择需要打印的项目合同！", false},
      {"settlement single: kind 11", both(contract(2, 0), focus(2, "种类11")), CheckJGJSCurrent,
       "4:要生成【材料费调差】类型的报表，必须选择一项【材料分类】！", false},
      {"settlement single: kind 9", both(contract(2, 0), focus(2, "种类9")), CheckJGJSCurrent,
       "4:要生成【结算清单】和【人工费调差】类型的报表，必须有对应的单位工程！", false},
      {"progress: none ticked", nullptr, [](TReportRunHost& h) { return CheckJDZFSelection(h, true); }, "4:请选择报表！", false},
      {"progress: no contract", tick(1, "种类2"), [](TReportRunHost& h) { return CheckJDZFSelection(h, true); },
       "4:请选择项目合同！", false},
      {"progress: no period", both(contract(1, 0), tick(1, "种类2")),
       [](TReportRunHost& h) { return CheckJDZFSelection(h, true); }, "4:请选择进度分期！", false},
      {"progress single: group row", [this](TReportCentre&) { centre->ReportList(1).First(); },
       [](TReportRunHost& h) { return CheckJDZFSelection(h, false); }, "", false},
      {"measurement: none ticked", nullptr, CheckJLGLBatch,
       "4:请选择报表！", false},
      {"measurement: no class", both(contract(3, 0), tick(3, "计量")),
       CheckJLGLBatch, "4:请选择工程量管理分类！", false},
      {"measurement single: no contract", focus(3, "计量"), CheckJLGLCurrent,
       "4:首先请选择需要打印的项目合同！", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one centre, so type, ticks and contracts go back to none before each. The
    // type needs -1 for that, since 0 is a type that later tests run with. Page 4 has no contract
    // combo to reset.
    centre->PoolType = -1;
    for (int module = 1; module <= 4; ++module) {
      centre->SetAllChecks(module, 0);
      if (module <= 3) centre->ContractCombos[size_t(module - 1)].Index = -1;
    }
    boxes.shown.clear();
    if (c.setUp) c.setUp(*centre);
    EXPECT_EQ(c.check(host), c.passes);
    if (*c.box) {
      EXPECT_EQ(boxes.shown, QStringList{QString::fromUtf8(c.box)});
    } else {
      EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.Last().toStdString();
    }
  }
  // The focus requests pile up over the whole table, so these lines ask only whether each control
  // was named at least once.
  EXPECT_TRUE(host.focused.contains(QStringLiteral("CbbPool_SelType")));
  EXPECT_TRUE(host.focused.contains(QStringLiteral("CbbSelFWHT_JGJS")));
  EXPECT_TRUE(host.focused.contains(QStringLiteral("CbbSelFWHT_JLGL")));
  // The contract check, once passed, gives the scope, whatever fails after it.
  centre->ContractCombos[1].Index = 0;
  centre->SetAllChecks(2, 0);
  Tick(2, QStringLiteral("种类9"));
  EXPECT_FALSE(CheckJGJSBatch(host));
  EXPECT_EQ(centre->ScopeKey, QStringLiteral("htA"));
}

TEST_F(Run, EveryLibraryCallStartsAtTheFirstEntryAndExportsUnderTheCleanedProjectName) {
  Page(4);
  centre->PoolType = 3;
  Tick(4, QStringLiteral("合同台账"));
  Tick(4, QStringLiteral("函件台账"));
  // ProjectName is shared beyond this test, so it is put back once both runs are done.
  const QString savedName = ProjectName;
  ProjectName = QStringLiteral("一号/楼:工程");
  // The log shows that 3 exports to Excel and 2 prints. The last argument is true for a batch of
  // the ticked reports and false for the focused one.
  ReportDoPrint(host, 3, true);
  ReportDoPrint(host, 2, true);
  ProjectName = savedName;
  const QStringList lines = Log();
  // Each run logs its call and then one line per report: 2 runs of 1 + 2 lines make 6. The
  // assertion ends the test on another count, as the lines are read by index below.
  ASSERT_EQ(lines.size(), 6) << lines.join(u'\n').toStdString();
  // The slash and the colon of the project name arrive as their full-width forms; a plain slash
  // would act as a path separator.
  EXPECT_EQ(lines[0], QStringLiteral("ExportExcel 一号／楼：工程"));
  // In list order (file names ascending).
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("/函件台账.rpt|函件台账|函件台账.XLS"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("/合同台账.rpt|合同台账|合同台账.XLS"))) << lines[2].toStdString();
  EXPECT_EQ(lines[3], QStringLiteral("PrintReport 0"));
  EXPECT_TRUE(lines[4].contains(QStringLiteral("函件台账|"))) << "the second call starts again at the first entry";
  EXPECT_TRUE(host.enabled);
  EXPECT_EQ(host.disabledTimes, 2);
  EXPECT_FALSE(Loaded(ReportLibraryPath)) << "freed after the operation";
  EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.Last().toStdString();

  // A single run hands out the focused report without organising it again.
  Locate(centre->ReportList(4), QStringLiteral("函件台账"));
  SelectCurrentReport(centre->ReportList(4));
  // With the old log gone, the size of 2 counts this run alone: the call and one report. Both
  // reports are still ticked, yet only the focused one is handed out.
  QFile::remove(log);
  ReportDoPrint(host, 4, false);
  EXPECT_EQ(Log().size(), 2);
  EXPECT_TRUE(Log().value(1).endsWith(QStringLiteral("/函件台账.rpt|函件台账|函件台账.XLS"))) << Log().value(1).toStdString();
}

TEST_F(Run, NoPrinterStopsBeforeAnythingElse) {
  printers->installed = false;
  Page(4);
  centre->PoolType = 0;
  Tick(4, QStringLiteral("合同台账"));
  ReportDoPrint(host, 2, true);
  EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("3:未检测到打印机！")});
  EXPECT_TRUE(host.enabled);
  Locate(centre->ReportList(4), QStringLiteral("合同台账"));
  // The single run warns through a dialog, not through the box that the batch uses, so its answer
  // has to be queued before the call.
  dialogs.Push(widgets::DialogAnswer::Result(QMessageBox::Ok));
  ReportDoPrint(host, 2, false);
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("未检测到打印机!"));
  EXPECT_EQ(dialogs.Requests()[0].icon, QMessageBox::Warning);
  // The one switch-off belongs to the batch, which turns the window off before it finds that there
  // is no printer and turns it on again afterwards.
  EXPECT_EQ(host.disabledTimes, 1) << "a single run is refused before the window goes off";
  // The progress-payment page too.
  Page(1);
  boxes.shown.clear();
  ReportDoPrint(host, 2, true);
  EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("3:未检测到打印机！")});
  // Holds for all three attempts: none of them got as far as a logged library call.
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(Run, TheLibraryMissingOrLackingAnExport) {
  Page(4);
  centre->PoolType = 0;
  Tick(4, QStringLiteral("合同台账"));
  struct Case {
    const char* library;
    const char* box;
    int calls;
  };
  // The last number is the expected count of log lines. The first two libraries fail before any
  // logged call; the third still completes the run, with one line for the call and one for the
  // single ticked report. The box text is only the start of the message.
  const Case cases[] = {{"/NoSuch.so", "3:调入打印动态链接库 Report.dll 失败！\r地址：", 0},
                        {"/FakeReportNoCount.so", "3:调入打印动态链接库 Report.dll 失败！调用函数失败！", 0},
                        {"/FakeReportNoShow.so", "", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    // Removed for each case, so that lines of the case before do not count.
    QFile::remove(log);
    boxes.shown.clear();
    ReportLibraryPath = QStringLiteral(QV_FAKE_REPORTS) + QString::fromLatin1(c.library);
    ReportDoPrint(host, 4, true);
    EXPECT_EQ(Log().size(), c.calls);
    if (*c.box) {
      ASSERT_EQ(boxes.shown.size(), 1);
      EXPECT_TRUE(boxes.Last().startsWith(QString::fromUtf8(c.box))) << boxes.Last().toStdString();
    } else {
      EXPECT_TRUE(boxes.shown.isEmpty());
    }
    EXPECT_FALSE(Loaded(ReportLibraryPath));
    EXPECT_TRUE(host.enabled);
  }
  // An export that throws: the window comes back and the library is freed all the same.
  ReportLibraryPath = QStringLiteral(QV_FAKE_REPORTS "/FakeReport.so");
  qputenv("QV_FAKE_REPORT_THROW", "1");
  // The exception has to reach the caller: the clean-up checked below must happen without
  // swallowing it.
  EXPECT_THROW(ReportDoPrint(host, 4, true), std::exception);
  EXPECT_TRUE(host.enabled);
  EXPECT_FALSE(Loaded(ReportLibraryPath));
}

TEST_F(Run, TheLedgerRunListHasOneEntryPerTickedReport) {
  Page(4);
  centre->PoolType = 1;
  for (const char* name : {"合同台账", "金额台账", "函件台账"}) Tick(4, QString::fromUtf8(name));
  // Calls the preparation alone, so the run list can be read as it leaves it, with neither printer
  // nor library involved.
  ASSERT_TRUE(PreparePoolBatch(host));
  ASSERT_EQ(centre->RunList.size(), 3u);
  for (const auto& entry : centre->RunList) {
    // The chosen type 1 has to appear in the statement as 2, one higher than PoolType.
    EXPECT_TRUE(entry->Statement.contains(QStringLiteral("TaiType=2"))) << entry->Statement.toStdString();
    // Ends the test on a null pointer, which the next two lines would otherwise dereference.
    ASSERT_TRUE(entry->DataInfo);
    EXPECT_TRUE(entry->DataInfo->Label.isEmpty());
    EXPECT_FALSE(entry->DataInfo->SysFields.isEmpty());
  }
  EXPECT_FALSE(centre->ReportList(4).Filtered()) << "the list's filter comes back";
}

}  // namespace
