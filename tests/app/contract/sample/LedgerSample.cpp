// The ledger window and the contract list on a temporary project made from the template database,
// for looking at them under a virtual screen. "ledger" shows the ledger tree (a section, a contract
// with fee rows and a child contract, a visa with fee rows, a letter) with its annex window docked;
// "card" the same with the contract card shown; "visa" the visa's card; "list" the contract list. With a file name after
// the mode the screen is saved there once the window has settled, and the program ends; a size "WxH" after the file
// name sizes the window. "project FILE" writes the project as a project file for the main program instead.
#include "app/contract/uContract.h"
#include "app/contract/uContractTai.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "platform/db/Query.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/contract/LedgerSampleRows.h"
#include "tests/app/tools/SampleProject.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>


int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ledger");
  const QString shot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  if (!OpenSampleProject(dir.path())) return 1;
  MakeSampleAnnexFolder(dir.path());
  ProjectName = QStringLiteral("新区综合体一期工程");
  ledger_sample::AddSampleLedgers();
  {
    db::Query annexes(&dmData().ConJS);
    annexes.SetSQL(QStringLiteral("Select * From ContractFjList Where Source = 3"));
    annexes.Open();
    for (const char* owner : {"A", "K", "V", "L", "S1"}) EnsureAnnexRootFolders(annexes, QString::fromUtf8(owner), 3);
    annexes.ApplyUpdates();
  }

  if (mode == QLatin1String("project")) {
    // The database as a project file, with the annex folder the main program looks for beside it.
    QDir().mkpath(QFileInfo(shot).path() + QLatin1Char('/') + QFileInfo(shot).completeBaseName() + QStringLiteral("_附件"));
    QFile::remove(shot);
    return QFile::copy(ProjectDBFileName(), shot) ? 0 : 1;
  }

  std::unique_ptr<TfmBaseClassC> form;
  if (mode == QLatin1String("list")) {
    form = std::make_unique<TfmContractTai>();
  } else {
    form = std::make_unique<TfmContract>();
  }
  // The size of a main window that is not maximized.
  const QStringList size = argc > 3 ? QString::fromLocal8Bit(argv[3]).split(QLatin1Char('x')) : QStringList();
  form->resize(size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize(1180, 700));
  form->show();
  form->ModuleOpened();
  if (auto* ledger = dynamic_cast<TfmContract*>(form.get())) {
    ledger->ReloadLedgers(mode == QLatin1String("visa") ? QStringLiteral("V") : QStringLiteral("A"));
    if (mode == QLatin1String("card") || mode == QLatin1String("visa")) ledger->btnTaiInfo->click();
  }
  if (!shot.isEmpty())
    QTimer::singleShot(1500, &app, [&] {
      QApplication::primaryScreen()->grabWindow(0).save(shot);
      // Texts narrower than they need are cut: named on the way out.
      for (QWidget* w : form->findChildren<QWidget*>()) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        auto* label = qobject_cast<QLabel*>(w);
        if (!w->isVisible() || (!button && !label)) continue;
        const QString text = button ? button->text() : label->text();
        if (!text.isEmpty() && w->width() < w->fontMetrics().horizontalAdvance(text) + (button ? 8 : 0))
          fprintf(stderr, "cut: %s \"%s\" %d < %d\n", qPrintable(w->objectName()), qPrintable(text), w->width(),
                  w->fontMetrics().horizontalAdvance(text));
      }
      app.quit();
    });
  return app.exec();
}
