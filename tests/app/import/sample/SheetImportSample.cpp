// The spreadsheet imports and quantity import wizards with small fixture data, for looking at them
// under a virtual screen. With a folder as argument every window (and every page of the wizards)
// is saved there as a picture and the program ends; without one the row import dialog stays open.
#include "app/import/uBillMatchTree.h"
#include "app/import/uImportJDGCLByXLS.h"
#include "app/import/uImportJDGCLByXLSView.h"
#include "app/import/uImportJDGCLForCJZ.h"
#include "app/import/uImportJDGCLForJL.h"
#include "app/import/uImportXLS.h"
#include "app/import/uManualRelationQD.h"
#include "app/import/uPromptDialog.h"
#include "app/import/uXLSImport.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Folder for the pictures. It is filled from the first argument before the first call of Shoot,
// which builds its paths from it.
QString gShots;

// Keeps processing events for the whole span instead of once, so timers and repaints that come due
// later still run. The short sleep keeps the loop from using a full processor core.
void Settle(int ms = 300) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
}

// The window has to be shown and settled before the grab, or pending layout and painting would be
// missing from the picture. It stays visible afterwards; callers that go on to another window hide
// it themselves.
void Shoot(QWidget& window, const QString& name) {
  window.show();
  window.raise();
  Settle();
  window.grab().save(QDir(gShots).filePath(name + QStringLiteral(".png")));
}

// Writes the bill used by all the imports and returns its path. Counted from 0, rows 0 and 1 are
// titles, row 2 the header, rows 3 to 10 the items and row 11 the subtotal; the table starts at
// column 1. main relies on this layout for its row and column numbers, so change both together.
QString BillWorkbook(const QString& folder) {
  const QString path = QDir(folder).filePath(QStringLiteral("土建工程量清单.xls"));
  xls::Workbook book(path);
  xls::Sheet& sheet = book.SheetAt(0);
  sheet.Rename(QStringLiteral("分部分项工程量清单"));
  sheet.SetText(0, 1, QStringLiteral("分部分项工程和单价措施项目清单与计价表"));
  sheet.SetText(1, 1, QStringLiteral("工程名称：某住宅楼土建工程"));
  const QStringList header = {"序号", "项目编码", "项目名称", "计量单位", "一期", "二期", "综合单价"};
  for (int c = 0; c < header.size(); ++c) sheet.SetText(2, 1 + c, header[c]);
  const struct {
    const char *code, *name, *unit;
    double a, b, price;
  } rows[] = {{"010101001001", "平整场地", "m2", 1250.5, 300, 3.2},   {"010101002001", "挖一般土方", "m3", 3420, 1200, 28.6},
              {"010103001001", "回填方", "m3", 1820.35, 640, 19.8},   {"010401001001", "砖基础", "m3", 86.4, 20, 512.3},
              {"010501001001", "垫层", "m3", 45.2, 0, 486.9},         {"010502001001", "矩形柱", "m3", 132.6, 88, 598.4},
              {"010503002001", "矩形梁", "m3", 210.75, 95.5, 571.2}, {"010515001001", "现浇构件钢筋", "t", 86.32, 40.1, 4860}};
  int r = 3;
  for (const auto& row : rows) {
    // The running number is r - 2, so the first item in row 3 gets 1 and the last in row 10 gets
    // 8. Codes are written as text, because a number would lose the leading zero of 010101001001.
    sheet.SetNumber(r, 1, r - 2);
    sheet.SetText(r, 2, QString::fromUtf8(row.code));
    sheet.SetText(r, 3, QString::fromUtf8(row.name));
    sheet.SetText(r, 4, QString::fromUtf8(row.unit));
    sheet.SetNumber(r, 5, row.a);
    sheet.SetNumber(r, 6, row.b);
    sheet.SetNumber(r, 7, row.price);
    ++r;
  }
  // After eight items r is 11. The subtotal fills the name column alone, giving the imports a row
  // without code, unit or quantity.
  sheet.SetText(r, 3, QStringLiteral("本页小计"));
  // The callers open the workbook by its path, so it has to be on disk before the path is
  // returned.
  book.Save();
  return path;
}

// Creates and fills an empty table with a project, two buildings and three unit projects. Parents
// come before their children, and GUIDA holds the value (U1, U2, U3) that bills refer to in GUIDB.
// It is called once per table, as it also defines the fields.
void Tree(db::MemTable& t) {
  for (const char* f : {"GUIDC", "GUIDD", "GUIDA", "NAME", "DataID"}) t.AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
  t.AddFieldDef(QStringLiteral("LEVE"), db::FieldType::Integer);
  t.CreateDataSet();
  const struct {
    const char *key, *parent, *foreign, *name;
    int leve;
  } rows[] = {{"p", "", "P", "某住宅小区工程", 1}, {"d1", "p", "D1", "1#住宅楼", 2}, {"u1", "d1", "U1", "1#楼土建工程", 3},
              {"u2", "d1", "U2", "1#楼安装工程", 3}, {"d2", "p", "D2", "2#住宅楼", 2}, {"u3", "d2", "U3", "2#楼土建工程", 3}};
  for (const auto& row : rows) {
    t.Append();
    t.FieldByName(QStringLiteral("GUIDC")).SetAsString(QString::fromUtf8(row.key));
    t.FieldByName(QStringLiteral("GUIDD")).SetAsString(QString::fromUtf8(row.parent));
    t.FieldByName(QStringLiteral("GUIDA")).SetAsString(QString::fromUtf8(row.foreign));
    t.FieldByName(QStringLiteral("NAME")).SetAsString(QString::fromUtf8(row.name));
    t.FieldByName(QStringLiteral("LEVE")).SetAsInteger(row.leve);
    t.Post();
  }
}

// Fills a bill for one unit project. qdType 1 takes the ordinary items, 3 the measures (codes
// starting with 0117) and 0 both. The factor scales the quantities: 0 gives a bill whose
// quantities are all zero, 1.02 turns 3420 into 3488.4. The prefix makes the keys, s1, s2 and so
// on, and "i" also leaves one item out.
void Bills(db::MemTable& t, const QString& unit, int qdType, double factor, const QString& keyPrefix) {
  for (const char* f : {"GUIDA", "GUIDB", "GUIDC", "GUIDD", "CODE", "NAME", "UNIT"}) t.AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
  t.AddFieldDef(QStringLiteral("PROID"), db::FieldType::Integer);
  t.AddFieldDef(QStringLiteral("QDType"), db::FieldType::Integer);
  t.AddFieldDef(QStringLiteral("YSGCL"), db::FieldType::Float);
  t.CreateDataSet();
  const struct {
    const char *code, *name, *unit;
    double quantity;
  } rows[] = {{"010101001001", "平整场地", "m2", 1250.5}, {"010101002001", "挖一般土方", "m3", 3420},
              {"010103001001", "回填方", "m3", 1820.35},   {"010401001001", "砖基础", "m3", 86.4},
              {"010502001001", "矩形柱", "m3", 132.6},     {"011701001001", "综合脚手架", "m2", 5600}};
  int i = 0;
  for (const auto& row : rows) {
    const bool measure = QString::fromUtf8(row.code).startsWith(QStringLiteral("0117"));
    // For qdType 1 the scaffolding row compares false with true and is skipped; for 3 the five
    // other rows are. Skipped rows do not advance i, so the single measure gets key m1.
    if ((qdType == 3) != measure && qdType != 0) continue;
    // At i == 3 the fourth row, 砖基础, is dropped but still counted, so 矩形柱 becomes i5 and not i4.
    // The source bill keeps 砖基础 as s4, which leaves it without a partner.
    if (keyPrefix == QLatin1String("i") && i == 3) {
      ++i;
      continue;  // one item the file lacks
    }
    t.Append();
    const QString key = keyPrefix + QString::number(++i);
    // The "A-" form matters later: the measurement rows inserted in main refer to items as A-s1
    // and A-s2.
    t.FieldByName(QStringLiteral("GUIDA")).SetAsString(QStringLiteral("A-") + key);
    t.FieldByName(QStringLiteral("GUIDB")).SetAsString(unit);
    t.FieldByName(QStringLiteral("GUIDC")).SetAsString(key);
    t.FieldByName(QStringLiteral("CODE")).SetAsString(QString::fromUtf8(row.code));
    t.FieldByName(QStringLiteral("NAME")).SetAsString(QString::fromUtf8(row.name));
    t.FieldByName(QStringLiteral("UNIT")).SetAsString(QString::fromUtf8(row.unit));
    t.FieldByName(QStringLiteral("PROID")).SetAsInteger(1);
    t.FieldByName(QStringLiteral("QDType")).SetAsInteger(measure ? 3 : 1);
    t.FieldByName(QStringLiteral("YSGCL")).SetAsFloat(row.quantity * factor);
    t.Post();
  }
}

// Ticks the top-level nodes only; nodes below them are not addressed by this loop.
void TickAll(widgets::TreeList& tree) {
  for (int i = 0; i < tree.Count(); ++i) tree.TopNode(i).SetCheckState(Qt::Checked);
}

}  // namespace

// Prepares the sample data once and then takes each window through its pages in turn, with a
// picture after each step. The application object and the fonts come before any window. The
// program ends with 1 if the sample project cannot be opened.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  // Message boxes are answered with 1 straight away, so a run without a user does not stop at one.
  SetMessageBoxHook([](const QString&, int) { return 1; });
  // Holds both the sample project and the workbook. The folder is deleted when this object goes,
  // so it has to live until the end of main.
  QTemporaryDir dir;
  if (!OpenSampleProject(dir.path())) return 1;
  const QString book = BillWorkbook(dir.path());
  db::MemTable target;
  // GCL is the one numeric field; the others, the price ZHDJ included, are text.
  for (const auto& [name, label] : {std::pair{"CODE", "项目编码"}, std::pair{"NAME", "项目名称"}, std::pair{"UNIT", "计量单位"},
                                    std::pair{"GCL", "工程量"}, std::pair{"ZHDJ", "综合单价"}, std::pair{"Remark", "备注"}})
    target.AddFieldDef(QLatin1String(name), QLatin1String(name) == QLatin1String("GCL") ? db::FieldType::Float : db::FieldType::Text, 100);
  target.CreateDataSet();
  // The labels are assigned by position, so their order has to be that of the field definitions
  // above.
  const char* labels[] = {"项目编码", "项目名称", "计量单位", "工程量", "综合单价", "备注"};
  for (int i = 0; i < target.FieldCount(); ++i) target.Fields(i).SetDisplayLabel(QString::fromUtf8(labels[i]));

  TfmImportXLS rowImport;
  rowImport.ImportMode = 2;
  rowImport.SetTargetFields(target, QStringLiteral("CODE;NAME;GCL"));
  rowImport.OpenWorkbook(book);
  // Marks the two title rows, the header and the subtotal, which are the rows of the workbook that
  // hold no item.
  rowImport.MarkRows({0, 1, 2, 11}, true);
  // Without a folder the program stays in the event loop here, and nothing below runs. rowImport
  // and target are locals of main and so outlive the loop.
  if (argc < 2) {
    rowImport.show();
    return app.exec();
  }
  gShots = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(gShots);
  Shoot(rowImport, QStringLiteral("row_import"));
  rowImport.hide();

  // The matched import with the bill as its sheet.
  target.Append();
  // Gives the target one record with the code of the workbook's second item, 挖一般土方, so there is
  // something for the matched import to find; its price in the sheet is 28.6.
  target.FieldByName(QStringLiteral("CODE")).SetAsString(QStringLiteral("010101002001"));
  target.Post();
  // The form comes as a pointer that is not deleted here; FreeXLSImportForms at the end of main
  // deals with these forms.
  TfmXLSImport* matched = PriceImportForm();
  matched->Option->Run(&target, {QStringLiteral("CODE"), QStringLiteral("NAME"), QStringLiteral("UNIT")}, {QStringLiteral("ZHDJ")});
  matched->OpenWorkbookFile(book);
  matched->ShowHint(QStringLiteral("选择清单后自动对应导入"));
  Shoot(*matched, QStringLiteral("matched_import"));
  matched->hide();

  // The pricing-file wizard, page by page.
  db::MemTable sourceTree, importTree, sourceItems, sourceMeasures, importItems;
  Tree(sourceTree);
  Tree(importTree);
  // Source quantities are 0, while the import bill has them raised by 2 percent and lacks 砖基础. The
  // import bill is built with type 0, so items and measures share one table, unlike the two source
  // tables.
  Bills(sourceItems, QStringLiteral("U1"), 1, 0, QStringLiteral("s"));
  Bills(sourceMeasures, QStringLiteral("U1"), 3, 0, QStringLiteral("m"));
  Bills(importItems, QStringLiteral("U1"), 0, 1.02, QStringLiteral("i"));
  {
    TfmImportJDGCLForCJZ wizard;
    wizard.SetSourceKind(1);
    wizard.Prepare();
    // All five tables are assigned before SetActive(true) switches the option on.
    wizard.Option->SourceGCS.DataSet = &sourceTree;
    wizard.Option->SourceFBFXQD.DataSet = &sourceItems;
    wizard.Option->SourceCSXMQD.DataSet = &sourceMeasures;
    wizard.Option->ImportGCS.DataSet = &importTree;
    wizard.Option->ImportQD.DataSet = &importItems;
    wizard.Option->SetActive(true);
    TickAll(*wizard.DBTreeSel);
    Shoot(wizard, QStringLiteral("pricing_wizard_1_units"));
    wizard.plNextClick();
    // The pairs are made after the step to the second page and before its picture, so that page is
    // shown with relations in place.
    wizard.AutoRelate();
    Shoot(wizard, QStringLiteral("pricing_wizard_2_pairs"));
    wizard.plNextClick();
    Shoot(wizard, QStringLiteral("pricing_wizard_3_rule"));
    wizard.plNextClick();
    Shoot(wizard, QStringLiteral("pricing_wizard_4_preview"));
    TfmManualRelationQD link;
    // BeginLink and EndLink enclose the time the manual link window is on screen and take the same
    // bill kind. The text handed to Prepare is 砖基础, the item left out of the import bill.
    wizard.Engine.BeginLink(kItemBill);
    link.Prepare(wizard.Engine.TBImportQD[0], QStringLiteral("GCL=工程量"), false, QStringLiteral("砖基础"));
    Shoot(link, QStringLiteral("manual_link"));
    link.hide();
    wizard.Engine.EndLink(kItemBill);
    wizard.hide();
  }
  {
    TfmPromptDialog prompt;
    prompt.SetPromptKind(1);
    Shoot(prompt, QStringLiteral("prompt"));
  }
  // The measurement wizard: stages, then the preview.
  {
    // MeterageB refers to MeterageA through XMGUID, and both use the GUIDA values that Bills makes
    // with prefix "s". Item A-s1 has 600.5 in stage J1 and 320 in J2, A-s2 has 1500 in J1 only. J3
    // to J5 get no figures.
    dmData().ConJS.Execute(QStringLiteral("Insert Into MeterageA (GUIDA, QDType, IsDel) Values ('A-s1', 1, 0), ('A-s2', 1, 0)"));
    dmData().ConJS.Execute(QStringLiteral("Insert Into MeterageB (XMGUID, AttribGUID, Level, JieG, IsDel) Values "
                                          "('A-s1', 'J1', 0, '600.5', 0), ('A-s1', 'J2', 0, '320', 0), ('A-s2', 'J1', 0, '1500', 0)"));
    db::MemTable measured, measuredMeasures;
    // Uses the prefixes of the source bills again, so keys and GUIDA are the same on both sides,
    // and A-s1 in the rows just inserted names the first item of each.
    Bills(measured, QStringLiteral("U1"), 1, 0, QStringLiteral("s"));
    Bills(measuredMeasures, QStringLiteral("U1"), 3, 0, QStringLiteral("m"));
    for (int r = 0; r < importTree.RecordCount(); ++r) {
      // SetRecNo counts records from 1 while RowValue counts rows from 0, hence r + 1 beside r.
      importTree.SetRecNo(r + 1);
      importTree.Edit();
      importTree.FieldByName(QStringLiteral("GUIDC")).SetAsString(sourceTree.RowValue(r, sourceTree.FieldIndex(QStringLiteral("GUIDC"))).toString());
      importTree.Post();
    }
    TfmImportJDGCLForJL wizard;
    wizard.Prepare();
    const QStringList stages = {QStringLiteral("J1=第一期计量"), QStringLiteral("J2=第二期计量"), QStringLiteral("J3=第三期计量"),
                                QStringLiteral("J4=第四期计量"), QStringLiteral("J5=第五期计量")};
    // J1 is handed over together with the list, and J2 is clicked further down, before the first
    // picture.
    wizard.SetStages(&stages, QStringLiteral("J1"));
    wizard.Option->SourceGCS.DataSet = &sourceTree;
    wizard.Option->SourceFBFXQD.DataSet = &sourceItems;
    wizard.Option->SourceCSXMQD.DataSet = &sourceMeasures;
    wizard.Option->ImportGCS.DataSet = &importTree;
    wizard.Option->ImportFBFXQD.DataSet = &measured;
    wizard.Option->ImportCSXMQD.DataSet = &measuredMeasures;
    wizard.Option->SetActive(true);
    wizard.ClickStage(QStringLiteral("J2"));
    Shoot(wizard, QStringLiteral("measurement_wizard_1_stages"));
    wizard.plNextClick();
    // In this wizard the stages come first and the units are on the second page, so the ticking
    // follows the first Next; the pricing wizard ticks before it.
    TickAll(*wizard.DBTreeSel);
    Shoot(wizard, QStringLiteral("measurement_wizard_2_units"));
    wizard.plNextClick();
    Shoot(wizard, QStringLiteral("measurement_wizard_3_preview"));
    wizard.hide();
  }
  // The spreadsheet wizard: unit projects, the match settings, the preview.
  {
    db::MemTable tree, items, measures;
    // This wizard is given a tree with the fields Name and CJZLeve, where sourceTree has NAME and
    // LEVE. The rows are copied into a table of its own, with the three GUID fields keeping their
    // names.
    for (const char* f : {"GUIDC", "GUIDD", "GUIDA", "Name"}) tree.AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
    tree.AddFieldDef(QStringLiteral("CJZLeve"), db::FieldType::Integer);
    tree.CreateDataSet();
    for (int r = 0; r < sourceTree.RecordCount(); ++r) {
      tree.Append();
      for (const char* f : {"GUIDC", "GUIDD", "GUIDA"})
        tree.FieldByName(QLatin1String(f)).SetValue(sourceTree.RowValue(r, sourceTree.FieldIndex(QLatin1String(f))));
      tree.FieldByName(QStringLiteral("Name")).SetValue(sourceTree.RowValue(r, sourceTree.FieldIndex(QStringLiteral("NAME"))));
      tree.FieldByName(QStringLiteral("CJZLeve")).SetValue(sourceTree.RowValue(r, sourceTree.FieldIndex(QStringLiteral("LEVE"))));
      tree.Post();
    }
    TfmImportJDGCLByXLS wizard;
    wizard.SetStages({QStringLiteral("J1=一期"), QStringLiteral("J2=二期")});
    wizard.ShowSelectGCL();
    wizard.SetFieldMap(tree, QStringLiteral("Key=GUIDC;Parent=GUIDD;Leve=CJZLeve;Foreignkey=GUIDA"));
    wizard.LoadFBFXBills(sourceItems, QStringLiteral("Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;Code=CODE;Name=NAME;Unit=UNIT;ProID=PROID"));
    wizard.LoadCSXMBills(sourceMeasures, QStringLiteral("Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;Code=CODE;Name=NAME;Unit=UNIT;ProID=PROID"));
    TickAll(*wizard.TreeUnitsSel);
    Shoot(wizard, QStringLiteral("spreadsheet_wizard_1_units"));
    wizard.plNextClick();
    // The workbook is opened for the focused unit project, so the focus is set before
    // OpenExcelFile, and CurExcelBook is asked for after it.
    wizard.TreeUnits->SetFocusedNode(wizard.TreeUnits->FindNodeByKey(QStringLiteral("u1")));
    wizard.OpenExcelFile(book);
    QString error;
    TExcelBook& sheet = *wizard.CurExcelBook();
    sheet.TBImportJD.First();
    // Column numbers count from 1 here. 一期 was written at index 5 and 二期 at index 6, which makes
    // them columns 6 and 7.
    wizard.ChooseImportColumn(6);
    sheet.TBImportJD.Next();
    wizard.ChooseImportColumn(7);
    wizard.SelectMatchRule(kRuleCodeNameUnit);
    wizard.DetectInvalidClick();
    Shoot(wizard, QStringLiteral("spreadsheet_wizard_2_match"));
    // Matching and view are set up by hand instead of through PreviewClick, which would run the
    // preview as a dialog and leave no chance for a picture. The view works on the wizard's Model,
    // so it is declared after the wizard and destroyed before it.
    wizard.Model.MatchAll(error);
    TfmImportJDGCLByXLSView view(wizard.Model, &wizard);
    view.ShowModeChoice(0);
    view.SetFBFXBills(&wizard.Model.TBFBFXSourceQD);
    view.SetCSXMBills(&wizard.Model.TBCSXMSourceQD);
    view.SetUnitTree(&wizard.Model.TBSourceGCS);
    Shoot(view, QStringLiteral("spreadsheet_preview"));
    view.hide();
    wizard.hide();
  }
  // Comes after the last picture and while the application object still exists. The pointer
  // matched must not be used from here on.
  FreeXLSImportForms();
  return 0;
}
