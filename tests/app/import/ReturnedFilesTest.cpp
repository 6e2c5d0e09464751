// Returned pricing files stored as annexes: the contract's file kind and apply state, the swap of a
// contract's or bill row's annex, and the annexes of visa fee rows.
#include <QFileInfo>

#include "app/import/uReturnedFiles.h"
#include "tests/app/import/ExchangeFixture.h"

namespace {

using exchange_test::FileBytes;
using exchange_test::WriteFileBytes;

class ReturnedFiles : public exchange_test::ExchangeFixture {
 protected:
  QString Folder() const { return ProjectAnnexDir + "台账管理/系统文件夹/"; }
  QString Returned(const QString& name, const QByteArray& bytes) {
    const QString path = place_.path() + "/returned/" + name;
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    return path;
  }
  QStringList Rows(const QString& where) {
    QStringList rows;
    db::Query q(&Db());
    q.SetSQL("Select IsDel || ' ' || FjName || ' ' || FjNewName || ' ' || ifnull(Source, '') As R From ContractFjList Where " +
             where + " Order By SID");
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) rows << q.FieldByName("R").AsString();
    return rows;
  }
};

TEST_F(ReturnedFiles, TheContractsFileKindAndApplyState) {
  Db().Execute("Insert Into ContractHT (GUIDA, IsHTQD, IsDel, SPState, IsApply) Values ('HT3', 'c:\\x\\b.gcfx', 0, 2, 0),"
               "('HT4', '', 0, 0, 1), ('HT5', 'x.GCFX', -1, 0, 0)");
  const std::pair<QString, int> kinds[] = {{"HT1", 2}, {"HT2", 1}, {"HT3", 2}, {"HT4", 0}, {"HT5", 0}, {"none", 0}};
  for (const auto& [key, kind] : kinds) EXPECT_EQ(GetContractBillFileKind(key), kind) << key.toStdString();
  const struct {
    QString key;
    int kind, state;
  } states[] = {{"HT1", 3, 0}, {"HT3", 3, 1}, {"HT4", 1, 1}, {"HTB1", 2, 0}, {"FEE1", 4, 0},
                {"none", 3, 0}, {"HT1", 5, -1}, {"HT1", 0, -1}};
  for (const auto& s : states) EXPECT_EQ(GetContractApplyState(s.key, s.kind), s.state) << s.key.toStdString() << s.kind;
  // Settlement data of the contract: kind 1 counts it as applied, kind 3 goes by IsApply alone.
  Db().Execute("Insert Into FinishWork_Tree (GUIDE, IsDel, IsType) Values ('HT1', 0, 1)");
  EXPECT_EQ(GetContractApplyState("HT1", 1), 1);
  EXPECT_EQ(GetContractApplyState("HT1", 3), 0);
  Db().Execute("Update ContractHT Set IsApply=1 Where GUIDA='HT1'");
  EXPECT_EQ(GetContractApplyState("HTB1", 2), 1);
  EXPECT_EQ(GetContractApplyState("FEE1", 4), 1);
}

TEST_F(ReturnedFiles, AContractsAnnexIsReplacedOnlyOnceItsRowsAreIn) {
  ASSERT_TRUE(WriteFileBytes(Folder() + "old-stored.GCFX", "old"));
  Db().Execute("Insert Into ContractFjList (GUIDA, GUIDD, GUIDC, IsDel, FJType, FjName, FjNewName, Address) Values "
               "('A1', 'HT1', '', 0, 1, '报价.GCFX', 'old-stored.GCFX', '台账管理\\系统文件夹\\'),"
               "('A2', 'HT1', 'HTB1', 0, 1, '新报价.GCFX', 'b.GCFX', '台账管理\\系统文件夹\\')");
  // A returned file that is not there changes nothing.
  EXPECT_FALSE(ToSaveUpFile("HT1", "台账管理", place_.path() + "/missing.GCFX", 1));
  EXPECT_EQ(FileBytes(Folder() + "old-stored.GCFX"), "old");
  EXPECT_EQ(Rows("GUIDA='A1'"), QStringList({"0 报价.GCFX old-stored.GCFX "}));

  // The name of a bill row's annex is taken, so the contract's file becomes "(2)".
  ASSERT_TRUE(ToSaveUpFile("HT1", "台账管理", Returned("新报价.GCFX", "new"), 1));
  EXPECT_EQ(Rows("GUIDA='A1'"), QStringList({"0 新报价(2).GCFX 新报价(2).GCFX "}));
  EXPECT_EQ(FileBytes(Folder() + "新报价(2).GCFX"), "new");
  EXPECT_FALSE(QFileInfo::exists(Folder() + "old-stored.GCFX"));
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_EQ(Scalar("Select FJSize From ContractFjList Where GUIDA='A1'").toString(), "3B");

  // A row without an annex to replace stores nothing.
  EXPECT_FALSE(ToSaveUpFile("QZ1", "台账管理", Returned("q.GCFX", "q"), 2));
  EXPECT_FALSE(QFileInfo::exists(Folder() + "q.GCFX"));
  EXPECT_FALSE(ToSaveUpFile("HT1", "台账管理", Returned("x.GCFX", "x"), 3));
}

TEST_F(ReturnedFiles, TheContractsUserAttachmentsAreNotTakenForItsPricingFile) {
  const QString userFolder = ProjectAnnexDir + "台账管理/用户文件夹/";
  ASSERT_TRUE(WriteFileBytes(userFolder + "合同扫描件.pdf", "scan"));
  ASSERT_TRUE(WriteFileBytes(Folder() + "old-stored.GCFX", "old"));
  // The user's attachment came first: it is the contract's first row without a bill row.
  Db().Execute("Insert Into ContractFjList (GUIDA, GUIDD, GUIDC, IsDel, FJType, FjName, FjNewName, Address) Values "
               "('U1', 'HT1', '', 0, 1, '合同扫描件.pdf', '合同扫描件.pdf', '台账管理\\用户文件夹\\'),"
               "('A1', 'HT1', '', 0, 1, '报价.GCFX', 'old-stored.GCFX', '台账管理\\系统文件夹\\')");
  ASSERT_TRUE(ToSaveUpFile("HT1", "台账管理", Returned("新报价.GCFX", "new"), 1));
  EXPECT_EQ(Rows("GUIDA='U1'"), QStringList({"0 合同扫描件.pdf 合同扫描件.pdf "}));
  EXPECT_EQ(FileBytes(userFolder + "合同扫描件.pdf"), "scan");
  EXPECT_EQ(Rows("GUIDA='A1'"), QStringList({"0 新报价.GCFX 新报价.GCFX "}));
  EXPECT_EQ(FileBytes(Folder() + "新报价.GCFX"), "new");
  EXPECT_FALSE(QFileInfo::exists(Folder() + "old-stored.GCFX"));
}

TEST_F(ReturnedFiles, AFailedRowUpdateKeepsTheOldAnnexAndItsFile) {
  ASSERT_TRUE(WriteFileBytes(Folder() + "b.GCFX", "old"));
  Db().Execute("Insert Into ContractFjList (GUIDA, GUIDD, GUIDC, IsDel, FJType, FjName, FjNewName, Address) Values "
               "('A2', 'HT1', 'HTB1', 0, 1, 'b.GCFX', 'b.GCFX', '台账管理\\系统文件夹\\')");
  Db().Execute("Create Trigger refuse Before Update On ContractFjList Begin Select raise(abort, 'refused'); End");
  EXPECT_FALSE(ToSaveUpFile("HTB1", "台账管理", Returned("b.GCFX", "new"), 2));
  EXPECT_EQ(FileBytes(Folder() + "b.GCFX"), "old");
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList({"b.GCFX"}));
  Db().Execute("Drop Trigger refuse");
  ASSERT_TRUE(ToSaveUpFile("HTB1", "台账管理", Returned("b.GCFX", "new"), 2));
  EXPECT_EQ(FileBytes(Folder() + "b.GCFX"), "new");
}

TEST_F(ReturnedFiles, AReturnedFileNeverTakesTheNameOfAnotherAnnexsFile) {
  // The contracts of the module share the folder: HT2's own file and a file of HT1's second bill row
  // lie in it; the second bill row's row names a file that is gone.
  ASSERT_TRUE(WriteFileBytes(Folder() + "报价.GCFX", "HT2"));
  ASSERT_TRUE(WriteFileBytes(Folder() + "old.GCFX", "old"));
  Db().Execute("Insert Into ContractHTB (GUIDA, GUIDB, AutoID, Code, Name, IsDel) Values ('HTB2', 'HT1', 12, 'B-02', '安装', 0),"
               "('HTB3', 'HT1', 13, 'B-03', '装饰', 0);"
               "Insert Into ContractFjList (GUIDA, GUIDD, GUIDC, IsDel, FJType, FjName, FjNewName, Address) Values "
               "('DIR', 'HT1', '', 0, 0, '系统文件夹', '', ''),"
               "('A1', 'HT2', '', 0, 1, '报价.GCFX', '报价.GCFX', '台账管理\\系统文件夹\\'),"
               "('A2', 'HT1', 'HTB1', 0, 1, 'old.GCFX', 'old.GCFX', '台账管理\\系统文件夹\\'),"
               "('A3', 'HT1', 'HTB2', 0, 1, '清单.GCFX', '清单.GCFX', '台账管理\\系统文件夹\\')");
  const struct {
    QString key, returned, stored;
    int kind;
  } cases[] = {
      {"HTB1", "报价.GCFX", "报价(2).GCFX", 2},    // another contract's file
      {"HTB1", "清单.GCFX", "清单(2).GCFX", 2},    // another bill row's annex of the contract
      {"HTB1", "清单(2).GCFX", "清单(2).GCFX", 2},  // the row's own name is free for it
      {"HT2", "报价.GCFX", "报价.GCFX", 1},         // and so is the contract's own file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.returned.toStdString());
    const QByteArray bytes = (c.key + c.returned).toUtf8();
    ASSERT_TRUE(ToSaveUpFile(c.key, "台账管理", Returned(c.returned, bytes), c.kind));
    EXPECT_EQ(FileBytes(Folder() + c.stored), bytes);
    if (c.kind == 2) {
      EXPECT_EQ(FileBytes(Folder() + "报价.GCFX"), "HT2");
    }
    const QString own = c.kind == 1 ? "GUIDD='" + c.key + "' And GUIDC=''" : "GUIDC='" + c.key + "'";
    EXPECT_EQ(Rows(own), QStringList({"0 " + c.stored + " " + c.stored + " "}));
  }
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList({"报价.GCFX", "清单(2).GCFX"}));

  // A bill row without an annex gets one under the contract's folder row.
  ASSERT_TRUE(ToSaveUpFile("HTB3", "台账管理", Returned("装饰.GCFX", "new"), 2));
  EXPECT_EQ(FileBytes(Folder() + "装饰.GCFX"), "new");
  EXPECT_EQ(Rows("GUIDC='HTB3'"), QStringList({"0 装饰.GCFX 装饰.GCFX 3"}));
  EXPECT_EQ(Scalar("Select FJType || ' ' || GUIDB || ' ' || GUIDD || ' ' || FYID || ' ' || Method || ' ' || FjSuffix || ' ' || "
                   "Address || ' ' || (AutoID = (Select Max(AutoID) From ContractFjList)) From ContractFjList Where GUIDC='HTB3'")
                .toString(),
            "1 DIR HT1 13 0 .GCFX 台账管理\\系统文件夹\\ 1");
}

TEST_F(ReturnedFiles, AVisaFeesReturnsReplaceEachOtherUnderFreeNames) {
  Db().Execute("Insert Into ContractFjList (GUIDA, GUIDD, IsDel, FJType, FjName) Values ('DIR', 'HT1', 0, 0, '系统文件夹');"
               "Insert Into ContractFjList (GUIDA, GUIDD, GUIDC, IsDel, FJType, FjName, FjNewName, Source, Method) Values "
               "('V0', 'HT2', 'X', 0, 1, '签证.GCFX', '签证.GCFX', 3, 1)");
  // A file of another annex lies in the folder under the name: it is not overwritten either.
  ASSERT_TRUE(WriteFileBytes(Folder() + "签证(2).GCFX", "other annex"));
  ASSERT_TRUE(ToSaveUpFileVisaFee("FEE1", "台账管理", Returned("签证.GCFX", "first"), 1));
  EXPECT_EQ(Rows("GUIDC='FEE1'"), QStringList({"0 签证(3).GCFX 签证(3).GCFX 3"}));
  EXPECT_EQ(FileBytes(Folder() + "签证(3).GCFX"), "first");
  EXPECT_EQ(FileBytes(Folder() + "签证(2).GCFX"), "other annex");
  EXPECT_EQ(Scalar("Select GUIDB || ' ' || GUIDD || ' ' || AutoID || ' ' || FYID || ' ' || FjSuffix || ' ' || Address "
                   "From ContractFjList Where GUIDC='FEE1'")
                .toString(),
            "DIR HT1 7 7 .GCFX 台账管理\\系统文件夹\\");

  ASSERT_TRUE(ToSaveUpFileVisaFee("FEE1", "台账管理", Returned("签证.GCFX", "second"), 1));
  EXPECT_EQ(Rows("GUIDC='FEE1'"), QStringList({"-1 签证(3).GCFX 签证(3).GCFX 3", "0 签证(4).GCFX 签证(4).GCFX 3"}));
  EXPECT_FALSE(QFileInfo::exists(Folder() + "签证(3).GCFX"));
  EXPECT_EQ(FileBytes(Folder() + "签证(4).GCFX"), "second");
  EXPECT_FALSE(ToSaveUpFileVisaFee("NOFEE", "台账管理", Returned("签证.GCFX", "x"), 1));
}

}  // namespace
