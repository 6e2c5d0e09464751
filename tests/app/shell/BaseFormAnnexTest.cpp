// The window base's annex rows over a project made from the template and its annex folder: files
// copied beside their place and put in only where nothing else lies, a failed copy keeping the old
// file and row, stored names that would climb out refused, and the list utilities of the base.
#include "app/shell/uBaseForm.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/GridView.h"
#include "tests/app/tools/AnnexTestUtil.h"

#include "ShellTestUtil.h"
#include "TestForms.h"
#include "TestProject.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using annextest::FileBytes;
using annextest::WriteFileBytes;

const QString kOwner = QStringLiteral("{OWNER}-C");
const QString kOther = QStringLiteral("{OTHER}-C");

class BaseFormAnnexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
    savedSystemFolder_ = AnnexSystemFolderID;
    AnnexSystemFolderID = QStringLiteral("{SYS}-C");
    form_.ModuleName = QStringLiteral("台账管理");
    form_.setObjectName(QStringLiteral("Fm_7"));
    folder_ = annex_.Path(QStringLiteral("台账管理/系统文件夹"));
    ASSERT_TRUE(QDir().mkpath(folder_));
    // A file of another annex kind, with a row the window's dataset does not hold.
    ASSERT_TRUE(WriteFileBytes(folder_ + "/a.pdf", "other kind"));
    Insert("{X}-C", 4, kOther, "a.pdf", 1, 1);
    fj_ = form_.CreateQuery(QStringLiteral("qryFJ"));
  }
  void TearDown() override {
    AnnexSystemFolderID = savedSystemFolder_;
    SetMessageBoxHook(savedHook_);
  }

  void Insert(const QString& guida, int source, const QString& owner, const QString& name, int autoId, int type,
              const QString& guidc = QString(), int fyid = 0) {
    dmData().ConJS.Execute(
        "insert into ContractFjList (GUIDA, GUIDB, GUIDC, GUIDD, GUIDF, FYID, FjName, FjNewName, Source, AutoID, "
        "FJType, IsDel, Address) values (:a, '', :c, :d, '', :y, :n, :n, :s, :i, :t, 0, '台账管理\\系统文件夹\\')",
        {{"a", guida}, {"c", guidc}, {"d", owner}, {"y", fyid}, {"n", name}, {"s", source}, {"i", autoId}, {"t", type}});
  }
  void OpenAnnexes(int source = 3) {
    ASSERT_TRUE(form_.OpenSQLData(fj_, QStringLiteral("Select * from ContractFjList Where Source = %1").arg(source)));
  }
  QString Source(const QString& name, const QByteArray& bytes) {
    const QString path = sources_.filePath(name);
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return path;
  }
  QVariant Db(const QString& guida, const QString& column) {
    return project_.Scalar("select \"" + column + "\" from ContractFjList where GUIDA = :g", {{"g", guida}});
  }
  QString Field(const QString& name) const { return fj_->FieldByName(name).AsString(); }
  // Entries of the system folder, hidden ones too: nothing half-made may stay behind.
  QStringList FolderEntries() const {
    return QDir(folder_).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  QString Damaged() const {
    for (const auto& [text, kind] : shown_)
      if (kind == 3 && text.startsWith(QStringLiteral("文件被损坏！"))) return text;
    return QString();
  }

  TemplateProject project_;
  annextest::AnnexFolderScope annex_;
  QTemporaryDir sources_;
  TMessageBoxHook savedHook_;
  QString savedSystemFolder_;
  std::vector<std::pair<QString, int>> shown_;
  TfmTestLedger form_;
  db::Query* fj_ = nullptr;
  QString folder_;
};

// A name taken on disk by another kind's file is passed over; the other kind's file is never touched.
TEST_F(BaseFormAnnexTest, AttachTakesANameFreeAmongTheKindsRowsAndTheFolder) {
  Insert("{Y}-C", 3, kOwner, "a(2).pdf", 1, 1);  // a row of this kind holds the next name
  OpenAnnexes();
  QString guid;
  int counter = 5;
  ASSERT_TRUE(form_.AttachAnnexFile("", *fj_, guid, 0, counter, Source("a.pdf", "new"), "", kOwner, "{ITEM}-C", 3, 1));
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(counter, 6);
  EXPECT_EQ(FileBytes(folder_ + "/a.pdf"), "other kind");
  EXPECT_EQ(FileBytes(folder_ + "/a(3).pdf"), "new");
  EXPECT_EQ(FolderEntries(), QStringList({"a(3).pdf", "a.pdf"}));
  EXPECT_EQ(Db(guid, "FjNewName").toString(), "a(3).pdf");
  EXPECT_EQ(Db(guid, "FjName").toString(), "a(3).pdf");
  EXPECT_EQ(Db(guid, "FjSuffix").toString(), ".pdf");
  EXPECT_EQ(Db(guid, "AutoID").toInt(), 6);
  EXPECT_EQ(Db(guid, "GUIDB").toString(), "{SYS}-C");
  EXPECT_EQ(Db(guid, "GUIDC").toString(), "{ITEM}-C");
  EXPECT_EQ(Db(guid, "Address").toString(), "台账管理\\系统文件夹\\");
  EXPECT_EQ(Db(guid, "FJType").toInt(), 1);
  EXPECT_EQ(Db(guid, "FJSize").toString(), "3B");
  EXPECT_EQ(fj_->Filter(), "");
  EXPECT_TRUE(fj_->Filtered());

  // The same owner, GUIDF and number again: the row is updated, its earlier file goes once the
  // row is written, the other kind's file stays.
  const QString first = guid;
  guid.clear();
  ASSERT_TRUE(form_.AttachAnnexFile("", *fj_, guid, 0, counter, Source("b.pdf", "newer"), "", kOwner, "", 3, 1));
  EXPECT_EQ(guid, first);
  EXPECT_EQ(counter, 6);
  EXPECT_EQ(Db(first, "FjNewName").toString(), "b.pdf");
  EXPECT_EQ(FolderEntries(), QStringList({"a.pdf", "b.pdf"}));
  EXPECT_EQ(FileBytes(folder_ + "/a.pdf"), "other kind");
  EXPECT_EQ(project_.Scalar("select count(*) from ContractFjList where Source = 3").toInt(), 2);

  // An owner's own annex under the other name of the routine: the next AutoID of the dataset.
  ASSERT_TRUE(form_.SaveAnnexRecord("MTA", *fj_, Source("c.pdf", "c"), kOther, 3, -1));
  const QVariant added = project_.Scalar("select AutoID from ContractFjList where GUIDD = :o and Source = 3",
                                         {{"o", kOther}});
  EXPECT_EQ(added.toInt(), 7);
  EXPECT_EQ(FileBytes(folder_ + "/c.pdf"), "c");
}

TEST_F(BaseFormAnnexTest, AFailedAttachKeepsTheOldFileAndRow) {
  Insert("{Y}-C", 3, kOwner, "old.pdf", 2, 1, "", 1);
  ASSERT_TRUE(WriteFileBytes(folder_ + "/old.pdf", "old"));
  OpenAnnexes();
  QString guid = "kept";
  int counter = 9;
  EXPECT_FALSE(form_.AttachAnnexFile("", *fj_, guid, 0, counter, sources_.filePath("missing.pdf"), "", kOwner, "", 3, 1));
  EXPECT_FALSE(Damaged().isEmpty());
  EXPECT_EQ(guid, "kept");
  EXPECT_EQ(counter, 9);
  EXPECT_EQ(Db("{Y}-C", "FjNewName").toString(), "old.pdf");
  ASSERT_TRUE(fj_->Locate("GUIDA", "{Y}-C"));
  EXPECT_EQ(Field("FjNewName"), "old.pdf");
  EXPECT_EQ(FileBytes(folder_ + "/old.pdf"), "old");
  EXPECT_EQ(FolderEntries(), QStringList({"a.pdf", "old.pdf"}));
}

// The table refuses the row: the dataset, the table and the folder stay as they were, and the
// error reaches the caller once the filter is back and the transaction has ended.
TEST_F(BaseFormAnnexTest, ARowTheTableRefusesTakesTheCopyAway) {
  dmData().ConJS.Execute(
      "create trigger NoBoom before update on ContractFjList when new.FjNewName like 'boom%' "
      "begin select raise(abort, 'refused'); end");
  Insert("{Y}-C", 3, kOwner, "old.pdf", 2, 1, "", 1);
  ASSERT_TRUE(WriteFileBytes(folder_ + "/old.pdf", "old"));
  OpenAnnexes();
  fj_->SetFilter("FJType = 1");
  fj_->SetFiltered(true);
  QString guid;
  int counter = 9;
  EXPECT_THROW(form_.AttachAnnexFile("", *fj_, guid, 0, counter, Source("boom.pdf", "x"), "", kOwner, "", 3, 1),
               std::exception);
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_EQ(fj_->Filter(), "FJType = 1");
  EXPECT_EQ(counter, 9);
  EXPECT_EQ(Db("{Y}-C", "FjNewName").toString(), "old.pdf");
  ASSERT_TRUE(fj_->Locate("GUIDA", "{Y}-C"));
  EXPECT_EQ(Field("FjNewName"), "old.pdf");
  EXPECT_EQ(FolderEntries(), QStringList({"a.pdf", "old.pdf"}));
  EXPECT_EQ(FileBytes(folder_ + "/old.pdf"), "old");
}

// Inside another caller's transaction the old file waits for its commit; a rollback keeps it.
TEST_F(BaseFormAnnexTest, TheOldFileGoesOnlyWhenTheOuterTransactionCommits) {
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit);
    const QString key = commit ? "{C}-C" : "{R}-C";
    const QString old = commit ? "c.pdf" : "r.pdf";
    Insert(key, 3, kOwner, old, 2, 1, "", commit ? 2 : 3);
    ASSERT_TRUE(WriteFileBytes(folder_ + "/" + old, "old"));
    OpenAnnexes();
    bool owner = false;
    BeginProjectTransaction(owner);
    ASSERT_TRUE(owner);
    QString guid;
    int counter = 0;
    ASSERT_TRUE(form_.AttachAnnexFile("", *fj_, guid, 0, counter, Source(key.mid(1, 1) + "new.pdf", "new"), "",
                                      kOwner, "", 3, commit ? 2 : 3));
    EXPECT_EQ(FileBytes(folder_ + "/" + old), "old");  // not before the owner ends
    EndProjectTransaction(owner, commit ? 0 : -1);
    EXPECT_EQ(QFileInfo::exists(folder_ + "/" + old), !commit);
    EXPECT_EQ(Db(key, "FjNewName").toString(), commit ? key.mid(1, 1) + "new.pdf" : old);
    EXPECT_TRUE(QFileInfo::exists(folder_ + "/" + key.mid(1, 1) + "new.pdf"));
  }
}

TEST_F(BaseFormAnnexTest, SaveReplacesTheRowsFileOnlyOnceTheCopyIsInPlace) {
  form_.show();  // the window marks its rows from now on
  OpenAnnexes();
  const auto commit = [&] { ASSERT_TRUE(form_.ZCSaveData(fj_, "ContractFjList")); };
  int counter = 3;
  const auto save = [&](const QString& source, const QString& name, int method = 1) {
    return form_.SaveAnnexFile(*fj_, 7, method, counter, folder_, source, "3", "2024-03-05", "1K", "j.json", name,
                               name, kOwner, "{FEE}-C");
  };
  ASSERT_TRUE(save(Source("s1.pdf", "one"), "fee.pdf"));
  EXPECT_EQ(counter, 4);
  ASSERT_TRUE(fj_->Locate("GUIDC", "{FEE}-C"));
  const QString key = Field("GUIDA");
  EXPECT_EQ(Field("FJName"), "fee.pdf");
  EXPECT_EQ(Field("AutoID"), "4");
  EXPECT_EQ(Field("Source"), "3");
  EXPECT_EQ(Field("FjSuffix"), ".pdf");
  EXPECT_EQ(Field("Address"), "台账管理\\系统文件夹\\");
  EXPECT_EQ(FileBytes(folder_ + "/fee.pdf"), "one");
  EXPECT_TRUE(Db(key, "GUIDA").isNull());  // posted in the dataset only

  // The same name again: replaced in place, nothing left beside it once the row is in.
  counter = 100;
  ASSERT_TRUE(save(Source("s2.pdf", "two"), "fee.pdf"));
  EXPECT_EQ(counter, 4);
  EXPECT_EQ(FileBytes(folder_ + "/fee.pdf"), "two");
  commit();
  EXPECT_EQ(FolderEntries(), QStringList({"a.pdf", "fee.pdf"}));

  // Another name: the row follows, the earlier file goes with the row's commit.
  ASSERT_TRUE(save(Source("s3.pdf", "three"), "fee2.pdf"));
  ASSERT_TRUE(fj_->Locate("GUIDA", key));
  EXPECT_EQ(Field("FJName"), "fee2.pdf");
  commit();
  EXPECT_EQ(FolderEntries(), QStringList({"a.pdf", "fee2.pdf"}));

  // A failed copy keeps the row and its file.
  EXPECT_FALSE(save(sources_.filePath("missing.pdf"), "fee3.pdf"));
  EXPECT_FALSE(Damaged().isEmpty());
  ASSERT_TRUE(fj_->Locate("GUIDA", key));
  EXPECT_EQ(Field("FJName"), "fee2.pdf");
  EXPECT_EQ(FolderEntries(), QStringList({"a.pdf", "fee2.pdf"}));
  shown_.clear();

  // A name that another kind's file holds is refused, and that file stays.
  EXPECT_FALSE(save(Source("s4.pdf", "four"), "a.pdf"));
  EXPECT_FALSE(Damaged().isEmpty());
  EXPECT_EQ(FileBytes(folder_ + "/a.pdf"), "other kind");
  ASSERT_TRUE(fj_->Locate("GUIDA", key));
  EXPECT_EQ(Field("FJName"), "fee2.pdf");
  shown_.clear();

  // The file itself as the source (another letter case of its path too): nothing is copied.
  ASSERT_TRUE(save(folder_ + "/FEE2.pdf", "fee2.pdf"));
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(FileBytes(folder_ + "/fee2.pdf"), "three");
  EXPECT_EQ(FolderEntries(), QStringList({"a.pdf", "fee2.pdf"}));

  // Another method is another row.
  ASSERT_TRUE(save(Source("s5.pdf", "five"), "fee5.pdf", 2));
  EXPECT_EQ(fj_->RecordCount(), 2);
}

// The replaced file goes only with the commit of the row that names its successor: a save that rolls
// back leaves the table naming a file that is still there, and so does a window closed unsaved.
TEST_F(BaseFormAnnexTest, AReplacedFileStaysUntilItsRowIsCommitted) {
  Insert("{K}-C", 3, kOwner, "old.pdf", 2, 1, "{FEE}-C", 7);
  dmData().ConJS.Execute("update ContractFjList set Method = 1 where GUIDA = '{K}-C'");
  ASSERT_TRUE(WriteFileBytes(folder_ + "/old.pdf", "old"));
  form_.show();
  OpenAnnexes();
  int counter = 0;
  const auto save = [&](TfmBaseForm& form, db::DataSet& annexes, const QString& name) {
    return form.SaveAnnexFile(annexes, 7, 1, counter, folder_, Source(name + ".src", name.toUtf8()), "3", "", "", "",
                              name, name, kOwner, "{FEE}-C");
  };
  ASSERT_TRUE(save(form_, *fj_, "new.pdf"));
  EXPECT_EQ(FileBytes(folder_ + "/old.pdf"), "old");
  EXPECT_EQ(FileBytes(folder_ + "/new.pdf"), "new.pdf");

  // Written inside a transaction that rolls back: the table names the old file, which stays.
  bool owner = false;
  BeginProjectTransaction(owner);
  ASSERT_TRUE(owner);
  ASSERT_TRUE(form_.ZCSaveData(fj_, "ContractFjList"));
  EndProjectTransaction(owner, -1);
  EXPECT_EQ(Db("{K}-C", "FJName").toString(), "old.pdf");
  EXPECT_EQ(FileBytes(folder_ + "/old.pdf"), "old");

  // The next save commits the row: now the old file goes.
  ASSERT_TRUE(form_.ZCSaveData(fj_, "ContractFjList"));
  EXPECT_EQ(Db("{K}-C", "FJName").toString(), "new.pdf");
  EXPECT_EQ(FolderEntries(), QStringList({"a.pdf", "new.pdf"}));

  // A window closed before its save: the table still names new.pdf, and both files stay.
  {
    TfmTestLedger other;
    other.ModuleName = form_.ModuleName;
    db::Query* annexes = other.CreateQuery(QStringLiteral("qryFJ"));
    other.show();
    ASSERT_TRUE(other.OpenSQLData(annexes, QStringLiteral("Select * from ContractFjList Where Source = 3")));
    ASSERT_TRUE(save(other, *annexes, "third.pdf"));
  }
  EXPECT_EQ(Db("{K}-C", "FJName").toString(), "new.pdf");
  EXPECT_EQ(FolderEntries(), QStringList({"a.pdf", "new.pdf", "third.pdf"}));
}

// Names from the table or the caller that would leave the folder: refused, or never deleted.
TEST_F(BaseFormAnnexTest, NamesThatClimbOutAreRefusedAndNeverDeleted) {
  const QString outsideFile = annex_.Outside() + "/keep.txt";
  Insert("{Y}-C", 3, kOwner, "../../outside/keep.txt", 2, 1, "{FEE}-C", 7);
  dmData().ConJS.Execute("update ContractFjList set Method = 1 where GUIDA = '{Y}-C'");
  OpenAnnexes();
  int counter = 0;
  const auto save = [&](const QString& folder, const QString& name) {
    return form_.SaveAnnexFile(*fj_, 7, 1, counter, folder, Source("s.pdf", "new"), "3", "", "", "", name, name,
                               kOwner, "{FEE}-C");
  };
  for (const QString& name : {QString("../x.pdf"), QString(".."), QString("a/b.pdf"), QString("..\\x.pdf")}) {
    SCOPED_TRACE(name.toStdString());
    shown_.clear();
    EXPECT_FALSE(save(folder_, name));
    EXPECT_FALSE(Damaged().isEmpty());
  }
  EXPECT_FALSE(save(annex_.Outside(), "x.pdf"));
  EXPECT_FALSE(QFileInfo::exists(annex_.Outside() + "/x.pdf"));
  EXPECT_FALSE(QFileInfo::exists(annex_.Temp() + "/x.pdf"));

  // The row's stored old name climbs out: the new file is taken, the file out there stays.
  shown_.clear();
  ASSERT_TRUE(save(folder_, "fee.pdf"));
  EXPECT_EQ(FileBytes(outsideFile), "keep");
  EXPECT_EQ(FileBytes(folder_ + "/fee.pdf"), "new");
  ASSERT_TRUE(fj_->Locate("GUIDA", "{Y}-C"));
  EXPECT_EQ(Field("FJName"), "fee.pdf");

  // The same for AttachAnnexFile's old name, and a module name that climbs out.
  dmData().ConJS.Execute("update ContractFjList set FjNewName = '..\\..\\outside\\keep.txt' where GUIDA = '{Y}-C'");
  OpenAnnexes();
  QString guid;
  ASSERT_TRUE(form_.AttachAnnexFile("", *fj_, guid, 0, counter, Source("t.pdf", "t"), "", kOwner, "", 3, 7));
  EXPECT_EQ(guid, "{Y}-C");
  EXPECT_EQ(FileBytes(outsideFile), "keep");
  form_.ModuleName = "../../outside";
  shown_.clear();
  EXPECT_FALSE(form_.AttachAnnexFile("", *fj_, guid, 0, counter, Source("u.pdf", "u"), "", kOther, "", 3, 8));
  EXPECT_FALSE(Damaged().isEmpty());
  EXPECT_EQ(QDir(annex_.Outside()).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.txt"}));
}

TEST_F(BaseFormAnnexTest, ReadAnnexInfoLeavesTheDataSetAsItWas) {
  Insert("{Y}-C", 3, kOwner, "y.pdf", 2, 1, "{FEE}-C", 4);
  Insert("{Z}-C", 3, kOwner, "z.pdf", 3, 1, "{FEE}-C", 5);
  OpenAnnexes();
  fj_->SetFilter("AutoID = 2");
  fj_->SetFiltered(true);
  TAnnexInfo info;
  ASSERT_TRUE(form_.ReadAnnexInfo(*fj_, 5, "{FEE}-C", info));  // a row the filter hides
  EXPECT_EQ(info.NewName, "z.pdf");
  EXPECT_EQ(info.Name, "z.pdf");
  EXPECT_EQ(info.Source, "3");
  EXPECT_EQ(info.Address, "台账管理\\系统文件夹\\");
  EXPECT_EQ(fj_->Filter(), "AutoID = 2");
  EXPECT_EQ(fj_->RecordCount(), 1);
  EXPECT_EQ(Field("GUIDA"), "{Y}-C");
  EXPECT_FALSE(form_.ReadAnnexInfo(*fj_, 6, "{FEE}-C", info));
  EXPECT_EQ(info.NewName, "");
}

TEST_F(BaseFormAnnexTest, DeletingAnnexRowsMarksFileRowsOfTheKeyOnly) {
  Insert("{F1}-C", 3, kOwner, "f1.pdf", 1, 1, "{FEE}-C");
  Insert("{F2}-C", 3, kOwner, "f2.pdf", 2, 1, "{FEE2}-C");
  Insert("{D}-C", 3, kOwner, "dir", 3, 0, "{FEE}-C");   // a folder row
  Insert("{R}-C", 3, kOwner, "root", -1, 1, "{FEE}-C");  // AutoID below 0
  Insert("{O}-C", 3, kOther, "o.pdf", 4, 1, "{FEE}-C");
  ASSERT_TRUE(WriteFileBytes(folder_ + "/f1.pdf", "f1"));
  OpenAnnexes();
  const auto isDel = [&](const QString& key) {
    EXPECT_TRUE(fj_->Locate("GUIDA", key));
    return int(fj_->FieldByName("IsDel").AsInteger());
  };
  fj_->SetFilter("IsDel >= 0");
  fj_->SetFiltered(false);
  form_.DeleteAnnexRows(*fj_, kOwner, 1);
  EXPECT_EQ(fj_->Filter(), "IsDel >= 0");
  EXPECT_TRUE(fj_->Filtered());  // switched on again
  fj_->SetFiltered(false);
  EXPECT_EQ(isDel("{F1}-C"), -1);
  EXPECT_EQ(isDel("{F2}-C"), -1);
  EXPECT_EQ(isDel("{D}-C"), 0);
  EXPECT_EQ(isDel("{R}-C"), 0);
  EXPECT_EQ(isDel("{O}-C"), 0);
  EXPECT_EQ(FileBytes(folder_ + "/f1.pdf"), "f1");  // rows only

  form_.DeleteAnnexRows(*fj_, "{FEE}-C", 2);
  fj_->SetFiltered(false);
  EXPECT_EQ(isDel("{O}-C"), -1);
  EXPECT_EQ(isDel("{D}-C"), 0);

  form_.DeleteRowsByGUIDB(*fj_, "");
  fj_->SetFiltered(false);
  EXPECT_EQ(isDel("{D}-C"), -1);
  EXPECT_EQ(Db("{D}-C", "IsDel").toInt(), 0);  // in the dataset only
}

// The detail rows and annexes follow the list row; a key with a quote and backslashes filters as it
// stands; the docked annex window is told with the registry's current row kept.
TEST_F(BaseFormAnnexTest, SyncDetailRowsFollowsTheListRow) {
  const auto table = [](std::initializer_list<const char*> fields) {
    auto t = std::make_unique<db::MemTable>();
    for (const char* f : fields)
      t->AddFieldDef(f, QString(f) == "IsDel" || QString(f) == "AutoID" || QString(f) == "IsDrf" ? db::FieldType::Integer
                                                                                                  : db::FieldType::Text);
    t->CreateDataSet();
    return t;
  };
  auto list = table({"GUIDA", "Name"});
  auto detail = table({"GUIDA", "GUIDB", "IsDel", "AutoID", "IsDrf", "Name"});
  auto annexes = table({"GUIDA", "GUIDB", "GUIDD", "FJName", "IsDel"});
  const QString odd = "{O'D\\\\D}-C";
  for (const QString& key : {QString("{L1}-C"), odd, QString()}) {
    list->Append();
    list->FieldByName("GUIDA").SetValue(key);
    list->Post();
  }
  const auto add = [](db::MemTable& t, const QVariantMap& values) {
    t.Append();
    for (auto it = values.begin(); it != values.end(); ++it) t.FieldByName(it.key()).SetValue(it.value());
    t.Post();
  };
  add(*detail, {{"GUIDA", "d1"}, {"GUIDB", "{L1}-C"}, {"IsDel", 0}});
  add(*detail, {{"GUIDA", "d2"}, {"GUIDB", "{L1}-C"}, {"IsDel", -1}});
  add(*detail, {{"GUIDA", "d3"}, {"GUIDB", "{O'D\\D}-C"}, {"IsDel", 0}});  // one backslash less: not the key
  add(*annexes, {{"GUIDA", "s1"}, {"GUIDB", ""}, {"GUIDD", odd}, {"FJName", "系统文件夹"}, {"IsDel", 0}});
  add(*annexes, {{"GUIDA", "f1"}, {"GUIDB", "s1"}, {"GUIDD", odd}, {"FJName", "f.pdf"}, {"IsDel", 0}});
  add(*annexes, {{"GUIDA", "f2"}, {"GUIDB", "s1"}, {"GUIDD", "{L1}-C"}, {"FJName", "g.pdf"}, {"IsDel", 0}});

  CreateModuleFormList();
  RecordingWindow annexWindow("TfmContractFJ", {WM_MSGINFO, WM_ANNEXOWNER});
  RegisterAnnexForm("TfmContractFJ", "Fm_8", form_.objectName(), 0, annexWindow.handle, 0);
  RegisterAnnexForm("TfmOther", "Fm_9", "Fm_99", 0, 1234, 0);
  ASSERT_TRUE(ModuleFormList().Locate("FormName", "Fm_9"));

  int counter = 10;
  QString guid;
  list->First();
  form_.SyncDetailRows(*list, detail.get(), 1, counter, guid, nullptr, *annexes);
  EXPECT_EQ(guid, "{L1}-C");
  EXPECT_EQ(detail->RecordCount(), 1);
  EXPECT_EQ(annexes->RecordCount(), 1);
  EXPECT_EQ(counter, 10);
  ASSERT_EQ(annexWindow.Count(WM_ANNEXOWNER), 1);
  EXPECT_EQ(annexWindow.received.back().event.MsgValue, "{L1}-C");
  EXPECT_EQ(annexWindow.received.back().event.MsgValueA, "1");
  EXPECT_EQ(ModuleFormList().FieldByName("FormName").AsString(), "Fm_9");

  widgets::GridView grid;
  grid.CreateColumn("colName", "名称", "Name", 120);
  grid.SetDataSet(detail.get());
  grid.resize(300, 200);
  grid.show();
  list->Next();
  form_.ShowOwnerDetail(*list, detail.get(), 0, counter, guid, &grid, *annexes);
  EXPECT_EQ(guid, odd);
  ASSERT_EQ(detail->RecordCount(), 3);  // none yet: three blank ones under it
  EXPECT_EQ(counter, 13);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(detail->RowValue(row, detail->FieldIndex("GUIDB")).toString(), odd);
  EXPECT_EQ(annexes->RecordCount(), 2);
  EXPECT_EQ(AnnexSystemFolderID, "s1");
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(detail->RecNo(), 1);  // the grid's first record is focused
  EXPECT_TRUE(grid.updatesEnabled());

  // Focusing a record posts what is being edited first.
  detail->Edit();
  detail->FieldByName("Name").SetValue("改");
  TfmBaseForm::FocusGridRecord(&grid, 2);
  EXPECT_EQ(detail->State(), db::DataSetState::Browse);
  EXPECT_EQ(detail->RowValue(0, detail->FieldIndex("Name")).toString(), "改");
  EXPECT_EQ(detail->RecNo(), 3);

  list->Next();  // a row without a key gets no detail rows
  form_.SyncDetailAndAnnexes(*list, detail.get(), 0, counter, guid, nullptr, *annexes);
  EXPECT_EQ(guid, "");
  EXPECT_EQ(detail->RecordCount(), 0);
  EXPECT_EQ(counter, 13);

  // The annexes alone, and the notice of the annex list.
  form_.FilterByGUIDDAndNotify(*annexes, "{L1}-C", 7);
  EXPECT_EQ(annexes->RecordCount(), 1);
  ASSERT_EQ(annexWindow.MsgTypesOf(WM_MSGINFO), std::vector<int>({MSG_FILTERCHANGED}));
  EXPECT_EQ(annexWindow.received.back().event.MsgValue, "{L1}-C");
  EXPECT_EQ(ModuleFormList().FieldByName("FormName").AsString(), "Fm_9");
  form_.FilterByGUIDDAndNotify(*annexes, " ");
  EXPECT_EQ(annexWindow.MsgTypesOf(WM_MSGINFO).size(), 1u);
}

TEST_F(BaseFormAnnexTest, StampsEveryRowAndDropsTheFilter) {
  Insert("{Y}-C", 3, kOwner, "y.pdf", 2, 1);
  Insert("{Z}-C", 3, kOwner, "z.pdf", 3, 1);
  OpenAnnexes();
  form_.OperType = 11;
  form_.BillType = 12;
  form_.IEditID = 13;
  fj_->SetFilter("AutoID = 3");
  fj_->SetFiltered(true);
  ASSERT_EQ(Field("GUIDA"), "{Z}-C");
  form_.StampOperationFields(*fj_, -1, true);
  EXPECT_FALSE(fj_->Filtered());
  EXPECT_EQ(Field("GUIDA"), "{Z}-C");
  EXPECT_FALSE(fj_->ControlsDisabled());
  for (int row = 0; row < fj_->RecordCount(); ++row) {
    const auto at = [&](const char* f) { return fj_->RowValue(row, fj_->FieldIndex(f)).toInt(); };
    EXPECT_EQ(at("AOperType"), 11);
    EXPECT_EQ(at("ABillType"), 12);
    EXPECT_EQ(at("AIEditID"), 13);
    EXPECT_EQ(at("AOperID"), -1);
  }
}

// Emptying the window's queries before a reload deletes nothing from the tables and marks nothing.
TEST_F(BaseFormAnnexTest, DeleteAllQueryRowsEmptiesTheWindowOnly) {
  Insert("{Y}-C", 3, kOwner, "y.pdf", 2, 1);
  OpenAnnexes();
  ASSERT_TRUE(form_.OpenSQLData(form_.qryBase, "Select * from ContractFjList"));
  const int rows = project_.Scalar("select count(*) from ContractFjList").toInt();
  ProjectModified = 0;
  form_.DeleteAllQueryRows();
  EXPECT_TRUE(fj_->IsEmpty());
  EXPECT_TRUE(form_.qryBase->IsEmpty());
  EXPECT_EQ(ProjectModified, 0);
  fj_->ApplyUpdates();
  form_.qryBase->ApplyUpdates();
  EXPECT_EQ(project_.Scalar("select count(*) from ContractFjList").toInt(), rows);

  OpenAnnexes();
  form_.CloseAllQueries();
  EXPECT_FALSE(fj_->Active());
  EXPECT_EQ(fj_->GetConnection(), nullptr);
}

}  // namespace
