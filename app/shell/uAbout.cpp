/*
 * Shows the about box with product and version details and starts what its buttons offer: an
 * update check, the upgrade notes and the licence. The constructor builds empty labels, which
 * LoadData fills from VersionInfo and the version text passed in. The notes come from the online
 * service or, when that has none, from the installed file. ShowAboutBox is the entry point and
 * returns once the box is closed.
 */
#include "app/shell/uAbout.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uOnlineUpdate.h"
#include "app/shell/uUpgradeContent.h"
#include "app/tools/uDefine.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/sys/Process.h"
#include "platform/widgets/Dialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmAbout::TfmAbout(QWidget* parent, const QString& dataVersionText, const QString& productId)
    : TfmBaseForm(parent), dataVersionText_(dataVersionText), productId_(productId) {
  setObjectName(QStringLiteral("fmAbout"));
  setWindowTitle(QStringLiteral("关于"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  gbVersion = new QGroupBox(QStringLiteral("版本信息"), this);
  gbVersion->setObjectName(QStringLiteral("gbVersion"));
  auto* grid = new QGridLayout(gbVersion);
  grid->setColumnStretch(1, 1);
  // Adds a caption and value pair to the grid and returns both labels; most rows need just the
  // value, so they take second.
  const auto row = [this, grid](int index, const QString& caption, const char* name) {
    auto* title = new QLabel(caption, gbVersion);
    auto* value = new QLabel(gbVersion);
    value->setObjectName(QLatin1String(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(title, index, 0, Qt::AlignRight);
    grid->addWidget(value, index, 1);
    return std::pair{title, value};
  };
  lbCPMC = row(0, QStringLiteral("产品名称："), "lbCPMC").second;
  lbCPBB = row(1, QStringLiteral("产品版本："), "lbCPBB").second;
  lbBQ = row(2, QStringLiteral("版权所有："), "lbBQ").second;
  lbCXBB = row(3, QStringLiteral("程序版本："), "lbCXBB").second;
  // Both labels are kept here because caption and value must be hidden together. LoadData still
  // fills the hidden value.
  auto [fileTitle, fileValue] = row(4, QStringLiteral("文件版本："), "lbWJBB");
  lbWJBB = fileValue;
  fileTitle->hide();
  lbWJBB->hide();
  layout->addWidget(gbVersion);

  const auto button = [this](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  btnCheck = button(QStringLiteral("检查更新"), "btnCheck");
  btnClose = button(QStringLiteral("关闭"), "btnClose");
  btnNotes = button(QStringLiteral("查看升级内容"), "btnNotes");
  btnLicence = button(QStringLiteral("最终用户许可协议"), "btnLicence");
  // Enter closes the box; nothing that goes online or starts a program happens by accident.
  for (QPushButton* b : {btnCheck, btnNotes, btnLicence}) b->setAutoDefault(false);
  btnClose->setDefault(true);
  connect(btnCheck, &QPushButton::clicked, this, &TfmAbout::CheckUpdate);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnNotes, &QPushButton::clicked, this, &TfmAbout::ShowUpgradeNotes);
  connect(btnLicence, &QPushButton::clicked, this, &TfmAbout::OpenLicence);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnNotes);
  buttons->addWidget(btnLicence);
  buttons->addStretch(1);
  buttons->addWidget(btnCheck);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  setTabOrder(btnNotes, btnLicence);
  setTabOrder(btnLicence, btnCheck);
  setTabOrder(btnCheck, btnClose);
  resize(460, 220);
}

void TfmAbout::LoadData() {
  lbCXBB->setText(dataVersionText_);
  lbWJBB->setText(VersionInfo.FExtFileVer);
  lbCPMC->setText(VersionInfo.ProductName);
  lbBQ->setText(VersionInfo.LegalCopyright);
  lbCPBB->setText(VersionInfo.ProductVersion);
  setWindowTitle(QStringLiteral("关于"));
}

// Both flags are set before the service starts, so that it finds them when it looks: a notice may
// be shown again, and the check counts as asked for by the user.
void TfmAbout::CheckUpdate() {
  UpdateNoticeShown = false;
  ManualUpdateCheck = true;
  StartOnlineService(productId_);
}

void TfmAbout::ShowUpgradeNotes() {
  TUpgradeInfo info;
  try {
    // An exception ends the method with a message. The installed notes are not a fallback for a
    // failed request, just for an answer without text.
    CheckOnlineUpgrade(info);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("CheckOnlineUpgrade"), QString::fromUtf8(e.what()));
    ShowMessageBox(ErrorMessage(QStringLiteral("升级内容获取失败！"), e), 4);
    return;
  }
  // Trimmed first, so a memo of blanks and line breaks counts as empty too.
  if (info.Memo.trimmed().isEmpty()) {
    const QString notes = UpgradeNotesPath();
    if (!QFileInfo(notes).isFile()) {
      ShowMessageBox(QStringLiteral("文件不存在！"), 4);
      return;
    }
    info.Memo = InstalledUpgradeNotes();
  }
  ShowUpgradeContent(this, info.Memo);
}

// Tries .html before .htm and returns the first that is a file, or an empty string if neither
// exists. The name is appended directly, so AppDir must end with a separator.
QString LicencePath() {
  for (const char* name : {"最终用户许可协议.html", "最终用户许可协议.htm"}) {
    const QString path = AppDir + QString::fromUtf8(name);
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

// False means that the file is missing or could not be opened. The user is told about a missing
// file; a failed start is written to the log and shown in no message here.
bool TfmAbout::OpenLicence() {
  const QString licence = LicencePath();
  if (licence.isEmpty()) {
    ShowMessageBox(QStringLiteral("文件不存在！"), 4);
    return false;
  }
  const sys::Status opened = sys::OpenWithDefaultProgram(QFileInfo(licence).absoluteFilePath());
  if (!opened) WriteLog(QStringLiteral("TfmAbout"), opened.Error());
  return opened.Ok();
}

void ShowAboutBox(const QString& dataVersionText, const QString& productId) {
  // The box lives on the stack, so it is destroyed on return, before its parent could delete it as
  // a child.
  TfmAbout box(MainForm(), dataVersionText, productId);
  widgets::Dialogs::ShowModal(box);
}
