#pragma once
// The formula editor frame: the variables offered on the left (a double click puts a name at the
// caret), the formula on page "公式" (arithmetic, by the calculation engine's evaluator) or on page
// "表达式" (a script function body), and "测试", "确定", "取消".
#include "platform/js/ScriptEngine.h"

#include <QFrame>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
namespace widgets {
class PageControl;
class VerticalGrid;
class VerticalGridRow;
}  // namespace widgets

// The script evaluator of the frame's second page.
class TJavaScript {
 public:
  // Evaluates the script; true with its value as text, false with the error's message.
  bool Eval(const QString& script, QString& result);

 private:
  js::ScriptEngine engine_;
};

class TFrmCalc : public QFrame {
  Q_OBJECT
 public:
  explicit TFrmCalc(QWidget* parent = nullptr);

  // name=value items, in the order they were added; created with "Result=0".
  QStringList Variables;
  QString AcceptedFormula;
  double FormulaValue = 0;

  widgets::VerticalGridRow* AddVariableCategory(const QString& caption);
  // A row under the category that shows the variable's name; Variables[name] := value.
  widgets::VerticalGridRow* AddVariable(widgets::VerticalGridRow* category, const QString& caption,
                                        const QString& name, const QString& value);
  void SetVariable(const QString& name, const QString& value);
  // The focused variable's name into the memo of the active page at the caret.
  void cxVerticalGrid1DblClick();
  // The active page's memo text, trimmed, in capitals; with the flag without line breaks.
  QString GetFormulaText(bool stripLineBreaks) const;
  // True with the value as text in the message, else false with the error text.
  bool EvaluateFormula(QString& message);
  // "测试": the result or the error in a box.
  void btnTestClick();

  widgets::VerticalGrid* cxVerticalGrid1;
  widgets::PageControl* cxPageControl1;
  QPlainTextEdit* cxMemo1;  // 公式
  QPlainTextEdit* cxMemo2;  // 表达式
  QPushButton* btnTest;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  bool EvaluateArithmetic(QString& message);
  bool EvaluateScript(QString& message);
  QPlainTextEdit* ActiveMemo() const;

  TJavaScript script_;
};
