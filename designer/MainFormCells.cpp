// The template commands of the main window: the selection, fonts and styles, zoom, lines and
// cells, pictures, page numbers and the property dialogs.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>

#include "designer/AboutForm.h"
#include "designer/LineStyleForm.h"
#include "designer/MainForm.h"
#include "designer/PageNumForm.h"
#include "designer/SplitCellForm.h"
#include "platform/paint/LogFont.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/PrintJob.h"
#include "report/engine/ReportControl.h"
#include "report/windows/CellForm.h"
#include "report/windows/DialogUnits.h"
#include "report/windows/PageForm.h"
#include "report/windows/Prompts.h"
#include "report/windows/ZoomList.h"

using C = TDesignerCommand;

void TMainFrm::CellsSelected(const QList<TReportCell*>& cells) {
  if (cells.isEmpty()) {
    SelCell = nullptr;
    tmpFontSizeName.clear();
    for (C command : {C::Bold, C::Italic, C::Underline, C::AlignLeft, C::AlignHCenter, C::AlignRight, C::AlignTop,
                      C::AlignVCenter, C::AlignBottom})
      Action(command)->setChecked(false);
    const QSignalBlocker blockName(FontNameBox);
    const QSignalBlocker blockSize(FontSizeBox);
    FontNameBox->setCurrentIndex(-1);
    FontSizeBox->setCurrentIndex(-1);
    FontSizeBox->setEditText(QString());
  } else {
    SelCell = cells.first();
    const paint::LOGFONTW& font = SelCell->FLogFont;
    {
      const QSignalBlocker blockName(FontNameBox);
      const QSignalBlocker blockSize(FontSizeBox);
      FontNameBox->setCurrentIndex(FontNameBox->findText(paint::FaceName(font), Qt::MatchFixedString));
      const QString size = report::PointToFontSize(report::CellFontPoints(SelCell->FFontSize, font.lfHeight));
      const int item = FontSizeBox->findText(size);
      FontSizeBox->setCurrentIndex(item);
      if (item < 0) FontSizeBox->setEditText(size);
      tmpFontSizeName = size;
    }
    Action(C::Bold)->setChecked(font.lfWeight == 700);
    Action(C::Italic)->setChecked(font.lfItalic != 0);
    Action(C::Underline)->setChecked(font.lfUnderline != 0);
    const C horizontal[3] = {C::AlignLeft, C::AlignHCenter, C::AlignRight};
    const C vertical[3] = {C::AlignTop, C::AlignVCenter, C::AlignBottom};
    for (int i = 0; i < 3; ++i) {
      Action(horizontal[i])->setChecked(SelCell->FHorzAlign == i);
      Action(vertical[i])->setChecked(SelCell->FVertAlign == i);
    }
  }
  ApplyState();
}

void TMainFrm::ApplyFont(bool fromSizeBox) {
  const QString sizeText = FontSizeBox->currentText();
  double points = 0;
  try {
    points = report::FontSizeToPoint(sizeText);
  } catch (const report::FontSizeError&) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"), report::FontSizeError::Text(),
                                  QMessageBox::Ok);
    const QSignalBlocker block(FontSizeBox);
    const int item = FontSizeBox->findText(tmpFontSizeName);
    FontSizeBox->setCurrentIndex(item);
    if (item < 0) FontSizeBox->setEditText(tmpFontSizeName);
    return;
  }
  if (fromSizeBox) tmpFontSizeName = sizeText;
  if (!HasTemplate()) return;
  paint::LOGFONTW font = paint::FromQFont(this->font());
  paint::SetFaceName(font, FontNameBox->currentText());
  font.lfHeight = report::FontSizeToHeight(sizeText);
  font.lfStrikeOut = 0;
  font.lfWeight = Action(C::Bold)->isChecked() ? 700 : 400;
  font.lfItalic = Action(C::Italic)->isChecked() ? 1 : 0;
  font.lfUnderline = Action(C::Underline)->isChecked() ? 1 : 0;
  RepCtl->SetCellFont(font, points);
  RepCtl->UpdateLines();
  ScrollBox1->setFocus();
}

void TMainFrm::ZoomChosen() {
  if (HasTemplate()) {
    const int scale = report::ZoomOf(ZoomBox->currentText());
    if (scale != RepCtl->FReportScale) RepCtl->SetScale(scale);
  }
  ScrollBox1->setFocus();
}

void TMainFrm::StyleClicked() {
  RepCtl->SetCellFontStyle(Action(C::Bold)->isChecked() ? 700 : 400, Action(C::Italic)->isChecked() ? 1 : 0,
                           Action(C::Underline)->isChecked() ? 1 : 0);
}

void TMainFrm::AlignClicked(TDesignerCommand button) {
  // At most one button of each group is down; a down button clicked again goes up.
  const QList<C> horizontal = {C::AlignLeft, C::AlignHCenter, C::AlignRight};
  const QList<C> vertical = {C::AlignTop, C::AlignVCenter, C::AlignBottom};
  const QList<C>& group = horizontal.contains(button) ? horizontal : vertical;
  if (Action(button)->isChecked())
    for (C other : group)
      if (other != button) Action(other)->setChecked(false);
  const int horz = Action(C::AlignLeft)->isChecked() ? 0 : Action(C::AlignHCenter)->isChecked() ? 1 : 2;
  const int vert = Action(C::AlignTop)->isChecked() ? 0 : Action(C::AlignVCenter)->isChecked() ? 1 : 2;
  RepCtl->SetCellAlign(horz, vert);
}

void TMainFrm::ShowPopup(const QPoint& globalPoint) {
  if (!HasTemplate()) return;
  // The control's right-click rule may have changed the selection without telling.
  CellsSelected(RepCtl->FSelectCells);
  const bool current = SelCell != nullptr;
  for (auto it = popupActions_.cbegin(); it != popupActions_.cend(); ++it)
    it.value()->setVisible(PopupCommandVisible(it.key(), current));
  PopupMenu1->popup(globalPoint);
}

void TMainFrm::PageSetupClick() {
  if (!PrinterInstalled()) {
    report::Inform(this, QStringLiteral("系统未检测到打印机, 请检查。"));
    return;
  }
  PageFrm->TmpRep = RepCtl;
  if (!PageFrm->Execute()) return;
  try {
    ApplyDesignerPageChoice(*RepCtl, PageFrm->Choice(), paint::FromQFont(font()));
  } catch (const report::FontSizeError&) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"), report::FontSizeError::Text(),
                                  QMessageBox::Ok);
    return;
  }
  LayoutReport(false);
  RepCtl->UpdateLines();
}

void TMainFrm::CellPropertiesClick() {
  if (!SelCell) return;
  CellFrm->Cell = SelCell;
  if (!CellFrm->Execute()) return;
  const TCellChoice choice = CellFrm->Choice();
  try {
    ApplyDesignerCellChoice(*RepCtl, *SelCell, choice, CellFrm->Opened());
  } catch (const report::FontSizeError&) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"), report::FontSizeError::Text(),
                                  QMessageBox::Ok);
    return;
  }
  const QSignalBlocker blockName(FontNameBox);
  const QSignalBlocker blockSize(FontSizeBox);
  const QString face = choice.faceName.isEmpty() ? paint::FaceName(SelCell->FLogFont) : choice.faceName;
  FontNameBox->setCurrentIndex(FontNameBox->findText(face, Qt::MatchFixedString));
  const int item = FontSizeBox->findText(choice.sizeText);
  FontSizeBox->setCurrentIndex(item);
  if (item < 0) FontSizeBox->setEditText(choice.sizeText);
  tmpFontSizeName = choice.sizeText;
}

void TMainFrm::AddLineClick() {
  if (widgets::Dialogs::ShowModal(*LineStyleFrm) != QDialog::Accepted) return;
  RepCtl->AddNewLine(LineStyleFrm->LineStyle(), LineStyleFrm->ColumnCount());
}

void TMainFrm::SplitCellClick() {
  if (RepCtl->CanSplit()) {
    RepCtl->SplitCell();
    return;
  }
  if (widgets::Dialogs::ShowModal(*SplitCellFrm) != QDialog::Accepted) return;
  RepCtl->VSplitCell(SplitCellFrm->ColumnCount());
}

void TMainFrm::PageNumberClick() {
  if (!SelCell) return;
  PageNumFrm->Memo1->setPlainText(PageNumberMemoText(SelCell->FCellValue));
  if (widgets::Dialogs::ShowModal(*PageNumFrm) != QDialog::Accepted) return;
  RepCtl->SetCellValue(PageNumberCellValue(PageNumFrm->Memo1->toPlainText()));
}

void TMainFrm::LoadPictureClick() {
  if (!SelCell) return;
  const QString file = widgets::Dialogs::GetOpenFileName(
      this, QStringLiteral("调入单元格背景图片"), folder_,
      QStringLiteral("支持的所有图片 (*.JPG *.BMP *.PNG *.jpg *.bmp *.png);;JPEG (*.JPG *.jpg);;位图 (*.BMP *.bmp);;"
                     "PNG (*.PNG *.png)"));
  if (file.isEmpty()) return;
  // The picture of a merged area belongs to the cell that owns it.
  TReportCell* cell = SelCell->FOwnerCell ? SelCell->FOwnerCell : SelCell;
  try {
    cell->FBackImage.LoadFromFile(file);
  } catch (const std::exception& error) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"),
                                  QStringLiteral("不能调入图片：") + QString::fromUtf8(error.what()), QMessageBox::Ok);
  }
}

void TMainFrm::ClearPictureClick() {
  if (!SelCell) return;
  TReportCell* cell = SelCell->FOwnerCell ? SelCell->FOwnerCell : SelCell;
  cell->FBackImage.ClearImage();
}

void TMainFrm::AboutClick() {
  TAboutFrm about(this);
  widgets::Dialogs::ShowModal(about);
}
