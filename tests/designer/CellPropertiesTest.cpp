// "单元格属性": the designer's cell dialog on the current cell and what its OK gives the cells.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include "report/engine/ReportControl.h"
#include "report/formula/CellExpression.h"
#include "report/windows/CellForm.h"
#include "report/windows/PaletteList.h"
#include "tests/designer/DesignerFixture.h"

namespace {

using designertest::DesignerTest;
using widgets::DialogAnswer;
using C = TDesignerCommand;

const QChar K3(0x0003), K4(0x0004);

class CellProperties : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    // The designer's folder, with the project-setting file beside it.
    const QString folder = Path(QStringLiteral("NREP"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("GCSZ"))));
    QFile ini(folder + QStringLiteral("/PrintDataSource.Ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[清单]\n名称=001001\n单价=000002\n数量=000003\n[工程设置]\n[系统变量]\n工程名称=000\n");
    ini.close();
    QFile settings(Path(QStringLiteral("GCSZ/repini.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[recordcount]\ncount=1\n[0]\nname=建设单位\nid=11\ntype=3\n[1]\nname=施工单位\nid=12\ntype=4\n");
    settings.close();
    window = std::make_unique<TMainFrm>(folder);
    ShowWith(designertest::WriteTemplate(Path(QStringLiteral("单元格.rpt"))));
    Control().SetDataSource(QStringLiteral("清单€0"));
    // A new data source cleared the values: the detail shows 名称 again.
    Select({{3, 0}});
    Control().SetCellValue(QStringLiteral("名称") + K3 + "000" + K4);
    Select({});
  }
  TReportControl& Control() const { return *window->RepCtl; }
  TCellFrm& Dialog() const { return *window->CellFrm; }
  TReportCell* CellAt(int line, int cell) const { return Control().FLineList[line]->FCells[cell]; }
  // The dialog opened on the cell as "单元格属性" opens it.
  void Open(int line, int cell) {
    Select({{line, cell}});
    Dialog().Cell = window->SelCell;
    Dialog().LoadCell();
  }
  // "单元格属性" with the dialog driven; OK pressed unless the driver returns false.
  void Run(const std::function<bool(TCellFrm&)>& drive, int okBoxes = 0) {
    hook.Push(DialogAnswer::Drive([drive](QDialog& dialog) {
      auto& cell = static_cast<TCellFrm&>(dialog);
      if (drive(cell)) cell.OkClicked();
      return cell.result();
    }));
    for (int i = 0; i < okBoxes; ++i) hook.Push(DialogAnswer::Result(QMessageBox::Ok));
    window->Action(C::CellProperties)->trigger();
  }
  QColor PreviewPixel(const QLabel* sample, int x, int y) const { return sample->pixmap().toImage().pixelColor(x, y); }
};

TEST_F(CellProperties, TheOpeningTable) {
  struct Case {
    const char* face;
    double points;
    QString face_shown;
    QString size_shown;
  };
  const Case cases[] = {{"宋体_GB2312", 10.5, "宋体", "五号"}, {"黑体", 11, "黑体", "11"}, {"宋体", 9, "宋体", "小五"}};
  for (const Case& c : cases) {
    TReportCell* cell = CellAt(2, 1);
    paint::SetFaceName(cell->FLogFont, QString::fromUtf8(c.face));
    cell->SetFontSize(c.points);
    Open(2, 1);
    EXPECT_EQ(Dialog().ComboBox1->currentText(), c.face_shown) << c.face;
    EXPECT_EQ(Dialog().ComboBox2->currentText(), c.size_shown) << c.points;
  }
  EXPECT_TRUE(hook.Requests().empty());

  paint::SetFaceName(CellAt(2, 1)->FLogFont, QStringLiteral("无此字体"));
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  Open(2, 1);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("单元格字体[无此字体]在操作系统中不存在！")});
  EXPECT_EQ(Dialog().ComboBox1->currentIndex(), -1);

  CellAt(2, 2)->FTextColor = 0x123456;
  CellAt(2, 2)->FBackGroundColor = 0x1FFFFFFF;
  CellAt(2, 2)->FLeftMargin = 8;
  Open(2, 2);
  EXPECT_EQ(Dialog().ComboBox4->currentIndex(), -1) << "a colour outside the palette";
  EXPECT_EQ(Dialog().ComboBox5->currentIndex(), 16) << "无";
  EXPECT_EQ(Dialog().SpinEdit5->value(), 5) << "the margin box keeps its range";
  EXPECT_EQ(PreviewPixel(Dialog().Image2, 92, 76), Dialog().palette().color(QPalette::Window)) << "无 in the window colour";
  EXPECT_EQ(Dialog().PageControl1->count(), 4);
  EXPECT_EQ(Dialog().PageControl1->tabText(2), QStringLiteral("单元格数据"));
  EXPECT_FALSE(Dialog().CheckBox1->isVisibleTo(&Dialog()));
}

TEST_F(CellProperties, OkAppliesEverythingInOrderAndABadSizeChangesNothing) {
  CellAt(2, 2)->FTextColor = 0x123456;
  Select({{2, 2}});
  Run([](TCellFrm& cell) {
    cell.ComboBox2->setEditText(QStringLiteral("小四号"));
    cell.ComboBox3->setCurrentIndex(3);
    cell.ComboBox5->setCurrentIndex(16);
    cell.SpinEdit5->setValue(4);
    cell.SpinEdit[1]->setValue(1.2);
    cell.SpeedButton[9]->setChecked(false);
    cell.ImageDisplayMode->setCurrentIndex(2);
    cell.SpeedButton[2]->setChecked(true);
    return true;
  });
  TReportCell* cell = CellAt(2, 2);
  EXPECT_EQ(cell->FFontSize, 12);
  EXPECT_EQ(cell->FLogFont.lfWeight, 700);
  EXPECT_TRUE(cell->FLogFont.lfItalic);
  EXPECT_EQ(cell->FTextColor, 0x123456u) << "a colour the palette lacks stays: no one chose another";
  EXPECT_EQ(cell->FBackGroundColor, 0x1FFFFFFFu);
  EXPECT_EQ(cell->FLeftMargin, 4);
  EXPECT_DOUBLE_EQ(cell->FTopLineWidthEx, 1.2);
  EXPECT_FALSE(cell->FBottomLine);
  EXPECT_EQ(cell->FBackImage.FDisplayMode, 2);
  EXPECT_EQ(cell->FHorzAlign, 2);
  EXPECT_EQ(window->FontSizeBox->currentText(), QStringLiteral("小四")) << "the tool bar shows the cell's size";

  const auto before = cell->FLogFont;
  Run(
      [](TCellFrm& cell) {
        cell.ComboBox2->setEditText(QStringLiteral("abc"));
        cell.SpinEdit5->setValue(1);
        return true;
      },
      1);
  EXPECT_EQ(hook.Requests().back().text, QStringLiteral("你输入的内容不是合法的整数值"));
  EXPECT_EQ(cell->FLeftMargin, 4) << "no cell changed";
  EXPECT_EQ(cell->FLogFont.lfHeight, before.lfHeight);
}

// A value of one variable: shown text, kind, the reference of name with code.
QString Bound(const QString& name, const QString& code) {
  return name + K3 + "000" + K4 + QChar(1) + name + QChar(0x14) + code + QChar(2);
}

TEST_F(CellProperties, TheOtherSelectedCellsTakeOnlyWhatWasChanged) {
  Select({{3, 1}});
  Control().SetCellValue(Bound(QStringLiteral("单价"), QStringLiteral("000000002")));
  Select({{3, 2}});
  Control().SetCellValue(Bound(QStringLiteral("数量"), QStringLiteral("000000003")));
  TReportCell* other = CellAt(3, 2);
  other->FHorzAlign = 2;
  other->FTextColor = 0x00FF00;  // lime, in the palette
  other->SetLeftMargin(3);
  other->SetRightLine(false);
  CellAt(3, 1)->FTextColor = 0x123456;  // the current cell's, outside the palette
  CellAt(3, 1)->SetLeftMargin(2);
  const double otherPoints = other->FFontSize;

  Select({{3, 1}, {3, 2}});
  Run([](TCellFrm& cell) {
    cell.ComboBox3->setCurrentIndex(2);  // 粗体, nothing else
    return true;
  });
  EXPECT_EQ(other->FCellValue, Bound(QStringLiteral("数量"), QStringLiteral("000000003"))) << "its own value";
  EXPECT_EQ(other->FLogFont.lfWeight, 700) << "what was changed";
  EXPECT_EQ(other->FFontSize, otherPoints);
  EXPECT_EQ(other->FHorzAlign, 2);
  EXPECT_EQ(other->FTextColor, 0x00FF00u);
  EXPECT_EQ(other->FLeftMargin, 3);
  EXPECT_FALSE(other->FRightLine);
  TReportCell* current = CellAt(3, 1);
  EXPECT_EQ(current->FCellValue, Bound(QStringLiteral("单价"), QStringLiteral("000000002")));
  EXPECT_EQ(current->FLogFont.lfWeight, 700);
  EXPECT_EQ(current->FTextColor, 0x123456u);

  // A change of the value and of the alignment goes to both.
  Select({{3, 1}, {3, 2}});
  Run([](TCellFrm& cell) {
    cell.cbox_Var->setCurrentIndex(cell.cbox_Var->findText(QStringLiteral("名称")));
    cell.SpeedButton[1]->setChecked(true);
    return true;
  });
  for (TReportCell* cell : {current, other}) {
    EXPECT_EQ(cell->FCellValue, Bound(QStringLiteral("名称"), QStringLiteral("000000001")));
    EXPECT_EQ(cell->FHorzAlign, 1);
  }
  EXPECT_EQ(other->FLeftMargin, 3);
}

// "列类型" shows how the cell's project-setting reference was made, so that OK with nothing
// touched gives the cell the value it had.
TEST_F(CellProperties, TheColumnKindFollowsTheCell) {
  Control().SetDataSource(QStringLiteral("工程设置€0"));
  const QString printName = Bound(QStringLiteral("施工单位"), QStringLiteral("00400000412"));
  const QString content = Bound(QStringLiteral("建设单位"), QStringLiteral("00400000311"));
  Select({{3, 0}});
  Control().SetCellValue(printName);
  Select({{3, 1}});
  Control().SetCellValue(content);

  Open(3, 0);
  EXPECT_FALSE(Dialog().rgipbox_l->isHidden());
  EXPECT_TRUE(Dialog().ColumnKind[1]->isChecked()) << "打印名称列";
  Open(3, 1);
  EXPECT_TRUE(Dialog().ColumnKind[0]->isChecked()) << "数据内容列, after the other cell's opening";

  for (const auto& [cell, value] : {std::pair{0, printName}, std::pair{1, content}}) {
    Select({{3, cell}});
    Run([](TCellFrm&) { return true; });
    EXPECT_EQ(CellAt(3, cell)->FCellValue, value) << cell;
  }
}

TEST_F(CellProperties, TheLineSampleDrawsEveryWidthThatIsNotNothing) {
  Open(2, 0);
  for (QToolButton* side : {Dialog().SpeedButton[6], Dialog().SpeedButton[7], Dialog().SpeedButton[8], Dialog().SpeedButton[9]})
    side->setChecked(false);
  Dialog().SpeedButton[6]->setChecked(true);
  Dialog().SpinEdit[0]->setValue(0.01);
  Dialog().DrawLinePreview();
  EXPECT_EQ(PreviewPixel(Dialog().Image2, 20, 76), QColor(Qt::black));
  EXPECT_NE(PreviewPixel(Dialog().Image2, 21, 76), QColor(Qt::black)) << "one pixel";
  Dialog().SpinEdit[0]->setValue(0);
  Dialog().DrawLinePreview();
  EXPECT_NE(PreviewPixel(Dialog().Image2, 20, 76), QColor(Qt::black)) << "none for 0";
}

TEST_F(CellProperties, TheDataTabShowsAVariableOrTheExpression) {
  // A cell of one variable: that variable, an empty memo, also after another cell's cancelled opening.
  Select({{3, 1}});
  Control().SetCellValue(QStringLiteral("单价 * 数量") + K3 + "001" + K4 + "x&&y");
  Open(3, 1);
  EXPECT_EQ(Dialog().cbox_Var->currentIndex(), -1);
  EXPECT_EQ(Dialog().Memo_express->toPlainText(), QStringLiteral("单价 * 数量"));
  Dialog().Memo_express->setPlainText(QStringLiteral("留下的"));
  Open(3, 0);  // 名称
  EXPECT_EQ(Dialog().cbox_Var->currentText(), QStringLiteral("名称"));
  EXPECT_EQ(Dialog().cbox_varInfo->currentText(), QStringLiteral("000001001"));
  EXPECT_TRUE(Dialog().Memo_express->toPlainText().isEmpty());
  EXPECT_TRUE(Dialog().rgipbox_l->isHidden()) << "列类型 only for 工程设置";

  Select({{3, 2}});
  Control().SetCellValue(QStringLiteral("a&&b#13#10c") + K3 + "002" + K4);
  Open(3, 2);
  EXPECT_EQ(Dialog().Memo_express->toPlainText(), QStringLiteral("a[连接]b[换行]c"));

  // An automatic number fills its group from the body.
  Select({{3, 2}});
  Control().SetCellValue(QStringLiteral("自动编号") + K3 + "000" + K4 + QChar(1) + QStringLiteral("自动编号") + QChar(0x14) +
                         QStringLiteral("003第###号") + QChar(0x1E) + "5" + QChar(2));
  Open(3, 2);
  EXPECT_EQ(Dialog().cbox_Var->currentText(), QStringLiteral("自动编号"));
  EXPECT_FALSE(Dialog().gupbox_sx->isHidden());
  EXPECT_EQ(Dialog().edt_bhgs->text(), QStringLiteral("第###号"));
  EXPECT_EQ(Dialog().edt_kssz->text(), QStringLiteral("5"));
  EXPECT_EQ(Dialog().edtid->text(), QStringLiteral("第005号"));
  EXPECT_EQ(Dialog().GroupBox1->title(), QStringLiteral("预览"));
  EXPECT_TRUE(Dialog().OperatorButton[0]->isHidden());
  Dialog().cbox_Var->setCurrentIndex(1);
  EXPECT_EQ(Dialog().GroupBox1->title(), QStringLiteral("运算符号"));
  EXPECT_TRUE(Dialog().gupbox_sx->isHidden());
  EXPECT_FALSE(Dialog().OperatorButton[0]->isHidden());
}

TEST_F(CellProperties, OkBuildsTheExpressionOrKeepsTheDialogWithTheReason) {
  Select({{2, 0}});
  Run([](TCellFrm& cell) {
    cell.Memo_express->setPlainText(QStringLiteral("单价 *"));
    cell.Memo_express->moveCursor(QTextCursor::End);
    cell.OperatorButton[4]->click();  // "("
    EXPECT_EQ(cell.Memo_express->textCursor().selectedText(), QStringLiteral("("));
    cell.Memo_express->moveCursor(QTextCursor::End);
    cell.Memo_express->insertPlainText(QStringLiteral("数量)"));
    return true;
  });
  EXPECT_TRUE(CellAt(2, 0)->FCellValue.startsWith(QStringLiteral("单价 *(数量)") + K3 + "001" + K4));
  EXPECT_EQ(CellAt(2, 0)->FCellText, QStringLiteral("[单价 *(数量)]"));

  Select({{3, 0}});
  bool stayed = false;
  hook.Push(DialogAnswer::Drive([&](QDialog& dialog) {
    auto& form = static_cast<TCellFrm&>(dialog);
    form.Memo_express->setPlainText(QStringLiteral("单价+名称"));
    hook.Push(DialogAnswer::Result(QMessageBox::Ok));
    form.OkClicked();
    stayed = form.isVisible();
    form.ClearClicked();
    EXPECT_TRUE(form.Memo_express->toPlainText().isEmpty());
    form.cbox_Var->setCurrentIndex(0);
    form.OkClicked();  // nothing chosen: no data
    return form.result();
  }));
  window->Action(C::CellProperties)->trigger();
  EXPECT_TRUE(stayed);
  const widgets::DialogRequest& box = hook.Requests()[hook.Requests().size() - 1];
  EXPECT_EQ(box.title, QStringLiteral("表达式"));
  EXPECT_EQ(box.text, QStringLiteral("四则运算中[名称]变量不是数字型数据无法参与运算"));
  EXPECT_TRUE(CellAt(3, 0)->FCellValue.isEmpty()) << "the blank variable and an empty memo clear the value";
}

TEST_F(CellProperties, TheMemoTakesOnlyTheVariableListsDrag) {
  Open(3, 1);
  Dialog().cbox_Var->setCurrentIndex(Dialog().cbox_Var->findText(QStringLiteral("单价")));
  Dialog().Memo_express->setPlainText(QStringLiteral("2*"));
  const auto drop = [this](const QString& format) {
    QMimeData data;
    data.setData(format, QByteArray("x"));
    QWidget* target = Dialog().Memo_express->viewport();
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return enter.isAccepted();
  };
  EXPECT_FALSE(drop(QStringLiteral("text/plain")));
  EXPECT_EQ(Dialog().Memo_express->toPlainText(), QStringLiteral("2*"));
  EXPECT_TRUE(drop(QStringLiteral("application/x-qvcost-cell-variable")));
  EXPECT_EQ(Dialog().Memo_express->toPlainText(), QStringLiteral("2*单价")) << "the name goes to the end";
}

TEST_F(CellProperties, TestSaysWhetherTheExpressionIsRight) {
  Open(3, 0);
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  Dialog().TestClicked();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("表达式正确")});
  EXPECT_EQ(Dialog().G_strExpress, QStringLiteral("名称") + K3 + "000" + K4 + QChar(1) + QStringLiteral("名称") +
                                       QChar(0x14) + "000000001" + QChar(2));
  Dialog().Memo_express->setPlainText(QStringLiteral("单价*1e3"));
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  Dialog().TestClicked();
  EXPECT_EQ(Messages(), QStringList{QString()}) << "an empty error text";
  EXPECT_TRUE(Dialog().G_strExpress.isEmpty());
  EXPECT_FALSE(Dialog().RsltOk) << "the dialog stays";
}

TEST_F(CellProperties, TheNumberBoxesKeepTheirRules) {
  Open(3, 0);
  Dialog().show();
  Dialog().cbox_Var->setCurrentIndex(Dialog().cbox_Var->findText(QStringLiteral("自动编号")));
  Dialog().PageControl1->setCurrentIndex(2);
  QApplication::setActiveWindow(&Dialog());
  Dialog().edt_bhgs->setFocus();
  Dialog().edt_bhgs->setText(QStringLiteral("第##"));
  Dialog().edt_bhgs->end(false);
  QTest::keyClick(Dialog().edt_bhgs, '#');
  Dialog().edt_bhgs->insert(QStringLiteral("号"));
  QTest::keyClick(Dialog().edt_bhgs, '#');
  EXPECT_EQ(Dialog().edt_bhgs->text(), QStringLiteral("第###号")) << "the # stay one run";
  Dialog().edt_kssz->setFocus();
  Dialog().edt_kssz->clear();
  QTest::keyClicks(Dialog().edt_kssz, QStringLiteral("1a2.3"));
  EXPECT_EQ(Dialog().edt_kssz->text(), QStringLiteral("123"));
  EXPECT_EQ(Dialog().edtid->text(), QStringLiteral("第123号"));
  Dialog().edt_kssz->clear();
  Dialog().edt_bhgs->setFocus();
  EXPECT_EQ(Dialog().edt_kssz->text(), QStringLiteral("1")) << "left blank";
  Dialog().edt_bhgs->setText(QStringLiteral("  "));
  Dialog().edt_kssz->setFocus();
  EXPECT_EQ(Dialog().edt_bhgs->text(), QStringLiteral("##"));
  Dialog().hide();
}

}  // namespace
