// The main window on a temporary project made from the template database, for looking at the page
// "竣工结算" under a virtual screen: two contracts chosen for the settlement, the window opening on
// the node of the mode: "bill" (the settlement bill on the unit project "建筑工程"), "measures"
// (its measures), "summary" (the project's summary), "labour", "material", "fees" (费用明细查看),
// "notes" (结算编制说明), "visas" (签证汇总), and "wizard1" ... "wizard3" (the three steps of the
// progress-payment quantity wizard over two periods). With a file name after the mode the main
// window (or the wizard) is drawn into that PNG file at 1024 x 728 and the program ends.
#include "app/settlement/uFinishWorkMainA.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/settlement/uFinCLFTCA.h"
#include "app/settlement/uFinRGFA.h"
#include "app/calc/uGSListValue.h"
#include "app/contract/uContractForms.h"
#include "app/progress/uProgreMain.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uImportGCLByJD.h"
#include "app/settlement/uSettledQuantities.h"
#include "app/tools/uPartTable.h"
#include "platform/widgets/TreeList.h"
#include "app/settlement/uWorkMain.h"
#include "app/shell/uConfig.h"
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/PageControl.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/settlement/SettleSampleBuild.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <tuple>

using progress_sample::Exec;
using namespace settlement;
using settlement_sample::Node;
using settlement_sample::Scalar;

namespace {

// Two periods of progress payment with approved quantities on every item of the contract's bill.
void AddSamplePeriods(const QString& contract) {
  // The period's items live in a table whose name depends on the contract, so it is asked for
  // here. A table name cannot be a bound parameter, which is why it is quoted into the statement
  // below.
  QString table;
  GetPartTableName(0, contract, 0, table);
  // The first round makes period p1 with SID 901 and the second p2 with SID 902.
  for (int p = 1; p <= 2; ++p) {
    const QString period = QStringLiteral("p%1").arg(p);
    Exec(QStringLiteral("Insert Into ProgreTree (SID, GUIDA, GUIDE, Name, IsType, ProType, IsDel) Values (:s, :g, :c, :n, -1, 2, 0)"),
         {{QStringLiteral("s"), 900 + p}, {QStringLiteral("g"), period}, {QStringLiteral("c"), contract},
          {QStringLiteral("n"), QStringLiteral("第%1期（2024年%2月）").arg(p).arg(p)}});
    // Each level 3 row of the contract gets a copy per period, its key being the period's key
    // followed by the original one. The items below build their GUIDB from GUIDE in the same way,
    // and so find their parent.
    Exec(QStringLiteral("Insert Into ProgreChildTree (GUIDA, GUIDB, GUIDC, GUIDE, IsDel) Select :p || GUIDA, :p, GUIDA, :c, 0 "
                        "From CJZTree Where GUIDD = :c And Leve = 3"),
         {{QStringLiteral("p"), period}, {QStringLiteral("c"), contract}});
    // The offset keeps SIDs of the two periods apart: row 12 becomes 100012 and then 200012, which
    // holds while the source SIDs stay below 100000. SDL grows with the period: a GCL of 250 gives
    // 100 in the first and 200 in the second.
    Exec(QStringLiteral("Insert Into %1 (SID, GUIDA, GUIDB, GUIDC, Code, Name, Unit, ProID, IsDel, SDL) Select %2 + SID, :p || GUIDA, "
                        ":p || GUIDE, GUIDA, Code, Name, Unit, 1, 0, Round(GCL * 0.4 * :p2, 2) From CJZDWFBFX "
                        "Where GUIDD = :c And ProID = 1 And IsDel = 0")
             .arg(db::QuoteIdentifier(table))
             .arg(p * 100000),
         {{QStringLiteral("p"), period}, {QStringLiteral("p2"), p}, {QStringLiteral("c"), contract}});
  }
}

// Shows the wizard alone, without the main window. It binds the wizard to open queries on contract
// c1, then goes forward by calling the same handlers a user's clicks would reach, until the wanted
// step is in front.
int ShowWizard(QApplication& app, int step, const QString& picture) {
  AddSamplePeriods(QStringLiteral("c1"));
  QString chosen;
  // Has to follow AddSamplePeriods, or there would be no sample periods to offer. The second
  // argument is filled in by the call.
  const QStringList periods = ProgressPeriods(QStringLiteral("c1"), chosen);
  // Declared before the wizard, so they are destroyed after it; the relations bound below rest on
  // these queries. Only tree and source are prepared here, while items and measures are handed to
  // OpenImportTargets.
  db::Query tree, items, measures, source;
  for (db::Query* q : {&tree, &source}) PrepareQuery(q);
  tree.SetSQL(QStringLiteral("Select * From FinishWork_ChildTree Where IsType = 3 And GUIDE = 'c1' Order By SID"));
  tree.Open();
  source.SetSQL(QStringLiteral("Select * From CJZTree Where GUIDD = 'c1' Order By AutoID"));
  source.Open();
  OpenImportTargets(items, measures, QStringLiteral("c1"));
  TfmImportGCLByJD wizard;
  wizard.ImportStages(&periods, chosen);
  wizard.ContractKey = QStringLiteral("c1");
  GetPartTableName(0, QStringLiteral("c1"), 0, wizard.Option->ProgressItemTable);
  // All four relations are bound to their data before BuildRelations is called.
  BindUnitRelation(wizard.Option->UnitRelation, tree);
  BindTargetRelation(wizard.Option->ItemRelation, items, true);
  BindTargetRelation(wizard.Option->MeasureRelation, measures, false);
  BindContractTree(wizard.Option->SourceTreeRelation, source);
  // Stands in for the receiver of the result: it answers true and stores nothing.
  wizard.Option->OnCompletes = [](db::DataSet&, db::DataSet&, const QString&, int, int) { return true; };
  wizard.Option->BuildRelations(true);
  wizard.show();
  wizard.ClickStage(QStringLiteral("p1"));
  // Step 1 stays on the clicked stage, step 2 goes on once and step 3 twice. Any number below 2
  // leaves the first page.
  if (step >= 2) wizard.plNextClick();
  if (step >= 3) {
    // The units must be ticked before going on, so that the last step has chosen ones to work
    // with.
    for (int i = 0; i < wizard.DBTreeSel->Count(); ++i) wizard.DBTreeSel->TopNode(i).SetCheckState(Qt::Checked);
    wizard.plNextClick();
  }
  if (picture.isEmpty()) return app.exec();
  QTimer::singleShot(600, [&] {
    wizard.grab().save(picture);
    app.quit();
  });
  return app.exec();
}

// The labour sheet at the front: a template of two stages on its first item, shares typed.
void StageFirstLabourItem() {
  // Works on whatever frame is in front, so it has to run after the view has opened its labour
  // page. With another frame, or a sheet without rows, it leaves the project untouched.
  auto* sheet = qobject_cast<TfmFinRGFA*>(ActivePlainPanelFrame());
  if (!sheet || sheet->gdListRGFTC->NodeCount() == 0) return;
  // The stages refer to the template through GUIDB = 'T1'. The name given here is also what
  // ApplyTemplate is called with further down, so the two must agree.
  Exec(QStringLiteral("Insert Into FinishWork_RGFTCMB (GUIDA, IsType, UseType, IsDel, Name) Values ('T1', 1, 1, 0, "
                      "'按季度调差')"));
  Exec(QStringLiteral("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, IsType, UseType, IsDel, Name, JQXS, TZQXS) Values "
                      "('T1a', 'T1', 3, 1, 0, '第一季度', 100, 108), ('T1b', 'T1', 3, 1, 0, '第二季度', 100, 112.5)"));
  // Quota labour on the settled items.
  Exec(QStringLiteral("Update FinishWork_JSFBFX Set JSDERGFHJ = Round(JSGCL * 36.5, 2) Where ProID = 1"));
  // The rows were changed by SQL behind the sheet's back, so it must read them again before the
  // template is applied. A JSGCL of 100 now carries a JSDERGFHJ of 3650.
  sheet->RefreshData();
  const widgets::TreeNode item = sheet->gdListRGFTC->Nodes().front();
  sheet->GotoNode(item);
  sheet->ApplyTemplate(QStringLiteral("按季度调差"));
  // The node is fetched anew after ApplyTemplate instead of using the one from before, as the list
  // may have been rebuilt.
  const widgets::TreeNode first = sheet->gdListRGFTC->Nodes().front();
  first.Expand();
  // Read once more after expanding: the item is at 0 and its two stages at 1 and 2. The size check
  // guards both indexes in case no stages came up.
  const std::vector<widgets::TreeNode> nodes = sheet->gdListRGFTC->Nodes();
  if (nodes.size() > 2) {
    // The shares 40 and 60 make up the whole 100 of the item. They are typed through EditCell, not
    // written by SQL, so the sheet handles them as a user's entry.
    sheet->EditCell(nodes[1], QStringLiteral("ZBXS"), QStringLiteral("40"));
    sheet->EditCell(nodes[2], QStringLiteral("ZBXS"), QStringLiteral("60"));
  }
  // Scrolled to the stages' figures.
  sheet->gdListRGFTC->FocusView()->horizontalScrollBar()->setValue(470);
}

// A class of steel below the root class with one material of two stages, shown.
void ShowSteelClass(TfmFinishWorkMainA& view) {
  // The root class is the row with IsType 6 and IsDel 7. Its key, DataID and navigation node are
  // needed to hang the new class below it.
  const QString root = Scalar(QStringLiteral("Select GUIDA From FinishWork_ChildTree Where IsType = 6 And IsDel = 7"));
  const QString data = Scalar(QStringLiteral("Select DataID From FinishWork_ChildTree Where GUIDA = :k"),
                              {{QStringLiteral("k"), root}});
  const QString nav = Scalar(QStringLiteral("Select GUIDC From FinishWork_ChildTree Where GUIDA = :k"),
                             {{QStringLiteral("k"), root}});
  // A child's DataID is its parent's with eight more digits, and Parent repeats the parent's
  // DataID: below '00000001' the class gets '0000000100000001'.
  const db::Params p{{QStringLiteral("r"), root}, {QStringLiteral("d"), data + QStringLiteral("00000001")},
                     {QStringLiteral("p"), data}, {QStringLiteral("n"), nav}};
  Exec(QStringLiteral("Insert Into FinishWork_ChildTree (GUIDA, GUIDB, GUIDC, GUIDE, Name, IsType, IsDel, Parent, DataID, "
                      "Level) Values ('steel', :r, :n, 'c1', '钢材', 6, 0, :p, :d, 2)"),
       p);
  // The class is entered in FYHZ as well, under the same key 'steel' and with the same parameters,
  // so both tables describe one class.
  Exec(QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDE, Name, IsType, Period, Parent, DataID, IsDel) Values "
                      "('steel', :r, :n, 'c1', '钢材', 6, 0, :p, :d, 0)"),
       p);
  // The material belongs to the class through GUIDB; its DataID is what the stage rows below name
  // as their Parent.
  Exec(QStringLiteral("Insert Into FinishWork_CLTC (GUIDA, GUIDB, GUIDE, IsType, IsDel, Code, Name, GGXH, Unit, JSSL, JSGS, "
                      "Parent, DataID, ColorID) Values ('m1', 'steel', 'c1', 0, 0, 'C0101', '螺纹钢筋', 'HRB400 Φ20', 't', "
                      "120, '按风险系数计算', '', '00000001', 1)"));
  // The stages are rows of the same table, told from the material by IsType 1 and tied to it by
  // GUIDD = 'm1'. Their DataIDs end in 001 and 002, the number being padded to three digits.
  for (const auto& [key, name, number] : {std::tuple{"m1a", "第一季度", 1}, std::tuple{"m1b", "第二季度", 2}})
    Exec(QStringLiteral("Insert Into FinishWork_CLTC (GUIDA, GUIDB, GUIDD, GUIDE, IsType, IsDel, Name, JSSL, TBDJ, JPrice, "
                        "CGPrice, JSDJ, UpFXXS, DownFXXS, FXXSLabel, JSGS, Parent, DataID, ColorID) Values (:k, 'steel', "
                        "'m1', 'c1', 1, 0, :n, 120, 4200, 4100, 4200, 4200, 5, -5, '-5% ; 5%', '按风险系数计算', "
                        "'00000001', :d, 3)"),
         {{QStringLiteral("k"), QLatin1String(key)}, {QStringLiteral("n"), QString::fromUtf8(name)},
          {QStringLiteral("d"), QStringLiteral("0000000100000%1").arg(number, 3, 10, QChar('0'))}});
  // The class was inserted by SQL, so the tree is loaded again before it is searched. If 'steel'
  // is not found, the view stays as it is.
  view.LoadMaterialClassTree();
  if (!view.qryChildTreeC->Locate(QStringLiteral("GUIDA"), QStringLiteral("steel"))) return;
  // Locate only moves the current row. The click handler is called to bring up that class's sheet,
  // and only then is the front frame asked for.
  view.tvCLClassClick();
  auto* sheet = qobject_cast<TfmFinCLFTCA*>(ActivePlainPanelFrame());
  if (!sheet) return;
  // The stages lie below the material, so the tree is opened before their cells are edited.
  sheet->gdListCLTC->FullExpand();
  sheet->EditCell(sheet->FindNode(QStringLiteral("GUIDA"), QStringLiteral("m1a")), QStringLiteral("ZBXS"),
                  QStringLiteral("45"));
  // 4580 is about 9% above the TBDJ of 4200 and the 3800 typed below about 9.5% under it, so the
  // two stages pass the limits of 5 and -5 in opposite directions. The node is looked up again for
  // each edit, so no node has to stay valid across one.
  sheet->EditCell(sheet->FindNode(QStringLiteral("GUIDA"), QStringLiteral("m1a")), QStringLiteral("CGPrice"),
                  QStringLiteral("4580"));
  sheet->EditCell(sheet->FindNode(QStringLiteral("GUIDA"), QStringLiteral("m1b")), QStringLiteral("ZBXS"),
                  QStringLiteral("55"));
  sheet->EditCell(sheet->FindNode(QStringLiteral("GUIDA"), QStringLiteral("m1b")), QStringLiteral("CGPrice"),
                  QStringLiteral("3800"));
  // Scrolled to the prices.
  sheet->gdListCLTC->FocusView()->horizontalScrollBar()->setValue(420);
}

}  // namespace

// Builds the sample settlement, then takes one of three ways: the wizard, the data-sheet view or
// the main window. For the last two the page is chosen by saving the focus a window would have
// remembered, before that window is created.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bill");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  LoadAPPInfo({dir.path(), dir.filePath(QStringLiteral("cache")), {}});
  AppDir = dir.path() + QStringLiteral("/");
  QDir().mkpath(AppDir + QStringLiteral("Data/Moban"));
  if (!OpenSampleProject(dir.path())) return 1;
  MakeSampleAnnexFolder(dir.path());
  CreateGSListValue();
  OpenSystemConfigQuery();

  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼施工总承包合同"), 4051640);
  progress_sample::AddSampleContract(QStringLiteral("c2"), 2, QStringLiteral("室外配套工程合同"), 1280000);
  // The returned key is that of the composed item, which the "bill" mode looks for later. The
  // contracts are added beforehand because the settlement is built on them.
  const QString first = settlement_sample::BuildSampleSettlement();
  // The last character is the step: "wizard3" gives 3. A bare "wizard" ends in a letter, which
  // converts to 0 and shows the first step.
  if (mode.startsWith(QLatin1String("wizard"))) return ShowWizard(app, mode.right(1).toInt(), picture);

  // "view-bill", "view-measures", "view-others", "view-labour", "view-material", "view-fees": the
  // data-sheet view on that page instead (labour: a template of two stages on the first item;
  // material: a class of steel with two stages).
  const bool sheetView = mode.startsWith(QLatin1String("view-"));
  // Five characters are the length of "view-", so "view-labour" becomes "labour" and shares the
  // choice of node with the plain mode.
  const QString page = sheetView ? mode.mid(5) : mode;
  // Each window keeps its focus under its own form name, so the values must be saved under the
  // name of the window that will open.
  TConfig config(sheetView ? QStringLiteral("TfmFinishWorkMainA") : kFormName);
  // Modes not listed, such as "measures", "summary" and "view-others", fall through to the bill
  // node; the saved keys below tell them apart.
  const int kind = page == QLatin1String("labour")     ? nkLabour
                   : page == QLatin1String("material") ? nkMaterial
                   : page == QLatin1String("fees")     ? nkFeeDetails
                   : page == QLatin1String("notes")    ? nkDescription
                   : page == QLatin1String("visas")    ? nkVisas
                                                       : nkBill;
  const QString shown = Node(QStringLiteral("c1"), kind);
  config.SaveFocused(QStringLiteral("qryTreeNavBar"), QStringLiteral("NavBar"), shown);
  const auto treeRow = [](const QString& cjz, int kind) {
    return Scalar(QStringLiteral("Select GUIDA From FinishWork_ChildTree Where GUIDC = :t And IsType = :k"),
                  {{QStringLiteral("t"), cjz}, {QStringLiteral("k"), kind}});
  };
  // Only "summary" starts on the row of c1P; the other modes use that of c1U1. The saved focus
  // wants the tree row's own key, not the key of the contract's tree, hence the lookup.
  const QString unit = treeRow(mode == QLatin1String("summary") ? QStringLiteral("c1P") : QStringLiteral("c1U1"), kBillTree);
  config.SaveFocused(QStringLiteral("qryChildTreeA"), shown, unit);
  config.SaveFocused(QStringLiteral("qryTreeNavBar"), Node(QStringLiteral("c1"), nkLabour), treeRow(QStringLiteral("c1U1"), kLabourTree));
  // The sheet is remembered per unit as a number in text form. The full mode is compared here, not
  // the page, because the two windows store it under different names: pcJSQD and JGJS_JSQD.
  if (mode == QLatin1String("measures")) config.SaveFocused(QStringLiteral("pcJSQD"), unit, QStringLiteral("1"));
  if (mode == QLatin1String("view-others")) config.SaveFocused(QStringLiteral("JGJS_JSQD"), unit, QStringLiteral("2"));
  if (mode == QLatin1String("view-measures")) config.SaveFocused(QStringLiteral("JGJS_JSQD"), unit, QStringLiteral("1"));

  // The forms are registered before any window is created, since the main window opens its pages
  // by class name through the registry.
  RegisterContractForms();
  RegisterProgressForms();
  RegisterSettlementForms();
  // No project was opened through the user interface, so the state the main window goes by is set
  // by hand.
  ProjectOpened = 1;
  ProjectName = QStringLiteral("1#综合楼");
  if (sheetView) {
    TfmFinishWorkMainA view;
    view.resize(1024, 728);
    view.show();
    // Runs at 200 ms, when the view has opened its page, and well before the picture is taken at
    // 600 ms. The same holds for the material page.
    if (page == QLatin1String("labour")) QTimer::singleShot(200, [&] { StageFirstLabourItem(); });
    if (page == QLatin1String("material")) QTimer::singleShot(200, [&] { ShowSteelClass(view); });
    if (picture.isEmpty()) return app.exec();
    // The view is local to this block, but exec() returns only after quit(), so the timers never
    // meet a destroyed view.
    QTimer::singleShot(600, [&] {
      view.grab().save(picture);
      app.quit();
    });
    return app.exec();
  }
  TfmNewMain main;
  main.resize(1024, 728);
  main.show();
  main.ShowProjectView();
  // The user clicks the tab "竣工结算".
  main.pcMenu->setCurrentIndex(4);
  // On the bill: the composed item chosen and its beyond-risk page shown.
  if (mode == QLatin1String("bill"))
    QTimer::singleShot(300, [&] {
      // Locate makes the composed item the current row, so the page shown next belongs to it. If
      // the window or the item is missing, nothing is clicked.
      if (auto* w = main.findChild<TfmFinishWorkMain*>(); w && w->qryJSFBFX->Locate(QStringLiteral("GUIDA"), first)) {
        // The button is found by its caption, and the visibility test leaves out those of the same
        // caption on pages not in front.
        for (QToolButton* b : w->findChildren<QToolButton*>())
          if (b->text() == QStringLiteral("风险外") && b->isVisible()) b->click();
        w->ShowBeyondRiskPricing(true);
      }
    });
  // On the labour sheet: scrolled to the settled and the staged quantities.
  if (mode == QLatin1String("labour"))
    QTimer::singleShot(300, [&] {
      // Scrolling waits for the event loop, since a scroll bar accepts the position only once the
      // sheet is laid out and its range is known.
      if (auto* w = main.findChild<TfmFinishWorkMain*>())
        w->TreeList_RGFTC->FocusView()->horizontalScrollBar()->setValue(560);
    });
  if (picture.isEmpty()) return app.exec();
  // Taken 300 ms after the mode's own timer is due, so the item chosen or the scrolling done there
  // is in the picture.
  QTimer::singleShot(600, [&] {
    main.grab().save(picture);
    app.quit();
  });
  return app.exec();
}
