// The visa ledger exchange files between two projects: what a submitted and an approved file carry,
// an import in overwrite and auto-match mode with new records below the target, the approved
// update of rows priced on the submitted ones, and files that are refused (nothing written) or
// whose hostile values do no harm.
#include "ContractTestUtil.h"
#include "app/contract/uVisaExchangeFile.h"
#include "app/contract/uContractQZ.h"
#include "app/contract/uContractQZIptEpt.h"
#include "app/contract/uTempWorkFolder.h"
#include "app/contract/uVisaLedgerExport.h"
#include "app/contract/uVisaLedgerImport.h"
#include "app/tools/uAnnexPaths.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uCommon.h"
#include "platform/sys/WindowMessages.h"
#include "platform/widgets/Dialogs.h"
#include "platform/zip/Pack.h"
#include "platform/zip/Unpack.h"
#include "tests/support/ModulePageHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace visaexchange;

// Runs on whichever project is open at the moment, so the same helper writes to project A before
// SwitchProject and to project B after it.
void Exec(const QString& sql) { dmData().ConJS.Execute(sql); }
QVariant Scalar(const QString& sql) { return dmData().ConJS.ScalarValue(sql); }

// Adds one row of the ledger tree. Parent holds the parent's DataID, not its GUID, and a DataID
// grows by eight digits per step down. Level follows from that length: 16 digits give 16 / 8 - 1 =
// 1, and 24 digits give 2. A wrong key length therefore also gives a wrong Level.
void Ledger(const QString& guid, const QString& parent, const QString& dataID, int taiType, const QString& name,
            const QString& code = {}, int sonCount = 0, const QString& category = {}) {
  dmData().ConJS.Execute("Insert Into ContractHT (GUIDA, Parent, DataID, Level, TaiType, Name, Code, IsDel, SonCount, "
                         "FYTaiTypeGUID, ProLabel, TaiTypeLabel) Values (:g, :p, :d, :l, :t, :n, :c, 0, :s, :f, '费用类别台账', "
                         "'费用类')",
                         {{"g", guid}, {"p", parent}, {"d", dataID}, {"l", dataID.size() / 8 - 1}, {"t", taiType},
                          {"n", name}, {"c", code}, {"s", sonCount}, {"f", category}});
}

// The visa half of a ledger row. It must get the same GUIDA as the ContractHT row made by Ledger,
// because the two tables are joined on that key.
void Visa(const QString& guid, const QString& code, const QString& name, const QString& jynr, int applied = 0) {
  dmData().ConJS.Execute("Insert Into ContractQZA (GUIDA, Code, Name, JYNR, Remarks, IsApply, IsDel) Values "
                         "(:g, :c, :n, :j, :r, :a, 0)",
                         {{"g", guid}, {"c", code}, {"n", name}, {"j", jynr}, {"r", name + "的备注"}, {"a", applied}});
}

// GUIDB ties the fee row to its visa. Two fixed values serve as markers: GUIDC 'keyC' must not
// turn up in a record the import creates, and CEMoney 5 differs from approved less submitted for
// every fee row used here, so a recalculated difference can be told from a copied one.
void Fee(const QString& visa, const QString& guid, const QString& name, double ss, double sd, int ssMethod = 1,
         int sdMethod = 1, int autoId = 1) {
  dmData().ConJS.Execute("Insert Into ContractQZB (GUIDA, GUIDB, GUIDC, FYName, SSMoney, SDMoney, SSZJMethod, SDZJMethod, "
                         "SSZJFS, SDZJFS, AutoID, CEMoney, Remark, IsDel) Values (:g, :v, 'keyC', :n, :s, :d, :sm, :dm, "
                         "'送审方式', '审定方式', :id, 5, '备', 0)",
                         {{"g", guid}, {"v", visa}, {"n", name}, {"s", ss}, {"d", sd}, {"sm", ssMethod}, {"dm", sdMethod},
                          {"id", autoId}});
}

// The file's "Project" document and entries.
struct TFile {
  // Unpacks into its own temporary folder and parses from there. The checks are EXPECT because a
  // constructor cannot use the ASSERT macros, so after a failed load the object still exists with
  // an empty root.
  explicit TFile(const QString& path) {
    entries = zip::ListEntries(path);
    EXPECT_TRUE(zip::Unpack(path, dir.path()));
    EXPECT_EQ(LoadProject(dir.path(), kind(path), document), TLoadResult::Loaded);
    // A pugi node is a handle into its document, so root and each node taken from it are valid
    // only while this TFile lives.
    root = document.document_element();
  }
  // The extension decides: .JSTZD gives 2, the approved kind, and any other name gives 1, the
  // submitted kind.
  static int kind(const QString& path) { return path.endsWith(".JSTZD") ? 2 : 1; }
  QStringList Attributes(const pugi::xml_node& node) const {
    QStringList names;
    for (const pugi::xml_attribute& a : node.attributes()) names << QString::fromUtf8(a.name());
    return names;
  }
  // Searches all depths below the pricing element and returns the first element of that name,
  // compared as UTF-8 bytes. With no match the node is empty, and looping over its children does
  // nothing.
  pugi::xml_node Table(const char* element) const {
    return root.child(kPricing).find_node([&](const pugi::xml_node& n) { return QByteArray(n.name()) == element; });
  }
  QStringList entries;
  QTemporaryDir dir;
  pugi::xml_document document;
  pugi::xml_node root;
};

// Fixture for two projects used one after the other. Message boxes and the copy-or-replace
// question are answered by hooks, which also log each text in shown_, so a test can check both
// what was asked and in which order.
class VisaExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageBoxHook([this](const QString& text, int) {
      shown_ << text;
      // With no queued answer the box is answered 1, so a test fills answers_ only when it wants
      // to state its replies.
      if (answers_.empty()) return 1;
      const int answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
    previousChoice_ = SetCopyOrReplaceHook([this](const QString& text, int) {
      shown_ << text;
      return choice_;
    });
    project_.emplace();
    annex_.emplace();
  }
  // The hooks capture this fixture, so the previous ones must be put back before it is destroyed;
  // otherwise a later message box would call into a dead object.
  void TearDown() override {
    annex_.reset();
    project_.reset();
    SetMessageBoxHook(previous_);
    SetCopyOrReplaceHook(previousChoice_);
  }
  // The second project, in place of the first.
  void SwitchProject() {
    // Both scopes are ended, the annex folder first, before the new project starts. Calling
    // emplace alone would end the old project while its annex scope was still alive. The folder
    // out_ is not touched, so a file exported from project A can still be read in project B.
    annex_.reset();
    project_.reset();
    project_.emplace();
    annex_.emplace();
  }
  // Project A: a section with a contract and three visas below it, their fee rows, pricing rows and
  // annexes.
  void BuildSource() {
    Exec("Insert Into ContractFYTaiCustom (GUIDA, Name, TaiType, IsDel) Values ('C1', '签证', 2, 0)");
    // Keys nest by prefix: the section has 16 digits, the contract 24 and each visa 32, for
    // example the contract's key followed by 00000002 for V2.
    const QString s = "0000000000000001", ht = s + "00000001";
    Ledger("S", "00000000", s, 4, "一标段");
    Ledger("HT", s, ht, 1, "合同一", "HT-1");
    for (int i = 1; i <= 3; ++i) {
      const QString v = QString("V%1").arg(i);
      Ledger(v, ht, ht + QString("0000000%1").arg(i), 2, "签证" + QString::number(i), QString("QZ-%1").arg(i), 0, "C1");
      // V3 is the one marked as applied. The file must not carry that mark, and the record made
      // from it must start unapplied.
      Visa(v, QString("QZ-%1").arg(i), "签证" + QString::number(i), "内容" + QString::number(i), i == 3 ? 1 : 0);
    }
    // V1 gets two fee rows, V2 one and V3 none, so the tests cover a visa with several amounts,
    // with one, and with an empty total.
    Fee("V1", "V1-F1", "人工", 100, 90, 2, 2, 1);
    Fee("V1", "V1-F2", "材料", 10, 9, 1, 1, 2);
    Fee("V2", "V2-F1", "机械", 5, 4, 4, 4, 3);
    // Three rows for one fee: B1 with Method 1, B2 with Method 2, and B3 flagged as deleted. An
    // export has to take the first two and leave B3 out.
    Exec("Insert Into QZZJ_EditHTQD_FBFX (GUIDA, GUIDC, GUIDE, Method, Code, Name, SSGCL, SDGCL, SSMoney, SDMoney, IsDel, SID) "
         "Values ('B1', 'V1-F1', 'U', 1, '01', '挖土', 4, 3.5, 40, 35, 0, 500), "
         "('B2', 'V1-F1', 'U', 2, '01', '挖土', 0, 2, 0, 20, 0, 501), ('B3', 'V1-F1', 'U', 1, '02', '回填', 1, 0, 1, 0, -1, 502)");
    Exec("Insert Into QZZJ_EditHTQD_FBFXMX (GUIDA, GUIDC, Method, Code, Name, Unit, SSGCL, SDZHHJ, IsDel) Values "
         "('M1', 'V1-F1', 1, 'R1', '人工', '工日', 6, 7, 0)");
    // One quantity row per Method on the same fee. A submitted file takes Q1 and leaves Q2, unlike
    // the bill pricing rows above, which go out for both Methods.
    Exec("Insert Into QZZJ_SWL_List (GUIDA, GUIDB, Method, Code, GCL, IsDel, OederList) Values ('Q1', 'V2-F1', 1, '1', 2, 0, 9), "
         "('Q2', 'V2-F1', 2, '1', 3, 0, 9)");
    Exec("Insert Into QZZJ_SWL_FYMX (GUIDA, GUIDC, GUIDD, Method, Code, Money, IsDel) Values ('D1', 'Q1', 'V2-F1', 1, 'A', 5, 0)");
    const QString address = "台账管理\\系统文件夹\\";
    // Annex rows for Method 1, 0 and 2. A submitted file takes the first two and leaves A3. Just
    // a.xls is put on disk below, so A2 stands for a row whose file is missing.
    Exec(QString("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, Method, FjName, FjNewName, Address, Source, FJType, FYID, "
                 "IsDel) Values ('A1', 'V1-F1', 'V1', 1, 'a.xls', 'a.xls', '%1', 4, 1, 1, 0), "
                 "('A2', 'V1-F1', 'V1', 0, 'b.xls', 'b.xls', '%1', 4, 1, 1, 0), "
                 "('A3', 'V1-F1', 'V1', 2, 'c.xls', 'c.xls', '%1', 4, 1, 1, 0)")
             .arg(address));
    QDir().mkpath(AnnexSubPath("台账管理/系统文件夹"));
    QFile file(AnnexSubPath("台账管理/系统文件夹") + "/a.xls");
    // A failed ASSERT leaves this helper but not the calling test. The bytes reach the disk when
    // the QFile is destroyed at the end of the function.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("annex a");
  }
  // Exports all three visas. V1 has a remark and the others have none, so a test can see that
  // remarks stay with their own record. The extension is added here from the kind, and TFile::kind
  // later reads it back.
  QString Export(int kind, const QString& name) {
    const QString target = QDir(out_.path()).filePath(name + Extension(kind));
    TExportHeader header{"一标段", "S", true, "合同一", "HT", true};
    EXPECT_TRUE(ExportLedgers(target, kind, header, {{"V1", "备注一"}, {"V2", ""}, {"V3", ""}}));
    return target;
  }
  // Project B: a section with a visa that pairs with the file's first one.
  void BuildTarget() {
    Exec("Insert Into ContractFYTaiCustom (GUIDA, Name, TaiType, IsDel) Values ('C2', '签证', 2, 0)");
    const QString t = "0000000000000001";
    Ledger("T", "00000000", t, 4, "本机标段", {}, 1);
    // The code differs from the file's QZ-1 in letter case alone, which makes the pairing depend
    // on a comparison that ignores case. The key ends in 00000001, so the next record below T must
    // end in 00000002.
    Ledger("L1", t, t + "00000001", 2, "本机签证", "qz-1");
    Visa("L1", "qz-1", "本机签证", "");
    // The numbers 70 and 71 are the highest in this project. Rows written by an import have to be
    // numbered above them.
    Fee("L1", "L1-F1", "人工", 1, 1, 1, 1, 70);
    Fee("L1", "L1-F9", "旧", 1, 1, 1, 1, 71);
    // Takes the name a.xls within L1, so an annex of that name from the file must be renamed on
    // import.
    Exec("Insert Into ContractFjList (GUIDA, GUIDD, FjName, FjNewName, Address, Source, FJType, IsDel) Values "
         "('X1', 'L1', 'a.xls', 'a.xls', '系统文件夹\\', 4, 1, 0)");
  }
  // Does the page's preparation without the page: load, list the records, pair them. The result
  // refers to the caller's document and unpack folder, so both must outlive it. L1 is the single
  // candidate, so a file with three visas leaves two unpaired.
  TImportInput Input(const QString& file, int kind, TTempWorkFolder& folder, pugi::xml_document& document) {
    EXPECT_EQ(LoadFile(file, kind, folder, document), TLoadResult::Loaded);
    TImportInput input;
    input.root = document.document_element();
    input.kind = kind;
    input.unpackFolder = folder.Path();
    // Just key, code and name are filled in. A lock set in the database is not seen by the
    // matching here, which leaves it to ImportLedgers to find.
    TContractInfo local;
    local.GUIDA = "L1";
    local.Code = "qz-1";
    local.Name = "本机签证";
    input.candidates = {local};
    for (const TFileRecord& record : FileRecords(input.root)) input.rows << TImportRow{record, {}, {}};
    AutoMatchLedgers(input.rows, input.candidates);
    return input;
  }
  // Mirrors the section written by BuildTarget. SonCount must agree with that row, since the
  // import counts on from it and writes the new count back into this object.
  TImportTarget Target() {
    TImportTarget target;
    target.GUIDA = "T";
    target.Name = "本机标段";
    target.DataID = "0000000000000001";
    target.SonCount = 1;
    return target;
  }
  int Count(const QString& sql) { return Scalar(sql).toInt(); }

  std::optional<TemplateProject> project_;
  std::optional<annextest::AnnexFolderScope> annex_;
  contracttest::ProgramFolderScope program_;
  QTemporaryDir out_;
  QStringList shown_;
  std::deque<int> answers_;
  // The reply to the copy-or-replace question: 1 overwrites the fees of a paired record, 0 matches
  // them by name.
  int choice_ = 1;
  TMessageBoxHook previous_;
  TCopyOrReplaceHook previousChoice_;
};

TEST_F(VisaExchange, ASubmittedFileCarriesTheSubmittedSideOfTheChosenRecords) {
  BuildSource();
  TFile file(Export(1, "送审"));
  EXPECT_EQ(shown_, QStringList{"导出成功！"});
  // The archive holds the document and the one annex that exists on disk; b.xls has a row but no
  // entry.
  EXPECT_EQ(file.entries, (QStringList{"Project", "a.xls"}));
  EXPECT_EQ(AttributeText(file.root, "DataType"), "JSTZS");
  EXPECT_EQ(AttributeText(file.root, "ContractDLJD"), "一标段");
  EXPECT_EQ(AttributeText(file.root, "ContractHTTaiGUIDA"), "HT");
  const QList<TFileRecord> records = FileRecords(file.root);
  ASSERT_EQ(records.size(), 3);
  EXPECT_EQ(records[0].remark, "备注一");
  EXPECT_EQ(records[1].remark, "");
  // 2 fee rows, the live bill-pricing rows of both sides (2 + 1 line) and the side's annex rows.
  EXPECT_EQ(records[0].sonCount, "5");
  const pugi::xml_node record = file.root.child(kRecord);
  const QStringList columns = file.Attributes(record);
  // Columns that describe the row's state in its own project must not travel with the file.
  for (const char* gone : {"SID", "IsDel", "IsApply", "AOperType", "OrderA"}) EXPECT_FALSE(columns.contains(gone)) << gone;
  for (const char* kept : {"Code", "JYNR", "ProLabel", "TaiType", "FYTaiTypeName", "SonCount", "Remarks_Sys"})
    EXPECT_TRUE(columns.contains(kept)) << kept;
  EXPECT_EQ(AttributeText(record, "FYTaiTypeName"), "签证");
  const QStringList fee = file.Attributes(file.root.child(kFee));
  EXPECT_TRUE(fee.contains("SSMoney"));
  // A submitted file leaves out the approved side of a fee, and also the difference, which cannot
  // be worked out without that side.
  for (const char* gone : {"SDMoney", "SDZJFS", "SDZJMethod", "IsImportSD", "CEMoney"}) EXPECT_FALSE(fee.contains(gone)) << gone;
  // Bill pricing rows of both Methods without the approved figures; a detail line keeps SDZHHJ.
  int rows = 0;
  for (const pugi::xml_node& row : file.Table("分部分项清单").children(kRow)) {
    ++rows;
    EXPECT_FALSE(file.Attributes(row).contains("SDGCL"));
    EXPECT_FALSE(file.Attributes(row).contains("SID"));
  }
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(AttributeText(file.Table("分部分项明细").child(kRow), "SDZHHJ"), "7");
  // Quantity rows of the kind's side only, with all their columns but the excluded ones.
  const pugi::xml_node quantity = file.Table("ExcelList").child(kRow);
  EXPECT_EQ(AttributeText(quantity, "GUIDA"), "Q1");
  // No second row follows, so Q2, the Method 2 row of the same fee, was left out.
  EXPECT_TRUE(quantity.next_sibling(kRow).empty());
  EXPECT_FALSE(file.Attributes(quantity).contains("OederList"));
  // Annexes of the side and of both sides; the copied file is marked, the missing one not.
  QStringList annexes;
  for (const pugi::xml_node& row : file.root.child(kAnnexes).children(kRow))
    annexes << AttributeText(row, "GUIDA") + "=" + AttributeText(row, "CopyState");
  // A1 was copied and is marked 1, A2 has no file and an empty mark, and A3 with Method 2 is
  // absent.
  EXPECT_EQ(annexes, (QStringList{"A1=1", "A2="}));
}

// Runs with the default choice_ of 1, overwrite. V1 pairs with L1, while V2 and V3 become new
// records below T.
TEST_F(VisaExchange, AnOverwriteImportReplacesThePairedRecordsFeesAndCreatesTheUnpairedBelowTheTarget) {
  BuildSource();
  const QString submitted = Export(1, "送审");
  SwitchProject();
  BuildTarget();
  TTempWorkFolder folder("test");
  pugi::xml_document document;
  TImportInput input = Input(submitted, 1, folder, document);
  ASSERT_EQ(input.rows[0].localCode, "qz-1");  // paired by its code in another letter case
  TImportTarget target = Target();
  TImportResult result;
  // The export has already logged its own success message, so the log is emptied to leave just the
  // import's messages.
  shown_.clear();
  ASSERT_TRUE(ImportLedgers(input, target, result));
  // The order matters: the warning about 2 unpaired records comes first, then the question about
  // differing fees, then the success message.
  EXPECT_EQ(shown_, (QStringList{"当前导入的台账中有2条台账未匹配，如果不匹配就会依次递增成新台账！是否继续？", "台账中存在不相同的费用",
                                 "导入成功！"}));
  // The paired record: its old fee rows gone, the file's in their place with keys and numbers of
  // this project.
  EXPECT_EQ(Count("Select Count(*) From ContractQZB Where GUIDB = 'L1' And IsDel = -1"), 2);
  EXPECT_EQ(Count("Select Count(*) From ContractQZB Where GUIDB = 'L1' And IsDel = 0 And FYName In ('人工', '材料')"), 2);
  // The old numbers were 70 and 71, so a live row at or below 71 would mean a number was reused or
  // taken from the file.
  EXPECT_EQ(Count("Select Count(*) From ContractQZB Where GUIDB = 'L1' And IsDel = 0 And AutoID <= 71"), 0);
  // Two new records with consecutive keys below the target, numbered here, their remark the text.
  EXPECT_EQ(Scalar("Select SonCount From ContractHT Where GUIDA = 'T'").toInt(), 3);
  EXPECT_EQ(Scalar("Select IsSon From ContractHT Where GUIDA = 'T'").toInt(), 1);
  EXPECT_EQ(target.SonCount, 3);
  db::Query created(&dmData().ConJS);
  created.SetSQL("Select h.DataID, h.TaiType, h.Remark, h.FYTaiTypeGUID, a.Code, a.GLHTID, a.IsApply, a.GUIDB From ContractHT h "
                 "Join ContractQZA a On a.GUIDA = h.GUIDA Where h.Parent = '0000000000000001' And h.GUIDA <> 'L1' Order By h.DataID");
  created.Open();
  ASSERT_EQ(created.RecordCount(), 2);
  EXPECT_EQ(created.FieldByName("DataID").AsString(), "000000000000000100000002");
  EXPECT_EQ(created.FieldByName("TaiType").AsInteger(), 2);
  // The ledger remark comes from the visa's JYNR text, 内容2 for V2, and not from its Remarks
  // column.
  EXPECT_EQ(created.FieldByName("Remark").AsString(), "内容2");
  // The category of that name here (the project's own "签证" comes first).
  EXPECT_EQ(created.FieldByName("FYTaiTypeGUID").AsString(),
            Scalar("Select GUIDA From ContractFYTaiCustom Where Name = '签证' Order By SID Limit 1").toString());
  // New records get a code of this project. Keeping QZ-2 from the file could clash with a code
  // already in use here.
  EXPECT_NE(created.FieldByName("Code").AsString(), "QZ-2");
  EXPECT_EQ(created.FieldByName("GLHTID").AsString(), "T");
  EXPECT_EQ(created.FieldByName("GUIDB").AsString(), "");
  created.Last();
  EXPECT_EQ(created.FieldByName("DataID").AsString(), "000000000000000100000003");
  // The file's applied record is not applied here.
  EXPECT_EQ(created.FieldByName("IsApply").AsInteger(), 0);
  // A fee row of a new record keeps none of the file's keys.
  EXPECT_EQ(Count("Select Count(*) From ContractQZB Where FYName = '机械' And IfNull(GUIDC, '') = ''"), 1);
  // Pricing rows of the kind's side, on the new fee keys; the file's rows of the other side stay out.
  const QString labour = Scalar("Select GUIDA From ContractQZB Where GUIDB = 'L1' And IsDel = 0 And FYName = '人工'").toString();
  // B1 keeps its own key while its GUIDC is moved from V1-F1 to the new fee row. A pricing row
  // left on the old key would belong to no fee in this project.
  EXPECT_EQ(Count("Select Count(*) From QZZJ_EditHTQD_FBFX Where GUIDC = '" + labour + "' And Method = 1 And GUIDA = 'B1'"), 1);
  EXPECT_EQ(Count("Select Count(*) From QZZJ_EditHTQD_FBFX Where Method = 2"), 0);
  // The detail row still points at its quantity row Q1, but its fee key GUIDD has been replaced.
  // The two links are handled differently because Q1 keeps its key and the fee does not.
  EXPECT_EQ(Count("Select Count(*) From QZZJ_SWL_FYMX Where GUIDC = 'Q1' And GUIDD <> 'V2-F1'"), 1);
  // The annex: its name made unique for the record, its file copied, its row pointing at our folder.
  EXPECT_EQ(Scalar("Select FjName From ContractFjList Where GUIDC = '" + labour + "' And Method = 1").toString(), "a(2).xls");
  const QString stored = Scalar("Select FjNewName From ContractFjList Where GUIDC = '" + labour + "' And Method = 1").toString();
  EXPECT_TRUE(QFile::exists(AnnexSubPath("系统文件夹") + "/" + stored)) << stored.toStdString();
  EXPECT_EQ(Scalar("Select Source From ContractFjList Where GUIDC = '" + labour + "' And Method = 1").toInt(), 4);
  // One entry per fee row written: two for V1, one for V2 and none for V3.
  EXPECT_EQ(result.fees.size(), 3);
}

TEST_F(VisaExchange, AnApprovedFileUpdatesTheApprovedFiguresOfRowsPricedOnTheSubmittedOnes) {
  BuildSource();
  const QString submitted = Export(1, "送审");
  // Changed after the submitted export, so the first import brings SDGCL 3.5 and the approved file
  // brings 8.5. The later check can then tell which import wrote the figure.
  Exec("Update QZZJ_EditHTQD_FBFX Set SDGCL = 8.5, SDMoney = 85 Where GUIDA = 'B1'");
  // Priced on the submitted rows, the fee has no rows of its own on the approved side.
  Exec("Update QZZJ_EditHTQD_FBFX Set IsDel = -1 Where GUIDA = 'B2'");
  const QString approved = Export(2, "审定");
  SwitchProject();
  BuildTarget();
  // Leaves 人工 as the single fee row of L1, so the file has no fee missing to compare with a
  // leftover one.
  Exec("Delete From ContractQZB Where GUIDA = 'L1-F9'");
  {
    // The inner scope ends the first import's unpack folder and document before the second import
    // makes its own.
    TTempWorkFolder folder("test");
    pugi::xml_document document;
    TImportInput input = Input(submitted, 1, folder, document);
    TImportTarget target = Target();
    TImportResult result;
    answers_ = {1};
    ASSERT_TRUE(ImportLedgers(input, target, result));
  }
  // Read between the two imports, because the first one gave the fee row this key and the second
  // must keep it.
  const QString labour = Scalar("Select GUIDA From ContractQZB Where GUIDB = 'L1' And IsDel = 0 And FYName = '人工'").toString();
  shown_.clear();
  TTempWorkFolder folder("test");
  pugi::xml_document document;
  TImportInput input = Input(approved, 2, folder, document);
  // Only the paired record this time.
  input.rows = input.rows.mid(0, 1);
  TImportTarget target = Target();
  TImportResult result;
  ASSERT_TRUE(ImportLedgers(input, target, result));
  // Auto-match: the fee row of that name takes only the approved side, its file mark and remark.
  EXPECT_DOUBLE_EQ(Scalar("Select SDMoney From ContractQZB Where GUIDA = '" + labour + "'").toDouble(), 90);
  EXPECT_DOUBLE_EQ(Scalar("Select SSMoney From ContractQZB Where GUIDA = '" + labour + "'").toDouble(), 100);
  EXPECT_EQ(Scalar("Select SDZJMethod From ContractQZB Where GUIDA = '" + labour + "'").toInt(), 2);
  // Priced "根据送审数据编辑": the submitted rows keep their place, their approved figures come
  // from the file; nothing is inserted.
  EXPECT_DOUBLE_EQ(Scalar("Select SDGCL From QZZJ_EditHTQD_FBFX Where GUIDA = 'B1' And GUIDC = '" + labour + "'").toDouble(), 8.5);
  EXPECT_DOUBLE_EQ(Scalar("Select SSGCL From QZZJ_EditHTQD_FBFX Where GUIDA = 'B1' And GUIDC = '" + labour + "'").toDouble(), 4);
  // Still one row: the approved figures went into B1 itself and no second copy was added for the
  // approved side.
  EXPECT_EQ(Count("Select Count(*) From QZZJ_EditHTQD_FBFX Where GUIDC = '" + labour + "'"), 1);
}

// The fee rows an import writes change the amounts of their visas: each visa's Money is the sum of
// its fee rows' approved amounts and each fee row's difference is approved less submitted, for the
// paired records and for the records the import creates, whatever the file said.
TEST_F(VisaExchange, AnImportLeavesEveryVisaItWroteWithItsApprovedTotalAndDifferences) {
  BuildSource();
  // A marker total that fits no sum of fee rows. If 777 shows up in the target, the total was
  // copied from the file and not worked out.
  Exec("Update ContractQZA Set Money = 777");
  const QString approved = Export(2, "审定");
  SwitchProject();
  BuildTarget();
  Exec("Update ContractQZA Set Money = 2 Where GUIDA = 'L1'");
  TTempWorkFolder folder("test");
  pugi::xml_document document;
  TImportInput input = Input(approved, 2, folder, document);
  ASSERT_EQ(input.rows[0].localCode, "qz-1");
  TImportTarget target = Target();
  TImportResult result;
  choice_ = 0;  // "自动匹配": 人工 takes the file's approved side, 材料 is added, 旧 stays
  ASSERT_TRUE(ImportLedgers(input, target, result));
  auto fee = [&](const QString& visa, const QString& name, const char* column) {
    return Scalar(QString("Select %1 From ContractQZB Where IsDel = 0 And GUIDB = '%2' And FYName = '%3'")
                      .arg(QLatin1String(column), visa, name))
        .toDouble();
  };
  EXPECT_DOUBLE_EQ(fee("L1", "人工", "SDMoney"), 90);
  // The local submitted amount stays 1 in this mode, so the difference is 90 - 1 = 89, not the 90
  // - 100 = -10 of the source project.
  EXPECT_DOUBLE_EQ(fee("L1", "人工", "CEMoney"), 89);
  // An approved file brings no submitted amount, so the added row counts as 9 - 0 = 9, although
  // the source project has 10 as its submitted amount.
  EXPECT_DOUBLE_EQ(fee("L1", "材料", "CEMoney"), 9);
  // 旧 is not in the file, yet its difference is worked out again: 1 - 1 = 0 in place of the 5 that
  // Fee stored.
  EXPECT_DOUBLE_EQ(fee("L1", "旧", "CEMoney"), 0);
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractQZA Where GUIDA = 'L1'").toDouble(), 90 + 9 + 1);
  // The records made from the file's second and third visa: one fee row of 4, none.
  const QString second = Scalar("Select GUIDB From ContractQZB Where IsDel = 0 And FYName = '机械'").toString();
  EXPECT_DOUBLE_EQ(Scalar("Select Money From ContractQZA Where GUIDA = '" + second + "'").toDouble(), 4);
  EXPECT_DOUBLE_EQ(fee(second, "机械", "CEMoney"), 4);
  EXPECT_EQ(Count("Select Count(*) From ContractQZA Where IsDel >= 0 And Money = 777"), 0);
}

// A file whose document is written by the test.
QString HandMade(const QString& folder, const QString& name, const QByteArray& project, const QList<zip::PackEntry>& more = {}) {
  QList<zip::PackEntry> entries;
  // An empty project leaves the Project entry out altogether, which is how a test makes an archive
  // without one. Further entries are packed under the names given, including names that point
  // outside the folder.
  if (!project.isEmpty()) entries.append(zip::PackEntry{"Project", zip::EntryKind::File, {}, project});
  entries.append(more);
  const QString path = QDir(folder).filePath(name);
  zip::Pack(path, entries);
  return path;
}

QByteArray Document(const QString& dataType, const QString& record, const QString& fee, const QString& pricing,
                    const QString& annexes = {}) {
  // The element strings go in unescaped and must be well-formed XML themselves. The arg call with
  // several strings fills all places in one pass, so a percent sign inside an argument is not
  // taken for another place.
  return QString("<?xml version=\"1.0\" encoding=\"utf-8\"?><FileManage ver=\"0.0.0.001\" DataType=\"%1\">%2%3"
                 "<费用组价><合同清单组价><分部分项清单>%4</分部分项清单></合同清单组价></费用组价><附件信息>%5</附件信息></FileManage>")
      .arg(dataType, record, fee, pricing, annexes)
      .toUtf8();
}

// NEW-1 and 新签证 match no candidate, so this record stays unpaired and the import has to create it.
const QString kRecordElement = "<费用类台账 GUIDA=\"R1\" Code=\"NEW-1\" Name=\"新签证\" SonCount=\"1\" />";
// GUIDB R1 ties the fee to the record above, and pricing or annex rows of the tests refer to it
// through GUIDC RF.
const QString kFeeElement = "<台账金额费用构成 GUIDA=\"RF\" GUIDB=\"R1\" FYName=\"人工\" SSMoney=\"12\" />";

TEST_F(VisaExchange, FilesOfAnotherKindWithoutAProjectOrLeavingTheirFolderAreRefused) {
  struct Case {
    const char* what;
    QByteArray project;
    QList<zip::PackEntry> more;
    TLoadResult result;
  };
  // Each file gets the submitted extension, so the refusal must come from its content. In the last
  // case pugixml does not expand the declared entity, so DataType is not the expected text and the
  // file counts as the wrong kind.
  const Case cases[] = {
      {"the approved kind", Document("JSTZD", kRecordElement, kFeeElement, {}), {}, TLoadResult::WrongKind},
      {"no Project", {}, {zip::PackEntry{"project.xml", zip::EntryKind::File, {}, "<x/>"}}, TLoadResult::NoProject},
      {"an entry leaving the folder", Document("JSTZS", kRecordElement, kFeeElement, {}),
       {zip::PackEntry{"../x", zip::EntryKind::File, {}, "outside"}}, TLoadResult::NotUnpacked},
      {"a document type", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/passwd\">]><FileManage DataType=\"&e;\"/>",
       {}, TLoadResult::WrongKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = HandMade(out_.path(), QString::fromUtf8(c.what) + ".JSTZS", c.project, c.more);
    TTempWorkFolder folder("test");
    pugi::xml_document document;
    EXPECT_EQ(LoadFile(file, 1, folder, document), c.result);
    // The import page says so and lists nothing.
    TfmContractQZIptEpt page;
    page.FDirection = 2;
    shown_.clear();
    page.LoadExchangeFile(file);
    // The page gives the same message for each of the three failures; the distinction in
    // TLoadResult is visible to the caller of LoadFile only.
    EXPECT_EQ(shown_, QStringList{"此文件不是正确的【送审文件】！"});
    EXPECT_EQ(page.kmtImport.RecordCount(), 0);
  }
  // The entry ../x would land one folder above the unpack folder, so the likely places are checked
  // by hand, and the temporary folders must be gone as well.
  EXPECT_FALSE(QFile::exists(AppDir + "Temp/x"));
  EXPECT_FALSE(QFile::exists(AppDir + "x"));
  EXPECT_TRUE(program_.TempEntries().isEmpty());
}

TEST_F(VisaExchange, AnAttributeNamingNoColumnOrALockedPairedRecordAbortsWithNothingWritten) {
  BuildTarget();
  // Counts taken before the loop. They include rows flagged as deleted, so flagging alone would
  // not show, but each inserted row would.
  const int fees = Count("Select Count(*) From ContractQZB");
  const int ledger = Count("Select Count(*) From ContractHT");
  // The stored number is compared too: an aborted import must give back a number it drew for a new
  // record.
  const int number = Count("Select IfNull(NowNo, 0) From SetFormat Where Type = 4");
  struct Case {
    const char* what;
    QString record;
    QString pricing;
    QString lock;  // a statement run on the target first
    QString message;
  };
  const Case cases[] = {
      {"an attribute naming no column", kRecordElement, "<ListInfo GUIDC=\"RF\" Method=\"1\" Bogus=\"1\" />", {},
       "导入台账信息错误！"},
      {"a paired record in use", "<费用类台账 GUIDA=\"R1\" Code=\"QZ-1\" Name=\"x\" />", {},
       "Update ContractQZA Set IsApply = 1 Where GUIDA = 'L1'", "当前台账已被关联应用，无法导入新数据！【qz-1】"},
      {"a paired record passed", "<费用类台账 GUIDA=\"R1\" Code=\"QZ-1\" Name=\"x\" />", {},
       "Update ContractHT Set SPState = 2 Where GUIDA = 'L1'", "当前台账审核已通过，无法导入新数据！【qz-1】"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one project, so the lock of the previous case has to be lifted first.
    Exec("Update ContractQZA Set IsApply = 0");
    Exec("Update ContractHT Set SPState = 0");
    if (!c.lock.isEmpty()) Exec(c.lock);
    const QString file =
        HandMade(out_.path(), QString::fromUtf8(c.what) + ".JSTZS", Document("JSTZS", c.record, kFeeElement, c.pricing));
    TTempWorkFolder folder("test");
    pugi::xml_document document;
    TImportInput input = Input(file, 1, folder, document);
    // The page would not pair a locked record; the file's code does, by hand.
    input.rows[0].localCode = c.lock.isEmpty() ? QString() : "qz-1";
    TImportTarget target = Target();
    TImportResult result;
    shown_.clear();
    answers_ = {1};
    EXPECT_FALSE(ImportLedgers(input, target, result));
    // Compared by its beginning, because the message may go on with details of the failure.
    EXPECT_TRUE(!shown_.isEmpty() && shown_.last().startsWith(c.message)) << shown_.join('|').toStdString();
    EXPECT_EQ(Count("Select Count(*) From ContractQZB"), fees);
    EXPECT_EQ(Count("Select Count(*) From ContractHT"), ledger);
    EXPECT_EQ(Count("Select IfNull(NowNo, 0) From SetFormat Where Type = 4"), number);
    EXPECT_EQ(target.SonCount, 1);
  }
}

// A paired fee row's annex whose stored name the file's annex takes: the local file changes only
// once the import is committed, and then its old content stays under the backup name.
TEST_F(VisaExchange, AnnexFilesOfAPairedRecordChangeOnlyWithACommittedImport) {
  BuildTarget();
  const QString folder = AnnexSubPath("系统文件夹");
  QDir().mkpath(folder);
  // The annex belongs to fee row L1-F1, whose number is 70. That number returns in the backup name
  // CutOutFile_FY70 expected below.
  Exec("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, Method, FjName, FjNewName, Address, Source, FJType, FYID, IsDel) "
       "Values ('LA', 'L1-F1', 'L1', 1, 'p.xls', 'p.xls', '系统文件夹\\', 4, 1, 70, 0)");
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile file(folder + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  auto read = [&](const QString& name) {
    QFile file(folder + "/" + name);
    // A missing file reads as (none), which keeps it apart from a file that exists but is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  };
  const QString record = "<费用类台账 GUIDA=\"R1\" Code=\"QZ-1\" Name=\"本机签证\" SonCount=\"2\" />";
  const QString annex = "<ListInfo GUIDC=\"RF\" GUIDD=\"R1\" Method=\"1\" FjName=\"p.xls\" FjNewName=\"p.xls\" />";
  struct Case {
    const char* what;
    QString pricing;
    bool imported;
  };
  // A newer program's file: a pricing attribute that names no column here.
  for (const Case& c : {Case{"refused", "<ListInfo GUIDC=\"RF\" Method=\"1\" Bogus=\"1\" />", false},
                        Case{"committed", "<ListInfo GUIDC=\"RF\" Method=\"1\" Code=\"01\" />", true}}) {
    SCOPED_TRACE(c.what);
    Exec("Update ContractFjList Set IsDel = 0, DelFileName = Null Where GUIDA = 'LA'");
    // Hidden files are removed and later listed too, so a working copy left behind by the import
    // would show in the exact folder comparison.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) QFile::remove(folder + "/" + name);
    write("p.xls", "local");
    const QString file = HandMade(out_.path(), QString::fromUtf8(c.what) + ".JSTZS",
                                  Document("JSTZS", record, kFeeElement, c.pricing, annex),
                                  {zip::PackEntry{"p.xls", zip::EntryKind::File, {}, "imported"}});
    TTempWorkFolder unpacked("test");
    pugi::xml_document document;
    TImportInput input = Input(file, 1, unpacked, document);
    ASSERT_EQ(input.rows[0].localCode, "qz-1");
    TImportTarget target = Target();
    TImportResult result;
    shown_.clear();
    EXPECT_EQ(ImportLedgers(input, target, result), c.imported) << shown_.join('|').toStdString();
    if (!c.imported) {
      // After the refusal the row is live, the content is the local one and the folder holds
      // nothing else, so neither the database nor the disk kept a half-done step.
      EXPECT_EQ(Scalar("Select IsDel From ContractFjList Where GUIDA = 'LA'").toInt(), 0);
      EXPECT_EQ(read("p.xls"), "local");
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"p.xls"});
      continue;
    }
    EXPECT_EQ(Scalar("Select DelFileName From ContractFjList Where GUIDA = 'LA' And IsDel = -1").toString(), "CutOutFile_FY70");
    EXPECT_EQ(Count("Select Count(*) From ContractFjList Where GUIDD = 'L1' And FjNewName = 'p.xls' And IsDel = 0"), 1);
    // The imported annex takes the stored name p.xls, and the earlier content lives on under the
    // backup name that the deleted row records in DelFileName.
    EXPECT_EQ(read("p.xls"), "imported");
    EXPECT_EQ(read("CutOutFile_FY70"), "local");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"CutOutFile_FY70", "p.xls"}));
  }
}

TEST_F(VisaExchange, TheVisaWindowsImportTellsItsWindowOnlyAfterAnImportThatWrote) {
  BuildTarget();
  QObject owner;
  std::vector<quint32> received;
  const sys::WindowHandle window = sys::RegisterWindow(&owner, [&](quint32 message, sys::WParam, sys::LParam) {
    received.push_back(message);
    return sys::LResult{0};
  });
  // The window on the registry's current row, as the window opened or shown last is.
  CreateModuleFormList();
  db::MemTable& registry = ModuleFormList();
  registry.Append();
  registry.FieldByName("Handle").SetAsInteger(qint64(window));
  registry.Post();
  // Rebuilds the registry and ends the window on each way out of the test, so no later test finds
  // a row with a handle that is no longer valid.
  auto restore = qScopeGuard([&] {
    CreateModuleFormList();
    sys::UnregisterWindow(window);
  });
  const int fees = Count("Select Count(*) From ContractQZB");
  struct Case {
    const char* what;
    QString pricing;
    bool imported;
  };
  for (const Case& c : {Case{"an attribute naming no column", "<ListInfo GUIDC=\"RF\" Method=\"1\" Bogus=\"1\" />", false},
                        Case{"a sound file", {}, true}}) {
    SCOPED_TRACE(c.what);
    const QString file =
        HandMade(out_.path(), QString::fromUtf8(c.what) + ".JSTZS", Document("JSTZS", kRecordElement, kFeeElement, c.pricing));
    received.clear();
    shown_.clear();
    answers_ = {1, 1};
    widgets::DialogHook dialogs;
    // Queued before the dialog opens: the function runs when ShowContractQZImport shows its dialog
    // and does the user's part in it.
    dialogs.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
      auto& page = static_cast<TfmContractQZIptEpt&>(dialog);
      page.LoadExchangeFile(file);
      EXPECT_EQ(page.kmtImport.RecordCount(), 1);
      page.Confirm();
      // A failed import leaves the dialog where it was.
      EXPECT_EQ(page.isVisible(), !c.imported);
      // After a failed import the dialog is still open and has no result of its own, so the test
      // closes it as rejected.
      return c.imported ? dialog.result() : int(QDialog::Rejected);
    }));
    EXPECT_EQ(ShowContractQZImport(nullptr, "导入送审数据", 2, 1), c.imported);
    // Exactly one WM_MSGINFO after an import that wrote, and no message at all after a refused
    // one.
    EXPECT_EQ(received, c.imported ? std::vector<quint32>{WM_MSGINFO} : std::vector<quint32>{}) << shown_.join('|').toStdString();
    // The sound file adds its one fee row. The refused case runs first, so the count before it
    // still holds for both.
    EXPECT_EQ(Count("Select Count(*) From ContractQZB"), fees + (c.imported ? 1 : 0));
  }
}

// Two visa ledgers open on the ledger page, the first shown again after the second was opened:
// the import from the first makes the first read its visas again, which now hold the new record.
TEST_F(VisaExchange, TheVisaLedgerShownAgainReadsItsVisasAgainAfterItsImport) {
  BuildTarget();
  RegisterContractQZForm();
  CreateModuleFormList();
  testsupport::ModulePageHost host(QStringLiteral("tsTZGL_New"), 1, QSize(1200, 700));
  SetModuleFormHost(&host);
  host.tabs.show();
  // Declared after host, so it runs before host is destroyed and the module forms are not left
  // with a pointer to it.
  auto restore = qScopeGuard([] {
    SetModuleFormHost(nullptr);
    CreateModuleFormList();
  });
  auto open = [](const QString& caption, const QString& ledger) {
    return dynamic_cast<TfmContractQZ*>(OpenModuleForm(caption, "TfmContractQZ", "台账管理", 4, 2, 0, 0, 0, ledger));
  };
  TfmContractQZ* standard = open("签证台账", QString());
  ASSERT_NE(standard, nullptr);
  TfmContractQZ* custom = open("现场签证", "CL1");
  ASSERT_NE(custom, nullptr);
  // Opening the same ledger again returns the existing form and makes it the one shown last,
  // although the custom ledger was opened after it.
  ASSERT_EQ(open("签证台账", QString()), standard);
  const QString file = HandMade(out_.path(), "新.JSTZS", Document("JSTZS", kRecordElement, kFeeElement, {}));
  answers_ = {1, 1};
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& page = static_cast<TfmContractQZIptEpt&>(dialog);
    page.LoadExchangeFile(file);
    page.Confirm();
    return dialog.result();
  }));
  // The click runs the whole import: the dialog opens inside the call, the queued function drives
  // it, and control returns once it has closed.
  standard->btnImportSS->click();
  // No queued answer is left, which shows that the button really opened the import dialog.
  EXPECT_EQ(dialogs.PendingAnswers(), 0);
  EXPECT_TRUE(shown_.contains("导入成功！")) << shown_.join('|').toStdString();
  // The form's own list is searched, not the database, so the record is found only if the form has
  // read its visas again.
  EXPECT_TRUE(standard->qryList->Locate("Name", "新签证"));
}

TEST_F(VisaExchange, KeysMarksAndPathsOfTheFileDoNoHarm) {
  BuildTarget();
  // The file tries to set the row number, the applied mark and the deleted mark. The checks below
  // expect 0 for both marks and a SID other than 1.
  const QString record = "<费用类台账 GUIDA=\"R1\" SID=\"1\" IsApply=\"1\" IsDel=\"-1\" Code=\"NEW-1\" Name=\"新签证\" />";
  const QString fee = "<台账金额费用构成 GUIDA=\"RF\" GUIDB=\"R1\" SID=\"1\" FYName=\"人工\" SSMoney=\"12\" />";
  // Both the stored name and the address point out of the annex folder, and Source is 9. The
  // import must replace all three with values of its own.
  const QString annexes = "<ListInfo GUIDC=\"RF\" GUIDD=\"R1\" Method=\"1\" FjName=\"x.xls\" FjNewName=\"..\\x.xls\" "
                          "Address=\"../../outside/\" Source=\"9\" SID=\"1\" />";
  const QString file = HandMade(out_.path(), "hostile.JSTZS", Document("JSTZS", record, fee, {}, annexes),
                                {zip::PackEntry{"x.xls", zip::EntryKind::File, {}, "x"}});
  TTempWorkFolder folder("test");
  pugi::xml_document document;
  TImportInput input = Input(file, 1, folder, document);
  TImportTarget target = Target();
  TImportResult result;
  answers_ = {1};
  ASSERT_TRUE(ImportLedgers(input, target, result));
  // The key of the record the import created; the file's R1 is not used to find it.
  const QString visa = result.resultGuid;
  EXPECT_EQ(Scalar("Select IsApply From ContractQZA Where GUIDA = '" + visa + "'").toInt(), 0);
  EXPECT_EQ(Scalar("Select IsDel From ContractQZA Where GUIDA = '" + visa + "'").toInt(), 0);
  EXPECT_NE(Scalar("Select SID From ContractQZA Where GUIDA = '" + visa + "'").toInt(), 1);
  EXPECT_EQ(Count("Select Count(*) From ContractQZB Where FYName = '人工' And SSMoney = 12 And SID <> 1"), 1);
  db::Query annex(&dmData().ConJS);
  annex.SetSQL("Select FjNewName, Address, Source From ContractFjList Where GUIDD = :v And FjName = 'x.xls'");
  annex.SetParam("v", visa);
  annex.Open();
  ASSERT_EQ(annex.RecordCount(), 1);
  // The name must be a single file name with no folder part, whatever name the import chose.
  EXPECT_TRUE(IsSingleAnnexName(annex.FieldByName("FjNewName").AsString()));
  EXPECT_EQ(annex.FieldByName("Address").AsString(), "系统文件夹\\");
  EXPECT_EQ(annex.FieldByName("Source").AsInteger(), 4);
  // Nothing landed beside the annex folder.
  EXPECT_EQ(QDir(annex_->Outside()).entryList(QDir::Files), QStringList{"keep.txt"});
}

TEST_F(VisaExchange, AFailedExportKeepsTheFileThatWasThere) {
  BuildSource();
  const QString target = QDir(out_.path()).filePath("送审.JSTZS");
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old file");
  }
  // With the fee table renamed, the export fails while an older file already stands at the target
  // path.
  Exec("Alter Table ContractQZB Rename To ContractQZB_gone");
  TExportHeader header;
  EXPECT_FALSE(ExportLedgers(target, 1, header, {{"V1", ""}}));
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_[0].startsWith("导出台账")) << shown_[0].toStdString();
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  // The old bytes must be complete, so a failing export may not have opened or shortened the
  // target before its own content was ready.
  EXPECT_EQ(old.readAll(), "old file");
}

TEST_F(VisaExchange, TheContractLedgersDialogExportsASectionAndImportsItIntoAnotherProject) {
  BuildSource();
  // Given without an extension; the dialog has to add .JSTZS itself, as the check after the export
  // shows.
  const QString file = QDir(out_.path()).filePath("送审台账");
  QString key;
  {
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
      auto& page = static_cast<TfmContractQZIptEpt&>(dialog);
      EXPECT_EQ(page.pcPages->currentIndex(), 0);
      // The root lists what lies directly below it; the section by prefix its contract's visas.
      EXPECT_EQ(page.kmtExport.RecordCount(), 0);
      page.ExportDLJD->setCurrentIndex(page.ExportDLJD->findText("一标段"));
      EXPECT_EQ(page.kmtExport.RecordCount(), 3);
      page.Confirm();
      // Nothing is ticked yet, so the first Confirm ends with this message and never asks for a
      // file name.
      EXPECT_EQ(shown_, QStringList{"请选择需要导出的台账！"});
      page.chkAll->setChecked(true);
      // The file name is queued only now, from inside the running dialog, for the question the
      // second Confirm will ask.
      dialogs.Push(widgets::DialogAnswer::Files({file}));
      page.Confirm();
      return dialog.result();
    }));
    EXPECT_TRUE(ShowContractQZExport("导出送审数据", "台账管理", 1, key, 1));
  }
  EXPECT_EQ(shown_.last(), "导出成功！");
  ASSERT_TRUE(QFile::exists(file + ".JSTZS"));
  SwitchProject();
  BuildTarget();
  shown_.clear();
  answers_ = {1};
  {
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
      auto& page = static_cast<TfmContractQZIptEpt&>(dialog);
      EXPECT_EQ(page.pcPages->currentIndex(), 1);
      page.ImportDLJDMain->setCurrentIndex(page.ImportDLJDMain->findText("本机标段"));
      page.LoadExchangeFile(file + ".JSTZS");
      EXPECT_EQ(page.edtFileDLJD->text(), "一标段");
      EXPECT_EQ(page.kmtImport.RecordCount(), 3);
      EXPECT_EQ(page.ImportRows()[0].localCode, "qz-1");
      // A row taken out of the list is not imported.
      answers_ = {1, 1};
      // Index 2 is V3, so V1 stays paired with L1 and V2 is the one record left to create.
      page.DeleteImportRow(2);
      EXPECT_EQ(page.kmtImport.RecordCount(), 2);
      page.Confirm();
      return dialog.result();
    }));
    EXPECT_TRUE(ShowContractQZExport("导入送审数据", "台账管理", 2, key, 1));
  }
  EXPECT_EQ(shown_.last(), "导入成功！");
  // The record created last is the one to select; its annexes went below the module's folder.
  EXPECT_EQ(Scalar("Select Name From ContractQZA Where GUIDA = '" + key + "'").toString(), "签证2");
  // L1 and the new record make 2, the same number the remembered target has to show as its
  // SonCount.
  EXPECT_EQ(Count("Select Count(*) From ContractHT Where Parent = '0000000000000001'"), 2);
  EXPECT_EQ(Count("Select Count(*) From ContractFjList Where Address = '台账管理\\系统文件夹\\' And FjName = 'a(2).xls'"), 1);
  EXPECT_TRUE(program_.TempEntries().isEmpty());
  // The target stays for the next import, as long as this project is open.
  EXPECT_EQ(CurSelParentTai().GUIDA, "T");
  EXPECT_EQ(CurSelParentTai().SonCount, 2);
  // The remembered target belongs to one project. Kept after the switch, its key T would point at
  // a section of a project that is no longer open.
  SwitchProject();
  EXPECT_EQ(CurSelParentTai().GUIDA, "");
}

// Needs no project or hooks, because both matching functions work on the lists they are given.
TEST(VisaExchangeMatching, AutoMatchingPairsOneToOneAndSkipsLockedRecords) {
  auto info = [](const char* code, const char* name, int applied, int state) {
    TContractInfo c;
    c.Code = code;
    c.Name = name;
    c.IsApply = applied;
    c.SPState = state;
    return c;
  };
  // B and E are free. A is under audit with state 1, C is applied and D has passed with state 2,
  // which gives one local record for each reason to skip.
  const QList<TContractInfo> local = {info("A", "甲", 0, 1), info("B", "乙", 0, 0), info("C", "丙", 1, 0),
                                      info("D", "丁", 0, 2), info("E", "戊", 0, 0)};
  QList<TImportRow> rows;
  for (const auto& [code, name] : {std::pair{"a", "x"}, std::pair{"b", "y"}, std::pair{"z", "乙"}, std::pair{"c", "丙"},
                                   std::pair{"d", "e"}, std::pair{"q", "戊"}})
    rows << TImportRow{TFileRecord{{}, code, name, {}, {}}, "old", "old"};
  AutoMatchLedgers(rows, local);
  QStringList paired;
  for (const TImportRow& row : rows) paired << row.localCode;
  // Under audit, applied or passed: never; 乙 is taken by the first row that wants it.
  EXPECT_EQ(paired, (QStringList{"", "B", "", "", "", "E"}));
  // By hand: a passed record is refused, one under audit taken, a taken one moves.
  EXPECT_EQ(ApplyManualMatch(rows, 0, &local[3]), "当前台账审核已通过，无法导入新数据！");
  EXPECT_EQ(rows[0].localCode, "");
  // A, under audit, is refused by the automatic pairing but accepted by hand; an empty text means
  // success.
  EXPECT_EQ(ApplyManualMatch(rows, 0, &local[0]), "");
  EXPECT_EQ(rows[0].localCode, "A");
  // B moves from the second row to the third. The second row is emptied at the same time, so a
  // local record is never paired with two rows of the file.
  EXPECT_EQ(ApplyManualMatch(rows, 2, &local[1]), "");
  EXPECT_EQ(rows[2].localCode, "B");
  EXPECT_EQ(rows[1].localCode, "");
}

}  // namespace
