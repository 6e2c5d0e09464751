// The annex window in annex mode on a contract of a template project: adding files and folders to
// the user folder, deleting, exporting, opening, the messages it takes and sends, and rows whose
// stored names would lead outside the annex folder.
#include "app/contract/uContractFJ.h"
#include "app/import/uExchangeTasks.h"
#include "app/import/uProgramVersion.h"
#include "app/tools/uBudgetProgramPath.h"
#include "app/contract/uEmbedAnnexForm.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "platform/db/Field.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"

#include "ContractTestUtil.h"
#include "tests/app/shell/ShellTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

namespace {

using namespace contracttest;
using annextest::FileBytes;
using annextest::WriteFileBytes;

// Rows of both owners can be in annexRows_ together, since its select filters by source alone.
// SetUp gives only kOwner a row in ContractHT.
const QString kOwner = QStringLiteral("{OWNER}-C");
const QString kOther = QStringLiteral("{OTHER}-C");
const QString kModule = QStringLiteral("台账管理");

// The window under test works on annexRows_, which caches its changes, while files reach the disk
// at once. A test therefore calls ApplyUpdates before it reads new rows back from the database,
// and Reload after it has written rows behind the query's back.
class AnnexWindow : public ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    Exec("INSERT INTO ContractHT (GUIDA, Name, TaiType) VALUES ('{OWNER}-C', '土建合同', 1)");
    annexRows_.SetSQL("Select * From ContractFjList Where Source = 3");
    annexRows_.Open();
    // The root folders need an open query to be added to. Their keys are then in two program-wide
    // variables, which are copied below so that a test can overwrite the variables and still know
    // the right keys.
    EnsureAnnexRootFolders(annexRows_, kOwner, 3);
    annexRows_.ApplyUpdates();
    systemKey_ = AnnexSystemFolderID;
    userKey_ = AnnexUserFolderID;
    panel_.resize(300, 400);
    form_ = EmbedAnnexForm(&annexRows_, &panel_, "fmContract", kOwner, kModule, "3");
    panel_.show();
  }
  void TearDown() override {
    // The panel and the query are members and live on until after TearDown, so the window is at
    // least hidden before the base class takes the project down.
    panel_.hide();
    ContractProject::TearDown();
  }
  // Without a name this is the user folder itself, with no slash at the end.
  QString UserDisk(const QString& name = QString()) const {
    return annex_.Path(kModule + "/用户文件夹" + (name.isEmpty() ? QString() : "/" + name));
  }
  QString SystemDisk(const QString& name) const { return annex_.Path(kModule + "/系统文件夹/" + name); }
  QString Source(const QString& name, const QByteArray& bytes) {
    const QString path = sources_.filePath(name);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return path;
  }
  // A row written as another program writes it.
  void Insert(const QString& guida, const QString& guidb, const QString& name, int type, const QString& address,
              const QString& guidc = QString(), const QString& owner = kOwner, const QString& suffix = QString()) {
    // This goes past annexRows_, so the row is not visible to the window until Reload. The name is
    // bound to both FjName and FjNewName; a test that needs them to differ has to write its own
    // statement.
    dmData().ConJS.Execute(
        "INSERT INTO ContractFjList (AutoID, GUIDA, GUIDB, GUIDC, GUIDD, FjName, FjNewName, FjSuffix, Address, Source, "
        "FJType, IsDel, Method) VALUES (1, :a, :b, :c, :d, :n, :n, :s, :addr, 3, :t, 0, 2)",
        {{"a", guida}, {"b", guidb}, {"c", guidc}, {"d", owner}, {"n", name}, {"s", suffix}, {"addr", address}, {"t", type}});
  }
  void Reload() {
    // Closing and opening runs the select again, which picks up inserted rows. The root folder
    // keys are then read from the fresh rows for kOwner.
    annexRows_.Close();
    annexRows_.Open();
    LoadAnnexRootFolderIDs(annexRows_, kOwner);
  }
  // A failed ASSERT leaves only this helper, not the test, so the calling test would go on with
  // whatever row was current before.
  void Select(const QString& guida) { ASSERT_TRUE(annexRows_.Locate("GUIDA", guida)); }
  // Reads the cached rows of the query and not the database, so additions show before they are
  // saved. Each entry is the shown name and the stored name, as in "a(2).txt|a(2).txt".
  QStringList NamesBelow(const QString& folder) {
    QStringList names;
    db::Query q(&dmData().ConJS);
    for (int row = 0; row < annexRows_.RecordCount(); ++row)
      if (annexRows_.RowValue(row, annexRows_.FieldIndex("GUIDB")).toString() == folder)
        names << annexRows_.RowValue(row, annexRows_.FieldIndex("FjName")).toString() + "|" +
                     annexRows_.RowValue(row, annexRows_.FieldIndex("FjNewName")).toString();
    return names;
  }

  // Members are destroyed in reverse order, so panel_ goes before annexRows_, whose address was
  // handed to the form embedded in it.
  db::Query annexRows_{&dmData().ConJS};
  QWidget panel_;
  TfmContractFJ* form_ = nullptr;
  QString systemKey_, userKey_;
  QTemporaryDir sources_;
};

TEST_F(AnnexWindow, SameNameAddedThreeTimesGetsNumberedAndNeverOverwritesAFileWithoutRow) {
  const QString a = Source("a.txt", "A");
  // The same source is added three times without saving in between, so the numbering has to take
  // account of files and rows that are not in the database yet. The number goes before the suffix:
  // a.txt, a(2).txt, a(3).txt.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(form_->AddFileToUserFolder(a));
  EXPECT_EQ(NamesBelow(userKey_), QStringList({"a.txt|a.txt", "a(2).txt|a(2).txt", "a(3).txt|a(3).txt"}));
  for (const char* name : {"a.txt", "a(2).txt", "a(3).txt"}) EXPECT_EQ(FileBytes(UserDisk(name)), "A") << name;
  EXPECT_EQ(Address("a(2).txt"), QString());  // cached until the host saves
  annexRows_.ApplyUpdates();
  EXPECT_EQ(Address("a(2).txt"), kModule + "\\用户文件夹\\");

  // Somebody's file lies in the folder without a row: it keeps its bytes.
  ASSERT_TRUE(WriteFileBytes(UserDisk("b.txt"), "stray"));
  // No row is called b.txt at this point, so rows alone would suggest the name is free. Only a
  // look at the disk leads to b(2).txt.
  ASSERT_TRUE(form_->AddFileToUserFolder(Source("b.txt", "new")));
  EXPECT_EQ(FileBytes(UserDisk("b.txt")), "stray");
  EXPECT_EQ(FileBytes(UserDisk("b(2).txt")), "new");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(AnnexWindow, RootFolderKeysLeftByAnotherOwnerAreReadAgain) {
  // The keys are shared by the whole program, so another module can leave its own in them. If the
  // form used them unchecked, the new row would hang below {ELSEWHERE-U} and not appear under
  // userKey_.
  AnnexSystemFolderID = QStringLiteral("{ELSEWHERE-S}");
  AnnexUserFolderID = QStringLiteral("{ELSEWHERE-U}");
  ASSERT_TRUE(form_->AddFileToUserFolder(Source("c.txt", "C")));
  EXPECT_EQ(NamesBelow(userKey_), QStringList({"c.txt|c.txt"}));
  EXPECT_EQ(AnnexUserFolderID, userKey_);
}

TEST_F(AnnexWindow, FilesGoIntoTheSelectedSubfolderOneLevelPerImportedFolder) {
  QDir(sources_.path()).mkpath("图纸/结构");
  Source("图纸/总图.pdf", "P");
  Source("图纸/结构/梁.dwg", "D");
  // The chosen folder itself becomes a row, and so does each folder inside it. A row's address is
  // the path of its parent: 图纸 has the user folder's address, while 梁.dwg has both folder names
  // appended.
  ASSERT_TRUE(form_->AddFolderToUserFolder(sources_.filePath("图纸")));
  EXPECT_EQ(FileBytes(UserDisk("图纸/总图.pdf")), "P");
  EXPECT_EQ(FileBytes(UserDisk("图纸/结构/梁.dwg")), "D");
  annexRows_.ApplyUpdates();
  EXPECT_EQ(Address("图纸"), kModule + "\\用户文件夹\\");
  EXPECT_EQ(Address("梁.dwg"), kModule + "\\用户文件夹\\图纸\\结构\\");

  // A file added while a file of a subfolder is selected lies beside it.
  Select(Scalar("Select GUIDA From ContractFjList Where FjName = '梁.dwg'").toString());
  ASSERT_TRUE(form_->AddFileToUserFolder(Source("柱.dwg", "C")));
  EXPECT_EQ(FileBytes(UserDisk("图纸/结构/柱.dwg")), "C");
  annexRows_.ApplyUpdates();
  EXPECT_EQ(Address("柱.dwg"), kModule + "\\用户文件夹\\图纸\\结构\\");
}

TEST_F(AnnexWindow, AnImportedFolderTakesNamesFreeOnDiskAndKeepsSizesAndPermissions) {
  QDir(sources_.path()).mkpath("资料/内");
  Source("资料/a.txt", "new a");
  Source("资料/b.txt", "new b");
  Source("资料/c.txt", "c");
  Source("资料/内/d.txt", "dd");
  // These permissions differ from what a newly created file would usually get, so the check at the
  // end shows that they were carried over from the source.
  ASSERT_TRUE(QFile::setPermissions(sources_.filePath("资料/c.txt"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  // What lies in the target folder already stays as it is: a file and a link to nowhere.
  ASSERT_TRUE(QDir().mkpath(UserDisk("资料")));
  ASSERT_TRUE(WriteFileBytes(UserDisk("资料/a.txt"), "stray"));
  // QFileInfo::exists follows links and says false for one whose target is missing. A search for a
  // free name relying on that alone would take b.txt and write through the link, creating gone.txt
  // in the source folder.
  ASSERT_TRUE(QFile::link(sources_.filePath("gone.txt"), UserDisk("资料/b.txt")));

  // The folder 资料 is already on disk but has no row. It is used as it is and not numbered; only
  // the two clashing files get a (2).
  ASSERT_TRUE(form_->AddFolderToUserFolder(sources_.filePath("资料")));
  EXPECT_TRUE(shown_.empty()) << Texts().join("; ").toStdString();
  annexRows_.ApplyUpdates();
  struct Stored {
    const char* name;
    const char* address;  // below the user folder
    QByteArray bytes;
    const char* size;
  };
  const Stored stored[] = {{"a(2).txt", "资料\\", "new a", "5B"},
                           {"b(2).txt", "资料\\", "new b", "5B"},
                           {"c.txt", "资料\\", "c", "1B"},
                           {"d.txt", "资料\\内\\", "dd", "2B"}};
  for (const Stored& s : stored) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(Address(s.name), kModule + "\\用户文件夹\\" + QString::fromUtf8(s.address));
    EXPECT_EQ(Scalar("Select FJSize From ContractFjList Where FjName = :n", {{"n", s.name}}).toString(), s.size);
    EXPECT_EQ(FileBytes(UserDisk(QString::fromUtf8(s.address).replace('\\', '/') + s.name)), s.bytes);
  }
  EXPECT_EQ(FileBytes(UserDisk("资料/a.txt")), "stray");
  EXPECT_TRUE(QFileInfo(UserDisk("资料/b.txt")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(sources_.filePath("gone.txt"))) << "nothing written through the link";
  // Qt reports a further set of bits for the current user besides owner, group and others. The
  // mask drops that set, since those bits were not part of what was set on the source.
  const QFileDevice::Permissions ownerGroupOther(0x7077);
  EXPECT_EQ(QFile::permissions(UserDisk("资料/c.txt")) & ownerGroupOther,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

TEST_F(AnnexWindow, ClearingTheUserFolderMarksEveryRowBelowAndKeepsTheFiles) {
  // An empty user folder: nothing is asked, nothing changes.
  Select(userKey_);
  form_->DeleteAnnex();
  EXPECT_TRUE(shown_.empty());

  QDir(sources_.path()).mkpath("资料");
  Source("资料/x.txt", "X");
  ASSERT_TRUE(form_->AddFolderToUserFolder(sources_.filePath("资料")));
  // After a folder import the new folder is the selected row, so without this step y.txt would
  // land in 资料 instead of beside it.
  Select(userKey_);
  ASSERT_TRUE(form_->AddFileToUserFolder(Source("y.txt", "Y")));
  annexRows_.ApplyUpdates();
  Select(userKey_);
  // The test does not save after this call, yet expects the marks to be there. Everything below is
  // marked, including x.txt one level down, while the two root folders keep 0.
  form_->DeleteAnnex();
  EXPECT_EQ(Texts(), QStringList({"您确定清空用户文件夹？"}));
  EXPECT_EQ(Rows("GUIDD = '{OWNER}-C' And FJType >= 0"),
            QStringList({"系统文件夹=0", "用户文件夹=0", "资料=-1", "x.txt=-1", "y.txt=-1"}));
  EXPECT_TRUE(QFileInfo::exists(UserDisk("资料/x.txt")));
  EXPECT_TRUE(QFileInfo::exists(UserDisk("y.txt")));
}

TEST_F(AnnexWindow, DeletingAskedAndDeclinedChangesNothing) {
  ASSERT_TRUE(form_->AddFileToUserFolder(Source("y.txt", "Y")));
  annexRows_.ApplyUpdates();
  // The answer must be queued before DeleteAnnex asks. No row is selected here because the file
  // just added is still the current one, which the question about the current annex confirms.
  answers_ = {3};
  form_->DeleteAnnex();
  EXPECT_EQ(Texts(), QStringList({"您确定删除当前附件？"}));
  EXPECT_EQ(Rows("FjName = 'y.txt'"), QStringList({"y.txt=0"}));
}

TEST_F(AnnexWindow, SystemFilesAndTheSystemFolderAreNotDeleted) {
  // One file is linked to a fee and the other has an empty link. Both are refused with the same
  // text, so being in the system folder is what counts.
  Insert("{S1}", systemKey_, "报价.GCFX", 1, kModule + "\\系统文件夹\\", "{FEE}", kOwner, ".GCFX");
  Insert("{S2}", systemKey_, "清单.xls", 1, kModule + "\\系统文件夹\\", QString(), kOwner, ".xls");
  Reload();
  for (const char* key : {"{S1}", "{S2}"}) {
    Select(key);
    form_->DeleteAnnex();
  }
  Select(systemKey_);
  form_->DeleteAnnex();
  EXPECT_EQ(shown_, (std::vector<Shown>{{"当前附件为系统文件，不能直接删除！", 3},
                                        {"当前附件为系统文件，不能直接删除！", 3},
                                        {"“系统文件夹”是系统保留模式文件夹，不能直接删除！", 3}}));
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where IsDel <> 0").toInt(), 0);
}

// Four cases meet here: a file with row and bytes, a row whose file is missing, a subfolder with a
// file, and a file on disk without a row. Only the first is copied, and the missing file does not
// turn the result into a failure.
TEST_F(AnnexWindow, ExportingTheSystemFolderCopiesItsOwnDirectFilesOnly) {
  Insert("{S1}", systemKey_, "报价.GCFX", 1, kModule + "\\系统文件夹\\", "{FEE}", kOwner, ".GCFX");
  Insert("{S2}", systemKey_, "丢失.xls", 1, kModule + "\\系统文件夹\\", "{FEE}", kOwner, ".xls");
  Insert("{S3}", systemKey_, "旧版", 0, kModule + "\\系统文件夹\\");
  Insert("{S4}", "{S3}", "旧.GCFX", 1, kModule + "\\系统文件夹\\旧版\\", "{FEE}", kOwner, ".GCFX");
  ASSERT_TRUE(WriteFileBytes(SystemDisk("报价.GCFX"), "G"));
  ASSERT_TRUE(WriteFileBytes(SystemDisk("旧版/旧.GCFX"), "O"));
  ASSERT_TRUE(WriteFileBytes(SystemDisk("别人的.GCFX"), "other owner"));
  Reload();
  QTemporaryDir target;
  widgets::DialogHook dialogs;
  // Dialog answers are queued before the command runs, because the command asks while the test
  // waits for it to return. The argument 0 exports a folder and 1 a file.
  dialogs.Push(widgets::DialogAnswer::Files({target.path()}));
  Select(systemKey_);
  form_->ExportAnnex(0);
  EXPECT_EQ(Texts(), QStringList({"导出成功！"}));
  EXPECT_EQ(QDir(target.filePath("系统文件夹")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"报价.GCFX"}));
}

TEST_F(AnnexWindow, ExportingAUserFolderCopiesItsTreeAndAFileGoesUnderTheChosenName) {
  QDir(sources_.path()).mkpath("资料/子");
  Source("资料/子/z.txt", "Z");
  ASSERT_TRUE(form_->AddFolderToUserFolder(sources_.filePath("资料")));
  QTemporaryDir target;
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({target.path()}));
  form_->ExportAnnex(0);  // the new folder is selected
  EXPECT_EQ(FileBytes(target.filePath("资料/子/z.txt")), "Z");

  // The import generated the key, so the row is found by name first. If it were not found, the
  // empty key would make Select fail.
  Select(annexRows_.Locate("FjName", QString("z.txt")) ? annexRows_.FieldByName("GUIDA").AsString() : QString());
  // The chosen name has no suffix. The export adds the one of the annex, so the result is 副本.txt.
  dialogs.Push(widgets::DialogAnswer::Files({target.filePath("副本")}));
  form_->ExportAnnex(1);
  EXPECT_EQ(FileBytes(target.filePath("副本.txt")), "Z");
}

TEST_F(AnnexWindow, ExportOntoTheSourceOrAroundItIsRefusedAndKeepsTheFiles) {
  QDir(sources_.path()).mkpath("资料/资料");
  Source("资料/a.txt", "A");
  Source("资料/资料/b.txt", "B");
  ASSERT_TRUE(form_->AddFolderToUserFolder(sources_.filePath("资料")));
  // The import leaves the new folder as the current row, so its key can be read straight away.
  const QString outer = annexRows_.FieldByName("GUIDA").AsString();
  annexRows_.ApplyUpdates();
  // Two folders are called 资料. For type 0 the one directly below the user folder is excluded,
  // which leaves the inner one.
  auto key = [&](const QString& name, int type) {
    return Scalar("Select GUIDA From ContractFjList Where FjName = :n And FJType = :t And GUIDB <> :o",
                  {{"n", name}, {"t", type}, {"o", type == 0 ? userKey_ : QString()}})
        .toString();
  };
  const QString inner = key("资料", 0);
  const QString file = key("a.txt", 1);
  // An export creates a folder of the source's name in the chosen place. Choosing the user folder
  // for the outer 资料 gives the source itself, and choosing 资料 gives 资料/资料 inside it. For the inner
  // folder, the user folder gives the outer 资料, which contains the source.
  struct Case {
    const char* what;
    QString row;
    QString chosen;
    int kind;
  } cases[] = {
      {"folder onto itself", outer, UserDisk(), 0},
      {"folder into itself", outer, UserDisk("资料"), 0},
      {"folder onto the folder around it", inner, UserDisk(), 0},
      {"file onto itself", file, UserDisk("资料/a.txt"), 1},
  };
  widgets::DialogHook dialogs;
  for (const Case& c : cases) {
    Select(c.row);
    shown_.clear();
    dialogs.Push(widgets::DialogAnswer::Files({c.chosen}));
    form_->ExportAnnex(c.kind);
    EXPECT_EQ(Texts(), QStringList({"目标位置与源位置重叠，无法导出！"})) << c.what;
    // Checked after every case, because an export that empties or truncates its target first would
    // destroy the source even if it then reported an error.
    EXPECT_EQ(FileBytes(UserDisk("资料/a.txt")), "A") << c.what;
    EXPECT_EQ(FileBytes(UserDisk("资料/资料/b.txt")), "B") << c.what;
  }
}

// A folder of the annexes imported into itself would copy into what it reads, level after level.
TEST_F(AnnexWindow, AFolderIsNotImportedIntoItselfOrOntoItself) {
  QDir(sources_.path()).mkpath("资料");
  Source("资料/a.txt", "A");
  ASSERT_TRUE(form_->AddFolderToUserFolder(sources_.filePath("资料")));
  const QString folder = annexRows_.FieldByName("GUIDA").AsString();
  annexRows_.ApplyUpdates();
  const int rows = annexRows_.RecordCount();
  // With 资料 selected the copy would go to 资料/资料, inside what is being read. With the user folder
  // selected it would go to 资料, the source itself.
  for (const QString& target : {folder, userKey_}) {
    Select(target);
    shown_.clear();
    EXPECT_FALSE(form_->AddFolderToUserFolder(UserDisk("资料")));
    EXPECT_EQ(Texts(), QStringList({"目标位置与源位置重叠，无法导入！"}));
  }
  // A refusal must come before any work: neither a folder row nor a new entry on disk may be left
  // behind.
  EXPECT_EQ(annexRows_.RecordCount(), rows);
  EXPECT_EQ(QDir(UserDisk("资料")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"a.txt"}));
}

TEST_F(AnnexWindow, AFolderExportWithAFileThatCouldNotBeCopiedIsNotReportedDone) {
  // A folder and a file of one name in the user folder: the file cannot land where the folder went.
  Insert("{U1}", userKey_, "x", 0, kModule + "\\用户文件夹\\");
  // The address points to the system folder although the parent is the user folder. This lets a
  // file and a folder both called x exist on disk, while the export, which follows the parents,
  // wants to put both at 用户文件夹/x.
  Insert("{U2}", userKey_, "x", 1, kModule + "\\系统文件夹\\", QString(), kOwner, "");
  Insert("{U3}", userKey_, "y.txt", 1, kModule + "\\用户文件夹\\", QString(), kOwner, ".txt");
  ASSERT_TRUE(QDir().mkpath(UserDisk("x")));
  ASSERT_TRUE(WriteFileBytes(SystemDisk("x"), "X"));
  ASSERT_TRUE(WriteFileBytes(UserDisk("y.txt"), "Y"));
  Reload();
  QTemporaryDir target;
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({target.path()}));
  Select(userKey_);
  form_->ExportAnnex(0);
  EXPECT_EQ(Texts(), QStringList({"导出文件失败！"}));
  EXPECT_EQ(FileBytes(target.filePath("用户文件夹/y.txt")), "Y");  // the others are copied all the same
}

TEST_F(AnnexWindow, RowsNamingPlacesOutsideTheAnnexFolderAreRefused) {
  const QString outside = annex_.Outside() + "/keep.txt";
  // Each row leaves the annex folder by another way: B1 climbs through the file name, B2 through a
  // relative address, B3 through an absolute address, and B4 is a folder whose name is the parent
  // directory.
  Insert("{B1}", userKey_, "../../outside/keep.txt", 1, kModule + "\\用户文件夹\\", QString(), kOwner, ".txt");
  Insert("{B2}", userKey_, "keep.txt", 1, "..\\outside\\", QString(), kOwner, ".txt");
  Insert("{B3}", userKey_, "keep.txt", 1, annex_.Outside() + "/", QString(), kOwner, ".txt");
  Insert("{B4}", userKey_, "..", 0, kModule + "\\用户文件夹\\");
  Reload();
  QTemporaryDir target;
  widgets::DialogHook dialogs;
  // The handler would answer any dialog with a path. That none is requested shows below that the
  // refusal comes before the user is asked for a target.
  dialogs.handler = [&](const widgets::DialogRequest&) { return widgets::DialogAnswer::Files({target.filePath("x")}); };
  for (const char* key : {"{B1}", "{B2}", "{B3}"}) {
    Select(key);
    shown_.clear();
    form_->QueryFile();
    ASSERT_EQ(shown_.size(), 1u) << key;
    EXPECT_EQ(shown_[0].second, 3) << key << " " << shown_[0].first.toStdString();
    shown_.clear();
    form_->ExportAnnex(1);
    ASSERT_EQ(shown_.size(), 1u) << key;
    EXPECT_EQ(shown_[0].second, 3) << key;
  }
  Select("{B4}");
  shown_.clear();
  form_->ExportAnnex(0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].second, 3);
  EXPECT_TRUE(dialogs.Requests().empty());
  // The file outside must keep its bytes, and nothing may have been copied to the target either.
  EXPECT_EQ(FileBytes(outside), "keep");
  EXPECT_FALSE(QFileInfo::exists(target.filePath("x")));
}

TEST_F(AnnexWindow, PopupShowsTheItemsOfTheSelectedKind) {
  // The three rows give the codes 1, 3 and 0. S1 and U1 have the same suffix apart from case, and
  // only the folder makes the difference in what is offered.
  Insert("{S1}", systemKey_, "报价.gcfx", 1, kModule + "\\系统文件夹\\", "{FEE}", kOwner, ".gcfx");
  Insert("{S2}", systemKey_, "清单.XLSX", 1, kModule + "\\系统文件夹\\", "{FEE}", kOwner, ".XLSX");
  Insert("{U1}", userKey_, "报价.GCFX", 1, kModule + "\\用户文件夹\\", QString(), kOwner, ".GCFX");
  Reload();
  const auto visible = [this] {
    // The visible items belong to the row selected at the last UpdatePopup, so it has to run again
    // after every Select.
    form_->UpdatePopup();
    QStringList names;
    for (QAction* a : form_->pm1->actions())
      if (a->isVisible()) names << a->text();
    return names;
  };
  Select("{S1}");
  EXPECT_EQ(visible(), QStringList({"修改", "查看", "导出文件"}));
  Select("{S2}");
  EXPECT_EQ(visible(), QStringList({"打开", "重新导入数据", "导出文件"}));
  Select("{U1}");
  EXPECT_EQ(visible(), QStringList({"打开", "导出文件"}));
  Select(userKey_);
  EXPECT_EQ(visible(), QStringList({"导出文件夹"}));
}

TEST_F(AnnexWindow, BudgetProgramCommandsCheckTheLedgerKindAndHandTheFileOver) {
  Insert("{S1}", systemKey_, "报价.GCFX", 1, kModule + "\\系统文件夹\\", "{FEE}", kOwner, ".GCFX");
  Insert("{S2}", systemKey_, "报价.GCFX", 1, kModule + "\\系统文件夹\\", "{FEE}", kOther, ".GCFX");
  ASSERT_TRUE(WriteFileBytes(SystemDisk("报价.GCFX"), "stored"));
  Reload();
  // S2 belongs to the other contract, so the filter is switched off to let Select reach it.
  annexRows_.SetFiltered(false);
  // These variables are shared by the whole program and are put back at the end.
  // InitExchangeFolders runs again after each change, so that the exchange folder matches the
  // current values.
  const QString savedApp = AppDir, savedProgram = BudgetProgramPath, savedProject = ProjectGUID;
  AppDir = sources_.path() + "/app/";
  ProjectGUID = "{PRO}";
  InitExchangeFolders();
  // Without a budget program nothing is handed over.
  BudgetProgramPath.clear();
  Select("{S1}");
  form_->OpenInBudgetProgram(2);
  Select("{S2}");
  form_->OpenInBudgetProgram(4);
  EXPECT_EQ(shown_, (std::vector<Shown>{{"没有找到【澄衡三号】，请在工程设置页面重新设置！", 4},
                                        {"附件关联台账属性错误！（只有台账及费用才能使用修改功能）", 3}}));
  EXPECT_FALSE(QFileInfo::exists(ExchangeFolder + "{OWNER}-C"));

  // The stand-in as the budget program: the contract's annex goes over as a copy in its task folder.
  BudgetProgramPath = AppDir + "qvys";
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BUDGET_STANDIN), BudgetProgramPath));
  {
    QFile program(BudgetProgramPath);
    ASSERT_TRUE(program.open(QIODevice::Append));
    program.write(BuildVersionInfoBlock("2018.1.10.15"));
  }
  QFile::setPermissions(BudgetProgramPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // A started process inherits the environment, so the variable is set before the call and removed
  // right after it.
  qputenv("QV_STANDIN_RESULT", "none");
  shown_.clear();
  Select("{S1}");
  form_->OpenInBudgetProgram(2);
  qunsetenv("QV_STANDIN_RESULT");
  EXPECT_TRUE(shown_.empty());
  // The parts {OWNER}-C, 1 and 2 appear as nested folders here and joined by bars in the TaskList
  // key. The annex is copied there under its own name.
  EXPECT_EQ(FileBytes(ExchangeFolder + "{OWNER}-C/1/2/报价.GCFX"), "stored");
  EXPECT_EQ(dmData().ConJS.ScalarValue("Select TaskGUID || ' ' || TaskName || ' ' || CallType From TaskList").toString(),
            "{OWNER}-C|1|2| 土建合同 JsXG_Money");
  AppDir = savedApp;
  BudgetProgramPath = savedProgram;
  ProjectGUID = savedProject;
  InitExchangeFolders();
}

TEST_F(AnnexWindow, ReimportIsSentToTheOpenContractLedgerOnly) {
  Insert("{S2}", systemKey_, "清单.xls", 1, kModule + "\\系统文件夹\\", "{FEE}", kOwner, ".xls");
  Reload();
  Select("{S2}");
  form_->ReloadFromWorkbook();  // no ledger window: nothing to tell, nothing shown
  EXPECT_TRUE(shown_.empty());

  RecordingWindow ledger("TfmContract", {WM_CMD_FJReload});
  db::MemTable& list = ModuleFormList();
  list.Append();
  // The window is found through the shared list of module forms, where its name begins with
  // TfmContract and its handle tells where to send the message.
  list.FieldByName("FormNameA").SetAsString("TfmContract1合同台账");
  list.FieldByName("Handle").SetAsInteger(qint64(ledger.handle));
  list.Post();
  form_->ReloadFromWorkbook();
  // The entry is removed before the first ASSERT, so a failure cannot leave a dead handle in the
  // list for later tests.
  list.Delete();
  ASSERT_EQ(ledger.Count(WM_CMD_FJReload), 1);
  const TMsgInfoEvent& event = ledger.received.back().event;
  // The message carries the fee key from GUIDC and the path of the stored workbook. Both paths are
  // made absolute before comparing, so differences in spelling do not matter.
  EXPECT_EQ(event.MsgValue, "{FEE}");
  EXPECT_EQ(event.MsgValueA, "2");
  EXPECT_EQ(QFileInfo(event.MsgValueB).absoluteFilePath(), QFileInfo(SystemDisk("清单.xls")).absoluteFilePath());
}

TEST_F(AnnexWindow, EmbeddingNamesRegistersAndWidens) {
  QWidget panel;
  panel.setFixedWidth(200);
  // The counter runs on through the whole program, so the expected name is built from its value
  // just before the call.
  const int before = ModuleFormCounter;
  TfmContractFJ* form = EmbedAnnexForm(&annexRows_, &panel, "fmVisa", kOwner, "台账管理", "4");
  EXPECT_EQ(form->objectName(), "Fm_" + QString::number(before + 1));
  // Plain embedding widens the panel by 5, from 200 to 205; the grid variant below leaves its 270
  // unchanged.
  EXPECT_EQ(panel.width(), 205);
  EXPECT_EQ(form->RelativePath(), "台账管理\\用户文件夹\\");
  EXPECT_TRUE(form->AnnexPath().endsWith("台账管理\\用户文件夹\\"));
  db::MemTable& list = ModuleFormList();
  ASSERT_TRUE(list.Locate("FormNameA", QString("fmVisa系统文件夹\\")));
  EXPECT_EQ(list.FieldByName("FormName").AsString(), form->objectName());
  EXPECT_EQ(list.FieldByName("TreeHandle").AsInteger(), qint64(form->TreeHandle()));
  EXPECT_NE(form->TreeHandle(), 0u);

  QWidget gridPanel;
  gridPanel.setFixedWidth(270);
  widgets::TreeList* tree = nullptr;
  sys::WindowHandle handle = 0;
  // The grid variant hands the tree and the window handle back through its reference parameters.
  // It has no owner here, its relative path is empty, and its list entry holds 0 as tree handle.
  TfmContractFJ* docs = EmbedAnnexFormForGrid(&annexRows_, nullptr, &gridPanel, "fmDocs", QString(), "资料管理", "11",
                                              tree, nullptr, handle);
  EXPECT_EQ(gridPanel.width(), 270);
  EXPECT_EQ(tree, docs->TreeView);
  EXPECT_EQ(handle, docs->Handle());
  EXPECT_TRUE(docs->RelativePath().isEmpty());
  ASSERT_TRUE(list.Locate("FormNameA", QString("fmDocs系统文件夹\\")));
  EXPECT_EQ(list.FieldByName("TreeHandle").AsInteger(), 0);
  // The list outlives this test while both forms do not, so their entries are taken out.
  for (const char* key : {"fmVisa系统文件夹\\", "fmDocs系统文件夹\\"})
    if (list.Locate("FormNameA", QString::fromUtf8(key))) list.Delete();
}

TEST_F(AnnexWindow, OwnerMessageSetsTheOwnerAndTheNumber) {
  struct Case {
    const char* owner;
    const char* number;
    int expected;
  };
  // A number that cannot be read, "abc" or an empty text, becomes 0 and does not keep the 12 of
  // the first case. The owner is set in all three cases.
  for (const Case& c : {Case{"{A}", "12", 12}, Case{"{B}", "abc", 0}, Case{"{C}", "", 0}}) {
    TMsgInfoEvent event;
    event.MsgValue = c.owner;
    event.MsgValueA = c.number;
    SendMsgInfo(form_->Handle(), WM_ANNEXOWNER, event);
    EXPECT_EQ(form_->Owner(), c.owner);
    EXPECT_EQ(form_->Number(), c.expected) << c.number;
  }
}

TEST_F(AnnexWindow, AProjectChangeRecomputesTheFolderRoot) {
  const QString saved = ProjectAnnexDir;
  ProjectAnnexDir = "/projects/乙_附件/";
  TMsgInfoEvent event;
  // Both messages use the same window message and differ only in MsgType, so the form has to look
  // at the type before it computes its path anew.
  event.MsgType = 2;  // another notice changes nothing
  SendMsgInfo(form_->Handle(), WM_MSGINFO, event);
  EXPECT_FALSE(form_->AnnexPath().startsWith("/projects/乙_附件/"));
  event.MsgType = MSG_PROJECTCHANGED;
  SendMsgInfo(form_->Handle(), WM_MSGINFO, event);
  EXPECT_EQ(form_->AnnexPath(), "/projects/乙_附件/台账管理/用户文件夹/");
  ProjectAnnexDir = saved;
}

TEST_F(AnnexWindow, MeasurementAnnexesOpenAndExportByTheirStoredNameWithoutEditing) {
  panel_.hide();
  QWidget panel;
  db::Query rows(&dmData().ConJS);
  // The shown name 计量单.GCFX differs from the stored name m001.GCFX, and only the latter exists on
  // disk. The address has no user or system folder in it.
  dmData().ConJS.Execute(
      "INSERT INTO ContractFjList (GUIDA, GUIDB, GUIDD, FjName, FjNewName, FjSuffix, Address, Source, FJType, IsDel) "
      "VALUES ('{M1}', '', '{NODE}', '计量单.GCFX', 'm001.GCFX', '.GCFX', '计量管理\\', 7, 1, 0)");
  ASSERT_TRUE(WriteFileBytes(annex_.Path("计量管理/m001.GCFX"), "M"));
  rows.SetSQL("Select * From ContractFjList Where Source = 7");
  rows.Open();
  TfmContractFJ* form = EmbedAnnexForm(&rows, &panel, "fmMeterage", "{NODE}", "计量管理", "7");
  // A child of a hidden window is never visible, so without showing the panel the checks on the
  // two bars would pass whatever the form did.
  panel.show();
  EXPECT_FALSE(form->barFJ->isVisible());
  EXPECT_FALSE(form->barZLGL->isVisible());
  EXPECT_FALSE(form->Menu_Update->isVisible());
  EXPECT_EQ(form->CurrentKind(), 4);
  QTemporaryDir target;
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({target.filePath("导出")}));
  form->ExportAnnex(1);
  // The bytes prove that the file was found by its stored name. The chosen name 导出 gets the suffix
  // .GCFX added.
  EXPECT_EQ(FileBytes(target.filePath("导出.GCFX")), "M");
  if (ModuleFormList().Locate("FormNameA", QString("fmMeterage系统文件夹\\"))) ModuleFormList().Delete();
}

}  // namespace
