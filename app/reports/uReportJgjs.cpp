/*
 * Writes the SQL for completion-settlement reports and prepares runs of them. LoadJGJSSelection
 * fills the unit and material trees for a contract and gives each unit node its keys in the bill
 * tree and the labour tree. PrepareJGJSBatch crosses ticked reports with ticked nodes and adds one
 * run entry per pair, while PrepareJGJSCurrent fills the centre's current entry from the focused
 * node. Both choose the statement builder by the report's kind, 7 to 12, and read the contract
 * from ScopeKey after their check has passed. The builders store the text in the entry they are
 * given as well as returning it.
 */
#include "app/reports/uReportJgjs.h"

#include "app/reports/uReportCentre.h"
#include "app/reports/uReportDataTools.h"
#include "app/reports/uReportRun.h"
#include "app/reports/uTreePositions.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uShowMessage.h"

#include <QHash>

namespace {

constexpr int kWarning = 4;

// Shows the text and returns false in every case, so a preparation can warn and stop with one
// return statement.
bool Refuse(const QString& text, int kind) {
  ShowMessageBox(text, kind);
  return false;
}

const QString kUnitMissing = QStringLiteral("要生成【结算清单】和【人工费调差】类型的报表，必须有对应的单位工程！");

QString Text(const db::DataSet& data, const char* field) { return RowText(data, QString::fromLatin1(field)); }

// The settlement tree's columns of a bill or labour summary (CJZLeve only for the bill).
QString TreeColumns(bool withLevel) {
  QStringList columns{QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QStringLiteral("GUIDC"), QStringLiteral("GUIDD"),
                      QStringLiteral("GUIDE"), QStringLiteral("Parent"), QStringLiteral("DataID")};
  if (withLevel) columns << QStringLiteral("CJZLeve");
  columns << QStringLiteral("Level") << QStringLiteral("SonCount") << QStringLiteral("SonAll") << QStringLiteral("IsType")
          << QStringLiteral("OrderIndex") << QStringLiteral("OrderA") << QStringLiteral("OrderList")
          << QStringLiteral("ColorID") << QStringLiteral("UpdateB") << QStringLiteral("Code") << QStringLiteral("Name");
  // The table name is needed on every column because the statements join FYHZ, which has GUIDA,
  // GUIDB and GUIDC of its own; a bare GUIDA would be ambiguous.
  for (QString& c : columns) c.prepend(QStringLiteral("FinishWork_ChildTree."));
  return columns.join(u',');
}

const QString kFeeColumns = QStringLiteral("FYHZ.SDMoney,FYHZ.SBMoney,FYHZ.LJMoney,FYHZ.SYMoney,FYHZ.HTMoney");

// The summary of a node and everything below it in the contract's settlement tree of a kind
// (3 bill, 4 labour adjustment); deleted nodes stay out, as in every other statement.
QString SummaryStatement(int isType, const QString& contract, const QString& dataId) {
  // The root key is queried now and written into the statement as a literal, so the text stays
  // bound to the settlement tree that exists when it is built.
  const QString root = FirstValue(QStringLiteral(" Select GUIDA From FinishWork_Tree Where IsDel>=0 And IsType=%1 And GUIDE=%2")
                                      .arg(QString::number(isType), SqlText(contract)));
  // The conditions on FYHZ belong to the join and not to Where: a node without a summary row stays
  // in the result with null amounts. The subtree is found by prefix, so DataID 0102 takes 0102
  // itself and 010203 but not 0103.
  return QStringLiteral(
             "Select %1,%2 From FinishWork_ChildTree LEFT JOIN FYHZ ON FYHZ.GUIDA=FinishWork_ChildTree.GUIDA And "
             "FYHZ.IsType=%3 And FYHZ.GUIDB=%4 Where FinishWork_ChildTree.IsDel>=0 And FinishWork_ChildTree.GUIDB=%4 And "
             "FinishWork_ChildTree.DataID LIKE %5")
      .arg(TreeColumns(isType == 3), kFeeColumns, QString::number(isType), SqlText(root), SqlText(dataId + u'%'));
}

// The bill rows of the contract's settlement of a row kind, joined to the contract's bill by the
// condition on the bill (the whole contract or one unit, a column compared with a value) and
// narrowed by the rows' own condition. The "+" before the bill's column keeps SQLite from reading
// every bill row of the contract for each settled row: it looks the row up by its key instead.
// The settlement window reads its measure sheets from the bill, so a settled measure whose bill
// row is gone is no part of a measure report; its itemised works keep such a row, and so does
// their report.
QString BillStatement(FReportQueryDicType key, const QString& billCondition, const QString& rowCondition) {
  const QString table = key == DicJGJS_FBFX ? QStringLiteral("FinishWork_JSFBFX") : QStringLiteral("FinishWork_JSCSXM");
  const QString bill = key == DicJGJS_FBFX   ? QStringLiteral("CJZDWFBFX")
                       : key == DicJGJS_DJCS ? QStringLiteral("CJZDWDJCSXM")
                                             : QStringLiteral("CJZDWZJCSXM");
  // A measure's XMTZ is turned from null into an empty text. The function call needs the alias, or
  // the column would lose the name that readers look for.
  const QString xmtz = key == DicJGJS_FBFX ? QStringLiteral("%1.XMTZ").arg(bill)
                                           : QStringLiteral("IFNULL(%1.XMTZ,'') AS XMTZ").arg(bill);
  // Both extra conditions begin with a blank and And, since they are glued directly behind the
  // ProID bracket; for bill items both are empty.
  const QString kind = key == DicJGJS_DJCS   ? QStringLiteral(" And %1.IsType=1").arg(table)
                       : key == DicJGJS_ZJCS ? QStringLiteral(" And %1.IsType=0").arg(table)
                                             : QString();
  const QString billRow = key == DicJGJS_FBFX ? QString() : QStringLiteral(" And %1.GUIDA=%2.GUIDC").arg(bill, table);
  // The plus sign is put directly before billCondition, which must therefore start with a bare
  // column name: GUIDD='x' becomes +GUIDD='x'. It is evaluated inside the inner select, where the
  // bill is the sole table. The rowCondition works outside, where both tables have a GUIDE, and
  // must carry the table name. All markers are filled in one call, so a percent sign within a
  // value is not taken for a marker.
  return QStringLiteral(
             "Select %1.QBGCL AS QBGCL,%2,%3.* From %3 LEFT JOIN (Select * From %1 Where ProID>=0 And GUIDD<>'' And "
             "+%4) %1 ON %1.GUIDA=%3.GUIDC Where %3.IsDel=0 And %5 And (%3.ProID=0 or %3.ProID=1)%6 Order By "
             "%3.DataID,%3.Parent,%3.SID")
      .arg(bill, xmtz, table, billCondition, rowCondition, kind + billRow);
}

// A key that is neither of the first two gets the total-price name, so callers have to rule out
// foreign keys first, as JgjsCacheStatement does.
QString CacheName(FReportQueryDicType key) {
  return key == DicJGJS_FBFX   ? QStringLiteral("竣工结算_结算清单分部分项")
         : key == DicJGJS_DJCS ? QStringLiteral("竣工结算_结算清单措施项目")
                               : QStringLiteral("竣工结算_结算清单总价措施");
}

bool HasRows(const db::DataSet& data) { return data.Active() && !data.IsEmpty(); }

// The statement of a report of kind 7, 8 or 12.
QString ContractStatement(TReportInfo& entry, const QString& contract) {
  // Kinds other than 7 and 8 end in the summary branch; both preparations call this for 7, 8 and
  // 12 alone.
  if (entry.Level == 7) return JgjsNotesStatement(entry, contract);
  if (entry.Level == 8) return JgjsContractTableStatement(entry, contract);
  return JgjsOtherSummaryStatement(entry, contract);
}

// The statement of a bill or labour report about the tree's current node of a level.
QString NodeStatement(TReportInfo& entry, db::DataSet& tree, int level, const QString& contract) {
  // Two levels meet here: entry.Level is the report's kind, 9 for bill and otherwise labour, while
  // level is the depth of the tree node. Above the unit a node is summed up through its DataID
  // prefix; a unit is read through its partner key in the tree of that kind, since the loaded tree
  // may be the other one.
  if (level < 3)
    return entry.Level == 9 ? JgjsBillSummaryStatement(entry, contract, Text(tree, "DataID"))
                            : JgjsLabourSummaryStatement(entry, contract, Text(tree, "DataID"));
  return entry.Level == 9 ? JgjsUnitBillStatement(entry, contract, Text(tree, "GUIDC"), Text(tree, "HTNGUIDA"))
                          : JgjsUnitLabourStatement(entry, Text(tree, "GUIDC"), Text(tree, "RGFGUIDA"));
}

}  // namespace

// The keys are compared as whole texts, and a key not listed counts as a unit report.
// 竣工结算_人工费调差_单项工程汇总, for example, gives 2, and 竣工结算_人工费调差 gives 3.
int JgjsReportLevel(const QString& key) {
  if (key == u"竣工结算_结算清单工程项目费用汇总" || key == u"竣工结算_人工费调差_工程项目汇总") return 1;
  if (key == u"竣工结算_结算清单单项工程费用汇总" || key == u"竣工结算_人工费调差_单项工程汇总") return 2;
  return 3;
}

QString JgjsCacheStatement(FReportQueryDicType key, const QString& contract) {
  if (key != DicJGJS_FBFX && key != DicJGJS_DJCS && key != DicJGJS_ZJCS) return {};
  const QString table = key == DicJGJS_FBFX ? QStringLiteral("FinishWork_JSFBFX") : QStringLiteral("FinishWork_JSCSXM");
  const QString c = SqlText(contract);
  // The contract is matched twice, as GUIDD in the bill and as GUIDE in the settled rows. The
  // result covers all units of the contract; JgjsUnitBillStatement sets the filter that cuts one
  // unit out of it.
  return QStringLiteral("---------%1---------\n").arg(CacheName(key)) +
         BillStatement(key, QStringLiteral("GUIDD=") + c, table + QStringLiteral(".GUIDE=") + c) +
         QStringLiteral("\n-----------------------------------------");
}

// ---- statements ----

QString JgjsNotesStatement(TReportInfo& entry, const QString& contract) {
  // Deleted BZSM rows are removed inside the joined select. With that test in the outer Where, a
  // GCSM row without a live partner would vanish, whereas here it stays with a null BZSM.
  entry.Statement = QStringLiteral(
                        "Select FinishWork_BZSM.Content as BZSM,FinishWork_GCSM.* from FinishWork_GCSM LEFT JOIN (Select "
                        "* from FinishWork_BZSM Where IsDel>=0)FinishWork_BZSM ON "
                        "FinishWork_BZSM.GUIDB=FinishWork_GCSM.GUIDB WHERE FinishWork_GCSM.IsDel>=0 And "
                        "FinishWork_GCSM.GUIDE=") +
                    SqlText(contract);
  return entry.Statement;
}

QString JgjsContractTableStatement(TReportInfo& entry, const QString& contract) {
  const QString table = ProjectTable(entry.ReportTable);
  // Without a table name the entry gets an empty statement, which also wipes any text it held
  // before.
  entry.Statement = table.isEmpty() ? QString()
                                    : QStringLiteral("Select * from %1 Where IsDel>=0 And GUIDE=%2").arg(table, SqlText(contract));
  return entry.Statement;
}

QString JgjsBillSummaryStatement(TReportInfo& entry, const QString& contract, const QString& dataId) {
  entry.Statement = SummaryStatement(3, contract, dataId);
  return entry.Statement;
}

QString JgjsLabourSummaryStatement(TReportInfo& entry, const QString& contract, const QString& dataId) {
  entry.Statement = SummaryStatement(4, contract, dataId);
  return entry.Statement;
}

// Three data-source keys lead to BillStatement and can be served from the query cache; other keys
// read the entry's own table by the node's bill key. The entry is written only after the whole
// text is built, so an exception or an unknown table before that leaves its former statement in
// place.
QString JgjsUnitBillStatement(TReportInfo& entry, const QString& contract, const QString& unitGuidc,
                              const QString& htnGuida) {
  try {
    const QString key = entry.ReportIniKeyNode;
    FReportQueryDicType cacheKey = DicNull;
    if (key == u"竣工结算_结算清单分部分项") cacheKey = DicJGJS_FBFX;
    else if (key == u"竣工结算_结算清单_单价措施") cacheKey = DicJGJS_DJCS;
    else if (key == u"竣工结算_结算清单_总价措施") cacheKey = DicJGJS_ZJCS;
    QString statement;
    if (cacheKey != DicNull) {
      const QString table = cacheKey == DicJGJS_FBFX ? QStringLiteral("FinishWork_JSFBFX") : QStringLiteral("FinishWork_JSCSXM");
      // The two keys narrow different sides: unitGuidc limits the bill rows before the join,
      // htnGuida limits the settled rows to the unit's node in the bill tree.
      statement = BillStatement(cacheKey, QStringLiteral("GUIDE=") + SqlText(unitGuidc),
                                QStringLiteral("%1.GUIDE=%2 And %1.GUIDB=%3").arg(table, SqlText(contract), SqlText(htnGuida)));
    } else {
      const QString table = ProjectTable(entry.ReportTable);
      if (table.isEmpty()) return entry.Statement;
      statement = QStringLiteral("Select * From %1 Where IsDel>=0 And GUIDB=%2").arg(table, SqlText(htnGuida));
      if (key == u"竣工结算_结算清单单位工程费用汇总") statement += QStringLiteral(" Order By Code");
    }
    entry.Statement = statement;
    // The filter repeats the row condition of the statement, GUIDB for the unit's node and GUIDE
    // for the contract, so the cached rows of the contract shrink to those of this unit. It must
    // change along with the condition above. FilterLiteral does the quoting, as this is a dataset
    // filter and not SQL.
    if (cacheKey != DicNull) {
      entry.CacheKey = cacheKey;
      entry.CacheFilter = QStringLiteral(" GUIDB=%1 And GUIDE=%2").arg(FilterLiteral(htnGuida), FilterLiteral(contract));
      entry.CacheScope = contract;
    }
  } catch (const std::exception&) {
  }
  return entry.Statement;
}

QString JgjsUnitLabourStatement(TReportInfo& entry, const QString& unitGuidc, const QString& rgfGuida) {
  const QString table = ProjectTable(entry.ReportTable);
  if (table.isEmpty()) {
    entry.Statement.clear();
    return entry.Statement;
  }
  // The labour sheet lists the unit's bill items with their labour rows: a labour row (or a stage
  // of it) whose bill item is gone is not on it, nor in its report.
  const QString billItems =
      entry.ReportIniKeyNode == u"竣工结算_人工费调差"
          ? QStringLiteral(" And GUIDC In (Select GUIDA From CJZDWFBFX Where ProID=1 And GUIDD<>'' And GUIDE=%1)").arg(SqlText(unitGuidc))
          : QString();
  // The bill item condition brings its own leading And, so %3 follows %2 without a gap and may be
  // empty. Keys other than the plain labour sheet are read without it.
  entry.Statement = QStringLiteral("Select * from %1 Where IsDel>=0 And GUIDB=%2%3 Order by DataID,Parent")
                        .arg(table, SqlText(rgfGuida), billItems);
  return entry.Statement;
}

QString JgjsMaterialStatement(TReportInfo& entry, db::DataSet& tree) {
  if (entry.ReportIniKeyNode != u"竣工结算_材料费调差_材料分类汇总") {
    // A deleted adjustment row is no part of the report.
    const QString table = ProjectTable(entry.ReportTable);
    entry.Statement = table.isEmpty() ? QString()
                                      : QStringLiteral("Select * From %1 Where IsDel>=0 And GUIDB=%2 Order by DataID")
                                            .arg(table, SqlText(Text(tree, "GUIDA")));
    return entry.Statement;
  }
  // The lines below drop the tree's filter and move its row, and callers are in the middle of a
  // walk over that tree, so the guard puts the view back on return.
  TKeptView keep(tree);
  // Both keys are read before the filter goes, because FilterFirst leaves the tree on its first
  // row.
  const QString classes = Text(tree, "GUIDC");
  const QString contract = Text(tree, "GUIDE");
  // With no filter the first row is the top of the tree, and its DataID becomes the prefix. The
  // summary thus covers the tree from there down, whichever class is current.
  FilterFirst(tree, QString());
  const QString root = Text(tree, "DataID");
  // Unlike SummaryStatement, this one ties nodes and summary rows to the tree through GUIDC, with
  // type 6 in FYHZ.
  entry.Statement = QStringLiteral(
                        "Select %1,%2 From FinishWork_ChildTree LEFT JOIN FYHZ ON FYHZ.GUIDA=FinishWork_ChildTree.GUIDA "
                        "And FYHZ.IsType=6 And FYHZ.GUIDC=%3 Where FinishWork_ChildTree.GUIDE=%4 And "
                        "FinishWork_ChildTree.IsDel>=0 And FinishWork_ChildTree.GUIDC=%3 And FinishWork_ChildTree.DataID "
                        "LIKE %5 Order By FinishWork_ChildTree.DataID")
                        .arg(TreeColumns(true), kFeeColumns, SqlText(classes), SqlText(contract), SqlText(root + u'%'));
  return entry.Statement;
}

QString JgjsOtherSummaryStatement(TReportInfo& entry, const QString& contract) {
  try {
    const QString key = entry.ReportIniKeyNode;
    // The key selects the type of the tree whose summary is read, 竣工结算_变更汇总 for instance type 7.
    // Zero is not a tree type here but the mark for no match.
    const int isType = key == u"竣工结算_签证汇总"   ? 6
                       : key == u"竣工结算_变更汇总" ? 7
                       : key == u"竣工结算_索赔汇总" ? 8
                       : key == u"竣工结算_其他汇总" ? 9
                                                     : 0;
    // Another key names no summary: its table is read by contract, as a contract table is.
    if (isType == 0) return JgjsContractTableStatement(entry, contract);
    const QString c = SqlText(contract);
    // If the contract has no tree of that type, the inner select yields null, the comparison is
    // not true for any row and the report comes out empty instead of failing.
    entry.Statement = QStringLiteral("Select * From FinishWork_QTHZ Where IsDel>=0 And GUIDE=%1 And GUIDB= (Select GUIDA "
                                     "From FinishWork_Tree Where IsDel>=0 And IsType=%2 And GUIDE=%1) ")
                          .arg(c, QString::number(isType));
  } catch (const std::exception&) {
  }
  return entry.Statement;
}

// ---- selection ----

void LoadJGJSSelection(const QString& contract) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  db::Query& units = c->UnitTree[1];
  db::Query& materials = c->MaterialTree[1];
  const QString key = SqlText(contract);
  {
    // Linked controls stay off while the trees are opened and the cursor jumps about. The block
    // ends before TellTreeLoaded, so they are on again when the trees are announced.
    db::ControlsDisabled offUnits(units), offMaterials(materials);
    // Both partner columns start as copies of the node's own GUIDA, which is the value that
    // remains where no partner is found.
    const QString tree = QStringLiteral(
        "Select 0 as IsSel, IsDrf, IsDel, GUIDA, GUIDA AS HTNGUIDA, GUIDA AS RGFGUIDA, GUIDB, GUIDC, GUIDD, GUIDE, NAME, "
        "CJZLEVE as Level, PARENT, DATAID, SONCOUNT From FinishWork_ChildTree Where IsDel>=0 And GUIDB = (Select GUIDA "
        "From FinishWork_Tree WHERE IsDel>=0 And IsType=%1 AND GUIDE=%2)");
    AddDataTypeMapRules(units);
    OpenProjectQueryUnchecked(&units, tree.arg(QStringLiteral("3"), key));
    // The labour tree stands in when the contract has no bill nodes, so reports on labour can
    // still be chosen.
    if (units.IsEmpty()) OpenProjectQueryUnchecked(&units, tree.arg(QStringLiteral("4"), key));
    // DataID is the link between the two trees, as their GUIDA values differ. Should a DataID
    // occur twice, the later row replaces the earlier one and alone receives the partner.
    QHash<QString, db::Bookmark> byDataId;
    for (int r = 0; r < units.RecordCount(); ++r)
      byDataId.insert(units.RowValue(r, units.FieldIndex(QStringLiteral("DataID"))).toString(), units.RowBookmark(r));
    // Each node's partner in the bill tree and in the labour tree; a node without one keeps its own key.
    for (const auto& [isType, field] : {std::pair{3, "HTNGUIDA"}, std::pair{4, "RGFGUIDA"}}) {
      db::Query partners;
      // Suppose DataID 0101 has key b1 in the bill tree and r1 in the labour tree: the first pass
      // writes b1 to HTNGUIDA, the second r1 to RGFGUIDA. For the tree that was loaded the pass
      // finds the node itself.
      OpenProjectQueryUnchecked(&partners, QStringLiteral("Select GUIDA,DataID From FinishWork_ChildTree Where IsDel>=0 And "
                                                          "GUIDB = (Select GUIDA From FinishWork_Tree WHERE IsDel>=0 And "
                                                          "IsType=%1 AND GUIDE=%2)")
                                               .arg(QString::number(isType), key));
      for (partners.First(); !partners.Eof(); partners.Next()) {
        const auto found = byDataId.constFind(Text(partners, "DataID"));
        // A partner whose DataID is not in the loaded tree is skipped; no node is added for it.
        if (found == byDataId.constEnd() || !units.GotoBookmark(*found)) continue;
        units.Edit();
        units.FieldByName(QString::fromLatin1(field)).SetValue(Text(partners, "GUIDA"));
        units.Post();
      }
    }
    // The edits leave the cursor on the last node matched, so it is set back to the top.
    units.First();
    AddDataTypeMapRules(materials);
    OpenProjectQueryUnchecked(&materials, QStringLiteral(
        "Select 0 as IsSel, IsDel, IsDrf, GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, NAME, CJZLEVE as Level, PARENT, DATAID, "
        "SONCOUNT From FinishWork_ChildTree Where IsDel>=0 And GUIDC = (Select GUIDA From FinishWork_Tree WHERE IsDel>=0 "
        "And IsType=5 AND GUIDE=%1)").arg(key));
  }
  TellTreeLoaded(units);
  TellTreeLoaded(materials);
}

// ---- preparations ----

bool PrepareJGJSBatch(TReportRunHost& host) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(2);
  db::Query& units = c->UnitTree[1];
  db::Query& materials = c->MaterialTree[1];
  TReportInfo work;
  // The loops below filter and move all three datasets, and these guards also cover the return
  // after a failed check.
  TKeptView keepRows(rows), keepUnits(units), keepMaterials(materials);
  const TIndexCleared indexCleared(rows);
  if (!CheckJGJSBatch(host)) return false;
  const QString contract = c->ScopeKey;
  c->RunList.clear();
  FilterFirst(rows, QStringLiteral(" GUIDB<>'' And IsSel=1"));
  rows.SetIndexFieldNames(QStringLiteral("Level"));
  for (rows.First(); !rows.Eof(); rows.Next()) {
    FillReportInfoFromRow(work, rows);
    const int kind = work.Level;
    if (kind == 7 || kind == 8 || kind == 12) {
      // A contract-wide report has no node, hence the empty label. The entry goes in by address
      // while the statement call changes it; arguments are complete before the callee runs, so
      // AddRunEntry sees the new text.
      AddRunEntry(rows, QString(), &work, ContractStatement(work, contract));
    } else if (kind == 11) {
      // Leaves alone make reports, so a ticked class with children adds none itself. FilterFirst
      // restarts the tree for each report row, since the previous row's walk left it at its end.
      for (FilterFirst(materials, QStringLiteral(" SonCount=0 And IsSel=1")); !materials.Eof(); materials.Next()) {
        SetMaterialSysFields(materials);
        const QString statement = JgjsMaterialStatement(work, materials);
        AddRunEntry(rows, ReportSysFieldValue(QStringLiteral("材料分类全路径")), &work, statement);
      }
    } else if (kind == 9 || kind == 10) {
      const int level = JgjsReportLevel(work.ReportIniKeyNode);
      // The level decides both the label and the nodes: a report of level 2 walks the filter
      // Level=2 And IsSel=1 and is labelled with 单项工程全路径.
      const QString label = level == 1   ? QStringLiteral("工程项目")
                            : level == 2 ? QStringLiteral("单项工程全路径")
                                         : QStringLiteral("单位工程全路径");
      for (FilterFirst(units, QStringLiteral(" Level=%1 And IsSel=1").arg(level)); !units.Eof(); units.Next()) {
        // The system fields must be set for this node before the label is read from them, or the
        // entry would bear the path of the node before it.
        SetUnitNodeSysFields(units, level);
        const QString statement = NodeStatement(work, units, level, contract);
        AddRunEntry(rows, ReportSysFieldValue(label), &work, statement);
      }
    }
  }
  return true;
}

bool PrepareJGJSCurrent(TReportRunHost& host) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(2);
  db::Query& units = c->UnitTree[1];
  db::Query& materials = c->MaterialTree[1];
  // The report list needs no guard here because its row is read but not moved.
  TKeptView keepUnits(units), keepMaterials(materials);
  // The report row, the contract, a material tree of two rows or more and a unit-project tree
  // with rows (CheckJGJSCurrent's table).
  if (!CheckJGJSCurrent(host)) return false;
  // The pointer is followed only after the check, and the builders write through this reference
  // straight into the centre's entry; no run list is involved.
  TReportInfo& entry = *c->CurrentReport;
  const QString contract = c->ScopeKey;
  const int kind = RowText(rows, QStringLiteral("Level")).toInt();
  if (kind >= 7 && kind <= 12) {
    // An empty tree has no current node to take the fields from, so each tree is tested first.
    if (HasRows(materials)) SetMaterialSysFields(materials);
    if (HasRows(units)) SetUnitNodeSysFields(units, 3);
  }
  if (kind == 7 || kind == 8 || kind == 12) {
    ContractStatement(entry, contract);
  } else if (kind == 11) {
    // A report is about a leaf class, so a focused class with children is replaced by the first
    // leaf below it. The new focus is stored in the guard, which would otherwise jump back to the
    // parent.
    if (materials.RecNo() >= 1 && materials.FieldByName(QStringLiteral("SonCount")).AsInteger() > 0) DescendToFirstLeaf(materials);
    JgjsMaterialStatement(entry, materials);
    keepMaterials.Focus() = Text(materials, "GUIDA");
  } else if (kind == 9 || kind == 10) {
    const int level = JgjsReportLevel(entry.ReportIniKeyNode);
    // A focused project stays itself for a report about a project.
    if (level != 1 || Text(units, "Level") != u"1") PositionAtLevel(units, level);
    if (level < 3) {
      NodeStatement(entry, units, level, contract);
    } else {
      // The partner is tested for the kind at hand, bill or labour. An empty key stops the run
      // with a message before a statement is built, and the focus kept by the guard stays as it
      // was.
      const QString partner = Text(units, kind == 9 ? "HTNGUIDA" : "RGFGUIDA");
      if (partner.isEmpty()) return Refuse(kUnitMissing, kWarning);
      NodeStatement(entry, units, level, contract);
    }
    // The tree keeps its focus on the node used.
    keepUnits.Focus() = Text(units, "GUIDA");
  }
  // A kind outside 7 to 12 matches no branch and passes with its entry unchanged.
  return true;
}
