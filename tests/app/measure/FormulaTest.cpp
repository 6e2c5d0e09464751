// Formulas of measured quantities: the evaluation of a stage or line formula, and the editor.
#include "MeterageTestProject.h"

#include "app/calc/uExpression.h"
#include "app/measure/uMeterageCalc.h"
#include "app/measure/uMeterageFormula.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/VerticalGrid.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

struct EditorCase {
  const char* typed;
  const char* ysgcl;
  const char* qbgcl;
  bool ok;
  double value;
  const char* accepted;
};

class FormulaEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFunctionTable();
    hook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_ << QString::number(kind) + ":" + text;
      return 1;
    });
  }
  void TearDown() override { SetMessageBoxHook(hook_); }
  QStringList shown_;
  TMessageBoxHook hook_;
};

TEST_F(FormulaEditor, EvaluatesTheFormulaInItsNormalForm) {
  const EditorCase cases[] = {
      {"ysgcl * 2", "12.5", "", true, 25, "ysgcl * 2"},
      {"", "12.5", "", true, 0, ""},
      {"  \n\r\n ", "12.5", "", true, 0, ""},
      {"sqrt(yS\ngcl)+1", "16", "", true, 5, "sqrt(yS\ngcl)+1"},
      {"QBGCL*2", "1", "", false, 0, ""},
      {"qbgcl*2", "1", "3", true, 6, "qbgcl*2"},
      {"1+", "1", "", false, 0, ""},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.typed);
    TfmMeterageCalc dialog;
    TFrmCalc& frame = *dialog.FrmCalc1;
    widgets::VerticalGridRow* category = frame.AddVariableCategory("变量");
    frame.AddVariable(category, "预算工程量", "YSGCL", c.ysgcl);
    frame.AddVariable(category, "清标工程量", "QBGCL", c.qbgcl);
    frame.cxMemo1->setPlainText(QString::fromUtf8(c.typed));
    QString message;
    EXPECT_EQ(frame.EvaluateFormula(message), c.ok) << message.toStdString();
    if (c.ok) {
      EXPECT_DOUBLE_EQ(frame.FormulaValue, c.value);
      EXPECT_EQ(frame.AcceptedFormula, QString::fromUtf8(c.accepted));
    } else {
      EXPECT_FALSE(message.isEmpty());
      EXPECT_TRUE(frame.AcceptedFormula.isEmpty());
    }
    // OK closes only after a successful evaluation.
    dialog.setResult(0);
    dialog.FrmCalc1btnOKClick();
    EXPECT_EQ(dialog.result(), c.ok ? int(QDialog::Accepted) : 0);
  }
  EXPECT_EQ(shown_.filter(QRegularExpression("^3:")).size(), 2);
}

TEST_F(FormulaEditor, TheTestButtonAndTheVariableGrid) {
  TfmMeterageCalc dialog;
  TFrmCalc& frame = *dialog.FrmCalc1;
  EXPECT_EQ(frame.Variables, QStringList{"Result=0"});
  EXPECT_FALSE(frame.cxPageControl1->TabsVisible());
  EXPECT_EQ(dialog.size(), QSize(708, 428));
  widgets::VerticalGridRow* category = frame.AddVariableCategory("变量");
  widgets::VerticalGridRow* row = frame.AddVariable(category, "预算工程量", "YSGCL", "2");
  frame.AddVariable(category, "预算工程量", "YSGCL", "4");  // the same name takes the new value
  EXPECT_EQ(frame.Variables, (QStringList{"Result=0", "YSGCL=4"}));
  frame.cxMemo1->setPlainText("3*");
  frame.cxMemo1->moveCursor(QTextCursor::End);
  frame.cxVerticalGrid1->SetFocusedRow(row);
  frame.cxVerticalGrid1DblClick();
  EXPECT_EQ(frame.cxMemo1->toPlainText(), "3*YSGCL");
  frame.btnTestClick();
  EXPECT_EQ(shown_.value(0), "1:验证无误,结果为:12");
}

TEST_F(FormulaEditor, TheScriptPage) {
  TFrmCalc frame;
  frame.cxPageControl1->SetActivePageIndex(1);
  QString message;
  frame.cxMemo2->setPlainText("Result+1");
  EXPECT_FALSE(frame.EvaluateFormula(message));
  EXPECT_EQ(message, "缺少 返回 关键字 \"return\"");
  frame.SetVariable("YSGCL", "12.5");
  frame.cxMemo2->setPlainText("return YSGCL*2+Result");
  EXPECT_TRUE(frame.EvaluateFormula(message)) << message.toStdString();
  EXPECT_EQ(message, "25");
  EXPECT_TRUE(frame.AcceptedFormula.isEmpty());
  frame.cxMemo2->setPlainText("return nothing.here");
  EXPECT_FALSE(frame.EvaluateFormula(message));
  EXPECT_TRUE(message.contains("Error")) << message.toStdString();
}

TEST(ItemFormula, ValuesOfTheItemAndTheQuantityFormat) {
  InitFunctionTable();
  double value = 0;
  QString message;
  EXPECT_TRUE(measure::EvaluateItemFormula("YSGCL*2+QBGCL", 12.5, QVariant(), value, message));
  EXPECT_DOUBLE_EQ(value, 25);  // an empty quantity counts as 0
  EXPECT_TRUE(measure::EvaluateItemFormula("   ", 12.5, 1, value, message));
  EXPECT_DOUBLE_EQ(value, 0);
  EXPECT_FALSE(measure::EvaluateItemFormula("2/0", 1, 1, value, message));
  EXPECT_FALSE(message.isEmpty());
  // Quantities whose shortest text is in exponent form, and a negative one.
  EXPECT_TRUE(measure::EvaluateItemFormula("YSGCL*20000000+QBGCL/1000000000000000", 1e-7, 1e16, value, message))
      << message.toStdString();
  EXPECT_DOUBLE_EQ(value, 12);
  EXPECT_TRUE(measure::EvaluateItemFormula("2-YSGCL", -3, QVariant(), value, message)) << message.toStdString();
  EXPECT_DOUBLE_EQ(value, 5);
  EXPECT_EQ(measure::CellFormula(" ysgcl * 0.5\r\n+ 1 "), "YSGCL*0.5+1");

  const TRadixFormat saved = RadixFormat;
  RadixFormat.GCL = 2;
  RadixFormat.GCLRadix = "0.##";
  EXPECT_EQ(measure::QuantityText(1.0 / 3), "0.33");
  EXPECT_EQ(measure::QuantityText(2.006), "2.01");
  EXPECT_EQ(measure::QuantityText(3), "3");
  RadixFormat = saved;
}

}  // namespace
