#pragma once
// "关于": the program's version, a check for updates by hand, the upgrade notes and the end-user
// licence agreement.
#include "app/shell/uBaseForm.h"

class QGroupBox;
class QLabel;
class QPushButton;

class TfmAbout : public TfmBaseForm {
  Q_OBJECT
 public:
  // dataVersionText: the installed data version (last line of Data/Ver.txt); productId: what the
  // online service is started with.
  TfmAbout(QWidget* parent, const QString& dataVersionText, const QString& productId);

  void LoadData() override;
  // It holds no project data: closing it writes nothing, also with no project open.
  bool CanSaveData() override { return false; }
  // "检查更新": the next notice of the online service is shown, also "no update".
  void CheckUpdate();
  // "查看升级内容": the notes of the newest version on the site; without a site, or when it lists no
  // notes, those of the installed version (UpgradeNotesPath). A failed download is shown.
  void ShowUpgradeNotes();
  // "最终用户许可协议": the agreement's page in the program folder with the desktop's browser.
  bool OpenLicence();

  QGroupBox* gbVersion;
  QLabel* lbCPMC;  // product name
  QLabel* lbCPBB;  // product version
  QLabel* lbBQ;    // copyright
  QLabel* lbCXBB;  // data version
  QLabel* lbWJBB;  // file version, not shown
  QPushButton* btnCheck;
  QPushButton* btnClose;
  QPushButton* btnNotes;
  QPushButton* btnLicence;

 private:
  QString dataVersionText_;
  QString productId_;
};

// The licence agreement of the program folder: AppDir + "最终用户许可协议.html", else ".htm"; empty
// when neither is there.
QString LicencePath();

// Shows the About box modally over the main window.
void ShowAboutBox(const QString& dataVersionText, const QString& productId);
