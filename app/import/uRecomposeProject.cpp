#include "app/import/uRecomposeProject.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <optional>

#include "app/import/uCellTexts.h"
#include "app/import/uGCFXWriter.h"
#include "app/import/uPricingTools.h"
#include "app/import/uReturnedFiles.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/sys/IniFile.h"

using nlohmann::ordered_json;

namespace {

std::string Utf8(const QString& text) { return text.toStdString(); }

db::Connection& Db() { return dmData().ConJS; }

// Rows of a query as maps of column name to text, keyed by one column.
struct Rows {
  std::vector<QHash<QString, QString>> list;
  QHash<QString, int> byKey;
  const QHash<QString, QString>* Find(const QString& key) const {
    const auto found = byKey.constFind(key);
    return found == byKey.constEnd() ? nullptr : &list[size_t(*found)];
  }
};

Rows ReadRows(const QString& sql, const db::Params& params, const QString& keyColumn) {
  Rows rows;
  db::Query query(&Db());
  query.SetSQL(sql);
  for (const auto& [name, value] : params) query.SetParam(name, value);
  query.Open();
  QStringList names;
  for (const db::FieldDef& def : query.FieldDefs()) names << def.name;
  for (query.First(); !query.Eof(); query.Next()) {
    QHash<QString, QString> row;
    for (const QString& name : names) row.insert(name, query.FieldByName(name).AsString());
    if (!keyColumn.isEmpty() && !rows.byKey.contains(row.value(keyColumn))) rows.byKey.insert(row.value(keyColumn), int(rows.list.size()));
    rows.list.push_back(std::move(row));
  }
  return rows;
}

double Num(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : 0;
}

QString Plain(double value) { return rtl::FloatToStr(value); }
QString Amount(double value) {
  QString text;
  RoundTextByFormat3(text, value);
  return text;
}
QString Quantity(double value) {
  QString text;
  RoundTextByFormat1(text, value);
  return text;
}

ordered_json ParseStoredRow(const QString& text) {
  if (text.isEmpty()) return ordered_json::object();
  try {
    ordered_json parsed = ordered_json::parse(text.toStdString());
    return parsed.is_object() ? parsed : ordered_json::object();
  } catch (const std::exception&) {
    return ordered_json::object();
  }
}

// The cells of one row, each field number once, in the order they are added.
class RowCells {
 public:
  RowCells(int billFileKind, const ordered_json& stored) : kind_(billFileKind), stored_(stored) {}
  // A text of its own, or (none) the stored cell's.
  void Add(int field, const std::optional<QString>& text = std::nullopt) {
    if (seen_.contains(field)) return;
    seen_.insert(field);
    ordered_json cell;
    cell["FieldBh"] = field;
    const ordered_json* item = nullptr;
    const QString storedText = JsonCellText(stored_, field, &item);
    QString value = text ? *text : (kind_ == 2 ? storedText : QString());
    if (value == QLatin1String("0")) value.clear();
    cell["CellText"] = Utf8(value);
    if (kind_ == 2 && item != nullptr && item->is_object() && item->contains("Notes") && (*item)["Notes"].is_string())
      cell["Notes"] = (*item)["Notes"];
    else
      cell["Notes"] = nullptr;
    cells_.push_back(std::move(cell));
  }
  void AddStored(std::initializer_list<int> fields) {
    for (int field : fields) Add(field);
  }
  ordered_json Take() { return std::move(cells_); }

 private:
  int kind_;
  const ordered_json& stored_;
  QSet<int> seen_;
  ordered_json cells_ = ordered_json::array();
};

// What a row hands down to the rows below it.
struct Basis {
  int rowNo = -1;
  bool has = false;
  double O = 0, N = 0, Q = 0;
  ordered_json stored;
};

struct BillTexts {
  const QHash<QString, QString>& row;
  QString operator()(const char* column) const { return row.value(QLatin1String(column)); }
  double Times(const char* column, double q) const { return Num(row.value(QLatin1String(column))) * q; }
};

QString PackedTotals(const QString& leading, const BillTexts& b, double q, double directCost) {
  return leading + QStringLiteral("|jjb_dehj") + Amount(b.Times("DEDJ", q)) + QStringLiteral("jjb_zjfhj") +
         Amount(directCost) + QStringLiteral("jjb_hj") + Amount(b.Times("ZHDJ", q)) + QStringLiteral("jjb_zhfhj") +
         Amount(b.Times("ZHFDJ", q)) + QStringLiteral("jjb_rghj") + Amount(b.Times("RGF", q)) +
         QStringLiteral("jjb_clhj") + Amount(b.Times("CLF", q)) + QStringLiteral("jjb_jxhj") + Amount(b.Times("JXF", q));
}

QString RowMark(int rowNo, double value) { return QString::number(rowNo + 1) + QLatin1Char('`') + Plain(value); }

// The money cells of a bill item or quota scaled to Q.
void AddScaledMoney(RowCells& cells, const BillTexts& b, double q, double directCost) {
  cells.Add(2004, Amount(b.Times("ZHDJ", q)));
  cells.Add(2008, Amount(b.Times("RGF", q)));
  cells.Add(2010, Amount(b.Times("CLF", q)));
  cells.Add(2012, Amount(b.Times("JXF", q)));
  cells.Add(2006, Amount(b.Times("ZHFDJ", q)));
  cells.Add(2007, Amount(b.Times("DERGF", q)));
  cells.Add(2003, Amount(directCost));
  cells.Add(2002, Amount(b.Times("DEDJ", q)));
  cells.Add(2009, Amount(b.Times("DECLF", q)));
  cells.Add(2011, Amount(b.Times("DEJXF", q)));
}

void AddCommonCells(RowCells& cells, const BillTexts& b, int billFileKind, bool measureGrid) {
  if (billFileKind == 2) {
    const std::pair<int, const char*> kind2[] = {{6, "DEDJ"},  {8, "ZHDJ"},  {10, "ZHFDJ"}, {11, "DERGF"},
                                                 {12, "RGF"},  {13, "DECLF"}, {14, "CLF"},  {15, "DEJXF"},
                                                 {16, "JXF"},  {28, "GZNR"}};
    for (const auto& [field, column] : kind2) cells.Add(field, b(column));
    if (!measureGrid) cells.Add(33, b("Explain"));
    cells.Add(36, b("ZGHJ"));
  }
  cells.Add(5, b("Unit"));
  cells.Add(17, b("Remarks"));
  cells.Add(30, b("XMTZ"));
  cells.AddStored({9, 20, 32, 7, 18, 22, 23, 24, 25, 26, 27, 29, 31, 34, 35});
  for (int field = 37; field <= 61; ++field) cells.Add(field);
  cells.AddStored({2005, 2014, 2015, 2016, 2017, 2018, 2019});
}

// The cell text of a stored row as a number; 0 when the row lacks it.
double StoredNumber(const ordered_json& stored, int field) {
  const ordered_json* item = nullptr;
  const QString text = JsonCellText(stored, field, &item);
  return item == nullptr ? 0 : Num(text);
}
double StoredLeading(const ordered_json& stored, int field) {
  const ordered_json* item = nullptr;
  const QString text = JsonCellText(stored, field, &item);
  return item == nullptr || text.trimmed().isEmpty() ? 0 : LeadingNumber(text);
}

ordered_json GridHead(const Rows& heads, const QString& grid, const QString& nodeKey, int level, int infoType) {
  ordered_json document;
  const QHash<QString, QString>* head = nullptr;
  for (const auto& row : heads.list)
    if (row.value(QStringLiteral("GUIDA")) == grid && row.value(QStringLiteral("GUIDB")) == nodeKey) {
      head = &row;
      break;
    }
  document["GridId"] = Utf8(grid);
  if (head != nullptr) {
    document["Level"] = head->value(QStringLiteral("GCFX_Level")).toInt();
    document["FixedRows"] = head->value(QStringLiteral("GCFX_FixedRows")).toInt();
    document["FixedCols"] = head->value(QStringLiteral("GCFX_FixedCols")).toInt();
    document["InfoType"] = head->value(QStringLiteral("GCFX_InfoType")).toInt();
    document["Content"] = Utf8(head->value(QStringLiteral("GCFX_HeadInfo")));
  } else {
    document["Level"] = level;
    document["FixedRows"] = 2;
    document["FixedCols"] = 1;
    document["InfoType"] = infoType;
    document["Content"] = "";
  }
  return document;
}

// The head of a row as the import stored it: structure, content, kind, old number, library and
// profession names, and whether the user made it.
void PutStoredRowHead(const QHash<QString, QString>& copy, ordered_json& row) {
  row["RowStructType"] = copy.value(QStringLiteral("GCFX_RowStructType")).toInt();
  row["Content"] = Utf8(copy.value(QStringLiteral("GCFX_Content")));
  row["RowType"] = copy.value(QStringLiteral("GCFX_Pt")).toInt();
  row["OldBh"] = Utf8(copy.value(QStringLiteral("GCFX_OldBh")));
  row["DbName"] = Utf8(copy.value(QStringLiteral("GCFX_DBName")));
  row["ZyName"] = Utf8(copy.value(QStringLiteral("GCFX_ZYName")));
  // The import stores user rows as -1.
  row["IsUserDefine"] = copy.value(QStringLiteral("GCFX_IsUserDefine")).toInt() != 0;
}

QString Dump(const ordered_json& document) { return QString::fromStdString(document.dump()); }

}  // namespace

void LoadProjectVersions(const QString& contractKey, TRecomposeProject& project) {
  project.ProjectType.clear();
  project.FormatVersion = QStringLiteral("0");
  project.ProjectVersion = QStringLiteral("0");
  const Rows rows = ReadRows(QStringLiteral("Select GCFX_ProjectType, GCFX_GcFileVersion, GCFX_ProjectVersion From "
                                            "GCFX_ProjectFile Where GUIDA='SysProType' And GUIDE=:c Order By SID"),
                             {{QStringLiteral("c"), contractKey}}, QString());
  if (rows.list.empty()) return;
  project.ProjectType = rows.list[0].value(QStringLiteral("GCFX_ProjectType"));
  project.FormatVersion = rows.list[0].value(QStringLiteral("GCFX_GcFileVersion"));
  project.ProjectVersion = rows.list[0].value(QStringLiteral("GCFX_ProjectVersion"));
}

void BuildGrid1003Rows(const QString& contractKey, const QString& projectGridKey, ordered_json& document) {
  ordered_json rows = ordered_json::array();
  const Rows programme = ReadRows(QStringLiteral("Select GUIDA From CJZJSCX Where GUIDD=:c Order By SID"),
                                  {{QStringLiteral("c"), contractKey}}, QString());
  const Rows stored = ReadRows(QStringLiteral("Select * From gcfx_FileData Where GUIDB=:g And GUIDE=:c Order By SID"),
                               {{QStringLiteral("g"), projectGridKey}, {QStringLiteral("c"), contractKey}},
                               QStringLiteral("GCFX_RowGUID"));
  int rowNo = 0;
  for (const auto& row : programme.list) {
    ordered_json item = ordered_json::object();
    if (const auto* copy = stored.Find(row.value(QStringLiteral("GUIDA")))) {
      PutStoredRowHead(*copy, item);
      const ordered_json cells = ParseStoredRow(copy->value(QStringLiteral("GCFX_RowData")));
      ordered_json cellInfo = ordered_json::array();
      for (int field = 0; field <= 6; ++field) {
        const ordered_json* cell = nullptr;
        const QString text = JsonCellText(cells, field, &cell);
        QString notes;
        if (cell != nullptr && cell->is_object() && cell->contains("Notes") && (*cell)["Notes"].is_string())
          notes = QString::fromStdString((*cell)["Notes"].get<std::string>());
        cellInfo.push_back({{"FieldBh", field}, {"CellText", Utf8(text)}, {"Notes", Utf8(notes)}});
      }
      item["CellInfo"] = std::move(cellInfo);
    }
    // Each row on its own row number.
    item["RowNo"] = rowNo++;
    rows.push_back(std::move(item));
  }
  document["RowInfo"] = std::move(rows);
}

void BuildBillGrid(const QString& contractKey, int billFileKind, const QString& treeRowKey, const QString& nodeKey,
                   ordered_json& document, db::DataSet& candidates, bool measureGrid) {
  ordered_json rowInfo = ordered_json::array();
  const Rows stored = ReadRows(QStringLiteral("Select * From gcfx_FileData Where GUIDB=:g And GUIDE=:c"),
                               {{QStringLiteral("g"), nodeKey}, {QStringLiteral("c"), contractKey}},
                               QStringLiteral("GCFX_RowGUID"));
  const QString table = measureGrid ? QStringLiteral("CJZDWDJCSXM") : QStringLiteral("CJZDWFBFX");
  const Rows bill = ReadRows(QStringLiteral("Select * From %1 Where GUIDE=:g And GUIDD=:c%2 Order By SID")
                                 .arg(table, billFileKind == 1 ? QStringLiteral(" And ProID=1") : QString()),
                             {{QStringLiteral("g"), nodeKey}, {QStringLiteral("c"), contractKey}}, QStringLiteral("GUIDA"));
  const int fSel = candidates.FieldIndex(QStringLiteral("IsSel")), fOwner = candidates.FieldIndex(QStringLiteral("GUIDB"));
  const int fRow = candidates.FieldIndex(QStringLiteral("GUIDC")), fSid = candidates.FieldIndex(QStringLiteral("SID"));
  const int fOver = candidates.FieldIndex(QStringLiteral("FXWGCL"));
  QHash<int, Basis> bases;  // by AutoID
  int rowNo = 0;
  for (int c = 0; c < candidates.RecordCount(); ++c) {
    if (candidates.RowValue(c, fOwner).toString() != treeRowKey || candidates.RowValue(c, fSel).toInt() != 1) continue;
    const auto* item = bill.Find(candidates.RowValue(c, fRow).toString());
    if (item == nullptr) continue;
    const QString prefix = item->value(QStringLiteral("DataID"));
    for (const auto& row : bill.list) {
      if (!row.value(QStringLiteral("DataID")).startsWith(prefix)) continue;
      const BillTexts b{row};
      const int proId = b("ProID").toInt();
      const int autoId = b("AutoID").toInt();
      const auto* copy = stored.Find(b("GUIDA"));
      const ordered_json storedRow = copy ? ParseStoredRow(copy->value(QStringLiteral("GCFX_RowData"))) : ordered_json::object();
      ordered_json out;
      if (copy != nullptr) {
        PutStoredRowHead(*copy, out);
      } else {
        out["RowStructType"] = 2;
        out["Content"] = "";
        out["RowType"] = proId == 1 ? 4 : proId == 2 ? 3 : 0;
        out["OldBh"] = "";
        out["DbName"] = "";
        out["ZyName"] = "";
        out["IsUserDefine"] = false;
      }
      out["RowNo"] = rowNo;
      out["Level"] = proId;
      Basis basis;
      basis.rowNo = rowNo;
      const Basis* parent = bases.contains(b("PID").toInt()) ? &bases[b("PID").toInt()] : nullptr;
      RowCells cells(billFileKind, storedRow);
      const double unit = b("Unit").trimmed().isEmpty() || LeadingNumber(b("Unit")) == 0 ? 1 : LeadingNumber(b("Unit"));
      if (proId == 1) {
        out["SID"] = candidates.RowValue(c, fSid).toInt();
        out["ParentRow"] = -1;
        const double q = Num(candidates.RowValue(c, fOver).toString());
        double directCost = 0;
        basis.Q = q;
        if (Num(b("GCL")) != 0) {
          basis.O = billFileKind == 1 ? Num(b("GCL")) : StoredLeading(storedRow, 2013);
          directCost = q * StoredNumber(storedRow, 7);
          basis.N = q;
          // A source quantity of 0 is no basis: nothing can be scaled from it.
          basis.has = basis.O != 0;
        }
        cells.Add(3, b("Code"));
        cells.Add(2001, candidates.RowValue(c, fOver).toString());
        cells.Add(4, b("Name"));
        if (billFileKind == 2) {
          AddScaledMoney(cells, b, q, directCost);
          cells.Add(21, RowMark(rowNo, q));
          cells.Add(19, b("XHL"));
          cells.Add(2013, PackedTotals(Amount(q / unit), b, q, directCost));
        }
      } else {
        out["SID"] = 0;
        out["ParentRow"] = parent ? parent->rowNo : -1;
        if (proId == 2) {
          basis.stored = storedRow;
          if (parent != nullptr && parent->has) {
            const double exact = StoredLeading(storedRow, 2013) / parent->O * parent->N;
            const double q = RoundByFormat1(exact);
            const double directCost = q * StoredNumber(storedRow, 7);
            basis.O = q;
            basis.N = exact;
            basis.Q = q;
            // a quota scaled to nothing still scales its resources: to nothing as well
            basis.has = true;
            cells.Add(3, b("Code"));
            cells.Add(4, b("Name"));
            cells.Add(2001, Quantity(q));
            AddScaledMoney(cells, b, q, directCost);
            cells.Add(19, b("XHL"));
            cells.Add(21, RowMark(rowNo, unit * exact));
            cells.Add(2013, PackedTotals(Amount(exact / unit), b, q, directCost));
          } else {
            basis.Q = Num(b("GCL"));
            cells.Add(3, b("Code"));
            cells.Add(4, b("Name"));
            cells.Add(2001, b("GCL"));
            cells.Add(2004, b("ZHHJ"));
            cells.Add(2008);
          }
        } else if (proId == 3) {
          const bool scaled = parent != nullptr && parent->has;
          // The resource's quantity stays exact; its money is figured on the quantity rounded.
          const double exact = scaled ? ResourceRowAmount(parent->stored, storedRow, copy ? copy->value(QStringLiteral("GCFX_ZYName")) : QString(), parent->Q)
                                      : Num(b("GCL"));
          const double q = scaled ? RoundByFormat1(exact) : exact;
          QString name = b("Name");
          if (!b("GGXH").isEmpty()) name += QLatin1Char(' ') + b("GGXH");
          cells.Add(3);
          cells.Add(4, name);
          if (scaled) {
            const QString quantity = Quantity(exact);
            cells.Add(2001, JsonCellText(storedRow, 32) == QLatin1String("-") ? QLatin1Char('[') + quantity + QLatin1Char(']') : quantity);
            cells.Add(2004, Amount(b.Times("ZHDJ", q)));
            cells.Add(2002, Amount(b.Times("DEDJ", q)));
            cells.Add(19, Quantity(parent->O != 0 ? exact / parent->O : 0));
          } else {
            cells.Add(2001);
            cells.Add(2004, b("ZHHJ"));
            cells.Add(2002, b("DEHJ"));
          }
          cells.Add(2008);
          cells.Add(2010, b("CLFHJ"));
          cells.Add(2012, b("JXFHJ"));
          cells.Add(2006, b("ZHFHJ"));
          cells.Add(2007, b("DERGFHJ"));
          if (measureGrid)
            cells.Add(2003);
          else
            cells.Add(2003, b("ZJFHJ"));
          cells.Add(2009, b("DECLFHJ"));
          cells.Add(2011, b("DEJXFHJ"));
          cells.Add(26, Plain(exact));
          cells.Add(2013, PackedTotals(Plain(exact), b, q, 0));
        }
      }
      AddCommonCells(cells, b, billFileKind, measureGrid);
      out["CellInfo"] = cells.Take();
      bases.insert(autoId, basis);
      rowInfo.push_back(std::move(out));
      ++rowNo;
    }
  }
  document["RowInfo"] = std::move(rowInfo);
}

bool BuildRecomposeProject(const TRecomposeSources& sources, TRecomposeProject& project) {
  for (db::DataSet* set : {sources.Tree, sources.Measures, sources.Bills})
    if (set == nullptr || !set->Active()) return false;
  const QString& contract = sources.ContractKey;
  project.BillFileKind = GetContractBillFileKind(contract);
  // A contract without a pricing file has nothing to rebuild from.
  if (project.BillFileKind == 0) {
    WriteLog(QStringLiteral("SaveRecomposeProject"), QStringLiteral("no pricing file: ") + contract);
    return false;
  }
  LoadProjectVersions(contract, project);
  QString taxMethod, billLibrary, quotaLibrary;
  if (project.BillFileKind == 1) {
    const sys::IniFile config(ConfigFileName);
    project.ProjectType = config.ReadString(contract, QStringLiteral("ProjectType"));
    taxMethod = config.ReadString(contract, QStringLiteral("ProjectTypeCSBF"));
    if (project.ProjectType.trimmed().isEmpty()) {
      ShowMessageBox(QStringLiteral("工程类型不能为空，请重新选择！"), 4);
      return false;
    }
    const Rows rules = ReadRows(QStringLiteral("Select Name, Content From CJZXMXX Where GUIDD=:c And "
                                               "instr(Name, '计价规则') > 0 Order By SID"),
                                {{QStringLiteral("c"), contract}}, QStringLiteral("Name"));
    if (const auto* rule = rules.Find(QStringLiteral("清单计价规则")))
      billLibrary = NormalizeBillLibraryName(rule->value(QStringLiteral("Content")));
    if (const auto* rule = rules.Find(QStringLiteral("定额计价规则")))
      quotaLibrary = NormalizeQuotaLibraryName(rule->value(QStringLiteral("Content")));
  }
  const Rows treeRows = ReadRows(QStringLiteral("Select * From CJZTree Where GUIDD=:c"), {{QStringLiteral("c"), contract}},
                                 QStringLiteral("GUIDA"));
  const Rows heads = ReadRows(QStringLiteral("Select * From GCFX_ProjectFile Where GUIDA In ('3003','1003','3004') And GUIDE=:c"),
                              {{QStringLiteral("c"), contract}}, QString());
  // The stored member is binary: it is taken as bytes, never through a text.
  const QVariant projectGrid = Db().ScalarValue(
      QStringLiteral("Select GCFX_Text From GCFX_ProjectFile Where GUIDA='1014' And GUIDE=:c Order By SID"),
      {{QStringLiteral("c"), contract}});
  db::DataSet& tree = *sources.Tree;
  db::ControlsDisabled quietTree(tree), quietMeasures(*sources.Measures), quietBills(*sources.Bills);
  const auto text = [&](int row, const char* field) {
    return tree.RowValue(row, tree.FieldIndex(QLatin1String(field))).toString();
  };
  project.Nodes.clear();
  for (int row = 0; row < tree.RecordCount(); ++row) {
    TZxgcWriteNode node;
    const int level = text(row, "CJZLeve").toInt();
    node.Node.Types = level - 1;
    node.Node.Caption = text(row, "Name");
    node.Node.GUIDA = text(row, "GUIDC");
    node.Node.GUIDB = text(row, "GUIDD");
    node.Node.SerialNumber = row + 1;
    node.Node.ZxgcExists = true;
    node.BillFileKind = project.BillFileKind;
    node.Node.XmkIndex = node.Node.DekIndex = QStringLiteral("0");
    const auto* treeRow = treeRows.Find(node.Node.GUIDA);
    if (treeRow != nullptr) {
      node.Node.Id = treeRow->value(QStringLiteral("AutoID")).toInt();
      node.Node.ParentId = treeRow->value(QStringLiteral("PID")).toInt();
      node.Node.PricingTemplate = treeRow->value(QStringLiteral("GCFX_JSMB"));
      if (project.BillFileKind == 2) {
        node.Node.XmkName = treeRow->value(QStringLiteral("GCFX_XmkName"));
        node.Node.XmkIndex = treeRow->value(QStringLiteral("GCFX_XmkIndex"));
        node.Node.DekName = treeRow->value(QStringLiteral("GCFX_DekName"));
        node.Node.DekIndex = treeRow->value(QStringLiteral("GCFX_DekIndex"));
      }
    }
    if (project.BillFileKind == 1) {
      node.Node.XmkName = billLibrary;
      node.Node.DekName = quotaLibrary;
      node.TaxMethod = taxMethod;
    }
    if (project.BillFileKind == 2 && node.Node.Types == 0) {
      node.ProjectGridText = projectGrid.typeId() == QMetaType::QByteArray ? projectGrid.toByteArray()
                                                                           : projectGrid.toString().toUtf8();
      ordered_json grid1003 = GridHead(heads, QStringLiteral("1003"), node.Node.GUIDA, 0, 0);
      BuildGrid1003Rows(contract, node.Node.GUIDA, grid1003);
      node.GridDocuments << Dump(grid1003);
    }
    if (node.Node.Types == 2) {
      ordered_json bills = GridHead(heads, QStringLiteral("3003"), node.Node.GUIDA, 3, 2);
      BuildBillGrid(contract, project.BillFileKind, text(row, "GUIDA"), node.Node.GUIDA, bills, *sources.Bills, false);
      ordered_json measures = GridHead(heads, QStringLiteral("3004"), node.Node.GUIDA, 3, 2);
      BuildBillGrid(contract, project.BillFileKind, text(row, "GUIDA"), node.Node.GUIDA, measures, *sources.Measures, true);
      node.GridDocuments << Dump(bills) << Dump(measures);
    }
    project.Nodes << node;
  }
  return true;
}

bool TGCFXProject::SaveRecomposeProject(const QString& contractKey, db::DataSet& tree, db::DataSet& measures,
                                        db::DataSet& bills) {
  contractKey_ = contractKey;
  TRecomposeProject project;
  try {
    if (!BuildRecomposeProject({contractKey, &tree, &measures, &bills}, project)) return false;
    // The members are written beside the file in a folder of their own, which goes afterwards.
    const QString target = QFileInfo(fileName_).absoluteFilePath();
    QTemporaryDir work(QFileInfo(target).absolutePath() + QStringLiteral("/.recompose-XXXXXX"));
    if (!work.isValid()) return false;
    TGCFXProjectWriter writer;
    return writer.WriteProjectFile(QStringLiteral("QD"), project.ProjectType, project.Nodes, target, work.path(),
                                   project.ProjectVersion);
  } catch (...) {
    WriteLog(QStringLiteral("SaveRecomposeProject"), ErrorText(std::current_exception()));
    return false;
  }
}
