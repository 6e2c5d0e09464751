// The cell value expressions the designer's cell dialog builds, over a designer folder with its
// data-source file and, beside it, the project-setting file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/rtl/Numbers.h"
#include "platform/widgets/Dialogs.h"
#include "report/formula/CellExpression.h"
#include "report/formula/CellExpressionBuilder.h"
#include "report/formula/Parser.h"
#include "report/windows/CellVariables.h"

namespace {

using report::TCellVariables;

// Control characters of a stored expression. K3 and K4 enclose its kind, between the text as typed
// and the expanded form; R1 and R2 enclose a reference, with SEP between name and code; NUM
// separates a number format from its start value. The field 单价 alone is thus stored as 单价, K3,
// "000", K4, R1, 单价, SEP, "000001005", R2.
const QChar R1(0x0001), R2(0x0002), K3(0x0003), K4(0x0004), SEP(0x0014), NUM(0x001E);

// Creates the parent folder first, because QFile opens no file in a folder that doesn't exist.
void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// googletest creates a new fixture for each test, so files that one test deletes or rewrites are
// back for the next, and the dialog hook starts with no recorded requests.
class CellExpressions : public ::testing::Test {
 protected:
  QTemporaryDir root;
  QString designer;
  widgets::DialogHook hook;
  TMathParser parser;

  // Lays out the two folders side by side: the data sources in NREP, the project settings in GCSZ.
  // The sections are in the order of the numbers after "€" in the tests, 合同 being 0 and 工程设置 3.
  // Some setting values have spaces around them, to check that they are trimmed.
  void SetUp() override {
    designer = root.filePath(QStringLiteral("NREP"));
    Write(designer + QStringLiteral("/PrintDataSource.Ini"),
          "[合同]\n序号=000001\n工程名称=000010\n[清单]\n单价=000005\n数量=000006\n单价1=000007\n名称=001002\n合同名称=001003\n"
          "A=000008\nB=001009\n[合同计价表]\n金额=000004\n[工程设置]\n[系统变量]\n工程名称=000\n");
    Write(root.filePath(QStringLiteral("GCSZ/repini.ini")),
          "[recordcount]\ncount=2\n[0]\nname= 建设单位 \nid= 11 \ntype=3\n[1]\nname=施工单位\nid=12\ntype=4\n"
          "[2]\nname=监理单位\nid=13\ntype= 15 \n");
  }
  // Loads anew on each call, so a test can change the files and see the effect at once.
  TCellVariables Variables(const QString& source) { return report::LoadVariables(designer, source, nullptr); }
  QString Ref(const QString& name, const QString& code) { return R1 + name + SEP + code + R2; }
};

TEST_F(CellExpressions, TheListFollowsTheDataSource) {
  const TCellVariables fields = Variables(QStringLiteral("清单€1"));
  // The blank entry comes first, then the source's own fields in file order, then the system
  // variable, and the automatic number last.
  EXPECT_EQ(fields.names, (QStringList{" ", "单价", "数量", "单价1", "名称", "合同名称", "A", "B", "工程名称", "自动编号"}));
  // A field's list code is a prefix and its value from the file: "000" and 000005 here. For 合同计价表
  // the prefix is "001", which gives 001000004 below.
  EXPECT_EQ(fields.codes.mid(0, 2), (QStringList{" ", "000000005"}));
  EXPECT_EQ(fields.codes.last(), QStringLiteral("003001"));
  EXPECT_EQ(fields.codes[8], QStringLiteral("002000"));
  EXPECT_EQ(fields.sourceIndex, 1);
  EXPECT_EQ(Variables(QStringLiteral("合同计价表€2")).codes[1], QStringLiteral("001000004"));

  const TCellVariables settings = Variables(QStringLiteral("工程设置€3"));
  EXPECT_EQ(settings.names, (QStringList{" ", "建设单位", "施工单位", "监理单位", "工程名称", "自动编号"}));
  // Each code is "004", the type padded to three digits, and the id: type 3 with id 11 gives
  // 00400311. A count of 2 reads three sections, as the count is the last section number.
  EXPECT_EQ(settings.codes.mid(1, 3), (QStringList{"00400311", "00400412", "00401513"})) << "sections 0 to 2";
  EXPECT_TRUE(hook.Requests().empty());

  QFile::remove(root.filePath(QStringLiteral("GCSZ/repini.ini")));
  // The answer has to be queued before the load, which raises the message while it runs.
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Ok));
  EXPECT_EQ(Variables(QStringLiteral("工程设置€3")).names, (QStringList{" ", "工程名称", "自动编号"}));
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].text, QStringLiteral("系统文件丢失，请修复系统"));
  EXPECT_EQ(hook.Requests()[0].title, QStringLiteral("提示"));

  // Even a count of 0 reads section 0, so its type, which is no number, is reached and throws.
  Write(root.filePath(QStringLiteral("GCSZ/repini.ini")), "[recordcount]\ncount=0\n[0]\nname=x\nid=1\ntype=甲\n");
  EXPECT_THROW(Variables(QStringLiteral("工程设置€3")), rtl::ConvertError);
  Write(root.filePath(QStringLiteral("GCSZ/repini.ini")), "[0]\nname=x\nid=1\ntype=1\n");
  EXPECT_EQ(Variables(QStringLiteral("工程设置€3")).names.size(), 3) << "no count, no item";
  EXPECT_EQ(Variables(QStringLiteral("无此源€0")).names, (QStringList{" ", "工程名称", "自动编号"}));
}

TEST_F(CellExpressions, TheBuilderTable) {
  const TCellVariables v = Variables(QStringLiteral("清单€1"));
  const QString price = Ref("单价", "000001005"), quantity = Ref("数量", "000001006"), price1 = Ref("单价1", "000001007");
  // An empty chosen name isn't in the list, so indexOf passes -1. The chosen entry counts only
  // when the memo is blank, as the row with two spaces and 数量 shows.
  struct Case {
    QString memo;
    QString chosen;
    QString expression;  // empty: refused
    QString error;
  };
  const QString numeric = QStringLiteral("四则运算中[名称]变量不是数字型数据无法参与运算");
  // Kind "001" is arithmetic, "002" joined text and "000" a single variable. Names match whole and
  // by case: 单价1 isn't 单价 followed by 1, and a lower-case a stays literal text. A line break needs
  // a join on both sides, otherwise the whole piece is looked up as one name. A malformed formula
  // such as 单价*) is refused with an empty error, so an empty expression is the sign of refusal,
  // not the error text.
  const Case cases[] = {
      {"单价 * 数量", "", QStringLiteral("单价 * 数量") + K3 + "001" + K4 + price + "*" + quantity, ""},
      {"单价*2.5", "", QStringLiteral("单价*2.5") + K3 + "001" + K4 + price + "*2.5", ""},
      {"(单价+1)/数量", "", QStringLiteral("(单价+1)/数量") + K3 + "001" + K4 + "(" + price + "+1)/" + quantity, ""},
      {"单价*1e3", "", "", ""},
      {"单价*)", "", "", ""},
      {"单价+名称", "", "", numeric},
      {"单价+未知", "", "", "变量[未知]是无效变量"},
      {"合同名称[连接]（元）", "", QStringLiteral("合同名称[连接]（元）") + K3 + "002" + K4 + Ref("合同名称", "000001003") + "（元）", ""},
      {"A[连接][换行][连接]B", "", QStringLiteral("A[连接][换行][连接]B") + K3 + "002" + K4 + Ref("A", "000001008") + "#13#10" + Ref("B", "000001009"), ""},
      {"a[连接]B", "", QStringLiteral("a[连接]B") + K3 + "002" + K4 + "a" + Ref("B", "000001009"), ""},
      {"A[换行]B", "", "", "变量[A#13#10B]是无效变量"},
      {"A&&B/C", "", QStringLiteral("A&&B/C") + K3 + "002" + K4 + Ref("A", "000001008") + "B/C", ""},
      {"A&&B-C", "", "", "字符串加操作不能和四则运算混合使用"},
      {"%系数%*单价", "", QStringLiteral("%系数%*单价") + K3 + "001" + K4 + Ref("系数", "005") + "*" + price, ""},
      {"%系数%", "", QStringLiteral("%系数%") + K3 + "000" + K4 + Ref("系数", "005"), ""},
      {"%系数%&&名称", "", QStringLiteral("%系数%&&名称") + K3 + "002" + K4 + Ref("系数", "005") + Ref("名称", "000001002"), ""},
      {"单价+名称%", "", "", "自定义变量的标示符号%不配对"},
      {"单价1*单价", "", QStringLiteral("单价1*单价") + K3 + "001" + K4 + price1 + "*" + price, ""},
      {"单价", "", QStringLiteral("单价") + K3 + "000" + K4 + price, ""},
      {" 单 价 ", "", QStringLiteral("单价") + K3 + "000" + K4 + price, ""},
      {"  ", "数量", QStringLiteral("数量") + K3 + "000" + K4 + quantity, ""},
      {"", "工程名称", QStringLiteral("工程名称") + K3 + "000" + K4 + Ref("工程名称", "002001"), ""},
      {"", "自动编号", QStringLiteral("自动编号") + K3 + "000" + K4 + Ref("自动编号", QStringLiteral("003第##号") + NUM + "1"), ""},
  };
  // Works on a copy, since the number format becomes part of the automatic number's reference.
  TCellVariables numbered = v;
  numbered.numberFormat = QStringLiteral("第##号");
  for (const Case& c : cases) {
    const report::TBuiltExpression built = report::BuildCellExpression(numbered, c.memo, numbered.names.indexOf(c.chosen), parser);
    EXPECT_EQ(built.expression, c.expression) << c.memo.toStdString() << " / " << c.chosen.toStdString();
    EXPECT_EQ(built.error, c.error) << c.memo.toStdString();
  }
  const QString number = QStringLiteral("第##号") + NUM + "1";
  // The index is added to the start value and padded to the width of the # run: 1 + 0 gives 01, 1
  // + 11 gives 12. A format with two separate runs comes back unchanged.
  EXPECT_EQ(report::FormatAutoNumber(number, 0), QStringLiteral("第01号"));
  EXPECT_EQ(report::FormatAutoNumber(number, 11), QStringLiteral("第12号"));
  EXPECT_EQ(report::FormatAutoNumber(QStringLiteral("#") + NUM + "5", 2), QStringLiteral("7"));
  EXPECT_EQ(report::FormatAutoNumber(QStringLiteral("#-#") + NUM + "5", 0), QStringLiteral("#-#"));
}

TEST_F(CellExpressions, ReferencesByKind) {
  TCellVariables v = Variables(QStringLiteral("工程设置€3"));
  // "004", the source's position, the content (003) or print-name (004) column, the item id.
  EXPECT_EQ(report::MakeVarReference(v, QStringLiteral("施工单位")), Ref("施工单位", "00400300312"));
  v.printNameColumn = true;
  EXPECT_EQ(report::MakeVarReference(v, QStringLiteral("施工单位")), Ref("施工单位", "00400300412"));
  EXPECT_EQ(report::MakeVarReference(v, QStringLiteral("没有")), QString());
  EXPECT_EQ(report::MakeVarReference(v, QStringLiteral(" ")), QString()) << "the blank entry";

  // A template without a position after "€" offers its fields but can reference none of them.
  const TCellVariables open = Variables(QStringLiteral("清单"));
  EXPECT_FALSE(open.sourceIndex);
  EXPECT_EQ(report::MakeVarReference(open, QStringLiteral("单价")), QString());
  // A typed name that can't be referenced is reported like an unknown one, although the list
  // offers it.
  EXPECT_EQ(report::BuildCellExpression(open, QStringLiteral("单价"), -1, parser).error,
            QStringLiteral("变量[单价]是无效变量"));
  EXPECT_EQ(report::BuildCellExpression(open, QString(), open.names.indexOf(QStringLiteral("自动编号")), parser).expression.isEmpty(), false)
      << "the automatic number needs no source";
  // A field and a system variable of one name: the entry chosen is the one referenced.
  const TCellVariables twice = Variables(QStringLiteral("合同€0"));
  ASSERT_EQ(twice.names, (QStringList{" ", "序号", "工程名称", "工程名称", "自动编号"}));
  // Entry 3 is the system variable, so its code starts with 002 and ends in the source position,
  // 000 here; under source 1 the table above expects 002001.
  EXPECT_EQ(report::BuildCellExpression(twice, QString(), 3, parser).expression,
            QStringLiteral("工程名称") + K3 + "000" + K4 + Ref("工程名称", "002000"));
  // Entry 2 is the field of 合同: "000", position 000 and the last three digits of 000010.
  EXPECT_EQ(report::BuildCellExpression(twice, QString(), 2, parser).expression,
            QStringLiteral("工程名称") + K3 + "000" + K4 + Ref("工程名称", "000000010"));
  EXPECT_EQ(report::CountCharIn(u'%', QStringLiteral("%a%b%")), 3);
  // The tab and the full-width space stay in the text.
  EXPECT_EQ(report::DeleteSpaces(QStringLiteral(" a\tb　c ")), QStringLiteral("a\tb　c")) << "U+0020 only";
}

}  // namespace
