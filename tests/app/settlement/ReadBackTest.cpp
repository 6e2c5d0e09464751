// The beyond-risk prices of a returned file read back: matching by code, texts and the quantity as
// the quantity format shows it, the detail rows under their item, the unpaired list, discarding the
// run, a failed run, and returned files that are no pricing file or would write outside their folder.
#include "app/settlement/uBeyondRiskReadBack.h"
#include "platform/zip/Pack.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace settle_test {
namespace {

using namespace settlement;

class ReadBackTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    Open(Node("c1", nkBill));
    window.reset();
    Exec("Update FinishWork_JSFBFX Set FXWGCL = 12, FXWZHDJ = 7 Where GUIDC In ('c1U1i1', 'c2U1i1', 'c1U2i1')");
    Exec("Update FinishWork_JSFBFX Set FXWGCL = 5, FXWZHDJ = 7 Where GUIDC = 'c1U1i2'");
  }
  static TReturnedRow Row(int kind, int rowNo, int parent, const QString& code, const QString& name, double quantity) {
    TReturnedRow r;
    r.kind = kind;
    r.rowNo = rowNo;
    r.parentRow = parent;
    r.code = code;
    r.name = name;
    r.quantity = quantity;
    r.quantityText = QString::number(quantity);
    r.unit = kind == 1 ? "m3" : "t";
    r.price = 30;
    r.amount = 360;
    r.labourPrice = 6;
    r.labourAmount = 72;
    return r;
  }
  // Unit 1 (number 3): item 1 matches (its quantity read back with the text's noise), with a quota
  // and two resources; item 2's quantity changed since the request, with a quota; a code the bill
  // does not know.
  TReturnedFile File() {
    TReturnedFile file;
    TReturnedRow item = Row(1, 1, 0, "010101001", "挖土方", 12.00000001);
    item.features = "三类土";
    item.sonCount = 1;
    TReturnedRow steel = Row(3, 3, 2, "C001", "钢筋", 2);
    steel.model = "HRB400";
    file[3].items = {item, Row(2, 2, 1, "A1-1", "人工挖土", 24), steel, Row(3, 4, 2, "C002", "水泥", 3),
                     Row(1, 5, 0, "010101002", "回填", 6), Row(2, 6, 5, "A1-2", "夯实", 6),
                     Row(1, 7, 0, "999", "无此项", 1)};
    return file;
  }
  TReadBackResult Run(const TReturnedFile& file, bool keep, QString& error, std::function<void()> recalc = {}) {
    TReadBackRun run;
    run.contract = "c1";
    run.stamp = "20260101000000000";
    run.keepMatched = [this, keep](const QList<TUnpairedItem>& items) {
      unpaired = items;
      return keep;
    };
    run.recalculate = std::move(recalc);
    return WriteBeyondRiskData(run, file, error);
  }
  static QString Item(const char* guidc) {
    return Scalar("Select GUIDA From FinishWork_JSFBFX Where GUIDC = :c And GUIDE = 'c1'", {{"c", guidc}}).toString();
  }
  QList<TUnpairedItem> unpaired;
};

TEST_F(ReadBackTest, MatchedItemsTakeThePricesAndTheirDetailRows) {
  QString error;
  ASSERT_EQ(Run(File(), true, error), TReadBackResult::Done) << error.toStdString();
  EXPECT_EQ(Rows("Select FXWZHDJ, FXWGCL, FXWHJ, FXWDERGFDJ, FXWDERGFHJ, FXWPriceTag, SonCount, UpdateA From "
                 "FinishWork_JSFBFX Where GUIDC = 'c1U1i1' And GUIDE = 'c1'")
                .front(),
            (QVariantList{30.0, 12.00000001, 360.0, 6.0, 72.0, 2, 1, "20260101000000000"}));
  const QString item = Item("c1U1i1");
  EXPECT_EQ(Rows("Select Code, Name, Parent, DataID, Level, ProID, ColorID, IsType, GUIDD, FXWDERGFHJ From "
                 "FinishWork_JSFBFX_FXW Where GUIDD = :i Order By DataID",
                 {{"i", item}}),
            (std::vector<QVariantList>{
                {"A1-1", "人工挖土", "0000000000000001", "000000000000000100000001", 2, 2, 2, 0, item, 72.0},
                {"C001", "钢筋 HRB400", "000000000000000100000001", "00000000000000010000000100000001", 3, 3, 3, 0, item,
                 0.0},
                {"C002", "水泥", "000000000000000100000001", "00000000000000010000000100000002", 3, 3, 3, 0, item, 0.0}}));
  // Resources hang under their quota row.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW r Join FinishWork_JSFBFX_FXW q On q.GUIDA = r.GUIDC "
                  "Where r.ProID = 3 And q.ProID = 2"),
            2);
  // Item 2: unpaired with its quantity red, its old price kept and its quota not written.
  ASSERT_EQ(unpaired.size(), 2);
  EXPECT_EQ(unpaired[0].texts, (QStringList{"分部分项", "", "010101002", "回填", "m3", "6", ""}));
  EXPECT_EQ(unpaired[0].flags, (QList<bool>{false, false, false, false, false, true, false}));
  EXPECT_EQ(unpaired[1].flags, (QList<bool>{false, true, true, true, true, true, true})) << "an unknown code";
  EXPECT_DOUBLE_EQ(Number("Select FXWZHDJ From FinishWork_JSFBFX Where GUIDC = 'c1U1i2' And GUIDE = 'c1'"), 7);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW Where Code = 'A1-2'"), 0);
  // The other unit project is not in the file.
  EXPECT_DOUBLE_EQ(Number("Select FXWZHDJ From FinishWork_JSFBFX Where GUIDC = 'c1U2i1' And GUIDE = 'c1'"), 7);

  // Matched again: only the last run's rows.
  ASSERT_EQ(Run(File(), true, error), TReadBackResult::Done);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW Where GUIDD = :i", {{"i", item}}), 3);
}

TEST_F(ReadBackTest, DiscardingOrAFailureLeavesNothing) {
  QString error;
  EXPECT_EQ(Run(File(), false, error), TReadBackResult::Discarded);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW"), 0);
  EXPECT_DOUBLE_EQ(Number("Select FXWZHDJ From FinishWork_JSFBFX Where GUIDC = 'c1U1i1' And GUIDE = 'c1'"), 7);
  EXPECT_EQ(Run(File(), true, error, [] { throw std::runtime_error("recalculation failed"); }), TReadBackResult::Failed);
  EXPECT_TRUE(error.contains("recalculation failed"));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW"), 0);
  EXPECT_DOUBLE_EQ(Number("Select FXWZHDJ From FinishWork_JSFBFX Where GUIDC = 'c1U1i1' And GUIDE = 'c1'"), 7);
}

TEST_F(ReadBackTest, FilesThatAreNoPricingFileOrReachOutsideAreRefused) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + "UnZip.so"));
  QTemporaryDir place;
  const QString damaged = place.filePath("damaged.gcfx");
  QFile f(damaged);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no archive at all");
  f.close();
  TReturnedFile rows;
  QString error;
  EXPECT_FALSE(ReadReturnedFile(damaged, rows, error));
  EXPECT_EQ(error, "文件格式错误。请导入正确的计价文件！");
  for (const zip::PackEntry& hostile :
       {zip::PackEntry{"../x", zip::EntryKind::File, {}, "bad"}, zip::PackEntry{"/tmp/abs_x", zip::EntryKind::File, {}, "bad"},
        zip::PackEntry{"link", zip::EntryKind::Link, {}, "/etc"}}) {
    const QString archive = place.filePath("hostile.gcfx");
    QFile::remove(archive);
    zip::Pack(archive, {zip::PackEntry{"0/1/1014", zip::EntryKind::File, {}, "x"}, hostile});
    error.clear();
    EXPECT_FALSE(ReadReturnedFile(archive, rows, error)) << hostile.Name.toStdString();
    EXPECT_FALSE(QFile::exists(place.filePath("x")));
  }
  EXPECT_FALSE(QFile::exists("/tmp/abs_x"));
}

}  // namespace
}  // namespace settle_test

#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uCLCZNoPair.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/import/PricingProjectBuilder.h"

#include <QTableWidget>

namespace settle_test {
namespace {

TEST_F(ReadBackTest, AReturnedPricingFileIsReadBackThroughTheWindow) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + "UnZip.so"));
  // The file's unit project 9 is the contract's first; its item "挖土方" of quantity 10 with a quota
  // and a resource matches, the item "X" does not.
  Exec("Update CJZTree Set AutoID = 9, JDPath = '项目\\单项\\单位工程1' Where GUIDA = 'c1U1'");
  Exec("Update CJZDWFBFX Set XMTZ = '' Where GUIDA = 'c1U1i1'");
  Exec("Update FinishWork_JSFBFX Set FXWGCL = 10 Where GUIDC = 'c1U1i1' And GUIDE = 'c1'");
  QTemporaryDir place;
  const QString file = place.filePath("returned.gcfx");
  ASSERT_TRUE(import_test::SmallProject().WritePacked(place.filePath("unpacked"), file));
  TReturnedFile rows;
  QString error;
  ASSERT_TRUE(ReadReturnedFile(file, rows, error)) << error.toStdString();
  ASSERT_TRUE(rows.contains(9));

  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    auto& list = dynamic_cast<TfmCLCZNoPair&>(d);
    EXPECT_GE(list.gdList->rowCount(), 1);
    EXPECT_EQ(list.gdList->item(0, 1)->text(), "项目\\单项\\单位工程1");
    return int(QDialog::Accepted);
  }));
  EXPECT_EQ(w.ProcessBeyondRiskFile("c1", file, error), int(TReadBackResult::Done)) << error.toStdString();
  const QString item = Item("c1U1i1");
  // The quota with its resource, and the priced row the reader takes as a quota.
  EXPECT_EQ(Rows("Select IfNull(Code, ''), Name, ProID From FinishWork_JSFBFX_FXW Where GUIDD = :i Order By DataID",
                 {{"i", item}}),
            (std::vector<QVariantList>{{"AA0001", "人工挖土", 2}, {"C001", "钢筋 Φ10", 3}, {"", "计算项", 2}}));
  EXPECT_EQ(Count("Select FXWPriceTag From FinishWork_JSFBFX Where GUIDA = :i", {{"i", item}}), 2);
  // A damaged file through the file command: its failure shown, nothing written.
  const QString damaged = place.filePath("damaged.gcfx");
  QFile f(damaged);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PK no archive");
  f.close();
  hook.Push(widgets::DialogAnswer::Files({damaged}));
  shown_.clear();
  w.actSelCLCZFileExecute();
  EXPECT_EQ(shown_, QStringList{"文件格式错误。请导入正确的计价文件！"});
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW Where GUIDD = :i", {{"i", item}}), 3);
}

}  // namespace
}  // namespace settle_test
