/*
 * Runs one report preview from build to exit. The caller fills in the file name, title and page
 * numbers before the window is shown, because the first show event starts the build with them. The
 * report control then reports back through its callbacks: pages are counted as they arrive, and
 * the tool bar is released when the build ends. After that the buttons act on the control, and the
 * status bar and paging buttons are brought up to date from its page number. Leaving passes
 * through done(), which may refuse and otherwise readies the window for another build.
 */
#include "report/windows/PreviewForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/paint/Printers.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/Dialogs.h"
#include "report/windows/Prompts.h"
#include "platform/widgets/StatusBar.h"
#include "report/engine/PrintJob.h"
#include "report/engine/RepRichEdit.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"
#include "report/windows/CellForm.h"
#include "report/windows/DialogUnits.h"
#include "report/windows/FontForm.h"
#include "report/windows/PageForm.h"
#include "report/windows/PageNumbering.h"
#include "report/windows/PreviewIcons.h"
#include "report/windows/TerThrForm.h"
#include "report/windows/ZoomList.h"


TPreviewFrm::TPreviewFrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPreviewFrm"));
  setWindowTitle(QStringLiteral("预览"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  CellFrm = new TCellFrm(this);
  PageFrm = new TPageFrm(this);
  FontFrm = new TFontFrm(this);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(16, 16));
  ComboBox1 = new QComboBox(ToolBar1);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // The list is filled before its signal is connected below, so filling it does not run ZoomChosen
  // while RepCtl has no value yet.
  report::SetUpZoomList(ComboBox1);
  ToolBar1->addWidget(ComboBox1);
  AddButton(1, QStringLiteral("第一页"), int(PreviewIcon::First));
  AddButton(2, QStringLiteral("上一页"), int(PreviewIcon::Prior));
  AddButton(3, QStringLiteral("下一页"), int(PreviewIcon::Next));
  AddButton(4, QStringLiteral("最后一页"), int(PreviewIcon::Last));
  ToolBar1->addSeparator();
  AddButton(13, QStringLiteral("允许修改"), int(PreviewIcon::Modify))->setCheckable(true);
  AddButton(9, QStringLiteral("单元格属性"), int(PreviewIcon::CellProperties))->setEnabled(false);
  AddButton(10, QStringLiteral("字体"), int(PreviewIcon::Fonts));
  AddButton(11, QStringLiteral("页面属性"), int(PreviewIcon::PageSetup));
  ToolBar1->addSeparator();
  AddButton(5, QStringLiteral("打印"), int(PreviewIcon::Print));
  AddButton(16, QStringLiteral("将当前页保存为本报表样图"), int(PreviewIcon::SaveSample));
  AddButton(15, QStringLiteral("管理本报表样图集"), int(PreviewIcon::ManageSamples));
  exitSeparators_ << ToolBar1->addSeparator();
  AddButton(17, QStringLiteral("退出并终止后面的报表预览"), int(PreviewIcon::ExitAll));
  exitSeparators_ << ToolBar1->addSeparator();
  AddButton(7, QStringLiteral("退出"), int(PreviewIcon::Exit));

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* n1 = PopupMenu1->addAction(QStringLiteral("单元格属性"), this, &TPreviewFrm::CellProperties);
  n1->setObjectName(QStringLiteral("N1"));
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(QStringLiteral("报表字体"), this, &TPreviewFrm::BandFonts)->setObjectName(QStringLiteral("N3"));
  PopupMenu1->addAction(QStringLiteral("页面属性"), this, &TPreviewFrm::PageSetup)->setObjectName(QStringLiteral("N4"));

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  // The panel keeps the size LayoutReport gives it; a resizable widget would be stretched to the
  // viewport by the scroll area.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setFocusPolicy(Qt::StrongFocus);
  BckPanel = new QWidget;
  BckPanel->setObjectName(QStringLiteral("BckPanel"));
  BckPanel->setAutoFillBackground(true);
  QPalette grey = BckPanel->palette();
  grey.setColor(QPalette::Window, rtl::ToQColor(rtl::clMedGray));
  BckPanel->setPalette(grey);
  ScrollBox1->setWidget(BckPanel);

  StatusBar1 = new widgets::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->AddPanel(100, QStringLiteral("总页数"));
  StatusBar1->AddPanel(100);
  StatusBar1->AddPanel(50, QStringLiteral("当前页"));
  StatusBar1->AddPanel(180);
  StatusBar1->AddPanel(50);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar1);
  layout->addWidget(ScrollBox1, 1);
  layout->addWidget(StatusBar1);

  // The editor sits behind everything, only there to measure and edit cell text.
  FRichEdit = new TRepRichEdit(this);
  FRichEdit->setObjectName(QStringLiteral("FRichEdit"));
  FRichEdit->setFrameShape(QFrame::NoFrame);
  FRichEdit->setGeometry(0, 0, 10, 10);
  FRichEdit->setLineWrapMode(QTextEdit::WidgetWidth);
  FRichEdit->lower();
  FRichEdit->hide();

  RepCtl = new TReportControl(BckPanel);
  RepCtl->setObjectName(QStringLiteral("RepCtl"));
  RepCtl->FPreviewStatus = true;
  RepCtl->FDesignStatus = false;
  RepCtl->SetRichEdit(FRichEdit);
  // These callbacks hold a bare this, which is why the destructor deletes the control while the
  // window's members still exist.
  RepCtl->OnResize = [this](TReportControl*) { LayoutReport(); };
  RepCtl->OnCellSelected = [this](TReportControl*, const QList<TReportCell*>& cells) { CellsSelected(cells); };
  RepCtl->OnReportChange = [this](TReportControl*, bool) { ReportChanged(); };
  RepCtl->OnBuildFinish = [this](TReportControl*, bool) { BuildFinished(); };
  // Both filters lead to eventFilter: the control's for the right-click menu, the viewport's to
  // centre the report again after a resize.
  RepCtl->installEventFilter(this);
  ScrollBox1->viewport()->installEventFilter(this);
  RepCtl->SetExpressValue(nullptr);
  RepCtl->SetGetRowIndex(nullptr);
  RepCtl->SetBeforePrint(nullptr);

  // Connected after the control exists, since the slots use RepCtl.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TPreviewFrm::ZoomChosen);
  connect(ToolButton(1), &QToolButton::clicked, this, &TPreviewFrm::FirstPageClicked);
  connect(ToolButton(2), &QToolButton::clicked, this, &TPreviewFrm::PriorPageClicked);
  connect(ToolButton(3), &QToolButton::clicked, this, &TPreviewFrm::NextPageClicked);
  connect(ToolButton(4), &QToolButton::clicked, this, &TPreviewFrm::LastPageClicked);
  connect(ToolButton(13), &QToolButton::toggled, this, &TPreviewFrm::ModifyToggled);
  connect(ToolButton(9), &QToolButton::clicked, this, &TPreviewFrm::CellProperties);
  connect(ToolButton(10), &QToolButton::clicked, this, &TPreviewFrm::BandFonts);
  connect(ToolButton(11), &QToolButton::clicked, this, &TPreviewFrm::PageSetup);
  connect(ToolButton(5), &QToolButton::clicked, this, &TPreviewFrm::PrintClicked);
  connect(ToolButton(16), &QToolButton::clicked, this, &TPreviewFrm::SaveSampleView);
  connect(ToolButton(15), &QToolButton::clicked, this, [this] { RepCtl->UpdateSampleViewInfo(); });
  // The flag is set before close(), because close() runs the whole closing question through
  // done(). If the user stays, done() clears it again; otherwise it remains set for the caller to
  // read.
  connect(ToolButton(17), &QToolButton::clicked, this, [this] {
    FExitAll = true;
    close();
  });
  connect(ToolButton(7), &QToolButton::clicked, this, &QDialog::close);
  resize(1000, 700);
  LayoutReport();
}

TPreviewFrm::~TPreviewFrm() {
  // The filters go first, so that events sent during the teardown do not come back to eventFilter.
  RepCtl->removeEventFilter(this);
  ScrollBox1->viewport()->removeEventFilter(this);
  RepCtl->SetRichEdit(nullptr);
  // The control first: a build that still runs ends with it, before the editor goes.
  delete RepCtl;
  // LayoutReport and several slots test for null and do nothing once the control is gone.
  RepCtl = nullptr;
}

// Registers the button under its number, which is how the rest of the class finds it. The icon
// comes as an int, because the header does not declare PreviewIcon, and is cast back here.
QToolButton* TPreviewFrm::AddButton(int number, const QString& hint, int icon) {
  auto* button = new QToolButton(ToolBar1);
  button->setObjectName(QStringLiteral("ToolButton%1").arg(number));
  button->setToolTip(hint);
  button->setIcon(PreviewIconOf(PreviewIcon(icon)));
  button->setAutoRaise(true);
  ToolBar1->addWidget(button);
  buttons_.insert(number, button);
  return button;
}

// A number that was never added gives null, and the callers here use the result without a test, so
// each number they pass must have an AddButton call in the constructor.
QToolButton* TPreviewFrm::ToolButton(int number) const { return buttons_.value(number); }

// To be called before the window is shown: changing a window flag hides a visible window, and
// openMaximized_ is read in the show event.
void TPreviewFrm::SetFixedClientSize(const QSize& size) {
  openMaximized_ = false;
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  setFixedSize(size);
}

void TPreviewFrm::SetToolBarWidth(int width) { ToolBar1->setFixedWidth(width); }

void TPreviewFrm::SetExitSeparatorsVisible(bool visible) {
  for (QAction* separator : exitSeparators_) separator->setVisible(visible);
}

// A window can get several show events, for instance when it is restored from the task bar, so
// started_ limits the build to one for each opening. StartBuild sets the flag too: a caller that
// has started the build before showing the window gets neither a second build nor the maximised
// state.
void TPreviewFrm::showEvent(QShowEvent* event) {
  if (!started_ && openMaximized_) setWindowState(windowState() | Qt::WindowMaximized);
  QDialog::showEvent(event);
  if (!started_) {
    started_ = true;
    StartBuild();
  }
}

void TPreviewFrm::StartBuild() {
  started_ = true;
  RepCtl->setEnabled(false);
  // If the button was down, this runs ModifyToggled, which drops the selection and the remembered
  // cell.
  ToolButton(13)->setChecked(false);
  ToolButton(9)->setEnabled(false);
  RepCtl->OnAddPage = [this](TReportControl*, bool addFinish) { PageAdded(addFinish); };
  // PageAdded keeps its running count in this panel's text, so the text has to be "0" before
  // Prepare starts to deliver pages.
  StatusBar1->SetPanelText(1, QStringLiteral("0"));
  ComboBox1->setEnabled(false);
  // Buttons 7, 15, 16 and 17 are left as they are, so the user can leave while the build is
  // running. PageAdded sets the paging buttons again at the end, BuildFinished the others.
  for (int number : {1, 2, 3, 4, 13, 9, 10, 11, 5}) ToolButton(number)->setEnabled(false);
  const report::PrepareNumbers n = report::PreviewPageNumbering(PageNum, PageCount, PageNum1);
  RepCtl->Prepare(szFileName, szReportTitle, n.notPrintPageNum, FPreviewParam, n.startPageNum, n.totalPageCount,
                  n.usePageNumParam, n.addPageFood, n.pageFoodPageNum);
  ScrollBox1->setFocus();
  // A cell remembered from an earlier build must not be used with the new one.
  Cell = nullptr;
  StatusBar1->SetPanelText(4, QStringLiteral("版本：") + QString::number(RepCtl->FVersion));
  LayoutReport();
}

// Acts on the button at once and is also remembered: StartBuild switches the button off, and
// BuildFinished restores it from CanPrint.
void TPreviewFrm::SetCanPrint(bool canPrint) {
  CanPrint = canPrint;
  ToolButton(5)->setEnabled(canPrint);
}

void TPreviewFrm::SetPagingButtons(bool first, bool prior, bool next, bool last) {
  ToolButton(1)->setEnabled(first);
  ToolButton(2)->setEnabled(prior);
  ToolButton(3)->setEnabled(next);
  ToolButton(4)->setEnabled(last);
}

void TPreviewFrm::ShowCurrentPage() { StatusBar1->SetPanelText(3, QString::number(RepCtl->FCurPageNum)); }

// Called with false for each page added and with true at the end. While pages arrive, the count is
// read back from the panel and raised by one; when it reaches 1 the first page is shown, so the
// user sees something early. Paging stays off until the end, when the control's own page count
// replaces the running one: one page leaves all four buttons off, five pages enable next and last.
void TPreviewFrm::PageAdded(bool addFinish) {
  if (!addFinish) {
    StatusBar1->SetPanelText(0, QStringLiteral("正在生成报表"));
    const int added = StatusBar1->PanelText(1).toInt() + 1;
    StatusBar1->SetPanelText(1, QString::number(added));
    if (added == 1) {
      RepCtl->FirstPage();
      SetPagingButtons(false, false, false, false);
    }
    return;
  }
  const int pages = RepCtl->GetPageCount();
  StatusBar1->SetPanelText(0, QStringLiteral("总页数"));
  StatusBar1->SetPanelText(1, QString::number(pages));
  StatusBar1->SetPanelText(3, QStringLiteral("1"));
  SetPagingButtons(false, false, pages > 1, pages > 1);
}

void TPreviewFrm::BuildFinished() {
  ComboBox1->setEnabled(true);
  ToolButton(13)->setEnabled(true);
  // No cell is selected after a build; CellsSelected enables this button later.
  ToolButton(9)->setEnabled(false);
  ToolButton(10)->setEnabled(true);
  ToolButton(11)->setEnabled(true);
  ToolButton(5)->setEnabled(CanPrint);
}

// Enables next and last without asking for the page count. This relies on the first-page button
// being off in a one-page report, as PageAdded leaves it.
void TPreviewFrm::FirstPageClicked() {
  RepCtl->FirstPage();
  SetPagingButtons(false, false, true, true);
  ShowCurrentPage();
}

void TPreviewFrm::LastPageClicked() {
  RepCtl->LastPage();
  SetPagingButtons(true, true, false, false);
  ShowCurrentPage();
}

void TPreviewFrm::PriorPageClicked() {
  RepCtl->PriorPage();
  // Read after the move: going back from page 2 gives 1, which turns first and prior off.
  const bool atFirst = RepCtl->FCurPageNum <= 1;
  SetPagingButtons(!atFirst, !atFirst, true, true);
  ShowCurrentPage();
}

void TPreviewFrm::NextPageClicked() {
  RepCtl->NextPage();
  // Also read after the move: from page 4 of 5 the number becomes 5, and next and last go off.
  const bool atLast = RepCtl->FCurPageNum >= RepCtl->GetPageCount();
  SetPagingButtons(true, true, !atLast, !atLast);
  ShowCurrentPage();
}

// A change of format can alter the number of pages, so the count, the current page and all four
// buttons are worked out afresh. On page 2 of 2, first and prior are on, next and last off.
void TPreviewFrm::ReportChanged() {
  StatusBar1->SetPanelText(1, QString::number(RepCtl->GetPageCount()));
  ShowCurrentPage();
  const bool past = RepCtl->FCurPageNum >= 2;
  const bool atLast = RepCtl->FCurPageNum == RepCtl->GetPageCount();
  SetPagingButtons(past, past, !atLast, !atLast);
}

// Also brings the zoom list into line when the control's scale was changed by something other than
// the list. ZoomChosen works in the other direction; both compare first, so equal values end the
// exchange.
void TPreviewFrm::LayoutReport() {
  if (!RepCtl) return;
  report::CentreOnPanel(*ScrollBox1, *BckPanel, *RepCtl);
  if (report::ZoomOf(ComboBox1->currentText()) != RepCtl->FReportScale) report::FollowZoom(ComboBox1, RepCtl->FReportScale);
}

void TPreviewFrm::ZoomChosen() {
  // The index is -1 while the list has no current entry, and there is no text to read a zoom from.
  if (!RepCtl || ComboBox1->currentIndex() < 0) return;
  const int zoom = report::ZoomOf(ComboBox1->currentText());
  if (zoom != RepCtl->FReportScale) RepCtl->SetScale(zoom);
  LayoutReport();
  // Takes the focus off the list, so that keys and the wheel scroll the report instead of changing
  // the zoom.
  ScrollBox1->setFocus();
}

void TPreviewFrm::PrintClicked() {
  if (!PrinterInstalled()) {
    report::Inform(this, QStringLiteral("系统未检测到打印机, 请检查。"));
    return;
  }
  try {
    RepCtl->PrintIt(true);
  } catch (const paint::PrinterError& error) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, error.Caption(), error.Text(), QMessageBox::Ok);
  }
}

// The control takes input only while the button is down. When it comes up, the button already
// counts as unchecked, so CellsSelected ignores any report of the cancelled selection; the cell
// and its button are therefore cleared here.
void TPreviewFrm::ModifyToggled(bool down) {
  RepCtl->CancelSelect();
  if (!down) {
    ToolButton(9)->setEnabled(false);
    Cell = nullptr;
  }
  RepCtl->setEnabled(down);
}

void TPreviewFrm::CellsSelected(const QList<TReportCell*>& cells) {
  if (!ToolButton(13)->isChecked()) return;
  // The first selected cell stands for the whole selection in the properties dialog.
  Cell = cells.isEmpty() ? nullptr : cells.first();
  ToolButton(9)->setEnabled(Cell != nullptr);
}

bool TPreviewFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize) {
    LayoutReport();
  } else if (watched == RepCtl && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      // The entry is found by the object name given in the constructor, so the two names must stay
      // equal.
      PopupMenu1->findChild<QAction*>(QStringLiteral("N1"))->setEnabled(Cell != nullptr);
      // popup() returns at once, unlike exec(). Returning true then keeps the right click from the
      // control, so it does not disturb the selection; all other events go on to the base class.
      PopupMenu1->popup(mouse->globalPosition().toPoint());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TPreviewFrm::CellProperties() {
  // The cell must still be one of the selection: a relayout frees and remakes cells.
  if (!Cell || !RepCtl || !RepCtl->FSelectCells.contains(Cell)) return;
  // The dialog works on this cell, so it must be set before Execute.
  CellFrm->Cell = Cell;
  if (!CellFrm->Execute()) return;
  ApplyCellChoice(*RepCtl, *Cell, CellFrm->Choice(), CellFrm->Opened());
}

void TPreviewFrm::BandFonts() {
  if (!RepCtl) return;
  // A copy taken before the dialog opens, against which the accepted fonts are compared.
  const std::array<QFont, TFontFrm::BandCount> before = FontFrm->Fonts();
  if (widgets::Dialogs::ShowModal(*FontFrm) != QDialog::Accepted) return;
  std::array<std::optional<QFont>, TFontFrm::BandCount> chosen;
  for (int band = 0; band < TFontFrm::BandCount; ++band) {
    const QFont& font = FontFrm->BandFont(TFontFrm::Band(band));
    // A band left unchanged stays empty, so its font is not handed over. If just the detail font
    // was altered, chosen[Detail] is the one argument with a value below.
    if (!TFontFrm::SameFont(font, before[band])) chosen[band] = font;
  }
  RepCtl->BatchSetFont(chosen[TFontFrm::PageHead], chosen[TFontFrm::ColHead], chosen[TFontFrm::Detail],
                       chosen[TFontFrm::PageFood], chosen[TFontFrm::Subtotal], chosen[TFontFrm::Total]);
}

void TPreviewFrm::PageSetup() {
  if (!RepCtl) return;
  // Page setup would interfere with pages still being generated, so it is refused until they are
  // done.
  if (RepCtl->FTextRec.Useing()) {
    report::Inform(this, QStringLiteral("页面还在生成中，请等完成后再使用该功能。"));
    return;
  }
  PageFrm->TmpRep = RepCtl;
  if (!PageFrm->Execute()) return;
  // The callback lets waiting events run while the choice is applied, so the window can still
  // repaint.
  ApplyPageChoice(*RepCtl, PageFrm->Choice(), [] { QApplication::processEvents(); });
  // New page settings can move the page breaks, so the view starts again at page 1.
  RepCtl->FirstPage();
  ShowCurrentPage();
  RepCtl->UpdateLines();
  RepCtl->update();
}

void TPreviewFrm::SaveSampleView() {
  // Yes saves the report settings and then the sample, No saves the sample alone, Cancel saves
  // neither.
  if (RepCtl->FModified) {
    const auto answer =
        widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("提示"),
                                      QStringLiteral("当前已经修改格式，是否要保存报表设置？"),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::Yes) RepCtl->SaveToFileEx();
  }
  RepCtl->SaveSampleViewToFile(FPreviewParam);
}

bool TPreviewFrm::CanClose() {
  if (!RepCtl) return true;
  // A running build is asked about first, and the answer to that prompt decides alone; the
  // question about unsaved changes is not reached.
  if (RepCtl->FPrepareing) return ShowTerminatePrompt(RepCtl);
  if (!RepCtl->FModified) return true;
  const auto answer = widgets::Dialogs::ExecMessage(this, QMessageBox::Question, QStringLiteral("提示"),
                                                    QStringLiteral("报表格式以被修改,你是否保存?"),
                                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) RepCtl->SaveToFile(szFileName, false);
  // Both Yes and No let the window close; they differ in whether the template is written to
  // szFileName.
  return true;
}

// Every way out (the buttons, the close box, Escape) comes here through QDialog's reject().
void TPreviewFrm::done(int result) {
  if (!CanClose()) {
    // The user stayed: a later plain exit is no exit from the remaining previews.
    FExitAll = false;
    return;
  }
  QDialog::done(result);
  // A window kept for later previews builds again when it is shown again.
  started_ = false;
}
