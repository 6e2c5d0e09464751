/*
 * Checks the annex rows of a real project database and their agreement with the folders on disk.
 * The base fixture opens rows_ as the list of a window and reads the table through separate
 * queries, so a test can tell a change held in the dataset from one that was written. The derived
 * fixture adds a document tree on disk and checks that rows and folder are deleted together or
 * both stay. The ids of the two root folders are globals which the tests change and the fixture
 * restores. Folders locked to provoke a failure are unlocked again in TearDown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "GuiTestUtil.h"
#include "ProjectDbTestUtil.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/tools/AnnexTestUtil.h"

namespace {

using annextest::AnnexFolderScope;
using annextest::FileBytes;
using annextest::WriteFileBytes;

// Makes the folder refuse changes to its entries: read-only for a plain user; for root, whom
// permissions do not stop, the immutable attribute. False when neither can be set here.
bool LockFolder(const QString& folder, bool lock) {
  // Creating, removing and renaming entries needs write permission on the folder that holds them,
  // so dropping that bit is enough for a plain user.
  if (::geteuid() != 0)
    return QFile::setPermissions(folder, lock ? QFile::ReadOwner | QFile::ExeOwner
                                              : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  // The present flags are read first so that only the immutable bit changes. A file system without
  // these flags fails here, and the caller can then skip its test.
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = lock ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

class AnnexRows : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    CreateProject({"ContractFjList"});
    Db().Execute("PRAGMA synchronous = OFF");  // the rows of a fixture need no trip to the disk each
    // The functions under test store the ids of the root folders in these globals; kept here, they
    // do not leak into other tests.
    savedSystem_ = AnnexSystemFolderID;
    savedUser_ = AnnexUserFolderID;
  }
  void TearDown() override {
    // Unlocking comes first: a folder still locked could not be removed along with the temporary
    // tree.
    for (const QString& folder : locked_) LockFolder(folder, false);
    rows_.Close();
    AnnexSystemFolderID = savedSystem_;
    AnnexUserFolderID = savedUser_;
    ProjectDb::TearDown();
  }
  // Writes past rows_, straight into the table, so rows_ shows the row only after it is opened
  // again. guidb is the key of the parent row and owner goes into GUIDD.
  void Insert(const QString& guida, const QString& guidb, const QString& name, int type, int source = 11,
              const QVariant& address = QString(), int isDel = 0, const QString& owner = QString()) {
    Db().Execute(
        "Insert Into ContractFjList (GUIDA, GUIDB, GUIDD, FjName, FJType, Source, Address, IsDel) "
        "Values (:a, :b, :d, :n, :t, :s, :addr, :del)",
        {{"a", guida}, {"b", guidb}, {"d", owner}, {"n", name}, {"t", type}, {"s", source}, {"addr", address}, {"del", isDel}});
  }
  void Open(const QString& sql = "Select * From ContractFjList Order By SID") {
    ASSERT_TRUE(OpenProjectQuery(&rows_, sql));
  }
  QString Current() const { return rows_.FieldByName("GUIDA").AsString(); }
  // The last message shown, as "kind:text".
  QString LastShown() const {
    return shown_.empty() ? QString() : QString::number(shown_.back().kind) + ":" + shown_.back().text;
  }
  // IsDel of each row in the table, "key=value" in SID order.
  QString TableIsDel() {
    // A query of its own sees what the table holds, without changes still waiting in rows_.
    db::Query q(&Db());
    q.SetSQL("Select GUIDA, IsDel From ContractFjList Order By SID");
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0).AsString() + "=" + q.Fields(1).AsString();
    return out.join(' ');
  }
  bool Lock(const QString& folder) {
    // Only a folder that was really locked is noted for unlocking; on false the caller is expected
    // to skip.
    if (!LockFolder(folder, true)) return false;
    locked_ << folder;
    return true;
  }

  db::Query rows_;
  QStringList locked_;
  QString savedSystem_, savedUser_;
};

TEST_F(AnnexRows, RootFoldersAreAddedOnceAndFound) {
  Insert("{X}", "", "其他", 1, 3, QString(), 0, "{OLD}");
  Open();
  // The filter hides rows of the new owner, so finding or adding them has to look past it and then
  // put it back along with the current row.
  rows_.SetFilter(" IsDel >= 0 And GUIDD = '{OLD}'");
  rows_.SetFiltered(true);
  // Quotes and a backslash in the owner would break a filter or statement that took the text in
  // unescaped.
  const QString owner = "it's \"主\"\\合同";
  EnsureAnnexRootFolders(rows_, owner, 3);
  EXPECT_FALSE(AnnexSystemFolderID.isEmpty());
  EXPECT_FALSE(AnnexUserFolderID.isEmpty());
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0 And GUIDD = '{OLD}'");
  EXPECT_EQ(Current(), "{X}");
  const QString system = AnnexSystemFolderID, user = AnnexUserFolderID;
  EnsureAnnexRootFolders(rows_, owner, 3);  // the owner has rows now
  // {OLD} has a row already, though not a root folder, and the next owner is blank; neither call
  // adds anything.
  EnsureAnnexRootFolders(rows_, "{OLD}", 3);
  EnsureAnnexRootFolders(rows_, "  ", 3);
  EXPECT_EQ(AnnexSystemFolderID, system);
  rows_.ApplyUpdates();
  // 3 = {X} and the two folders of the first owner; the three repeated calls added none.
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList").toInt(), 3);
  // In SQL, joining NULL with || gives NULL, so this text also proves that GUIDB and GUIDC hold
  // empty texts and not NULL.
  EXPECT_EQ(Scalar("Select FjName || '|' || GUIDB || '|' || GUIDC || '|' || IsDel || '|' || FJType || '|' || AutoID || '|' || Source "
                   "From ContractFjList Where GUIDA = :a",
                   {{"a", user}})
                .toString(),
            "用户文件夹|||0|0|-1|3");

  // With the last argument true only the user folder is made, so its id alone changes.
  EnsureAnnexRootFolders(rows_, "{VISA}", 4, true);
  EXPECT_EQ(AnnexSystemFolderID, system);  // left alone when the system folder is skipped
  EXPECT_NE(AnnexUserFolderID, user);

  LoadAnnexRootFolderIDs(rows_, owner);
  EXPECT_EQ(AnnexSystemFolderID, system);
  EXPECT_EQ(AnnexUserFolderID, user);
  EXPECT_EQ(rows_.Filter(), " IsDel >= 0 And GUIDD = '{OLD}'");
  EXPECT_EQ(Current(), "{X}");
  LoadAnnexRootFolderIDs(rows_, "{VISA}");
  // The owner {VISA} has no system folder; the id is emptied, not left at that of the owner loaded
  // before.
  EXPECT_EQ(AnnexSystemFolderID, QString());
  EXPECT_FALSE(AnnexUserFolderID.isEmpty());
  LoadAnnexRootFolderIDs(rows_, "{NONE}");
  EXPECT_EQ(AnnexSystemFolderID, QString());
  EXPECT_EQ(AnnexUserFolderID, QString());
}

TEST_F(AnnexRows, RootFoldersStoredWithoutParentAreFoundButSubFoldersOfTheSameNameAreNot) {
  // Same name and owner, but it has a parent, so it is an ordinary sub-folder and must not be
  // taken for the root.
  Insert("{SUB}", "{P}", "系统文件夹", 0, 3, QString(), 0, "{O}");
  // The parent is written as NULL, which in SQL does not equal an empty text; both have to count
  // as no parent.
  Db().Execute("Insert Into ContractFjList (GUIDA, GUIDB, GUIDD, FjName, FJType) Values ('{S}', NULL, '{O}', '系统文件夹', 0)");
  Open();
  LoadAnnexRootFolderIDs(rows_, "{O}");
  EXPECT_EQ(AnnexSystemFolderID, "{S}");
  EXPECT_EQ(AnnexUserFolderID, QString());
}

TEST_F(AnnexRows, UniqueNamesCountUpBeforeTheExtension) {
  Insert("1", "", "a.txt", 1, 3);
  Insert("2", "", "a(2).txt", 1, 3);
  Insert("3", "", "a(3).txt", 1, 4);
  Insert("4", "", "b.txt", 1, 3, "合同\\施工");
  Insert("5", "", "it's \"q\".txt", 1, 3);
  Insert("6", "", "说明", 1, 3);
  Open();
  // Hides the rows of Source 3 whose names have to be counted, so the search cannot rely on the
  // visible rows.
  rows_.SetFilter("Source = 4");
  rows_.SetFiltered(true);
  // For Source 3 both a.txt and a(2).txt are taken; a(3).txt belongs to Source 4 and does not
  // count, so 3 is free.
  EXPECT_EQ(MakeUniqueAnnexName(rows_, "Source", "FjName", {}, {}, "a.txt", 3), "a(3).txt");
  // The key value may come as text: "4" matches the integer field. Source 4 holds only a(3).txt,
  // so a.txt is free.
  EXPECT_EQ(MakeUniqueAnnexName(rows_, "Source", "FjName", {}, {}, "a.txt", "4"), "a.txt");
  EXPECT_EQ(MakeUniqueAnnexName(rows_, "Source", "FjName", {}, {}, "it's \"q\".txt", 3), "it's \"q\"(2).txt");
  EXPECT_EQ(MakeUniqueAnnexName(rows_, "Source", "FjName", {}, {}, "说明", 3), "说明(2)");
  // Names taken elsewhere (files lying in the folder) are skipped as well.
  const auto onDisk = [](const QString& name) { return name == "a(3).txt" || name == "c.txt"; };
  // a.txt and a(2).txt are taken by rows and a(3).txt by the disk, which leaves 4.
  EXPECT_EQ(MakeUniqueAnnexName(rows_, "Source", "FjName", {}, {}, "a.txt", 3, onDisk), "a(4).txt");
  // No row has c.txt, yet the first choice is tested against the disk too.
  EXPECT_EQ(MakeUniqueAnnexName(rows_, "Source", "FjName", {}, {}, "c.txt", 3, onDisk), "c(2).txt");
  // With an address the names count per folder: b.txt is taken in 合同\施工 but free in 合同\其他, as the
  // next line shows.
  EXPECT_EQ(UniqueAnnexName(rows_, "Source", "FjName", "合同\\施工", "Address", "b.txt", 3), "b(2).txt");
  EXPECT_EQ(BuildWhere(rows_, "Source", "FjName", "合同\\其他", "Address", "b.txt", 3), "b.txt");
  EXPECT_EQ(rows_.Filter(), "Source = 4");
  EXPECT_EQ(rows_.RecordCount(), 1);
  // An unknown field raises an error; returning the name as free would hide the mistake.
  EXPECT_THROW(MakeUniqueAnnexName(rows_, "NoField", "FjName", {}, {}, "a.txt", 3), db::DbError);
}

TEST_F(AnnexRows, ProjectUniqueNamesCountLiveLedgerAnnexesOnly) {
  Insert("1", "", "a.txt", 1, 3);
  Insert("2", "", "a(2).txt", 1, 6);
  Insert("3", "", "a(3).txt", 1, 3, QString(), -1);
  Insert("4", "", "a(3).txt", 1, 11);
  // Sources 3 and 6 count, which takes a.txt and a(2).txt. Of the two rows named a(3).txt one is
  // deleted and the other has Source 11, so that name is free.
  EXPECT_EQ(MakeUniqueProjectAnnexName("IsDel", "FjName", 0, "a.txt"), "a(3).txt");
  EXPECT_EQ(SelectAnnexRows("IsDel", "FjName", 0, "c.txt"), "c.txt");
}

TEST_F(AnnexRows, SubtreesAreMarkedDeletedAtEveryDepth) {
  Insert("R", "", "资料", 0);
  Insert("F1", "R", "图纸", 0);
  Insert("F2", "F1", "结构", 0);
  Insert("f3", "F2", "a.pdf", 1);
  Insert("f2", "F1", "b.pdf", 1);
  Insert("S", "R", "合同", 0);
  Insert("fs", "S", "c.pdf", 1);
  Insert("old", "F1", "d.pdf", 1, 11, QString(), -1);
  Insert("L1", "L2", "环一", 0);
  Insert("L2", "L1", "环二", 0);
  // Holds folders only, while the query below also holds the files; the marking has to reach both
  // sets.
  Open("Select * From ContractFjList Where FJType = 0 Order By SID");  // the folder list
  rows_.SetFilter(" IsDel>=0");
  rows_.SetFiltered(true);
  db::Query all(&Db());
  all.SetSQL("Select SID,GUIDA,GUIDB,IsDel,FJType From ContractFjList Where Source = :s");
  all.SetParam("s", 11);
  all.Open();
  // Only R stays visible, so a walk over the visible rows would find nothing below F1.
  all.SetFilter("GUIDA = 'R'");
  all.SetFiltered(true);

  // F1 itself stays at 0; what lies below it is marked, f3 included, which is two levels further
  // down through F2.
  SoftDeleteAnnexTree(rows_, all, "F1");
  // L1 and L2 are each other's parent, so both lie below L1 and both end at -1.
  MarkAnnexSubtreeDeleted(rows_, all, "L1");  // a loop in a damaged tree ends
  EXPECT_EQ(all.Filter(), "GUIDA = 'R'");
  EXPECT_EQ(all.RecordCount(), 1);
  all.ApplyUpdates();
  EXPECT_EQ(TableIsDel(), "R=0 F1=0 F2=-1 f3=-1 f2=-1 S=0 fs=0 old=-1 L1=-1 L2=-1");
  // The folder list marks the folders it shows.
  rows_.SetFiltered(false);
  QStringList listed;
  for (rows_.First(); !rows_.Eof(); rows_.Next())
    listed << rows_.FieldByName("GUIDA").AsString() + "=" + rows_.FieldByName("IsDel").AsString();
  EXPECT_EQ(listed.join(' '), "R=0 F1=0 F2=-1 S=0 L1=-1 L2=-1");
}

TEST_F(AnnexRows, StateAndRemarksAreWrittenOrRolledBackTogether) {
  Insert("a", "", "a.txt", 1);
  Insert("b", "", "b.txt", 1);
  Open();
  rows_.First();
  rows_.Edit();
  // Quotes, and the "--" and ";" further down, have a meaning in SQL; they must arrive in the
  // table as plain text.
  rows_.FieldByName("FJState").SetValue("已审'核\"");
  rows_.FieldByName("FJRemarks").SetValue("备注 -- ;");
  rows_.Post();
  rows_.Next();
  rows_.Edit();
  // There is no Post for this row, so saving has to finish the edit first or the value would be
  // lost.
  rows_.FieldByName("FJState").SetValue("待审");  // still being edited
  ASSERT_TRUE(SaveAnnexStateRemarks(rows_));
  EXPECT_EQ(Scalar("Select FJState || '|' || FJRemarks From ContractFjList Where GUIDA='a'").toString(), "已审'核\"|备注 -- ;");
  EXPECT_EQ(Scalar("Select FJState From ContractFjList Where GUIDA='b'").toString(), "待审");

  // Raise(Abort) undoes only the statement that failed. The change of row a, written in the same
  // save, goes back only if the whole transaction is rolled back.
  Db().Execute("Create Trigger refuse Before Update On ContractFjList When NEW.FJState = 'boom' "
               "Begin Select Raise(Abort, 'refused'); End");
  rows_.First();
  rows_.Edit();
  rows_.FieldByName("FJState").SetValue("改了");
  rows_.Post();
  rows_.Next();
  rows_.Edit();
  rows_.FieldByName("FJState").SetValue("boom");
  rows_.Post();
  EXPECT_FALSE(SaveAnnexStateRemarks(rows_));
  EXPECT_EQ(Scalar("Select FJState From ContractFjList Where GUIDA='a'").toString(), "已审'核\"");
  // A transaction left open after the failure would swallow whatever is written next.
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(AnnexRows, AddressesBelowARenamedFolderFollowIt) {
  Insert("F", "", "设计图", 0, 11, "资料\\设计图");
  Insert("G", "F", "结构", 0, 11, "资料\\图纸\\结构");
  Insert("g", "G", "a", 1, 11, "资料\\图纸\\结构\\a.pdf");
  // 图纸2 begins with the same characters but is another folder. A bare comparison of the beginning
  // would turn it into 设计图2.
  Insert("h", "", "b", 1, 11, "资料\\图纸2\\b.pdf");
  // The address equals the renamed folder itself with nothing after it, so it has to change as
  // well.
  Insert("i", "", "it's", 1, 11, "资料\\图纸");
  // Belongs to another Source than the rows of the list, so its address stays even though it lies
  // below the same path.
  Insert("j", "", "c", 1, 3, "资料\\图纸\\c.pdf");
  Open("Select * From ContractFjList Where FJType = 0 Order By SID");
  rows_.SetFilter("GUIDA = 'F'");
  rows_.SetFiltered(true);
  ASSERT_TRUE(UpdateAnnexAddresses(rows_, "资料\\图纸", "资料\\设计图"));
  QStringList table;
  db::Query q(&Db());
  q.SetSQL("Select GUIDA, Address From ContractFjList Order By SID");
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) table << q.Fields(0).AsString() + "=" + q.Fields(1).AsString();
  EXPECT_EQ(table.join(' '),
            "F=资料\\设计图 G=资料\\设计图\\结构 g=资料\\设计图\\结构\\a.pdf h=资料\\图纸2\\b.pdf i=资料\\设计图 j=资料\\图纸\\c.pdf");
  // The dataset's rows follow, hidden ones too, and its view stays.
  EXPECT_EQ(rows_.Filter(), "GUIDA = 'F'");
  rows_.SetFiltered(false);
  ASSERT_TRUE(rows_.Locate("GUIDA", QString("G")));
  EXPECT_EQ(rows_.FieldByName("Address").AsString(), "资料\\设计图\\结构");

  // No row has this address: the call still succeeds and changes nothing.
  EXPECT_TRUE(UpdateAnnexAddresses(rows_, "资料\\it's \"x\"", "资料\\y"));  // quotes are data
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where Address Like '%y%'").toInt(), 0);
}

// A document tree on disk and in the table: 资料 > 合同, 图纸 > 结构 > a.pdf, 会议; the module
// folder 资料管理 is the annex root of the window.
class DeleteAnnexFolder : public AnnexRows {
 protected:
  void SetUp() override {
    AnnexRows::SetUp();
    root_ = annex_.Path("资料管理");
    Insert("{资料}", "", "资料", 0);
    Insert("{合同}", "{资料}", "合同", 0, 11, "资料\\合同");
    Insert("{图纸}", "{资料}", "图纸", 0, 11, "资料\\图纸");
    Insert("{结构}", "{图纸}", "结构", 0, 11, "资料\\图纸\\结构");
    Insert("{a}", "{结构}", "a", 1, 11, "资料\\图纸\\结构\\a.pdf");
    Insert("{会议}", "{资料}", "会议", 0, 11, "资料\\会议");
    // A row of another Source, which must be 0 after each deletion.
    Insert("{其他}", "", "其他", 0, 3);
    // Two files make six names on disk: 资料, 合同, x.txt, 图纸, 结构 and a.pdf; later checks for 6 mean
    // that nothing went and nothing was added. 会议 has a row but no folder.
    ASSERT_TRUE(WriteFileBytes(root_ + "/资料/图纸/结构/a.pdf", "a"));
    ASSERT_TRUE(WriteFileBytes(root_ + "/资料/合同/x.txt", "x"));
    Open("Select * From ContractFjList Where FJType = 0 And Source = 11 Order By SID");
    rows_.SetFilter(" IsDel>=0");
    rows_.SetFiltered(true);
    rows_.Locate("GUIDA", QString("{图纸}"));
  }
  // Fixes the root and the Source of the window, so a test gives only the stored path, the key of
  // the owner and the key of the folder.
  bool Delete(const QString& path, const QString& owner, const QString& folder, widgets::TreeList* tree = nullptr) {
    return DeleteAnnexRows(rows_, tree, root_, 11, path, owner, folder);
  }
  // Names below the module folder, the folders moved aside included.
  QStringList OnDisk() {
    QStringList names;
    // Hidden names are listed too, so a folder moved aside and not cleared away would show up in
    // the comparison.
    for (QDirIterator it(root_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
      names << QDir(root_).relativeFilePath(it.next());
    names.sort();
    return names;
  }
  void TearDown() override {
    // Wherever a locked folder ended up, it must not outlive the test.
    for (QDirIterator it(root_, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
      LockFolder(it.next(), false);
    AnnexRows::TearDown();
  }
  static constexpr const char* kUntouched = "{资料}=0 {合同}=0 {图纸}=0 {结构}=0 {a}=0 {会议}=0 {其他}=0";

  AnnexFolderScope annex_;
  QString root_;
};

TEST_F(DeleteAnnexFolder, RowsAreWrittenThenTheFolderGoes) {
  ASSERT_TRUE(Delete("资料\\图纸", "{资料}", "{图纸}"));
  // {a} is marked although rows_ holds only folders, so the files below are reached in the table
  // as well.
  EXPECT_EQ(TableIsDel(), "{资料}=0 {合同}=0 {图纸}=-1 {结构}=-1 {a}=-1 {会议}=0 {其他}=0");
  EXPECT_EQ(OnDisk(), QStringList({"资料", "资料/合同", "资料/合同/x.txt"}));
  EXPECT_EQ(Current(), "{合同}");  // the sibling before the deleted folder
  EXPECT_EQ(rows_.Filter(), " IsDel>=0");
  // Nothing may be left waiting in the dataset, and the transaction used for the deletion has
  // ended.
  EXPECT_FALSE(rows_.UpdatesPending());
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_TRUE(shown_.empty());

  ASSERT_TRUE(Delete("资料\\合同", "{资料}", "{合同}"));
  EXPECT_EQ(Current(), "{会议}");  // the first sibling: the one after it
  ASSERT_TRUE(Delete("资料\\会议", "{资料}", "{会议}"));  // nothing on disk to remove
  EXPECT_EQ(Current(), "{资料}");  // no sibling left: the owner
  EXPECT_EQ(OnDisk(), QStringList({"资料"}));
}

TEST_F(DeleteAnnexFolder, PathsOutsideTheRootAreRefusedAndNothingChanges) {
  // Besides the ways out there are ".." and a blank text; a blank path would otherwise mean the
  // root itself, with the whole module in it.
  for (const char* path : {"..\\..\\outside", "../../outside", "资料\\..\\..\\..\\outside", "..", "  "}) {
    EXPECT_FALSE(Delete(QString::fromUtf8(path), "{资料}", "{图纸}")) << path;
    EXPECT_EQ(LastShown(), "3:文件夹删除失败！");
  }
  EXPECT_EQ(FileBytes(annex_.Outside() + "/keep.txt"), "keep");
  EXPECT_EQ(TableIsDel(), kUntouched);
  EXPECT_EQ(OnDisk().size(), 6);
}

TEST_F(DeleteAnnexFolder, AFolderThatCannotBeRemovedChangesNoRow) {
  // The lock sits on the innermost folder, so a.pdf cannot be removed from it while the folders
  // above could still be changed. Rows and names must both end up as before.
  if (!Lock(root_ + "/资料/图纸/结构")) GTEST_SKIP() << "no way to make a folder unremovable here";
  EXPECT_FALSE(Delete("资料\\图纸", "{资料}", "{图纸}"));
  EXPECT_EQ(LastShown(), "3:文件夹删除失败！");
  EXPECT_EQ(TableIsDel(), kUntouched);
  EXPECT_EQ(OnDisk(), QStringList({"资料", "资料/合同", "资料/合同/x.txt", "资料/图纸", "资料/图纸/结构",
                                   "资料/图纸/结构/a.pdf"}));
  EXPECT_EQ(Current(), "{图纸}");

  // Now the parent is locked: 合同 cannot leave its place, although its own content could be
  // deleted. That content has to survive too.
  if (!Lock(root_ + "/资料")) GTEST_SKIP();
  EXPECT_FALSE(Delete("资料\\合同", "{资料}", "{合同}"));
  EXPECT_EQ(TableIsDel(), kUntouched);
  EXPECT_TRUE(QFileInfo::exists(root_ + "/资料/合同/x.txt"));
}

TEST_F(DeleteAnnexFolder, RowsThatCannotBeWrittenKeepTheirFolder) {
  // rows_ still shows the row, so its update finds nothing in the table. This counts as a failure,
  // and the marks on the rows below are taken back.
  Db().Execute("Delete From ContractFjList Where GUIDA = '{图纸}'");  // gone behind the window's back
  EXPECT_FALSE(Delete("资料\\图纸", "{资料}", "{图纸}"));
  EXPECT_EQ(LastShown(), "3:文件夹删除失败！");
  EXPECT_EQ(TableIsDel(), "{资料}=0 {合同}=0 {结构}=0 {a}=0 {会议}=0 {其他}=0");
  EXPECT_EQ(FileBytes(root_ + "/资料/图纸/结构/a.pdf"), "a");
  EXPECT_EQ(OnDisk().size(), 6);
  // The window's rows show what the table holds.
  rows_.SetFiltered(false);
  ASSERT_TRUE(rows_.Locate("GUIDA", QString("{结构}")));
  EXPECT_EQ(rows_.FieldByName("IsDel").AsInteger(), 0);
}

TEST_F(DeleteAnnexFolder, InsideAnOuterTransactionTheFolderWaitsForItsEnd) {
  bool owner = false;
  // With a transaction already open, the deletion is not the one that ends it, so a later rollback
  // can still undo its rows.
  BeginProjectTransaction(owner);
  ASSERT_TRUE(Delete("资料\\图纸", "{资料}", "{图纸}"));
  // The folder has left its place at once, but its content must remain recoverable until the outer
  // transaction ends.
  EXPECT_FALSE(QFileInfo::exists(root_ + "/资料/图纸"));
  // Ending with -1 rolls back: the rows return to 0 and the folder comes back with its file.
  EndProjectTransaction(owner, -1);
  EXPECT_EQ(TableIsDel(), kUntouched);
  EXPECT_EQ(FileBytes(root_ + "/资料/图纸/结构/a.pdf"), "a");
  EXPECT_EQ(OnDisk().size(), 6);

  // The rollback changed the table behind rows_, so the list is read again before the second
  // attempt.
  Open("Select * From ContractFjList Where FJType = 0 And Source = 11 Order By SID");
  BeginProjectTransaction(owner);
  ASSERT_TRUE(Delete("资料\\图纸", "{资料}", "{图纸}"));
  // Ending with 0 commits; only then does the folder go for good, with nothing left aside.
  EndProjectTransaction(owner, 0);
  EXPECT_EQ(TableIsDel(), "{资料}=0 {合同}=0 {图纸}=-1 {结构}=-1 {a}=-1 {会议}=0 {其他}=0");
  EXPECT_EQ(OnDisk(), QStringList({"资料", "资料/合同", "资料/合同/x.txt"}));
}

TEST_F(DeleteAnnexFolder, TheTreeNamesTheFolderAndEachNameMustBeSingle) {
  REQUIRE_GUI();
  // Joined into a path, this name would turn 资料\.. into the module folder, so deleting it would
  // take the whole tree.
  Insert("{上}", "{资料}", "..", 0, 11, "资料\\..");
  Open("Select * From ContractFjList Where FJType = 0 And Source = 11 Order By SID");
  widgets::TreeList tree;
  tree.CreateColumn("colName", "名称", "FjName", 120);
  tree.SetDataSet(&rows_, "GUIDA", "GUIDB", "");
  rows_.Locate("GUIDA", QString("{上}"));
  // An empty path makes the tree supply the names. The result would still lie inside the root, so
  // only the check of each single name stops it.
  EXPECT_FALSE(Delete("", "{资料}", "{上}", &tree));
  EXPECT_EQ(OnDisk().size(), 6);
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where IsDel <> 0").toInt(), 0);

  // With proper names the same call works from the tree and also marks the file {a} two levels
  // below.
  rows_.Locate("GUIDA", QString("{图纸}"));
  ASSERT_TRUE(Delete("", "{资料}", "{图纸}", &tree));
  EXPECT_FALSE(QFileInfo::exists(root_ + "/资料/图纸"));
  EXPECT_EQ(Scalar("Select IsDel From ContractFjList Where GUIDA = '{a}'").toInt(), -1);
}

}  // namespace
