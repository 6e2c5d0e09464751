// The main window's module tabs and the commands on them: most are forwarded to the module window
// of the tab as window messages; the rest open windows of their own or are still being developed.
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/PageControl.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

namespace {

// Captions longer than four characters take two lines, so that a tab's commands fit the window.
QString ButtonCaption(const QString& caption) {
  // A caption that already has a line break keeps it, and one of up to four characters stays on a
  // single line.
  if (caption.contains(QLatin1Char('\n')) || caption.size() <= 4) return caption;
  // An odd length puts the extra character on the first line: five characters split into three and
  // two, six into three and three.
  const int half = int((caption.size() + 1) / 2);
  return caption.left(half) + QLatin1Char('\n') + caption.mid(half);
}

}  // namespace

// Needs pcMenu to exist. The page-change hook and the PageChanged connection come last, so that
// adding the pages here does not reach MenuTabChanged.
void TfmNewMain::BuildMenuTabs() {
  // Tabs 70 wide (at least) and 30 high, starting 60 pixels from the left.
  pcMenu->setStyleSheet(QStringLiteral("QTabWidget::tab-bar { left: 60px; }"
                                       "QTabBar::tab { min-width: 54px; padding-left: 8px; padding-right: 8px; height: 28px; }"));
  QWidget* gcxx = MenuPanelOf(QStringLiteral("tsGCXX"), QStringLiteral("工程信息"));
  AddNoticeCommand(gcxx, QStringLiteral("btnTYQF"), QStringLiteral("统一取费"));
  AddNoticeCommand(gcxx, QStringLiteral("btnJBXX"), QStringLiteral("基本信息"));

  // This tab gets no commands here; its page holds just the empty row.
  MenuPanelOf(QStringLiteral("tsTZGL_New"), QStringLiteral("台账管理"));

  QWidget* jlgl = MenuPanelOf(QStringLiteral("tsJLGL"), QStringLiteral("计量管理"));
  AddModuleCommand(jlgl, QStringLiteral("actSetJieD"), QStringLiteral("阶段属性"), WM_CMD_SetJieD,
                   &TModuleWindowHandles::Meterage);
  AddNoticeCommand(jlgl, QStringLiteral("actJLGLSetColor"), QStringLiteral("表格设置"));

  // A pointer to member names which handle to use without reading it. Each command looks the
  // handle up when it is clicked, so module windows created after this menu are found too.
  const auto progress = &TModuleWindowHandles::ProgressPayment;
  QWidget* jdzf = MenuPanelOf(QStringLiteral("tsJDZF"), QStringLiteral("进度支付"));
  AddModuleCommand(jdzf, QStringLiteral("actImportSS"), QStringLiteral("导入送审数据"), WM_CMD_ImportSS, progress);
  AddModuleCommand(jdzf, QStringLiteral("actExportSS"), QStringLiteral("导出送审数据"), WM_CMD_ExportSS, progress);
  AddModuleCommand(jdzf, QStringLiteral("actImportSD"), QStringLiteral("导入审定数据"), WM_CMD_ImportSD, progress);
  AddModuleCommand(jdzf, QStringLiteral("actExportSD"), QStringLiteral("导出审定数据"), WM_CMD_ExportSD, progress);
  AddModuleCommand(jdzf, QStringLiteral("actSelGCL"), QStringLiteral("选用量数据"), WM_CMD_SelGCL, progress);
  AddModuleCommand(jdzf, QStringLiteral("actRGTCSetFW"), QStringLiteral("设置范围"), WM_CMD_RGTCSetFW, progress);
  AddModuleCommand(jdzf, QStringLiteral("actRGTCSetXS"), QStringLiteral("批量设置系数"), WM_CMD_RGTCSetXS, progress);
  // AddModuleCommand returns no button, so it is found again by its object name. The name has to
  // stay the same as in the call that created it, because a failed search returns null.
  jdzf->findChild<QToolButton*>(QStringLiteral("actRGTCSetXS"))->hide();
  QToolButton* jdzfPrice = AddPanelButton(jdzf, QStringLiteral("btnJDZFPrice"), QStringLiteral("导入价格"));
  // A click on the button itself only changes its caption; the two imports are in the menu that
  // priceMenu attaches further down.
  connect(jdzfPrice, &QToolButton::clicked, jdzfPrice,
          [jdzfPrice] { jdzfPrice->setText(QStringLiteral("导入材料价格\n(Excel/材价网)")); });
  AddModuleCommand(jdzf, QStringLiteral("actCLTCSetXS"), QStringLiteral("设置风险系数"), WM_CMD_CLTCSetXS, progress);
  AddModuleCommand(jdzf, QStringLiteral("actTCList"), QStringLiteral("选择材料"), WM_CMD_TCList, progress);
  AddModuleCommand(jdzf, QStringLiteral("actSelQZ"), QStringLiteral("导入台账"), WM_CMD_SelQZ, progress);
  AddNoticeCommand(jdzf, QStringLiteral("actJDZFSetColor"), QStringLiteral("填充颜色"));
  AddNoticeCommand(jdzf, QStringLiteral("actJDZFSetGrid"), QStringLiteral("表格设置"));

  const auto settlement = &TModuleWindowHandles::FinishWorkMain;
  QWidget* jgjs = MenuPanelOf(QStringLiteral("tsJGJS"), QStringLiteral("竣工结算"));
  // The last argument makes this command send a cleared TMsgInfoEvent along with the message; the
  // other module commands leave it out and send the bare message.
  AddModuleCommand(jgjs, QStringLiteral("actSetFXXS"), QStringLiteral("风险系数设置"), WM_CMD_SetFXXS, settlement, true);
  AddModuleCommand(jgjs, QStringLiteral("actImportJieSGCL"), QStringLiteral("导入结算工程量"), WM_CMD_ImportJieSGCL,
                   settlement);
  AddModuleCommand(jgjs, QStringLiteral("actImportJieSPrice"), QStringLiteral("导入结算单价"), WM_CMD_ImportJieSPrice,
                   settlement);
  AddModuleCommand(jgjs, QStringLiteral("actImportJieDGCL"), QStringLiteral("导入工程量"), WM_CMD_ImportJieDGCL,
                   settlement);
  AddModuleCommand(jgjs, QStringLiteral("actSetRGFTC"), QStringLiteral("设置调差价阶段"), WM_CMD_SetRGFTC, settlement);
  AddModuleCommand(jgjs, QStringLiteral("actSelCLTC"), QStringLiteral("选择调差内容"), WM_CMD_SelCLTC, settlement);
  AddModuleCommand(jgjs, QStringLiteral("actSetTCJieD"), QStringLiteral("设置调差阶段"), WM_CMD_SetTCJieD, settlement);
  AddModuleCommand(jgjs, QStringLiteral("actJGJSCLTCInGCL"), QStringLiteral("导入阶段工程量"), WM_CMD_JGJSCLTCInGCL,
                   settlement);
  // The settlement tab's price button runs the material-price import of progress payment.
  AddModuleCommand(jgjs, QStringLiteral("btnJGJSPrice"), QStringLiteral("导入价格"), WM_CMD_TCList, progress);
  AddModuleCommand(jgjs, QStringLiteral("actJGJS_CLTC_FXXS"), QStringLiteral("风险系数设置"), WM_CMD_JGJS_CLTC_FXXS,
                   settlement);
  AddModuleCommand(jgjs, QStringLiteral("actJGJSSelQZ"), QStringLiteral("导入台账"), WM_CMD_JGJSSelQZ, settlement);
  AddNoticeCommand(jgjs, QStringLiteral("actJGJSSetColor"), QStringLiteral("填充颜色"));
  AddNoticeCommand(jgjs, QStringLiteral("actJGJSSetGrid"), QStringLiteral("表格设置"));

  QWidget* bbzx = MenuPanelOf(QStringLiteral("tsBBZX"), QStringLiteral("报表中心"));
  QToolButton* designer = AddPanelButton(bbzx, QStringLiteral("actTablewright"), QStringLiteral("打开报表设计器"));
  connect(designer, &QToolButton::clicked, this, [this] { actTablewrightExecute(); });

  MenuPanelOf(QStringLiteral("tsZLGL"), QStringLiteral("资料管理"));

  // The price imports hang below the price buttons.
  const auto priceMenu = [this](QToolButton* button, const QString& first, quint32 firstMessage, const QString& second,
                                quint32 secondMessage, sys::WindowHandle TModuleWindowHandles::*receiver) {
    // The button is the menu's parent, so the menu is deleted along with it.
    auto* menu = new QMenu(button);
    // Named copies, not a structured binding: the project's other compiler cannot capture one.
    for (const auto& entry : {std::pair{first, firstMessage}, std::pair{second, secondMessage}}) {
      // The action runs long after the loop has ended and its entries are gone, so the lambda
      // captures its own copy of the number, not a reference to the entry.
      const quint32 message = entry.second;
      menu->addAction(entry.first, this, [message, receiver] {
        // The handle is read when the action is chosen, not when the menu is built; 0 means there
        // is no window to send to.
        if (ModuleWindowHandles.*receiver == 0)
          ShowMessageBox(kUnderDevelopment, 1);
        else
          SendMsg(ModuleWindowHandles.*receiver, message);
      });
    }
    button->setMenu(menu);
    // MenuButtonPopup keeps the two parts apart: the face of the button still runs its own click
    // handler, and the arrow opens the menu. On the settlement tab they even address different
    // windows, the face progress payment and the menu settlement.
    button->setPopupMode(QToolButton::MenuButtonPopup);
  };
  priceMenu(jdzfPrice, QStringLiteral("导入基准单价"), WM_CMD_CLTCJZDJ, QStringLiteral("导入采购单价"), WM_CMD_CLTCCGDJ,
            progress);
  priceMenu(jgjs->findChild<QToolButton*>(QStringLiteral("btnJGJSPrice")), QStringLiteral("导入基准单价"), WM_CMD_JGJSInJJDJ,
            QStringLiteral("导入采购单价"), WM_CMD_JGJSInCGDJ, settlement);

  pcMenu->OnPageChanging = [this](int, int) {
    // Until pagesReady_ is set the hook answers false and notifies no one. Afterwards the active
    // module window is told before the hook agrees to the change.
    if (!pagesReady_) return false;
    NotifyActiveModuleWindow();
    return true;
  };
  connect(pcMenu, &widgets::PageControl::PageChanged, this, &TfmNewMain::MenuTabChanged);
}

// Gives the page a row that holds only a stretch. AddPanelButton depends on this: it puts each
// button in front of the stretch, so the buttons gather at the left in the order they were added.
QWidget* TfmNewMain::MenuPanelOf(const QString& tabName, const QString& caption) {
  QWidget* page = pcMenu->AddPage(tabName, caption);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(2);
  row->addStretch(1);
  page->setMinimumHeight(48);
  return page;
}

QToolButton* TfmNewMain::AddPanelButton(QWidget* panel, const QString& name, const QString& caption) {
  auto* button = new QToolButton(panel);
  button->setObjectName(name);
  button->setText(ButtonCaption(caption));
  // The tooltip keeps the caption in one piece, without the line break ButtonCaption may have put
  // in.
  button->setToolTip(caption);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The cast is unchecked, so the panel has to come from MenuPanelOf, which gives its page a
  // QHBoxLayout.
  auto* row = static_cast<QHBoxLayout*>(panel->layout());
  // With the stretch alone the count is 1 and the button goes to position 0; with two buttons in
  // place the count is 3 and the next goes to position 2.
  row->insertWidget(row->count() - 1, button);  // before the stretch
  return button;
}

void TfmNewMain::AddModuleCommand(QWidget* panel, const QString& name, const QString& caption, quint32 message,
                                  sys::WindowHandle TModuleWindowHandles::*receiver, bool withEvent) {
  QToolButton* button = AddPanelButton(panel, name, caption);
  // The message, the member pointer and the flag are captured by value because the lambda outlives
  // this call.
  connect(button, &QToolButton::clicked, this, [message, receiver, withEvent] {
    const sys::WindowHandle handle = ModuleWindowHandles.*receiver;
    // Its module window is not built yet: say so rather than do nothing.
    if (handle == 0) {
      ShowMessageBox(kUnderDevelopment, 1);
      return;
    }
    if (withEvent) {
      TMsgInfoEvent event;
      ClearMsgInfoEvent(event);
      SendMsgInfo(handle, message, event);
    } else {
      SendMsg(handle, message);
    }
  });
}

void TfmNewMain::AddNoticeCommand(QWidget* panel, const QString& name, const QString& caption) {
  QToolButton* button = AddPanelButton(panel, name, caption);
  connect(button, &QToolButton::clicked, this, [] { ShowMessageBox(kUnderDevelopment, 1); });
}
