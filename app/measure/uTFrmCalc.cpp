/*
 * Builds the formula editor and evaluates what is typed on its active page. Variables is the
 * shared state: the grid rows only show names, while the values handed to either evaluator come
 * from that name=value list. Page index 0 goes to the arithmetic evaluator and index 1 to the
 * script engine, and both report through the same message string. An evaluation first clears
 * AcceptedFormula, which is filled again only when a non-empty arithmetic formula succeeds.
 */
#include "app/measure/uTFrmCalc.h"

#include "app/calc/uExpression.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridRow.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

// An exception from the engine is turned into the same outcome as a failed script, false with the
// text in result, so callers need no handler of their own.
bool TJavaScript::Eval(const QString& script, QString& result) {
  try {
    return engine_.Eval(script, result);
  } catch (const std::exception& e) {
    result = QString::fromUtf8(e.what());
    return false;
  }
}

TFrmCalc::TFrmCalc(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("FrmCalc1"));
  Variables << QStringLiteral("Result=0");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  auto* split = new QSplitter(Qt::Horizontal, this);
  cxVerticalGrid1 = new widgets::VerticalGrid(split);
  cxVerticalGrid1->setObjectName(QStringLiteral("cxVerticalGrid1"));
  cxVerticalGrid1->SetReadOnly(true);
  cxVerticalGrid1->SetRowHeaderWidth(101);
  connect(cxVerticalGrid1, &widgets::VerticalGrid::RowDblClick, this, [this] { cxVerticalGrid1DblClick(); });
  cxPageControl1 = new widgets::PageControl(split);
  cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
  const auto memo = [this](const char* name, const char* caption) {
    QWidget* page = cxPageControl1->AddPage(QLatin1String(name) + QStringLiteral("Page"), QString::fromUtf8(caption));
    auto* edit = new QPlainTextEdit(page);
    edit->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    return edit;
  };
  // The order of these two calls fixes the page indexes, 0 for the arithmetic page and 1 for the
  // script page, which ActiveMemo and EvaluateFormula test.
  cxMemo1 = memo("cxMemo1", "公式");
  cxMemo2 = memo("cxMemo2", "表达式");
  split->setStretchFactor(1, 1);
  split->setSizes({200, 480});
  column->addWidget(split, 1);
  auto* buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    buttons->addWidget(b);
    return b;
  };
  btnTest = button("btnTest", "测试");
  buttons->addStretch(1);
  btnOK = button("btnOK", "确定");
  btnCancel = button("btnCancel", "取消");
  column->addLayout(buttons);
  // Only the test button is connected here; btnOK and btnCancel are public, so the frame's owner
  // can connect them.
  connect(btnTest, &QPushButton::clicked, this, [this] { btnTestClick(); });
}

widgets::VerticalGridRow* TFrmCalc::AddVariableCategory(const QString& caption) {
  return cxVerticalGrid1->AddCategory(QStringLiteral("Category%1").arg(cxVerticalGrid1->Count() + 1), caption);
}

widgets::VerticalGridRow* TFrmCalc::AddVariable(widgets::VerticalGridRow* category, const QString& caption,
                                                const QString& name, const QString& value) {
  widgets::VerticalGridRow* row =
      cxVerticalGrid1->AddEditorRow(QStringLiteral("Variable%1").arg(cxVerticalGrid1->AllRows().size() + 1), caption,
                                    QString(), category);
  cxVerticalGrid1->SetValue(row, name);
  cxVerticalGrid1->FullExpand();
  SetVariable(name, value);
  return row;
}

// Names are compared with case. An existing item is replaced in its place, so setting Result to 5
// turns "Result=0" into "Result=5" and keeps the order; an unknown name is appended.
void TFrmCalc::SetVariable(const QString& name, const QString& value) {
  const QString item = name + QLatin1Char('=') + value;
  for (QString& line : Variables)
    if (line.section(QLatin1Char('='), 0, 0) == name) {
      line = item;
      return;
    }
  Variables << item;
}

QPlainTextEdit* TFrmCalc::ActiveMemo() const { return cxPageControl1->ActivePageIndex() == 1 ? cxMemo2 : cxMemo1; }

void TFrmCalc::cxVerticalGrid1DblClick() {
  widgets::VerticalGridRow* row = cxVerticalGrid1->FocusedRow();
  // A category heading stands for no variable, so a double click on it inserts nothing.
  if (!row || row->IsCategory()) return;
  ActiveMemo()->insertPlainText(cxVerticalGrid1->Value(row).toString());
}

QString TFrmCalc::GetFormulaText(bool stripLineBreaks) const {
  QString text = ActiveMemo()->toPlainText().trimmed();
  if (stripLineBreaks) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
  }
  return text.toUpper();
}

bool TFrmCalc::EvaluateFormula(QString& message) {
  return cxPageControl1->ActivePageIndex() == 1 ? EvaluateScript(message) : EvaluateArithmetic(message);
}

bool TFrmCalc::EvaluateArithmetic(QString& message) {
  AcceptedFormula.clear();
  InitExpressionConstants();
  // The list is handed over before each evaluation as one text such as "Result=0,A=2", so a value
  // changed by SetVariable counts at the next test.
  ParseNamedValues(Variables.join(QLatin1Char(',')));
  const QString text = GetFormulaText(true);
  if (text.isEmpty()) {
    // An empty formula is valid and worth 0, but AcceptedFormula stays empty.
    FormulaValue = 0;
    message = QStringLiteral("0");
    return true;
  }
  double value = 0;
  if (!EvaluateExpression(text, value, message)) return false;
  FormulaValue = value;
  message = rtl::FloatToStr(value);
  // The text is kept as typed, with its line breaks and case, not in the capitals that were
  // evaluated.
  AcceptedFormula = cxMemo1->toPlainText();
  return true;
}

// The result comes back in message alone; FormulaValue keeps whatever it held before. The body is
// taken unchanged, because capitals would break a case-sensitive script.
bool TFrmCalc::EvaluateScript(QString& message) {
  AcceptedFormula.clear();
  const QString body = cxMemo2->toPlainText();
  if (!body.contains(QStringLiteral("return "))) {
    message = QStringLiteral("缺少 返回 关键字 \"return\"");
    return false;
  }
  QStringList names, values;
  for (const QString& line : Variables) {
    names << line.section(QLatin1Char('='), 0, 0);
    // Everything after the first "=" belongs to the value, further equals signs included.
    values << line.section(QLatin1Char('='), 1);
  }
  // With Result=0 and A=2 this gives "function fun(Result,A){body;};fun(0,2)". Values are inserted
  // as script source, so a text value must bring its own quotes. The three-argument arg() replaces
  // all markers in one pass, which leaves a "%1" typed in the body alone.
  const QString script = QStringLiteral("function fun(%1){%2;};fun(%3)")
                             .arg(names.join(QLatin1Char(',')), body, values.join(QLatin1Char(',')));
  return script_.Eval(script, message);
}

void TFrmCalc::btnTestClick() {
  QString message;
  if (EvaluateFormula(message))
    ShowMessageBox(QStringLiteral("验证无误,结果为:") + message, 1);
  else
    ShowMessageBox(message, 3);
}
