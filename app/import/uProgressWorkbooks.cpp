/*
 * Writes a contract's progress figures for one period to Excel workbooks: either one workbook per
 * unit project, in folders that follow the project tree, or one workbook with a sheet per trade.
 * Both read their rows through OpenRows on a shared connection. The unit export builds its six
 * queries once and runs them for each unit with other parameters; a failure is logged, the unit is
 * listed as incomplete and the next one follows. It filters and moves the caller's tree and
 * restores it on leaving. The trade export sums the figures of all groups first, then looks them
 * up group by group.
 */
#include "app/import/uProgressWorkbooks.h"

#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGridExcel.h"
#include "app/tools/uLog.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeExcel.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/ColumnSet.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <vector>

namespace {

db::Connection& Db() { return dmData().ConJS; }

// The table of a contract's items is looked up at run time. A table name cannot be bound as a
// parameter, so it is quoted for the SQL text; the empty text means that none was found.
QString QuotedItemTable(const QString& contract) {
  QString name;
  if (!GetPartTableName(0, contract, 0, name) || name.isEmpty()) return QString();
  return db::QuoteIdentifier(name);
}

std::unique_ptr<db::Query> OpenRows(const QString& sql, const db::Params& params) {
  auto query = std::make_unique<db::Query>(&Db());
  query->SetSQL(sql);
  for (const auto& [name, value] : params) query->SetParam(name, value);
  query->Open();
  return query;
}

// ---- the sheets of a unit project -------------------------------------------------------------------

const char* const kBillColumns =
    "a.SID, a.GUIDA, a.GUIDB, a.GUIDC, a.Parent, a.DataID, a.Level, a.Code, a.Name, a.Unit, a.YSHTGCL, a.YSHTDJ, "
    "a.YSHTHJ, a.SBL, a.SBBL, a.SBMoney, a.SDL, a.SDBL, a.SDHJ, a.LJL, a.LJBL, a.LJMoney, a.SYL, a.SYBL, a.SYMoney, "
    "a.SHCELC, a.SHCEHJC, a.Remarks";

// Of a bill sheet's columns those the sheet writer reads (a sheet of thousands of rows need not
// hold the keys and figures no column shows).
QString ReadColumns(const QString& columns, const QStringList& read) {
  // A column is matched by its name without the table prefix, so a.Code is kept when read holds
  // "code" in any letter case. The lists must separate columns with a comma and one blank, and the
  // result keeps their order.
  QStringList kept;
  for (const QString& column : columns.split(QStringLiteral(", "))) {
    const QString name = column.mid(column.indexOf(u'.') + 1);
    if (read.contains(name, Qt::CaseInsensitive)) kept << column;
  }
  return kept.join(QStringLiteral(", "));
}

// The inner join leaves out a progress row that has no bill row b, and the rows follow the bill's
// SID first. Both texts go into one arg call, which fills the places in a single pass and so
// leaves a percent sign in the table name alone.
QString ItemSheetSql(const QString& items, const QStringList& read) {
  return QStringLiteral("Select %1 From %2 a Join CJZDWFBFX b On a.GUIDC = b.GUIDA "
                        "Where a.IsDel = 0 And a.GUIDB = :u And a.Period = :p And a.ProID In (0, 1) Order By b.SID, a.SID")
      .arg(ReadColumns(QLatin1String(kBillColumns) + QStringLiteral(", a.GCLJSS, a.GCLJSSB, b.QBGCL, b.XMTZ"), read),
           items);
}

// Reads the same table as LumpSumSheetSql: rows with IsType 1 come here, those with IsType 0 go
// there, and each joins another bill table.
QString UnitPriceSheetSql(const QStringList& read) {
  return QStringLiteral("Select %1 From ProgreHTNCSXM a Join CJZDWDJCSXM b "
                        "On a.GUIDC = b.GUIDA Where a.IsDel = 0 And a.IsType = 1 And a.GUIDB = :u And a.Period = :p "
                        "And a.ProID In (0, 1) Order By b.SID, a.SID")
      .arg(ReadColumns(QLatin1String(kBillColumns) + QStringLiteral(", a.GCLJSS, a.GCLJSSB, a.IsType, b.QBGCL, b.XMTZ"),
                       read));
}

QString LumpSumSheetSql(const QStringList& read) {
  return QStringLiteral("Select %1 From ProgreHTNCSXM a "
                        "Join CJZDWZJCSXM b On a.GUIDC = b.GUIDA Where a.IsDel = 0 And a.IsType = 0 And a.GUIDB = :u "
                        "And a.Period = :p And a.ProID In (0, 1) Order By b.SID, a.SID")
      .arg(ReadColumns(QLatin1String(kBillColumns) + QStringLiteral(", a.IsType, a.SB_JSGS, a.SB_FL, a.SB_JSGSType, b.QBGCL"),
                       read));
}

// Deleted rows and the tree's counter row are no other items of the unit.
QString OtherSheetSql() {
  return QStringLiteral("Select * From ProgreHTNQTXM Where GUIDB = :u And IsDel = 0 Order By SID");
}

// Every resource of the unit's bill with the period's figures where the period has its row. The
// unary plus keeps the join on the resource's own index: by contract, period and unit it would read
// all the unit's rows for every resource.
QString ResourceSheetSql() {
  static const char* const figures[] = {"YSHTHJ", "SBL", "SBBL", "SBMoney", "SDL", "SDBL", "SDHJ", "UpLJL", "UpLJMoney",
                                        "LJL", "LJBL", "LJMoney", "SYL", "SYBL", "SYMoney", "SHCELC", "SHCEHJC",
                                        "SBL_FB", "SBL_CS", "SDL_FB", "SDL_CS", "SBMoney_FB", "SBMoney_CS", "SDMoney_FB",
                                        "SDMoney_CS", "SBBLTag", "SDBLTag", "SBLock", "SDLock"};
  QStringList columns;
  // arg fills every place with the same number, so SBL becomes "IfNull(p.SBL, 0) As SBL" and the
  // field keeps its plain name.
  for (const char* figure : figures) columns << QStringLiteral("IfNull(p.%1, 0) As %1").arg(QLatin1String(figure));
  // The tests on p stand in the On part; in Where they would drop the resources that have no row
  // for the period. Such a resource gets zero figures, IsDrf -1, and IsJGCL and TouchID from its
  // own row g. Case asks for p.SID instead of using IfNull, so a null in an existing period row
  // stays null.
  return QStringLiteral("Select p.SID, g.GUIDA, p.GUIDB, g.GUIDC, g.GUIDD, g.GUIDE, g.GUIDF, g.Parent, g.DataID, "
                        "g.Level, g.SonCount, g.SonAll, g.Code, g.Name, g.DW, g.DW As Unit, g.GGXH, g.CLDJ As Price, "
                        "g.CLDJ As YSHTDJ, g.SL As YSHTGCL, %1, IfNull(p.Remarks, '') As Remarks, "
                        "IfNull(p.Period, :p) As Period, IfNull(p.IsDrf, -1) As IsDrf, "
                        "Case When p.SID Is Null Then g.IsJGCL Else p.IsJGCL End As IsJGCL, "
                        "Case When p.SID Is Null Then g.TouchID Else p.TouchID End As TouchID "
                        "From CJZDWGLJHZ g Left Join ProgreHTNGLJHZ p On p.GUIDC = g.GUIDA And p.IsDel = 0 "
                        "And p.Period = :p And p.GUIDB = :u And +p.GUIDE = :c "
                        "Where g.GUIDE = :g And IfNull(g.GUIDD, '') <> '' Order By g.Code")
      .arg(columns.join(QStringLiteral(", ")));
}

QString FeeSheetSql() {
  return QStringLiteral("Select * From ProgreHTNFYHZ Where GUIDB = :u And IsDel = 0 Order By OrderA");
}

struct TUnitProject {
  QString Name, GUIDA, GUIDC;
  QStringList Folders;  // the ancestors' names below the project
};

// The tree's units with the path of their ancestors, read with the tree's filter set aside.
std::vector<TUnitProject> UnitProjects(db::DataSet& tree, QString& projectName) {
  // The tree is left filtered on level 3, so the caller has to put its own filter back. Level 1 is
  // read first for the project name, which stays empty when there is no such row.
  tree.SetFilter(QStringLiteral("CJZLeve = 1"));
  tree.SetFiltered(true);
  tree.First();
  projectName = tree.Eof() ? QString() : tree.FieldByName(QStringLiteral("Name")).AsString();
  tree.SetFilter(QStringLiteral("CJZLeve = 3"));
  std::vector<TUnitProject> units;
  // A control character as separator keeps a name with a slash in one piece; each piece then
  // becomes one folder name.
  const QChar separator(0x1F);
  for (tree.First(); !tree.Eof(); tree.Next()) {
    TUnitProject unit{tree.FieldByName(QStringLiteral("Name")).AsString(), tree.FieldByName(QStringLiteral("GUIDA")).AsString(),
                      tree.FieldByName(QStringLiteral("GUIDC")).AsString(), {}};
    QString path;
    GetTreeNodePath(tree, 0, separator, QStringLiteral("CJZLeve"), false, path);
    for (const QString& part : path.split(separator, Qt::SkipEmptyParts)) unit.Folders << SafePathComponent(part);
    units.push_back(unit);
  }
  return units;
}

// The export folder made empty: false, with its message, when it is kept or cannot be made.
bool PrepareExportFolder(const QString& folder) {
  // exists follows links and is false for a link whose target is gone, so links are asked for as
  // well. Any answer but 1 keeps the folder and ends the export.
  if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
    if (ShowMessageBox(QStringLiteral("当前文件夹已存在，是否覆盖？"), 6) != 1) return false;
    DeleteFolder(folder);
  }
  // A folder still there after DeleteFolder could not be removed; going on would mix old workbooks
  // with new ones.
  if (QFileInfo::exists(folder) || !QDir().mkpath(folder)) {
    ShowMessageBox(QStringLiteral("导出失败，文件夹被占用！"), 4);
    return false;
  }
  return true;
}

}  // namespace

// One query sums the period's figures for all groups of the contract. GroupID alone is the key, so
// it has to differ between master groups: insert keeps the last row of a key. Without an items
// table the result is empty.
QHash<QString, TTradeFigures> TradeItemFigures(const QString& contract, int period) {
  QHash<QString, TTradeFigures> figures;
  const QString items = QuotedItemTable(contract);
  if (items.isEmpty()) return figures;
  auto rows = OpenRows(
      QStringLiteral("Select b.GroupID, Count(p.SID), Sum(IfNull(p.YSHTGCL, 0)), Sum(IfNull(q.QBGCL, 0)), "
                     "Sum(IfNull(p.YSHTHJ, 0)), Sum(IfNull(p.SDL, 0)), Sum(IfNull(p.SDHJ, 0)), Sum(IfNull(p.LJL, 0)), "
                     "Sum(IfNull(p.LJMoney, 0)), Sum(IfNull(p.SYL, 0)), Sum(IfNull(p.SYMoney, 0)) "
                     "From SetQDBindListB b Join %1 p On p.GUIDC = b.GUIDA And p.ProID = 1 And p.Period = :p "
                     "And p.GUIDE = :c And p.IsDel = 0 Left Join CJZDWFBFX q On q.GUIDA = b.GUIDA And q.ProID = 1 "
                     "And q.GUIDD = :c Where b.GUIDE = :c Group By b.MasterGroupID, b.GroupID")
          .arg(items),
      {{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}});
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const auto number = [&rows](int i) { return rows->Fields(i).AsFloat(); };
    // The values are filled in by position, so the order of the selected fields must match the
    // order of the members of TTradeFigures.
    figures.insert(rows->Fields(0).AsString(),
                   {int(rows->Fields(1).AsInteger()), number(2), number(3), number(4), number(5), number(6), number(7),
                    number(8), number(9), number(10)});
  }
  return figures;
}

bool ExportProgressWorkbooks(const QString& periodName, db::DataSet& tree, widgets::TreeList& itemGrid, bool borders,
                             int period, const QString& contract, const QString& folder, widgets::TreeList& feeGrid,
                             widgets::TreeList& resourceGrid, widgets::TreeList& otherGrid,
                             widgets::TreeList& lumpSumGrid, widgets::TreeList& unitPriceGrid) {
  TfmShowProgress* progress = ShowProgressForm();
  progress->InitShow(100, QStringLiteral("正在导出数据..."));
  // Kept before UnitProjects changes them. The guard below runs on every later return, so a
  // refused folder or a failed unit also closes the progress form and restores the filter and the
  // row.
  const QString filter = tree.Filter();
  const bool filtered = tree.Filtered();
  const QString current = tree.Active() && !tree.IsEmpty() ? tree.FieldByName(QStringLiteral("GUIDA")).AsString() : QString();
  const auto restore = qScopeGuard([&] {
    progress->close();
    tree.SetFilter(filter);
    tree.SetFiltered(filtered);
    if (!current.isEmpty()) LocateFieldText(tree, QStringLiteral("GUIDA"), current);
  });
  db::ControlsDisabled stopped(tree);
  if (!tree.Active()) return false;

  QString projectName;
  const std::vector<TUnitProject> units = UnitProjects(tree, projectName);
  const QString exportFolder =
      QDir(folder).absolutePath() + u'/' + SafePathComponent(projectName + u'_' + periodName);
  if (!PrepareExportFolder(exportFolder)) return false;
  // Six steps for each unit, one for each entry of sheets, so a further sheet needs this number
  // changed too.
  progress->InitShow(int(units.size()) * 6, QStringLiteral("正在导出数据..."));

  const QString items = QuotedItemTable(contract);
  // An empty sql marks the items sheet of a contract without an items table. The grids belong to
  // the caller.
  struct TSheetSpec {
    const char* name;
    QString sql;
    widgets::TreeList* grid;
  };
  const TSheetSpec sheets[] = {
      {"分部分项", items.isEmpty() ? QString() : ItemSheetSql(items, TreeSheetFields(itemGrid)), &itemGrid},
      {"单价措施", UnitPriceSheetSql(TreeSheetFields(unitPriceGrid)), &unitPriceGrid},
      {"总价措施", LumpSumSheetSql(TreeSheetFields(lumpSumGrid)), &lumpSumGrid},
      {"其他项目", OtherSheetSql(), &otherGrid},
      {"工料机汇总", ResourceSheetSql(), &resourceGrid},
      {"费用汇总", FeeSheetSql(), &feeGrid},
  };
  QStringList incomplete;
  QSet<QString> written;  // the workbooks of this export, so that units of one name keep one each
  for (const TUnitProject& unit : units) {
    QString unitFolder = exportFolder;
    for (const QString& part : unit.Folders) unitFolder += u'/' + part;
    bool complete = QDir().mkpath(unitFolder);
    if (complete) {
      const QString base = unitFolder + u'/' + SafePathComponent(unit.Name);
      QString file = base + QStringLiteral(".xls");
      // The comparison ignores letter case, as Windows file names do, and covers the whole path: a
      // second unit of one name in the same folder gets "(2)" behind its name, one in another
      // folder does not.
      for (int n = 2; written.contains(file.toCaseFolded()); ++n) file = base + QStringLiteral("(%1).xls").arg(n);
      written.insert(file.toCaseFolded());
      xls::Workbook book(file);
      for (const TSheetSpec& sheet : sheets) {
        try {
          // Thrown to share the logging of a failed query. This sheet comes first, so for such a
          // contract each unit whose folder can be made stops here and is listed as incomplete.
          if (sheet.sql.isEmpty()) throw std::runtime_error("the contract has no items table");
          // All four values are set for every sheet, though a text such as that of FeeSheetSql
          // names only :u.
          auto rows = OpenRows(sheet.sql, {{QStringLiteral("u"), unit.GUIDA}, {QStringLiteral("p"), period},
                                           {QStringLiteral("c"), contract}, {QStringLiteral("g"), unit.GUIDC}});
          complete = WriteTreeSheet(book, *rows, *sheet.grid, borders, QString::fromUtf8(sheet.name));
        } catch (const std::exception& e) {
          WriteLog(QStringLiteral("ExportProgressWorkbooks"), ErrorText(e));
          complete = false;
        }
        progress->Run(1);
        // The first failed sheet ends the loop for this unit, but Save still runs, so the sheets
        // written before it are not given up.
        if (!complete) break;
      }
      try {
        book.Save();
      } catch (const std::exception& e) {
        WriteLog(QStringLiteral("ExportProgressWorkbooks"), ErrorText(e));
        complete = false;
      }
    }
    if (!complete) incomplete << unit.Name;
  }
  if (!incomplete.isEmpty()) {
    // Closed ahead of the message, so the progress form does not stay open while the box waits for
    // an answer.
    progress->close();
    ShowMessageBox(QStringLiteral("以下单位工程未能完整导出：\r\n") + incomplete.join(QStringLiteral("\r\n")), 4);
    return false;
  }
  return true;
}

// ---- trade statistics ----------------------------------------------------------------------------

namespace {

// A sheet name the format can hold that no earlier sheet of the workbook has (letter case ignored).
QString UniqueSheetName(const QString& name, QSet<QString>& used) {
  const QString legal = xls::LegalSheetName(name);
  QString candidate = legal;
  for (int n = 2; used.contains(candidate.toCaseFolded()); ++n) {
    const QString suffix = QStringLiteral("(%1)").arg(n);
    // Excel allows 31 characters in a sheet name and the suffix counts toward them, so a name of
    // 31 characters is cut to 28 before "(2)" is added.
    candidate = legal.left(31 - suffix.size()) + suffix;
  }
  used.insert(candidate.toCaseFolded());
  return candidate;
}

QString FigureText(double value) { return value == 0 ? QString() : rtl::FloatToStr(value); }

}  // namespace

// A trade gets a sheet only when SetTJZYList has a row for it. Nothing is caught here, so errors
// from the queries or from Save reach the caller, and the workbook is saved once, after the last
// trade.
bool ExportSpecialityStatistics(widgets::TreeList& tree, const QString& contract, int period, const QString& path) {
  auto trades = OpenRows(
      QStringLiteral("Select a.GUIDA, a.Name From SetTJZY a Where a.IsDel = 0 And a.GUIDE = :c And Exists (Select 1 "
                     "From SetTJZYList b Where b.GUIDB = a.GUIDA And b.GUIDE = :c) Order By a.SID"),
      {{QStringLiteral("c"), contract}});
  TProgressShown progress(trades->RecordCount(), QStringLiteral("数据导出中"));
  const QHash<QString, TTradeFigures> figures = TradeItemFigures(contract, period);

  xls::Workbook book(path);
  const TExcelMetrics metrics = ExcelReferenceMetrics();
  const TExcelCellFont font{tree.font(), rtl::clBlack, 134};
  widgets::ColumnSet& columnSet = tree.Columns();
  std::vector<widgets::GridColumn*> columns;
  for (int c = 0; c < tree.ColumnCount(); ++c) {
    widgets::GridColumn* column = tree.Column(c);
    if (columnSet.Shown(*column) && column->Name() != QLatin1String("gdTreeListIsSel")) columns.push_back(column);
  }
  QSet<QString> usedNames;
  int written = 0;
  for (trades->First(); !trades->Eof(); trades->Next()) {
    const QString name = UniqueSheetName(trades->FieldByName(QStringLiteral("Name")).AsString(), usedNames);
    // The first trade takes over the sheet the workbook already has, so no unused sheet stays in
    // front; it is cleared and renamed below, while later trades add a sheet under their name.
    xls::Sheet& sheet = written++ == 0 ? book.SheetAt(0) : book.AddSheet(name);
    if (written == 1) {
      sheet.Clear();
      sheet.Rename(name);
    }
    const auto cell = [&](int column, int row, int align, const QString& text) {
      WriteCell(&book, &sheet, column, row, rtl::clWhite, true, true, true, true, 1, align, font, text);
    };
    const int bandHeight = columnSet.BandHeight() > 0 ? columnSet.BandHeight() : 18;
    sheet.SetRowHeight(0, ExcelRowHeight(bandHeight, metrics.charHeight));
    const int firstWidths[] = {325, 300, 200, 200, 200, 200, 200};
    for (int c = 0; c < 7; ++c) SetColumnWidths(&book, &sheet, c, c, metrics.averageCharWidth, firstWidths[c]);
    // Row 0: the bands over their columns.
    const std::pair<int, int> spans[] = {{0, 2}, {3, 5}, {6, 7}, {8, 9}, {10, 11}};
    for (int band = 0; band < 5; ++band) {
      const auto [first, last] = spans[band];
      const QString caption = band < columnSet.BandCount() ? columnSet.Band(band)->Caption() : QString();
      // Each cell of a span is written, the caption only in the first, before the span is merged.
      // A band the grid does not have leaves its span without a caption.
      for (int c = first; c <= last; ++c) cell(c, 0, 1, c == first ? caption : QString());
      sheet.MergeCells({0, first, 0, last});
    }
    // Row 1: the captions of the shown columns.
    for (int c = 0; c < int(columns.size()); ++c) {
      // Captions come from the shown columns, while the cells below are written at fixed positions
      // 0 to 11. The shown columns must therefore be these twelve in this order, or captions and
      // figures no longer agree.
      SetColumnWidths(&book, &sheet, c, c, metrics.averageCharWidth, qRound(columns[size_t(c)]->Width() * 1.25));
      cell(c, 1, 1, columns[size_t(c)]->Caption());
    }
    auto groups = OpenRows(QStringLiteral("Select a.GUIDC, b.Name, b.Unit From SetQDBindListA a Join CJZDWFBFX b "
                                          "On b.GUIDA = a.GUIDA And b.ProID = 1 And b.GUIDD = :c Where a.HBHide = 0 "
                                          "And a.MasterGroupID = :m And a.GUIDE = :c Order By a.SID"),
                           {{QStringLiteral("c"), contract},
                            {QStringLiteral("m"), trades->FieldByName(QStringLiteral("GUIDA")).AsString()}});
    int row = 2;
    for (groups->First(); !groups->Eof(); groups->Next(), ++row) {
      cell(0, row, 0, groups->Fields(1).AsString());
      cell(1, row, 1, groups->Fields(2).AsString());
      // The group's GUIDC is the GroupID that TradeItemFigures uses as its key. A group without
      // figures still gets all twelve cells, with the count and the nine figures left empty.
      const auto found = figures.constFind(groups->Fields(0).AsString());
      const TTradeFigures sums = found == figures.cend() ? TTradeFigures{} : *found;
      const bool any = found != figures.cend();
      cell(2, row, 2, any && sums.HBCount != 0 ? QString::number(sums.HBCount) : QString());
      const double values[] = {sums.YSGCL, sums.QBGCL, sums.YSMoney, sums.SDL, sums.SDMoney,
                               sums.LJL,   sums.LJMoney, sums.SYL,   sums.SYMoney};
      for (int i = 0; i < 9; ++i) cell(3 + i, row, 2, any ? FigureText(values[i]) : QString());
      sheet.FitRowHeight(row);
    }
    progress.Step();
  }
  book.Save();
  return true;
}
