// The visa windows on a temporary project, for looking at under a virtual screen. Modes:
// "qz" the visa ledger with a visa whose fee rows are priced three ways and its annex window;
// "wlhj" the correspondence ledger; "swl" the quantity pricing window on its rows; "method" the
// contract-bill pricing window on a chosen bill; "import" the import page of the exchange dialog with
// a file loaded; "seltai" the linked-contract chooser; "project FILE" writes the project as a
// project file for the main program. With a file name after the mode the screen is saved there once
// the window has settled and the program ends; a size "WxH" after it sizes the window.
#include "app/contract/uContractQZ.h"
#include "app/contract/uContractQZIptEpt.h"
#include "app/contract/uContractQZ_Method.h"
#include "app/contract/uContractQZ_Method_SWL.h"
#include "app/contract/uContractQZ_SelTai.h"
#include "app/contract/uContractWLHJ.h"
#include "app/contract/uVisaBillPick.h"
#include "app/contract/uVisaLedgerExport.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/widgets/Fonts.h"
#include "tests/app/contract/VisaBillTestUtil.h"
#include "tests/app/tools/SampleProject.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Runs on the project's connection, so the sample project must be open first.
void Exec(const QString& sql) { dmData().ConJS.Execute(sql); }

// Fills the ledgers with rows tied by fixed keys that main uses again: visa V1 with fee rows F1 to
// F4, contracts HT1 and HT2, letter ledger L2. The sums are typed in, not calculated, so they must
// be changed together. The quantity rows of F2 come to 120 x 650 = 78000, with 1200, 800 and 7200
// added 87200; the second row's 800 makes 88000, the SSMoney of F2.
void Fill() {
  visabilltest::AddContractBill(QStringLiteral("HT1"));
  // An update, as the row of HT1 is there already from the call above; HT2 below is a new row
  // without a bill.
  Exec(QStringLiteral("Update ContractHTA Set Name = '一标段土建施工总承包合同', Code = 'HT-2024-001', Money = 12800000, "
                      "LeiB = '新建合同', ZYLB = '建筑工程', MakeMan = '王工', MakeDate = '2024-3-5' Where GUIDA = 'HT1'"));
  Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Code, Name, Money, LeiB, ZYLB, MakeMan, MakeDate, IsDel) Values "
                      "('HT2', 'HT-2024-002', '基坑支护专业分包合同', 960000, '新建合同', '市政工程', '李工', '2024-4-10', 0)"));
  Exec(QStringLiteral(
      "Insert Into ContractQZA (GUIDA, GUIDB, Code, Name, GCName, ZY, JYNR, Money, GLHT, GLHTID, ZYLB, BSJZ, QRZT, YXZT, BZR, "
      "SGBW, BZDate, TH, IsDel) Values "
      "('V1', '', 'QZ-001', '基坑加深签证', '新区综合体一期工程', '基坑局部加深1.2米', '因地质条件变化，基坑东侧局部加深。', 0, "
      "'一标段土建施工总承包合同', 'HT1', '建筑工程', '审核中', '已签认', '有效', '王工', '1#楼基坑', '2024-6-18', 'JG-03', 0), "
      "('V2', '', 'QZ-002', '地下室防水变更', '新区综合体一期工程', '防水卷材改为双层', '', 0, '一标段土建施工总承包合同', "
      "'HT1', '建筑工程', '未审核', '未签认', '有效', '李工', '地下室', '2024-7-02', 'JS-11', 0)"));
  // The method numbers go with the texts beside them: 1 typed by hand, 2 from the contract bill, 3
  // from a CJZ file, 4 from a quantity file. CEMoney is SDMoney less SSMoney, for F1 52000 - 56000
  // = -4000.
  Exec(QStringLiteral(
      "Insert Into ContractQZB (GUIDA, GUIDB, AutoID, FYName, SSMoney, SSZJFS, SSZJMethod, SDMoney, SDZJFS, SDZJMethod, "
      "CEMoney, IsDel) Values "
      "('F1', 'V1', 1, '土方开挖', 56000, '从合同清单导入', 2, 52000, '根据送审数据编辑', 2, -4000, 0), "
      "('F2', 'V1', 2, '支护桩', 88000, '从实物量文件导入', 4, 86500, '从实物量文件导入', 4, -1500, 0), "
      "('F3', 'V1', 3, '降水', 12000, '从CJZ文件导入', 3, 11800, '手动录入', 1, -200, 0), "
      "('F4', 'V1', 4, '临时道路', 6000, '手动录入', 1, 5600, '手动录入', 1, -400, 0)"));
  // The visa's amount is the sum of the SDMoney column: 52000 + 86500 + 11800 + 5600 = 155900.
  Exec(QStringLiteral("Update ContractQZA Set Money = 155900 Where GUIDA = 'V1'"));
  // GUIDB is the key of the ledger the letters belong to, the L2 row inserted next; the "wlhj"
  // mode opens its window with that key.
  Exec(QStringLiteral("Insert Into ContractHJA (GUIDA, GUIDB, Code, Name, ZYNR, ZLLB, FWUnit, SDDate, BZDate, BZR, GLHT, IsDel) "
                      "Values ('H1', 'L2', 'HJ-001', '关于工期顺延的函', '因连续降雨申请工期顺延15天。', '工程联系单', "
                      "'城建第三工程有限公司', '2024-7-2', '2024-7-1', '李工', '一标段土建施工总承包合同', 0), "
                      "('H2', 'L2', 'HJ-002', '关于材料进场的通知', '钢筋进场复验安排。', '通知', '华诚监理', '2024-7-9', "
                      "'2024-7-8', '张工', '', 0)"));
  Exec(QStringLiteral("Insert Into ContractTZGNBtn (GUIDA, AutoID, Name, Type, Position, ImgIndex, IsDel) Values "
                      "('L2', 1, '往来函件', 2, 2, 1, 0)"));
  db::Query annexes(&dmData().ConJS);
  annexes.SetSQL(QStringLiteral("Select * From ContractFjList Where Source = 4"));
  annexes.Open();
  EnsureAnnexRootFolders(annexes, QStringLiteral("V1"), 4);
  // The calls for the letters below set the global to their own folders, so the visa's folder id
  // is kept here and put back after them.
  const QString visaFolder = AnnexSystemFolderID;
  for (const char* letter : {"H1", "H2"}) EnsureAnnexRootFolders(annexes, QString::fromUtf8(letter), 6);
  AnnexSystemFolderID = visaFolder;
  // Writes the folder rows to the table before the annex rows that name one of them as their
  // parent.
  annexes.ApplyUpdates();
  // Each annex points to its fee row twice, by key in GUIDC and by the row's AutoID in FYID: F3
  // and 3, F2 and 2. These are rows only; no file is written for them. Both %1 take the same
  // folder id.
  Exec(QStringLiteral("Insert Into ContractFjList (GUIDA, GUIDB, GUIDC, GUIDD, FYID, Method, FjName, FjNewName, Address, Source, "
                      "FJType, FJSize, FjDate, IsDel) Values ('A1', '%1', 'F3', 'V1', 3, 1, '降水签证.CJZ', '降水签证.CJZ', "
                      "'台账管理\\系统文件夹\\', 4, 1, '12K', '2024-06-20 10:12:00', 0), ('A2', '%1', 'F2', 'V1', 2, 1, "
                      "'支护桩工程量.xls', '支护桩工程量.xls', '台账管理\\系统文件夹\\', 4, 1, '8K', '2024-06-21 09:30:00', 0)")
           .arg(AnnexSystemFolderID));
  // The quantity rows of 支护桩 on the submitted side.
  Exec(QStringLiteral("Insert Into QZZJ_SWL_List (GUIDA, GUIDB, Method, AutoID, Code, Name, GCL, Unit, Price, RGF, DERGF, CLF, "
                      "JXF, ZHF, AQWMSGF, GF, SJ, HJ, FYHJ, IsDel) Values "
                      "('S1', 'F2', 1, 1, '010302001', '钻孔灌注桩', 120, 'm3', 650, 180, 150, 380, 60, 30, 1200, 800, 7200, 78000, "
                      "87200, 0), ('S2', 'F2', 1, 2, '010302004', '桩头凿除', 40, 'm3', 20, 10, 8, 5, 3, 2, 0, 0, 0, 800, 800, 0)"));
}

// Only starts a timer, so it is called before the event loop. The window is held by reference and
// must still exist when the timer fires 1500 ms later; without a file name nothing is started and
// the window stays until closed.
void Snap(QApplication& app, QWidget& window, const QString& shot) {
  if (shot.isEmpty()) return;
  QTimer::singleShot(1500, &app, [&app, &window, shot] {
    // Window 0 is the whole screen, so other windows that are up get into the picture too.
    QApplication::primaryScreen()->grabWindow(0).save(shot);
    // Texts narrower than they need are cut: named on the way out.
    for (QWidget* w : window.findChildren<QWidget*>()) {
      auto* button = qobject_cast<QAbstractButton*>(w);
      auto* label = qobject_cast<QLabel*>(w);
      // Both casts give null for a widget that is neither button nor label, and hidden widgets are
      // passed over because nobody sees their text.
      if (!w->isVisible() || (!button && !label)) continue;
      const QString text = button ? button->text() : label->text();
      // A button needs 8 pixels more than its text for its frame: a text 60 wide is reported on a
      // button narrower than 68, on a label narrower than 60.
      if (!text.isEmpty() && w->width() < w->fontMetrics().horizontalAdvance(text) + (button ? 8 : 0))
        fprintf(stderr, "cut: %s \"%s\" %d < %d\n", qPrintable(w->objectName()), qPrintable(text), w->width(),
                w->fontMetrics().horizontalAdvance(text));
    }
    app.quit();
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("qz");
  const QString shot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  const QStringList size = argc > 3 ? QString::fromLocal8Bit(argv[3]).split(QLatin1Char('x')) : QStringList();
  // Used only when the size splits into exactly two parts: "1300x700" is taken, while "1300" alone
  // falls back to 1024 by 728.
  const QSize windowSize = size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize(1024, 728);
  // Declared before the window, so it is destroyed after it: the project's folder is still there
  // while the window closes.
  QTemporaryDir dir;
  // The slash at the end is needed, as file names are appended directly. The folder is made before
  // the copy, because QFile::copy does not create it.
  AppDir = dir.path() + QStringLiteral("/app/");
  QDir().mkpath(AppDir);
  QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + QStringLiteral("UnZip.so"));
  if (!OpenSampleProject(dir.path())) return 1;
  MakeSampleAnnexFolder(dir.path());
  ProjectName = QStringLiteral("新区综合体一期工程");
  Fill();

  if (mode == QLatin1String("project")) {
    // For "out/demo.db" this makes "out/demo_附件", and with it the folder "out" that the copy below
    // needs.
    QDir().mkpath(QFileInfo(shot).path() + QLatin1Char('/') + QFileInfo(shot).completeBaseName() + QStringLiteral("_附件"));
    // QFile::copy does not overwrite, so a file from an earlier run would make it fail.
    QFile::remove(shot);
    return QFile::copy(ProjectDBFileName(), shot) ? 0 : 1;
  }
  std::unique_ptr<QWidget> window;
  if (mode == QLatin1String("qz") || mode == QLatin1String("wlhj")) {
    // Held by the base class of both windows, so that the opening steps below are written once for
    // the two modes.
    std::unique_ptr<TfmCustomLedgerForm> ledger;
    if (mode == QLatin1String("qz")) {
      ledger = std::make_unique<TfmContractQZ>();
      ledger->ModuleCaption = QStringLiteral("签证台账");
    } else {
      ledger = std::make_unique<TfmContractWLHJ>();
      // The key of the letters' ledger from Fill, set before the window loads its rows.
      ledger->RecordGUID = QStringLiteral("L2");
      ledger->ModuleCaption = QStringLiteral("往来函件");
    }
    ledger->resize(windowSize);
    ledger->show();
    ledger->ModuleOpened();
    ledger->ReloadLedger(0);
    // The cast gives null for the correspondence ledger, which skips this step.
    if (auto* visas = dynamic_cast<TfmContractQZ*>(ledger.get())) visas->ShowDetail();
    window = std::move(ledger);
  } else if (mode == QLatin1String("swl")) {
    auto quantities = std::make_unique<TfmContractQZ_Method_SWL>();
    quantities->ModuleName = QStringLiteral("台账管理");
    quantities->FSide = 1;
    // F2 is the fee row that Fill gave quantity rows; the other fee rows have none.
    quantities->LoadData(QStringLiteral("F2"), 0);
    quantities->SetReadOnlyMode(0);
    // Width and height are limited separately: the default 1024 by 728 becomes 1000 by 640, and
    // 800 by 900 becomes 800 by 640.
    quantities->resize(windowSize.boundedTo(QSize(1000, 640)));
    quantities->show();
    window = std::move(quantities);
  } else if (mode == QLatin1String("method")) {
    // The bill of the visa's contract chosen with two items, as "选用合同清单" leaves it.
    {
      // These sets live only in this block. ApplyAll writes them to the database, from which the
      // window made afterwards has to get them.
      visabilltest::VisaBillSets sets(QStringLiteral("F1"), 1);
      TVisaBillPick pick(sets.Sheets());
      pick.FeeKey = QStringLiteral("F1");
      pick.LoadContractBill(QStringLiteral("HT1"), 1, 1);
      TVisaBillPricing pricing(sets.Sheets());
      pricing.Unit = QStringLiteral("HT1-U1");
      // The items are narrowed to the unit before one is located. QuantityEdited is given no item
      // key, so the row that Locate leaves current is the one it goes by.
      sets.items.SetFilter(pricing.ItemsView());
      sets.items.SetFiltered(true);
      sets.items.Locate(QStringLiteral("GUIDA"), QStringLiteral("HT1-I1"));
      pricing.QuantityEdited(false, 1, QStringLiteral("4"));
      sets.ApplyAll();
    }
    auto bill = std::make_unique<TfmContractQZ_Method>();
    bill->ModuleName = QStringLiteral("台账管理");
    // No load is called here, so both keys are set before the window is shown.
    bill->FFeeGUID = QStringLiteral("F1");
    bill->FLinkedContract = QStringLiteral("HT1");
    bill->resize(windowSize.boundedTo(QSize(1000, 660)));
    bill->show();
    window = std::move(bill);
  } else if (mode == QLatin1String("import")) {
    // A file of the ledger's visa, loaded on the import page.
    Exec(QStringLiteral("Insert Into ContractHT (GUIDA, Parent, DataID, Level, TaiType, Name, Code, FYTaiTypeGUID, IsDel) "
                        "Select 'V1', '00000000', '0000000000000001', 1, 2, '基坑加深签证', 'QZ-001', GUIDA, 0 From ContractFYTaiCustom "
                        "Where Name = '签证' Limit 1"));
    // Answers each message with 1, so that the export and the loading run through without waiting
    // for a click. It stays set until the program ends.
    SetMessageBoxHook([](const QString&, int) { return 1; });
    const QString file = dir.filePath(QStringLiteral("送审.JSTZS"));
    visaexchange::ExportLedgers(file, 1, {}, {{QStringLiteral("V1"), QStringLiteral("送审一")}});
    // Done after the export: the file still holds QZ-001 while the ledger now has qz-001, so the
    // two codes differ only in case when the file is loaded. There is no condition, so V2 gets the
    // code as well.
    Exec(QStringLiteral("Update ContractQZA Set Code = 'qz-001'"));
    auto dialog = std::make_unique<TfmContractQZIptEpt>();
    dialog->setWindowTitle(QStringLiteral("导入送审数据"));
    // Direction and kind are set before the page is shown and its sections are filled.
    dialog->FDirection = 2;
    dialog->FKind = 1;
    dialog->ShowPage();
    dialog->FillSections();
    dialog->show();
    dialog->LoadExchangeFile(file);
    window = std::move(dialog);
  } else if (mode == QLatin1String("seltai")) {
    auto chooser = std::make_unique<TfmContractQZ_SelTai>();
    // The second contract from Fill; both visas are linked to HT1, not to this one.
    chooser->FCurContractGUID = QStringLiteral("HT2");
    chooser->show();
    window = std::move(chooser);
  } else {
    // An unknown mode ends with 2, apart from the 1 for a sample project that did not open or a
    // project file that could not be written.
    return 2;
  }
  Snap(app, *window, shot);
  return app.exec();
}
