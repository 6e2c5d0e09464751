// The designer's form of "单元格属性": the data the cell shows ("单元格数据") and how its background
// picture sits ("背景图片"), the expression built and checked before OK closes the dialog.
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/ReportCell.h"
#include "report/engine/ReportControl.h"
#include "report/formula/CellExpression.h"
#include "report/formula/Parser.h"
#include "report/windows/CellForm.h"
#include "report/windows/CellVariables.h"
#include "report/windows/DataSources.h"
#include "report/windows/DialogUnits.h"
#include "report/windows/PaletteList.h"

namespace {

// Private drag format shared by two places: TVariableList puts it on a drag, and
// TCellFrm::eventFilter tests for it on the memo. Text dragged in from elsewhere lacks it and is
// refused.
const QString kVariableMime = QStringLiteral("application/x-qvcost-cell-variable");
const QString kAutoNumber = QStringLiteral("自动编号");

// The variable list starts a drag of the chosen name when the mouse moves with its button down.
class TVariableList : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressed_ = event->position().toPoint();
    QComboBox::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // Both points are in the widget's own coordinates. The distance is horizontal plus vertical
    // travel: with a start distance of 10, moving 6 right and 4 down starts a drag, while 5 and 4
    // does not.
    if ((event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressed_).manhattanLength() >= QApplication::startDragDistance()) {
      // The drag takes ownership of the mime data and Qt disposes of the drag object itself, so
      // neither is deleted here. The name carried is not read at the drop: DropVariable takes the
      // list's current text, and the format alone identifies the drag.
      auto* data = new QMimeData;
      data->setData(kVariableMime, currentText().toUtf8());
      auto* drag = new QDrag(this);
      drag->setMimeData(data);
      drag->exec(Qt::CopyAction);
      return;
    }
    QComboBox::mouseMoveEvent(event);
  }

 private:
  QPoint pressed_;
};

// "列类型" as a value's project-setting references were made: "打印名称列" when the first of them
// names the print-name column.
bool PrintNameColumnOf(const QString& body) {
  qsizetype at = 0;
  while ((at = body.indexOf(report::kReferenceStart, at)) >= 0) {
    const qsizetype end = body.indexOf(report::kReferenceEnd, at);
    if (end < 0) break;
    // Takes the reference with its start and end marks included: marks at 5 and 20 give mid(5,
    // 16).
    const std::optional<report::VariableReference> reference = report::ParseVariableReference(body.mid(at, end - at + 1));
    // The first reference whose code starts with "004" decides, whatever follows it; references
    // with other codes are passed over. Characters 6 to 8 tell the column: "004001004" gives true,
    // "004001002" gives false.
    if (reference && reference->code.startsWith(QStringLiteral("004"))) return reference->code.mid(6, 3) == u"004";
    at = end + 1;
  }
  return false;
}

}  // namespace

// Must run before LoadDesignerCell, which uses these widgets without testing them for null. The
// signals are connected at the end, once every widget a handler touches exists.
void TCellFrm::BuildDesignerTabs() {
  cacleMath = std::make_unique<TMathParser>();

  // "单元格数据"
  auto* dataPage = new QWidget;
  cbox_Var = new TVariableList(dataPage);
  cbox_Var->setObjectName(QStringLiteral("cbox_Var"));
  cbox_Var->setMinimumWidth(200);
  cbox_varInfo = new QComboBox(dataPage);
  cbox_varInfo->setObjectName(QStringLiteral("cbox_varInfo"));
  // Holds the variables' codes, row for row with the names in cbox_Var. It is in no layout;
  // VariableChosen moves its index along with the visible list.
  cbox_varInfo->hide();
  gupbox_sx = new QGroupBox(QStringLiteral("自动变量属性"), dataPage);
  gupbox_sx->setObjectName(QStringLiteral("gupbox_sx"));
  edt_bhgs = new QLineEdit(QStringLiteral("##"), gupbox_sx);
  edt_bhgs->setObjectName(QStringLiteral("edt_bhgs"));
  edt_kssz = new QLineEdit(QStringLiteral("1"), gupbox_sx);
  edt_kssz->setObjectName(QStringLiteral("edt_kssz"));
  auto* autoGrid = new QGridLayout(gupbox_sx);
  autoGrid->addWidget(new QLabel(QStringLiteral("编号ID格式"), gupbox_sx), 0, 0);
  autoGrid->addWidget(edt_bhgs, 0, 1);
  autoGrid->addWidget(new QLabel(QStringLiteral("开始数字"), gupbox_sx), 0, 2);
  autoGrid->addWidget(edt_kssz, 0, 3);
  gupbox_sx->hide();
  rgipbox_l = new QGroupBox(QStringLiteral("列类型"), dataPage);
  rgipbox_l->setObjectName(QStringLiteral("rgipbox_l"));
  ColumnKind[0] = new QRadioButton(QStringLiteral("数据内容列"), rgipbox_l);
  ColumnKind[1] = new QRadioButton(QStringLiteral("打印名称列"), rgipbox_l);
  ColumnKind[0]->setChecked(true);
  auto* kindRow = new QHBoxLayout(rgipbox_l);
  kindRow->addWidget(ColumnKind[0]);
  kindRow->addWidget(ColumnKind[1]);
  rgipbox_l->hide();
  Memo_express = new QPlainTextEdit(dataPage);
  Memo_express->setObjectName(QStringLiteral("Memo_express"));
  Memo_express->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_express->setAcceptDrops(true);
  // The filter goes on the viewport because a QPlainTextEdit is a scroll area: drag and drop
  // events reach its viewport, not the edit itself.
  Memo_express->viewport()->installEventFilter(this);
  btn_ok = new QPushButton(QStringLiteral("测试[&T]"), dataPage);
  btn_ok->setObjectName(QStringLiteral("btn_ok"));
  // Push buttons in a QDialog are auto-default, so without this Enter could press the button
  // instead of the dialog's default one. The clear and operator buttons need the same.
  btn_ok->setAutoDefault(false);
  btn_cancel = new QPushButton(QStringLiteral("取消[&C]"), dataPage);
  btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
  btn_cancel->setAutoDefault(false);
  GroupBox1 = new QGroupBox(QStringLiteral("运算符号"), dataPage);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* operators = new QHBoxLayout(GroupBox1);
  const QStringList captions = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                                QStringLiteral("("), QStringLiteral(")"), QStringLiteral("[连接]"), QStringLiteral("[换行]")};
  for (int i = 0; i < 8; ++i) {
    OperatorButton[i] = new QPushButton(captions[i], GroupBox1);
    OperatorButton[i]->setObjectName(QStringLiteral("btnOperator%1").arg(i + 1));
    OperatorButton[i]->setAutoDefault(false);
    // Without focus of its own, a clicked operator button leaves the keyboard in the memo.
    OperatorButton[i]->setFocusPolicy(Qt::NoFocus);
    OperatorButton[i]->setMinimumWidth(i < 6 ? 30 : 56);
    operators->addWidget(OperatorButton[i]);
    // The caption is copied into the lambda, since the list of captions is gone when this method
    // returns.
    connect(OperatorButton[i], &QPushButton::clicked, this, [this, caption = captions[i]] { OperatorClicked(caption); });
  }
  edtid = new QLineEdit(QStringLiteral("01"), GroupBox1);
  edtid->setObjectName(QStringLiteral("edtid"));
  edtid->setReadOnly(true);
  edtid->setFrame(false);
  edtid->hide();
  operators->addWidget(edtid);
  operators->addStretch();

  auto* dataLayout = new QGridLayout(dataPage);
  dataLayout->addWidget(new QLabel(QStringLiteral("变量"), dataPage), 0, 0);
  dataLayout->addWidget(cbox_Var, 0, 1);
  dataLayout->addWidget(gupbox_sx, 1, 0, 1, 3);
  dataLayout->addWidget(rgipbox_l, 2, 0, 1, 3);
  dataLayout->addWidget(new QLabel(QStringLiteral("表达式"), dataPage), 3, 0, Qt::AlignTop);
  dataLayout->addWidget(Memo_express, 3, 1, 2, 1);
  dataLayout->addWidget(btn_ok, 3, 2);
  dataLayout->addWidget(btn_cancel, 4, 2, Qt::AlignTop);
  dataLayout->addWidget(GroupBox1, 5, 0, 1, 3);
  dataLayout->setColumnStretch(1, 1);
  PageControl1->addTab(dataPage, QStringLiteral("单元格数据"));

  // "背景图片"
  auto* picturePage = new QWidget;
  const auto list = [picturePage](const QString& name, const QStringList& items) {
    auto* box = new QComboBox(picturePage);
    box->setObjectName(name);
    box->addItems(items);
    return box;
  };
  ImageHAlign = list(QStringLiteral("ImageHAlign"), {QStringLiteral("左对齐"), QStringLiteral("居中对齐"), QStringLiteral("右对齐")});
  ImageVAlign = list(QStringLiteral("ImageVAlign"), {QStringLiteral("上对齐"), QStringLiteral("居中对齐"), QStringLiteral("下对齐")});
  ImageDisplayMode = list(QStringLiteral("ImageDisplayMode"),
                          {QStringLiteral("缺省方式"), QStringLiteral("填满整个单元格"), QStringLiteral("按比例缩放")});
  auto* pictureGrid = new QGridLayout(picturePage);
  pictureGrid->addWidget(new QLabel(QStringLiteral("水平对齐方式"), picturePage), 0, 0);
  pictureGrid->addWidget(ImageHAlign, 0, 1);
  pictureGrid->addWidget(new QLabel(QStringLiteral("垂直对齐方式"), picturePage), 1, 0);
  pictureGrid->addWidget(ImageVAlign, 1, 1);
  pictureGrid->addWidget(new QLabel(QStringLiteral("显示方式"), picturePage), 2, 0);
  pictureGrid->addWidget(ImageDisplayMode, 2, 1);
  pictureGrid->setRowStretch(3, 1);
  pictureGrid->setColumnStretch(2, 1);
  PageControl1->addTab(picturePage, QStringLiteral("背景图片"));

  connect(cbox_Var, &QComboBox::currentIndexChanged, this, &TCellFrm::VariableChosen);
  connect(btn_ok, &QPushButton::clicked, this, &TCellFrm::TestClicked);
  connect(btn_cancel, &QPushButton::clicked, this, &TCellFrm::ClearClicked);
  for (QLineEdit* box : {edt_bhgs, edt_kssz}) box->installEventFilter(this);
  // On leaving the box or pressing Enter, a blank format, spaces included, goes back to "##"; the
  // start number below goes back to "1" in the same way. These are also the values
  // LoadDesignerCell begins with.
  connect(edt_bhgs, &QLineEdit::editingFinished, this, [this] {
    if (edt_bhgs->text().trimmed().isEmpty()) edt_bhgs->setText(QStringLiteral("##"));
  });
  connect(edt_kssz, &QLineEdit::editingFinished, this, [this] {
    if (edt_kssz->text().trimmed().isEmpty()) edt_kssz->setText(QStringLiteral("1"));
  });
}

// Cell must be set before the call. The steps depend on each other: the variable list is filled
// before the cell's value is looked up in it, and the opening choice is taken last, from the
// finished controls.
void TCellFrm::LoadDesignerCell() {
  loading_ = true;
  const TReportCell& cell = *Cell;
  // For a cell merged into another, the picture placement is read from the owner. Font, colours,
  // alignment, borders and margin are read from the cell itself.
  const TReportCell& owner = cell.FOwnerCell ? *cell.FOwnerCell : cell;
  {
    const QString face = paint::FaceName(cell.FLogFont);
    ComboBox1->clear();
    ComboBox1->addItems(widgets::FontFaceNames());
    // The match ignores case. A face that is not installed under its "_GB2312" name is tried again
    // without that suffix: "仿宋_GB2312" is looked up as "仿宋". With no match the index is -1, so no
    // face is chosen, and the user is warned.
    int at = ComboBox1->findText(face, Qt::MatchFixedString);
    if (at < 0 && face.contains(QStringLiteral("_GB2312")))
      at = ComboBox1->findText(face.left(face.indexOf(QStringLiteral("_GB2312"))), Qt::MatchFixedString);
    ComboBox1->setCurrentIndex(at);
    if (at < 0)
      widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("警告"),
                                    QStringLiteral("单元格字体[") + face + QStringLiteral("]在操作系统中不存在！"),
                                    QMessageBox::Ok);
  }
  const QString size = report::PointToFontSize(report::CellFontPoints(cell.FFontSize, cell.FLogFont.lfHeight));
  const int item = ComboBox2->findText(size);
  ComboBox2->setCurrentIndex(item);
  if (item < 0) ComboBox2->setEditText(size);
  ComboBox3->setCurrentIndex(report::FontStyleIndex(cell.FLogFont.lfWeight, cell.FLogFont.lfItalic != 0));
  const int text = report::ColorToInt(cell.FTextColor);
  // Only indexes 0 to 15 can be selected as a text colour; 16 or more becomes -1. ChosenSettings
  // leaves the text colour alone for a negative index, so opening the dialog and pressing OK does
  // not recolour such a cell.
  ComboBox4->setCurrentIndex(text < 16 ? text : -1);
  ComboBox5->setCurrentIndex(report::ColorToInt(cell.FBackGroundColor));
  // The clamp keeps a stored value outside 0 to 2 from indexing another group's buttons. Buttons 0
  // to 2 are horizontal and 3 to 5 vertical, so a vertical alignment of 1 checks SpeedButton[4],
  // and a stored 7 counts as 2.
  SpeedButton[std::clamp(cell.FHorzAlign, 0, 2)]->setChecked(true);
  SpeedButton[3 + std::clamp(cell.FVertAlign, 0, 2)]->setChecked(true);
  const double widths[4] = {cell.FLeftLineWidthEx, cell.FTopLineWidthEx, cell.FRightLineWidthEx, cell.FBottomLineWidthEx};
  const bool lines[4] = {cell.FLeftLine, cell.FTopLine, cell.FRightLine, cell.FBottomLine};
  // Left, top, right, bottom, the order of the arrays in TCellChoice; the border buttons start at
  // SpeedButton[6].
  for (int i = 0; i < 4; ++i) {
    SpinEdit[i]->setValue(widths[i]);
    SpeedButton[6 + i]->setChecked(lines[i]);
  }
  SpinEdit5->setValue(cell.FLeftMargin);
  ImageHAlign->setCurrentIndex(std::clamp(owner.FBackImage.FHAlign, 0, 2));
  ImageVAlign->setCurrentIndex(std::clamp(owner.FBackImage.FVAlign, 0, 2));
  ImageDisplayMode->setCurrentIndex(std::clamp(owner.FBackImage.FDisplayMode, 0, 2));
  loading_ = false;
  DrawFontPreview();
  DrawLinePreview();

  const QString dataSource = cell.Control() ? cell.Control()->FDataSource : QString();
  G_sourcename = report::DataSourceName(dataSource);
  G_sourceindex = report::DataSourceIndex(dataSource).value_or(-1);
  G_strExpress.clear();
  Variables = report::LoadVariables(folder_, dataSource, this);
  {
    // Clearing and filling a combo box changes its current index, the first item added becoming
    // current. The blockers keep VariableChosen from running while the two lists are out of step.
    const QSignalBlocker blockVar(cbox_Var);
    const QSignalBlocker blockInfo(cbox_varInfo);
    cbox_Var->clear();
    cbox_varInfo->clear();
    cbox_Var->addItems(Variables.names);
    cbox_varInfo->addItems(Variables.codes);
  }
  rgipbox_l->setVisible(G_sourcename.contains(QStringLiteral("工程设置")));
  edt_bhgs->setText(QStringLiteral("##"));
  edt_kssz->setText(QStringLiteral("1"));

  // The value's shown text is a variable of the list, or what the memo holds.
  const std::optional<report::CellExpression> value = report::SplitCellExpression(cell.FCellValue);
  const QString shown = value ? value->shown : cell.FCellValue;
  // An empty text is never looked up, so a list entry with an empty name cannot be taken for the
  // cell's variable.
  const int variable = shown.isEmpty() ? -1 : int(Variables.names.indexOf(shown));
  Memo_express->clear();
  {
    const QSignalBlocker block(cbox_Var);
    cbox_Var->setCurrentIndex(variable);
  }
  // Called directly with the signal blocked above, because setting an index that is already
  // current emits nothing. This way the panels are set up exactly once, also for -1.
  VariableChosen(variable);
  if (variable < 0) {
    QString memo = shown;
    // The stored joiners are shown as the captions of the operator buttons: "A&&B" appears as
    // "A[连接]B", and "#13#10" as "[换行]".
    memo.replace(QStringLiteral("&&"), QStringLiteral("[连接]"), Qt::CaseInsensitive);
    memo.replace(QStringLiteral("#13#10"), QStringLiteral("[换行]"), Qt::CaseInsensitive);
    Memo_express->setPlainText(memo);
  } else if (shown.compare(kAutoNumber, Qt::CaseInsensitive) == 0 && value) {
    // The format sits between the two marks, after three leading characters that are dropped; the
    // start number is what follows the second mark, less the last character. With marks at 10 and
    // 16, mid(11, 5) might be "abc##", which leaves "##". If either mark is absent, the "##" and
    // "1" set earlier stay.
    const qsizetype code = value->body.indexOf(report::kCodeSeparator);
    const qsizetype start = value->body.indexOf(report::kNumberStart, code + 1);
    if (code >= 0 && start > code) {
      edt_bhgs->setText(value->body.mid(code + 1, start - code - 1).mid(3));
      QString number = value->body.mid(start + 1);
      number.chop(1);
      edt_kssz->setText(number);
    }
    ShowNumberPreview();
  }
  ColumnKind[value && PrintNameColumnOf(value->body) ? 1 : 0]->setChecked(true);
  // What OK would give with nothing touched: the measure of what the user changed.
  opened_ = Choice();
  // The expression is rebuilt from the controls and not copied from the cell's value, so a value
  // the builder would write differently does not count as a change by the user. If it cannot be
  // built, this is empty and no message is shown.
  opened_.expression = BuildFromControls().expression;
}

void TCellFrm::VariableChosen(int index) {
  {
    const QSignalBlocker block(cbox_varInfo);
    cbox_varInfo->setCurrentIndex(index);
  }
  // For index -1 the item text is empty, so this is false. The automatic number needs no
  // operators: its operator buttons give way to the preview box in the same group, whose title
  // changes with them.
  const bool number = cbox_Var->itemText(index).compare(kAutoNumber, Qt::CaseInsensitive) == 0 && index >= 0;
  gupbox_sx->setVisible(number);
  GroupBox1->setTitle(number ? QStringLiteral("预览") : QStringLiteral("运算符号"));
  edtid->setVisible(number);
  for (QPushButton* button : OperatorButton) button->setVisible(!number);
  if (number) ShowNumberPreview();
}

// Replaces the memo's selection, or inserts at the caret, and leaves the new text selected. With
// the caret at 3, "[连接]" has four characters and ends up selected from 3 to 7, so clicking another
// operator next replaces it instead of adding to it.
void TCellFrm::OperatorClicked(const QString& caption) {
  QTextCursor cursor = Memo_express->textCursor();
  // Read before the insertion, which moves the cursor past the new text.
  const int start = cursor.selectionStart();
  cursor.insertText(caption);
  cursor.setPosition(start);
  cursor.setPosition(start + int(caption.size()), QTextCursor::KeepAnchor);
  Memo_express->setTextCursor(cursor);
  Memo_express->setFocus();
}

void TCellFrm::DropVariable() {
  QTextCursor cursor = Memo_express->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(cbox_Var->currentText());
  Memo_express->setTextCursor(cursor);
}

void TCellFrm::ShowNumberPreview() {
  // Joins the boxes as format, mark and start number, the order in which LoadDesignerCell finds
  // them in a stored value.
  edtid->setText(report::FormatAutoNumber(edt_bhgs->text() + report::kNumberStart + edt_kssz->text(), 0));
}

// Returning true ends the event here, so the watched widget never sees it; anything not handled
// goes on to QDialog.
bool TCellFrm::eventFilter(QObject* watched, QEvent* event) {
  // Memo_express is null in the preview's form, so it is tested before its viewport is asked for.
  if (Memo_express && watched == Memo_express->viewport()) {
    const auto type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
      // Drag-enter and drag-move events derive from QDropEvent, so the one cast fits all three
      // types.
      auto* drop = static_cast<QDropEvent*>(event);
      // Only a drag of the variable list is taken, and it goes to the end of the text.
      if (!drop->mimeData()->hasFormat(kVariableMime)) {
        drop->ignore();
        return true;
      }
      // Enter and move have to be accepted as well, or Qt would not deliver the drop.
      drop->acceptProposedAction();
      if (type == QEvent::Drop) DropVariable();
      return true;
    }
  }
  if (watched == edt_bhgs || watched == edt_kssz) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const QString typed = key->text();
      if (watched == edt_bhgs && typed == QStringLiteral("#")) {
        // The "#" characters stay one run.
        const QString text = edt_bhgs->text();
        // A further "#" is let through only when there is none yet or the text ends in one: "A##"
        // can grow to "A###", but in "##-" the key is swallowed. The caret's position plays no
        // part.
        if (text.contains(u'#') && !text.endsWith(u'#')) return true;
      }
      if (watched == edt_kssz && !typed.isEmpty() && key->key() != Qt::Key_Backspace &&
          !(typed.size() == 1 && typed[0] >= u'0' && typed[0] <= u'9') && typed[0].isPrint())
        return true;
    } else if (event->type() == QEvent::KeyRelease) {
      // Done on release because the filter sees a key press before the box does, when its text is
      // still the old one.
      ShowNumberPreview();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TCellFrm::ShowExpressionBox(const QString& text) {
  widgets::Dialogs::ExecMessage(this, QMessageBox::Information, QStringLiteral("表达式"), text, QMessageBox::Ok);
}

// A variable index of 0 counts as none chosen, just like -1; TestClicked and OkClicked apply the
// same test. The result then has an empty expression.
report::TBuiltExpression TCellFrm::BuildFromControls() {
  // Nothing to build: the cells are to show no data.
  if (Memo_express->toPlainText().trimmed().isEmpty() && cbox_Var->currentIndex() <= 0) return {};
  // The builder gets the number settings and the column kind through Variables, so they are copied
  // from the controls before each build.
  Variables.numberFormat = edt_bhgs->text();
  Variables.numberStart = edt_kssz->text();
  Variables.printNameColumn = ColumnKind[1]->isChecked();
  return report::BuildCellExpression(Variables, Memo_express->toPlainText(), cbox_Var->currentText(), *cacleMath);
}

bool TCellFrm::BuildExpression() {
  const report::TBuiltExpression built = BuildFromControls();
  // An empty expression is taken as failure. Having nothing to build also comes back empty, so
  // callers rule that case out first. On failure G_strExpress keeps its former value.
  if (built.expression.isEmpty()) {
    ShowExpressionBox(built.error);
    return false;
  }
  G_strExpress = built.expression;
  return true;
}

void TCellFrm::TestClicked() {
  // No text and no variable is a valid state, meaning no data, and is reported as correct without
  // calling the builder.
  if (Memo_express->toPlainText().trimmed().isEmpty() && cbox_Var->currentIndex() <= 0) {
    G_strExpress.clear();
    ShowExpressionBox(QStringLiteral("表达式正确"));
    return;
  }
  if (BuildExpression()) ShowExpressionBox(QStringLiteral("表达式正确"));
  else G_strExpress.clear();
}

void TCellFrm::ClearClicked() {
  G_strExpress.clear();
  Memo_express->clear();
}

void TCellFrm::OkClicked() {
  const bool memo = !Memo_express->toPlainText().trimmed().isEmpty();
  if (memo || cbox_Var->currentIndex() > 0) {
    // The build comes before the memo is cleared, because it reads the memo's text; on failure
    // that text stays for the user to correct. After success the result is held in G_strExpress.
    if (!BuildExpression()) return;
    Memo_express->clear();
  } else {
    G_strExpress.clear();
  }
  // Set before accept(), which closes the dialog.
  RsltOk = true;
  accept();
}

namespace {

// What the designer's choice sets on one cell, in the control's own terms.
struct TCellSettings {
  paint::LOGFONTW font;
  double points = 0;
  unsigned textColor = 0;
  unsigned backColor = 0;
  int image[3] = {};  // horizontal, vertical, display mode
  int horzAlign = 0;
  int vertAlign = 0;
  int leftMargin = 0;
  QString value;
  bool lines[4] = {};
  double widths[4] = {};
};

// The control's operations, each over the selected cells.
enum TCellGroup { kFont = 1, kColors = 2, kImage = 4, kAlign = 8, kMargin = 16, kValue = 32, kLines = 64, kAll = 127 };

// A cell's own settings: what the control keeps on the owner of a merged cell from the owner.
TCellSettings SettingsOf(const TReportCell& cell) {
  // Font, margin, picture placement and borders come from the owner of a merged cell; colours,
  // alignment and value come from the cell itself. For an unmerged cell both are the same object.
  const TReportCell& owner = cell.FOwnerCell ? *cell.FOwnerCell : cell;
  TCellSettings s;
  s.font = owner.FLogFont;
  s.points = owner.FFontSize;
  s.textColor = cell.FTextColor;
  s.backColor = cell.FBackGroundColor;
  s.image[0] = owner.FBackImage.FHAlign;
  s.image[1] = owner.FBackImage.FVAlign;
  s.image[2] = owner.FBackImage.FDisplayMode;
  s.horzAlign = cell.FHorzAlign;
  s.vertAlign = cell.FVertAlign;
  s.leftMargin = owner.FLeftMargin;
  s.value = cell.FCellValue;
  const bool lines[4] = {owner.FLeftLine, owner.FTopLine, owner.FRightLine, owner.FBottomLine};
  const double widths[4] = {owner.FLeftLineWidthEx, owner.FTopLineWidthEx, owner.FRightLineWidthEx,
                            owner.FBottomLineWidthEx};
  for (int i = 0; i < 4; ++i) {
    s.lines[i] = lines[i];
    s.widths[i] = widths[i];
  }
  return s;
}

// The groups in which choice differs from what the dialog opened with.
int ChangedGroups(const TCellChoice& choice, const TCellChoice& opened) {
  int groups = 0;
  // One differing member marks its whole group, since the control sets a group in one call.
  // Changing just the size marks the font group, and ChosenSettings then fills in each cell's own
  // face and style.
  if (choice.faceName != opened.faceName || choice.sizeText != opened.sizeText || choice.styleIndex != opened.styleIndex)
    groups |= kFont;
  if (choice.textColorIndex != opened.textColorIndex || choice.backColorIndex != opened.backColorIndex) groups |= kColors;
  if (choice.imageHAlign != opened.imageHAlign || choice.imageVAlign != opened.imageVAlign ||
      choice.imageDisplayMode != opened.imageDisplayMode)
    groups |= kImage;
  if (choice.horzAlign != opened.horzAlign || choice.vertAlign != opened.vertAlign) groups |= kAlign;
  if (choice.leftMargin != opened.leftMargin) groups |= kMargin;
  if (choice.expression != opened.expression) groups |= kValue;
  // The widths are compared exactly, so any difference in one side's width or line marks all four
  // borders for setting.
  for (int i = 0; i < 4; ++i)
    if (choice.lines[i] != opened.lines[i] || choice.widths[i] != opened.widths[i]) groups |= kLines;
  return groups;
}

// The cell's settings with what the choice sets in place of its own: all of it, or only what
// changed since the dialog opened.
TCellSettings ChosenSettings(const TReportCell& cell, const TCellChoice& choice, const TCellChoice* opened,
                             double points, int height) {
  TCellSettings s = SettingsOf(cell);
  // True for every member when opened is null, which is how the current cell is handled; otherwise
  // true only for a member the user changed.
  const auto take = [&](auto TCellChoice::*member) { return !opened || choice.*member != opened->*member; };
  // The current cell starts from its own font, the one the dialog was loaded from, not its
  // owner's. Whatever the dialog does not offer in the font carries over from there.
  if (!opened) s.font = cell.FLogFont;
  if (!choice.faceName.isEmpty() && take(&TCellChoice::faceName)) paint::SetFaceName(s.font, choice.faceName);
  // Height and points are two forms of one size and are replaced together. If the user left the
  // size alone, a selected cell of another size keeps both of its own.
  if (take(&TCellChoice::sizeText)) {
    s.font.lfHeight = height;
    s.points = points;
  }
  if (take(&TCellChoice::styleIndex)) {
    s.font.lfWeight = report::FontStyleWeight(choice.styleIndex);
    s.font.lfItalic = report::FontStyleItalic(choice.styleIndex) ? 1 : 0;
  }
  // A text colour the palette lacks is chosen by no one: each cell keeps its own.
  if (choice.textColorIndex >= 0 && take(&TCellChoice::textColorIndex))
    s.textColor = report::IntToColor(choice.textColorIndex);
  if (take(&TCellChoice::backColorIndex)) s.backColor = report::IntToColor(choice.backColorIndex);
  if (take(&TCellChoice::imageHAlign)) s.image[0] = choice.imageHAlign;
  if (take(&TCellChoice::imageVAlign)) s.image[1] = choice.imageVAlign;
  if (take(&TCellChoice::imageDisplayMode)) s.image[2] = choice.imageDisplayMode;
  if (take(&TCellChoice::horzAlign)) s.horzAlign = choice.horzAlign;
  if (take(&TCellChoice::vertAlign)) s.vertAlign = choice.vertAlign;
  if (take(&TCellChoice::leftMargin)) s.leftMargin = choice.leftMargin;
  if (take(&TCellChoice::expression)) s.value = choice.expression;
  // Each side is judged alone, and its line apart from its width: switching off the left line
  // leaves a cell's other three sides, and its left width, as they were.
  for (int i = 0; i < 4; ++i) {
    if (!opened || choice.lines[i] != opened->lines[i]) s.lines[i] = choice.lines[i];
    if (!opened || choice.widths[i] != opened->widths[i]) s.widths[i] = choice.widths[i];
  }
  return s;
}

// The designer's order: font, colours, picture placement, alignment, margin, value, borders.
void ApplySettings(TReportControl& control, const TCellSettings& s, int groups) {
  // Every call acts on all cells in FSelectCells, so the settings must belong to the cells
  // selected at that moment. The margin has to follow the font, or the font's margin would replace
  // it.
  if (groups & kFont) control.SetCellFont(s.font, s.points);
  if (groups & kColors) control.SetCellColor(s.textColor, s.backColor);
  if (groups & kImage) control.SetCellImage(s.image[0], s.image[1], s.image[2]);
  if (groups & kAlign) control.SetCellAlign(s.horzAlign, s.vertAlign);
  if (groups & kMargin) control.SetCellLeftMargin(s.leftMargin);
  if (groups & kValue) control.SetCellValue(s.value);
  if (groups & kLines)
    control.SetCellLines(s.lines[0], s.lines[1], s.lines[2], s.lines[3], s.widths[0], s.widths[1], s.widths[2],
                         s.widths[3]);
}

}  // namespace

void ApplyDesignerCellChoice(TReportControl& control, const TReportCell& cell, const TCellChoice& choice,
                             const TCellChoice& opened) {
  // The size first: a text that is no size changes no cell.
  const double points = report::FontSizeToPoint(choice.sizeText);
  const int height = report::FontSizeToHeight(choice.sizeText);
  // A new font gives a cell the margin of its font: the others get their own back.
  int changed = ChangedGroups(choice, opened);
  // A change of size alone gives kFont, 1, which becomes 17 with kMargin. ChosenSettings then
  // supplies each cell's former margin, or the new one if the user changed that too.
  if (changed & kFont) changed |= kMargin;
  // The control's operations act on the selected cells: one cell at a time here, since the
  // current cell takes the whole choice and the others only what the user changed.
  const QList<TReportCell*> selected = control.FSelectCells;
  // Puts the whole selection back even if one of the control's operations throws. It is declared
  // after the list it refers to, so it is destroyed first.
  struct Restore {
    TReportControl& control;
    const QList<TReportCell*>& selected;
    ~Restore() { control.FSelectCells = selected; }
  } restore{control, selected};
  for (TReportCell* target : selected) {
    // The current cell is recognised by address, so it takes the whole choice only if it is among
    // the selected cells.
    const bool current = target == &cell;
    if (!current && !changed) continue;
    const TCellSettings settings = ChosenSettings(*target, choice, current ? nullptr : &opened, points, height);
    control.FSelectCells = {target};
    ApplySettings(control, settings, current ? kAll : changed);
  }
  // The guard runs only when the function returns, which is after UpdateLines; restoring here lets
  // UpdateLines work with the full selection.
  control.FSelectCells = selected;
  control.UpdateLines();
}
