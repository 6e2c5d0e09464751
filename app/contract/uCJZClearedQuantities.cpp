/*
 * Reads cleared quantities from a chosen bill package or pricing project and puts them on the
 * matching items of the open bill. Either source is unpacked into a temporary folder and read into
 * three in-memory tables, one for each bill dataset, which PrepareTable rebuilds on every read.
 * ApplyToSections then matches each table with its own dataset by code, name, unit and tree path.
 * The tree and bill datasets must be open by then, as a closed one makes the matching return
 * without doing anything.
 */
#include "app/contract/uCJZClearedQuantities.h"

#include "app/contract/uCJZBillFile.h"
#include "app/contract/uCJZDocument.h"
#include "app/contract/uCJZReader.h"
#include "app/contract/uCJZReaderParts.h"
#include "app/import/uGCFXProject.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uZipFiles.h"
#include "platform/widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

using namespace cjzread;

namespace {

const QString kWrongFile = QStringLiteral("文件格式错误。请选择正确的GCFX文件或CJZ文件！");

// Package-source fields are texts; a pricing project's quantity is a number and its mark an integer.
void PrepareTable(db::MemTable& t, bool package) {
  t.Close();
  // The old definitions have to go first, since the same table may have been built for the other
  // source with other field types.
  t.ClearFieldDefs();
  const int size = package ? 1000 : 255;
  for (const char* name : {"GUIDA", "GUIDB", "GUIDE", "Code", "Name", "Unit"}) t.AddFieldDef(QLatin1String(name), db::FieldType::Text, size);
  t.AddFieldDef(QStringLiteral("GCL"), package ? db::FieldType::Text : db::FieldType::Float, package ? size : 0);
  t.AddFieldDef(QStringLiteral("JdPath"), db::FieldType::Text, size);
  t.AddFieldDef(QStringLiteral("IsApply"), package ? db::FieldType::Text : db::FieldType::Integer, package ? size : 0);
  t.AddFieldDef(QStringLiteral("ProID"), db::FieldType::Text, size);
  t.CreateDataSet();
}

// The separator keeps neighbouring parts apart: code "AB" with name "C" and code "A" with name
// "BC" would otherwise give the same key.
QString MatchKey(const QString& code, const QString& name, const QString& unit, const QString& path) {
  return code + QChar(1) + name + QChar(1) + unit + QChar(1) + path;
}

// Walk follows the project structure and opens the document of each unit; Items gathers the rows
// of one section. Index 0 takes the sectional items, 1 the total-price measures and 2 the
// unit-price measures, the order in which the caller fills the array.
struct TCollect {
  db::MemTable* tables[3];

  void Items(db::MemTable& t, const pugi::xml_node& node, const QString& path, int depth) {
    CheckDepth(depth);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (!IsElement(child)) continue;
      if (Is(child, "清单项目") || Is(child, "措施清单项目")) {
        t.Append();
        t.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
        t.FieldByName(QStringLiteral("Code")).SetAsString(Attr(child, "项目编码"));
        t.FieldByName(QStringLiteral("Name")).SetAsString(Attr(child, "项目名称"));
        t.FieldByName(QStringLiteral("Unit")).SetAsString(Attr(child, "计量单位"));
        t.FieldByName(QStringLiteral("GCL")).SetAsString(Attr(child, "工程量"));
        // Groups inside a section do not lengthen the path; all its items carry the path of their
        // unit.
        t.FieldByName(QStringLiteral("JdPath")).SetAsString(path);
        // "0" means not used yet; ApplyClearedQuantities takes only such rows.
        t.FieldByName(QStringLiteral("IsApply")).SetAsString(QStringLiteral("0"));
        t.FieldByName(QStringLiteral("ProID")).SetAsString(QStringLiteral("1"));
        t.Post();
      }
      // Descends into items as well as groups, so an item nested in another one is also collected.
      if (HasChildElements(child)) Items(t, child, path, depth + 1);
    }
  }

  // Builds the path that must equal JDPath of the bill's tree, for example
  // "Project\Building\Civil" from three nested nodes. An element lacking either the name or the
  // file name adds no part and hands its parent's path on to its children.
  void Walk(const QString& folder, const pugi::xml_node& node, const QString& parentPath, int depth) {
    CheckDepth(depth);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (!IsElement(child)) continue;
      QString path = parentPath;
      if (Has(child, "名称") && Has(child, "文件名称")) {
        path = parentPath.isEmpty() ? Attr(child, "名称") : parentPath + QLatin1Char('\\') + Attr(child, "名称");
        if (Is(child, "单位工程")) {
          // A unit document that is missing or unreadable gives no items; the other units still do.
          const QString file = FindPackageFile(folder, Attr(child, "文件名称"), QStringLiteral("ReadClearedQuantitiesCJZ"));
          pugi::xml_document document;
          QString error;
          if (!file.isEmpty() && LoadPackageDocument(document, file, error) == TCJZDocumentLoad::Loaded) {
            const pugi::xml_node root = document.document_element();
            for (pugi::xml_node section = root.first_child(); section; section = section.next_sibling()) {
              if (Is(section, "分部分项清单")) {
                // The depth starts again at 1 because the unit is a document of its own.
                Items(*tables[0], section, path, 1);
              } else if (Is(section, "措施项目清单")) {
                if (const pugi::xml_node total = Child(section, "总价措施清单表")) Items(*tables[1], total, path, 1);
                if (const pugi::xml_node unit = Child(section, "单价措施清单表")) Items(*tables[2], unit, path, 1);
              }
            }
          } else if (!error.isEmpty()) {
            WriteLog(QStringLiteral("ReadClearedQuantitiesCJZ"), error);
          }
        }
      }
      if (HasChildElements(child)) Walk(folder, child, path, depth + 1);
    }
  }
};

}  // namespace

TCJZClearedQuantities::TCJZClearedQuantities(TCJZBillData& data) : data_(data) {
  kmtQBFBFX.SetName(QStringLiteral("kmtQBFBFX"));
  kmtQBZJCS.SetName(QStringLiteral("kmtQBZJCS"));
  kmtQBDJCS.SetName(QStringLiteral("kmtQBDJCS"));
}

bool TCJZClearedQuantities::ImportClearedQuantities(int kind) {
  if (kind != 1 && kind != 2) return false;
  const QString file = widgets::Dialogs::GetOpenFileName(
      nullptr, QString(), QString(), kind == 1 ? QStringLiteral("CJZ文件(*.CJZ *.cjz)") : QStringLiteral("计算文件(*.GCFX *.gcfx)"));
  if (file.isEmpty()) return false;
  const QString folder = NewBillWorkFolder(ModuleName);
  if (folder.isEmpty()) return false;
  // Set up before unpacking, so the work folder goes on every way out, a failed read or an
  // exception included.
  const auto removeFolder = qScopeGuard([&] { DeleteFolder(folder); });
  if (kind == 1) {
    UnZipFiles(file, folder);
    return ReadClearedQuantitiesCJZ(folder);
  }
  UnpackArchiveFile(file, folder);
  return ReadClearedQuantitiesGCFX(folder);
}

bool TCJZClearedQuantities::ReadClearedQuantitiesCJZ(const QString& folder) {
  const QString projectFile = QDir(folder).exists() ? FindPackageFile(folder, QStringLiteral("Project")) : QString();
  if (projectFile.isEmpty()) {
    ShowMessageBox(kWrongFile, 3);
    return false;
  }
  pugi::xml_document document;
  QString error;
  // Unlike the other failures here, a project document that does not load shows no message from
  // this method; the error text, if there is one, goes to the log.
  if (LoadPackageDocument(document, projectFile, error) != TCJZDocumentLoad::Loaded) {
    if (!error.isEmpty()) WriteLog(QStringLiteral("ReadClearedQuantitiesCJZ"), error);
    return false;
  }
  const pugi::xml_node root = document.document_element();
  if (!IsBillPackage(root)) {
    ShowMessageBox(CJZWrongTypeText, 4);
    return false;
  }
  try {
    PrepareTable(kmtQBFBFX, true);
    PrepareTable(kmtQBZJCS, true);
    PrepareTable(kmtQBDJCS, true);
    // The order has to agree with the indexes used in Walk, or quantities would be matched against
    // the wrong section.
    TCollect collect{{&kmtQBFBFX, &kmtQBZJCS, &kmtQBDJCS}};
    collect.Walk(folder, Child(root, "工程数据结构"), QString(), 1);
    // Reached only after the whole package was walked, so an exception during reading leaves the
    // bill's quantities as they were.
    ApplyToSections();
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ReadClearedQuantitiesCJZ"), ErrorText(e));
    ShowMessageBox(ErrorMessage(CJZReadErrorText, e), 3);
    return false;
  }
}

bool TCJZClearedQuantities::ReadClearedQuantitiesGCFX(const QString& folder) {
  PrepareTable(kmtQBFBFX, false);
  PrepareTable(kmtQBZJCS, false);
  PrepareTable(kmtQBDJCS, false);
  TGCFXProject reader;
  // The reader works under a fresh key, not under that of the open contract.
  reader.SetContractKey(NewGUIDString());
  reader.SetUnpackFolder(NormalizeFolder(folder));
  // A failed read returns before the bill is touched.
  if (!reader.ReadDataC(kmtQBFBFX, kmtQBZJCS, kmtQBDJCS)) return false;
  ApplyToSections();
  return true;
}

void TCJZClearedQuantities::ApplyToSections() {
  ApplyClearedQuantities(data_.qryTree, data_.qryDWFBFX, nullptr, kmtQBFBFX);
  ApplyClearedQuantities(data_.qryTree, data_.qryDWZJCSXM, nullptr, kmtQBZJCS);
  ApplyClearedQuantities(data_.qryTree, data_.qryDWDJCSXM, nullptr, kmtQBDJCS);
}

// Each file row serves at most one bill item, and an item without a match keeps the quantity it
// had.
void TCJZClearedQuantities::ApplyClearedQuantities(db::DataSet& tree, db::DataSet& bill, TfmShowProgress* progress,
                                                   db::DataSet& table) {
  if (!tree.Active() || !bill.Active() || !table.Active()) return;
  KeepView keepTree(tree);
  KeepView keepBill(bill);
  KeepView keepTable(table);
  // Rows of the file by what an item matches on, in file order.
  QHash<QString, QList<db::Bookmark>> rows;
  // The filter is lifted so that all rows of the file are indexed and their bookmarks can be
  // reached later.
  table.SetFiltered(false);
  db::Field& code = table.FieldByName(QStringLiteral("Code"));
  db::Field& name = table.FieldByName(QStringLiteral("Name"));
  db::Field& unit = table.FieldByName(QStringLiteral("Unit"));
  db::Field& path = table.FieldByName(QStringLiteral("JdPath"));
  db::Field& applied = table.FieldByName(QStringLiteral("IsApply"));
  db::Field& quantity = table.FieldByName(QStringLiteral("GCL"));
  for (table.First(); !table.Eof(); table.Next())
    rows[MatchKey(code.AsString(), name.AsString(), unit.AsString(), path.AsString())] << table.GetBookmark();
  // Bill rows hold only the key of their tree node in GUIDE, so the path is looked up through this
  // map.
  QHash<QString, QString> pathOfNode;
  tree.SetFiltered(false);
  for (tree.First(); !tree.Eof(); tree.Next())
    pathOfNode.insert(tree.FieldByName(QStringLiteral("GUIDA")).AsString(), tree.FieldByName(QStringLiteral("JDPath")).AsString());

  bill.SetFilter(QStringLiteral(" ProID = 1"));
  // Set after KeepView has recorded the view, so the caller's own filter comes back on return.
  bill.SetFiltered(true);
  for (bill.First(); !bill.Eof(); bill.Next()) {
    const auto node = pathOfNode.constFind(bill.FieldByName(QStringLiteral("GUIDE")).AsString());
    if (node != pathOfNode.constEnd()) {
      QList<db::Bookmark>& candidates = rows[MatchKey(bill.FieldByName(QStringLiteral("Code")).AsString(),
                                                      bill.FieldByName(QStringLiteral("Name")).AsString(),
                                                      bill.FieldByName(QStringLiteral("Unit")).AsString(), *node)];
      // Taking candidates off the front pairs identical items in order. With file quantities 10
      // and 25 under one key, the first such bill item gets 10, the second 25, and a third stays
      // as it is.
      while (!candidates.isEmpty()) {
        const db::Bookmark row = candidates.takeFirst();
        // The move must come first, since the field reads the row the table stands on. Comparing
        // as text suits both sources, whose mark is a text in one and an integer in the other.
        if (!table.GotoBookmark(row) || applied.AsString().trimmed() != QLatin1String("0")) continue;
        QString text;
        StrRoundTextByFormat1(quantity.AsString(), text);
        bill.Edit();
        bill.FieldByName(QStringLiteral("QBGCL")).SetAsString(text);
        bill.Post();
        table.Edit();
        // Marks the row as used in the table itself, so applying the same table again would pass
        // over it.
        applied.SetAsString(QStringLiteral("1"));
        table.Post();
        break;
      }
    }
    // Counts every item visited, matched or not.
    if (progress) progress->Run(1);
  }
}
