// The file commands of the main window and its recent templates.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "designer/MainForm.h"
#include "designer/NewTableForm.h"
#include "designer/NewTableSetup.h"
#include "platform/sys/DailyLog.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/StatusBar.h"
#include "report/engine/PrintJob.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "report/windows/PaperList.h"
#include "report/windows/Prompts.h"

namespace {

const QString kTemplateFilter = QStringLiteral("报表文件 (*.rpt)");
const QString kSaveQuestion = QStringLiteral("是否保存对文档的修改？");

}  // namespace

void TMainFrm::OpenTemplateFile(const QString& path) {
  if (path.isEmpty()) return;
  ReadTemplate(path, false);
}

bool TMainFrm::ReadTemplate(const QString& path, bool strict) {
  SetUpControl();
  szFileName = path;
  SelCell = nullptr;
  SetStatusText(QStringLiteral("正在打开文件"));
  const int version = report::ReadTemplateVersion(path);
  bool read = false;
  if (strict && (version < 3 || version > 8)) {
    SetStatusText(QString());
    widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("提示"),
                                  QStringLiteral("报表格式不正确，请与开发商联系！"), QMessageBox::Ok);
  } else {
    read = version > 7 ? RepCtl->LoadFromFileXE(path, 1, 0) : RepCtl->LoadFromFile(path);
    SetStatusText(QString());
  }
  if (!read) {
    // The empty control stays, every template command off, until the next template.
    RepCtl->ResetContent();
    szFileName.clear();
    templateOpen_ = false;
    ShowCaption(kDesignerTitle);
    CellsSelected({});
    return false;
  }
  templateOpen_ = true;
  ShowTemplateCaption(path, version);
  LayoutReport(true);
  CellsSelected({});
  return true;
}

void TMainFrm::ReportClosingError() { report::Inform(this, QStringLiteral("关闭旧文件发生错误。")); }

TMainFrm::TCloseResult TMainFrm::CloseTemplate() {
  if (!RepCtl) return TCloseResult::Closed;
  try {
    if (HasTemplate() && RepCtl->FModified) {
      const auto answer = widgets::Dialogs::ExecMessage(this, QMessageBox::Question, QStringLiteral("报表设计"),
                                                        kSaveQuestion, QMessageBox::Yes | QMessageBox::No);
      if (answer == QMessageBox::Yes) {
        const QString target = SaveTarget();
        // Edits that were not written stay open.
        if (!WriteTemplate(target)) return TCloseResult::Kept;
        AddRecentFile(target, true);
      }
    }
    szFileName.clear();
    FreeControl();
    ShowNoTemplate();
    return TCloseResult::Closed;
  } catch (const std::exception& error) {
    sys::DailyLog(QStringLiteral("CloseTemplate"), QString::fromUtf8(error.what()));
    return TCloseResult::Failed;
  }
}

QString TMainFrm::AskSaveFileName(const QString& caption) {
  QString path = widgets::Dialogs::GetSaveFileName(this, caption, folder_ + QStringLiteral("/缺省.rpt"),
                                                   kTemplateFilter, false);
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".rpt");
  return path;
}

QString TMainFrm::SaveTarget() { return szFileName.isEmpty() ? AskSaveFileName(QStringLiteral("保存")) : szFileName; }

bool TMainFrm::WriteTemplate(const QString& target) {
  if (target.isEmpty() || !RepCtl) return false;
  return RepCtl->SaveToFile(target, target != szFileName);
}

void TMainFrm::NewClick() {
  if (!PrinterInstalled()) {
    report::Inform(this, QStringLiteral("系统未检测到打印机, 请检查。"));
    return;
  }
  const TCloseResult closed = CloseTemplate();
  if (closed == TCloseResult::Failed) ReportClosingError();
  if (closed != TCloseResult::Closed) return;
  TNewTableFrm dialog(folder_, this);
  try {
    dialog.LoadDialog();
  } catch (const report::PaperListError&) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"), report::PaperListError::Text(),
                                  QMessageBox::Ok);
    return;
  }
  widgets::Dialogs::ShowModal(dialog);
  if (!dialog.RsltOk) return;
  SetUpControl();
  ApplyNewTable(*RepCtl, dialog.Values(), paint::FromQFont(font()));
  templateOpen_ = true;
  LayoutReport(true);
  CellsSelected({});
}

void TMainFrm::OpenClick() {
  const TCloseResult closed = CloseTemplate();
  if (closed == TCloseResult::Failed) ReportClosingError();
  if (closed != TCloseResult::Closed) return;
  const QString path = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("打开"), folder_, kTemplateFilter);
  if (path.isEmpty()) return;
  ReadTemplate(path, true);
  RebuildRecentMenu(false, false);
}

void TMainFrm::OpenRecentFile(const QString& caption) {
  const QString path = RecentItemPath(caption);
  if (!QFileInfo(path).isFile()) {
    report::Inform(this, QStringLiteral("你要打开的文件不存在！"));
    ReOpenFiles.Remove(path);
    RebuildRecentMenu(false, false);
    return;
  }
  const TCloseResult closed = CloseTemplate();
  if (closed == TCloseResult::Failed) ReportClosingError();
  if (closed != TCloseResult::Closed) return;
  ReadTemplate(path, false);
  RebuildRecentMenu(false, false);
}

bool TMainFrm::SaveClick() {
  if (!HasTemplate()) return false;
  const QString target = SaveTarget();
  if (target.isEmpty()) return false;
  SetStatusText(QStringLiteral("正在保存文件"));
  const bool written = WriteTemplate(target);
  SetStatusText(QString());
  // A save that did not write keeps the template's name.
  if (!written) return false;
  szFileName = target;
  AddRecentFile(target, false);
  ApplyState();
  return true;
}

void TMainFrm::SaveAsClick() {
  if (!HasTemplate()) return;
  const QString path = AskSaveFileName(QStringLiteral("另存为"));
  if (path.isEmpty()) return;
  SetStatusText(QStringLiteral("正在保存文件"));
  const bool written = RepCtl->SaveToFile(path, true);
  SetStatusText(QString());
  if (!written) return;
  szFileName = path;
  ShowCaption(kDesignerTitle + QStringLiteral(" - ") + QFileInfo(path).fileName());
  AddRecentFile(path, false);
  ApplyState();
}

void TMainFrm::CloseClick() {
  if (!HasTemplate()) return;
  if (!szFileName.isEmpty()) AddRecentFile(szFileName, true);
  if (RepCtl->FModified) {
    const auto answer = widgets::Dialogs::ExecMessage(this, QMessageBox::Question, QStringLiteral("报表设计"),
                                                      kSaveQuestion, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes && !WriteTemplate(SaveTarget())) return;
  }
  szFileName.clear();
  FreeControl();
  ShowNoTemplate();
}

void TMainFrm::AddRecentFile(const QString& path, bool rebuild) {
  const sys::Status written = ReOpenFiles.Add(path);
  if (!written) sys::DailyLog(QStringLiteral("AddRecentFile"), written.Error());
  if (rebuild) RebuildRecentMenu(false, true);
}

void TMainFrm::RebuildRecentMenu(bool load, bool includeCurrent) {
  if (load) {
    szRofName = folder_ + QStringLiteral("/ROpen.Rof");
    ReOpenFiles.Load(szRofName);
  }
  ReopenMenu->clear();
  const QList<TRecentItem> items = RecentMenuItems(ReOpenFiles.Paths(), szFileName, includeCurrent);
  for (const TRecentItem& item : items) {
    QAction* action = ReopenMenu->addAction(item.caption);
    connect(action, &QAction::triggered, this, [this, caption = item.caption] {
      TCommandScope scope(this);
      OpenRecentFile(caption);
    });
  }
  ReopenMenu->menuAction()->setVisible(!items.isEmpty());
}
