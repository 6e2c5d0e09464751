// The read modes that hand a pricing project's bill to a window: its tree and bill data sets, three
// quantity tables, or the loaded bill-item and measure grids of each unit project. Nothing is
// written to the database.
#include "app/import/uBillGridLoader.h"
#include "app/import/uGCFXProject.h"
#include "app/import/uImportProgress.h"
#include "app/import/uMeasureGridLoader.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace {

// These two kinds must agree with the list NodeGridKinds gives for window reads, or
// CheckGridMembers would test other files than the loaders open.
const int kBillGridKind = 22;
const int kMeasureGridKind = 23;

// One row writer can thus serve data sets with different columns, but a misspelled column name is
// skipped without any sign.
void SetIfPresent(db::DataSet& dataSet, const QString& column, const QVariant& value) {
  if (db::Field* field = dataSet.FindField(column)) field->SetValue(value);
}

// The columns do not follow the node's fields by name: GUIDB takes the contract key here, and the
// parent's key, which the node holds in GUIDB, goes to GUIDD.
void AppendTreeRow(db::DataSet& tree, const TZxgcNode& node, const QString& contractKey) {
  tree.Append();
  SetIfPresent(tree, QStringLiteral("AUTOID"), node.AutoID);
  SetIfPresent(tree, QStringLiteral("PID"), node.PID);
  SetIfPresent(tree, QStringLiteral("GUIDA"), node.GUIDA);
  SetIfPresent(tree, QStringLiteral("GUIDC"), node.GUIDA);
  SetIfPresent(tree, QStringLiteral("GUIDB"), contractKey);
  SetIfPresent(tree, QStringLiteral("HTGUID"), contractKey);
  SetIfPresent(tree, QStringLiteral("GUIDD"), node.GUIDB);
  SetIfPresent(tree, QStringLiteral("Parent"), node.Parent);
  SetIfPresent(tree, QStringLiteral("DataID"), node.DataID);
  // Counted from 0 at the project, while Leve and CJZLevel below count from 1.
  SetIfPresent(tree, QStringLiteral("Level"), node.DataIDLevel);
  SetIfPresent(tree, QStringLiteral("SonCount"), node.SonCount);
  SetIfPresent(tree, QStringLiteral("SonAll"), 0);
  SetIfPresent(tree, QStringLiteral("Leve"), node.Leve);
  SetIfPresent(tree, QStringLiteral("CJZLevel"), node.Leve);
  SetIfPresent(tree, QStringLiteral("Name"), node.Caption);
  tree.Post();
}

// A row of the bill-item grid, or of the measure grid with its class (0 when it has none).
void AppendBillRow(db::DataSet& bill, const TBillRow& row, bool measure, int measureKind, const TZxgcNode& node,
                   const QString& contractKey) {
  const TRowBaseInfo& base = row.Base;
  bill.Append();
  SetIfPresent(bill, QStringLiteral("AUTOID"), base.AutoID);
  // GCL starts at zero here; the quantity read from the grid goes to YSGCL further down.
  for (const char* column : {"QDID", "IsDel", "GCL", "JLID", "SumGCL"}) SetIfPresent(bill, QString::fromLatin1(column), QStringLiteral("0"));
  SetIfPresent(bill, QStringLiteral("QBGCL"), measure ? QVariant(0) : QVariant(QStringLiteral("0")));
  SetIfPresent(bill, QStringLiteral("IsExpanded"), QStringLiteral("1"));
  SetIfPresent(bill, QStringLiteral("GUIDA"), base.GUIDA);
  SetIfPresent(bill, QStringLiteral("GUIDC"), base.GUIDA);
  // All three columns tie the row to its unit project; the link to the parent row is GUIDD.
  for (const char* column : {"GUIDB", "GUIDE", "GCGUID"}) SetIfPresent(bill, QString::fromLatin1(column), node.GUIDA);
  SetIfPresent(bill, QStringLiteral("GUIDD"), base.GUIDB);
  SetIfPresent(bill, QStringLiteral("GUIDF"), base.GUIDF);
  SetIfPresent(bill, QStringLiteral("Parent"), base.Parent);
  SetIfPresent(bill, QStringLiteral("DataID"), base.DataID);
  SetIfPresent(bill, QStringLiteral("SonCount"), base.SonCount);
  SetIfPresent(bill, QStringLiteral("SonAll"), base.SonAll);
  SetIfPresent(bill, QStringLiteral("Level"), base.Level);
  SetIfPresent(bill, QStringLiteral("HTGUID"), contractKey);
  for (const char* column : {"Code", "Name", "Unit"}) SetIfPresent(bill, QString::fromLatin1(column), row.Text(QString::fromLatin1(column)));
  SetIfPresent(bill, QStringLiteral("ZHDJ"), row.Number(QStringLiteral("ZHDJ")));
  SetIfPresent(bill, QStringLiteral("Price"), row.Number(QStringLiteral("ZHDJ")));
  SetIfPresent(bill, QStringLiteral("ZHHJ"), row.Number(QStringLiteral("ZHHJ")));
  SetIfPresent(bill, QStringLiteral("Money"), row.Number(QStringLiteral("ZHHJ")));
  SetIfPresent(bill, QStringLiteral("YSGCL"), row.Number(QStringLiteral("GCL")));
  SetIfPresent(bill, QStringLiteral("ProID"), base.ProID);
  // A measure row with a negative ProID gets colour 0, while a bill-item row keeps the negative
  // number.
  SetIfPresent(bill, QStringLiteral("ColorID"), measure ? qMax(base.ProID, 0) : base.ProID);
  // Bill items are "1"; measures are shifted by one, so class 1 gives "2" and class 2 gives "3",
  // and a measure without a class also ends up as "1".
  SetIfPresent(bill, QStringLiteral("QDType"), measure ? QString::number(measureKind + 1) : QStringLiteral("1"));
  for (const char* column : {"QDLB", "XMTZ", "Remarks"}) SetIfPresent(bill, QString::fromLatin1(column), row.Text(QString::fromLatin1(column)));
  SetIfPresent(bill, QStringLiteral("IsSel"), 0);
  SetIfPresent(bill, QStringLiteral("PID"), row.PID);
  bill.Post();
}

// Unlike in AppendBillRow, the grid's quantity goes into GCL itself, and the row carries its node
// path because these tables have no tree beside them.
void AppendQuantityRow(db::DataSet& table, const TBillRow& row) {
  table.Append();
  SetIfPresent(table, QStringLiteral("GUIDA"), row.Base.GUIDA);
  SetIfPresent(table, QStringLiteral("GUIDB"), row.Base.GUIDB);
  SetIfPresent(table, QStringLiteral("ProID"), row.Base.ProID);
  for (const char* column : {"Code", "Name", "Unit"}) SetIfPresent(table, QString::fromLatin1(column), row.Text(QString::fromLatin1(column)));
  SetIfPresent(table, QStringLiteral("GCL"), row.Number(QStringLiteral("GCL")));
  SetIfPresent(table, QStringLiteral("JdPath"), row.Base.NodePath);
  SetIfPresent(table, QStringLiteral("IsApply"), 0);
  table.Post();
}

// Rows of a loader in the order they were first staged.
template <typename Loader, typename Visit>
void ForEachRow(const Loader& loader, Visit visit) {
  // The order comes from the statement keys, and the records are only looked up by key; a key
  // without a kept record is passed over.
  for (int key : loader.RowStatements().Keys()) {
    const auto found = loader.Records().constFind(key);
    if (found != loader.Records().constEnd()) visit(*found);
  }
}

}  // namespace

// Records must be switched on before LoadGrid, or ForEachRow would have nothing to look up. The
// loader refers to the node and to the shared context, so both must outlive the loading.
std::unique_ptr<TFBFXClass> TGCFXProject::LoadBillGrid(TZxgcNode& node, bool keepRecords) {
  auto loader = std::make_unique<TFBFXClass>(kBillGridKind, node, context_);
  loader->SetKeepRecords(keepRecords);
  loader->LoadGrid();
  TProgressScope::Step();
  return loader;
}

// Works like LoadBillGrid and shares its context, so numbering taken from the context runs on
// across both grids.
std::unique_ptr<TDWCSXMClass> TGCFXProject::LoadMeasureGrid(TZxgcNode& node, bool keepRecords) {
  auto loader = std::make_unique<TDWCSXMClass>(kMeasureGridKind, node, context_);
  loader->SetKeepRecords(keepRecords);
  loader->LoadGrid();
  TProgressScope::Step();
  return loader;
}

// Every pointer to this node is dead afterwards. The id stays in nodeIds_, because the callers are
// still looping over that list.
void TGCFXProject::ReleaseNode(int id) {
  nodes_.erase(id);
  TProgressScope::Step();
}

void TGCFXProject::ReleaseNodes() {
  nodes_.clear();
  nodeIds_.clear();
}

bool TGCFXProject::FillBillDataSets(db::DataSet& tree, db::DataSet& bill) {
  // The destructor also runs when a loader throws, so the reader is left without nodes on every
  // way out, and a second fill would find nothing to append.
  struct Release {
    TGCFXProject& reader;
    ~Release() { reader.ReleaseNodes(); }
  } release{*this};
  for (const QString& id : std::as_const(nodeIds_)) {
    TZxgcNode* node = Node(id.toInt());
    if (node == nullptr) continue;
    // Written before the grids are loaded, so a failing grid leaves its unit project's tree row
    // behind.
    AppendTreeRow(tree, *node, contractKey_);
    if (node->Leve == 3) {
      {
        // The inner block frees the bill-item loader before the measure grid is read, so the two
        // grids of a unit project are not held at the same time.
        std::unique_ptr<TFBFXClass> bills = LoadBillGrid(*node, true);
        ForEachRow(*bills, [&](const TFBFX& row) {
          // Zero and negative ProID values pass as well as 1; rows with 2 or more are left out.
          if (row.Base.ProID <= 1) AppendBillRow(bill, row, false, 0, *node, contractKey_);
        });
      }
      std::unique_ptr<TDWCSXMClass> measures = LoadMeasureGrid(*node, true);
      ForEachRow(*measures, [&](const TDWCSXM& row) {
        if (row.Base.ProID <= 1) AppendBillRow(bill, row, true, row.CSType, *node, contractKey_);
      });
    }
    // Freeing each node once it is written keeps memory from growing with the tree; its children
    // need nothing from it, since their DataID and GUIDB were copied when the tree was read.
    ReleaseNode(node->Id);
  }
  return true;
}

bool TGCFXProject::FillQuantityTables(db::DataSet& bills, db::DataSet& totalPrice, db::DataSet& unitPrice) {
  struct Release {
    TGCFXProject& reader;
    ~Release() { reader.ReleaseNodes(); }
  } release{*this};
  // One guard for each table, held until the function returns, whether normally or by an
  // exception.
  db::ControlsDisabled quietBills(bills);
  db::ControlsDisabled quietTotal(totalPrice);
  db::ControlsDisabled quietUnit(unitPrice);
  for (const QString& id : std::as_const(nodeIds_)) {
    TZxgcNode* node = Node(id.toInt());
    if (node == nullptr) continue;
    // Only unit projects have these grids; the other nodes are released at once, which still moves
    // the progress on by one step.
    if (node->Leve != 3) {
      ReleaseNode(node->Id);
      continue;
    }
    {
      std::unique_ptr<TFBFXClass> loader = LoadBillGrid(*node, true);
      ForEachRow(*loader, [&](const TFBFX& row) {
        // Narrower than in FillBillDataSets: only a ProID of exactly 1 counts, so rows with 0 or
        // less are left out too.
        if (row.Base.ProID == 1) AppendQuantityRow(bills, row);
      });
    }
    std::unique_ptr<TDWCSXMClass> loader = LoadMeasureGrid(*node, true);
    ForEachRow(*loader, [&](const TDWCSXM& row) {
      if (row.Base.ProID != 1) return;
      // Class 1 goes to the total-price table and class 2 to the unit-price table; a row of
      // another class goes to neither.
      if (row.CSType == 1) AppendQuantityRow(totalPrice, row);
      if (row.CSType == 2) AppendQuantityRow(unitPrice, row);
    });
    ReleaseNode(node->Id);
  }
  return true;
}

// The nodes are not released here, unlike in the two fills above, because the loaders handed out
// still refer to them.
bool TGCFXProject::LoadUnitGrids(TUnitBillGrids& bills, TUnitMeasureGrids& measures) {
  try {
    for (const QString& id : std::as_const(nodeIds_)) {
      TZxgcNode* node = Node(id.toInt());
      if (node == nullptr || node->Leve != 3) continue;
      std::unique_ptr<TFBFXClass> billGrid = LoadBillGrid(*node, true);
      billGrid->ReleaseColumns();
      // Stored under the file's id, so an entry already in the caller's map under that id is
      // replaced and its loader destroyed.
      bills[node->Id] = std::move(billGrid);
      std::unique_ptr<TDWCSXMClass> measureGrid = LoadMeasureGrid(*node, true);
      measureGrid->ReleaseColumns();
      measures[node->Id] = std::move(measureGrid);
    }
    return true;
  } catch (const std::exception& e) {
    // Units finished before the exception stay in the maps, and a bill grid may be there without
    // its measure grid, so the caller must go by the result.
    ShowMessageBox(ErrorMessage(QStringLiteral("读取GCFX文件失败！"), e), 0);
    return false;
  }
}

bool TGCFXProject::ReadDataB(db::DataSet& tree, db::DataSet& bill) {
  // Set before anything is read, since the progress maximum depends on the mode.
  readMode_ = 2;
  TProgressScope progress;
  try {
    // The order matters: the grid check walks the nodes that the first call reads, and no row is
    // appended until both have passed.
    if (!ReadProjectMembers() || !CheckGridMembers(true)) return false;
    const bool filled = FillBillDataSets(tree, bill);
    TrimProcessMemory();
    return filled;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ReadData()读取GCFX文件失败！"), ErrorText(e));
    // Rows appended before the exception stay in the data sets; false is the only sign that they
    // are incomplete.
    return false;
  }
}

bool TGCFXProject::ReadDataC(db::DataSet& bills, db::DataSet& totalPrice, db::DataSet& unitPrice) {
  readMode_ = 3;
  TProgressScope progress;
  try {
    // The same gate as in ReadDataB: with a grid file missing, all three tables stay as the caller
    // passed them.
    if (!ReadProjectMembers() || !CheckGridMembers(true)) return false;
    const bool filled = FillQuantityTables(bills, totalPrice, unitPrice);
    TrimProcessMemory();
    return filled;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ReadData()读取GCFX文件失败！"), ErrorText(e));
    return false;
  }
}

// The read mode is left as it is, 0 on a fresh reader. The reader should be kept for as long as
// more than the rows of the returned loaders is used.
bool TGCFXProject::ReadDataD(TUnitBillGrids& bills, TUnitMeasureGrids& measures) {
  TProgressScope progress;
  try {
    if (!ReadProjectMembers() || !CheckGridMembers(true)) return false;
    const bool loaded = LoadUnitGrids(bills, measures);
    TrimProcessMemory();
    // A standard exception while the grids load has already become false inside LoadUnitGrids,
    // with a message box; the handler below covers the steps around it and only logs.
    return loaded;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ReadData() 读取GCFX文件失败！"), ErrorText(e));
    return false;
  }
}
