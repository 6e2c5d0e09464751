// The adjustment and outside-contract pages of "进度支付" on a temporary project made from the
// template database, for looking at them under a virtual screen at 1024 x 728: a contract with two
// periods, the second adjusting the labour of both and holding materials and ledger entries. Modes:
// "labour" (a unit work's adjustment rows), "labour-summary" (the project node), "range" (the range
// dialog), "material" (a class's materials), "material-fees", "choose" (the material dialog),
// "outside" (the outside-contract sheet), "pick" (the ledger pick dialog), "detail" (the change
// detail), "hint" (the method hint). With a file name after the mode the window is drawn into that
// PNG file and the program ends.
#include "app/calc/uGSListValue.h"
#include "app/progress/uProgreCLTC.h"
#include "app/progress/uProgreHTWBGDetail.h"
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgreMain.h"
#include "app/progress/uProgreMaterialAdjust.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/progress/uRGFTCRange.h"
#include "app/progress/uSelQZ.h"
#include "app/shell/uConfig.h"
#include "app/shell/uHint.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/progress/ProgreSampleStart.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using progress_sample::Exec;

namespace {

// Builds a throwaway project in the database, opens the progress payment page on it and either
// leaves the window to the user or grabs it into a picture. Control runs straight through main:
// contract and periods first, then adjustment and ledger rows, then the saved window settings, and
// only after these the page itself. The mode picks which tree node is opened, which extra rows are
// written and which dialog is put on top. Nearly every step finds its rows through the contract
// key c1 and the second period's key, so the order of the inserts matters.
QVariant Scalar(const QString& sql, const db::Params& params = {}) { return dmData().ConJS.ScalarValue(sql, params); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("labour");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  // Removes its folder when main returns, so nothing of the sample project outlives the run.
  QTemporaryDir dir;
  if (!progress_sample::StartSampleProgram(dir)) return 1;
  CreateGSListValue();
  OpenSystemConfigQuery();

  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼施工总承包合同"), 4051640);
  Exec(QStringLiteral("Update CJZTree Set Parent = '0' Where GUIDA = 'c1P'"));
  // Looks up the key again on each call, so the second period is added under the row as it stands
  // after the first one went in.
  const auto addRow = [] {
    return Scalar(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = 'c1'")).toString();
  };
  // A table name cannot be a bound parameter, so it is spliced into the statements below through
  // %1.
  const QString items = progress::QuotedItemTable(QStringLiteral("c1"));
  progress::AddProgressPeriod(addRow(), {QStringLiteral("第1期（2024年3月）"), QStringLiteral("2024-03-01"),
                                         QStringLiteral("2024-03-31")});
  // Approves 30 % of the contract quantity: 100 gives an SDL of 30 and an SD_DERGFMoney of 150.
  // The statement names no period, so it has to run before the second period is added; later it
  // would write to that period's items too.
  Exec(QStringLiteral("Update %1 Set SDL = Round(YSHTGCL * 0.3, 2), SD_DERGFMoney = Round(YSHTGCL * 0.3 * 5, 2) Where ProID = 1")
           .arg(items));
  const progress::TAddedPeriod second = progress::AddProgressPeriod(
      addRow(), {QStringLiteral("第2期（2024年4月）"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30")});
  // Approves 20 % for the second period: a quantity of 100 gives 20 and 100. The Period condition
  // keeps the 30 % of the first period intact.
  Exec(QStringLiteral("Update %1 Set SDL = Round(YSHTGCL * 0.2, 2), SD_DERGFMoney = Round(YSHTGCL * 0.2 * 5, 2) Where ProID = 1 "
                      "And Period = 2")
           .arg(items));
  // Finds a node below the second period by its kind; the calls below use 2 for the
  // outside-contract sheet, 3 for labour and 4 for materials.
  const auto node = [&](int kind) {
    return Scalar(QStringLiteral("Select GUIDA From ProgreTree Where GUIDB = :p And IsType = :k"),
                  {{QStringLiteral("p"), second.GUIDA}, {QStringLiteral("k"), kind}})
        .toString();
  };
  // No contract is named in the condition, which is enough only while c1 is the one contract of
  // the sample.
  const QString first = Scalar(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 2 And IsType = -1 And Period = 1"))
                            .toString();
  // Writes four rows, two unit works times two adjusted periods. GUIDC is the period being
  // adjusted and GUIDE the second period, which holds the adjustment. The coefficient rises from
  // 100 to 108.5 or 112; it also ends the row key, so the two keys of a unit work differ even if
  // the period keys begin with the same six characters.
  for (const char* unit : {"c1U1", "c1U2"})
    for (const auto& [chosen, adjusted] : {std::pair{first, 108.5}, std::pair{second.GUIDA, 112.0}})
      Exec(QStringLiteral("Insert Into ProgreXSFW (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Name, GCZY, JQXS, TZQXS, IsDel) Values "
                          "(:a, :u, :c, 'c1', :e, :n, '房屋建筑与装饰工程', 100, :t, 0)"),
           {{QStringLiteral("a"), QString::fromLatin1(unit) + chosen.left(6) + QString::number(adjusted)},
            {QStringLiteral("u"), QString::fromLatin1(unit)},
            {QStringLiteral("c"), chosen},
            {QStringLiteral("e"), second.GUIDA},
            {QStringLiteral("n"), QStringLiteral("建筑工程")},
            {QStringLiteral("t"), adjusted}});
  Exec(QStringLiteral("Insert Into ContractTZGNBtn (GUIDA, Name) Values ('L1', '工程变更台账')"));
  // Kind 2 entries belong to no ledger row and later get the type 签证台账; kind 0 hangs on ledger L1.
  // The third entry is never copied to the outside-contract sheet, so the pick dialog has one that
  // is not there yet.
  const struct {
    const char* key;
    const char* code;
    const char* name;
    double money;
    int kind;
  } entries[] = {{"e1", "QZ-2024-001", "地下室底板加厚签证", 186500, 2},
                 {"e2", "BG-2024-003", "外立面幕墙材质变更", 432800, 0},
                 {"e3", "QZ-2024-007", "临时道路硬化签证", 58600, 2}};
  for (const auto& e : entries)
    Exec(QStringLiteral("Insert Into ContractQZA (GUIDA, GUIDB, GLHTID, Code, Name, Money, AOperType, BSJZ, IsDel) Values "
                        "(:a, :b, 'c1', :c, :n, :m, :k, '已通过', 0)"),
         {{QStringLiteral("a"), QString::fromLatin1(e.key)}, {QStringLiteral("b"), e.kind == 2 ? QString() : QStringLiteral("L1")},
          {QStringLiteral("c"), QString::fromUtf8(e.code)}, {QStringLiteral("n"), QString::fromUtf8(e.name)},
          {QStringLiteral("m"), e.money}, {QStringLiteral("k"), e.kind}});
  // The two fees add up to the money of entry e1: 126500 + 60000 = 186500. Keep them in step when
  // changing either.
  Exec(QStringLiteral("Insert Into ContractQZB (GUIDA, GUIDB, FYName, SDZJMethod, SDZJFS, SDMoney, IsDel) Values "
                      "('f1', 'e1', '土建部分', 1, '手动录入', 126500, 0), ('f2', 'e1', '安装部分', 7, '从审核计价文件导入', 60000, 0)"));

  TConfig config(QStringLiteral("TfmProgressPayment"));
  // The prefix test takes in labour-summary, and range counts as labour because its dialog opens
  // over that page. Materials work the same way with choose. All other modes, unknown ones
  // included, fall through to node 2.
  const bool labour = mode.startsWith(QLatin1String("labour")) || mode == QLatin1String("range");
  const bool material = mode.startsWith(QLatin1String("material")) || mode == QLatin1String("choose");
  // The settings are written before the page is created, because the page reopens the node
  // remembered there. Both entries get the same node.
  config.WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"), node(labour ? 3 : material ? 4 : 2));
  config.WriteValue(QStringLiteral("gdNavBar"), QStringLiteral("CurFocused"), node(labour ? 3 : material ? 4 : 2));
  // The first row by SID at level 3 is a unit work; level 1 is the project node, which shows the
  // summary.
  const QString unit = Scalar(QStringLiteral("Select GUIDA From ProgreChildTree Where GUIDB = :p And CJZLeve = :l Order By SID "
                                             "Limit 1"),
                              {{QStringLiteral("p"), second.GUIDA}, {QStringLiteral("l"), mode == QLatin1String("labour-summary") ? 1 : 3}})
                           .toString();
  config.SaveFocused(QStringLiteral("qryChildTreeTC"), node(3), unit);

  // Names both periods as the adjusted range of the material node, spelled as they were when the
  // periods were added.
  if (material)
    Exec(QStringLiteral("Update ProgreTree Set HTQDJson = :j Where GUIDA = :k"),
         {{QStringLiteral("j"), QStringLiteral("第1期（2024年3月），第2期（2024年4月）")}, {QStringLiteral("k"), node(4)}});
  TfmProgreMain page;
  page.setWindowFlags(Qt::Window);
  page.resize(1024, 728);
  page.show();
  page.ModuleOpened();
  TfmProgressPayment& w = *page.ProgressPayment();
  progress::TProgreSheets& s = w.Sheets();
  if (labour) {
    // The range is applied in one transaction, so the labour rows of both periods are written
    // together or not at all.
    progress::InProjectTransaction([&] {
      progress::ApplyLabourRange({QStringLiteral("c1"), second.GUIDA, node(3), 2});
    });
    RegisterDataSetName(*s.qryRGFTC);
    RegisterDataSetName(*s.qryRGFTCQF);
    // The page was opened before these rows existed, so the node is opened again; the tree can be
    // expanded only after that.
    w.OpenNavNode();
    w.gdRGFTCList->FullExpand();
  }
  if (material) {
    // Read before any class is inserted, while the tree still stands on its root; both classes
    // take this key as parent.
    const QString root = s.qryCLTCTree->FieldByName(QStringLiteral("GUIDA")).AsString();
    // The key of this class is kept because the materials below are attached to it; the second
    // class stays empty. The root's SID is queried afresh for each insert.
    const QString steel = progress::InsertMaterialClass(
        {QStringLiteral("钢材"), root, node(4), root, QStringLiteral("c1"), 2, 0, 3,
         Scalar(QStringLiteral("Select SID From ProgreChildTree Where GUIDA = :g"), {{QStringLiteral("g"), root}}).toInt()});
    progress::InsertMaterialClass(
        {QStringLiteral("水泥及混凝土"), root, node(4), root, QStringLiteral("c1"), 2, 0, 3,
         Scalar(QStringLiteral("Select SID From ProgreChildTree Where GUIDA = :g"), {{QStringLiteral("g"), root}}).toInt()});
    // Against the base price, the three current prices move by about +15.6 %, +5.2 % and -10.2 %,
    // so each lies outside the band of -5 to 5: two above it, one below. For the first, (4680 -
    // 4050) / 4050 = 0.1556.
    for (const auto& [key, code, name, spec, contract, base, now] :
         {std::tuple{"m1", "01010002", "热轧带肋钢筋", "HRB400 Φ16", 4120.0, 4050.0, 4680.0},
          std::tuple{"m2", "01010003", "热轧带肋钢筋", "HRB400 Φ22", 4080.0, 4050.0, 4260.0},
          std::tuple{"m3", "01030001", "镀锌钢管", "DN100", 5630.0, 5700.0, 5120.0}})
      Exec(QStringLiteral("Insert Into ProgreCLTC (GUIDA, GUIDB, GUIDE, Period, Code, Name, GGXH, Unit, HTDJ, JPrice, CGPrice, "
                          "UpFXXS, DownFXXS, FXXSLabel, GS, JSSL, IsDel) Values (:a, :b, 'c1', 2, :c, :n, :g, 't', :h, :j, :p, "
                          "5, -5, '-5% ; 5%', '按风险系数计算', 38.6, 0)"),
           {{QStringLiteral("a"), QString::fromLatin1(key)}, {QStringLiteral("b"), steel},
            {QStringLiteral("c"), QString::fromLatin1(code)}, {QStringLiteral("n"), QString::fromUtf8(name)},
            {QStringLiteral("g"), QString::fromUtf8(spec)}, {QStringLiteral("h"), contract},
            {QStringLiteral("j"), base}, {QStringLiteral("p"), now}});
    // Saved before the node is reopened, so that the class holding the three materials is the one
    // shown, and the recalculation below works on loaded rows.
    w.GetConfig()->SaveFocused(QStringLiteral("qryCLTCTree"), node(4), steel);
    w.OpenNavNode();
    w.Material().RecalcMaterialAdjustRows(QStringLiteral("CGPrice"));
    if (mode == QLatin1String("material-fees")) {
      w.pcCLTC->SetActivePageIndex(1);
      w.ApplyPageButtons(w.pcCLTC);
    }
  }
  if (mode == QLatin1String("outside") || mode == QLatin1String("pick") || mode == QLatin1String("detail")) {
    // Derives every figure from the entry's money. For e1 with 186500: declared 40 % is 74600,
    // approved 35 % is 65275, the remaining 65 % is 121225, and the difference approved less
    // declared is -9325. The percentages are literals beside the factors, so change both together.
    for (const char* key : {"e1", "e2"})
      Exec(QStringLiteral("Insert Into ProgreHTW (GUIDA, GUIDB, GUIDC, GUIDE, Period, Code, Name, TaiType, FYMoney, SBBL, SBMoney, "
                          "SDBL, SDMoney, LJBL, LJMoney, SYBL, SYMoney, SHCEHJC, IsDel) Select 'h' || GUIDA, :n, GUIDA, 'c1', 2, "
                          "Code, Name, Case When AOperType = 2 Then '签证台账' Else '工程变更台账' End, Money, 40, Money * 0.4, 35, "
                          "Money * 0.35, 35, Money * 0.35, 65, Money * 0.65, -Money * 0.05, 0 From ContractQZA Where GUIDA = :k"),
           {{QStringLiteral("n"), node(2)}, {QStringLiteral("k"), QString::fromLatin1(key)}});
    RegisterDataSetName(*s.qryHTW);
    w.OpenNavNode();
  }

  QWidget* target = &page;
  // The dialogs are also Qt children of the page. Declared after the page, this pointer is
  // destroyed first, which takes the dialog out of its parent's list; the other way round it would
  // be deleted twice.
  std::unique_ptr<QDialog> dialog;
  if (mode == QLatin1String("range")) {
    auto* range = new TfmRGFTCRange(&page);
    range->ContractGUID = QStringLiteral("c1");
    range->PeriodGUID = second.GUIDA;
    range->Period = 2;
    range->LoadPeriods();
    dialog.reset(range);
  } else if (mode == QLatin1String("choose")) {
    auto* choose = new TfmProgreCLTC(&page);
    choose->ContractGUID = QStringLiteral("c1");
    choose->Period = 2;
    choose->PreviousPeriod = 1;
    // Takes the class the tree currently stands on, so the node must have been opened with the
    // saved class by now.
    choose->ClassGUID = s.qryCLTCTree->FieldByName(QStringLiteral("GUIDA")).AsString();
    choose->BaseRange = QStringLiteral("1,2");
    choose->InitFilter();
    choose->LoadPeriods();
    dialog.reset(choose);
  } else if (mode == QLatin1String("pick")) {
    auto* pick = new TfmSelQZ(&page);
    pick->ContractGUID = QStringLiteral("c1");
    pick->OwnerGUID = node(2);
    pick->InitFilter();
    pick->LoadList();
    // Comes after LoadList, since it compares loaded entries with the sheet, which holds e1 and e2
    // but not e3.
    pick->ApplySelection(*s.qryHTW);
    dialog.reset(pick);
  } else if (mode == QLatin1String("detail")) {
    auto* detail = new TfmProgreHTWBGDetail(&page);
    detail->Init(QStringLiteral("c1"), QStringLiteral("e1"), 2, QStringLiteral("地下室底板加厚签证"), QStringLiteral("QZ-2024-001"));
    detail->Detail.ImportManual(0);
    detail->Detail.AddRow(0);
    detail->Detail.Fees[0].Rows[1].QDName = QStringLiteral("C35抗渗混凝土");
    detail->Detail.Fees[0].Rows[1].QDUnit = QStringLiteral("m3");
    detail->Detail.EditQuantity(0, 1, QStringLiteral("86.5"));
    detail->Detail.EditPrice(0, 1, QStringLiteral("612.5"));
    detail->Detail.Fees[0].SumMoney();
    detail->Init(QStringLiteral("c1"), QStringLiteral("e1"), 2, QStringLiteral("地下室底板加厚签证"), QStringLiteral("QZ-2024-001"));
    detail->Detail.ImportManual(0);
    // The new row must exist before Rows[1] is touched. Quantity and price go in as text through
    // the edit methods, as typed input would; 86.5 times 612.5 is 52981.25.
    detail->Detail.AddRow(0);
    detail->Detail.Fees[0].Rows[1].QDCode = QStringLiteral("010501004");
    detail->Detail.Fees[0].Rows[1].QDName = QStringLiteral("C35抗渗混凝土");
    detail->Detail.Fees[0].Rows[1].QDUnit = QStringLiteral("m3");
    detail->Detail.EditQuantity(0, 1, QStringLiteral("86.5"));
    detail->Detail.EditPrice(0, 1, QStringLiteral("612.5"));
    detail->SetCurrentFee(0);
    dialog.reset(detail);
  } else if (mode == QLatin1String("hint")) {
    auto* hint = new TfmHint(&page);
    // The same method name is stored in the GS column of the sample materials.
    hint->ShowMethod(QStringLiteral("按风险系数计算"));
    dialog.reset(hint);
  }
  if (dialog) {
    // Shown without blocking, so control still reaches the timer and the event loop below.
    dialog->show();
    target = dialog.get();
  }
  if (picture.isEmpty()) return app.exec();
  // The timer fires only once the event loop runs, which leaves half a second for layout and
  // painting. Only the target widget is grabbed, so a dialog is drawn without the page behind it.
  // The captured references stay valid because main does not return before exec does.
  QTimer::singleShot(500, [&] {
    target->grab().save(picture);
    app.quit();
  });
  return app.exec();
}
