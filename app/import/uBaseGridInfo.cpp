/*
 * Loads one grid file of a node and turns its rows into records, tree keys and cell JSON. The
 * constructor reads the bytes and checks the leading magic text; LoadGrid then parses them and
 * stages the head row, and both report through the loaded_ flag, which LinkRowToParent also tests.
 * Derived loaders then take each parsed row through LoadGridRowInfo and LinkRowToParent or
 * PlaceUnderItem, and hand the results to StageRowStatement. Sibling numbering lives in the parent
 * records the caller passes in, so a parent has to be linked before its children.
 */
#include "app/import/uBaseGridInfo.h"

#include <QFile>
#include <QVarLengthArray>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/import/uPricingTools.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uLog.h"
#include "app/tools/uModCountTools.h"
#include "app/tools/uGuid.h"
#include "platform/gcfx/CodeTables.h"
#include "platform/gcfx/Members.h"
#include "platform/gcfx/NameTables.h"
#include "platform/gcfx/Stream.h"

namespace {

bool ReadsCellDefinitions(int gridKind) { return gridKind >= 22 && gridKind <= 26; }

}  // namespace

void AddCellJson(nlohmann::ordered_json& object, const QString& name, const gcfx::GridCell& cell) {
  const bool data = cell.HasData();
  // The JSON library reads a braced list of pairs that each start with a string as an object, so
  // this gives {"Text":...,"Notes":...} and not an array. A name already present is overwritten.
  object[name.toStdString()] = {{"Text", data ? cell.Text.toStdString() : std::string()},
                                {"Notes", data ? cell.Notes.toStdString() : std::string()}};
}

TBaseGridInfo::TBaseGridInfo(int gridKind, TZxgcNode& node, TImportContext& context)
    : node_(node), context_(context), gridKind_(gridKind), member_(gcfx::GridMemberName(gridKind)) {
  filePath_ = NormalizeFolder(node.NodeFolder) + member_;
  QFile file(filePath_);
  // The reader names every missing member in one box before any loader runs (CheckGridMembers).
  if (member_.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    WriteLog(QStringLiteral("LoadGridInfo：没有找到对应的文件"), QStringLiteral("【") + filePath_ + QStringLiteral("】不存在！"));
    return;
  }
  // Set only once the file is open, so a missing member leaves the node's earlier value.
  node.CurrentGridKind = gridKind;
  bytes_ = file.readAll();
  try {
    gcfx::ByteReader in(bytes_);
    // A file too short to hold the text throws and ends up like one with the wrong text: loaded_
    // stays false and LoadGrid refuses it.
    loaded_ = in.Text() == QLatin1String(gcfx::kGridMagic);
  } catch (const gcfx::StreamError&) {
    loaded_ = false;
  }
  if (!loaded_) WriteLog(QStringLiteral("LoadGridInfo：对应文件格式不正确"), QString());
}

TBaseGridInfo::~TBaseGridInfo() = default;

// Meant to run once per object: a second successful call would add the file text again and stage
// another head row.
bool TBaseGridInfo::LoadGrid() {
  if (!loaded_) return false;
  try {
    loaded_ = gcfx::ReadGridFile(bytes_, grid_, ReadsCellDefinitions(gridKind_), &rowsError_);
  } catch (const gcfx::StreamError& e) {
    WriteLog(QStringLiteral("LoadGridBaseInfo加载错误："), filePath_ + QLatin1Char(' ') + e.Message());
    loaded_ = false;
  }
  if (!loaded_) return false;
  // The cell definitions count only behind a header section.
  if (!grid_.HasHeader) grid_.CellDefinitions.clear();
  // An error in the row section does not fail the load: the member is noted as damaged, and its
  // head is still staged.
  if (!rowsError_.isEmpty()) {
    WriteLog(QStringLiteral("LoadGridRowInfo加载错误："), filePath_ + QLatin1Char(' ') + rowsError_);
    context_.DamagedMembers << filePath_;
  }
  context_.FileTexts << TFileText{member_, node_.GUIDA, bytes_};
  const gcfx::GridBaseInfo& info = grid_.BaseInfo;
  TStagedRow head(QStringLiteral("GCFX_ProjectFile"));
  head.Set(QStringLiteral("IsDel"), 2)
      .Set(QStringLiteral("GUIDA"), member_)
      .Set(QStringLiteral("GUIDB"), node_.GUIDA)
      .Set(QStringLiteral("GUIDE"), node_.FileKey)
      .Set(QStringLiteral("GCFX_FixedRows"), info.FixedRows)
      .Set(QStringLiteral("GCFX_FixedCols"), info.FixedCols)
      .Set(QStringLiteral("GCFX_InfoType"), info.InfoType)
      .Set(QStringLiteral("GCFX_HeadInfo"), info.Content)
      .Set(QStringLiteral("GCFX_Level"), info.Level);
  StageHeadStatement({head});
  return true;
}

// Call it after the last CellJson by field: without definitions every cell is passed over and the
// result is {}. The rows in grid_ stay.
bool TBaseGridInfo::ReleaseColumns() {
  grid_.BaseInfo = gcfx::GridBaseInfo();
  grid_.Columns.clear();
  grid_.CellDefinitions.clear();
  return true;
}

bool TBaseGridInfo::StageRowStatement(int key, const TStagedRows& rows) {
  rowStatements_.Stage(key, rows);
  return true;
}

bool TBaseGridInfo::StageHeadStatement(const TStagedRows& rows) {
  // A fresh key for each call makes head rows add up, whereas StageRowStatement replaces what was
  // staged under the same key.
  headStatements_.Stage(++headCounter_, rows);
  return true;
}

void TBaseGridInfo::LoadGridRowInfo(const gcfx::GridRow& gridRow, TRowBaseInfo& row) const {
  row.RowNo = gridRow.RowNo;
  row.RowStructType = gridRow.StructType;
  // Such a row fills only its number and type; all other fields keep what the record held, so pass
  // a fresh record.
  if (gridRow.StructType == gcfx::kRowNone) return;
  row.CurIndex = gridRow.CurIndex;
  row.ParentIndex = gridRow.ParentIndex;
  row.AuditId = gridRow.AuditId;
  row.Content = gridRow.Content;
  // Structure types are compared by order: a type at or above both marks takes this block and the
  // bill block below.
  if (gridRow.StructType >= gcfx::kRowTree) {
    row.RowType = gridRow.RowType;
    row.Pt = QString::number(gcfx::GridKindOrdinal(gridRow.RowType));
    row.ParentRow = gridRow.ParentRow;
    row.Level = gridRow.Level;
    row.Expand = gridRow.Expand;
    row.CellHeight = gridRow.CellHeight;
  }
  if (gridRow.StructType >= gcfx::kRowBill) {
    row.OldBh = gridRow.OldBh;
    row.DbName = gridRow.DbName;
    row.ZyName = gridRow.ZyName;
    row.IsUserDefine = gridRow.IsUserDefine != 0;
  }
  row.CellCount = qint32(gridRow.Cells.size());
  // Has to follow the tree block, which sets the RowType it is derived from.
  row.ProID = gcfx::RowKindOfParagraph(row.RowType);
}

namespace {

bool NeedsEscape(char16_t c) { return c < 0x20 || c == u'"' || c == u'\\'; }

// For a"b the quote at index 1 first flushes the run "a", then writes \" and restarts the run at
// index 2; the final append after the loop adds "b".
void AppendJsonQuoted(QString& out, const QString& text) {
  out += QLatin1Char('"');
  const QChar* begin = text.constData();
  const QChar* end = begin + text.size();
  // Runs without a character to escape go in whole.
  const QChar* run = begin;
  for (const QChar* at = begin; at != end; ++at) {
    const char16_t c = at->unicode();
    if (!NeedsEscape(c)) continue;
    out.append(run, at - run);
    run = at + 1;
    switch (c) {
      case '"': out += QLatin1String("\\\""); break;
      case '\\': out += QLatin1String("\\\\"); break;
      case '\b': out += QLatin1String("\\b"); break;
      case '\f': out += QLatin1String("\\f"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '\t': out += QLatin1String("\\t"); break;
      default: out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    }
  }
  out.append(run, end - run);
  out += QLatin1Char('"');
}

// The decimal digits of a number, without a text made for them.
void AppendNumber(QString& out, int number) {
  // The longest 32-bit value, -2147483648, takes 11 characters.
  char digits[12];
  char* end = digits + sizeof digits;
  char* at = end;
  // Negating as unsigned keeps the smallest int from overflowing.
  unsigned magnitude = number < 0 ? 0u - unsigned(number) : unsigned(number);
  // Digits are filled in from the back; testing after the first pass lets 0 give "0".
  do {
    *--at = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) *--at = '-';
  out += QLatin1StringView(at, end - at);
}

}  // namespace

QString JsonQuoted(const QString& text) {
  QString quoted;
  quoted.reserve(text.size() + 2);
  AppendJsonQuoted(quoted, text);
  return quoted;
}

QString TBaseGridInfo::CellJson(const gcfx::GridRow& gridRow, bool byField) const {
  // Written as text into one string: tens of thousands of rows make a document object, or a list
  // of pieces, per row too dear. A name met again keeps its first place and takes the later cell,
  // as a JSON object would.
  struct Entry {
    int Name;
    qsizetype Cell;
  };
  QVarLengthArray<Entry, 64> entries;
  qsizetype textSize = 0;
  for (qsizetype position = 0; position < gridRow.Cells.size(); ++position) {
    int name = int(position);
    if (byField) {
      // By field, a cell beyond the definitions or with a negative Position is left out of the
      // JSON.
      if (position >= grid_.CellDefinitions.size()) continue;
      const gcfx::GridCellDefinition& definition = grid_.CellDefinitions[position];
      if (definition.Position < 0) continue;
      name = definition.FieldIndex;
    }
    const auto same = std::find_if(entries.begin(), entries.end(), [name](const Entry& e) { return e.Name == name; });
    // If positions 0 and 2 both map to field 5, the entry stays first but shows the cell of
    // position 2.
    if (same != entries.end())
      same->Cell = position;
    else
      entries.append({name, position});
    // Names and punctuation take 26 characters plus the digits of the name, so 32 leaves room for
    // six digits; only escapes should outgrow the reserve.
    textSize += gridRow.Cells[position].Text.size() + gridRow.Cells[position].Notes.size() + 32;
  }
  QString json;
  json.reserve(textSize + 2);
  json += QLatin1Char('{');
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (i > 0) json += QLatin1Char(',');
    json += QLatin1Char('"');
    AppendNumber(json, entries[i].Name);
    json += QLatin1String("\":{\"Text\":");
    const gcfx::GridCell& cell = gridRow.Cells[entries[i].Cell];
    const bool data = cell.HasData();
    // A named empty string lets both arms of the choice bind by reference, without copying the
    // cell's text.
    static const QString none;
    AppendJsonQuoted(json, data ? cell.Text : none);
    json += QLatin1String(",\"Notes\":");
    AppendJsonQuoted(json, data ? cell.Notes : none);
    json += QLatin1Char('}');
  }
  json += QLatin1Char('}');
  return json;
}

QStringList TBaseGridInfo::LoadGridRowValues(const gcfx::GridRow& gridRow) const {
  QStringList lines;
  for (qsizetype position = 0; position < gridRow.Cells.size(); ++position) {
    QString name;
    if (gcfx::GridColumnFieldName(gridKind_, int(position), name))
      lines << name + QLatin1Char('=') + gridRow.Cells[position].Text;
  }
  return lines;
}

namespace {

// Each level adds eight digits to a row's key: rows of a file nested deeper than a tree may go
// would make keys of quadratic size, so the grid is taken for a damaged one.
QString ChildDataID(const TRowBaseInfo& parent) {
  // A parent key of 24 digits means level 3. The exception leaves before the caller raises
  // SonCount, so the parent's count stays right.
  if (parent.DataID.size() / 8 >= gcfx::kMaxTreeDepth)
    throw gcfx::StreamError(QStringLiteral("表格行层级超过%1层。").arg(gcfx::kMaxTreeDepth));
  return AppendDataIDLevel(parent.DataID, parent.SonCount);
}

}  // namespace

bool TBaseGridInfo::LinkRowToParent(TRowBaseInfo& parent, TRowBaseInfo& row, int& parentRow) const {
  if (!loaded_) return false;
  row.AutoID = row.RowNo;
  NewGUIDString(row.GUIDA);
  row.BillKey = node_.BillKey;
  row.ContractKey = node_.ContractKey;
  row.FileKey = node_.FileKey;
  row.NodeGUID = node_.GUIDA;
  row.RowGUID = row.GUIDA;
  // Parent rows 0 and 1 both mean a top-level row; parentRow, GUIDB and Parent are then left as
  // they were.
  if (row.ParentRow > 1) {
    parentRow = row.ParentRow;
    row.GUIDB = parent.GUIDA;
    row.Parent = parent.DataID;
    row.DataID = ChildDataID(parent);
    // Raised after the key is made, so successive children are numbered 0, 1, 2 from a zero count.
    ++parent.SonCount;
  } else {
    row.DataID = AppendDataIDLevel(QString(), row.TopCounter);
    ++row.TopCounter;
  }
  return true;
}

// Replaces the keys an earlier LinkRowToParent gave, with a new GUIDA; RowGUID is not written
// here.
void TBaseGridInfo::PlaceUnderItem(TRowBaseInfo& row, TRowBaseInfo& item, int autoId) const {
  row.AutoID = autoId;
  NewGUIDString(row.GUIDA);
  row.BillKey = node_.BillKey;
  row.ContractKey = node_.ContractKey;
  row.FileKey = node_.FileKey;
  row.NodeGUID = node_.GUIDA;
  // Overrides the kind LoadGridRowInfo derived, so a later CountRowKind books the row through
  // ModCount_DEAdd.
  row.ProID = 2;
  row.GUIDB = item.GUIDA;
  row.Parent = item.DataID;
  row.DataID = ChildDataID(item);
  ++item.SonCount;
}

void TBaseGridInfo::CountRowKind(const TRowBaseInfo& row, TClassModCount* counter) {
  // Callers that keep no counts may pass null; kinds outside 0 to 3 are not counted.
  if (counter == nullptr) return;
  switch (row.ProID) {
    case 0:
      counter->ModCount_FBAdd(1);
      break;
    case 1:
      counter->ModCount_QDAdd(1);
      break;
    case 2:
      counter->ModCount_DEAdd(1);
      break;
    case 3:
      counter->ModCount_CLAdd(1);
      break;
    default:
      break;
  }
}
