/*
 * Builds the designer's window and carries each command from its menu item, button or box to the
 * report control. A triggered action runs the handler set in AddCommand, which calls a window
 * method or the control; the control answers through callbacks that refresh the selection, the
 * layout and the enabled state. ApplyState is the one place that enables or disables commands,
 * working from CurrentState. Templates sent by other programs go through RequestOpen, which puts
 * them off while busy_ or an open modal window or popup shows that something is still running. The
 * menus must be built before the tool bars and the right-click menu, which reuse their actions.
 */
#include "designer/MainForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>

#include "designer/DesignerIcons.h"
#include "designer/LineStyleForm.h"
#include "designer/PageNumForm.h"
#include "designer/SplitCellForm.h"
#include "platform/rtl/Colors.h"
#include "platform/sys/DailyLog.h"
#include "platform/sys/MessageChannel.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/StatusBar.h"
#include "report/engine/RepRichEdit.h"
#include "report/engine/ReportControl.h"
#include "report/windows/CellForm.h"
#include "report/windows/DialogUnits.h"
#include "report/windows/PageForm.h"
#include "report/windows/ZoomList.h"

using C = TDesignerCommand;

// Takes the bytes as UTF-16 units and cuts at the first NUL. A 10-byte block holding four
// characters and a NUL gives 5 units, the NUL is found at index 4 and four characters come back.
// An odd last byte is dropped by the division.
std::optional<QString> CopyDataPath(const sys::CopyDataStruct& block) {
  constexpr quint32 kMaxUnits = 32768;
  if (!block.lpData || block.cbData < 2) return std::nullopt;
  // The size comes from the sender, so the copy is capped. The NUL has to fall within the cap too,
  // which makes 32,767 units the longest path.
  const quint32 units = std::min(block.cbData / 2, kMaxUnits);
  QString text(qsizetype(units), Qt::Uninitialized);
  std::memcpy(text.data(), block.lpData, size_t(units) * 2);
  const qsizetype end = text.indexOf(QChar(u'\0'));
  // Covers both a missing NUL (-1) and one at the very start (0).
  if (end <= 0) return std::nullopt;
  return text.left(end);
}

TMainFrm::TMainFrm(const QString& folder, QWidget* parent) : QMainWindow(parent), folder_(folder) {
  setObjectName(QStringLiteral("MainFrm"));
  setWindowTitle(kDesignerTitle);

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFocusPolicy(Qt::StrongFocus);
  // Doubles as the sign that no report is laid out: the grey panel fills the view while it is
  // true, and LayoutReport does nothing until SetUpControl turns it off.
  ScrollBox1->setWidgetResizable(true);
  BckPanel = new QWidget;
  BckPanel->setObjectName(QStringLiteral("BckPanel"));
  BckPanel->setAutoFillBackground(true);
  QPalette grey = BckPanel->palette();
  grey.setColor(QPalette::Window, rtl::ToQColor(rtl::clMedGray));
  BckPanel->setPalette(grey);
  ScrollBox1->setWidget(BckPanel);
  // Resizes of the view reach eventFilter this way, which centres the report again.
  ScrollBox1->viewport()->installEventFilter(this);
  setCentralWidget(ScrollBox1);

  StatusBar1 = new widgets::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->AddPanel(100);
  setStatusBar(StatusBar1);

  // The in-place editor of the control: behind everything, below the screen's bottom edge.
  FRichEdit = new TRepRichEdit(this);
  FRichEdit->setObjectName(QStringLiteral("FRichEdit"));
  FRichEdit->setFrameShape(QFrame::NoFrame);
  FRichEdit->setGeometry(0, 10000, 10, 10);
  FRichEdit->setLineWrapMode(QTextEdit::WidgetWidth);
  FRichEdit->lower();
  FRichEdit->hide();

  // The order matters: the first action made for a command is the one Action returns, and the tool
  // bars and the right-click menu look up the menu's actions through it.
  BuildMenus();
  BuildToolBars();
  BuildPopup();

  LineStyleFrm = new TLineStyleFrm(this);
  SplitCellFrm = new TSplitCellFrm(this);
  CellFrm = new TCellFrm(this, TDialogForm::Designer, folder_);
  PageFrm = new TPageFrm(this, TDialogForm::Designer, folder_);
  PageNumFrm = new TPageNumFrm(this);

  pendingTimer_ = new QTimer(this);
  // Single shot, so each wait for a pending request has to be started anew by the code that still
  // finds the window busy.
  pendingTimer_->setSingleShot(true);
  connect(pendingTimer_, &QTimer::timeout, this, &TMainFrm::RunPendingRequest);
  // Comes last because it touches the actions and boxes built above.
  ShowNoTemplate();
}

TMainFrm::~TMainFrm() {
  // Remote requests stop first, then the control goes while the window its callbacks point to is
  // still whole.
  listener_.reset();
  FreeControl();
}

// Null for a command without an entry, such as the picture commands, which BuildPopup takes out of
// this map.
QAction* TMainFrm::Action(TDesignerCommand command) const { return actions_.value(command); }

QAction* TMainFrm::PopupAction(TDesignerCommand command) const { return popupActions_.value(command); }

// Both are needed: ShowNoTemplate clears the flag but leaves the control in place.
bool TMainFrm::HasTemplate() const { return RepCtl && templateOpen_; }

QAction* TMainFrm::AddCommand(TDesignerCommand command, const QString& text) {
  auto* action = new QAction(DesignerIcon(command), text, this);
  action->setToolTip(text);
  // A command can have several actions. The first is kept for Action, while allActions_ holds each
  // of them so that ApplyState reaches them too.
  if (!actions_.contains(command)) actions_.insert(command, action);
  allActions_.insert(command, action);
  connect(action, &QAction::triggered, this, [this, command] {
    // Lives until the handler returns, dialogs included, so a request from another program waits
    // for the whole command.
    TCommandScope scope(this);
    // These commands do not need an open template. They return at once and so skip the renewed
    // selection at the end, which is meant for edits of the current one.
    switch (command) {
      case C::New: NewClick(); return;
      case C::Open: OpenClick(); return;
      case C::Close: CloseClick(); return;
      case C::Save: SaveClick(); return;
      case C::SaveAs: SaveAsClick(); return;
      case C::Exit: close(); return;
      case C::About: AboutClick(); return;
      default: break;
    }
    // From here on the handlers use RepCtl without testing it themselves.
    if (!HasTemplate()) return;
    switch (command) {
      case C::PageSetup: PageSetupClick(); break;
      case C::InsertLine: RepCtl->InsertLine(); break;
      case C::AddLine: AddLineClick(); break;
      case C::DeleteLine: RepCtl->DeleteLine(); break;
      case C::InsertCell: RepCtl->InsertCell(); break;
      case C::AddCell: RepCtl->AddCell(); break;
      case C::DeleteCell: RepCtl->DeleteCell(); break;
      case C::CombineCell: RepCtl->CombineCell(); break;
      case C::SplitCell: SplitCellClick(); break;
      case C::CellProperties: CellPropertiesClick(); break;
      case C::PageNumber: PageNumberClick(); break;
      case C::CellEqually: RepCtl->CellEqually(); break;
      case C::Bold:
      case C::Italic:
      case C::Underline: StyleClicked(command); break;
      case C::AlignLeft:
      case C::AlignHCenter:
      case C::AlignRight:
      case C::AlignTop:
      case C::AlignVCenter:
      case C::AlignBottom: AlignClicked(command); break;
      case C::LoadPicture: LoadPictureClick(); break;
      case C::ClearPicture: ClearPictureClick(); break;
      default: break;
    }
    // Structure edits may free cells without telling: the current cell is taken anew.
    if (RepCtl) CellsSelected(RepCtl->FSelectCells);
  });
  return action;
}

void TMainFrm::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  file->setObjectName(QStringLiteral("FileMenu"));
  file->addAction(AddCommand(C::New, QStringLiteral("新建")));
  QAction* open = AddCommand(C::Open, QStringLiteral("打开(&O)"));
  // The shortcut is set on this action alone; the tool bar's second Open action has none, as the
  // same keys on both would be ambiguous to Qt.
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  file->addAction(open);
  // Left empty here and filled by RebuildRecentMenu.
  ReopenMenu = file->addMenu(QStringLiteral("重新打开"));
  ReopenMenu->setObjectName(QStringLiteral("ReopenMenu"));
  file->addAction(AddCommand(C::Close, QStringLiteral("关闭")));
  file->addSeparator();
  QAction* save = AddCommand(C::Save, QStringLiteral("保存"));
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  file->addAction(save);
  file->addAction(AddCommand(C::SaveAs, QStringLiteral("另存为")));
  file->addSeparator();
  file->addAction(AddCommand(C::PageSetup, QStringLiteral("报表属性")));
  file->addSeparator();
  file->addAction(AddCommand(C::Exit, QStringLiteral("退出")));

  QMenu* table = menuBar()->addMenu(QStringLiteral("表格(&T)"));
  table->setObjectName(QStringLiteral("TableMenu"));
  table->addAction(AddCommand(C::InsertLine, QStringLiteral("插入行")));
  table->addAction(AddCommand(C::AddLine, QStringLiteral("添加行")));
  table->addAction(AddCommand(C::DeleteLine, QStringLiteral("删除行")));
  table->addSeparator();
  table->addAction(AddCommand(C::InsertCell, QStringLiteral("插入单元格")));
  table->addAction(AddCommand(C::AddCell, QStringLiteral("添加单元格")));
  table->addAction(AddCommand(C::DeleteCell, QStringLiteral("删除单元格")));
  table->addSeparator();
  table->addAction(AddCommand(C::CombineCell, QStringLiteral("合并单元格")));
  table->addAction(AddCommand(C::SplitCell, QStringLiteral("拆分单元格")));
  table->addAction(AddCommand(C::CellProperties, QStringLiteral("单元格属性")));
  table->addSeparator();
  table->addAction(AddCommand(C::CellEqually, QStringLiteral("选中行平均分配单元格宽度")));

  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  help->setObjectName(QStringLiteral("HelpMenu"));
  help->addAction(AddCommand(C::About, QStringLiteral("关于...")));
}

void TMainFrm::BuildToolBars() {
  const auto bar = [this](const QString& name) {
    QToolBar* toolBar = addToolBar(name);
    toolBar->setObjectName(name);
    toolBar->setIconSize(QSize(18, 18));
    toolBars_ << toolBar;
    return toolBar;
  };
  QToolBar* file = bar(QStringLiteral("ToolBar1"));
  file->addAction(Action(C::New));
  // A second action for Open, since the button has its own text. It goes into allActions_ but does
  // not replace the menu's action.
  OpenDocAction = AddCommand(C::Open, QStringLiteral("打开文档"));
  file->addAction(OpenDocAction);
  file->addAction(Action(C::Save));

  QToolBar* zoom = bar(QStringLiteral("ToolBar2"));
  ZoomBox = new QComboBox(zoom);
  ZoomBox->setObjectName(QStringLiteral("ComboBox1"));
  report::SetUpZoomList(ZoomBox);
  zoom->addWidget(ZoomBox);
  // activated comes from a user's choice and not from a change made in code, so updating the box
  // to follow the control does not start another zoom.
  connect(ZoomBox, &QComboBox::activated, this, [this] {
    TCommandScope scope(this);
    ZoomChosen();
  });

  QToolBar* table = bar(QStringLiteral("ToolBar3"));
  // The button and the menu item are the same QAction, so they share text, enabled state and
  // handler.
  for (C command : {C::AddLine, C::InsertLine, C::DeleteLine}) table->addAction(Action(command));
  table->addSeparator();
  for (C command : {C::AddCell, C::InsertCell, C::DeleteCell}) table->addAction(Action(command));
  table->addSeparator();
  for (C command : {C::CombineCell, C::SplitCell, C::CellProperties}) table->addAction(Action(command));
  table->addAction(AddCommand(C::PageNumber, QStringLiteral("定义页码")));

  // The style and font bars take a second row, so that a 1024-pixel screen shows every button.
  addToolBarBreak();
  QToolBar* style = bar(QStringLiteral("ToolBar4"));
  const QList<std::pair<C, QString>> toggles = {
      {C::Bold, QStringLiteral("粗体字")},        {C::Italic, QStringLiteral("斜体字")},
      {C::Underline, QStringLiteral("下划线")},    {C::AlignLeft, QStringLiteral("左对齐")},
      {C::AlignHCenter, QStringLiteral("居中对齐")}, {C::AlignRight, QStringLiteral("右对齐")},
      {C::AlignTop, QStringLiteral("顶端对齐")},    {C::AlignVCenter, QStringLiteral("居中对齐")},
      {C::AlignBottom, QStringLiteral("底端对齐")}};
  for (const auto& [command, text] : toggles) {
    // Splits the nine toggles into three groups of three: style, horizontal and vertical
    // alignment.
    if (command == C::AlignLeft || command == C::AlignTop) style->addSeparator();
    QAction* toggle = AddCommand(command, text);
    // Qt flips the check mark before it sends triggered, so the handler runs with the new state
    // already showing.
    toggle->setCheckable(true);
    style->addAction(toggle);
  }
  style->addSeparator();
  style->addAction(Action(C::CellEqually));

  QToolBar* font = bar(QStringLiteral("ToolBar5"));
  FontNameBox = new QComboBox(font);
  FontNameBox->setObjectName(QStringLiteral("FontName"));
  FontNameBox->setMinimumWidth(150);
  font->addWidget(FontNameBox);
  FontSizeBox = new QComboBox(font);
  FontSizeBox->setObjectName(QStringLiteral("FontSize"));
  FontSizeBox->setEditable(true);
  // A typed size is used but does not become an entry of the list.
  FontSizeBox->setInsertPolicy(QComboBox::NoInsert);
  FontSizeBox->addItems(report::FontSizeItems());
  FontSizeBox->setMinimumWidth(70);
  font->addWidget(FontSizeBox);
  connect(FontNameBox, &QComboBox::activated, this, [this] {
    TCommandScope scope(this);
    ApplyFont(false);
  });
  // A choice from the list; Enter in the text comes through the editor.
  connect(FontSizeBox->view(), &QAbstractItemView::activated, this, [this] {
    // Put off to the event loop so that the box has finished handling the choice before ApplyFont
    // runs. The scope is opened inside, because it must cover that later work and not this signal.
    QTimer::singleShot(0, this, [this] {
      TCommandScope scope(this);
      ApplyFont(true);
    });
  });
  // Lets eventFilter see Enter before the line edit does.
  FontSizeBox->lineEdit()->installEventFilter(this);
}

// Makes a separate item that forwards to the main action, so it can be hidden in the right-click
// menu without hiding the menu bar's item. The main action has to exist already, because its text
// is copied and it is the target of the connection.
QAction* TMainFrm::AddPopupCommand(TDesignerCommand command) {
  QAction* main = Action(command);
  auto* item = new QAction(main ? main->text() : QString(), this);
  connect(item, &QAction::triggered, main, &QAction::trigger);
  popupActions_.insert(command, item);
  allActions_.insert(command, item);
  PopupMenu1->addAction(item);
  return item;
}

void TMainFrm::BuildPopup() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  AddPopupCommand(C::InsertLine);
  AddPopupCommand(C::DeleteLine);
  PopupMenu1->addSeparator();
  for (C command : {C::InsertCell, C::DeleteCell, C::CombineCell, C::SplitCell}) AddPopupCommand(command);
  PopupMenu1->addSeparator();
  AddPopupCommand(C::CellEqually);
  PopupMenu1->addSeparator();
  // The picture commands are the right-click menu's own.
  for (const auto& [command, text] : {std::pair{C::LoadPicture, QStringLiteral("调入单元格背景图片")},
                                      std::pair{C::ClearPicture, QStringLiteral("清除单元格背景图片")}}) {
    QAction* own = AddCommand(command, text);
    // AddCommand has just entered it as a main action. It is moved to the right-click map, yet
    // stays in allActions_ and is still enabled and disabled with the rest.
    actions_.remove(command);
    popupActions_.insert(command, own);
    PopupMenu1->addAction(own);
  }
  PopupMenu1->addSeparator();
  AddPopupCommand(C::CellProperties);
  AddPopupCommand(C::PageSetup);
}

TDesignerState TMainFrm::CurrentState() const {
  TDesignerState state;
  state.templateOpen = HasTemplate();
  // With no template the defaults stand, and the control, which may be null, is not touched.
  if (!state.templateOpen) return state;
  // A template made by "新建" may be saved until it has a file.
  state.saveAllowed = RepCtl->FModified || szFileName.isEmpty();
  state.selectedCells = int(RepCtl->FSelectCells.size());
  state.canCombine = RepCtl->CanCombine();
  state.canSplit = RepCtl->CanSplit();
  // One cell on a detail line is enough; cells without an owner line are passed over.
  for (const TReportCell* cell : RepCtl->FSelectCells)
    if (cell->FOwnerLine && cell->FOwnerLine->FLineStyle == lsDetail) state.detailSelected = true;
  return state;
}

void TMainFrm::ApplyState() {
  const TDesignerState state = CurrentState();
  // A command may occur more than once: InsertLine has its menu action, shared with the button,
  // and its right-click item, and both get the same answer.
  for (auto it = allActions_.cbegin(); it != allActions_.cend(); ++it) it.value()->setEnabled(CommandEnabled(it.key(), state));
  ZoomBox->setEnabled(CommandEnabled(C::Zoom, state));
  FontNameBox->setEnabled(CommandEnabled(C::FontName, state));
  FontSizeBox->setEnabled(CommandEnabled(C::FontSize, state));
}

// Brings the window to its empty state without deleting the control. The flag is cleared first
// because ApplyState at the end reads it through CurrentState.
void TMainFrm::ShowNoTemplate() {
  templateOpen_ = false;
  // The current cell belongs to the template that is no longer shown.
  SelCell = nullptr;
  tmpFontSizeName.clear();
  // setChecked does not send triggered, so clearing the marks does not run the style and alignment
  // handlers.
  for (C command : {C::Bold, C::Italic, C::Underline, C::AlignLeft, C::AlignHCenter, C::AlignRight, C::AlignTop,
                    C::AlignVCenter, C::AlignBottom})
    Action(command)->setChecked(false);
  {
    const QSignalBlocker blockName(FontNameBox);
    const QSignalBlocker blockSize(FontSizeBox);
    FontNameBox->setCurrentIndex(-1);
    FontSizeBox->setCurrentIndex(-1);
    FontSizeBox->setEditText(QString());
  }
  {
    const QSignalBlocker block(ZoomBox);
    ZoomBox->setCurrentText(QStringLiteral("100%"));
  }
  // The panel fills the view again, and LayoutReport stops placing the control.
  ScrollBox1->setWidgetResizable(true);
  ShowCaption(kDesignerTitle);
  ApplyState();
}

void TMainFrm::ShowCaption(const QString& caption) {
  setWindowTitle(caption);
  // The window registered for other programs carries the same caption. Before ListenForRequests
  // has made it the handle is 0, and its registration then takes the title current at that moment.
  if (remoteHandle_) sys::SetWindowCaption(remoteHandle_, caption);
}

// For a file "a.b" of version 7 the caption reads "报表设计器 - a.b(报表版本[7])".
void TMainFrm::ShowTemplateCaption(const QString& path, int version) {
  ShowCaption(kDesignerTitle + QStringLiteral(" - ") + QFileInfo(path).fileName() + QStringLiteral("(报表版本[") +
              QString::number(version) + QStringLiteral("])"));
}

// Readies the control for a template, making it on first use and keeping an existing one. It does
// not set templateOpen_, so HasTemplate is not made true by this call alone.
void TMainFrm::SetUpControl() {
  // Has to come before LayoutReport, which returns at once while this is true.
  ScrollBox1->setWidgetResizable(false);
  if (!RepCtl) {
    RepCtl = new TReportControl(BckPanel);
    RepCtl->setObjectName(QStringLiteral("RepCtl"));
  }
  RepCtl->FPreviewStatus = true;
  RepCtl->FDesignStatus = true;
  RepCtl->SetRichEdit(FRichEdit);
  RepCtl->show();
  // On a new control this runs before OnResize is set, so the first placing does not make the zoom
  // box follow.
  LayoutReport(false);
  RepCtl->OnResize = [this](TReportControl*) { LayoutReport(true); };
  RepCtl->OnCellSelected = [this](TReportControl*, const QList<TReportCell*>& cells) { CellsSelected(cells); };
  // An edit can make saving possible, so the enabled state is worked out again on each change.
  RepCtl->OnReportChange = [this](TReportControl*, bool) { ApplyState(); };
  RepCtl->OnMouseDown = [this](TReportControl*, Qt::MouseButton button, QPoint globalPoint) {
    if (button == Qt::RightButton) ShowPopup(globalPoint);
  };
}

void TMainFrm::FreeControl() {
  if (!RepCtl) return;
  TReportControl* control = RepCtl;
  // Cleared before the deletion, so code that runs meanwhile finds no control through HasTemplate
  // or LayoutReport.
  RepCtl = nullptr;
  SelCell = nullptr;
  // With the callbacks gone, the control cannot call into the window while it is being destroyed.
  control->OnResize = nullptr;
  control->OnCellSelected = nullptr;
  control->OnReportChange = nullptr;
  control->OnMouseDown = nullptr;
  // The editor is a child of the window and outlives the control, so it is detached first.
  control->SetRichEdit(nullptr);
  delete control;
}

// followZoom is true when the control itself changed size, which a new scale can cause, and false
// when just the view around it did.
void TMainFrm::LayoutReport(bool followZoom) {
  if (!RepCtl || ScrollBox1->widgetResizable()) return;
  report::CentreOnPanel(*ScrollBox1, *BckPanel, *RepCtl);
  // The box is changed only when its text stands for another scale than the control's.
  if (followZoom && report::ZoomOf(ZoomBox->currentText()) != RepCtl->FReportScale)
    report::FollowZoom(ZoomBox, RepCtl->FReportScale);
}

void TMainFrm::SetStatusText(const QString& text) {
  StatusBar1->SetPanelText(0, text);
  // The text shows before the work begins.
  if (!text.isEmpty() && StatusBar1->isVisible()) StatusBar1->Panel(0)->repaint();
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
  // The event is not consumed, so the view still handles its own resize.
  if (watched == ScrollBox1->viewport() && event->type() == QEvent::Resize) {
    LayoutReport(false);
  } else if (watched == FontSizeBox->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The main Enter key and the one on the number pad have different codes.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TCommandScope scope(this);
      ApplyFont(true);
      // Consumes the key, so the line edit and the box do not act on it as well.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events come again after each hiding, but the start-up work is done once.
  if (!firstShown_) FirstShown();
}

void TMainFrm::FirstShown() {
  if (firstShown_) return;
  // Set before the work, so that another show event during it does not start it a second time.
  firstShown_ = true;
  // A request arriving while the start template opens is kept until this is done.
  TCommandScope scope(this);
  {
    const QSignalBlocker block(FontNameBox);
    FontNameBox->addItems(widgets::FontFaceNames());
    const int song = FontNameBox->findText(QStringLiteral("宋体"));
    // findText gives -1 when the system lacks the face; the first one in the list is shown then.
    FontNameBox->setCurrentIndex(song >= 0 ? song : 0);
  }
  if (!StartPath.isEmpty()) OpenTemplateFile(StartPath);
  QTimer::singleShot(1, this, [this] {
    // Tested again because the timer fires later, when the control may be gone.
    if (RepCtl) RepCtl->repaint();
  });
  RebuildRecentMenu(true, true);
}

// Registers the window once, then tries to become the listener for the class name. A failure is
// logged and leaves the handle in place, so ShowCaption goes on updating the registered window and
// a later call tries just the listening again.
bool TMainFrm::ListenForRequests() {
  if (remoteHandle_ == 0)
    remoteHandle_ = sys::RegisterWindow(
        this, [this](quint32 message, sys::WParam, sys::LParam lParam) { return OnRemoteMessage(message, lParam); },
        kDesignerWindowClass, windowTitle());
  listener_ = std::make_unique<sys::MessageListener>(this);
  const sys::Status listening = listener_->Listen(kDesignerWindowClass, remoteHandle_);
  if (listening) return true;
  sys::DailyLog(QStringLiteral("TMainFrm.ListenForRequests"), listening.Error());
  listener_.reset();
  return false;
}

sys::LResult TMainFrm::OnRemoteMessage(quint32 message, sys::LParam lParam) {
  // For this message lParam is the address of the sender's block. The answer 0 means not handled,
  // and 1 at the end means the path was taken.
  if (message != sys::WM_COPYDATA || lParam == 0) return 0;
  // The path is copied out here, since the block may be used only while the message is being
  // handled.
  const std::optional<QString> path = CopyDataPath(*reinterpret_cast<const sys::CopyDataStruct*>(lParam));
  if (!path) return 0;
  // The sender does not wait for the template: it opens from the event loop.
  QTimer::singleShot(0, this, [this, p = *path] { RequestOpen(p); });
  return 1;
}

bool TMainFrm::Busy() const {
  // The counter covers this window's own commands; the other two tests catch dialogs and menus
  // opened outside a scope.
  return busy_ > 0 || QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

void TMainFrm::RequestOpen(const QString& path) {
  // The path already open is ignored, compared as plain text, so another spelling of the same file
  // counts as a new one.
  if (path.isEmpty() || path == szFileName) return;
  if (Busy()) {
    // There is one place for a waiting path. If A and then B arrive during a command, B replaces
    // A; when busy_ falls to 0, CommandEnded starts the timer and B is opened.
    pendingPath_ = path;
    // A modal window that no command of this window opened is looked for again.
    if (busy_ == 0) pendingTimer_->start(100);
    return;
  }
  // Opened after the Busy test, which it would otherwise make true by itself.
  TCommandScope scope(this);
  // Answering No goes on to the new template without writing the edits.
  if (HasTemplate() && RepCtl->FModified) {
    const auto answer = widgets::Dialogs::ExecMessage(this, QMessageBox::Question, QStringLiteral("报表设计"),
                                                      QStringLiteral("是否保存对文档的修改？"),
                                                      QMessageBox::Yes | QMessageBox::No);
    // A save that did not write keeps the edits: the request ends.
    if (answer == QMessageBox::Yes && !SaveClick()) return;
  }
  OpenTemplateFile(path);
}

void TMainFrm::CommandEnded() {
  // Scopes can nest: the Exit command closes the window, and closeEvent opens a second scope, so
  // busy_ goes 2, 1, 0 and just the last step counts. The timer is used instead of a direct call
  // so that the finished command has fully returned before a template is replaced.
  if (--busy_ == 0 && pendingPath_) pendingTimer_->start(0);
}

void TMainFrm::RunPendingRequest() {
  if (!pendingPath_) return;
  if (Busy()) {
    // When a command is running no timer is needed, because CommandEnded starts it. A foreign
    // dialog gives no such notice and is looked for every 100 ms.
    if (busy_ == 0) pendingTimer_->start(100);
    return;
  }
  const QString path = *pendingPath_;
  // Emptied before the call, because RequestOpen may store a path again, and the end of its scope
  // would otherwise start the timer for the same one.
  pendingPath_.reset();
  RequestOpen(path);
}

// An unmodified template, or the answer No, lets the window close. SaveTarget, which may ask for a
// file name, is called only after Yes.
void TMainFrm::closeEvent(QCloseEvent* event) {
  TCommandScope scope(this);
  if (HasTemplate() && RepCtl->FModified) {
    const auto answer = widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("报表设计"),
                                                      QStringLiteral("是否保存对文档的修改？"),
                                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // A save that was not made keeps the window with its template.
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !WriteTemplate(SaveTarget()))) {
      event->ignore();
      return;
    }
  }
  event->accept();
}
