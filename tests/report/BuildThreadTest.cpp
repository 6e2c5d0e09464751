// The page build on its worker: Prepare returns at once, callbacks and events arrive on the
// control's thread, page 1 stays readable while later pages are built, the hard stop, a control
// destroyed during a build.
#include <QElapsedTimer>
#include <memory>

#include "tests/report/BuildFixture.h"

namespace {

using namespace buildtest;

class BuildThread : public PageBuild {
 protected:
  // Pumps the control's events until done() or a minute passed.
  template <typename Done>
  bool PumpUntil(Done done, int ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
  }
  void Start(const QString& path) { control.Prepare(path, QStringLiteral("标题"), false, QString(), 1, 1, false, false, 0); }
};

TEST_F(BuildThread, PageOneStaysReadableWhileLaterPagesAreBuilt) {
  const QString path = WriteTemplate();
  script.lastRow = 100000;
  QList<TReportLine*> firstPage;
  QList<QPair<int, qsizetype>> firstShape;  // each line's top and number of cells
  int firstPageCount = 0;
  control.OnAddPage = [&](TReportControl* c, bool finish) {
    addPages << finish;
    if (addPages.size() == 1) {
      // Page 1 as the preview shows it at its first page.
      const auto lock = c->LockBuild();
      firstPage = Page(1);
      firstPageCount = int(firstPage.size());
      for (const TReportLine* line : firstPage) firstShape.append({line->FLineTop, line->FCells.size()});
    }
    if (addPages.size() == 40) c->TerminateBuild();
  };
  Start(path);
  EXPECT_TRUE(control.FPrepareing);
  EXPECT_TRUE(addPages.isEmpty()) << "Prepare returns before the first page";
  ASSERT_TRUE(PumpUntil([&] { return addPages.size() >= 3; }));
  int reads = 0;
  while (control.FPrepareing && reads < 1000000) {
    // Read page 1 under the build lock while the worker goes on; it never changes.
    {
      const auto lock = control.LockBuild();
      ASSERT_GE(control.GetPageCount(), 3);
      ASSERT_EQ(Page(1), firstPage);
      for (int i = 0; i < firstPage.size(); ++i)
        ASSERT_EQ(qMakePair(firstPage[i]->FLineTop, firstPage[i]->FCells.size()), firstShape[i]);
      ++reads;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  EXPECT_FALSE(control.FPrepareing);
  EXPECT_GT(firstPageCount, 3);
  EXPECT_GT(reads, 0);
  EXPECT_FALSE(script.calledOffThread) << "callbacks run on the control's thread";
  EXPECT_EQ(finishes, (QList<bool>{true}));
}

TEST_F(BuildThread, TheHardStopEndsTheWorkerAndDiscardsTheBuild) {
  const QString path = WriteTemplate();
  struct Case {
    const char* name;
    bool holdLock;  // the stop is asked while the caller holds the build lock: the worker cannot end
  };
  for (const Case c : {Case{"a worker that can end", false}, Case{"a worker kept from ending", true}}) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.lastRow = 100000;
    addPages.clear();
    finishes.clear();
    Start(path);
    ASSERT_TRUE(PumpUntil([&] { return addPages.size() >= 2; }));
    if (!c.holdLock) {
      EXPECT_TRUE(control.TerminateBuildThread());
      EXPECT_FALSE(control.FPrepareing);
      EXPECT_EQ(control.FBuildThread, nullptr);
    } else {
      const int asked = int(script.rowsAsked.size());
      {
        const auto lock = control.LockBuild();
        EXPECT_FALSE(control.TerminateBuildThread());
        EXPECT_TRUE(control.FPrepareing);
        // No build starts until the worker is gone.
        Start(path);
      }
      ASSERT_TRUE(PumpUntil([&] { return !control.FPrepareing; }));
      EXPECT_EQ(control.FBuildThread, nullptr);
      EXPECT_LE(script.rowsAsked.size(), asked + 1);
    }
    EXPECT_TRUE(control.FLineList.isEmpty());
    EXPECT_TRUE(control.FDetailLines.isEmpty());
    EXPECT_EQ(control.GetPageCount(), 0);
    const int asked = int(script.rowsAsked.size());
    QCoreApplication::processEvents();
    EXPECT_EQ(script.rowsAsked.size(), asked) << "no callback after the stop";
    EXPECT_TRUE(finishes.isEmpty()) << "the hard stop fires no event";

    // The next build works.
    script = Script{};
    script.lastRow = 5;
    Build(path, QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}"));
    EXPECT_EQ(finishes, (QList<bool>{false}));
    EXPECT_EQ(Details(1), 5);
  }
}

// A second Prepare while a build runs is refused: the running build goes on to its own end, asks
// each row once and fires one finish, and the control keeps the first build's title.
TEST_F(BuildThread, APrepareDuringABuildIsRefusedAndTheBuildGoesOn) {
  const QString path = WriteTemplate();
  script.lastRow = 200;
  bool asked = false;
  control.OnAddPage = [&](TReportControl* c, bool finish) {
    addPages << finish;
    if (!asked) {
      asked = true;
      c->Prepare(path, QStringLiteral("另一个"), false, QString(), 1, 1, false, false, 0);
    }
  };
  Start(path);
  ASSERT_TRUE(PumpUntil([&] { return !control.FPrepareing; }));
  EXPECT_TRUE(asked);
  EXPECT_EQ(finishes, (QList<bool>{false}));
  EXPECT_EQ(control.FReportTitle, QStringLiteral("标题"));
  EXPECT_EQ(script.rowsAsked.count(1), script.rowsAsked.count(2)) << "the build did not start again";
  int details = 0;
  for (int page = 1; page <= control.GetPageCount(); ++page) details += Details(page);
  EXPECT_EQ(details, 200);
  // Once it has ended, the next Prepare builds.
  script = Script{};
  script.lastRow = 3;
  finishes.clear();
  Build(path);
  EXPECT_EQ(finishes, (QList<bool>{false}));
  EXPECT_EQ(Details(1), 3);
}

TEST_F(BuildThread, AHardStopFromAnEventOfTheBuildStopsItSoftly) {
  const QString path = WriteTemplate();
  script.lastRow = 100000;
  QList<bool> results;
  control.OnAddPage = [&](TReportControl* c, bool finish) {
    addPages << finish;
    if (addPages.size() == 2) results << c->TerminateBuildThread();
  };
  Build(path);
  EXPECT_EQ(results, (QList<bool>{false}));
  EXPECT_EQ(finishes, (QList<bool>{true}));
  EXPECT_TRUE(control.FLineList.isEmpty());
}

TEST_F(BuildThread, AControlDestroyedDuringABuildEndsItsWorkerFirst) {
  const QString path = WriteTemplate();
  for (int pagesFirst : {0, 1, 5}) {
    SCOPED_TRACE(pagesFirst);
    script = Script{};
    script.lastRow = 100000;
    auto doomed = std::make_unique<TReportControl>();
    building = doomed.get();
    doomed->FPreviewStatus = true;
    doomed->FDesignStatus = false;
    doomed->SetExpressValue(&ScriptValue);
    doomed->SetGetRowIndex(&ScriptRow);
    doomed->SetBeforePrint(&ScriptBeforePrint);
    int pages = 0;
    bool finished = false;
    doomed->OnAddPage = [&](TReportControl*, bool) { ++pages; };
    doomed->OnBuildFinish = [&](TReportControl*, bool) { finished = true; };
    doomed->Prepare(path, QString(), false, QString(), 1, 1, false, false, 0);
    ASSERT_TRUE(PumpUntil([&] { return pages >= pagesFirst; }));
    doomed.reset();
    const int asked = int(script.rowsAsked.size());
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    EXPECT_EQ(script.rowsAsked.size(), asked);
    EXPECT_FALSE(finished);
  }
  building = &control;
}

}  // namespace
