// The dialogs of the settlement's adjustments and recomposition on a temporary sample project, for
// looking at under a virtual screen: "stages" (人工费分阶段调差 with ticked unit projects),
// "materials" (选择调差内容), "material-stages" (统一设置调差阶段), "items" (选择组价清单 with the
// project mode dialog) and "unpaired" (综合单价重组匹配失败项). With a file name after the mode the
// dialog is drawn into that PNG file and the program ends.
#include "app/calc/uGSListValue.h"
#include "app/settlement/uCLCZNoPair.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkSelCLTC.h"
#include "app/settlement/uFinishWorkSetCLTCJD.h"
#include "app/settlement/uFinishWorkSetRGTCJD.h"
#include "app/settlement/uSelCZJQD.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"
#include "platform/widgets/Fonts.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using progress_sample::Exec;
using namespace settlement;

namespace {

// The first value a query yields, as text, read over the project connection ConJS; it can be
// called only once OpenSampleProject has succeeded.
QString Scalar(const QString& sql, const db::Params& params = {}) { return dmData().ConJS.ScalarValue(sql, params).toString(); }

// Finds a contract's navigation node by its kind and gives the node's key GUIDA. The key changes
// with each sample project, so callers look it up here after CreateModuleDefaultNodes has run.
QString Node(const QString& contract, int kind) {
  return Scalar(QStringLiteral("Select GUIDA From FinishWork_Tree Where GUIDE = :c And IsType = :k"),
                {{QStringLiteral("c"), contract}, {QStringLiteral("k"), kind}});
}

}  // namespace

// Fills the temporary project first, then builds the dialog of the chosen mode on that data, shows
// it and either waits for the user or takes the picture. A mode word that matches no branch ends
// in the last one, the labour stages.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("stages");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  // Declared after the application and before the dialogs, so the folder outlives every dialog and
  // is removed when main returns.
  QTemporaryDir dir;
  LoadAPPInfo({dir.path(), dir.filePath(QStringLiteral("cache")), {}});
  // The closing slash matters: the names below are appended to AppDir directly.
  AppDir = dir.path() + QStringLiteral("/");
  ConfigFileName = AppDir + QStringLiteral("config.ini");
  QDir().mkpath(AppDir + QStringLiteral("Data/Moban"));
  // Without a project there is nothing to show, so the program ends with exit code 1 before any
  // window appears.
  if (!OpenSampleProject(dir.path())) return 1;
  CreateGSListValue();
  OpenSystemConfigQuery();
  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼施工总承包合同"), 4051640);
  // The order counts: the contract comes first, then its nodes, because BuildChildTree is given
  // the keys of the bill and labour nodes.
  CreateModuleDefaultNodes(QStringLiteral("c1"), 9);
  BuildChildTree(Node(QStringLiteral("c1"), nkBill), kBillTree);
  BuildChildTree(Node(QStringLiteral("c1"), nkLabour), kLabourTree);
  for (const auto& extract : {ExtractJSFBFX, ExtractJSCSXM, ExtractJSGLJHZ, ExtractJSHYHZ}) extract(QStringLiteral("c1"));
  // The settled rows need figures of their own to look at: a YSGCL of 200 gives a FXWGCL of 24.
  Exec(QStringLiteral("Update FinishWork_JSFBFX Set FXWGCL = Round(YSGCL * 0.12, 2), FXXS = '5', IsTZ = 1 Where ProID = 1"));
  Exec(QStringLiteral("Update ContractHT Set IsHTQD = 'bill.CJZ' Where GUIDA = 'c1'"));
  // A labour template of four stages, applied to the first unit project.
  Exec(QStringLiteral("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, IsType, UseType, IsDel, Name, DataID, SonCount) Values "
                      "('T1', '', 1, 1, 0, '主体结构阶段', '00000001', 4), ('T2', '', 1, 1, 0, '装饰装修阶段', '00000002', 0)"));
  const char* stages[] = {"基础施工期", "主体施工期", "屋面施工期", "收尾期"};
  // Each round makes one quarter: s = 0 runs from 2025-01-01 to 2025-03-28 with TZQXS 105, s = 3
  // from 2025-10-01 to 2025-12-28 with 114, against a JQXS of 100. The month is padded to two
  // digits to keep the date text well formed. The number of rounds must agree with the SonCount of
  // 4 given to T1.
  for (int s = 0; s < 4; ++s)
    Exec(QStringLiteral("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, IsType, UseType, IsDel, Name, DateB, DateE, JQXS, "
                        "TZQXS, ZYLB, ZYLBLabel) Values (:a, 'T1', 3, 1, 0, :n, :b, :e, 100, :t, 0, '建筑与装饰')"),
         {{QStringLiteral("a"), QStringLiteral("S%1").arg(s)}, {QStringLiteral("n"), QString::fromUtf8(stages[s])},
          {QStringLiteral("b"), QStringLiteral("2025-%1-01").arg(1 + 3 * s, 2, 10, QLatin1Char('0'))},
          {QStringLiteral("e"), QStringLiteral("2025-%1-28").arg(3 + 3 * s, 2, 10, QLatin1Char('0'))},
          {QStringLiteral("t"), 105 + 3 * s}});
  // The inner query picks the level 3 row of the contract with the lowest SID, and its key is
  // matched through GUIDC. IsType 4 is also what the query for the stages dialog selects, so the
  // template shows up there.
  Exec(QStringLiteral("Update FinishWork_ChildTree Set MouldGUID = 'T1' Where IsType = 4 And CJZLeve = 3 And GUIDC = "
                      "(Select GUIDA From CJZTree Where GUIDD = 'c1' And Leve = 3 Order By SID Limit 1)"));

  // These own the dialogs and are destroyed before the application object. The second one stays
  // empty except in the "items" mode, and the code below tests it for that.
  std::unique_ptr<QDialog> shown, second;
  if (mode == QLatin1String("materials")) {
    // The contract and class keys are set before QueryUnselected is called.
    auto* d = new TfmFinishWork_SelCLTC;
    d->ContractGUID = QStringLiteral("c1");
    d->ClassGUID = QStringLiteral("x");
    d->QueryUnselected();
    shown.reset(d);
  } else if (mode == QLatin1String("material-stages")) {
    // Both stage rows point to the template MT through GUIDB, and their GCLZB of 40 and 60 add up
    // to 100. UseType 2 keeps them apart from the labour template above, which has 1.
    Exec(QStringLiteral("Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, IsType, UseType, IsDel, Name, DateB, DateE, GCLZB, "
                        "Remark, Method) Values ('M1', 'MT', 3, 2, 0, '钢材采购第一批', '2025-03-01', '2025-05-31', 40, "
                        "'按进场验收单', 1), ('M2', 'MT', 3, 2, 0, '钢材采购第二批', '2025-06-01', '2025-09-30', 60, '', 1); "
                        "Insert Into FinishWork_RGFTCMB (GUIDA, GUIDB, IsType, UseType, IsDel, Name, DataID, SonCount) "
                        "Values ('MT', '', 1, 2, 0, '钢材', '0000000000000001', 2)"));
    auto* d = new TfmFinishWorkSetCLTCJD;
    d->TemplateGUID = QStringLiteral("MT");
    d->NewTemplateName = QStringLiteral("钢材");
    shown.reset(d);
  } else if (mode == QLatin1String("items")) {
    // The unit is taken from the first extracted settlement row, so it is one that really has
    // items to list.
    auto* d = new TfmSelCZJQD;
    d->ContractGUID = QStringLiteral("c1");
    d->NavNodeGUID = Node(QStringLiteral("c1"), nkBill);
    d->UnitGUID = Scalar(QStringLiteral("Select GUIDB From FinishWork_JSFBFX Where GUIDE = 'c1' And ProID = 1 Order By SID "
                                        "Limit 1"));
    shown.reset(d);
    auto* m = new TfmCJZCZJSelMode;
    m->ContractGUID = QStringLiteral("c1");
    second.reset(m);
  } else if (mode == QLatin1String("unpaired")) {
    auto* d = new TfmCLCZNoPair;
    // The flags run parallel to the texts, seven of each. Here only the sixth is set, the one at
    // 126.5; the second call sets all but the first.
    d->ShowUnpaired({QStringLiteral("分部分项"), QStringLiteral("1#综合楼\\建筑工程"), QStringLiteral("010101001001"),
                     QStringLiteral("平整场地"), QStringLiteral("m2"), QStringLiteral("126.5"), QStringLiteral("1.土壤类别：三类土")},
                    {false, false, false, false, false, true, false});
    d->ShowUnpaired({QStringLiteral("单价措施"), QStringLiteral("1#综合楼\\建筑工程"), QStringLiteral("011701001001"),
                     QStringLiteral("综合脚手架"), QStringLiteral("m2"), QStringLiteral("3200"), QString()},
                    {false, true, true, true, true, true, true});
    shown.reset(d);
  } else {
    // The query must be open before LoadProjects gets it. It is local to this block and gone
    // before the dialog is shown, so the dialog has to take what it needs during that call.
    auto* d = new TfmFinishWorkSetRGTCJD;
    d->CurrentTemplate = QStringLiteral("T1");
    db::Query tree;
    PrepareQuery(&tree);
    tree.SetSQL(QStringLiteral("Select * From FinishWork_ChildTree Where IsType = 4 And IsDel >= 0 Order By SID"));
    tree.Open();
    d->LoadProjects(tree);
    shown.reset(d);
  }
  if (auto* items = dynamic_cast<TfmSelCZJQD*>(shown.get())) {
    // Its own opening would run the mode dialog modally: the sample shows both side by side.
    Exec(QStringLiteral("Update ContractHT Set IsHTQD = '' Where GUIDA = 'c1'"));
    items->show();
    // show() delivers the show event before it returns, so the value can be put back at once.
    Exec(QStringLiteral("Update ContractHT Set IsHTQD = 'bill.CJZ' Where GUIDA = 'c1'"));
    items->btnMode->show();
  } else {
    shown->show();
  }
  if (second) second->show();
  // With no picture wanted, the program runs until the last window is closed.
  if (picture.isEmpty()) return app.exec();
  // The delay lets the event loop lay out and paint the dialogs first. Capturing by reference
  // works because main stays in exec() until quit() is called.
  QTimer::singleShot(600, [&] {
    QPixmap first = shown->grab();
    if (second) {
      const QPixmap other = second->grab();
      // The two dialogs go side by side with a gap of 8 pixels: 700 x 500 and 400 x 300 give a
      // picture of 1108 x 500, the second starting at x = 708.
      QPixmap both(first.width() + other.width() + 8, std::max(first.height(), other.height()));
      both.fill(Qt::darkGray);
      QPainter painter(&both);
      painter.drawPixmap(0, 0, first);
      painter.drawPixmap(first.width() + 8, 0, other);
      // Painting has to end before the pixmap is copied.
      painter.end();
      first = both;
    }
    first.save(picture);
    app.quit();
  });
  return app.exec();
}
