#pragma once
// The updater driven in this process: a program folder with the archive library, the process's
// updater values and hooks pointed at it, every message box answered and recorded, the ending of
// the process and the programs it would start recorded instead.
#include "update/common/Network.h"
#include "update/novator/uNovatorStart.h"
#include "update/novator/uUP.h"
#include "update/novator/uUpdater.h"

#include "UpdateTestSupport.h"

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/MessAgeBox.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace updatetest {

struct Box {
  QString text;
  QString caption;
};

class UpdaterFixture : public ::testing::Test {
 public:
  void SetUp() override {
    ResetUpdater();
    install.CopyProgram(QStringLiteral(QV_UNZIP_LIBRARY));
    update::SetReachabilityProbe([this] { return connected ? 1 : 0; });
    TUpdater& u = Updater();
    u.EndProcess = [this](int code) { ended << code; };
    u.StartProgram = [this](const QString& program, const QStringList& arguments) {
      started << program + (arguments.isEmpty() ? QString() : " " + arguments.join(' '));
      return true;
    };
    // Every box is answered with its first button (or with `answers` while it has any).
    dialogs.handler = [this](const widgets::DialogRequest&) {
      return widgets::DialogAnswer::Drive([this](QDialog& d) {
        auto* box = dynamic_cast<TfmMessAgeBox*>(&d);
        if (!box) return int(QDialog::Rejected);
        boxes.push_back({box->Text(), box->windowTitle()});
        const int answer = answers.isEmpty() ? 1 : answers.takeFirst();
        return answer == 1 ? int(TfmMessAgeBox::mrYes) : answer == 2 ? int(TfmMessAgeBox::mrNo) : int(TfmMessAgeBox::mrCancel);
      });
    };
  }
  void TearDown() override {
    update::SetReachabilityProbe({});
    ResetUpdater();
  }

  QStringList BoxTexts() const {
    QStringList texts;
    for (const Box& b : boxes) texts << b.text;
    return texts;
  }
  void SetForcedMark(int state) const {
    WriteBytes(install.Path("Data/Ver.ini"), QStringLiteral("[Version]\r\nForceUpdateState=%1\r\n").arg(state).toUtf8());
  }
  QString ForcedMark() const {
    const QByteArray text = ReadBytes(install.Path("Data/Ver.ini"));
    const qsizetype at = text.indexOf("ForceUpdateState=");
    return at < 0 ? QString() : QString::fromUtf8(text.mid(at + 17, 1));
  }

  // Versions on the site, each with its files; the installation's saved list names them all.
  void PublishVersions(const QList<QPair<QString, QList<testsupport::LocalUpdateSite::ListedFile>>>& versions) {
    QStringList names;
    for (const auto& [version, files] : versions) {
      names << version;
      install.site->WriteVersion(version, files, "说明 " + version);
    }
    install.site->WriteVersionList(names);
    install.SaveVersionList(names);
  }

  Installation install;
  bool connected = true;
  widgets::DialogHook dialogs;
  std::vector<Box> boxes;
  QList<int> answers;
  QList<int> ended;
  QStringList started;
};

}  // namespace updatetest
