#pragma once
// The update window: the files to fetch with their progress, the installed and the newest version,
// "马上升级" (download, check and apply), "以后再说", the upgrade notes, and the page of the full
// installation package. It listens on its class "Tf_UP" with its caption for a second updater's
// 4025 and for 2025.
#include "update/novator/Downloads.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace sys {
class MessageListener;
}

class Tf_UP : public QWidget {
  Q_OBJECT
 public:
  explicit Tf_UP(QWidget* parent = nullptr);
  ~Tf_UP() override;

  // The window's showing: labels, rows, the check of the files already there; in silent mode with
  // a pending forced update the silent download instead (the window stays hidden, and the run
  // ends afterwards).
  void ShowUpdateWindow();

  // "马上升级", "以后再说", "下载", "升级说明".
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton5Click();

  // The text of a row's progress cell: the percent, or "校验失败".
  QString ProgressText(int row) const;
  const std::vector<TDownloadRow>& Rows() const { return rows_; }
  bool SilentDownloadRunning() const { return silentRunning_; }

  QTabWidget* PageControl;
  QWidget* pgOnline;
  QWidget* pgOffline;
  QLabel* lbTip;
  QLabel* lbNote;
  QLabel* lbLocalVer;
  QLabel* lbNewVer;
  QTableWidget* gridFileList;
  QPushButton* SpeedButton1;
  QPushButton* SpeedButton2;
  QPushButton* SpeedButton5;
  QLabel* lbOfflineNote;
  QLabel* lbPackageCaption;
  QLabel* lbPackage;
  QLabel* lbDateCaption;
  QLabel* lbDate;
  QPushButton* SpeedButton3;
  QPushButton* SpeedButton4;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillRows();
  void ShowRow(int row);
  void HidePage(QWidget* page);
  void Apply();
  void RunSilentDownload();
  void OnMessage(quint32 message);
  void FinishUpdater();

  std::vector<TDownloadRow> rows_;
  std::unique_ptr<TDownloadPasses> passes_;
  std::unique_ptr<sys::MessageListener> listener_;
  QString packageUrl_;
  bool silentRunning_ = false;
  bool applying_ = false;
  bool stopSilent_ = false;
  bool finished_ = false;
};
