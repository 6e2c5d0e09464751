// The exchange with the budget program: task keys and folders, the task list and its table, the
// version check, the start of the budget program, the results offered to the windows that read
// them and the purge of expired tasks. Everything the task list says is another program's word.
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "app/import/uExchangeFields.h"
#include "tests/app/import/ExchangeFixture.h"

namespace {

using exchange_test::ExchangeFixture;
using exchange_test::FileBytes;
using exchange_test::LogBytes;
using exchange_test::WriteFileBytes;

// The permission bits that must be clear on the exchange folder and the task list. The owner's
// bits are left out, so the tests can mask with this and expect 0.
const QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther;

// A LifeDate text lying that many hours in the past, in local time like the dates the fixture
// writes. The count is widened before the multiplication, so the seconds are not computed in int.
QString Hours(int hoursAgo) {
  return QDateTime::currentDateTime().addSecs(-qint64(hoursAgo) * 3600).toString("yyyy-MM-dd HH:mm:ss");
}

TEST(ExchangeTaskKeys, OnlyPlainNamesAndNumbersMakeAKey) {
  // A key is a name, a kind and a method, each closed by a bar, so "a|1|1" fails for want of the
  // last one. The name later becomes a folder name, which is why separators and ".." are refused.
  // "01" is refused too, so the number 1 has a single spelling.
  const struct {
    QString key;
    bool valid;
  } cases[] = {{"HT1|1|2|", true},   {"{A-B}|5|0|", true},  {"../x|1|1|", false}, {"..|1|1|", false},
               {"a/b|1|1|", false},  {"a\\b|1|1|", false},  {"a|x|1|", false},    {"a|1|1", false},
               {"a|1|1|x|", false},  {"|1|1|", false},      {"a|01|1|", false},   {"", false}};
  for (const auto& c : cases) {
    TExchangeTaskKey parts;
    EXPECT_EQ(ParseExchangeTaskKey(c.key, parts), c.valid) << c.key.toStdString();
  }
  TExchangeTaskKey parts;
  // Maker and parser must agree: HT1, 4 and 2 are joined into a key and have to come apart into
  // the same three parts.
  ASSERT_TRUE(ParseExchangeTaskKey(MakeExchangeTaskKey("HT1", 4, 2), parts));
  EXPECT_EQ(parts.Name, "HT1");
  EXPECT_EQ(parts.Kind, 4);
  EXPECT_EQ(parts.Method, 2);
}

TEST(ExchangeTaskKeys, TheTenFieldsTravelAndADamagedPayloadIsRefused) {
  // The fields are filled by position, so a change in the struct's order would silently shift
  // them. The empty eighth value is SDMoney, and it must not disturb the fields around it.
  const TExchangeTask task{"HT1|1|0|", "JsXG_Money", "/x/报价.GCFX", "1", "1", "20261218120000", "1.5", "", "0", "2026-12-18 12:00:00"};
  const TExchangeTask back = DecodeExchangeTask(EncodeExchangeTask(task));
  // Comparing the two encodings covers all ten fields at once; the checks below then name two that
  // could go wrong on their own, the non-ASCII path and the empty field.
  EXPECT_EQ(EncodeExchangeTask(back), EncodeExchangeTask(task));
  EXPECT_EQ(back.YsFileName, task.YsFileName);
  EXPECT_EQ(back.SDMoney, QString());
  // With its tail cut off, the payload ends before its last prefix is satisfied. Decoding must
  // throw rather than hand back a task with a shortened field.
  EXPECT_THROW(DecodeExchangeTask(EncodeExchangeTask(task).chopped(3)), ExchangeFieldError);
  // The lookup by name ignores case. It is not the mirror of CallTypeText: index 4 gives "JsRead",
  // but looking up "JsRead" gives 0.
  EXPECT_EQ(CallTypeIndex("jsxg_smoney"), 3);
  EXPECT_EQ(CallTypeIndex("JsRead"), 0);
  EXPECT_EQ(CallTypeText(4), "JsRead");
}

TEST(ProgramVersion, TheVersionResourceIsReadWhereverItLies) {
  for (const QString v : {"2018.1.10.15", "2018.1.100.0", "1.2"}) {
    // The odd offset of 37 puts the block off every two- and four-byte boundary, so the reader may
    // not rely on alignment. The bytes after it must not end up in the version text.
    const QByteArray block = QByteArray(37, 'x') + BuildVersionInfoBlock(v) + QByteArray(5, 'y');
    EXPECT_EQ(ProductVersionOfBytes(block), v) << v.toStdString();
  }
  // A block whose lengths run past the end, or none at all.
  QByteArray cut = BuildVersionInfoBlock("2018.1.10.15");
  cut.chop(10);
  EXPECT_EQ(ProductVersionOfBytes(cut), QString());
  EXPECT_EQ(ProductVersionOfBytes(QByteArray("MZ plain program")), QString());
}

class ExchangeTasks : public ExchangeFixture {};

TEST_F(ExchangeTasks, TheExchangeFolderIsTheOwnersAloneAndTaskFoldersStayInside) {
  EXPECT_EQ(ExchangeFolder, AppDir + "Excess/");
  EXPECT_EQ(QFileInfo(ExchangeFolder).permissions() & kOthers, 0);
  EXPECT_TRUE(QFileInfo(ExchangeFolder).permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // With -1 for kind and method the first argument is a whole key; otherwise it is the bare name
  // and the numbers are added. Both forms end in the same layout, name/kind/method/ below the
  // exchange folder.
  EXPECT_EQ(PrepareExchangeFolder("HT1|1|2|", -1, -1), ExchangeFolder + "HT1/1/2/");
  EXPECT_EQ(PrepareExchangeFolder("HT1", 5, 0), ExchangeFolder + "HT1/5/0/");
  EXPECT_TRUE(QFileInfo(ExchangeFolder + "HT1/5/0").isDir());
  // A refused name gives an empty path, which callers have to test for before they append a file
  // name to it.
  for (const QString bad : {"..|1|1|", "a/../../x|1|1|", "|", "x\\..\\..|1|1|"})
    EXPECT_EQ(PrepareExchangeFolder(bad, -1, -1), QString()) << bad.toStdString();
  EXPECT_EQ(PrepareExchangeFolder("..", 1, 1), QString());
  EXPECT_FALSE(QFileInfo::exists(place_.path() + "/x"));
  // A planted link on the way is not followed.
  QDir().mkpath(place_.path() + "/elsewhere");
  ASSERT_TRUE(QFile::link(place_.path() + "/elsewhere", ExchangeFolder + "LINK"));
  EXPECT_EQ(PrepareExchangeFolder("LINK", 1, 0), QString());
  // The empty return alone would not prove this: the folders 1/0 could have been made through the
  // link before the refusal.
  EXPECT_TRUE(QDir(place_.path() + "/elsewhere").isEmpty());
}

TEST_F(ExchangeTasks, StartingATaskWritesItsEntryAndItsRow) {
  // The last argument is the step: 1 starts a task, 2 marks its result as read. One call writes
  // both the XML element and the TaskList row.
  ASSERT_TRUE(WriteTaskListEntry(ProjectGUID, "HTB1|2|1|", "/f/a.GCFX", "JsXG_Money", 1));
  pugi::xml_document document;
  pugi::xml_node root = LoadTaskListXML(document, TaskListFileName);
  ASSERT_TRUE(root);
  EXPECT_STREQ(root.name(), "TaskNode");
  EXPECT_EQ(AttributeText(root, "AutoID"), "0");
  pugi::xml_node project = FindChildByAttribute(root, "ProGUID", ProjectGUID);
  // ProName carries the program folder's path, not a project name; the project is found by
  // ProGUID.
  EXPECT_EQ(AttributeText(project, "ProName"), AppDir);
  pugi::xml_node task = FindChildByAttribute(project, "TaskGUID", "htb1|2|1|");  // ignoring case
  ASSERT_TRUE(task);
  const TExchangeTask t = ExchangeTaskOfNode(task);
  EXPECT_EQ(t.CallType, "JsXG_Money");
  EXPECT_EQ(t.YsFileName, "/f/a.GCFX");
  // A started task has YsState 0 and JsState 1. A saved result is told from it by YsState 1, which
  // the fixture sets in PutReturnedTask.
  EXPECT_EQ(t.YsState, "0");
  EXPECT_EQ(t.JsState, "1");
  EXPECT_EQ(t.OptType, "0");
  EXPECT_TRUE(QDateTime::fromString(t.LifeDate, "yyyy-MM-dd HH:mm:ss").isValid());
  EXPECT_EQ(QFileInfo(TaskListFileName).permissions() & kOthers, 0);
  // Code and name come from the source row HTB1 in ContractHTB, not from the caller. LifeDate must
  // be the same text in the row and in the XML element.
  EXPECT_EQ(Scalar("Select TaskCode || '/' || TaskName || '/' || CallType || '/' || LifeDate From TaskList").toString(),
            "B-01/土建费用/JsXG_Money/" + t.LifeDate);

  // The budget program saved; a restart makes it pending again on the same element and row, and the
  // deleted row comes back.
  PutReturnedTask("QZ1|3|1|", "JsXG_Money", "/f/q.GCFX", "20261218120000", false);
  // The QZ1 task was put into the XML without a row, so the one row marked deleted here is that of
  // HTB1.
  Db().Execute("Update TaskList Set IsDel=-1");
  ASSERT_TRUE(WriteTaskListEntry(ProjectGUID, "HTB1|2|1|", "/f/b.GCFX", "JsXG_SMoney", 1));
  // pugixml nodes are handles into their document. After loading into it again the earlier root
  // and project must not be used, so both are fetched anew.
  root = LoadTaskListXML(document, TaskListFileName);
  project = FindChildByAttribute(root, "ProGUID", ProjectGUID);
  // The two elements are HTB1, used again, and QZ1. A restart that appended a new element would
  // make three.
  EXPECT_EQ(std::distance(project.children("Task").begin(), project.children("Task").end()), 2);
  EXPECT_EQ(AttributeText(FindChildByAttribute(project, "TaskGUID", "HTB1|2|1|"), "CallType"), "JsXG_SMoney");
  EXPECT_EQ(Scalar("Select count(*) From TaskList").toInt(), 1);
  // The joined text checks two things at once: IsDel is back to 0 and the call type is the one of
  // the restart.
  EXPECT_EQ(Scalar("Select IsDel || CallType From TaskList").toString(), "0JsXG_SMoney");

  // Reading the result marks it read.
  pugi::xml_node returned = FindChildByAttribute(project, "TaskGUID", "QZ1|3|1|");
  ASSERT_TRUE(returned);
  // Step 2 is called with an empty file name. It sets YsState back to 0 and leaves ActDate, so the
  // time of saving survives the reading.
  ASSERT_TRUE(WriteTaskListEntry(ProjectGUID, "QZ1|3|1|", "", "JsXG_Money", 2));
  root = LoadTaskListXML(document, TaskListFileName);
  EXPECT_EQ(AttributeText(FindTaskNodeByKey(root, "QZ1|3|1|"), "YsState"), "0");
  EXPECT_EQ(AttributeText(FindTaskNodeByKey(root, "QZ1|3|1|"), "ActDate"), "20261218120000");
}

TEST_F(ExchangeTasks, EachSourceKindNamesItsTaskFromItsRow) {
  // The kind picks the table: 1 and 5 read ContractHT, 2 ContractHTB, 3 ContractQZA and 4
  // ContractQZB, where the name is in FYName. A missing source or the kind 6 is no failure: the
  // call still returns true and the query gives an empty text.
  const struct {
    QString key;
    QString codeAndName;  // empty: no row
  } cases[] = {{"HT1|1|0|", "HT-001 施工合同"}, {"HTB1|2|1|", "B-01 土建费用"}, {"QZ1|3|2|", "QZ-01 签证一"},
               {"FEE1|4|1|", "F-01 签证费用"},  {"HT2|5|0|", "HT-002 监理合同"}, {"GONE|1|0|", ""},
               {"HT1|6|0|", ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(RegisterExchangeTask(c.key, "JsXG_Money", "2026-12-18 10:00:00", 1));
    EXPECT_EQ(Scalar("Select TaskCode || ' ' || TaskName From TaskList Where TaskGUID=:k", {{"k", c.key}}).toString(),
              c.codeAndName)
        << c.key.toStdString();
  }
}

TEST_F(ExchangeTasks, ATaskListThatIsNoPlainDocumentIsNeitherReadNorOverwritten) {
  // An external entity, a cut-off document and one that is too long. The last is well formed and
  // exceeds the limit by its 21 characters of tags, so nothing but the size check can refuse it.
  const QByteArray cases[] = {
      "<?xml version=\"1.0\"?><!DOCTYPE TaskNode [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><TaskNode>&x;</TaskNode>",
      "<TaskNode><ProList",
      QByteArray("<TaskNode>") + QByteArray(kTaskListMaxBytes, ' ') + "</TaskNode>"};
  for (const QByteArray& bytes : cases) {
    ASSERT_TRUE(WriteFileBytes(TaskListFileName, bytes));
    EXPECT_FALSE(WriteTaskListEntry(ProjectGUID, "HT1|1|0|", "", "JsXJ_Money", 1));
    // The refused file must stay byte for byte; replacing it with a fresh list would destroy
    // whatever it held.
    EXPECT_EQ(FileBytes(TaskListFileName), bytes);
    EXPECT_EQ(CountReturnedExchangeTasks(), 0);
  }
  // When the XML cannot be written no row may appear either, or the table would hold a task that
  // the list does not know.
  EXPECT_EQ(Scalar("Select count(*) From TaskList").toInt(), 0);
}

TEST_F(ExchangeTasks, TasksAreCountedByTheirKeysPrefixTakenLiterally) {
  // HT10 shares its first three characters with HT1, and "_" and "%" are wildcards of SQL's LIKE.
  // The deleted row added below must not count.
  for (const QString key : {"HT1|1|0|", "HT1|2|1|", "HT10|1|0|", "H_1|1|0|", "HT%|1|0|"})
    Db().Execute("Insert Into TaskList (IsDel, TaskGUID) Values (0, :k)", {{"k", key}});
  Db().Execute("Insert Into TaskList (IsDel, TaskGUID) Values (-1, 'HT1|3|0|')");
  EXPECT_EQ(CountExchangeTasks("HT1|"), 2);
  EXPECT_EQ(CountExchangeTasks("HT1|%"), 2);
  // Taken as a wildcard, "_" would also match the two live HT1 tasks and give 3. In the same way
  // "HT%|" would match four keys instead of one.
  EXPECT_EQ(CountExchangeTasks("H_1|"), 1);
  EXPECT_EQ(CountExchangeTasks("HT%|"), 1);  // only a trailing "%" is the pattern's
}

TEST_F(ExchangeTasks, TheBudgetProgramIsFoundCheckedAndStartedWithItsFields) {
  const QString log = place_.path() + "/standin.log";
  // The started process inherits the environment, so these variables must be set before the
  // launch. They are cleared at the end because later tests run in the same process.
  qputenv("QV_STANDIN_LOG", log.toUtf8());
  qputenv("QV_STANDIN_RESULT", "none");
  const QString copy = TaskFile("HTB1|2|1|", "报价.GCFX");
  struct Case {
    QString program;  // "": none; else the version installed
    QString file;
    int index;
    int state;
    QString message;
  };
  const QString notFound = "没有找到【澄衡三号】，请在工程设置页面重新设置！";
  const QString tooOld = "当前【澄衡三号】版本过低，不支持此功能！\r请升级【澄衡三号】最新程序后使用此功能！";
  // The states tell the outcomes apart: 1 no program, 5 too old, 3 no file, 0 started.
  // 2018.1.10.14 and 2018.1.10.15 stand on either side of the version limit, and the missing file
  // is paired with an accepted version so that the version cannot be the cause.
  const Case cases[] = {{"", copy, 2, 1, notFound},
                        {"2018.1.9.0", copy, 2, 5, tooOld},
                        {"2018.1.10.14", copy, 2, 5, tooOld},
                        {"2018.1.100.0", place_.path() + "/none.GCFX", 2, 3, "工程文件不存在，无法打开计价软件！"},
                        {"2018.1.10.15", copy, 2, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.toStdString());
    shown_.clear();
    // The record of an earlier case would make a refused start look like a real one, so it is
    // removed before each launch.
    QFile::remove(log);
    if (c.program.isEmpty())
      BudgetProgramPath = AppDir;  // a folder is no program
    else
      InstallBudgetProgram(c.program);
    EXPECT_EQ(LaunchBudgetProgram("HTB1|2|1|", c.file, c.index, false), c.state);
    if (c.state == 0) {
      EXPECT_TRUE(shown_.empty());
      // The launch does not wait for the program, so the record is polled until it is whole. Index
      // 2 arrives as the call type JsXG_Money.
      EXPECT_EQ(exchange_test::WaitForStandInFields(log),
                QStringList({"HTB1|2|1|", "JsXG_Money", copy, TaskListFileName, ProjectGUID}));
    } else {
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_EQ(shown_[0].text, c.message);
      EXPECT_EQ(shown_[0].kind, 4);
      EXPECT_FALSE(QFileInfo::exists(log));
    }
  }
  qunsetenv("QV_STANDIN_LOG");
  qunsetenv("QV_STANDIN_RESULT");
}

TEST_F(ExchangeTasks, ANewFileTaskStartsWithoutAFileAndAnAnnexTaskHandsOverACopy) {
  qputenv("QV_STANDIN_RESULT", "none");
  InstallBudgetProgram("2018.1.100.0");
  ASSERT_TRUE(WriteFileBytes(ProjectAnnexDir + "台账管理/系统文件夹/stored-1.GCFX", "stored"));
  Db().Execute("Insert Into ContractFjList (GUIDA, IsDel, FJType, Method, FjName, FjNewName, Address) Values "
               "('FJ1', 0, 1, 1, '报价.GCFX', 'stored-1.GCFX', '台账管理\\系统文件夹\\'),"
               "('FJ2', 0, 1, 1, '坏.GCFX', '../../x', '台账管理\\系统文件夹\\')");
  // With no annex named, index 1 starts a task of kind 1 and method 0, recorded below as HT1|1|0|
  // with JsXJ_Money.
  EXPECT_EQ(StartBudgetExchangeTask("HT1", "", 1, 1, 0, ""), 0);
  EXPECT_EQ(StartBudgetExchangeTask("HTB1", "FJ1", 2, 2, 1, ""), 0);
  // The copy lies in the task's own folder and bears the annex's display name from FjName, not the
  // stored name stored-1.GCFX.
  EXPECT_EQ(FileBytes(ExchangeFolder + "HTB1/2/1/报价.GCFX"), "stored");
  EXPECT_EQ(Scalar("Select group_concat(TaskGUID || CallType, ',') From (Select * From TaskList Order By SID)").toString(),
            "HT1|1|0|JsXJ_Money,HTB1|2|1|JsXG_Money");
  // Reading a stored file records no task; a stored name that leaves the annex folder is refused.
  EXPECT_EQ(StartBudgetExchangeTask("HTB1", "FJ1", 4, 2, 1, ""), 0);
  shown_.clear();
  // FJ2's stored name is "../../x". Its refusal shows the message for a damaged file and returns a
  // nonzero state.
  EXPECT_NE(StartBudgetExchangeTask("HTB1", "FJ2", 4, 2, 1, ""), 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "文件被损坏！");
  EXPECT_EQ(Scalar("Select count(*) From TaskList").toInt(), 2);
  // A task name that is no plain name starts nothing and records nothing.
  shown_.clear();
  EXPECT_NE(StartBudgetExchangeTask("../HT1", "", 1, 1, 0, ""), 0);
  EXPECT_EQ(Scalar("Select count(*) From TaskList").toInt(), 2);
  qunsetenv("QV_STANDIN_RESULT");
}

TEST_F(ExchangeTasks, TheNewestTrustedResultIsOfferedToItsWindow) {
  // Both results are saved and trusted, so ActDate decides: HT2 at 10:00 goes before HT1 at 09:00,
  // although HT1 comes first in the list.
  const QString older = TaskFile("HT1|1|0|", "a.GCFX");
  const QString newer = TaskFile("HT2|5|0|", kRecomposeFileName);
  PutReturnedTask("HT1|1|0|", "JsXG_Money", older, "20261218090000");
  PutReturnedTask("HT2|5|0|", "JsCL", newer, "20261218100000");
  PutReturnedTask("QZ1|3|1|", "JsXG_Money", TaskFile("QZ1|3|1|", "q.GCFX"), "");  // never saved: never offered
  ProcessExchangeResults();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "是否重新提取清单至竣工结算？");
  EXPECT_EQ(shown_[0].kind, 6);
  // The call type picks the window: JsCL goes to the settlement window, JsXG_Money to the contract
  // window. One pass offers one result.
  ASSERT_EQ(settlement_->received.size(), 1u);
  EXPECT_EQ(settlement_->received[0].message, WM_EXCHANGEBILL_JGJS);
  const TExchangeTask sent = DecodeExchangeTask(settlement_->received[0].event.MsgValue);
  EXPECT_EQ(sent.TaskGUID, "HT2|5|0|");
  EXPECT_EQ(sent.YsFileName, newer);
  EXPECT_EQ(sent.SSMoney, "10.5");
  EXPECT_EQ(settlement_->received[0].event.MsgValueA, QString());
  EXPECT_TRUE(contract_->received.empty());
  EXPECT_EQ(CountReturnedExchangeTasks(), 3);  // every saved and trusted task counts

  // Once that is read, the contract's turn; cancelling sends nothing.
  ASSERT_TRUE(WriteTaskListEntry(ProjectGUID, "HT2|5|0|", newer, "JsCL", 2));
  // The row is marked deleted as well as the result read, so HT2 is out of the running and HT1 is
  // the newest left.
  Db().Execute("Update TaskList Set IsDel=-1 Where TaskGUID='HT2|5|0|'");
  shown_.clear();
  ProcessExchangeResults();
  ASSERT_EQ(contract_->received.size(), 1u);
  EXPECT_EQ(contract_->received[0].message, WM_EXCHANGEBILL_HT);
  EXPECT_EQ(DecodeExchangeTask(contract_->received[0].event.MsgValue).TaskGUID, "HT1|1|0|");
  EXPECT_EQ(shown_[0].text, "是否重新读取当前修改的计价文件？");
  // The hook answers the question in the user's place. HT1 is asked about again because the test
  // window set no reply and nothing marked it read; the count staying at 1 shows that cancelling
  // sent nothing.
  SetMessageBoxHook([](const QString&, int) { return 3; });
  ProcessExchangeResults();
  EXPECT_EQ(contract_->received.size(), 1u);
}

TEST_F(ExchangeTasks, AForgedTaskIsNeverOfferedAndIsLogged) {
  const QString outside = place_.path() + "/outside.GCFX";
  ASSERT_TRUE(WriteFileBytes(outside, "secret"));
  const QString inFolder = TaskFile("HT1|1|0|", "a.GCFX");
  QFile::link(outside, ExchangeFolder + "HT1/1/0/link.GCFX");
  // The tasks pile up in the list over the loop, so every round also checks the earlier forgeries
  // again. The row that the third case adds serves the later HT1 cases too, which leaves their
  // file as the reason for refusal.
  const struct {
    QString key, callType, file;
    bool row;
  } cases[] = {
      {"HT9|1|0|", "JsXG_Money", TaskFile("HT9|1|0|", "u.GCFX"), false},          // no TaskList row
      {"HT1|1|0|", "JsCL", inFolder, false},                                      // the row has another call type
      {"HT1|1|0|", "JsXG_Money", outside, true},                                  // a file outside its folder
      {"HT1|1|0|", "JsXG_Money", ExchangeFolder + "HT1/1/0/../../../../outside.GCFX", false},
      {"HT1|1|0|", "JsXG_Money", ExchangeFolder + "HT1/1/0/link.GCFX", false},     // a link leading out
      {"HT1|1|0|", "JsXG_Money", ExchangeFolder + "HT2/1/0/x.GCFX", false},        // another task's folder
      {"../../HT1|1|0|", "JsXG_Money", inFolder, false},
  };
  // This file makes HT2's folder and x.GCFX real, so the sixth case is refused for lying in
  // another task's folder and not because the file is missing.
  TaskFile("HT2|1|0|", "x.GCFX");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    // The counter is the last digit of ActDate, so each forgery is newer than those before it and
    // would be the first to be offered.
    PutReturnedTask(c.key, c.callType, c.file, QStringLiteral("2026121810000%1").arg(n++), c.row);
    ProcessExchangeResults();
    EXPECT_TRUE(contract_->received.empty());
    EXPECT_TRUE(settlement_->received.empty());
    // The user is not even asked: a forged task is dropped before the message box, not after a
    // confirmation.
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(CountReturnedExchangeTasks(), 0);
  }
  EXPECT_TRUE(LogBytes().contains("HT9|1|0|"));
  EXPECT_EQ(FileBytes(outside), "secret");
}

TEST_F(ExchangeTasks, ExpiredTasksGoWithTheirFilesAndNothingOutsideIsTouched) {
  const QString outside = place_.path() + "/keep/outside.GCFX";
  ASSERT_TRUE(WriteFileBytes(outside, "keep"));
  const QString live = TaskFile("HT1|1|0|", "live.GCFX");
  const QString restarted = TaskFile("HT2|1|0|", "restarted.GCFX");
  const QString expired = TaskFile("HTB1|2|1|", "old.GCFX");
  // No task in the list names this file, so the purge has to find it by walking the folders, not
  // by following entries.
  const QString stray = TaskFile("QZ1|3|1|", "stray.GCFX");
  const QString otherProject = TaskFile("FEE1|4|1|", "other.GCFX");
  QDir().mkpath(ExchangeFolder + "empty/1/0");
  QFile::link(place_.path() + "/keep", ExchangeFolder + "QZ1/3/1/link");
  PutReturnedTask("HT1|1|0|", "JsXG_Money", live, "", true, Hours(1));
  PutReturnedTask("HT2|1|0|", "JsXG_Money", restarted, "", true, Hours(48));  // restarted two days after creation
  // The ages bracket the limit: 48 hours must survive and 73 must not.
  PutReturnedTask("HTB1|2|1|", "JsXG_Money", expired, "", true, Hours(73));
  // This entry is expired, but its file is outside the exchange folder. The entry has to go while
  // the file stays.
  PutReturnedTask("HT9|2|1|", "JsXG_Money", outside, "", true, Hours(100));  // names a file outside
  {
    // Another project's task, listed first: its file stays while it lives.
    pugi::xml_document document;
    pugi::xml_node root = LoadTaskListXML(document, TaskListFileName);
    // Put first, so a purge that looked at the first project alone, or at the current one alone,
    // would go wrong on one side or the other.
    pugi::xml_node other = root.prepend_child("ProList");
    SetAttributeText(other, "ProGUID", "{PRO-2}");
    pugi::xml_node task = other.append_child("Task");
    SetAttributeText(task, "TaskGUID", "FEE1|4|1|");
    SetAttributeText(task, "YsFileName", otherProject);
    SetAttributeText(task, "LifeDate", Hours(2));
    ASSERT_TRUE(SaveTaskListXML(document, TaskListFileName));
  }
  PurgeExpiredExchangeTasks();
  EXPECT_TRUE(QFileInfo::exists(live));
  EXPECT_TRUE(QFileInfo::exists(restarted));
  EXPECT_TRUE(QFileInfo::exists(otherProject));
  EXPECT_FALSE(QFileInfo::exists(expired));
  // The file's folders are cleared up to the name level, not just the innermost one.
  EXPECT_FALSE(QFileInfo::exists(ExchangeFolder + "HTB1"));
  EXPECT_FALSE(QFileInfo::exists(stray));
  // Asked with isSymLink because exists() follows a link and would report on its target.
  EXPECT_FALSE(QFileInfo(ExchangeFolder + "QZ1/3/1/link").isSymLink());
  EXPECT_FALSE(QFileInfo::exists(ExchangeFolder + "empty"));
  // Two ways lead to this file, the entry of HT9 and the link in QZ1's folder; neither may cost it
  // its content.
  EXPECT_EQ(FileBytes(outside), "keep");
  pugi::xml_document document;
  const pugi::xml_node root = LoadTaskListXML(document, TaskListFileName);
  EXPECT_TRUE(FindTaskNodeByKey(root, "HT1|1|0|"));
  EXPECT_TRUE(FindTaskNodeByKey(root, "HT2|1|0|"));
  EXPECT_TRUE(FindTaskNodeByKey(root, "FEE1|4|1|"));
  EXPECT_FALSE(FindTaskNodeByKey(root, "HTB1|2|1|"));
  EXPECT_FALSE(FindTaskNodeByKey(root, "HT9|2|1|"));

  // Once every task has run out, the task list and the exchange folder go; a link's target stays.
  pugi::xml_document all;
  pugi::xml_node allRoot = LoadTaskListXML(all, TaskListFileName);
  // The loop covers both projects, since a single live task would keep the list and the folder in
  // place. 80 hours is past the limit shown above.
  for (pugi::xml_node project : allRoot.children())
    for (pugi::xml_node task : project.children()) SetAttributeText(task, "LifeDate", Hours(80));
  // The purge reads the list from disk, so the new dates count only once they are saved.
  ASSERT_TRUE(SaveTaskListXML(all, TaskListFileName));
  // HT1's folder is still there because its task survived the first purge. A recursive removal
  // that followed this link would empty the folder outside.
  QFile::link(place_.path() + "/keep", ExchangeFolder + "HT1/1/0/link");
  PurgeExpiredExchangeTasks();
  EXPECT_FALSE(QFileInfo::exists(TaskListFileName));
  EXPECT_FALSE(QFileInfo::exists(ExchangeFolder));
  EXPECT_EQ(FileBytes(outside), "keep");
}

}  // namespace
