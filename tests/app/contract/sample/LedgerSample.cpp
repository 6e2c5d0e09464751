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

namespace {

void Exec(const QString& sql) { dmData().ConJS.Execute(sql); }

void Row(const char* guid, const char* parent, const char* dataID, int kind, const char* name, const char* code,
         int isSon = 0) {
  dmData().ConJS.Execute(
      QStringLiteral("Insert Into ContractHT (GUIDA, Parent, DataID, Level, TaiType, Name, Code, IsDel, IsSon, SonCount, "
                     "TaiTypeLabel) Values (:g, :p, :d, :l, :t, :n, :c, 0, :s, :s, :k)"),
      {{"g", QString::fromUtf8(guid)},
       {"p", QString::fromUtf8(parent)},
       {"d", QString::fromUtf8(dataID)},
       {"l", int(strlen(dataID) / 8 - 1)},
       {"t", kind},
       {"n", QString::fromUtf8(name)},
       {"c", QString::fromUtf8(code)},
       {"s", isSon},
       {"k", kind == 1 ? QStringLiteral("合同") : kind == 2 ? QStringLiteral("签证") : kind == 3 ? QStringLiteral("往来函件")
                                                                                             : QStringLiteral("段落")}});
}

void Fill() {
  Row("S1", "00000000", "0000000000000001", 4, "一标段（主体结构）", "");
  Row("A", "0000000000000001", "000000000000000100000001", 1, "一标段土建施工总承包合同", "HT-2024-001", 1);
  Row("K", "000000000000000100000001", "00000000000000010000000100000001", 1, "基坑支护专业分包合同", "HT-2024-002");
  Row("V", "000000000000000100000001", "00000000000000010000000100000002", 2, "基坑加深签证", "QZ-001");
  Row("L", "0000000000000001", "000000000000000100000002", 3, "关于工期顺延的函", "HJ-001");
  Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Code, Name, Money, JJFS, ZYLB, CBDW, FBDW, MakeDate, KGDate, JGDate, "
                      "GongQi, JZMJ, MakeMan, LinkMan, JLDW, GKDW, IsDel) Values ('A', 'HT-2024-001', "
                      "'一标段土建施工总承包合同', 12800000, '固定单价', '建筑工程', '城建第三工程有限公司', "
                      "'新区开发建设有限公司', '2024-3-5', '2024-4-1', '2025-10-31', '578', '36500', '王工', "
                      "'0571-88886666', '华诚监理', '正衡造价', 0), ('K', 'HT-2024-002', '基坑支护专业分包合同', 960000, "
                      "'固定总价', '市政工程', '岩土工程公司', '城建第三工程有限公司', '2024-4-10', '', '', '', '', '', "
                      "'', '', '', 0)"));
  Exec(QStringLiteral("Insert Into ContractHTB (GUIDA, GUIDB, Name, Money, IsHTQDFY, FileFormat, IsDel) Values "
                      "('F1', 'A', '预算合同清单关联费用', 12500000, 1, '预算清单', 0), "
                      "('F2', 'A', '安全文明施工费', 200000, 0, '', 0), ('F3', 'A', '暂列金额', 100000, 0, '', 0)"));
  Exec(QStringLiteral("Insert Into ContractQZA (GUIDA, Code, Name, ZY, TH, SGBW, ZYLB, BZDate, JYNR, BSJZ, IsDel) Values "
                      "('V', 'QZ-001', '基坑加深签证', '基坑局部加深1.2米', 'JG-03', '1#楼基坑', '建筑工程', "
                      "'2024-6-18', '因地质条件变化，1#楼基坑东侧局部加深1.2米，增加土方开挖及支护。', '审核中', 0)"));
  Exec(QStringLiteral("Insert Into ContractQZB (GUIDA, GUIDB, FYName, SSMoney, SDMoney, CEMoney, IsDel) Values "
                      "('Q1', 'V', '土方开挖', 56000, 52000, -4000, 0), ('Q2', 'V', '支护桩', 88000, 86500, -1500, 0)"));
  Exec(QStringLiteral("Insert Into ContractHJA (GUIDA, Code, Name, ZYNR, ZLLB, FWUnit, SDDate, BZDate, BZR, IsDel) Values "
                      "('L', 'HJ-001', '关于工期顺延的函', '因连续降雨申请工期顺延15天。', '工程联系单', "
                      "'城建第三工程有限公司', '2024-7-2', '2024-7-1', '李工', 0)"));
  Exec(QStringLiteral("Update ContractHT Set TaiMoney = 12800000, HTMoney = 12800000 Where GUIDA In ('A')"));
  Exec(QStringLiteral("Update ContractHT Set TaiMoney = 138500, HTNMoney = 138500, SPStateLabel = '审核中' Where GUIDA = 'V'"));
  // "绿色" of 填充颜色 on the child contract.
  Exec(QStringLiteral("Update ContractHT Set gdBkColor = '%1' Where GUIDA = 'K'").arg(0x50D092));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ledger");
  const QString shot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  if (!OpenSampleProject(dir.path())) return 1;
  MakeSampleAnnexFolder(dir.path());
  ProjectName = QStringLiteral("新区综合体一期工程");
  Fill();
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
