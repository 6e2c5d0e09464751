/*
 * Fills report entries for the progress payment reports of one contract and one period. A dataset
 * builder either writes SQL into the entry's Statement or hands the entry a memory table worked
 * out here, and a run builder then adds the entry to the report rows. Run builders choose the
 * dataset by ProgramIndex and ReportIniKeyNode. Those tied to the unit or material tree walk the
 * selected nodes in a full run and take one node otherwise. The tree's current row is an input to
 * the statements, so the order is fixed: position the tree, set the system fields, build the
 * dataset, add the entry.
 */
#include "app/reports/uReportModuleJdzf.h"

#include "app/reports/uReportDataTools.h"
#include "app/reports/uReportDecimal.h"
#include "app/reports/uReportJdzf.h"
#include "app/reports/uReportRun.h"
#include "app/reports/uTreePositions.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uRadix.h"
#include "app/tools/uDataSetFilter.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/Numbers.h"

#include <QHash>

namespace {

// Shared by TreeStatement and BuildMaterialAdjustSummary, which put a comma and the FYHZ columns
// behind it, so it must not end in a comma. The names stay qualified because the joined FYHZ has
// columns of the same name, such as GUIDA, GUIDB and IsType.
const QString kTreeColumns = QStringLiteral(
    "ProgreChildTree.GUIDA,ProgreChildTree.GUIDB,ProgreChildTree.GUIDC,ProgreChildTree.GUIDD,ProgreChildTree.GUIDE,"
    "ProgreChildTree.Parent,ProgreChildTree.DataID,ProgreChildTree.Level,ProgreChildTree.SonCount,"
    "ProgreChildTree.SonAll,ProgreChildTree.IsType,ProgreChildTree.CJZLeve,ProgreChildTree.OrderIndex,"
    "ProgreChildTree.OrderA,ProgreChildTree.OrderList,ProgreChildTree.ColorID,ProgreChildTree.UpdateB,"
    "ProgreChildTree.Code,ProgreChildTree.Name");

QString Text(const db::DataSet& data, const char* field) { return RowText(data, QString::fromLatin1(field)); }

// Active is tested first, so a closed tree counts as empty without being asked for its rows.
bool IsEmptyTree(const db::DataSet& tree) { return !tree.Active() || tree.IsEmpty(); }

// Call this after the dataset builder has filled the entry. A tree run reuses one entry for
// several nodes, so it has to be added once per node, before the next node overwrites it.
void LoadReportSysFields(const db::DataSet& rows, const TReportInfo& entry) { AddRunEntry(rows, QString(), &entry, QString()); }

// The four amounts of the measure summary, summed exactly.
struct TMeasureAmounts {
  TDecimal total, cumulative, declared, approved;
  // The column names are parameters because the sources name their amounts differently:
  // ProgreHTNCSXM has YSHTHJ and SDHJ where ProgreHTNFYHZ has YSMoney and SDMoney. Reading the
  // text instead of a float keeps binary rounding out of the sums.
  void Add(const db::DataSet& row, const char* a, const char* b, const char* c, const char* d) {
    total += TDecimal::FromText(Text(row, a));
    cumulative += TDecimal::FromText(Text(row, b));
    declared += TDecimal::FromText(Text(row, c));
    approved += TDecimal::FromText(Text(row, d));
  }
  void Add(const TMeasureAmounts& other) {
    total += other.total;
    cumulative += other.cumulative;
    declared += other.declared;
    approved += other.approved;
  }
};

// One output line of the measure summary. proId is 0 for the heading, 1 for lines that count
// towards the heading and 2 for the fee line that does not.
struct TMeasureRow {
  // Stays an invalid QVariant unless GroupByName is called with withSid, so the heading and the
  // later groups have no SID.
  QVariant sid;
  int proId = 1;
  QString name;
  TMeasureAmounts amounts;
};

// Rows of a query grouped by Name in the order of their first row, with their sums.
void GroupByName(const QString& sql, int proId, const char* a, const char* b, const char* c, const char* d,
                 bool withSid, QList<TMeasureRow>& rows) {
  db::Query query;
  OpenProjectQuery(&query, sql);
  // Maps a name to its index in rows; an index survives the list growing, where a pointer to a row
  // might not. The map is local to one call, so a name already put in rows by an earlier call is
  // not merged with this one.
  QHash<QString, qsizetype> at;
  for (query.First(); !query.Eof(); query.Next()) {
    const QString name = Text(query, "Name");
    auto found = at.find(name);
    if (found == at.end()) {
      TMeasureRow row;
      row.proId = proId;
      row.name = name;
      // The SID is that of the first row with this name; later rows of the group add only their
      // amounts.
      if (withSid) row.sid = query.FieldByName(QStringLiteral("SID")).Value();
      rows.append(row);
      found = at.insert(name, rows.size() - 1);
    }
    // Runs for the group's first row as well, as a new group starts without amounts. Rows A 10, B
    // 5, A 7 give A 17 and then B 5.
    rows[*found].amounts.Add(query, a, b, c, d);
  }
}

}  // namespace

// The contract's GUIDA and the period's GUIDA and Period number narrow the statements. The trees
// are worked on in place, so their cursor and filter change during a run. The full flag decides
// between walking all selected nodes and reporting a single one.
TReportModule_Jdzf::TReportModule_Jdzf(const TRptHTInfo& contract, const TJDZFPeriodInfo& period,
                                       db::DataSet& reportRows, db::DataSet& unitTree, db::DataSet& materialTree,
                                       bool full)
    : contract_(contract),
      period_(period),
      reportRows_(reportRows),
      unitTree_(unitTree),
      materialTree_(materialTree),
      full_(full) {}

// ---- helpers ----

QString TReportModule_Jdzf::PeriodNode(int isType) const {
  // The blank alters only the text of the statement; SQL ignores it, so the same node is found
  // with or without it.
  const QString lead = isType == 1 || isType == 3 || isType == 5 ? QStringLiteral(" ") : QString();
  // Finds the period's child node of one kind. The callers here use 0 for the plain tree tables, 1
  // for the contract fee summary, 3 for the labour adjustment and 5 for the payment certificate.
  return FirstValue(lead + QStringLiteral("Select GUIDA from ProgreTree where GUIDB=%1 And IsType=%2 And ProType=2")
                               .arg(SqlText(period_.GUIDA), QString::number(isType)));
}

// Looks the table name up once and keeps it in billItemTable_. An empty result means there is no
// such table, and callers must test for it before putting the name into SQL.
QString TReportModule_Jdzf::BillItemTable() const {
  if (!billItemTable_.isEmpty()) return billItemTable_;
  QString name;
  // A failed lookup is not remembered, so the next call tries again.
  if (!GetPartTableName(0, contract_.GUIDA, 0, name)) return {};
  billItemTable_ = ProjectTable(name);
  return billItemTable_;
}

// The alias has to carry its own dot: "A." gives A.IsDel=0 And A.Period=... And A.GUIDE=.... The
// test IsDel=0 is narrower than the IsDel>=0 of the tree statements, which also admits positive
// values, so the two are not interchangeable.
QString TReportModule_Jdzf::PeriodWhere(const QString& alias) const {
  return QStringLiteral("%1IsDel=0 And %1Period=%2 And %1GUIDE=%3").arg(alias).arg(period_.Period).arg(SqlText(contract_.GUIDA));
}

// The conditions on FYHZ stand in the ON clause, so a tree node without a fee row still appears,
// with null amounts; in the WHERE clause they would drop it. The Like pattern takes the rows whose
// DataID begins with dataId: 001 matches 001 and 001002 but not 002.
QString TReportModule_Jdzf::TreeStatement(const QString& feeColumns, int feeType, const QString& feeNode,
                                          const QString& dataId) const {
  // Deleted nodes stay out, as in every other statement.
  return QStringLiteral(
             "Select %1,%2 From ProgreChildTree LEFT JOIN FYHZ ON FYHZ.GUIDA=ProgreChildTree.GUIDA And FYHZ.IsType=%3 "
             "And FYHZ.GUIDB=%4 Where ProgreChildTree.IsDel>=0 And ProgreChildTree.GUIDB=%5 And "
             "ProgreChildTree.DataID Like %6")
      .arg(kTreeColumns, feeColumns)
      .arg(feeType)
      .arg(SqlText(feeNode), SqlText(period_.GUIDA), SqlText(dataId + u'%'));
}

// In a full run the filter leaves just the selected nodes of the level, and it must stay set while
// BuildUnitNodes walks them; focus is not touched. In a single run the tree moves to a node of the
// level and focus receives its GUIDA.
void TReportModule_Jdzf::PositionUnitTree(int level, QString& focus) {
  if (full_) {
    FilterFirst(unitTree_, QStringLiteral(" Level=%1 And IsSel=1").arg(level));
    return;
  }
  PositionAtLevel(unitTree_, level);
  focus = Text(unitTree_, "GUIDA");
}

// Material reports work on leaves. A full run filters to the selected nodes with SonCount 0. A
// single run descends only when the current node has children; on a leaf, or without a current
// row, neither the cursor nor focus changes.
void TReportModule_Jdzf::PositionMaterialTree(QString& focus) {
  if (full_) {
    FilterFirst(materialTree_, QStringLiteral("SonCount=0 And IsSel=1"));
    return;
  }
  if (materialTree_.RecNo() >= 1 && materialTree_.FieldByName(QStringLiteral("SonCount")).AsInteger() > 0) {
    DescendToFirstLeaf(materialTree_);
    focus = Text(materialTree_, "GUIDA");
  }
}

// Common loop of the unit tree reports. The result is false only for a closed or empty tree; a
// tree that could not be positioned, or a filter that matches nothing, gives true with no entry
// added. The callback gets the level and reads the node from the current row of unitTree_, so it
// must leave the cursor where it is.
bool TReportModule_Jdzf::BuildUnitNodes(TReportInfo& entry, QString& focus, int level,
                                        const std::function<void(int)>& buildData) {
  if (IsEmptyTree(unitTree_)) return false;
  try {
    PositionUnitTree(level, focus);
  } catch (const std::exception&) {
    return true;
  }
  // Matters for a full run, where PositionUnitTree leaves focus alone: focus becomes the first
  // selected node. In a single run it already holds this GUIDA.
  if (level == 3 && unitTree_.RecNo() >= 1) focus = Text(unitTree_, "GUIDA");
  // RecNo is tested too because the filter may leave no row at all.
  while (unitTree_.RecNo() >= 1 && !unitTree_.Eof()) {
    // Has to come before the build and the adding of the entry, so that the system fields describe
    // the same node as the dataset.
    SetUnitNodeSysFields(unitTree_, level);
    buildData(level);
    LoadReportSysFields(reportRows_, entry);
    // A single run ends after the node it was positioned on; without this it would go on through
    // the rest of the tree.
    if (!full_) break;
    unitTree_.Next();
    PumpReportEvents();
  }
  return true;
}

// ---- run builders ----

bool TReportModule_Jdzf::BuildProjectNotesEntry(TReportInfo& entry) {
  BuildProjectNotes(entry);
  LoadReportSysFields(reportRows_, entry);
  return true;
}

bool TReportModule_Jdzf::BuildTreeTypeZeroEntry(TReportInfo& entry) {
  BuildTreeTypeZero(entry);
  LoadReportSysFields(reportRows_, entry);
  return true;
}

bool TReportModule_Jdzf::BuildChangeLedgerEntry(TReportInfo& entry) {
  BuildChangeLedger(entry);
  LoadReportSysFields(reportRows_, entry);
  return true;
}

// ProgramIndex alone selects the dataset. With an index other than 1, 2 or 3 the entry is added as
// it came in.
bool TReportModule_Jdzf::BuildFeeSummary2(TReportInfo& entry) {
  if (entry.ProgramIndex == 1) QueryPaymentCertificate(entry);
  else if (entry.ProgramIndex == 2) BuildCertificateCoverData(entry);
  else if (entry.ProgramIndex == 3) BuildFeeTotals(entry);
  LoadReportSysFields(reportRows_, entry);
  return true;
}

bool TReportModule_Jdzf::BuildHTNSummary(TReportInfo& entry, QString& focus) {
  const QString key = entry.ReportIniKeyNode;
  const bool projectKey = SameKeyIgnoringAsciiCase(key, QStringLiteral("进度支付_合同内工程项目费用汇总"));
  // The program index is tested before the key: an entry with index 17 runs at level 1 whatever
  // its key. Keys that match neither name fall to level 3, the single unit.
  const int level = (entry.ProgramIndex >= 15 && entry.ProgramIndex <= 18) || projectKey ? 1
                    : SameKeyIgnoringAsciiCase(key, QStringLiteral("进度支付_合同内单项工程费用汇总")) ? 2
                                                                                               : 3;
  // At level 1 the project key wins over the program index and gives the fee tree, as level 2
  // does. The tree statement is narrowed by the node's DataID, the level 3 detail by its GUIDA.
  return BuildUnitNodes(entry, focus, level, [&](int lv) {
    if ((lv == 1 && projectKey) || lv == 2) {
      BuildTreeTypeOne(entry, Text(unitTree_, "DataID"));
    } else if (lv == 1) {
      if (entry.ProgramIndex == 15) QueryContractItems2(entry);
      else if (entry.ProgramIndex == 16) QueryContractItems(entry);
      else if (entry.ProgramIndex == 17) QueryMeasureSummary(entry);
      else if (entry.ProgramIndex == 18) QueryCSXMCompare(entry);
    } else {
      BuildHTNDetail(entry, Text(unitTree_, "GUIDA"));
    }
  });
}

bool TReportModule_Jdzf::BuildLabourAdjustSummary(TReportInfo& entry, QString& focus) {
  const QString key = entry.ReportIniKeyNode;
  const bool projectKey = SameKeyIgnoringAsciiCase(key, QStringLiteral("进度支付_人工费调差_工程项目费用汇总"));
  // Same scheme as in BuildHTNSummary, with index 4 as the one flat list of level 1; it covers the
  // whole contract period and does not use the node.
  const int level = entry.ProgramIndex == 4 || projectKey ? 1
                    : SameKeyIgnoringAsciiCase(key, QStringLiteral("进度支付_人工费调差_单项工程费用汇总")) ? 2
                                                                                                  : 3;
  return BuildUnitNodes(entry, focus, level, [&](int lv) {
    if ((lv == 1 && projectKey) || lv == 2)
      BuildTreeTypeThree(entry, Text(unitTree_, "DataID"));
    else if (lv == 1)
      QueryLabourAdjust(entry);
    else
      QueryTreeRows(entry, Text(unitTree_, "GUIDA"));
  });
}

bool TReportModule_Jdzf::BuildMaterialClassTree(TReportInfo& entry, QString& focus) {
  if (IsEmptyTree(materialTree_)) return false;
  // The flat list needs no node, so it is built before positioning, and the cursor and focus stay
  // as they were. An empty tree has already ended the method, for this report too.
  if (entry.ProgramIndex == 4) {
    QueryMaterialAdjust(entry);
    LoadReportSysFields(reportRows_, entry);
    return true;
  }
  try {
    PositionMaterialTree(focus);
  } catch (const std::exception&) {
    return true;
  }
  // In a full run the tree is filtered to selected leaves, so Next goes from leaf to leaf. This
  // relies on BuildMaterialAdjustSummary giving the tree back with the same filter and row.
  while (materialTree_.RecNo() >= 1 && !materialTree_.Eof()) {
    SetMaterialSysFields(materialTree_);
    BuildMaterialAdjustSummary(entry, materialTree_);
    LoadReportSysFields(reportRows_, entry);
    if (!full_) break;
    materialTree_.Next();
    PumpReportEvents();
  }
  return true;
}

// ---- dataset builders ----

void TReportModule_Jdzf::BuildProjectNotes(TReportInfo& entry) {
  if (SameKeyIgnoringAsciiCase(entry.ReportIniKeyNode, QStringLiteral("进度支付_工程说明"))) {
    // Deleted ProgreBZSM rows are removed inside the subselect, before the join. A ProgreGCSM row
    // whose only partner is deleted therefore still appears, with BZSM null. The period is not
    // part of the condition: the notes belong to the contract.
    entry.Statement = QStringLiteral(
                          "Select ProgreGCSM.*,ProgreBZSM.Content as BZSM from ProgreGCSM LEFT JOIN (Select * from "
                          "ProgreBZSM Where IsDel>=0)ProgreBZSM ON ProgreBZSM.GUIDB=ProgreGCSM.GUIDB WHERE "
                          "ProgreGCSM.IsDel>=0 And ProgreGCSM.GUIDE=") +
                      SqlText(contract_.GUIDA);
    return;
  }
  const QString table = ProjectTable(entry.ReportTable);
  // An empty statement stands for a table name that could not be resolved; the other builders that
  // use ProjectTable or BillItemTable for a whole statement follow the same rule, except
  // BuildHTNDetail, which returns false.
  entry.Statement = table.isEmpty() ? QString()
                                    : QStringLiteral("Select * From %1 Where IsDel>=0 And GUIDE=%2").arg(table, SqlText(contract_.GUIDA));
}

void TReportModule_Jdzf::BuildTreeTypeZero(TReportInfo& entry) {
  const QString table = ProjectTable(entry.ReportTable);
  entry.Statement = table.isEmpty() ? QString()
                                    : QStringLiteral("Select * from %1 Where IsDel>=0 And GUIDB=%2").arg(table, SqlText(PeriodNode(0)));
}

// Works in local variables and writes to the entry only at the end, so a missing table or an
// exception returns false and leaves the entry as it was.
bool TReportModule_Jdzf::BuildHTNDetail(TReportInfo& entry, const QString& unitGuid) {
  try {
    const QString key = entry.ReportIniKeyNode;
    const QString unit = SqlText(unitGuid);
    // Written for the alias A, which the statements from JdzfBillStatement have to give their main
    // table.
    const QString unitWhere =
        QStringLiteral("A.IsDel=0 And A.GUIDB=%1 And A.Period=%2 And (A.ProID=0 or A.ProID=1)").arg(unit, QString::number(period_.Period));
    // The same unit and period once more, without alias and quoted by FilterLiteral, because this
    // text is a dataset filter and not part of an SQL statement.
    const QString filter = QStringLiteral(" GUIDB=%1 And Period=%2").arg(FilterLiteral(unitGuid), QString::number(period_.Period));
    QString statement, reportTable = entry.ReportTable, cacheFilter;
    FReportQueryDicType cacheKey = DicNull;
    if (key == u"进度支付_合同内分部分项") {
      const QString table = BillItemTable();
      if (table.isEmpty()) return false;
      statement = JdzfBillStatement(DicJDZF_FBFX, table, unitWhere);
      cacheKey = DicJDZF_FBFX;
    } else if (key == u"进度支付_合同内单价措施项目") {
      // Both measure reports read ProgreHTNCSXM, so the table name that came with the entry is
      // replaced.
      reportTable = QStringLiteral("ProgreHTNCSXM");
      statement = JdzfBillStatement(DicJDZF_DJCS, QString(), unitWhere);
      cacheKey = DicJDZF_DJCS;
    } else if (key == u"进度支付_合同内总价措施项目") {
      reportTable = QStringLiteral("ProgreHTNCSXM");
      statement = JdzfBillStatement(DicJDZF_ZJCS, QString(), unitWhere);
      cacheKey = DicJDZF_ZJCS;
    } else {
      const QString table = ProjectTable(entry.ReportTable);
      if (table.isEmpty()) return false;
      statement = QStringLiteral("Select * From %1 Where IsDel=0 And GUIDB=%2 And Period=%3")
                      .arg(table, unit, QString::number(period_.Period));
      // Only the unit fee summary is sorted by Code; the other tables of this branch come without
      // a stated order.
      if (key == u"进度支付_合同内单位工程费用汇总") statement += QStringLiteral(" Order By Code");
    }
    // Reports with a dictionary key get a filter on unit and period and the contract as scope. The
    // rest get DicNull and blank texts, which must be written too, since the entry may still hold
    // values from an earlier build.
    if (cacheKey != DicNull) cacheFilter = filter;
    entry.Statement = statement;
    entry.ReportTable = reportTable;
    entry.CacheKey = cacheKey;
    entry.CacheFilter = cacheFilter;
    entry.CacheScope = cacheKey == DicNull ? QString() : contract_.GUIDA;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Fee type 1 goes with tree node type 1 here, but the two numbers are separate codes: the labour
// tree below pairs fee type 2 with node type 3.
void TReportModule_Jdzf::BuildTreeTypeOne(TReportInfo& entry, const QString& dataId) {
  entry.Statement = TreeStatement(QStringLiteral("FYHZ.SDMoney,FYHZ.SBMoney,FYHZ.LJMoney,FYHZ.SYMoney,FYHZ.HTMoney"), 1,
                                  PeriodNode(1), dataId);
}

void TReportModule_Jdzf::BuildTreeTypeThree(TReportInfo& entry, const QString& dataId) {
  entry.Statement = TreeStatement(QStringLiteral("FYHZ.SDMoney"), 2, PeriodNode(3), dataId);
}

void TReportModule_Jdzf::QueryContractItems2(TReportInfo& entry) {
  const QString table = BillItemTable();
  entry.Statement = table.isEmpty()
                        ? QString()
                        : QStringLiteral("Select ProID,Code,Name,Unit,YSHTDJ,YSHTGCL,YSHTHJ,LJL,LJMoney,SBL,SBMoney,SDL,SDHJ,"
                                         "'' as remark From %1 Where %2 And ProID=1")
                              .arg(table, PeriodWhere());
}

// IsType=1 sets these measure rows apart from those with IsType=0, which MeasureSummaryTable reads
// from the same table.
void TReportModule_Jdzf::QueryContractItems(TReportInfo& entry) {
  entry.Statement = QStringLiteral("Select ProID,Code,Name,Unit,YSHTDJ,YSHTGCL,YSHTHJ,LJL,LJMoney,SBL,SBMoney,SDL,SDHJ,"
                                   "'' as remark From ProgreHTNCSXM Where %1 And ProID=1 And IsType=1")
                        .arg(PeriodWhere());
}

void TReportModule_Jdzf::QueryCSXMCompare(TReportInfo& entry) {
  const QString table = BillItemTable();
  if (table.isEmpty()) {
    entry.Statement.clear();
    return;
  }
  // Both halves of the union use this list, since UNION ALL needs equal columns in equal order.
  // The price is the same on both sides, so its difference is a constant 0. SBL 10 and SDL 8 give
  // sjL -2; if either is null, the difference is null and IFNULL makes it 0.0.
  const QString columns = QStringLiteral(
      "Select Code,Name,Unit,SBL,YSHTDJ as SBJ,SBMoney,SDL,YSHTDJ as SDJ,SDHJ,IFNULL(SDL-SBL,0.0) as sjL,0 as sjPrice,"
      "IFNULL(SDHJ-SBMoney,0.0) as sjMoney,'' as remark From ");
  // UNION ALL keeps rows that are alike; a plain UNION would merge two equal items into one. The
  // arg calls apply to the tails only and not to the column list.
  entry.Statement = columns + QStringLiteral("%1 Where %2 And ProID=1 UNION ALL ").arg(table, PeriodWhere()) + columns +
                    QStringLiteral("ProgreHTNCSXM Where %1 And ProID=1 And IsType=1").arg(PeriodWhere());
}

void TReportModule_Jdzf::BuildChangeLedger(TReportInfo& entry) {
  if (entry.ReportIniKeyNode == u"进度支付_合同外变更台账") {
    QueryChangeLedger(entry);
    return;
  }
  const QString table = ProjectTable(entry.ReportTable);
  entry.Statement = table.isEmpty() ? QString()
                                    : QStringLiteral("Select * from %1 Where IsDel>=0 And GUIDE=%2 And Period=%3")
                                          .arg(table, SqlText(contract_.GUIDA), QString::number(period_.Period));
}

// The left join keeps a change without detail rows, once and with B's columns null. Code and Name
// are blanked for details with ProID 1, so a change with details of ProID 0 and 1 shows them on
// the first line only. With no detail the comparison is not true, and they are shown.
void TReportModule_Jdzf::QueryChangeLedger(TReportInfo& entry) {
  // A deleted detail row is no part of the ledger.
  entry.Statement =
      QStringLiteral(
          "Select A.SID,A.GUIDA,A.GUIDC,A.Period,Case When B.ProID=1 Then '' Else A.Code End as CODE,Case When "
          "B.ProID=1 Then '' Else A.Name End as Name,B.ProID,B.QDCode,B.QDName,B.QDUnit,B.YSHTGCL,B.YSHTDJ,B.YSHTHJ,"
          "B.Method,B.TotalMoney,B.Remarks From ProgreHTW AS A LEFT JOIN ProgreHTWBGDetail AS B ON B.GUIDC=A.GUIDC And "
          "B.IsDel>=0 Where %1 Order By A.SID,B.GUIDC,B.ProID,B.UpdateA")
          .arg(PeriodWhere(QStringLiteral("A.")));
}

// Unlike the other plain table reads, this one sorts by DataID and Parent, so rows sharing a
// DataID prefix come together.
void TReportModule_Jdzf::QueryTreeRows(TReportInfo& entry, const QString& unitGuid) {
  const QString table = ProjectTable(entry.ReportTable);
  entry.Statement = table.isEmpty()
                        ? QString()
                        : QStringLiteral("Select * from %1 Where IsDel>=0 And GUIDB=%2 Order by DataID,Parent").arg(table, SqlText(unitGuid));
}

void TReportModule_Jdzf::QueryMaterialAdjust(TReportInfo& entry) {
  entry.Statement = QStringLiteral("Select Name,GGXH,Unit,JSSL,FXXSLabel,JPrice,CGPrice,JC,UpTCMoney,JCHJ,LJTCMoney,'' as "
                                   "remark From ProgreCLTC Where %1")
                        .arg(PeriodWhere());
  // The statement returns a flat list without Level or DataID, so there is no depth to indent by.
  entry.IndentNames = false;
}

void TReportModule_Jdzf::BuildMaterialAdjustSummary(TReportInfo& entry, db::DataSet& tree) {
  // The code below clears the filter and moves the cursor, while the caller's loop continues from
  // the current row; the tree's view must be back in place on return.
  TKeptView keep(tree);
  if (!SameKeyIgnoringAsciiCase(entry.ReportIniKeyNode, QStringLiteral("进度支付_材料费调差_材料分类汇总"))) {
    const QString table = ProjectTable(entry.ReportTable);
    entry.Statement = table.isEmpty() ? QString()
                                      : QStringLiteral(" Select * From %1 Where IsDel>=0 And GUIDB=%2").arg(table, SqlText(Text(tree, "GUIDA")));
    return;
  }
  // Read before FilterFirst moves the cursor to another row.
  const QString period = Text(tree, "Period");
  const QStringList node = FirstRow(QStringLiteral("Select GUIDA,GUIDE from ProgreTree where GUIDB=%1 And IsType=4 And ProType=2")
                                        .arg(SqlText(period_.GUIDA)));
  // value() gives an empty text when the query found no node, where indexing the list would be out
  // of range.
  const QString classes = node.value(0), contract = node.value(1);
  // With the filter gone, the first row is the first of the whole tree, and its DataID becomes the
  // prefix for the summary. The result thus covers the classes under that root and not just the
  // current leaf.
  FilterFirst(tree, QString());
  const QString root = Text(tree, "DataID");
  entry.Statement =
      QStringLiteral(
          "Select %1,FYHZ.SDMoney From ProgreChildTree LEFT JOIN FYHZ ON FYHZ.GUIDA=ProgreChildTree.GUIDA And "
          "FYHZ.IsType=5 And FYHZ.GUIDC=%2 Where ProgreChildTree.IsDel>=0 And ProgreChildTree.GUIDE=%3 And "
          "ProgreChildTree.Period=%4 And ProgreChildTree.GUIDC=%2 And ProgreChildTree.DataID Like %5 Order By "
          "ProgreChildTree.DataID")
          .arg(kTreeColumns, SqlText(classes), SqlText(contract), QString::number(period.toInt()), SqlText(root + u'%'));
}

void TReportModule_Jdzf::QueryPaymentCertificate(TReportInfo& entry) {
  const QString node = PeriodNode(5);
  // The mode the certificate's window set on its rows: a deleted row keeps the mode it had.
  const QString mode = FirstValue(
      QStringLiteral("Select Distinct(ModeType) From ProgreFYHZ Where ProID=1 And IsDel=0 And GUIDB=%1").arg(SqlText(node)));
  // No stored mode counts as mode 0, so the hidden rows are left out in that case as well.
  const int modeType = mode.isEmpty() ? 0 : mode.toInt();
  // Mode 0 shows a fee's class rows only where the window does: those it hides are left out.
  const QString suffix = modeType == 1 ? QStringLiteral(" And ((ProID = 1 And IsType<1000) or (ProID>1)) Order BY IsTotal,Code")
                         : modeType == 0
                             ? QStringLiteral(" And (ProID<>1 or IfNull(IsHidden,0)=0) Order BY IsTotal,Code")
                             : QString();
  entry.Statement = QStringLiteral(
                        "Select Code,Name,BQCZ,TaxLabel,BQCZYingFu,LJYiFu,LJCZ,Remarks,Money,JSJC,ProID,ModeType From "
                        "ProgreFYHZ Where IsDel=0 And GUIDB=%1 %2")
                        .arg(SqlText(node), suffix);
}

namespace {

// A figure of the cover: blank for zero, as on the certificate.
QString CoverFigure(const TDecimal& value) { return value.IsZero() ? QString() : value.Text(); }

// A share of the contract amount in per cent, two places; blank without a contract amount.
QString CoverShare(const TDecimal& part, const TDecimal& whole) {
  // Testing the whole first also keeps the division below from meeting a zero.
  if (whole.IsZero() || part.IsZero()) return {};
  // A part of 30 in a whole of 120 gives 25, and 1 in 3 gives 33.33.
  return RoundTextByMask(QStringLiteral("0.##"), part.Value() / whole.Value() * 100);
}

}  // namespace

// Returns one row for the contract, or a table with its columns and no row when the contract is
// not found, so the report has its fields either way.
std::unique_ptr<db::MemTable> TReportModule_Jdzf::CertificateCoverTable(db::DataSet& contract) {
  // Drives both the field definitions and the filling of the row. A name listed here without an
  // entry in values, such as HTNZLJZYZGJ or Remark, comes out as empty text.
  static const char* const kColumns[] = {"HTCode", "HTName", "HTMoney", "HTNZLJZYZGJ", "JDKZFBL", "LJMoney", "LJBL",
                                         "UpLJ",   "BQWC",   "BQLJ",    "BQBL",        "UpLJYF",  "BQYF", "BQLJYF",
                                         "BQYFBL", "Remark"};
  auto table = std::make_unique<db::MemTable>();
  table->AddFieldDef(QStringLiteral("SID"), db::FieldType::Integer);
  // Text fields, amounts included, because a zero is shown as blank and a number field could not
  // hold that.
  for (const char* name : kColumns) table->AddFieldDef(QString::fromLatin1(name), db::FieldType::Text, 255);
  table->CreateDataSet();
  contract.First();
  if (!contract.Active() || contract.Eof()) return table;
  // The period's output and payable amounts: the total row of the certificate's first section and
  // the payment ratio of its in-contract row.
  const QString node = SqlText(PeriodNode(5));
  // The order of these columns is what total.value(0) to total.value(3) below rely on.
  const QStringList total = FirstRow(QStringLiteral("Select BQCZ,LJCZ,BQCZYingFu,LJYiFu From ProgreFYHZ Where IsDel=0 And "
                                                    "GUIDB=%1 And ProID=1 And IsTotal=1")
                                         .arg(node));
  const QString ratio = FirstValue(
      QStringLiteral("Select TaxLabel From ProgreFYHZ Where IsDel=0 And GUIDB=%1 And ProID=1 And IsType=11").arg(node));
  const TDecimal amount = TDecimal::FromText(Text(contract, "HTMoney"));
  const TDecimal output = TDecimal::FromText(total.value(0)), outputToDate = TDecimal::FromText(total.value(1));
  const TDecimal payable = TDecimal::FromText(total.value(2)), paidToDate = TDecimal::FromText(total.value(3));
  // The previous figures are not stored but derived as to date minus this period: output to date
  // 100 with 30 in this period gives UpLJ 70. UpLJYF is found the same way from the paid and
  // payable amounts.
  const QHash<QString, QString> values{
      {QStringLiteral("HTCode"), Text(contract, "Code")},
      {QStringLiteral("HTName"), Text(contract, "Name")},
      {QStringLiteral("HTMoney"), CoverFigure(amount)},
      {QStringLiteral("JDKZFBL"), IsNonZeroText(ratio) ? ratio : QString()},
      {QStringLiteral("LJMoney"), CoverFigure(paidToDate)},
      {QStringLiteral("LJBL"), CoverShare(paidToDate, amount)},
      {QStringLiteral("UpLJ"), CoverFigure(outputToDate - output)},
      {QStringLiteral("BQWC"), CoverFigure(output)},
      {QStringLiteral("BQLJ"), CoverFigure(outputToDate)},
      {QStringLiteral("BQBL"), CoverShare(outputToDate, amount)},
      {QStringLiteral("UpLJYF"), CoverFigure(paidToDate - payable)},
      {QStringLiteral("BQYF"), CoverFigure(payable)},
      {QStringLiteral("BQLJYF"), CoverFigure(paidToDate)},
      {QStringLiteral("BQYFBL"), CoverShare(paidToDate, amount)},
  };
  table->Append();
  table->FieldByName(QStringLiteral("SID")).SetValue(contract.FieldByName(QStringLiteral("SID")).Value());
  for (const char* name : kColumns) table->FieldByName(QString::fromLatin1(name)).SetValue(values.value(QString::fromLatin1(name)));
  table->Post();
  table->First();
  return table;
}

bool TReportModule_Jdzf::BuildCertificateCoverData(TReportInfo& entry) {
  auto query = std::make_unique<db::Query>();
  if (!PrepareQuery(query.get())) {
    FreeDataSet(query);
    return false;
  }
  query->SetSQL(QStringLiteral("Select SID,Code,Name,HTMoney From ContractHT Where IsDel>=0 And GUIDA=%1").arg(SqlText(contract_.GUIDA)));
  query->Open();
  // The query has to be open here and may be freed only afterwards, as the cover table is filled
  // from its current row.
  const std::unique_ptr<db::MemTable> table = CertificateCoverTable(*query);
  // The table is destroyed when this method ends, so the entry must not go on using the pointer
  // after the call. The same holds for the other builders that pass a local table.
  entry.SetDataSet(table.get());
  FreeDataSet(query);
  return true;
}

// Builds the lines from three grouped queries and puts a heading with their sum on top. The sums
// are kept in full and converted only when the table is written.
std::unique_ptr<db::MemTable> TReportModule_Jdzf::MeasureSummaryTable() {
  QList<TMeasureRow> rows;
  // Qualified by table, since the first query joins CJZDWZJCSXM.
  const QString where = QStringLiteral("ProgreHTNCSXM.IsDel=0 And ProgreHTNCSXM.Period=%1 And ProgreHTNCSXM.GUIDE=%2")
                            .arg(period_.Period)
                            .arg(SqlText(contract_.GUIDA));
  GroupByName(QStringLiteral("Select ProgreHTNCSXM.SID,ProgreHTNCSXM.Name,ProgreHTNCSXM.YSHTHJ,ProgreHTNCSXM.LJMoney,"
                             "ProgreHTNCSXM.SBMoney,ProgreHTNCSXM.SDHJ From ProgreHTNCSXM INNER JOIN CJZDWZJCSXM ON "
                             "ProgreHTNCSXM.GUIDC=CJZDWZJCSXM.GUIDA Where %1 And ProgreHTNCSXM.IsType=0 And "
                             "ProgreHTNCSXM.ProID=2 And CJZDWZJCSXM.FYLB Like '200201%' Order By ProgreHTNCSXM.SID")
                  .arg(where),
              1, "YSHTHJ", "LJMoney", "SBMoney", "SDHJ", true, rows);
  QList<TMeasureRow> items;
  // Leaves out exactly the two names given; a longer name that merely contains one of them stays
  // in.
  GroupByName(QStringLiteral("Select SID,Name,YSHTHJ,LJMoney,SBMoney,SDHJ From ProgreHTNCSXM Where %1 And ProID=1 And "
                             "IsType=0 And Name<>'安全文明施工' And Name<>'安全文明施工费' Order By SID")
                  .arg(PeriodWhere()),
              1, "YSHTHJ", "LJMoney", "SBMoney", "SDHJ", false, items);
  // This line gets proId 2, so it is listed but not counted in the heading.
  GroupByName(QStringLiteral("Select SID,Name,YSMoney,LJMoney,SBMoney,SDMoney From ProgreHTNFYHZ Where %1 And Name='规费' "
                             "Order By SID")
                  .arg(PeriodWhere()),
              2, "YSMoney", "LJMoney", "SBMoney", "SDMoney", false, items);
  rows += items;
  TMeasureRow head;
  head.proId = 0;
  head.name = QStringLiteral("一、项目措施费");
  // Runs before the heading is put into rows, so it cannot count itself. Lines of 100 and 40 with
  // proId 1 and one of 30 with proId 2 give a heading of 140.
  for (const TMeasureRow& row : rows)
    if (row.proId == 1) head.amounts.Add(row.amounts);
  rows.prepend(head);

  auto table = std::make_unique<db::MemTable>();
  table->AddFieldDef(QStringLiteral("SID"), db::FieldType::Integer);
  table->AddFieldDef(QStringLiteral("ProID"), db::FieldType::Integer);
  table->AddFieldDef(QStringLiteral("Name"), db::FieldType::Text, 255);
  for (const char* name : {"YSHTHJ", "LJMoney", "SBMoney", "SDHJ"}) table->AddFieldDef(QString::fromLatin1(name), db::FieldType::Float);
  table->AddFieldDef(QStringLiteral("remark"), db::FieldType::Text, 255);
  table->CreateDataSet();
  // Changes only the text for display; the stored value keeps its precision. An amount of
  // 123456.78 is stored as 12.345678 and shown as 12.34567800, while a null field is left alone.
  table->FieldByName(QStringLiteral("SDHJ")).OnGetText = [](const db::Field& field, QString& text, bool display) {
    if (display && !field.IsNull()) text = rtl::FormatFloat(QStringLiteral("0.00000000"), field.AsFloat());
  };
  for (const TMeasureRow& row : rows) {
    table->Append();
    table->FieldByName(QStringLiteral("SID")).SetValue(row.sid);
    table->FieldByName(QStringLiteral("ProID")).SetValue(row.proId);
    table->FieldByName(QStringLiteral("Name")).SetValue(row.name);
    // In ten thousands.
    table->FieldByName(QStringLiteral("YSHTHJ")).SetValue(row.amounts.total.Shifted(4).Value());
    table->FieldByName(QStringLiteral("LJMoney")).SetValue(row.amounts.cumulative.Shifted(4).Value());
    table->FieldByName(QStringLiteral("SBMoney")).SetValue(row.amounts.declared.Shifted(4).Value());
    table->FieldByName(QStringLiteral("SDHJ")).SetValue(row.amounts.approved.Shifted(4).Value());
    table->FieldByName(QStringLiteral("remark")).SetValue(QString());
    table->Post();
  }
  table->First();
  return table;
}

void TReportModule_Jdzf::QueryMeasureSummary(TReportInfo& entry) {
  const std::unique_ptr<db::MemTable> table = MeasureSummaryTable();
  entry.SetDataSet(table.get());
}

// Puts each labour item in the table, directly followed by its child rows, which no single ORDER
// BY on SID would give.
std::unique_ptr<db::MemTable> TReportModule_Jdzf::LabourAdjustTable() {
  // The two open places are the carried and the cumulative amount: items take the real columns,
  // children a constant 0.0 under the same names, so both kinds of row fit one structure.
  const QString columns = QStringLiteral("SID,ProID,GUIDB,Parent,DataID,Code,Name,Unit,OriDERGF,JQRGFXS,TZQRGFXS,%1,JCHJ,%2,'' as remark");
  const QString plain = columns.arg(QStringLiteral("UpTCMoney"), QStringLiteral("LJTCMoney"));
  db::Query shape, items, children;
  // The condition 1=0 yields no rows; the query is opened only for its columns, which
  // CopyStructure takes over.
  OpenProjectQuery(&shape, QStringLiteral("Select %1 From ProgreRGFTC Where 1=0").arg(plain));
  OpenProjectQuery(&items, QStringLiteral("Select %1 From ProgreRGFTC Where %2 And IsType=0 Order By SID").arg(plain, PeriodWhere()));
  OpenProjectQuery(&children, QStringLiteral("Select %1 From ProgreRGFTC Where %2 And IsType=1 Order By SID")
                                  .arg(columns.arg(QStringLiteral("0.0 as UpTCMoney"), QStringLiteral("0.0 as LJTCMoney")), PeriodWhere()));
  auto table = std::make_unique<db::MemTable>();
  table->CopyStructure(shape);
  table->CreateDataSet();
  // The children of each item, by owner and parent key, in their own order.
  QHash<QPair<QString, QString>, QList<db::Bookmark>> childrenOf;
  // Reads the rows by index and keeps bookmarks, so the grouping needs no cursor movement. The key
  // holds GUIDB as well as Parent, because a DataID may occur again under another owner.
  for (int r = 0; r < children.RecordCount(); ++r) {
    const QString guidb = children.RowValue(r, children.FieldIndex(QStringLiteral("GUIDB"))).toString();
    const QString parent = children.RowValue(r, children.FieldIndex(QStringLiteral("Parent"))).toString();
    childrenOf[{guidb, parent}].append(children.RowBookmark(r));
  }
  // Copies by field name and leaves the new record unposted, so that the caller can still change
  // fields; the caller must post it.
  const auto copy = [&table](const db::DataSet& from) {
    table->Append();
    for (int i = 0; i < from.FieldCount(); ++i)
      if (db::Field* to = table->FindField(from.Fields(i).FieldName())) to->SetValue(from.Fields(i).Value());
  };
  for (items.First(); !items.Eof(); items.Next()) {
    copy(items);
    table->Post();
    // An item without children gets an empty list and stands alone. An item with DataID 001 takes
    // the children of the same GUIDB whose Parent is 001.
    for (db::Bookmark child : childrenOf.value({Text(items, "GUIDB"), Text(items, "DataID")})) {
      children.GotoBookmark(child);
      copy(children);
      // Child rows are marked with ProID -1 and lose their tree keys, so in the result only items
      // carry a DataID.
      table->FieldByName(QStringLiteral("ProID")).SetValue(-1);
      table->FieldByName(QStringLiteral("Parent")).SetValue(QString());
      table->FieldByName(QStringLiteral("DataID")).SetValue(QString());
      table->Post();
    }
  }
  table->First();
  return table;
}

void TReportModule_Jdzf::QueryLabourAdjust(TReportInfo& entry) {
  const std::unique_ptr<db::MemTable> table = LabourAdjustTable();
  entry.IndentNames = false;
  entry.SetDataSet(table.get());
}

void TReportModule_Jdzf::BuildFeeTotals(TReportInfo& entry) {
  const QString bills = BillItemTable();
  const QString where = PeriodWhere();
  // Makes one summary line. The inner IFNULL counts a null amount as zero, the outer one covers a
  // sum over no rows, which SQL returns as null. The columns must stay the same in number and
  // order as in the hand-written lines, as all are joined by UNION ALL.
  const auto row = [&](int sid, const char* name, const QString& table, const char* sb, const char* sd, const QString& extra) {
    // The difference is taken from the sums' texts below, exactly.
    return QStringLiteral("Select %1 as SID,'%2' as uName,IFNULL(SUM(IFNULL(%3,0.0)),0.0) as sbMoney,IFNULL(SUM(IFNULL(%4,0.0)),0.0) "
                          "as sdMoney,0.0 as sjMoney,'' as remark From %5 Where %6%7")
        .arg(sid)
        .arg(QString::fromUtf8(name), QString::fromLatin1(sb), QString::fromLatin1(sd), table, where, extra);
  };
  QStringList parts;
  // A contract without its partition has no bill items: an empty sum.
  parts << (bills.isEmpty() ? QStringLiteral("Select 1 as SID,'一、分部分项工程费用' as uName,0.0 as sbMoney,0.0 as sdMoney,0.0 as "
                                             "sjMoney,'' as remark")
                            : row(1, "一、分部分项工程费用", bills, "SBMoney", "SDHJ", QStringLiteral(" And ProID=1")));
  parts << row(2, "二、措施费用", QStringLiteral("ProgreHTNCSXM"), "SBMoney", "SDHJ", QStringLiteral(" And ProID=1"));
  parts << row(3, "三、核定规费", QStringLiteral("ProgreHTNFYHZ"), "sbMoney", "sdMoney", QStringLiteral(" And Name='规费'"));
  parts << row(4, "四、税金", QStringLiteral("ProgreHTNFYHZ"), "sbMoney", "sdMoney",
               QStringLiteral(" And (Name='销项增值税额' or Name='税金')"));
  // No extra condition here: all rows of the contract period in ProgreHTW count, whatever their
  // ProID.
  parts << row(5, "五、变更分部分项工程项目费用", QStringLiteral("ProgreHTW"), "sbMoney", "sdMoney", QString());
  // Adjustments have no declared amount, so the whole approved sum becomes the difference. They
  // come from FYHZ: type 2 at level 0 is the fee type of the labour tree, type 5 at level 1 that
  // of the material classes.
  parts << QStringLiteral("Select 6 as SID,'六、合同约定调差' as uName,0.0 as sbMoney,X as sdMoney,0.0 as sjMoney,'' as remark From "
                          "(Select IFNULL(SUM(SDMoney),0.0) as X From FYHZ Where %1 And ((IsType=2 And Level=0) or (IsType=5 And "
                          "Level=1)))")
               .arg(where);
  db::Query query;
  OpenProjectQuery(&query, parts.join(QStringLiteral(" UNION ALL ")));
  auto table = std::make_unique<db::MemTable>();
  table->AddFieldDef(QStringLiteral("SID"), db::FieldType::Integer);
  table->AddFieldDef(QStringLiteral("uName"), db::FieldType::Text, 100);
  for (const char* name : {"sbMoney", "sdMoney", "sjMoney"}) table->AddFieldDef(QString::fromLatin1(name), db::FieldType::Float);
  table->AddFieldDef(QStringLiteral("remark"), db::FieldType::Text, 255);
  table->CreateDataSet();
  table->LoadFromDataSet(query, false);
  TDecimal sb, sd, sj;
  for (table->First(); !table->Eof(); table->Next()) {
    const TDecimal rowSb = TDecimal::FromText(Text(*table, "sbMoney"));
    const TDecimal rowSd = TDecimal::FromText(Text(*table, "sdMoney"));
    // Decimal subtraction gives 0.2 for 0.3 less 0.1, where binary floats would give
    // 0.19999999999999998. The three totals add up these same row values, so the last line agrees
    // with the lines above it.
    const TDecimal rowSj = rowSd - rowSb;
    table->Edit();
    table->FieldByName(QStringLiteral("sjMoney")).SetValue(rowSj.Value());
    table->Post();
    sb += rowSb;
    sd += rowSd;
    sj += rowSj;
  }
  // Appended after the loop; inside it, the total line would be visited and added to itself.
  table->Append();
  table->FieldByName(QStringLiteral("SID")).SetValue(7);
  table->FieldByName(QStringLiteral("uName")).SetValue(QStringLiteral("七、合计工程造价"));
  table->FieldByName(QStringLiteral("sbMoney")).SetValue(sb.Value());
  table->FieldByName(QStringLiteral("sdMoney")).SetValue(sd.Value());
  table->FieldByName(QStringLiteral("sjMoney")).SetValue(sj.Value());
  table->FieldByName(QStringLiteral("remark")).SetValue(QString());
  table->Post();
  table->First();
  entry.SetDataSet(table.get());
}
