// The document management window on a template project: the seeded folder tree made on disk,
// folders made, imported, renamed and deleted with their rows, listed files renamed and deleted,
// state and remarks written back, failures that leave disk and table as they were, and rows that
// would lead outside the annex folder.
#include "app/contract/uContractFJ.h"
#include "app/contract/uDataMgMain.h"
#include "app/contract/uDocumentStore.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "platform/db/Field.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include "ContractTestUtil.h"
#include "tests/app/shell/LayoutCheck.h"

#include "app/contract/uAnnexKind.h"

#include <QDir>
#include <QToolBar>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

using namespace contracttest;
using annextest::FileBytes;
using annextest::WriteFileBytes;

// Drives the document window and the store commands beneath it, and after each step compares three
// places that must agree: the annex folder on disk, the rows of ContractFjList and the window's
// own datasets. The fixture shows a real window, whose seeded folders are the parents for nearly
// everything the tests make. Commands are called directly where a test wants the refusal text, and
// through the window where the dialogs or actions matter. Database triggers on special names force
// a write to fail, so that the tests can see disk and table stay in step.
const QString kModule = QStringLiteral("资料管理");
// Seeded folders: a built-in category and two of its user folders.
const QString kCategory = QStringLiteral("{67E6CF3C-CB9F-5055-8BD0-3F8AD443375A}-C");  // 前期及招投标资料
const QString kTender = QStringLiteral("{A4BB81D5-2141-5CBD-A78C-86288757E50F}-C");    // 招标文件
const QString kBid = QStringLiteral("{13F1ED78-5524-5383-8EF6-021EE4C20512}-C");       // 投标文件

// The text is captured by value, since the script runs later, when the input box opens. The cast
// to a reference throws if a different dialog turns up, so a wrong dialog cannot pass unnoticed.
// The click goes through the real OK button, and the box's own result is handed back.
widgets::DialogAnswer TypeName(const QString& text) {
  return widgets::DialogAnswer::Drive([text](QDialog& dialog) {
    auto& box = dynamic_cast<TfmInputBox&>(dialog);
    box.edtInput->setText(text);
    QTest::mouseClick(box.btnOK, Qt::LeftButton);
    return box.result();
  });
}

// Adds a shown document window to the template project. The tree and list datasets and the annex
// form are borrowed from that window, so the raw pointers are good only until TearDown destroys
// it.
class DocumentWindow : public ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    // "boom" refuses each insert under that name and each update that would give a row that name,
    // which breaks creating and renaming. "stuck" can be inserted normally and is refused only
    // when its IsDel changes, which breaks deleting: 0 to -1 aborts, while an update that leaves
    // IsDel alone goes through.
    Exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON ContractFjList WHEN NEW.FjName = 'boom' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
         "CREATE TRIGGER refuse_update BEFORE UPDATE ON ContractFjList WHEN NEW.FjName = 'boom' OR "
         "(NEW.IsDel <> OLD.IsDel AND OLD.FjName = 'stuck') BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // Built after the base SetUp, so messages raised while the window opens already land in the
    // hook instead of waiting for a user.
    form_ = std::make_unique<TfmDataMgMain>();
    form_->resize(1100, 560);
    form_->show();
    annex_form_ = form_->AnnexForm();
    tree_ = form_->qryFjList;
    list_ = form_->qryZLGL;
  }
  void TearDown() override {
    // The window goes first, while the project's message hook is still installed and the database
    // is still there.
    form_.reset();
    ContractProject::TearDown();
  }
  // Takes a path below the module's folder, with forward slashes. The Address column holds the
  // same path without the module name and with backslashes: "前期及招投标资料/招标文件/Drawings" here is
  // "前期及招投标资料\招标文件\Drawings" in the row.
  QString Disk(const QString& relative) const { return annex_.Path(kModule + "/" + relative); }
  QString Source(const QString& name, const QByteArray& bytes) {
    const QString path = sources_.filePath(name);
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return path;
  }
  // Looks up a live row by its stored name, which for a file lacks the suffix: "a.pdf" is found as
  // "a". Deleted rows carry IsDel -1 and are skipped. The name should be unique among the live
  // rows, because the query does not choose between duplicates.
  QString Key(const QString& name) {
    return Scalar("Select GUIDA From ContractFjList Where FjName = :n And IsDel >= 0 And Source = 11", {{"n", name}})
        .toString();
  }
  // Gives "name|address|IsDel" for the matching rows, in SID order. Deleted rows are included on
  // purpose, so a test can tell a row marked -1 from one that was never written. The pattern is
  // matched against the whole address, so a folder's pattern ending in "%" also brings in what
  // lies below it.
  QStringList Addresses(const QString& like) {
    QStringList rows;
    db::Query q(&dmData().ConJS);
    q.SetSQL("Select FjName, Address, IsDel From ContractFjList Where Source = 11 And Address Like :p Order By SID");
    q.SetParam("p", like);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      rows << q.Fields(0).AsString() + "|" + q.Fields(1).AsString() + "|" + q.Fields(2).AsString();
    return rows;
  }
  // Runs a store command and gives what it refused with, or "" when it went through.
  template <typename F>
  QString Refusal(F&& command) {
    // Only DocumentError counts as a refusal; any other exception escapes and fails the test. A
    // command that reports trouble by returning false or an empty key also gives "" here, so those
    // cases need their own check.
    try {
      command();
      return QString();
    } catch (const DocumentError& error) {
      return error.Text();
    }
  }
  QString NewFolder(const QString& parent, const QString& name) {
    return CreateDocumentFolder(*tree_, kModule, parent, name);
  }

  std::unique_ptr<TfmDataMgMain> form_;
  TfmContractFJ* annex_form_ = nullptr;
  db::Query* tree_ = nullptr;
  db::Query* list_ = nullptr;
  // Stands for the user's own files, outside the annex folder, and is removed with the fixture.
  QTemporaryDir sources_;
};

TEST_F(DocumentWindow, ShowingMakesTheSeededFoldersOnDiskAndExpandsTwoLevels) {
  // No command has run yet, so these folders can only come from showing the window in SetUp.
  EXPECT_TRUE(QFileInfo(Disk("前期及招投标资料/招标文件")).isDir());
  EXPECT_TRUE(QFileInfo(Disk("施工过程资料/监理资料")).isDir());
  EXPECT_EQ(form_->plBaseLeft->width(), 270);
  EXPECT_TRUE(annex_form_->DocumentMode());
  EXPECT_FALSE(annex_form_->barFJ->isVisible());
  EXPECT_TRUE(annex_form_->barZLGL->isVisible());
  widgets::TreeList& tree = *annex_form_->TreeView;
  EXPECT_TRUE(tree.TreeView()->isExpanded(tree.ItemModel()->index(0, 0)));
  EXPECT_EQ(annex_form_->WindowColor(), QColor(222, 232, 245));
  EXPECT_EQ(layoutcheck::CutTexts(*form_), QStringList());
  // The grid's columns fit beside the tree.
  int columns = form_->gdListFile->IndicatorWidth();
  // Adds the visible columns to the indicator's width. With the window 1100 wide and the tree
  // panel taking 270, at most 830 is left for them.
  for (int i = 0; i < form_->gdListFile->ColumnCount(); ++i)
    if (form_->gdListFile->Column(i)->Visible()) columns += form_->gdListFile->Column(i)->Width();
  EXPECT_LE(columns, form_->plBaseClient->width());
}

TEST_F(DocumentWindow, NewFolderChecksItsNameAndItsPlace) {
  EXPECT_EQ(Refusal([&] { NewFolder(kCategory, "x"); }), "当前所选节点是系统默认文件夹，不能新建文件夹！");
  EXPECT_EQ(Refusal([&] { NewFolder(QString(), "x"); }), "请选择某一项菜单进行增加！");
  EXPECT_EQ(Refusal([&] { NewFolder(kTender, "a:b"); }), ForbiddenNameMessage());
  // A blank name is not a refusal: the command gives back an empty key and throws nothing.
  EXPECT_EQ(NewFolder(kTender, "  "), QString());
  ASSERT_FALSE(NewFolder(kTender, "Drawings").isEmpty());
  EXPECT_TRUE(QFileInfo(Disk("前期及招投标资料/招标文件/Drawings")).isDir());
  EXPECT_EQ(Addresses("%Drawings"), QStringList({"Drawings|前期及招投标资料\\招标文件\\Drawings|0"}));
  // Differs from "Drawings" only in case, and still counts as the same folder. This message is for
  // a folder that has a row; the one found only on disk below gets another text.
  EXPECT_EQ(Refusal([&] { NewFolder(kTender, "DRAWINGS"); }), "当前文件夹已存在！");
  // Somebody's folder on disk without a row is not taken over.
  QDir().mkpath(Disk("前期及招投标资料/招标文件/旧图"));
  EXPECT_EQ(Refusal([&] { NewFolder(kTender, "旧图"); }), "文件夹已存在！");
  EXPECT_TRUE(Addresses("%旧图").isEmpty());
}

TEST_F(DocumentWindow, NewFolderWhoseRowCannotBeWrittenLeavesNoFolder) {
  // The trigger rejects the row, and whatever was made on disk must be gone afterwards. Only the
  // start of the message is compared, leaving room for detail after it.
  EXPECT_TRUE(Refusal([&] { NewFolder(kTender, "boom"); }).startsWith("文件夹创建失败！"));
  EXPECT_FALSE(QFileInfo::exists(Disk("前期及招投标资料/招标文件/boom")));
  EXPECT_TRUE(Addresses("%boom").isEmpty());
}

TEST_F(DocumentWindow, NewFolderThroughTheWindowAsksForTheName) {
  // The window takes the parent from the tree's current row, so this must come before NewFolder.
  // The answer is queued beforehand too, since the call does not return until the input box has
  // closed.
  ASSERT_TRUE(tree_->Locate("GUIDA", kTender));
  widgets::DialogHook dialogs;
  dialogs.Push(TypeName("会审"));
  annex_form_->NewFolder();
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(QFileInfo(Disk("前期及招投标资料/招标文件/会审")).isDir());
  EXPECT_FALSE(Key("会审").isEmpty());
}

TEST_F(DocumentWindow, RenameRewritesTheAddressesBelowAndMovesTheFolder) {
  QDir(sources_.path()).mkpath("Plans/Sub");
  Source("Plans/Sub/f.txt", "F");
  const QString plans = ImportDocumentFolder(*tree_, kModule, kTender, sources_.filePath("Plans"), {});
  ASSERT_FALSE(plans.isEmpty());
  EXPECT_EQ(FileBytes(Disk("前期及招投标资料/招标文件/Plans/Sub/f.txt")), "F");
  ASSERT_TRUE(RenameDocumentFolder(*tree_, kModule, plans, "Papers"));
  EXPECT_EQ(FileBytes(Disk("前期及招投标资料/招标文件/Papers/Sub/f.txt")), "F");
  EXPECT_FALSE(QFileInfo::exists(Disk("前期及招投标资料/招标文件/Plans")));
  // "P%" matches both the old name and the new one, so a row left behind under Plans would show up
  // as an extra entry. The three rows also show that only the folder's own name changes, while the
  // two below it get just a new address.
  EXPECT_EQ(Addresses("前期及招投标资料\\招标文件\\P%"),
            QStringList({"Papers|前期及招投标资料\\招标文件\\Papers|0", "Sub|前期及招投标资料\\招标文件\\Papers\\Sub|0",
                         "f|前期及招投标资料\\招标文件\\Papers\\Sub\\f.txt|0"}));
  // Reads the tree's dataset rather than the table: the row keeps its key and must already carry
  // the new address there.
  ASSERT_TRUE(tree_->Locate("GUIDA", plans));
  EXPECT_EQ(tree_->FieldByName("Address").AsString(), "前期及招投标资料\\招标文件\\Papers");
}

TEST_F(DocumentWindow, RenameIsRefusedOntoAnyOtherItemAndLeavesBothSidesOnFailure) {
  const QString a = NewFolder(kTender, "Alpha");
  NewFolder(kTender, "Beta");
  // Taken once Alpha and Beta both exist, and compared after all the failed renames, so a single
  // address changed halfway would be noticed.
  const QStringList before = Addresses("前期及招投标资料\\招标文件\\%");
  EXPECT_EQ(Refusal([&] { RenameDocumentFolder(*tree_, kModule, a, "BETA"); }), "文件夹已存在，重命名失败！");
  QDir().mkpath(Disk("前期及招投标资料/招标文件/Gamma"));  // on disk only
  EXPECT_EQ(Refusal([&] { RenameDocumentFolder(*tree_, kModule, a, "Gamma"); }), "文件夹已存在，重命名失败！");
  // Here the target is free and the source exists, so only the trigger on the row update stops it.
  // Alpha must then still be under its old name on disk, with no folder called boom.
  EXPECT_EQ(Refusal([&] { RenameDocumentFolder(*tree_, kModule, a, "boom"); }), "文件重命名失败！");
  EXPECT_TRUE(QFileInfo(Disk("前期及招投标资料/招标文件/Alpha")).isDir());
  EXPECT_FALSE(QFileInfo::exists(Disk("前期及招投标资料/招标文件/boom")));
  QDir(Disk("前期及招投标资料/招标文件/Alpha")).removeRecursively();
  EXPECT_EQ(Refusal([&] { RenameDocumentFolder(*tree_, kModule, a, "Delta"); }), "文件夹不存在！");
  EXPECT_EQ(Addresses("前期及招投标资料\\招标文件\\%"), before);
  // A built-in category is turned down with false, not with an exception, unlike the refusals
  // above.
  EXPECT_FALSE(RenameDocumentFolder(*tree_, kModule, kCategory, "其他"));
}

TEST_F(DocumentWindow, DeleteRemovesDiskAndRowsTogether) {
  QDir(sources_.path()).mkpath("Old/Sub");
  Source("Old/Sub/f.txt", "F");
  const QString old = ImportDocumentFolder(*tree_, kModule, kTender, sources_.filePath("Old"), {});
  EXPECT_EQ(Refusal([&] { DeleteDocumentFolder(*tree_, nullptr, kModule, kCategory); }), "不能删除系统默认文件夹！");
  ASSERT_TRUE(DeleteDocumentFolder(*tree_, nullptr, kModule, old));
  EXPECT_FALSE(QFileInfo::exists(Disk("前期及招投标资料/招标文件/Old")));
  // Deleting keeps the rows and marks them -1, the folder's own row and those of everything below
  // it, while the files really leave the disk.
  EXPECT_EQ(Addresses("%Old%"), QStringList({"Old|前期及招投标资料\\招标文件\\Old|-1",
                                             "Sub|前期及招投标资料\\招标文件\\Old\\Sub|-1",
                                             "f|前期及招投标资料\\招标文件\\Old\\Sub\\f.txt|-1"}));
  EXPECT_TRUE(QFileInfo(Disk("前期及招投标资料/招标文件")).isDir());
}

TEST_F(DocumentWindow, DeleteWhoseRowsCannotBeWrittenKeepsTheFolder) {
  const QString stuck = NewFolder(kTender, "stuck");
  ASSERT_TRUE(WriteFileBytes(Disk("前期及招投标资料/招标文件/stuck/a.txt"), "A"));
  // The row cannot go from 0 to -1, so the command returns false and shows a message instead of
  // throwing. The file inside has no row of its own; finding it intact shows that the folder's
  // contents survived as well.
  EXPECT_FALSE(DeleteDocumentFolder(*tree_, nullptr, kModule, stuck));
  EXPECT_EQ(Texts(), QStringList({"文件夹删除失败！"}));
  EXPECT_EQ(FileBytes(Disk("前期及招投标资料/招标文件/stuck/a.txt")), "A");
  EXPECT_EQ(Addresses("%stuck"), QStringList({"stuck|前期及招投标资料\\招标文件\\stuck|0"}));
}

TEST_F(DocumentWindow, ImportOntoAnExistingItemReplacesOnlyWhenConfirmed) {
  QDir(sources_.path()).mkpath("Set");
  Source("Set/new.txt", "N");
  QDir().mkpath(Disk("前期及招投标资料/投标文件/Set"));
  WriteFileBytes(Disk("前期及招投标资料/投标文件/Set/old.txt"), "O");  // without a row
  QStringList asked;
  // Records the question and says no. The import must then return an empty key, leave old.txt in
  // place and write no rows.
  const auto decline = [&](const QString& q) { asked << q; return false; };
  EXPECT_TRUE(ImportDocumentFolder(*tree_, kModule, kBid, sources_.filePath("Set"), decline).isEmpty());
  EXPECT_EQ(asked, QStringList({"当前节点此文件已存在，是否替换？"}));
  EXPECT_EQ(FileBytes(Disk("前期及招投标资料/投标文件/Set/old.txt")), "O");
  EXPECT_TRUE(Addresses("%Set%").isEmpty());

  const QString first = ImportDocumentFolder(*tree_, kModule, kBid, sources_.filePath("Set"), [](const QString&) { return true; });
  EXPECT_FALSE(QFileInfo::exists(Disk("前期及招投标资料/投标文件/Set/old.txt")));
  EXPECT_EQ(FileBytes(Disk("前期及招投标资料/投标文件/Set/new.txt")), "N");
  // Again onto the imported one: the old rows go with the old folder.
  const QString second = ImportDocumentFolder(*tree_, kModule, kBid, sources_.filePath("Set"), [](const QString&) { return true; });
  EXPECT_NE(first, second);
  // SID order puts the first import's two rows before the second's two. The replaced pair is
  // marked -1 and the new pair is live under the same addresses, which is why the keys of the two
  // imports must differ.
  EXPECT_EQ(Addresses("%Set%"), QStringList({"Set|前期及招投标资料\\投标文件\\Set|-1",
                                             "new|前期及招投标资料\\投标文件\\Set\\new.txt|-1",
                                             "Set|前期及招投标资料\\投标文件\\Set|0",
                                             "new|前期及招投标资料\\投标文件\\Set\\new.txt|0"}));
  // Hidden entries are listed as well, so a folder set aside during the replacement and never
  // cleared away would be seen.
  EXPECT_EQ(QDir(Disk("前期及招投标资料/投标文件")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"Set"}));
}

TEST_F(DocumentWindow, ListedFilesAreAddedRenamedWithTheirSuffixAndDeleted) {
  annex_form_->SelectFolder(kTender);
  ASSERT_TRUE(AddDocumentFile(*tree_, *list_, kModule, kTender, Source("标书.docx", "D"), {}));
  EXPECT_EQ(FileBytes(Disk("前期及招投标资料/招标文件/标书.docx")), "D");
  annex_form_->SelectFolder(kTender);
  ASSERT_EQ(list_->RecordCount(), 1);
  const QString file = list_->FieldByName("GUIDA").AsString();
  EXPECT_EQ(annex_form_->GridIcons().size(), 2);  // the folder image and the file's icon
  EXPECT_EQ(list_->FieldByName("ImgIndex").AsInteger(), 1);

  // The new name is given without a suffix. The file keeps its own, so "招标书" becomes 招标书.docx on
  // disk and in the address, while the stored name stays "招标书".
  ASSERT_TRUE(RenameDocumentFile(*list_, kModule, file, "招标书"));
  EXPECT_EQ(FileBytes(Disk("前期及招投标资料/招标文件/招标书.docx")), "D");
  EXPECT_EQ(Addresses("%招标书%"), QStringList({"招标书|前期及招投标资料\\招标文件\\招标书.docx|0"}));

  DeleteDocumentFile(*list_, kModule, file);
  EXPECT_FALSE(QFileInfo::exists(Disk("前期及招投标资料/招标文件/招标书.docx")));
  EXPECT_EQ(Addresses("%招标书%"), QStringList({"招标书|前期及招投标资料\\招标文件\\招标书.docx|-1"}));
  EXPECT_EQ(list_->RecordCount(), 0);
}

// "重命名" proposes the whole name of a folder or file whose name holds dots (a file's suffix is
// kept apart), and OK on the proposal changes nothing.
TEST_F(DocumentWindow, RenameProposesTheWholeNameAndAnUnchangedNameKeepsTheItem) {
  ASSERT_FALSE(NewFolder(kTender, "2024.03").isEmpty());
  ASSERT_TRUE(AddDocumentFile(*tree_, *list_, kModule, kTender, Source("报告.v2.docx", "R"), {}));
  annex_form_->SelectFolder(kTender);
  ASSERT_EQ(list_->RecordCount(), 2);
  // Only the last dot of a file name starts the suffix: "报告.v2.docx" is stored as "报告.v2". A
  // folder has no suffix, so "2024.03" must come up whole and not as "2024".
  for (const auto& [key, proposed] : {std::pair{Key("2024.03"), "2024.03"}, std::pair{Key("报告.v2"), "报告.v2"}}) {
    SCOPED_TRACE(proposed);
    ASSERT_TRUE(list_->Locate("GUIDA", key));
    QString shown;
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Drive([&shown](QDialog& dialog) {
      auto& box = dynamic_cast<TfmInputBox&>(dialog);
      shown = box.edtInput->text();
      QTest::mouseClick(box.btnOK, Qt::LeftButton);
      return box.result();
    }));
    form_->nBtnReName->trigger();
    // Zero shows that the input box really opened and used the answer; without it the action could
    // have done nothing.
    EXPECT_EQ(dialogs.PendingAnswers(), 0);
    EXPECT_EQ(shown, QString::fromUtf8(proposed));
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(QFileInfo(Disk("前期及招投标资料/招标文件/2024.03")).isDir());
  EXPECT_EQ(FileBytes(Disk("前期及招投标资料/招标文件/报告.v2.docx")), "R");
  EXPECT_EQ(Addresses("前期及招投标资料\\招标文件\\2024%"), QStringList({"2024.03|前期及招投标资料\\招标文件\\2024.03|0"}));
  EXPECT_EQ(Addresses("%报告%"), QStringList({"报告.v2|前期及招投标资料\\招标文件\\报告.v2.docx|0"}));
}

TEST_F(DocumentWindow, OpeningAListedFolderListsItAndADamagedOneIsShown) {
  const QString sub = NewFolder(kTender, "Sub");
  annex_form_->SelectFolder(kTender);
  ASSERT_TRUE(list_->Locate("GUIDA", sub));
  // Opening a folder from the list moves the tree's current row to it, and the list then shows its
  // contents, here none.
  form_->OpenItem();
  EXPECT_EQ(tree_->FieldByName("GUIDA").AsString(), sub);
  EXPECT_EQ(list_->RecordCount(), 0);

  annex_form_->SelectFolder(kTender);
  QDir(Disk("前期及招投标资料/招标文件/Sub")).removeRecursively();
  ASSERT_TRUE(list_->Locate("GUIDA", sub));
  form_->OpenItem();
  EXPECT_EQ(Texts(), QStringList({"当前文件夹被损坏！"}));
  QTemporaryDir target;
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({target.path()}));
  form_->SaveItemAs();
  // The folder chooser did open and take its answer before the damage was reported, so the target
  // has to be checked for leftovers.
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
  EXPECT_EQ(Texts(), QStringList({"当前文件夹被损坏！", "当前所选文件夹已被损坏！"}));
  EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(DocumentWindow, SavingAsOntoTheSourceOrAroundItIsRefusedAndKeepsTheFiles) {
  // The inner folder has the same name as the one around it. Exported into the tender folder, it
  // would land on Plans, its own parent, which the last step relies on.
  QDir(sources_.path()).mkpath("Plans/Plans");
  Source("Plans/Plans/p.txt", "P");
  const QString plans = ImportDocumentFolder(*tree_, kModule, kTender, sources_.filePath("Plans"), {});
  ASSERT_FALSE(plans.isEmpty());
  ASSERT_TRUE(AddDocumentFile(*tree_, *list_, kModule, kTender, Source("a.pdf", "A"), {}));
  const QString file = Key("a");
  const QString inner = Scalar("Select GUIDA From ContractFjList Where GUIDB = :p", {{"p", plans}}).toString();
  const QString tender = Disk("前期及招投标资料/招标文件");
  // Both files are read back after each attempt, since the message alone would not show whether
  // the sources had been touched.
  auto intact = [&] {
    return FileBytes(tender + "/Plans/Plans/p.txt") == "P" && FileBytes(tender + "/a.pdf") == "A";
  };
  widgets::DialogHook dialogs;
  // From the list of the tender folder.
  struct Case {
    const char* what;
    QString row;
    QString chosen;
  } listed[] = {
      {"folder onto itself", plans, tender},
      {"folder into itself", plans, tender + "/Plans"},
      {"file onto itself", file, tender + "/a.pdf"},
  };
  for (const Case& c : listed) {
    annex_form_->SelectFolder(kTender);
    ASSERT_TRUE(list_->Locate("GUIDA", c.row)) << c.what;
    shown_.clear();
    dialogs.Push(widgets::DialogAnswer::Files({c.chosen}));
    form_->SaveItemAs();
    EXPECT_EQ(Texts(), QStringList({"目标位置与源位置重叠，无法导出！"})) << c.what;
    EXPECT_TRUE(intact()) << c.what;
  }
  // From the tree: the inner folder onto the folder around it.
  annex_form_->SelectFolder(inner);
  shown_.clear();
  dialogs.Push(widgets::DialogAnswer::Files({tender}));
  form_->actExportDir->trigger();
  EXPECT_EQ(Texts(), QStringList({"目标位置与源位置重叠，无法导出！"}));
  EXPECT_TRUE(intact());
}

TEST_F(DocumentWindow, StateAndRemarksAreWrittenOnFolderChangeAndOnRequest) {
  ASSERT_TRUE(AddDocumentFile(*tree_, *list_, kModule, kTender, Source("a.pdf", "A"), {}));
  annex_form_->SelectFolder(kTender);
  ASSERT_EQ(list_->RecordCount(), 1);
  list_->Edit();
  list_->FieldByName("FJState").SetAsString("已审核");
  list_->FieldByName("FJRemarks").SetAsString("第一版");
  list_->Post();
  // Leaving the folder is what writes the posted edits to the table.
  annex_form_->SelectFolder(kBid);
  EXPECT_EQ(Scalar("Select FJState || '/' || FJRemarks From ContractFjList Where FjName = 'a'").toString(), "已审核/第一版");

  annex_form_->SelectFolder(kTender);
  list_->Edit();
  list_->FieldByName("FJRemarks").SetAsString("第二版");
  list_->Post();
  // The folder stays selected this time, so the message alone has to cause the write. It must be
  // finished when the call returns, because the table is read on the next line.
  sys::SendMessage(form_->Handle(), WM_SAVEANNEXSTATES, 0, 0);
  EXPECT_EQ(Scalar("Select FJRemarks From ContractFjList Where FjName = 'a'").toString(), "第二版");
}

TEST_F(DocumentWindow, RowsLeadingOutsideTheAnnexFolderAreRefusedAndNothingOutsideChanges) {
  // One row climbs out with "..", the other holds a full path to a file that really exists
  // outside, so both forms of address are covered.
  Exec("INSERT INTO ContractFjList (GUIDA, GUIDB, FjName, FjSuffix, Address, Source, FJType, IsDel, IsDefault) VALUES "
       "('{X1}', '" + kTender + "', 'keep', '.txt', '..\\..\\outside\\keep.txt', 11, 1, 0, 0),"
       "('{X2}', '" + kTender + "', 'keep', '.txt', '" + annex_.Outside() + "/keep.txt', 11, 1, 0, 0)");
  annex_form_->SelectFolder(kTender);
  ASSERT_EQ(list_->RecordCount(), 2);
  widgets::DialogHook dialogs;
  // Cancels whatever dialog opens and keeps the requests. The empty list checked at the end shows
  // that both commands refused the row before asking for a place to save.
  dialogs.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Cancel(); };
  for (const char* key : {"{X1}", "{X2}"}) {
    ASSERT_TRUE(list_->Locate("GUIDA", QString(key)));
    EXPECT_FALSE(Refusal([&] { RenameDocumentFile(*list_, kModule, key, "moved"); }).isEmpty()) << key;
    EXPECT_FALSE(Refusal([&] { DeleteDocumentFile(*list_, kModule, key); }).isEmpty()) << key;
    shown_.clear();
    form_->OpenItem();
    form_->SaveItemAs();
    // One message from opening and one from saving, both of kind 3; the list was cleared just
    // before, so each key is judged by itself.
    ASSERT_EQ(shown_.size(), 2u) << key;
    EXPECT_EQ(shown_[0].second, 3);
    EXPECT_EQ(shown_[1].second, 3);
  }
  EXPECT_TRUE(dialogs.Requests().empty());
  EXPECT_EQ(FileBytes(annex_.Outside() + "/keep.txt"), "keep");
  EXPECT_EQ(Scalar("Select Count(*) From ContractFjList Where GUIDA In ('{X1}','{X2}') And IsDel = 0").toInt(), 2);
}

TEST_F(DocumentWindow, RibbonCommandsReachTheDockedTree) {
  ASSERT_TRUE(tree_->Locate("GUIDA", kTender));
  QDir(sources_.path()).mkpath("Ribbon");
  Source("Ribbon/r.txt", "R");
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Files({sources_.filePath("Ribbon")}));
  form_->actImportDir->trigger();
  EXPECT_EQ(FileBytes(Disk("前期及招投标资料/招标文件/Ribbon/r.txt")), "R");
  EXPECT_EQ(list_->RecordCount(), 1);  // the new folder is listed

  QTemporaryDir target;
  dialogs.Push(widgets::DialogAnswer::Files({target.path()}));
  form_->actExportDir->trigger();
  // The file arrives under Ribbon although the test never selected that folder: the import has
  // made it the tree's current one, and the export takes the current folder along with its name.
  EXPECT_EQ(FileBytes(target.filePath("Ribbon/r.txt")), "R");
  EXPECT_EQ(Texts(), QStringList({"导出成功！"}));
}

TEST_F(DocumentWindow, TheMainWindowOpensItOnItsPage) {
  // Checks the registration by class name only; no page is opened here.
  RegisterDataMgMainForm();
  EXPECT_TRUE(IsModuleFormClassRegistered("TfmDataMgMain"));
}

}  // namespace
