// The main window's commands on a template: what may be used when, the right-click menu, splitting,
// fonts, zoom and cell pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

#include "designer/LineStyleForm.h"
#include "designer/SplitCellForm.h"
#include "report/engine/ReportControl.h"
#include "tests/designer/DesignerFixture.h"

namespace {

using designertest::DesignerTest;
using widgets::DialogAnswer;
using C = TDesignerCommand;

// Drives the main window's commands on one opened template and reads the result from the cells,
// the actions and the tool bar boxes. Select() names cells as line and cell pairs; the window then
// sets SelCell, enables commands and fills the boxes from the selection, so a test changes a
// cell's fields before it selects it. Commands are triggered through their actions, and dialogs
// take answers queued beforehand. Settings go to every selected cell, whereas a picture goes to
// the current one.
class TemplateCommands : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    ShowWith(designertest::WriteTemplate(Path(QStringLiteral("清单.rpt"))));
  }
  TReportControl& Control() const { return *window->RepCtl; }
  // Looks the cell up afresh at each call, so after a split it returns what now stands at that
  // place. Neither index is checked.
  TReportCell* CellAt(int line, int cell) const { return Control().FLineList[line]->FCells[cell]; }
  // Every place of a command agrees, and says whether it may be used.
  bool Usable(C command) {
    // A command may be missing from the main actions or from the popup, but it must be in one of
    // them. Open has a third place, OpenDocAction. EXPECT is used because ASSERT cannot return
    // from a function with a result.
    QAction* main = window->Action(command);
    QAction* popup = window->PopupAction(command);
    if (main && popup) {
      EXPECT_EQ(main->isEnabled(), popup->isEnabled()) << main->text().toStdString();
    }
    if (command == C::Open) {
      EXPECT_EQ(main->isEnabled(), window->OpenDocAction->isEnabled());
    }
    return (main ? main : popup)->isEnabled();
  }
  QStringList VisiblePopupItems() const {
    QStringList texts;
    // An action's visibility is its own setting, not whether the menu is on screen, so the list
    // can be read after the menu was hidden. Separators are left out to compare commands alone.
    for (QAction* action : window->PopupMenu1->actions())
      if (action->isVisible() && !action->isSeparator()) texts << action->text();
    return texts;
  }
  void RightClick(const QPoint& at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Control().mapToGlobal(at));
    // sendEvent returns after the handler has run, so the selection and the menu are up to date
    // here. The menu is then hidden so that it does not stay open over the next step.
    QApplication::sendEvent(&Control(), &event);
    window->PopupMenu1->hide();
  }
  void PressEnterInSizeBox(const QString& text) {
    window->FontSizeBox->setEditText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the line edit inside the box, as it would from a user; the test relies on
    // Enter to apply the text.
    QApplication::sendEvent(window->FontSizeBox->lineEdit(), &enter);
  }
};

TEST_F(TemplateCommands, TheCommandsFollowTheTemplateAndTheSelection) {
  // One command with its expected state for no selection, for one detail cell, and for a head cell
  // together with a detail cell.
  struct Row {
    C command;
    bool noSelection, detailCell, headAndDetail;
  };
  // The page head's first cell owns the one below it; the detail line is line 3.
  const Row rows[] = {
      {C::New, true, true, true},           {C::Open, true, true, true},           {C::Close, true, true, true},
      {C::Save, false, false, false},       {C::SaveAs, true, true, true},         {C::PageSetup, true, true, true},
      {C::AddLine, true, true, true},       {C::InsertLine, false, true, true},    {C::DeleteLine, false, true, true},
      {C::InsertCell, false, true, true},   {C::AddCell, false, true, true},       {C::DeleteCell, false, true, true},
      {C::CombineCell, false, false, false}, {C::SplitCell, false, true, false},   {C::CellProperties, false, true, true},
      {C::PageNumber, false, false, false}, {C::CellEqually, false, true, true},   {C::Bold, false, true, true},
      {C::AlignBottom, false, true, true},  {C::LoadPicture, false, true, true},   {C::ClearPicture, false, true, true},
  };
  // Columns 0, 1 and 2 pick the three states in the order of Row. The caller must have made the
  // matching selection first. Zoom needs just a template, the font boxes need a selected cell.
  const auto check = [&](int column) {
    for (const Row& row : rows) {
      const bool expected = column == 0 ? row.noSelection : column == 1 ? row.detailCell : row.headAndDetail;
      EXPECT_EQ(Usable(row.command), expected) << "command " << int(row.command) << " in column " << column;
    }
    EXPECT_TRUE(window->ZoomBox->isEnabled());
    EXPECT_EQ(window->FontNameBox->isEnabled(), column > 0);
    EXPECT_EQ(window->FontSizeBox->isEnabled(), column > 0);
  };
  // Called before any Select, as an opened template starts with nothing selected.
  check(0);
  Select({{3, 1}});
  EXPECT_EQ(window->SelCell, CellAt(3, 1));
  check(1);
  // A head cell and a detail cell cannot be merged, split or given a page number together, though
  // either alone allows some of these.
  Select({{0, 2}, {3, 2}});
  check(2);
  Select({{0, 2}});
  EXPECT_TRUE(Usable(C::PageNumber)) << "a head cell takes a page number";
  // Two neighbours in one line may be merged; splitting wants a single cell.
  Select({{2, 1}, {2, 2}});
  EXPECT_TRUE(Usable(C::CombineCell));
  EXPECT_FALSE(Usable(C::SplitCell)) << "two cells and no merge";

  // Edits the two selected cells and then drops the selection, to show that Save follows the
  // modified state while InsertLine follows the selection.
  Control().SetCellValue(QStringLiteral("改"));
  Select({});
  EXPECT_TRUE(Usable(C::Save)) << "a modified template may be saved";
  EXPECT_FALSE(Usable(C::InsertLine));
}

TEST_F(TemplateCommands, TheRightClickMenuHoldsTheCellCommandsOrOnlyThePageSetup) {
  RightClick(QPoint(2, 2));  // the margin: no cell
  EXPECT_EQ(window->SelCell, nullptr);
  EXPECT_EQ(VisiblePopupItems(), QStringList{QStringLiteral("报表属性")});
  EXPECT_TRUE(window->PopupAction(C::PageSetup)->isEnabled());

  // The middle of the cell is used so that the click does not fall on a border line.
  const TRect r = CellAt(3, 0)->FCellRect;
  RightClick(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  EXPECT_EQ(window->SelCell, CellAt(3, 0));
  EXPECT_EQ(VisiblePopupItems(),
            (QStringList{QStringLiteral("插入行"), QStringLiteral("删除行"), QStringLiteral("插入单元格"),
                         QStringLiteral("删除单元格"), QStringLiteral("合并单元格"), QStringLiteral("拆分单元格"),
                         QStringLiteral("选中行平均分配单元格宽度"), QStringLiteral("调入单元格背景图片"),
                         QStringLiteral("清除单元格背景图片"), QStringLiteral("单元格属性")}));
  // The menu shows a command that does not fit the selection, but disables it: one cell can be
  // split and not merged.
  EXPECT_FALSE(window->PopupAction(C::CombineCell)->isEnabled());
  EXPECT_TRUE(window->PopupAction(C::SplitCell)->isEnabled());
}

TEST_F(TemplateCommands, SplittingAskForColumnsUnlessAMergeIsUndone) {
  Select({{3, 1}});
  // Sets three columns in the split dialog. The detail line has three cells, so 3 - 1 + 3 gives
  // five.
  hook.Push(DialogAnswer::Drive([](QDialog& dialog) {
    static_cast<TSplitCellFrm&>(dialog).SpinEdit1->setValue(3);
    return int(QDialog::Accepted);
  }));
  window->Action(C::SplitCell)->trigger();
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].title, QStringLiteral("拆分单元格"));
  EXPECT_EQ(Control().FLineList[3]->FCells.size(), 5) << "one cell became three";

  TReportCell* owner = CellAt(0, 0);
  // Makes sure that the cell really owns another, or the split below would prove nothing about
  // merges.
  ASSERT_FALSE(owner->FCellsList.isEmpty());
  Select({{0, 0}});
  // No answer is queued, since undoing a merge needs no column count. Both ends of the link are
  // cleared: the owner's list is empty and the cell below has no owner.
  window->Action(C::SplitCell)->trigger();
  EXPECT_EQ(hook.Requests().size(), 1u) << "no dialog for a merge";
  EXPECT_TRUE(CellAt(0, 0)->FCellsList.isEmpty());
  EXPECT_EQ(CellAt(1, 0)->FOwnerCell, nullptr);
}

TEST_F(TemplateCommands, ASizeTextIsConvertedBeforeAnyCellChanges) {
  Select({{2, 0}, {2, 1}});
  EXPECT_EQ(window->FontSizeBox->currentText(), QStringLiteral("小五"));
  EXPECT_EQ(window->tmpFontSizeName, QStringLiteral("小五"));
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  // Text that is neither a size name nor a number puts the old size back in the box and leaves the
  // template unmodified.
  PressEnterInSizeBox(QStringLiteral("abc"));
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("你输入的内容不是合法的整数值")});
  EXPECT_EQ(window->FontSizeBox->currentText(), QStringLiteral("小五"));
  EXPECT_FALSE(Control().FModified);

  PressEnterInSizeBox(QStringLiteral("小四"));
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(CellAt(2, 0)->FFontSize, 12);
  EXPECT_EQ(CellAt(2, 1)->FFontSize, 12);
  // Heights are negative pixels at 96 dpi: 小五 is 9 points, 9 * 96 / 72 = 12, and 小四 is 12 points,
  // 12 * 96 / 72 = 16.
  EXPECT_EQ(CellAt(2, 2)->FLogFont.lfHeight, -12) << "an unselected cell keeps its size";
  EXPECT_EQ(CellAt(2, 0)->FLogFont.lfHeight, -16);
  // The remembered name moves on with an accepted size; the refused text above did not end up
  // here.
  EXPECT_EQ(window->tmpFontSizeName, QStringLiteral("小四"));
}

TEST_F(TemplateCommands, AFaceThatIsNotInstalledSelectsNoFont) {
  // Written straight into the cell before it is selected, because the box is filled on selection.
  paint::SetFaceName(CellAt(2, 0)->FLogFont, QStringLiteral("没有这种字体"));
  Select({{2, 0}});
  // Index -1 leaves the box empty instead of showing the face of some other font. Selecting a
  // normal cell next shows that the box recovers.
  EXPECT_EQ(window->FontNameBox->currentIndex(), -1);
  Select({{2, 1}});
  EXPECT_EQ(window->FontNameBox->currentText(), QStringLiteral("宋体"));
}

TEST_F(TemplateCommands, AZoomIsSetOnlyWhenItChanges) {
  int resizes = 0;
  // The window's own handler is kept and called from the counter, so the layout still happens
  // while resizes are counted.
  const auto layout = Control().OnResize;
  Control().OnResize = [&](TReportControl* c) {
    ++resizes;
    layout(c);
  };
  const auto choose = [&](const QString& text) {
    window->ZoomBox->setCurrentText(text);
    // setCurrentText does not emit activated, the signal Qt reserves for a user's choice, so it is
    // sent by hand.
    emit window->ZoomBox->activated(window->ZoomBox->currentIndex());
  };
  choose(QStringLiteral("50%"));
  EXPECT_EQ(Control().FReportScale, 50);
  const int afterFirst = resizes;
  // The exact number of resizes does not matter, only that the first choice causes some and the
  // repeated one adds none.
  EXPECT_GT(afterFirst, 0);
  choose(QStringLiteral("50%"));
  EXPECT_EQ(resizes, afterFirst);
  // Set on the control and not through the box, to test the opposite direction.
  Control().SetScale(70);
  EXPECT_EQ(window->ZoomBox->currentIndex(), 3) << "the list follows the control";
  Control().SetScale(73);
  EXPECT_EQ(window->ZoomBox->currentIndex(), -1) << "no entry for 73 %";
}

TEST_F(TemplateCommands, APictureGoesIntoTheCurrentCellOnly) {
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  const QString png = Path(QStringLiteral("图.png"));
  ASSERT_TRUE(picture.save(png));
  // Three cells are selected and the first is the current one, so it alone may receive the
  // picture.
  Select({{3, 0}, {3, 1}, {3, 2}});
  // Save must be disabled beforehand, or its state after loading would not show that the picture
  // modified the template.
  ASSERT_FALSE(window->Action(C::Save)->isEnabled());
  hook.Push(DialogAnswer::Files({png}));
  window->PopupAction(C::LoadPicture)->trigger();
  EXPECT_EQ(hook.Requests().back().kind, widgets::DialogKind::OpenFile);
  EXPECT_TRUE(hook.Requests().back().filter.startsWith(QStringLiteral("支持的所有图片 (*.JPG *.BMP *.PNG")));
  EXPECT_FALSE(CellAt(3, 0)->FBackImage.IsEmpty());
  EXPECT_TRUE(CellAt(3, 1)->FBackImage.IsEmpty());
  EXPECT_TRUE(CellAt(3, 2)->FBackImage.IsEmpty());
  EXPECT_TRUE(window->Action(C::Save)->isEnabled());

  // Plain text under a picture's extension: it passes the dialog's filter and fails when it is
  // read.
  const QString text = Path(QStringLiteral("不是图.png"));
  QFile bad(text);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("plain text");
  bad.close();
  Select({{3, 1}});
  hook.Push(DialogAnswer::Files({text}));
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  // Throws away earlier messages so that the count below covers this load alone.
  Messages();
  window->PopupAction(C::LoadPicture)->trigger();
  const QStringList messages = Messages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("不能调入图片：")));
  EXPECT_TRUE(CellAt(3, 1)->FBackImage.IsEmpty());

  Select({{3, 0}});
  window->PopupAction(C::ClearPicture)->trigger();
  EXPECT_TRUE(CellAt(3, 0)->FBackImage.IsEmpty());
}

TEST_F(TemplateCommands, StylesAndAlignmentsGoToTheSelectedCells) {
  Select({{2, 0}});
  window->Action(C::Bold)->trigger();
  // 700 is the usual weight of bold.
  EXPECT_EQ(CellAt(2, 0)->FLogFont.lfWeight, 700);
  window->Action(C::AlignRight)->trigger();
  window->Action(C::AlignBottom)->trigger();
  // Both alignments count from 0: left, centre, right, and top, centre, bottom.
  EXPECT_EQ(CellAt(2, 0)->FHorzAlign, 2);
  EXPECT_EQ(CellAt(2, 0)->FVertAlign, 2);
  window->Action(C::AlignTop)->trigger();
  EXPECT_FALSE(window->Action(C::AlignBottom)->isChecked());
  EXPECT_EQ(CellAt(2, 0)->FVertAlign, 0);
  window->Action(C::AlignLeft)->trigger();
  EXPECT_FALSE(window->Action(C::AlignRight)->isChecked()) << "one button of a group is down";
  EXPECT_EQ(CellAt(2, 0)->FHorzAlign, 0);
  // A second click on the pressed button releases it, which leaves the group with no button down.
  window->Action(C::AlignLeft)->trigger();
  EXPECT_EQ(CellAt(2, 0)->FHorzAlign, 2) << "all up counts as right";
  Select({{2, 1}});
  EXPECT_FALSE(window->Action(C::Bold)->isChecked()) << "the toggles follow the current cell";
}

TEST_F(TemplateCommands, EachToolOfTheBarsChangesOnlyItsOwnSettingOnEverySelectedCell) {
  // Two cells that differ in everything the bars show.
  TReportCell* first = CellAt(2, 0);
  TReportCell* second = CellAt(2, 1);
  paint::LOGFONTW italic = first->FLogFont;
  italic.lfItalic = 1;
  first->SetLogFont(italic);
  first->FHorzAlign = 0;
  first->FVertAlign = 0;
  paint::LOGFONTW other = second->FLogFont;
  paint::SetFaceName(other, QStringLiteral("别的字体"));
  other.lfUnderline = 1;
  second->SetLogFont(other);
  // The font copied above still carries the old height, so the size is set after it.
  second->SetFontSize(14);
  second->FHorzAlign = 2;
  second->FVertAlign = 2;
  // Selected last, so the bars show the first cell's settings. A tool that applied everything
  // shown would overwrite the second cell's italic, underline, face or size.
  Select({{2, 0}, {2, 1}});

  window->Action(C::Bold)->trigger();
  EXPECT_EQ(first->FLogFont.lfWeight, 700);
  EXPECT_EQ(second->FLogFont.lfWeight, 700);
  EXPECT_EQ(first->FLogFont.lfItalic, 1);
  EXPECT_EQ(second->FLogFont.lfItalic, 0) << "italic was not clicked";
  EXPECT_EQ(second->FLogFont.lfUnderline, 1) << "underline was not clicked";

  window->Action(C::AlignHCenter)->trigger();
  EXPECT_EQ(first->FHorzAlign, 1);
  EXPECT_EQ(second->FHorzAlign, 1);
  EXPECT_EQ(second->FVertAlign, 2) << "the vertical group was not clicked";
  window->Action(C::AlignVCenter)->trigger();
  EXPECT_EQ(first->FVertAlign, 1);
  EXPECT_EQ(second->FVertAlign, 1);
  EXPECT_EQ(second->FHorzAlign, 1);

  PressEnterInSizeBox(QStringLiteral("小四"));
  EXPECT_EQ(first->FFontSize, 12);
  EXPECT_EQ(second->FFontSize, 12);
  EXPECT_EQ(paint::FaceName(second->FLogFont), QStringLiteral("别的字体")) << "the face box was not touched";
  EXPECT_EQ(second->FLogFont.lfUnderline, 1);
  EXPECT_EQ(second->FLogFont.lfWeight, 700);

  // Both cells are at 12 by now. A different size is needed to notice a face change that also
  // applies the size box.
  second->SetFontSize(14);
  const int face = window->FontNameBox->findText(QStringLiteral("宋体"));
  ASSERT_GE(face, 0);
  window->FontNameBox->setCurrentIndex(face);
  // setCurrentIndex does not emit activated, so the user's choice is signalled separately.
  emit window->FontNameBox->activated(face);
  EXPECT_EQ(paint::FaceName(second->FLogFont), QStringLiteral("宋体"));
  EXPECT_EQ(second->FFontSize, 14) << "the size box was not touched";
  EXPECT_EQ(first->FLogFont.lfItalic, 1);
}

TEST_F(TemplateCommands, AddLineTakesTheLineStyleDialogsChoice) {
  hook.Push(DialogAnswer::Drive([](QDialog& dialog) {
    auto& style = static_cast<TLineStyleFrm&>(dialog);
    style.RadioButton[5]->setChecked(true);  // 合计行
    style.CheckBox1->setChecked(true);
    style.SpinEdit1->setValue(4);
    return int(QDialog::Accepted);
  }));
  window->Action(C::AddLine)->trigger();
  ASSERT_EQ(Control().FLineList.size(), 6);
  // The new line has index 4 of six, so it goes in before the last line and not after it.
  const TReportLine* added = Control().FLineList[4];
  EXPECT_EQ(added->FLineStyle, lsTotal);
  EXPECT_EQ(added->FCells.size(), 4);
  EXPECT_EQ(window->LineStyleFrm->LineStyle(), lsTotal) << "the dialog keeps its choice";
}

}  // namespace
