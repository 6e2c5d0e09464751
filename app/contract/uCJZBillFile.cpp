#include "app/contract/uCJZBillFile.h"

#include "app/contract/uCJZBillData.h"
#include "app/contract/uCJZDocument.h"
#include "app/contract/uCJZReader.h"
#include "app/contract/uCJZReaderParts.h"
#include "app/import/uGCFXProject.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uZipFiles.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

using namespace cjzread;

const QString CJZUnpackFailedText = QStringLiteral("文件格式错误。请导入正确的CJZ文件！");
const QString PricingFileUnpackFailedText = QStringLiteral("文件格式错误。请导入正确的计价文件！");

namespace {

const QString kLoadLog = QStringLiteral("读取任务列表错误CreateTaskListXML");

const char* kSectionNames[] = {"分部分项清单", "总价措施清单表", "单价措施清单表"};

// One build of a selection tree.
struct TSelectionBuild {
  db::DataSet& tree;
  db::DataSet& list;
  QString contractKey;
  QString folder;
  int treeCounter = 1;
  int itemID = 1;
  std::array<int, 3> counters{1, 1, 1};
  std::array<QStringList, 3> keys;

  // A row of the list.
  void ListRow(int kind, int autoID, const QString& unitKey, const QString& parentKey, const QString& parent,
               const QString& dataID, int pid) {
    list.Append();
    SetValue(list, "AutoID", autoID);
    SetValue(list, "GUIDA", keys[kind].at(autoID));
    SetValue(list, "GUIDC", keys[kind].at(autoID));
    SetValue(list, "GUIDB", unitKey);
    SetValue(list, "GCGUID", unitKey);
    SetValue(list, "GUIDD", parentKey);
    SetValue(list, "QDType", kind + 1);
    SetValue(list, "IsSel", 0);
    SetValue(list, "HTGUID", contractKey);
    SetValue(list, "IsExpanded", 1);
    SetValue(list, "Parent", parent);
    SetValue(list, "DataID", dataID);
    SetValue(list, "Level", LevelOf(dataID));
    SetValue(list, "CJZLevel", LevelOf(dataID));
    if (pid >= 0) SetValue(list, "PID", pid);
  }

  // The rows of one section, below the row (AutoID, DataID) given.
  void ReadSection(int kind, const pugi::xml_node& node, const QString& unitKey, int parentAutoID,
                   const QString& parentDataID, int depth) {
    CheckDepth(depth);
    int i = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (!IsElement(child)) continue;
      int childAutoID = parentAutoID;
      QString childDataID = parentDataID;
      if (Has(child, "项目编码")) {
        const QString name = Name(child);
        const int autoID = counters[kind]++;
        keys[kind] << NewGUIDString();
        childDataID = MakeChildKey(parentDataID, i++);
        ListRow(kind, autoID, unitKey, keys[kind].value(parentAutoID), parentDataID, childDataID, parentAutoID);
        QVariant proID;
        if (name.contains(QStringLiteral("分部"))) proID = 0;
        if (name.contains(QStringLiteral("清单项目"))) {
          proID = 1;
          itemID = autoID;
        }
        SetValue(list, "GUIDE", unitKey);
        SetValue(list, "ProID", proID);
        SetValue(list, "ColorID", proID);
        SetValue(list, "Name", Attr(child, "项目名称").trimmed());
        SetValue(list, "Code", TrimRight(Attr(child, "项目编码")));
        SetValue(list, "SonCount", 0);
        SetValue(list, "GCL", QStringLiteral("0"));
        SetValue(list, "SumGCL", QStringLiteral("0"));
        SetAttr(list, "YSGCL", child, "工程量");
        SetAttr(list, "Unit", child, "计量单位");
        SetAttr(list, "QDLB", child, "清单类别");
        SetAttr(list, "ZHDJ", child, "综合单价");
        SetAttr(list, "Remarks", child, "备注");
        SetAttr(list, "Price", child, "综合单价");
        bool ok = false;
        double amount = Attr(child, "综合合价").trimmed().toDouble(&ok);
        if (!ok) amount = 0;
        const double quantity = Attr(child, "工程量").trimmed().toDouble();
        const double price = Attr(child, "综合单价").trimmed().toDouble();
        if (amount == 0 && quantity > 0 && price > 0) amount = quantity * price;
        if (amount != 0 || ok) {
          SetValue(list, "ZHHJ", amount);
          SetValue(list, "Money", amount);
        }
        if (const pugi::xml_node features = Child(child, "项目特征"))
          SetValue(list, "XMTZ", Attr(features.find_child([](const pugi::xml_node& n) { return IsElement(n); }), "内容"));
        SetValue(list, "QDID", itemID);
        list.Post();
        childAutoID = autoID;
      }
      if (HasChildElements(child) && !Is(child, "分部费用") && !Is(child, "费用组成") && !Is(child, "工作内容") &&
          !Is(child, "项目特征") && !Is(child, "组价内容"))
        ReadSection(kind, child, unitKey, childAutoID, childDataID, depth + 1);
    }
  }

  // The three sections of a unit project's document, numbered on with sectionNo.
  void ReadUnitFile(const QString& file, const QString& unitKey, int& sectionNo) {
    pugi::xml_document document;
    QString error;
    if (LoadPackageDocument(document, file, error) != TCJZDocumentLoad::Loaded) {
      if (!error.isEmpty()) WriteLog(kLoadLog, error);
      return;
    }
    const pugi::xml_node root = document.document_element();
    const auto section = [&](int kind, const pugi::xml_node& node) {
      if (!node) return;
      const QString key = MakeChildKey(QString(), sectionNo++);
      const int autoID = counters[kind]++;
      keys[kind] << NewGUIDString();
      ListRow(kind, autoID, unitKey, keys[kind].value(1), QStringLiteral("0"), key, -1);
      SetValue(list, "ProID", -1);
      SetValue(list, "ColorID", 0);
      SetValue(list, "Name", QString::fromUtf8(kSectionNames[kind]));
      SetValue(list, "Level", 0);
      SetValue(list, "CJZLevel", 0);
      SetValue(list, "SonCount", ChildCount(node));
      list.Post();
      ReadSection(kind, node, unitKey, autoID, key, 1);
    };
    section(0, Child(root, "分部分项清单"));
    if (const pugi::xml_node measures = Child(root, "措施项目清单")) {
      section(1, Child(measures, "总价措施清单表"));
      section(2, Child(measures, "单价措施清单表"));
    }
  }

  // The structure below a node; an element without both names passes its parent on, its children
  // numbered after the parent's own.
  void AddNodes(const pugi::xml_node& node, const QString& parentKey, int parentAutoID, const QString& parentDataID,
                int* extra, bool hoisted, int& sectionNo, int depth) {
    CheckDepth(depth);
    int i = -1;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (!IsElement(child)) continue;
      ++i;
      if (!Has(child, "名称") || !Has(child, "文件名称")) {
        if (HasChildElements(child)) AddNodes(child, parentKey, parentAutoID, parentDataID, extra, true, sectionNo, depth + 1);
        continue;
      }
      const QString key = NewGUIDString();
      const int autoID = ++treeCounter;
      const QString dataID = MakeChildKey(parentDataID, hoisted ? (*extra)++ : i);
      tree.Append();
      SetValue(tree, "AutoID", autoID);
      SetValue(tree, "GUIDA", key);
      SetValue(tree, "GUIDC", key);
      SetValue(tree, "GUIDB", contractKey);
      SetValue(tree, "GUIDD", parentKey);
      SetAttr(tree, "Name", child, "名称");
      SetValue(tree, "IsSel", 0);
      SetValue(tree, "Parent", parentDataID);
      SetValue(tree, "DataID", dataID);
      SetValue(tree, "SonCount", ChildCount(child));
      SetValue(tree, "SonAll", 0);
      SetValue(tree, "Level", LevelOf(dataID));
      SetValue(tree, "HTGUID", parentKey);
      SetValue(tree, "PID", parentAutoID);
      if (Is(child, "单项工程")) {
        SetValue(tree, "Leve", 2);
        SetValue(tree, "CJZLevel", 2);
      } else if (Is(child, "单位工程")) {
        SetValue(tree, "Leve", 3);
        SetValue(tree, "CJZLevel", 3);
      }
      tree.Post();
      if (Is(child, "单位工程")) {
        const QString file = FindPackageFile(folder, Attr(child, "文件名称"), kLoadLog);
        if (!file.isEmpty()) ReadUnitFile(file, key, sectionNo);
      }
      if (HasChildElements(child)) {
        int childExtra = ChildCount(child);
        int childSections = 0;
        AddNodes(child, key, autoID, dataID, &childExtra, false, childSections, depth + 1);
      }
    }
  }
};

}  // namespace

QString NewBillWorkFolder(const QString& moduleName) {
  try {
    const QString base = NormalizeFolder(AnnexSubPath(moduleName)) + AnnexSystemFolderName + QLatin1Char('/');
    const QString folder = NormalizeFolder(base + NewStampFolderName(base) + QLatin1Char('/'));
    return QDir().mkpath(folder) ? folder : QString();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("SelectBillFile"), ErrorText(e));
    return QString();
  }
}

bool TCJZBillFiles::ImportBillFile(db::DataSet& tree, db::DataSet& list, int kind, const QString& contractKey,
                                   db::DataSet* annexList) {
  QString fileName;
  return SelectBillFile(tree, list, fileName, kind, contractKey, annexList);
}

bool TCJZBillFiles::SelectBillFile(db::DataSet& tree, db::DataSet& list, QString& fileName, int kind,
                                   const QString& contractKey, db::DataSet* annexList) {
  fileName.clear();
  if (kind != 1 && kind != 2) return false;
  const QString chosen = widgets::Dialogs::GetOpenFileName(
      nullptr, QString(), QString(), kind == 1 ? QStringLiteral("CJZ文件(*.CJZ *.cjz)") : QStringLiteral("计算文件(*.GCFX *.gcfx)"));
  if (chosen.isEmpty()) return false;
  fileName = chosen;
  const QString folder = NewBillWorkFolder(ModuleName);
  if (folder.isEmpty()) return false;
  const auto removeFolder = qScopeGuard([&] { DeleteFolder(folder); });
  // A file that cannot be unpacked is damaged or of another kind: the user chose it and is told.
  const bool unpacked = kind == 1 ? UnZipFiles(fileName, folder) : UnpackArchiveFile(fileName, folder);
  if (!unpacked) {
    ShowMessageBox(kind == 1 ? CJZUnpackFailedText : PricingFileUnpackFailedText, 3);
    return false;
  }
  const bool built =
      kind == 1 ? ImportCJZ(tree, list, contractKey, folder) : ImportGCFX(tree, list, contractKey, folder);
  if (built && annexList && AnnexForm)
    AnnexForm->SaveAnnexRecord(QStringLiteral("MTA"), *annexList, fileName, contractKey, 7, -1);
  return built;
}

bool TCJZBillFiles::ImportGCFX(db::DataSet& tree, db::DataSet& list, const QString& contractKey, const QString& folder) {
  TGCFXProject reader;
  reader.SetContractKey(contractKey);
  reader.SetUnpackFolder(NormalizeFolder(folder));
  return reader.ReadDataB(tree, list);
}

bool TCJZBillFiles::ImportCJZ(db::DataSet& tree, db::DataSet& list, const QString& contractKey, const QString& folder) {
  const QString projectFile = QDir(folder).exists() ? FindPackageFile(folder, QStringLiteral("Project"), kLoadLog) : QString();
  if (projectFile.isEmpty()) {
    WriteLog(kLoadLog, QStringLiteral("%1: 没有Project文件").arg(folder));
    return false;
  }
  pugi::xml_document document;
  QString error;
  if (LoadPackageDocument(document, projectFile, error) != TCJZDocumentLoad::Loaded) {
    WriteLog(kLoadLog, error.isEmpty() ? QStringLiteral("%1: 没有根节点").arg(projectFile) : error);
    return false;
  }
  const pugi::xml_node root = document.document_element();
  if (!IsBillPackage(root)) {
    ShowMessageBox(CJZWrongTypeText, 4);
    FOpenResult = 2;
    return false;
  }
  db::ControlsDisabled treeOff(tree);
  db::ControlsDisabled listOff(list);
  try {
    if (tree.FindField(QStringLiteral("IsDel"))) SetAllIsDel(tree, -1);
    if (list.FindField(QStringLiteral("IsDel"))) SetAllIsDel(list, -1);
    TSelectionBuild build{tree, list, contractKey, folder, 1, 1, {1, 1, 1}, {}};
    for (QStringList& keys : build.keys) keys = QStringList{QString(), NewGUIDString()};
    const pugi::xml_node structure = Child(root, "工程数据结构");
    const QString projectKey = NewGUIDString();
    const QString projectDataID = MakeChildKey(QString(), 0);
    tree.Append();
    SetValue(tree, "AutoID", 1);
    SetValue(tree, "GUIDA", projectKey);
    SetValue(tree, "GUIDC", projectKey);
    SetValue(tree, "GUIDB", contractKey);
    SetValue(tree, "GUIDD", QString());
    SetAttr(tree, "Name", root, "项目名称");
    SetValue(tree, "IsSel", 0);
    SetValue(tree, "Parent", QStringLiteral("0"));
    SetValue(tree, "DataID", projectDataID);
    SetValue(tree, "SonCount", ChildCount(structure));
    SetValue(tree, "SonAll", 0);
    SetValue(tree, "Leve", 1);
    SetValue(tree, "Level", 0);
    SetValue(tree, "CJZLevel", 1);
    tree.Post();
    tree.SetTag(1);
    if (structure) {
      int extra = ChildCount(structure);
      int sectionNo = 0;
      build.AddNodes(structure, projectKey, 1, projectDataID, &extra, false, sectionNo, 1);
    }
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ImportCJZ"), ErrorText(e));
    ShowMessageBox(ErrorMessage(CJZReadErrorText, e), 3);
    return false;
  }
}
