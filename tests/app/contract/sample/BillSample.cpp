// The contract bill window on a package written here (GB18030 documents), for looking at under a
// virtual screen: "review" shows the read package on its second unit project, "clear" the saved
// bill in clearance, "ledger" the ledger window with the bill commands on a contract and a visa,
// "package" only writes the package file named next, "saving" the whole screen while the bill window,
// modal over the ledger, saves the package with the progress window up. With a file name after the
// mode the window is drawn into that PNG file and the program ends. Runs until closed otherwise.
#include "app/contract/uCJZBillSave.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractCJZ.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/contract/CJZPackageBuilder.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("review");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  if (!OpenSampleProject(dir.path())) return 1;
  MakeSampleAnnexFolder(dir.path());
  const auto snap = [&](QWidget& window) {
    if (picture.isEmpty()) return app.exec();
    QTimer::singleShot(200, [&] {
      window.grab().save(picture);
      app.quit();
    });
    return app.exec();
  };
  if (mode == QLatin1String("ledger")) {
    dmData().ConJS.Execute(QStringLiteral(
        "Insert Into ContractHT (GUIDA, Parent, DataID, Level, TaiType, Name, Code, IsDel, SonCount, IsHTQD) Values "
        "('A', '00000000', '00000001', 0, 1, '土建施工合同', 'HT-001', 0, 0, '土建清单.CJZ'), "
        "('V', '00000000', '00000002', 0, 2, '一号签证', 'QZ-001', 0, 0, '');"
        "Insert Into ContractHTA (GUIDA, Code, Name, IsDel) Values ('A', 'HT-001', '土建施工合同', 0);"
        "Insert Into ContractQZA (GUIDA, Code, Name, IsDel) Values ('V', 'QZ-001', '一号签证', 0);"
        "Insert Into ContractHTB (GUIDA, GUIDB, Name, Money, IsHTQDFY, FileFormat, IsDel) Values "
        "('A1', 'A', '预算合同清单关联费用', 1250000, 1, 'CJZ', 0);"
        "Insert Into ContractQZB (GUIDA, GUIDB, FYName, SSMoney, SSZJFS, SSZJMethod, IsDel) Values "
        "('V1', 'V', '土方增加', 3500, '从CJZ文件导入', 3, 0);"));
    TfmContract ledger;
    ledger.resize(1300, 640);
    ledger.show();
    ledger.LoadData();
    const bool visa = argc > 3;
    ledger.qryTaiList->Locate(QStringLiteral("GUIDA"), visa ? QStringLiteral("V") : QStringLiteral("A"));
    ledger.gdTaiList->SetFocusedNode(ledger.gdTaiList->FindNodeByKey(visa ? QStringLiteral("00000002") : QStringLiteral("00000001")));
    ledger.ShowCurrentLedger();
    return snap(ledger);
  }
  cjztest::Package package(dir.filePath(QStringLiteral("包")));
  cjztest::WriteSamplePackage(package, 3, 12, 3, 20, cjztest::Encoding::Gb18030);
  // "package <file>": the sample package packed into the file, for importing in the program.
  if (mode == QLatin1String("package")) {
    package.Zip(picture);
    return QFileInfo::exists(picture) ? 0 : 4;
  }

  if (mode == QLatin1String("saving")) {
    // As the ledger opens it: the bill window modal above the main window.
    TfmContract ledger;
    ledger.resize(QGuiApplication::primaryScreen()->availableSize());
    ledger.show();
    TfmContractCJZ bill(&ledger);
    bill.FOwnerKind = 1;
    bill.FHTGUID = QStringLiteral("{HT-1}");
    if (!bill.OpenFileCJZ(package.Folder())) return 2;
    bill.FSourceKind = 1;
    bill.setWindowModality(Qt::ApplicationModal);
    widgets::FitIntoScreen(bill);  // as the modal routine does
    bill.show();
    // The save steps the progress window, which lets timers run: the screen is taken from there.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!ShowProgressFormExists() || !ShowProgressForm()->isVisible() || ShowProgressForm()->Position() < 8) return;
      watch.stop();
      if (!picture.isEmpty()) QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
    });
    QTimer::singleShot(500, [&] {
      watch.start();
      bill.btnOK->click();
      app.quit();
    });
    return app.exec();
  }

  TfmContractCJZ form;
  form.FOwnerKind = 1;
  form.FHTGUID = QStringLiteral("{HT-1}");
  if (!form.OpenFileCJZ(package.Folder())) return 2;
  form.FSourceKind = 1;
  if (mode == QLatin1String("clear")) {
    if (!SaveImportedBill(form, form.FData, TCJZOwner{1, form.FHTGUID, QString()}, 1, nullptr)) return 3;
    form.FMode = 2;
    TCJZBillFilter filter;
    filter.Owner = TCJZOwner{1, form.FHTGUID, QString()};
    form.LoadCJZTables(true, filter, false);
  }
  form.show();
  if (mode == QLatin1String("review") && form.FData.qryTree.Locate(QStringLiteral("Name"), QStringLiteral("单位工程2")))
    form.tvList->SetFocusedNode(form.tvList->FindNodeByKey(form.FData.qryTree.FieldByName(QStringLiteral("AutoID")).AsString()));
  return snap(form);
}
