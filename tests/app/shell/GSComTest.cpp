#include "app/shell/uGSCom.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"

#include "LayoutCheck.h"
#include "TestProject.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

TEST(FormulaOperands, OperatorsCutBracketsGo) {
  const std::pair<QString, QStringList> cases[] = {
      {"A+B*C", {"A", "B", "C"}},
      {"(A+B)/2", {"A", "B", "2"}},
      {"定额人工费 * 费率", {"定额人工费", "费率"}},
      {"A++B", {"A", "", "B"}},
      {"-A", {"", "A"}},
      {"", {""}},
  };
  for (const auto& [formula, operands] : cases) EXPECT_EQ(FormulaOperands(formula), operands) << formula.toStdString();
}

TEST(FindUndefinedOperand, NonZeroNumbersAndKnownNamesPass) {
  const QSet<QString> names{"定额人工费", "费率", "A.1", "FBFXGCF"};
  const std::pair<QString, QString> failing[] = {
      {"定额人工费+X", "X"}, {"A.1*0", "0"}, {"A.1+0.00", "0.00"}, {"A.1++费率", ""}, {"人工费", "人工费"}};
  for (const auto& [formula, operand] : failing) {
    QString found = "未找";
    EXPECT_TRUE(FindUndefinedOperand(formula, names, found)) << formula.toStdString();
    EXPECT_EQ(found, operand) << formula.toStdString();
  }
  QString found;
  for (const QString formula : {"定额人工费*费率/100", "(a.1+fbfxgcf)*1.5", "2.5"})
    EXPECT_FALSE(FindUndefinedOperand(formula, names, found)) << formula.toStdString();
}

// The composer over the template project's variables and three fee rows of a caller.
class GSComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      messages_ << QString::number(kind) + ":" + text;
      return 1;
    });
    fees_.AddFieldDef("Code", db::FieldType::Text);
    fees_.AddFieldDef("Name", db::FieldType::Text);
    fees_.CreateDataSet();
    for (const auto& [code, name] : {std::pair{"A", "分部分项工程费"}, std::pair{"B", "措施项目费"},
                                     std::pair{"B.1", "安全文明施工费"}}) {
      fees_.Append();
      fees_.FieldByName("Code").SetValue(code);
      fees_.FieldByName("Name").SetValue(name);
      fees_.Post();
    }
    fees_.Locate("Code", "B");
  }
  void TearDown() override { SetMessageBoxHook(hook_); }

  static void DoubleClickRow(widgets::GridView& grid, const QString& field, const QString& value) {
    for (int row = 0; row < grid.RowCount(); ++row) {
      if (grid.Value(row, field).toString() != value) continue;
      QTableView* view = grid.MainView();
      const QModelIndex cell = grid.CellIndex(row, grid.Column(0));
      view->scrollTo(cell);
      // A real double click: press and release, then the double-click event.
      const QPoint at = view->visualRect(cell).center();
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
      return;
    }
    ADD_FAILURE() << "no row " << value.toStdString();
  }

  TemplateProject project_;
  TMessageBoxHook hook_;
  QStringList messages_;
  db::MemTable fees_;
};

TEST_F(GSComTest, VariablesAndFeeCodesGoIntoTheFormulaAndTheTestPasses) {
  DialogHook dialogs;
  QStringList cut;
  dialogs.Push(DialogAnswer::Drive([&](QDialog& dialog) {
    auto& form = dynamic_cast<TfmGSCom&>(dialog);
    EXPECT_EQ(form.windowTitle(), "公式编辑");
    EXPECT_EQ(form.btnVarPage->text(), "费\n用\n变\n量");
    EXPECT_EQ(form.btnCodePage->text(), "费\n用\n编\n号");
    EXPECT_EQ(form.pcList->currentWidget(), form.tsVar);
    EXPECT_GT(form.gdListView->RowCount(), 10);
    DoubleClickRow(*form.gdListView, "Name", "定额人工费");
    QTest::mouseClick(form.btnMul, Qt::LeftButton);
    QTest::mouseClick(form.btnCodePage, Qt::LeftButton);
    EXPECT_EQ(form.pcList->currentWidget(), form.tsCode);
    EXPECT_EQ(form.gdGS2View->RowCount(), 3);
    DoubleClickRow(*form.gdGS2View, "Name", "安全文明施工费");  // its code goes in
    QTest::mouseClick(form.btnAdd, Qt::LeftButton);
    QTest::mouseClick(form.btnVarPage, Qt::LeftButton);
    DoubleClickRow(*form.gdListView, "Name", "分部分项清单合计");
    form.AppendText("*费率/100");
    QTest::mouseClick(form.btnTest, Qt::LeftButton);
    cut = layoutcheck::CutTexts(form);
    layoutcheck::SaveShot(form, "formula-composer");
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    return form.result();
  }));
  QString formula;
  EXPECT_TRUE(EditFeeFormula("A/", fees_, "HTNFYHZ", formula));
  EXPECT_EQ(formula, "A/定额人工费*B.1+分部分项清单合计*费率/100");
  EXPECT_EQ(messages_, QStringList{"1:公式验证成功！"});
  EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
  EXPECT_EQ(fees_.FieldByName("Code").AsString(), "B");  // the caller's row stays current
}

TEST_F(GSComTest, TheTestNamesTheFirstUnknownOperand) {
  DialogHook dialogs;
  const std::pair<QString, QString> cases[] = {{"A+X*费率", "1:公式验证失败:【X】未定义"},
                                               {"A*0", "1:公式验证失败:【0】未定义"},
                                               {"A+*B", "1:公式验证失败:【】未定义"},
                                               {"人工费+A", "1:公式验证失败:【人工费】未定义"},
                                               {"b.1+定额人工费*2", "1:公式验证成功！"}};
  for (const auto& [formula, message] : cases) {
    dialogs.Push(DialogAnswer::Drive([&formula = formula](QDialog& dialog) {
      auto& form = dynamic_cast<TfmGSCom&>(dialog);
      form.moGS->setPlainText(formula);
      QTest::mouseClick(form.btnTest, Qt::LeftButton);
      QTest::mouseClick(form.btnOK, Qt::LeftButton);
      return form.result();
    }));
    messages_.clear();
    QString result;
    EditFeeFormula(QString(), fees_, QString(), result);
    EXPECT_EQ(messages_, QStringList{message}) << formula.toStdString();
  }
}

TEST_F(GSComTest, CancellingAndClearingKeepTheFormulaPassedIn) {
  DialogHook dialogs;
  dialogs.Push(DialogAnswer::Drive([](QDialog& dialog) {
    auto& form = dynamic_cast<TfmGSCom&>(dialog);
    EXPECT_EQ(form.Formula(), "A+B");
    QTest::mouseClick(form.btnClear, Qt::LeftButton);
    EXPECT_EQ(form.Formula(), "");
    QTest::mouseClick(form.btnSub, Qt::LeftButton);
    QTest::mouseClick(form.btnDiv, Qt::LeftButton);
    EXPECT_EQ(form.Formula(), "-/");
    QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    return form.result();
  }));
  QString formula = "调用前";
  EXPECT_FALSE(EditFeeFormula("A+B", fees_, QString(), formula));
  EXPECT_EQ(formula, "A+B");
}

TEST_F(GSComTest, AVariableListThatCannotBeReadIsShownOnce) {
  dmData().ConJS.Execute("ALTER TABLE GSCOMLIST RENAME TO GSCOMLIST_Gone");
  DialogHook dialogs;
  int rows = -1;
  dialogs.Push(DialogAnswer::Drive([&](QDialog& dialog) {
    auto& form = dynamic_cast<TfmGSCom&>(dialog);
    rows = form.gdListView->RowCount();
    form.moGS->setPlainText("A+费率");
    QTest::mouseClick(form.btnTest, Qt::LeftButton);  // the fee codes and 费率 are still known
    return static_cast<int>(QDialog::Rejected);
  }));
  QString formula;
  EditFeeFormula("A", fees_, QString(), formula);
  EXPECT_EQ(rows, 0);
  ASSERT_EQ(messages_.size(), 2);
  EXPECT_TRUE(messages_[0].startsWith("3:")) << messages_[0].toStdString();
  EXPECT_EQ(messages_[1], "1:公式验证成功！");
}

}  // namespace
