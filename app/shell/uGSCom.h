#pragma once
// The formula composer "公式编辑": the calculation base of a fee row is edited in a memo; the fee-formula
// variables of the contract-internal group and the codes of the caller's fee rows are put into it
// by a double click, the operators by their buttons, and "测试" checks that every operand is known.
#include "app/shell/uBaseForm.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace db {
class MemTable;
}
namespace widgets {
class GridView;
}

// The operands of a formula: the texts between "+", "-", "*" and "/" with the brackets taken out and
// the blanks around them trimmed; the text after the last operator is the last operand.
QStringList FormulaOperands(const QString& formula);
// The first operand that is neither a number other than 0 nor one of the names (compared without
// regard to letter case); false when every operand passes.
bool FindUndefinedOperand(const QString& formula, const QSet<QString>& upperCaseNames, QString& operand);

class TfmGSCom : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmGSCom(QWidget* parent = nullptr);
  ~TfmGSCom() override;

  // The fee codes: Name and the row's Code (as Label) of every row the dataset shows; its cursor
  // does not move.
  void LoadFeeCodes(const db::DataSet& feeRows);
  // The variables of the contract-internal group; a failure is shown once and the list stays empty.
  void LoadVariables();

  // Appends to the formula (the operator buttons, a double click on a variable or a fee code).
  void AppendText(const QString& text);
  // "测试", over the names the variables, "费率" and the fee codes: shows "公式验证成功！" or "公式验证失败:【operand】未定义"; true when it passed.
  bool TestFormula();
  QString Formula() const;
  void SetFormula(const QString& formula);

  bool CanSaveData() override { return false; }  // nothing of the project is edited here

  QPlainTextEdit* moGS;
  QLabel* lblOperators;
  QPushButton* btnAdd;
  QPushButton* btnSub;
  QPushButton* btnMul;
  QPushButton* btnDiv;
  QPushButton* btnClear;
  QPushButton* btnVarPage;
  QPushButton* btnCodePage;
  QStackedWidget* pcList;  // the page control; its tabs are never shown
  QWidget* tsVar;
  QWidget* tsCode;
  widgets::GridView* gdListView;
  widgets::GridView* gdGS2View;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnTest;
  db::Query* qryList;
  std::unique_ptr<db::MemTable> kmtList;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AppendRowValue(const widgets::GridView& grid, int row, const QString& fieldName);

  QSet<QString> variableNames_;  // upper case
  QSet<QString> feeCodes_;       // upper case
};

// Opens the composer on the formula with the codes of the fee rows; formula receives the edited text
// when the user confirms with "确定" (true), and keeps the text passed in otherwise. The context
// text (the callers' variable-list or table name) changes nothing.
bool EditFeeFormula(const QString& formulaText, const db::DataSet& feeRows, const QString& context, QString& formula);
