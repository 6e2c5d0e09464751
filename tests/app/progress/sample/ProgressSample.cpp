// The page "进度支付" on a temporary project made from the template database, for looking at it
// under a virtual screen: a contract with two periods (the first with approved figures), the page
// "合同内" of the second period open on the unit work "建筑工程". Modes: "unit" (that), "project"
// (the project node's summary), "notes" (工程说明), "add" (the new-period dialog), "main" (the main
// window at 1024 x 728 with the project's pages, on "进度支付"), "main-edited" (the same with figures
// typed into the items sheet and a row locked), "main-fees0" and "main-fees1" (the main window on the
// period fee summary in either payable mode, the in-contract output split by two fee classes in
// mode 0), "divide" (the payment-rate dialog with the classes). With a file name after the mode the
// window is drawn into that PNG file and the program ends.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalc.h"
#include "app/progress/uProgreFills.h"
#include "app/contract/uContractForms.h"
#include "app/progress/uFYDivide.h"
#include "app/progress/uProgreAdd.h"
#include "app/progress/uProgreFeeClasses.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreMain.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/progress/uProgreSelSBL.h"
#include "app/progress/uProgreStatistics.h"
#include "app/progress/uQryProgreByZYTJ.h"
#include "app/progress/uSetProgreZY.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uConfig.h"
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/progress/ProgreSamplePeriods.h"
#include "tests/app/progress/ProgreSampleStart.h"
#include "tests/app/tools/SampleProject.h"

#include "app/shell/uRichNotes.h"

#include <QApplication>
#include <QLineEdit>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QRadioButton>
#include <cmath>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using progress_sample::Exec;

namespace {

// The rate dialog of the in-contract output of period 2 with its unit works assigned to the classes
// in turn, "分类设置" chosen.
void AssignClasses(TfmFYDivide& dialog) {
  dialog.ContractGUID = QStringLiteral("c1");
  dialog.Period = 2;
  dialog.FeeKind = 0;
  dialog.RateMode = 1;
  dialog.LoadItems();
  dialog.gdTree->FullExpand();
  db::Query& items = *dialog.qryTree;
  int leaf = 0;
  for (int row = 0; row < items.RecordCount(); ++row) {
    const QString key = items.RowValue(row, items.FieldIndex(QStringLiteral("DataID"))).toString();
    if (dialog.gdTree->FindNodeByKey(key).HasChildren()) continue;
    items.SetRecNo(row + 1);
    dialog.ChooseClass(leaf++ % 2 ? QStringLiteral("安装工程") : QStringLiteral("土建工程"));
  }
  dialog.rbDivide->setChecked(true);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("unit");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  if (!progress_sample::StartSampleProgram(dir)) return 1;
  CreateGSListValue();
  OpenSystemConfigQuery();

  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼施工总承包合同"), 4051640);
  progress_sample::AddSampleContract(QStringLiteral("c2"), 2, QStringLiteral("室外配套工程合同"), 1280000);
  const progress::TAddedPeriod second = progress_sample::AddSamplePeriods();
  const QString items = progress::QuotedItemTable(QStringLiteral("c1"));

  // The window reopens the node shown last: the second period's "合同内", on the first unit work.
  const auto node = [&](int kind) { return progress_sample::SamplePeriodNode(second, kind); };
  const bool fees = mode.startsWith(QLatin1String("main-fees")) || mode == QLatin1String("divide");
  if (fees) {
    progress_sample::SumSamplePeriod(second);
    // Two fee classes of the in-contract output: the unit works of the second period assigned to them.
    for (const auto& [sid, name] : {std::pair{1, "土建工程"}, std::pair{2, "安装工程"}})
      Exec(QStringLiteral("Insert Into CustomFYClass (SID, GUIDA, GUIDE, Name, IsType, Period, IsDel) Values "
                          "(:s, :g, 'c1', :n, 0, 2, 0)"),
           {{QStringLiteral("s"), sid}, {QStringLiteral("g"), QStringLiteral("cls%1").arg(sid)},
            {QStringLiteral("n"), QString::fromUtf8(name)}});
  }
  QString shown = fees ? node(5) : node(1);
  if (mode == QLatin1String("notes"))
    shown = dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 0 "
                                                      "And GUIDE = 'c1'")).toString();
  progress_sample::FocusSamplePeriod(second, shown, mode == QLatin1String("project") ? 1 : 3);

  std::unique_ptr<TfmNewMain> main;
  if (mode.startsWith(QLatin1String("main"))) {
    // The main window as a user meets it with the project open, on the page "进度支付".
    RegisterContractForms();
    RegisterProgressForms();
    ProjectOpened = 1;
    ProjectName = QStringLiteral("1#综合楼");
    main = std::make_unique<TfmNewMain>();
    main->resize(1024, 728);
    main->show();
    main->ShowProjectView();
    // The user clicks the tab "进度支付".
    main->pcMenu->setCurrentIndex(3);
    QTimer::singleShot(300, [&] {
      auto* window = main->findChild<TfmProgressPayment*>();
      if (!window) return;
      if (mode == QLatin1String("main-edited")) {
        // Approved quantities and a rate typed into the first bill items, the last one's declared side locked.
        widgets::TreeList& sheet = *window->gdHTNFBFX;
        db::Query& rows = *window->Sheets().qryHTNFBFX;
        int typed = 0;
        for (int row = 0; row < rows.RecordCount() && typed < 3; ++row) {
          if (rows.RowValue(row, rows.FieldIndex(QStringLiteral("ProID"))).toInt() != 1) continue;
          const QString key = rows.RowValue(row, rows.FieldIndex(QStringLiteral("DataID"))).toString();
          const widgets::TreeNode item = sheet.FindNodeByKey(key);
          const char* field = typed == 1 ? "SDBL" : "SDL";
          const double quantity = rows.RowValue(row, rows.FieldIndex(QStringLiteral("YSHTGCL"))).toDouble();
          const QString text = typed == 1 ? QStringLiteral("25") : QString::number(std::round(quantity * 0.2 * 100) / 100);
          sheet.ItemModel()->setData(item.Index(sheet.ColumnByFieldName(QLatin1String(field))->Id()), text, Qt::EditRole);
          sheet.PostEditor();
          if (typed == 2) {
            rows.Edit();
            rows.FieldByName(QStringLiteral("SBLock")).SetAsInteger(1);
            rows.Post();
          }
          ++typed;
        }
      } else if (mode == QLatin1String("main-fees0")) {
        // The unit works assigned to the two classes through the rate dialog, then A.1 split by class.
        TfmFYDivide dialog(window);
        AssignClasses(dialog);
        dialog.btnOKClick();
        progress::TPeriodFeeSummary& summary = window->Calc().FeeSummary();
        window->Sheets().qryFYHZ->Locate(QStringLiteral("Code"), QStringLiteral("A.1"));
        progress::ApplyRateMode(summary, 1, 0);
        summary.RecalcPeriodFeeSummary(summary.Context);
      } else if (mode == QLatin1String("main-fees1")) {
        window->Calc().FeeSummary().ApplyPayableMode(1, false);
      }
    });
    QTimer::singleShot(700, [&] {
      // The typed figures in view.
      auto* window = main->findChild<TfmProgressPayment*>();
      if (window && mode == QLatin1String("main-edited")) {
        QTreeView* view = window->gdHTNFBFX->View();
        const int sbl = window->gdHTNFBFX->ColumnByFieldName(QStringLiteral("SBL"))->Id();
        view->horizontalScrollBar()->setValue(view->header()->sectionPosition(sbl));
      }
    });
    if (picture.isEmpty()) return app.exec();
    QTimer::singleShot(900, [&] {
      main->grab().save(picture);
      // The figures of the fee modes are the sample's own: the temporary project closes unsaved.
      ProjectModified = 0;
      app.quit();
    });
    return app.exec();
  }

  // The main window's page: its client area at 1024 x 728.
  TfmProgreMain page;
  page.setWindowFlags(Qt::Window);
  page.resize(1024, 600);
  page.show();
  page.ModuleOpened();
  if (mode == QLatin1String("notes")) {
    TfmProgressPayment* window = page.ProgressPayment();
    window->edtJSDW->setText(QStringLiteral("某市城市建设投资有限公司"));
    window->edtSGDW->setText(QStringLiteral("华建第一工程局有限公司"));
    window->edtJLDW->setText(QStringLiteral("正信工程监理咨询有限公司"));
    window->moGCSMBZ->setPlainText(QStringLiteral("本期进度款按合同约定的支付比例计算，已扣回预付款。"));
  }
  QWidget* target = &page;
  std::unique_ptr<TfmProgreAdd> dialog;
  if (mode == QLatin1String("add")) {
    dialog = std::make_unique<TfmProgreAdd>(&page);
    dialog->RootKey = dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = -1 And "
                                                                "GUIDE = 'c1'")).toString();
    dialog->ContractKey = QStringLiteral("c1");
    dialog->edtName->setText(QStringLiteral("第3期（2024年5月）"));
    dialog->show();
    target = dialog.get();
  }
  std::unique_ptr<TfmFYDivide> divide;
  if (mode == QLatin1String("divide")) {
    divide = std::make_unique<TfmFYDivide>(&page);
    AssignClasses(*divide);
    divide->show();
    divide->gdTree->FullExpand();
    target = divide.get();
  }
  // The statistics window, the trade dialog and the measured-quantity picker.
  std::unique_ptr<QWidget> extra;
  if (mode == QLatin1String("zytj") || mode == QLatin1String("setzy")) {
    progress::TTradeStatistics(QStringLiteral("c1")).InitDefaultSpecialties();
    if (mode == QLatin1String("zytj"))
      extra = std::make_unique<TfmQryProgreByZYTJ>(QStringLiteral("c1"), 2, &page);
    else
      extra = std::make_unique<TfmSetProgreZY>(QStringLiteral("c1"), &page);
  }
  if (mode == QLatin1String("selsbl")) {
    const QString item = dmData()
                             .ConJS.ScalarValue(QStringLiteral("Select GUIDA From CJZDWFBFX Where GUIDD = 'c1' And ProID = 1 "
                                                               "Order By SID Limit 1"))
                             .toString();
    Exec(QStringLiteral("Insert Into MeterageA (GUIDA, GUIDC, Code, Name, Unit, ProID, IsDel) Select 'ma', GUIDA, Code, "
                        "Name, Unit, 1, 0 From CJZDWFBFX Where GUIDA = :i"),
         {{QStringLiteral("i"), item}});
    int sid = 1;
    for (const auto& [stage, quantity] : {std::pair{"第一阶段（2024年3月计量）", "125.50"}, std::pair{"第二阶段（2024年4月计量）", "98.25"}})
      Exec(QStringLiteral("Insert Into MeterageB (SID, XMGUID, Adderss, JieG, Level, IsDel) Values (:s, 'ma', :a, :j, 0, 0)"),
           {{QStringLiteral("s"), sid++}, {QStringLiteral("a"), QString::fromUtf8(stage)}, {QStringLiteral("j"), QString::fromUtf8(quantity)}});
    TfmProgreSelSBL* picker = GetProgreSelSBLForm();
    picker->Load(item);
    extra.reset();
    picker->show();
    target = picker;
  }
  if (extra) {
    extra->show();
    target = extra.get();
  }
  if (picture.isEmpty()) return app.exec();
  QTimer::singleShot(300, [&] {
    target->grab().save(picture);
    app.quit();
  });
  return app.exec();
}
