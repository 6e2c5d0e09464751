#include "app/shell/uGSCom.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uMessAgeBox.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const QString kRateWord = QStringLiteral("费率");

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

widgets::GridView* MakeGrid(QWidget* page, const char* name) {
  auto* grid = new widgets::GridView(page);
  grid->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid);
  grid->SetIndicatorVisible(true);
  grid->SetRowHeight(22);
  widgets::ViewOptions options = grid->Options();
  options.editing = false;
  grid->SetOptions(options);
  return grid;
}

// The characters of a caption one below the other, for the narrow page buttons.
QString Upright(const QString& caption) { return caption.split(QString(), Qt::SkipEmptyParts).join(u'\n'); }

}  // namespace

QStringList FormulaOperands(const QString& formula) {
  QString text = formula;
  text.remove(u'(').remove(u')');
  QStringList operands;
  QString operand;
  for (const QChar c : text) {
    if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
      operands << operand.trimmed();
      operand.clear();
    } else {
      operand += c;
    }
  }
  operands << operand.trimmed();
  return operands;
}

bool FindUndefinedOperand(const QString& formula, const QSet<QString>& upperCaseNames, QString& operand) {
  for (const QString& each : FormulaOperands(formula)) {
    if (IsNonZeroText(each) || upperCaseNames.contains(each.toUpper())) continue;
    operand = each;
    return true;
  }
  return false;
}

TfmGSCom::TfmGSCom(QWidget* parent) : TfmBaseForm(parent), kmtList(std::make_unique<db::MemTable>()) {
  setObjectName(QStringLiteral("TfmGSCom"));
  setWindowTitle(QStringLiteral("公式编辑"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(954, 508);

  moGS = new QPlainTextEdit(this);
  moGS->setObjectName(QStringLiteral("moGS"));
  moGS->setGeometry(8, 8, 560, 454);

  lblOperators = new QLabel(QStringLiteral("操作符"), this);
  lblOperators->setObjectName(QStringLiteral("lblOperators"));
  lblOperators->setGeometry(578, 8, 60, 25);
  btnAdd = MakeButton(this, "btnAdd", QStringLiteral("+"), QRect(640, 8, 44, 25));
  btnSub = MakeButton(this, "btnSub", QStringLiteral("-"), QRect(690, 8, 44, 25));
  btnMul = MakeButton(this, "btnMul", QStringLiteral("*"), QRect(740, 8, 44, 25));
  btnDiv = MakeButton(this, "btnDiv", QStringLiteral("/"), QRect(790, 8, 44, 25));
  btnClear = MakeButton(this, "btnClear", QStringLiteral("清除"), QRect(840, 8, 60, 25));
  for (QPushButton* op : {btnAdd, btnSub, btnMul, btnDiv})
    connect(op, &QPushButton::clicked, this, [this, op] { AppendText(op->text()); });
  connect(btnClear, &QPushButton::clicked, moGS, &QPlainTextEdit::clear);

  btnVarPage = MakeButton(this, "btnVarPage", QString(), QRect(578, 42, 28, 110));
  btnCodePage = MakeButton(this, "btnCodePage", QString(), QRect(578, 156, 28, 110));
  pcList = new QStackedWidget(this);
  pcList->setObjectName(QStringLiteral("pcList"));
  pcList->setGeometry(610, 42, 336, 420);
  tsVar = new QWidget(pcList);
  tsVar->setObjectName(QStringLiteral("tsVar"));
  tsCode = new QWidget(pcList);
  tsCode->setObjectName(QStringLiteral("tsCode"));
  pcList->addWidget(tsVar);
  pcList->addWidget(tsCode);
  connect(btnVarPage, &QPushButton::clicked, this, [this] { pcList->setCurrentWidget(tsVar); });
  connect(btnCodePage, &QPushButton::clicked, this, [this] { pcList->setCurrentWidget(tsCode); });

  qryList = CreateQuery(QStringLiteral("qryList"), -1);
  gdListView = MakeGrid(tsVar, "gdListView");
  gdListView->CreateColumn(QStringLiteral("gdListViewName"), QStringLiteral("费用变量"), QStringLiteral("Name"), 280);
  gdListView->SetDataSet(qryList);

  kmtList->SetName(QStringLiteral("kmtList"));
  kmtList->AddFieldDef(QStringLiteral("Code"), db::FieldType::Text, 100);
  kmtList->AddFieldDef(QStringLiteral("Name"), db::FieldType::Text, 200);
  kmtList->AddFieldDef(QStringLiteral("Label"), db::FieldType::Text, 100);
  kmtList->CreateDataSet();
  gdGS2View = MakeGrid(tsCode, "gdGS2View");
  gdGS2View->CreateColumn(QStringLiteral("gdGS2ViewName"), QStringLiteral("费用名称"), QStringLiteral("Name"), 180);
  gdGS2View->CreateColumn(QStringLiteral("gdGS2ViewLabel"), QStringLiteral("费用编号"), QStringLiteral("Label"), 100);
  gdGS2View->SetDataSet(kmtList.get());

  connect(gdListView, &widgets::GridView::CellDblClick, this,
          [this](int row, widgets::GridColumn*) { AppendRowValue(*gdListView, row, QStringLiteral("Name")); });
  connect(gdGS2View, &widgets::GridView::CellDblClick, this,
          [this](int row, widgets::GridColumn*) { AppendRowValue(*gdGS2View, row, QStringLiteral("Label")); });

  btnOK = MakeButton(this, "btnOK", QStringLiteral("确定"), QRect(705, 472, 75, 25));
  btnCancel = MakeButton(this, "btnCancel", QStringLiteral("取消"), QRect(788, 472, 75, 25));
  btnTest = MakeButton(this, "btnTest", QStringLiteral("测试"), QRect(871, 472, 75, 25));
  connect(btnOK, &QPushButton::clicked, this, &TfmGSCom::accept);
  connect(btnCancel, &QPushButton::clicked, this, &TfmGSCom::reject);
  connect(btnTest, &QPushButton::clicked, this, &TfmGSCom::TestFormula);
}

TfmGSCom::~TfmGSCom() {
  // The grids read the memory table while they go.
  SilenceViews();
  gdGS2View->SetDataSet(nullptr);
}

void TfmGSCom::showEvent(QShowEvent* event) {
  pcList->setCurrentWidget(tsVar);
  btnVarPage->setText(Upright(QStringLiteral("费用变量")));
  btnCodePage->setText(Upright(QStringLiteral("费用编号")));
  LoadVariables();
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
  TfmBaseForm::showEvent(event);
}

void TfmGSCom::LoadVariables() {
  variableNames_.clear();
  try {
    if (!PrepareQuery(qryList)) throw std::runtime_error("无法连接工程数据库");
    qryList->Close();
    qryList->SetSQL(QStringLiteral("Select * from GSComList Where IsType=0 and GroupCode Like :pattern"));
    qryList->SetParam(QStringLiteral("pattern"), QStringLiteral("%HTN|%"));
    qryList->Open();
  } catch (const std::exception& e) {
    ShowMessageBox(QString::fromUtf8(e.what()), 3);
    return;
  }
  const int name = qryList->FieldIndex(QStringLiteral("Name"));
  for (int row = 0; name >= 0 && row < qryList->RecordCount(); ++row)
    variableNames_.insert(VarToStrSafe(qryList->RowValue(row, name)).toUpper());
}

void TfmGSCom::LoadFeeCodes(const db::DataSet& feeRows) {
  feeCodes_.clear();
  kmtList->EmptyTable();
  const int name = feeRows.FieldIndex(QStringLiteral("Name"));
  const int code = feeRows.FieldIndex(QStringLiteral("Code"));
  for (int row = 0; row < feeRows.RecordCount(); ++row) {
    const QString codeText = code >= 0 ? VarToStrSafe(feeRows.RowValue(row, code)) : QString();
    kmtList->Append();
    kmtList->FieldByName(QStringLiteral("Name")).SetValue(name >= 0 ? feeRows.RowValue(row, name) : QVariant());
    kmtList->FieldByName(QStringLiteral("Label")).SetValue(codeText);
    kmtList->Post();
    feeCodes_.insert(codeText.toUpper());
  }
  kmtList->First();
}

void TfmGSCom::AppendText(const QString& text) {
  QTextCursor cursor = moGS->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  moGS->setTextCursor(cursor);
}

void TfmGSCom::AppendRowValue(const widgets::GridView& grid, int row, const QString& fieldName) {
  if (row >= 0 && row < grid.RowCount()) AppendText(VarToStrSafe(grid.Value(row, fieldName)));
}

bool TfmGSCom::TestFormula() {
  QSet<QString> names = variableNames_ + feeCodes_;
  names.insert(kRateWord);
  QString operand;
  if (FindUndefinedOperand(Formula(), names, operand)) {
    ShowMessageBox(QStringLiteral("公式验证失败:【") + operand + QStringLiteral("】未定义"), 1);
    return false;
  }
  ShowMessageBox(QStringLiteral("公式验证成功！"), 1);
  return true;
}

QString TfmGSCom::Formula() const { return moGS->toPlainText(); }

void TfmGSCom::SetFormula(const QString& formula) { moGS->setPlainText(formula); }

bool EditFeeFormula(const QString& formulaText, const db::DataSet& feeRows, const QString& context, QString& formula) {
  Q_UNUSED(context);
  formula = formulaText;
  return AskOnMainThread(
      [&] {
        TfmGSCom form(MainForm());
        form.SetFormula(formulaText);
        form.LoadFeeCodes(feeRows);
        if (widgets::Dialogs::ShowModal(form) != QDialog::Accepted) return 0;
        formula = form.Formula();
        return 1;
      },
      0);
}
