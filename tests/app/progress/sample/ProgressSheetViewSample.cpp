// The data-sheet view "进度支付（数据表视图）" on a temporary project made from the template
// database, for looking at it under a virtual screen: a contract with two periods. Modes: "htn"
// (the second period's "合同内" on the project node, with its posted amounts), "unit" (the same on
// a unit work), "notes" (工程说明), "image" (the first, closed period's 形象进度编辑), "summary"
// (进度费用汇总), "gcl" (the unit work with the menu 选用工程量 open), "labour" and "labour-fees" (the
// second period's 人工费调差 of a unit work and its 取费表), "material" and "material-fees" (a material
// class of it and its 取费表; "material-menu" with the menu 结算单价方式 open), "fees0" and "fees1" (its 本期费用汇总 in either payable mode); "-right"
// after a mode scrolls the sheets to their last columns. With a file name after the mode the window
// is drawn into that PNG file and the program ends.
#include "app/calc/uGSListValue.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProBQFYHZ.h"
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgreMaterialClasses.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uConfig.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/Fonts.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/progress/ProgreSampleStart.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using progress_sample::Exec;

// Stores the sample rows and the wanted focus first and creates the window afterwards, so that it
// opens on data and settings already in place. The argument after the program name is the mode,
// "htn" when there is none, and the next one is the picture file. Returns 1 when the sample
// program cannot be started.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("htn");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  // The folder is removed when dir is destroyed. It is declared ahead of config and window, which
  // are destroyed before it, since locals go in reverse order.
  QTemporaryDir dir;
  if (!progress_sample::StartSampleProgram(dir)) return 1;
  CreateGSListValue();
  OpenSystemConfigQuery();

  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼施工总承包合同"), 4051640);
  progress_sample::AddSampleContract(QStringLiteral("c2"), 2, QStringLiteral("室外配套工程合同"), 1280000);
  // Finds the tree row of contract c1 under which a period is added. Rows marked deleted carry a
  // negative IsDel, hence the test for zero or more.
  const auto addRow = [] {
    return dmData()
        .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = 'c1'"))
        .toString();
  };
  // The two periods must be added in this order: the statements further down address them by the
  // numbers 1 and 2, not by their keys.
  const progress::TAddedPeriod first = progress::AddProgressPeriod(
      addRow(), {QStringLiteral("第1期（2024年3月）"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")});
  const progress::TAddedPeriod second = progress::AddProgressPeriod(
      addRow(), {QStringLiteral("第2期（2024年4月）"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30")});
  // Gives the key of a period's page from its kind. The kinds asked for below are 0 for the image
  // progress, 1 for the contract amounts, 3 for labour, 4 for material and 5 for the fee summary.
  const auto page = [](const QString& period, int kind) {
    return dmData()
        .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where GUIDB = :p And IsType = :k"),
                           {{QStringLiteral("p"), period}, {QStringLiteral("k"), kind}})
        .toString();
  };
  // Amounts the fee summaries would have posted into the second period's project tree.
  const QString inContract = page(second.GUIDA, 1);
  // Makes one fee row per node of the period's project tree and keeps the node's GUIDA, so that
  // the two can be joined. Dividing by Level gives deeper nodes smaller figures: SBMoney is
  // 1000000 at level 1, 500000 at level 2 and 333333.33 at level 3. The ".0" keeps the division
  // from being done in whole numbers.
  Exec(QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, Parent, DataID, Level, IsType, Period, SBMoney, SDMoney, "
                      "LJMoney, SYMoney, HTMoney, IsDel, GUIDE) Select GUIDA, '%1', GUIDC, Parent, DataID, Level, 1, 2, "
                      "Round(1000000.0 / Level, 2), Round(950000.0 / Level, 2), Round(1550000.0 / Level, 2), "
                      "Round(2500000.0 / Level, 2), Round(4051640.0 / Level, 2), 0, 'c1' From ProgreChildTree "
                      "Where GUIDB = '%2'")
           .arg(inContract, second.GUIDA));
  // The project's row is the root of the fee tree.
  Exec(QStringLiteral("Update FYHZ Set Parent = '0' Where GUIDB = '%1' And Parent Not In (Select DataID From FYHZ "
                      "Where GUIDB = '%1')")
           .arg(inContract));
  // The figures agree with the remark: 80% of 985000 is 788000. LJChanZMoney is the same 1550000
  // that a level 1 row gets as LJMoney above.
  Exec(QStringLiteral("Update ProgreJDFYHZ Set NowChanZMoney = 985000, NowYingFMoney = 788000, LJChanZMoney = 1550000, "
                      "Remarks = '按合同约定支付80%' Where GUIDE = 'c1' And Period = 1"));

  // The settings go under the name of the window's class and are written before the window exists.
  TConfig config(QStringLiteral("TfmProgressPaymentA"));
  // The page to open. Modes that match none of the tests below, such as "htn", "unit" and "gcl",
  // keep the contract amounts of period 2; the adjustment and fee modes write their own page over
  // it later.
  QString shown = inContract;
  if (mode == QLatin1String("notes"))
    shown = dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 0 "
                                                      "And GUIDE = 'c1'")).toString();
  if (mode == QLatin1String("summary"))
    shown = dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 1 "
                                                      "And GUIDE = 'c1'")).toString();
  if (mode == QLatin1String("image")) shown = page(first.GUIDA, 0);
  config.WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"), shown);
  // The row to focus in the project tree: the first unit work, level 3, for "unit" and "gcl",
  // otherwise the first node of level 1, the project itself.
  const QString node = dmData()
                           .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreChildTree Where GUIDB = :p And "
                                                             "CJZLeve = :l Order By SID Limit 1"),
                                              {{QStringLiteral("p"), second.GUIDA},
                                               {QStringLiteral("l"), mode == QLatin1String("unit") || mode == QLatin1String("gcl") ? 3 : 1}})
                           .toString();
  // The focus is filed under the period's key, the same value that the tree rows hold in GUIDB,
  // and not under the key of the page.
  config.WriteValue(QStringLiteral("qryChildTreeHTN-Focused"), second.GUIDA, node);

  // The adjustment pages: period 2 adjusts the labour of both periods; the approved quantities and
  // a material class give their sheets figures.
  const bool labour = mode.startsWith(QLatin1String("labour"));
  // These test the beginning of the mode, so that endings such as "-fees", "-menu" and "-right"
  // stay within their family.
  const bool material = mode.startsWith(QLatin1String("material"));
  const bool fees = mode.startsWith(QLatin1String("fees"));
  if (labour) {
    // Gives the items of c1 an approved quantity of a fifth of the contract quantity and a labour
    // fee of 5 per unit of it. An item with YSHTGCL 100 gets SDL 20 and SD_DERGFMoney 100.
    Exec(QStringLiteral("Update %1 Set SDL = Round(YSHTGCL * 0.2, 2), SD_DERGFMoney = Round(YSHTGCL * 0.2 * 5, 2) "
                        "Where ProID = 1")
             .arg(progress::QuotedItemTable(QStringLiteral("c1"))));
    // Four rows, two unit works times two periods. GUIDC is the period being adjusted and GUIDE
    // the one that does it, here the second for both. The adjusted figure ends the key, so the two
    // rows of a unit differ even if the period keys begin with the same six characters.
    for (const char* unit : {"c1U1", "c1U2"})
      for (const auto& [chosen, adjusted] : {std::pair{first.GUIDA, 108.5}, std::pair{second.GUIDA, 112.0}})
        Exec(QStringLiteral("Insert Into ProgreXSFW (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Name, GCZY, JQXS, TZQXS, IsDel) "
                            "Values (:a, :u, :c, 'c1', :e, '建筑工程', '房屋建筑与装饰工程', 100, :t, 0)"),
             {{QStringLiteral("a"), QString::fromLatin1(unit) + chosen.left(6) + QString::number(adjusted)},
              {QStringLiteral("u"), QString::fromLatin1(unit)},
              {QStringLiteral("c"), chosen},
              {QStringLiteral("e"), second.GUIDA},
              {QStringLiteral("t"), adjusted}});
    // Has to come after the inserts and the update above, which store the ranges and quantities
    // that the adjustment works on.
    progress::InProjectTransaction([&] {
      progress::ApplyLabourRange({QStringLiteral("c1"), second.GUIDA, page(second.GUIDA, 3), 2});
    });
    // ProgreChildTree holds material classes too, with IsType 5, so the unit work is asked for
    // with IsType 0.
    const QString unit = dmData()
                             .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreChildTree Where GUIDB = :p And "
                                                               "CJZLeve = 3 And IsType = 0 Order By SID Limit 1"),
                                                {{QStringLiteral("p"), second.GUIDA}})
                             .toString();
    // Replaces the page written earlier with the labour page of period 2.
    config.WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"), page(second.GUIDA, 3));
    // The focus is saved in two steps: the unit work under the page's key, then the tab under the
    // unit's key. "labour-fees" and "labour-fees-right" give tab 1, "labour" gives 0.
    config.SaveFocused(QStringLiteral("qryChildTreeTC"), page(second.GUIDA, 3), unit);
    config.SaveFocused(QStringLiteral("RGFTC"), unit, mode.startsWith(QLatin1String("labour-fees")) ? QStringLiteral("1")
                                                                                         : QStringLiteral("0"));
  }
  // Just the page can be chosen here. The material class to focus is inserted after the window is
  // shown, so its focus is saved there.
  if (material) config.WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"), page(second.GUIDA, 4));
  if (fees) config.WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"), page(second.GUIDA, 5));

  TfmProgressPaymentA window;
  window.resize(1024, 728);
  window.show();
  // These rows are added while the window is already open, so the page has to be visited once more
  // at the end of the block to show them.
  if (material) {
    // Material classes are the rows with IsType 5 and are tied to their page by GUIDC. The one
    // with the lowest SID is taken as the root.
    const QString root = dmData()
                             .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreChildTree Where IsType = 5 And "
                                                               "IsDel >= 0 And GUIDC = :g Order By SID Limit 1"),
                                                {{QStringLiteral("g"), page(second.GUIDA, 4)}})
                             .toString();
    const int rootSID = dmData()
                            .ConJS.ScalarValue(QStringLiteral("Select SID From ProgreChildTree Where GUIDA = :g"),
                                               {{QStringLiteral("g"), root}})
                            .toInt();
    // The returned key of the new class goes into GUIDB of the three material rows below, and
    // later into the saved focus.
    const QString steel = progress::InsertMaterialClass(
        {QStringLiteral("钢材"), root, page(second.GUIDA, 4), root, QStringLiteral("c1"), 2, 0, 3, rootSID});
    // Two materials have risen in price and one has fallen, so differences of both signs are seen.
    // For m1, JC is 4680 - 4120 = 560 and JCHJ 560 * 38.6 = 21616; for m3 they are -510 and
    // -19686.
    for (const auto& [key, code, name, spec, contract, base, now] :
         {std::tuple{"m1", "01010002", "热轧带肋钢筋", "HRB400 Φ16", 4120.0, 4050.0, 4680.0},
          std::tuple{"m2", "01010003", "热轧带肋钢筋", "HRB400 Φ22", 4080.0, 4050.0, 4260.0},
          std::tuple{"m3", "01030001", "镀锌钢管", "DN100", 5630.0, 5700.0, 5120.0}})
      Exec(QStringLiteral("Insert Into ProgreCLTC (GUIDA, GUIDB, GUIDE, Period, Code, Name, GGXH, Unit, HTDJ, JPrice, "
                          "CGPrice, UpFXXS, DownFXXS, FXXSLabel, GS, JSSL, JSDJ, JC, JCHJ, IsDel) Values (:a, :b, 'c1', 2, "
                          ":c, :n, :g, 't', :h, :j, :p, 5, -5, '-5% ; 5%', '按风险系数计算', 38.6, :p, :p - :h, "
                          "Round((:p - :h) * 38.6, 2), 0)"),
           {{QStringLiteral("a"), QString::fromLatin1(key)}, {QStringLiteral("b"), steel},
            {QStringLiteral("c"), QString::fromLatin1(code)}, {QStringLiteral("n"), QString::fromUtf8(name)},
            {QStringLiteral("g"), QString::fromUtf8(spec)}, {QStringLiteral("h"), contract},
            {QStringLiteral("j"), base}, {QStringLiteral("p"), now}});
    // Saved through the config of the open window, in the same two steps as for labour: the class
    // under the page, then the tab under the class.
    window.GetConfig()->SaveFocused(QStringLiteral("qryCLTCTree"), page(second.GUIDA, 4), steel);
    window.GetConfig()->SaveFocused(QStringLiteral("CLFTC"), steel,
                                    mode.startsWith(QLatin1String("material-fees")) ? QStringLiteral("1") : QStringLiteral("0"));
    // Goes to the saved page again, now that the class, its materials and the focus are stored.
    window.NavigateToNavRow();
  }
  if (fees)
    if (auto* shown = qobject_cast<TfmProBQFYHZ*>(FindFrame(PanelFrameKey(QStringLiteral("TfmProBQFYHZ"), window.SelfData)))) {
      // Reached when the frame is found and has the expected type; otherwise the window stays as
      // it opened. The name shown here hides the string of that name above.
      shown->Recalculate();
      if (mode == QLatin1String("fees1")) {
        // Setting the index from code does not open or close the list, so the handler of the
        // closing list is called by hand.
        window.cbFYHZMode->setCurrentIndex(1);
        window.cbFYHZModeCloseUp();
      }
    }
  if (mode == QLatin1String("gcl"))
    QTimer::singleShot(200, [&] {
      // Runs once the event loop has started and the window is laid out, because the menu is
      // placed at the button's lower left corner on the screen. popup returns at once, unlike
      // exec, so the later timer can still fire.
      if (QWidget* button = window.barHTN->widgetForAction(window.actSelGCL))
        window.actSelGCL->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
  if (mode == QLatin1String("material-menu"))
    QTimer::singleShot(200, [&] {
      if (QWidget* button = window.barCLTC->widgetForAction(window.actCLTCPriceType))
        window.actCLTCPriceType->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
  // Without a picture file the window stays open for use until it is closed.
  if (picture.isEmpty()) return app.exec();
  // Waits longer than the 200 ms of the menu timers, so an open menu is already on the screen.
  // Pages in the background own sheets too, hence the test for visible ones before scrolling.
  // window.grab() would draw the window without the menu.
  QTimer::singleShot(400, [&] {
    // "-right": the sheet scrolled to its last columns.
    if (mode.endsWith(QLatin1String("-right")))
      for (widgets::ColumnView* view : window.findChildren<widgets::ColumnView*>())
        if (view->isVisible()) view->FocusView()->horizontalScrollBar()->setValue(view->FocusView()->horizontalScrollBar()->maximum());
    // The open menu is a window of its own: the screen is drawn.
    if (mode == QLatin1String("gcl") || mode == QLatin1String("material-menu"))
      window.screen()->grabWindow(0).save(picture);
    else
      window.grab().save(picture);
    // Ends the loop started below, so the program finishes without anyone closing the window.
    app.quit();
  });
  return app.exec();
}
