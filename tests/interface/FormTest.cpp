// The hidden form: the argument check, the project tree and its lookups, the numbered project
// folders, the cost totals and the private work folder of a call.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sqlite3.h>
#include <dlfcn.h>

#include "BoxRecorder.h"
#include "ProjectBuilder.h"
#include "interface/Exports.h"
#include "interface/MainForm.h"
#include "tests/interface/StagedLibrary.h"

namespace qvjsjk {
namespace {

using qvjsjktest::BoxRecorder;
using qvjsjktest::FixtureNode;
using qvjsjktest::FixtureProject;
using qvjsjktest::SqliteLibrary;

// Writes small fixture projects into a temporary folder and runs them through the argument check,
// the form and the cost totals, comparing tree nodes, message boxes and returned texts. Arguments
// wraps a project path in values that pass the check, so a case overrides just the part it is
// about. Project numbers come from the counter in State(), which outlives a form, so node names
// are built from a value read at run time. A BoxRecorder has to exist before the call whose boxes
// it collects.
class Form : public ::testing::Test {
 protected:
  QString Write(const QString& name, const FixtureProject& fixture) {
    return qvjsjktest::WriteProject(dir_.filePath(name), fixture);
  }
  CallArguments Arguments(const QString& file) const {
    CallArguments arguments;
    arguments.TypeCode = QStringLiteral("QD");
    arguments.File = file;
    arguments.SqliteLibrary = SqliteLibrary();
    return arguments;
  }
  QTemporaryDir dir_;
};

TEST_F(Form, TheArgumentCheckShowsEveryFailedTestInOrder) {
  const QString file = Write(QStringLiteral("p.GCFX"), qvjsjktest::TwoSingleItems());
  const QString missing = dir_.filePath(QStringLiteral("missing"));
  // The cases pair failures so that their order shows: a missing project file is reported before a
  // wrong type code and before a missing library. Lower-case "qd" is refused, so the code is
  // compared with its case.
  const struct {
    QString type, file, sqlite;
    QStringList boxes;
  } cases[] = {
      {QStringLiteral("qd"), file, SqliteLibrary(), {QStringLiteral("程序ID错误！")}},
      {QStringLiteral("QD"), missing, missing,
       {QStringLiteral("澄衡工程文件不存在！"), QStringLiteral("SqliteLibrary文件不存在！")}},
      {QStringLiteral("XX"), missing, SqliteLibrary(),
       {QStringLiteral("澄衡工程文件不存在！"), QStringLiteral("程序ID错误！")}},
  };
  for (const auto& c : cases) {
    BoxRecorder boxes;
    CallArguments arguments = Arguments(c.file);
    arguments.TypeCode = c.type;
    arguments.SqliteLibrary = c.sqlite;
    CostTotals totals;
    EXPECT_FALSE(RunCostTotals(arguments, totals));
    EXPECT_EQ(boxes.Texts, c.boxes);
    // A refused call returns no totals at all, whereas one that gets as far as the project and
    // then fails still returns a "0", as the case "noprj" below expects.
    EXPECT_TRUE(totals.isEmpty());
  }
}

TEST_F(Form, ProjectFoldersAreNumberedFromOneAndTheSearchEnds) {
  const QString work = dir_.filePath(QStringLiteral("w/"));
  QDir().mkpath(work + QStringLiteral("GC1"));
  QDir().mkpath(work + QStringLiteral("GC2"));
  QString reason;
  EXPECT_EQ(MakeProjectFolder(work, reason), work + QStringLiteral("GC3/"));
  EXPECT_TRUE(QFileInfo(work + QStringLiteral("GC3")).isDir());

  // A work folder that cannot hold folders ends the search at once, with the reason.
  const QString blocked = dir_.filePath(QStringLiteral("blocked"));
  qvjsjktest::WriteBytes(blocked, "a file, not a folder");
  EXPECT_EQ(MakeProjectFolder(blocked + QChar('/'), reason), QString());
  EXPECT_FALSE(reason.isEmpty());
}

TEST_F(Form, OpenedProjectsFillTheTreeWithNamedNodes) {
  TFrmMainForm form;
  // Read before the open, since the counter's value becomes the number of the next project: with 4
  // here the nodes are named P4Zxgc2, P4Zxgc3 and so on, and the second open below gets 5.
  const int first = State().ProjectCounter;
  ASSERT_TRUE(form.OpenUserGcFile(Write(QStringLiteral("p.GCFX"), qvjsjktest::TwoSingleItems())));
  ASSERT_EQ(form.GcTree().size(), 1u);
  const TreeNode& top = *form.GcTree()[0];
  EXPECT_EQ(top.Text, QStringLiteral("工程项目"));
  ASSERT_EQ(top.Children.size(), 2u);
  EXPECT_EQ(top.Children[0]->Text, QStringLiteral("单项一"));
  EXPECT_EQ(top.Children[1]->Text, QStringLiteral("单项二"));
  ASSERT_EQ(top.Children[0]->Children.size(), 1u);
  EXPECT_EQ(top.Children[0]->Children[0]->Data->ZxgcType, 2);

  EXPECT_EQ(form.FindTreeNode(TFrmMainForm::NodeName(first, 2)), top.Children[0]->Children[0].get());
  EXPECT_EQ(form.GetZxgcNode(first, 3), top.Children[1].get());
  // Four near misses: a node number the project lacks, a wrong first letter, a node part that is
  // no number, and a project number not open yet. The last holds just until the second open below,
  // so this loop has to stay ahead of it.
  for (const QString& name : {QStringLiteral("P%1Zxgc99").arg(first), QStringLiteral("Q%1Zxgc2").arg(first),
                              QStringLiteral("P%1Zxgcx").arg(first), QStringLiteral("P%1Zxgc2").arg(first + 1)})
    EXPECT_EQ(form.FindTreeNode(name), nullptr) << name.toStdString();

  ASSERT_TRUE(form.OpenUserGcFile(Write(QStringLiteral("q.GCFX"), qvjsjktest::TwoSingleItems())));
  EXPECT_EQ(form.CurrentProject()->FFixedIndex, first + 1);
  EXPECT_EQ(form.GcTree().size(), 2u);
}

TEST_F(Form, CostTotalsOfOneAndTwoLiveAudits) {
  FixtureProject one = qvjsjktest::TwoSingleItems();
  FixtureProject noSubmittedTotal = qvjsjktest::TwoSingleItems();
  noSubmittedTotal.SsgcId = 0;
  noSubmittedTotal.SjgcId = 1;
  // The new audit copies the nodes while they still have their state; the next line then takes the
  // state from audit 0 alone. With the two lines swapped both audits would lack it.
  noSubmittedTotal.Audits.append(qvjsjktest::FixtureAudit{1, 0, noSubmittedTotal.Audits[0].Nodes});
  noSubmittedTotal.Audits[0].Nodes[0].HasState = false;
  FixtureProject two = qvjsjktest::TwoSingleItems();
  two.SsgcId = 0;
  two.SjgcId = 1;
  two.Audits.append(qvjsjktest::FixtureAudit{1, 0, two.Audits[0].Nodes});
  two.Audits[1].Nodes[0].CostTotal = QStringLiteral("1000");
  // States whose cost total is not stored ("&") or empty: the elements keep their "0".
  FixtureProject noStoredTotal = two;
  noStoredTotal.Audits[1].Nodes[0].CostTotal = QString();
  noStoredTotal.Audits[0].Nodes[0].CostTotal = QStringLiteral("");
  ASSERT_FALSE(noStoredTotal.Audits[0].Nodes[0].CostTotal.isNull());
  FixtureProject noProjectNode = qvjsjktest::TwoSingleItems();
  noProjectNode.Audits[0].Nodes[0].Types = 1;
  // The totals give the audit of SjgcId first and that of SsgcId second: in "two", audit 1 holds
  // 1000 and audit 0 keeps 1234.5. With one live audit the list has one element. An element stays
  // "0" when no total is found for it.
  const struct {
    QString name;
    FixtureProject fixture;
    bool result;
    QStringList totals;
  } cases[] = {
      {QStringLiteral("one"), one, true, {QStringLiteral("1234.5")}},
      {QStringLiteral("nosub"), noSubmittedTotal, true, {QStringLiteral("1234.5"), QStringLiteral("0")}},
      {QStringLiteral("two"), two, true, {QStringLiteral("1000"), QStringLiteral("1234.5")}},
      {QStringLiteral("nostored"), noStoredTotal, true, {QStringLiteral("0"), QStringLiteral("0")}},
      {QStringLiteral("noprj"), noProjectNode, false, {QStringLiteral("0")}},
  };
  for (const auto& c : cases) {
    BoxRecorder boxes;
    CostTotals totals;
    EXPECT_EQ(RunCostTotals(Arguments(Write(c.name + QStringLiteral(".GCFX"), c.fixture)), totals), c.result)
        << c.name.toStdString() << boxes.Texts.join('|').toStdString();
    EXPECT_EQ(totals, c.totals) << c.name.toStdString();
  }
}

TEST_F(Form, TheWorkFolderIsPrivateAndGoesWithTheForm) {
  // Declared outside the block so that the path can still be checked once the form's destructor
  // has removed the folder with the unpacked project in it.
  QString work;
  {
    TFrmMainForm form;
    work = form.WorkFolder();
    ASSERT_FALSE(work.isEmpty());
    ASSERT_TRUE(form.OpenUserGcFile(Write(QStringLiteral("p.GCFX"), qvjsjktest::TwoSingleItems())));
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("Switch")).isDir());
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("GC1/0/Tree")).isFile());
    EXPECT_EQ(form.CurrentProject()->FWorkName, work + QStringLiteral("GC1/"));
  }
  EXPECT_FALSE(QFileInfo::exists(work));
}

TEST_F(Form, AFailedOpenNamesTheReason) {
  qvjsjktest::WriteBytes(dir_.filePath(QStringLiteral("junk.GCFX")), "no project here");
  BoxRecorder boxes;
  TFrmMainForm form;
  EXPECT_FALSE(form.OpenUserGcFile(dir_.filePath(QStringLiteral("junk.GCFX"))));
  EXPECT_EQ(boxes.Texts, QStringList{QStringLiteral("工程文件打开失败。你试图打开一个非工程文件！")});
  EXPECT_EQ(boxes.Captions, QStringList{QStringLiteral("出错提示")});
  EXPECT_EQ(form.CurrentProject(), nullptr);
}

}  // namespace
}  // namespace qvjsjk
