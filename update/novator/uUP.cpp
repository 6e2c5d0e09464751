#include "update/novator/uUP.h"

#include "platform/sys/IniFile.h"
#include "platform/sys/MessageChannel.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Process.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Gauge.h"
#include "update/common/Apply.h"
#include "update/common/InstallFiles.h"
#include "update/common/OffThread.h"
#include "update/common/SiteAddress.h"
#include "update/common/UpdateNames.h"
#include "update/common/UpdateVersions.h"
#include "update/novator/UpdaterMessageBox.h"
#include "update/novator/uNovatorStart.h"
#include "update/novator/uUpInfo.h"
#include "update/novator/uUpdater.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

namespace {

enum Column { colName, colProgress, colState, colVersion, colDigest, colCount };

constexpr int kDefaultThreads = 2;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  const QString& color = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(geometry);
  if (!color.isEmpty()) label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

int ReadThreads(const QString& appDir) {
  const sys::IniFile config(update::PathNoCase(appDir, QStringLiteral("QvSiteConfig.ini")));
  // Below 1 no download would start and a pass would never end.
  return int(qMax<qint64>(1, config.ReadInteger(QStringLiteral("DOWN"), QStringLiteral("THEADS"), kDefaultThreads)));
}

QString VersionLine(const QString& caption, const QString& version, const QString& buildKey) {
  return caption + version + QLatin1Char('\t') + QStringLiteral("更新日期：") + update::VersionDateText(buildKey);
}

}  // namespace

Tf_UP::Tf_UP(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName(update::kUpdaterWindowClass);
  setWindowTitle(update::kUpdaterCaption);
  setFont(widgets::SystemFont());
  setFixedSize(402, 396);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setGeometry(4, 4, 394, 388);
  pgOnline = new QWidget;
  pgOnline->setObjectName(QStringLiteral("pgOnline"));
  pgOffline = new QWidget;
  pgOffline->setObjectName(QStringLiteral("pgOffline"));
  PageControl->addTab(pgOnline, QStringLiteral("在线升级"));
  PageControl->addTab(pgOffline, QStringLiteral("下载离线完整安装包"));

  lbTip = MakeLabel(pgOnline, "lbTip", QStringLiteral("提示："), {10, 8, 44, 18}, QStringLiteral("red"));
  lbNote = MakeLabel(pgOnline, "lbNote", QStringLiteral("升级前，请先退出正在运行的［澄衡一号］"), {54, 8, 320, 18});
  lbLocalVer = MakeLabel(pgOnline, "lbLocalVer", QString(), {10, 32, 370, 18}, QStringLiteral("maroon"));
  lbNewVer = MakeLabel(pgOnline, "lbNewVer", QString(), {10, 54, 370, 18}, QStringLiteral("maroon"));

  gridFileList = new QTableWidget(0, colCount, pgOnline);
  gridFileList->setObjectName(QStringLiteral("gridFileList"));
  gridFileList->setGeometry(10, 78, 370, 232);
  gridFileList->setHorizontalHeaderLabels(
      {QStringLiteral("文件名称"), QStringLiteral("下载进度"), QString(), QString(), QString()});
  gridFileList->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  gridFileList->setColumnWidth(colName, 190);
  gridFileList->setColumnWidth(colProgress, 138);
  for (int c : {colState, colVersion, colDigest}) gridFileList->setColumnHidden(c, true);
  gridFileList->verticalHeader()->hide();
  gridFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridFileList->setSelectionMode(QAbstractItemView::NoSelection);

  SpeedButton1 = MakeButton(pgOnline, "SpeedButton1", QStringLiteral("马上升级"), {10, 322, 90, 28});
  SpeedButton5 = MakeButton(pgOnline, "SpeedButton5", QStringLiteral("升级说明"), {150, 322, 90, 28});
  SpeedButton2 = MakeButton(pgOnline, "SpeedButton2", QStringLiteral("以后再说"), {290, 322, 90, 28});

  lbOfflineNote = MakeLabel(pgOffline, "lbOfflineNote",
                            QStringLiteral("    如果在线升级速度慢或出现问题，请直接下载完整离线安装包修复安装"), {10, 16, 370, 40});
  lbOfflineNote->setWordWrap(true);
  lbPackageCaption = MakeLabel(pgOffline, "lbPackageCaption", QStringLiteral("最新程序安装包："), {10, 72, 110, 18});
  lbPackage = MakeLabel(pgOffline, "lbPackage", QString(), {120, 72, 260, 18}, QStringLiteral("blue"));
  lbDateCaption = MakeLabel(pgOffline, "lbDateCaption", QStringLiteral("最近更新时间："), {10, 100, 110, 18});
  lbDate = MakeLabel(pgOffline, "lbDate", QString(), {120, 100, 260, 18}, QStringLiteral("blue"));
  SpeedButton3 = MakeButton(pgOffline, "SpeedButton3", QStringLiteral("下载"), {150, 150, 90, 28});
  SpeedButton4 = MakeButton(pgOffline, "SpeedButton4", QStringLiteral("退出"), {290, 150, 90, 28});

  connect(SpeedButton1, &QPushButton::clicked, this, &Tf_UP::SpeedButton1Click);
  connect(SpeedButton2, &QPushButton::clicked, this, &Tf_UP::SpeedButton2Click);
  connect(SpeedButton3, &QPushButton::clicked, this, &Tf_UP::SpeedButton3Click);
  connect(SpeedButton4, &QPushButton::clicked, this, &Tf_UP::SpeedButton2Click);
  connect(SpeedButton5, &QPushButton::clicked, this, &Tf_UP::SpeedButton5Click);

  // A second updater and the main program reach the window by its class and caption.
  const sys::WindowHandle handle = sys::RegisterWindow(
      this,
      [this](quint32 message, sys::WParam, sys::LParam) -> sys::LResult {
        OnMessage(message);
        return 0;
      },
      update::kUpdaterWindowClass, update::kUpdaterCaption);
  listener_ = std::make_unique<sys::MessageListener>(this);
  if (const sys::Status listening = listener_->Listen(update::kUpdaterWindowClass, handle); !listening)
    qInfo().noquote() << QStringLiteral("Tf_UP: %1").arg(listening.Error());
}

Tf_UP::~Tf_UP() = default;

void Tf_UP::ShowUpdateWindow() {
  TUpdater& u = Updater();
  PageControl->setCurrentWidget(pgOnline);
  lbLocalVer->setText(VersionLine(QStringLiteral("当前版本："), u.Info.Installed, u.Info.InstalledKeys.Build));
  lbNewVer->setText(VersionLine(QStringLiteral("最新版本："), u.Info.Newest, u.Info.NewestKeys.Build));
  u.Threads = ReadThreads(u.AppDir);

  const update::TInstallPackage& package = u.Info.Install;
  if (!package.FileName.isEmpty() && !package.DownUrl.isEmpty()) {
    lbPackage->setText(update::UrlFileName(package.DownUrl));
    packageUrl_ = package.DownUrl;
  } else {
    SpeedButton3->setEnabled(false);
    lbPackage->setText(QStringLiteral("获取信息失败"));
  }
  lbDate->setText(update::VersionDateText(u.Info.InstalledKeys.Build));
  SpeedButton1->setEnabled(!u.Info.Files.empty());

  if (u.CompareResult == 0) {
    ShowUpdaterNotice(QStringLiteral("当前版本太低，无法启用在线升级，请下载完整的安装包升级。"));
    HidePage(pgOnline);
  }
  if (!u.Info.Files.empty()) {
    FillRows();
    if (u.Silent && u.ForcedAtStart == 1) {
      RunSilentDownload();
      return;
    }
  } else {
    UpdaterMessageBox(QStringLiteral("获取升级文件信息失败！请稍后重试."), 4);
    HidePage(pgOnline);
  }
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
  if (screen.isValid()) move(screen.center() - rect().center());
  show();
}

void Tf_UP::FillRows() {
  TUpdater& u = Updater();
  rows_.clear();
  for (const update::TUpgrade& file : u.Info.Files) rows_.push_back({file, QString(), 0});
  const QString updateDir = update::UpdateFolder(u.AppDir);
  std::vector<update::TUpgrade> files;
  for (const TDownloadRow& row : rows_) files.push_back(row.File);
  const std::vector<bool> present = FilesPresent(updateDir, files);
  gridFileList->setRowCount(int(rows_.size()));
  for (int i = 0; i < int(rows_.size()); ++i) {
    if (QFileInfo(updateDir + rows_[i].File.FFileName).isFile()) {
      rows_[i].State = present[size_t(i)] ? QStringLiteral("0") : QStringLiteral("1");
      rows_[i].Progress = present[size_t(i)] ? 100 : 0;
    }
    auto* name = new QTableWidgetItem(rows_[i].File.FFileName);
    name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridFileList->setItem(i, colName, name);
    gridFileList->setItem(i, colState, new QTableWidgetItem(rows_[i].State));
    gridFileList->setItem(i, colVersion, new QTableWidgetItem(rows_[i].File.FVersion));
    gridFileList->setItem(i, colDigest, new QTableWidgetItem(rows_[i].File.FFileMD5));
    auto* gauge = new widgets::Gauge;
    gauge->setRange(0, 100);
    gauge->setAlignment(Qt::AlignCenter);
    gridFileList->setCellWidget(i, colProgress, gauge);
    ShowRow(i);
  }
  passes_ = std::make_unique<TDownloadPasses>(rows_, updateDir, u.DownloadSite, u.Threads);
  connect(passes_.get(), &TDownloadPasses::RowChanged, this, &Tf_UP::ShowRow);
  connect(passes_.get(), &TDownloadPasses::DownloadFailed, this, [this] {
    UpdaterMessageBox(QStringLiteral("下载文件失败,请稍后重试！"), 3);
    SpeedButton1->setEnabled(true);
  });
  connect(passes_.get(), &TDownloadPasses::AllPresent, this, [this] {
    SpeedButton1->setEnabled(true);
    if (update::IsMainProgramRunning(Updater().ProductId) &&
        UpdaterMessageBox(QStringLiteral("［澄衡一号］正在运行，是否继续升级？"), 6) != 1)
      return;
    Apply();
  });
}

void Tf_UP::ShowRow(int row) {
  auto* gauge = static_cast<widgets::Gauge*>(gridFileList->cellWidget(row, colProgress));
  if (!gauge) return;
  const int progress = rows_[size_t(row)].Progress;
  gauge->setValue(qMax(0, progress));
  gauge->setFormat(progress == kDigestFailed ? QStringLiteral("校验失败") : QStringLiteral("%p%"));
}

QString Tf_UP::ProgressText(int row) const {
  const int progress = rows_.at(size_t(row)).Progress;
  return progress == kDigestFailed ? QStringLiteral("校验失败") : QString::number(progress);
}

void Tf_UP::HidePage(QWidget* page) {
  const int index = PageControl->indexOf(page);
  if (index >= 0) PageControl->setTabVisible(index, false);
}

void Tf_UP::SpeedButton1Click() {
  TUpdater& u = Updater();
  if (!QFileInfo(u.UnzipLibrary()).isFile()) {
    UpdaterMessageBox(QStringLiteral("升级组件缺失，无法升级！"), 3);
    return;
  }
  if (update::IsMainProgramRunning(u.ProductId)) {
    UpdaterMessageBox(QStringLiteral("升级前，请先退出正在运行的［澄衡一号］"), 4);
    sys::ShowClassWindowMaximized(update::kMainWindowClass);
    return;
  }
  if (!passes_) return;
  SpeedButton1->setEnabled(false);
  passes_->Start();
}

void Tf_UP::SpeedButton2Click() { close(); }

void Tf_UP::SpeedButton3Click() {
  SpeedButton3->setEnabled(false);
  // Only a web address goes to the browser; anything else the site sent opens nothing.
  if (update::IsWebAddress(packageUrl_)) {
    if (const sys::Status opened = sys::OpenWithDefaultProgram(packageUrl_); !opened)
      qInfo().noquote() << QStringLiteral("SpeedButton3Click: %1").arg(opened.Error());
  }
  SpeedButton3->setEnabled(true);
}

void Tf_UP::SpeedButton5Click() {
  const TUpdater& u = Updater();
  ShowUpgradeNotes(this, u.Info.Installed, u.Info.Newest, u.Info.UpgradeMemo);
}

void Tf_UP::Apply() {
  TUpdater& u = Updater();
  SpeedButton1->setEnabled(false);
  SpeedButton2->setEnabled(false);
  update::TApplyPlan plan{u.AppDir, u.Info.VersionList, u.Info.Installed, u.Info.Newest, u.Info.Files, u.InstallerIds};
  update::TApplyOutcome outcome;
  QPointer<Tf_UP> self(this);
  // The row bars follow each package's unpacking while the window keeps painting.
  const update::ApplyProgress progress = [self](int fileIndex, int percent) {
    QMetaObject::invokeMethod(
        self, [self, fileIndex, percent] {
          if (!self || fileIndex < 0 || fileIndex >= int(self->rows_.size())) return;
          self->rows_[size_t(fileIndex)].Progress = percent;
          self->ShowRow(fileIndex);
        },
        Qt::QueuedConnection);
  };
  applying_ = true;
  update::RunOffThread([&] { outcome = update::ApplyUpdatePackages(plan, progress); });
  applying_ = false;
  if (!outcome.Ok) {
    qWarning().noquote() << QStringLiteral("ApplyUpdatePackages: %1").arg(outcome.Error);
    UpdaterMessageBox(QStringLiteral("更新失败"), 4);
    SpeedButton1->setEnabled(true);
    SpeedButton2->setEnabled(true);
    return;
  }
  u.SelfReplace = outcome.SelfReplace;
  u.NewUnzip = outcome.NewUnzip;
  UpdaterMessageBox(QStringLiteral("升级成功,点击[确定]退出程序！"), 1);
  SpeedButton2->setEnabled(true);
  u.UpdateSucceeded = true;
  close();
}

void Tf_UP::RunSilentDownload() {
  TUpdater& u = Updater();
  silentRunning_ = true;
  stopSilent_ = false;
  ForcedSilentDownload(update::UpdateFolder(u.AppDir), u.DownloadSite, u.Info.Files, stopSilent_);
  silentRunning_ = false;
  // Stopped by a second updater: this one starts again in the normal mode; otherwise the run ends.
  FinishUpdater();
}

void Tf_UP::OnMessage(quint32 message) {
  TUpdater& u = Updater();
  if (message == update::WM_UPDATE_QUIT) {
    if (!isVisible() && u.WithArguments && !update::IsMainProgramRunning(u.ProductId)) u.EndProcess(0);
    return;
  }
  if (message != update::WM_UPDATER_FORWARD) return;
  u.Silent = false;
  if (silentRunning_) {
    // The mutex goes first, so the updater started on closing can hold it.
    u.Mutex.reset();
    stopSilent_ = true;
    u.bRestart = true;
    return;
  }
  setWindowOpacity(1.0);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  showNormal();
  raise();
  activateWindow();
}

void Tf_UP::closeEvent(QCloseEvent* event) {
  // The apply runs to its end (done or undone) before the window may go.
  if (applying_) {
    event->ignore();
    return;
  }
  event->accept();
  FinishUpdater();
}

void Tf_UP::FinishUpdater() {
  if (finished_) return;
  finished_ = true;
  TUpdater& u = Updater();
  if (u.SelfReplace && QFileInfo(update::PathNoCase(update::UpdateFolder(u.AppDir), update::kUpdaterProgram)).isFile()) {
    if (const sys::Status replaced = update::ReplaceUpdaterProgram(u.AppDir); !replaced)
      qWarning().noquote() << QStringLiteral("FormClose: %1").arg(replaced.Error());
  }
  if (u.NewUnzip) {
    if (const sys::Status replaced = update::ReplaceUnzipLibrary(u.AppDir); !replaced)
      qWarning().noquote() << QStringLiteral("FormClose: %1").arg(replaced.Error());
  }
  update::TUpgradeList files;
  for (const TDownloadRow& row : rows_) files.push_back(row.File);
  passes_.reset();
  if (u.bRestart) {
    u.Mutex.reset();
    u.StartProgram(u.UpdaterProgram(), {});
  }
  if (u.UpdateSucceeded) {
    update::DeleteAllFile(u.AppDir, files);
    if (QFileInfo(u.MainProgram()).isFile()) u.StartProgram(u.MainProgram(), {});
  }
  u.EndProcess(0);
}
