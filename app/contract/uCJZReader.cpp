#include "app/contract/uCJZReader.h"

#include "app/contract/uCJZDocument.h"
#include "app/contract/uCJZReaderParts.h"
#include "app/import/uFeeCodes.h"
#include "app/tools/uDefine.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFileManageXml.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uModCountTools.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTableJson.h"
#include "platform/rtl/Texts.h"

#include <QDir>
#include <QScopeGuard>
#include <QSet>

const QString CJZWrongFileText = QStringLiteral("文件格式错误。请选择正确的CJZ文件！");
const QString CJZWrongTypeText = QStringLiteral("文件格式错误，不是正确的招标文件或投标文件！");
const QString CJZReadErrorText = QStringLiteral("应用程序遇到一个问题，我们抱歉给你带来的不便。\r错误原因：");
const QString CJZReadErrorLog = QStringLiteral("uContractCJZ窗体OpenFileCJZ错误");

using namespace cjzread;

namespace cjzread {

int ChildCount(const pugi::xml_node& node) {
  int count = 0;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (IsElement(c)) ++count;
  return count;
}

bool HasChildElements(const pugi::xml_node& node) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (IsElement(c)) return true;
  return false;
}

thread_local TFieldCache* ActiveFieldCache = nullptr;

db::Field* TFieldCache::Find(db::DataSet& d, const char* column) {
  const QPair<const void*, const void*> key(&d, column);
  const auto it = fields_.constFind(key);
  if (it != fields_.constEnd()) return *it;
  db::Field* field = d.FindField(QLatin1String(column));
  fields_.insert(key, field);
  return field;
}

namespace {
db::Field* FieldOf(db::DataSet& d, const char* column) {
  return ActiveFieldCache ? ActiveFieldCache->Find(d, column) : d.FindField(QLatin1String(column));
}
}  // namespace

void SetText(db::DataSet& d, const char* column, const QString& text) {
  if (db::Field* f = FieldOf(d, column)) f->SetAsString(text);
}

void SetValue(db::DataSet& d, const char* column, const QVariant& value) {
  if (db::Field* f = FieldOf(d, column)) f->SetValue(value);
}

void SetFeeFormula(db::DataSet& d, const pugi::xml_node& node, int listKind) {
  const QString codes = ParseFeeFormula(Attr(node, "计算公式"));
  SetValue(d, "JSGSA", codes);
  SetValue(d, "JSGSB", ConvertFeeFormula(codes, listKind, 1));
  SetAttr(d, "JSGSC", node, "计算公式说明");
}

int FlagOf(const pugi::xml_node& node, const char* attribute) {
  const pugi::xml_attribute a = node.attribute(attribute);
  return a ? ParseBoolText(QString::fromUtf8(a.value())) : 0;
}

double NumberOf(db::DataSet& d, const char* column) {
  const db::Field* f = FieldOf(d, column);
  return f && !f->IsNull() ? f->AsFloat() : 0;
}

QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}

QString CodeName(const QStringList& names, const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok && n >= 1 && n <= names.size() ? names.at(n - 1) : text;
}

}  // namespace cjzread

// What every read ends with, whichever way it ends.
class TCJZReadScope {
 public:
  TCJZReadScope(TCJZReader& reader, const QString& folder) : reader_(reader), folder_(folder) {
    reader_.data_.DisableAllDataSets();
    OpenFeeCodeList();
    reader_.fieldCache_->Clear();
    ActiveFieldCache = reader_.fieldCache_.get();
  }
  ~TCJZReadScope() {
    ActiveFieldCache = nullptr;
    reader_.fieldCache_->Clear();
    CloseFeeCodeList();
    if (!folder_.isEmpty()) DeleteFolder(folder_);
    reader_.data_.FirstAndEnableAllDataSets();
  }

 private:
  TCJZReader& reader_;
  QString folder_;
};

TCJZReader::TCJZReader(TCJZBillData& data) : data_(data), fieldCache_(std::make_unique<TFieldCache>()) {}

TCJZReader::~TCJZReader() = default;

void TCJZReader::ResetState() {
  touchID_ = 1;
  treeCounter_ = 1;
  billCounters_ = {1, 1, 1};
  curItemID_ = 1;
  measureItemNos_ = {1, 1};
  otherNos_.fill(1);
  for (QStringList& keys : itemGUIDs_) keys = QStringList{QString(), NewGUIDString()};
  calcProgramNames_.clear();
  curNodeGUID_.clear();
  unitNumber_ = 0;
  lastReviewedItem_ = 0;
  resourceRows_.clear();
  modCount_.reset();
  if (Owner.Kind == 1) modCount_ = std::make_unique<THTTbDataModCount>(Owner.HTGUID, true);
  if (Owner.Kind == 2) modCount_ = std::make_unique<THTTbDataModCount>(Owner.HTFYGUID, true);
}

void TCJZReader::Step() {
  if (OnProgressStep) OnProgressStep();
}

void TCJZReader::Post(db::DataSet& d, bool touch) {
  if (touch) SetValue(d, "TouchID", touchID_++);
  d.Post();
}

void TCJZReader::NewRow(db::DataSet& d, const QString& guida, const QString& guide) {
  d.Append();
  SetValue(d, "GUIDA", guida);
  SetValue(d, "GUIDC", Owner.GUIDC());
  SetValue(d, "GUIDD", Owner.GUIDD());
  SetValue(d, "GUIDE", guide);
}

bool TCJZReader::OpenFileCJZ(const QString& folder) {
  ResetState();
  folder_ = folder;
  TCJZReadScope scope(*this, folder);
  const auto fail = [this](const QString& text, int kind) {
    FOpenResult = 2;
    ShowMessageBox(text, kind);
    return false;
  };
  try {
    const QString projectFile = QDir(folder).exists() ? FindPackageFile(folder, QStringLiteral("Project")) : QString();
    if (projectFile.isEmpty()) return fail(CJZWrongFileText, 3);
    if (!LoadCJZTables(data_, false, TCJZBillFilter{})) return false;
    fieldCache_->Clear();  // the datasets have new fields

    pugi::xml_document document;
    QString error;
    const TCJZDocumentLoad load = LoadPackageDocument(document, projectFile, error);
    if (load == TCJZDocumentLoad::NoRoot) return fail(CJZWrongFileText, 3);
    if (load == TCJZDocumentLoad::Unreadable) throw ReadError(error);
    const pugi::xml_node root = document.document_element();

    if (!IsBillPackage(root)) return fail(CJZWrongTypeText, 4);

    const pugi::xml_node structure = Child(root, "工程数据结构");
    const QString projectKey = NewGUIDString();
    curNodeGUID_ = projectKey;
    db::Query& tree = data_.qryTree;
    NewRow(tree, projectKey, QString());
    SetValue(tree, "AutoID", 1);
    SetValue(tree, "Parent", QStringLiteral("0"));
    SetValue(tree, "DataID", QStringLiteral("00000001"));
    SetValue(tree, "Level", 0);
    SetValue(tree, "PID", 0);
    SetValue(tree, "SonCount", ChildCount(structure));
    SetValue(tree, "Name", Attr(root, "项目名称"));
    SetValue(tree, "Leve", 1);
    SetAttr(tree, "CJZType", root, "数据类型");
    Post(tree);

    if (OnProgressStart)
      OnProgressStart(ChildCount(root) + CountPackageNodes(structure, folder) - 1,
                      QStringLiteral("正在解析数据，请稍后...."));
    ReadProjectNodes(root, projectKey);
    if (structure) ReadProjectStructure(structure, QStringLiteral("00000001"), 1);

    FillTreePaths(data_);
    FBillTotal = ReadBillTotal(data_);
    FOpenResult = 0;
    return true;
  } catch (const std::exception& e) {
    const QString text = ErrorText(e);
    WriteLog(CJZReadErrorLog, text);
    return fail(rtl::MessageWithDetail(CJZReadErrorText, text), 3);
  }
}

// ---- the "Project" document -------------------------------------------------------------------

void TCJZReader::ReadProjectNodes(const pugi::xml_node& root, const QString& projectKey) {
  db::Query& info = data_.qryXMXX;
  int infoNo = 1;
  const auto infoRow = [&](const QString& name, const QString& content) {
    const QString key = NewGUIDString();
    NewRow(info, key, projectKey);
    SetValue(info, "Name", name);
    SetValue(info, "Content", content);
    SetValue(info, "AutoID", infoNo++);
    Post(info, false);
    return key;
  };
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    const QString name = QString::fromUtf8(a.name());
    QString value = QString::fromUtf8(a.value());
    if (name == QStringLiteral("数据类型")) value = CodeName(BillDocumentKindNames, value);
    infoRow(name, value);
  }
  QString generalKey;
  bool hasNotes = false;
  QString notes;
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    if (Is(child, "工程总信息")) {
      generalKey = infoRow(QStringLiteral("工程总信息"), QString());
      ReadProjectInfoNode(child, infoNo, generalKey, projectKey, 1);
    } else if (Is(child, "系统信息")) {
      ReadProjectInfoNode(child, infoNo, generalKey, projectKey, 1);
    } else if (Is(child, "编制说明")) {
      notes = Attr(child, "内容");
      hasNotes = true;
      infoRow(QStringLiteral("编制说明"), notes);
    } else if (Is(child, "工程造价汇总")) {
      ReadProjectCostSummary(child, projectKey);
    } else if (Is(child, "需评审的材料及设备汇总")) {
      ReadReviewedMaterials(child, 1, projectKey, 1);
    } else if (Is(child, "定额综合单价计算程序")) {
      ReadCalcPrograms(child, QString(), projectKey, 1);
      data_.qryJSCX.First();
      const QString first = data_.qryJSCX.IsEmpty() ? QString() : data_.qryJSCX.FieldByName(QStringLiteral("GUIDA")).AsString();
      data_.qryJSCXMX.SetFilter(QStringLiteral(" GUIDB = '%1'").arg(QString(first).replace(QLatin1Char('\''), QStringLiteral("''"))));
      data_.qryJSCXMX.SetFiltered(true);
    }
    Step();
  }
  data_.Notes = hasNotes ? notes : QString();
  info.SetFilter(QStringLiteral(" name<>\"编制说明\""));
  info.SetFiltered(true);
}

void TCJZReader::ReadProjectInfoNode(const pugi::xml_node& node, int& infoNo, const QString& parentKey,
                                     const QString& projectKey, int depth) {
  CheckDepth(depth);
  db::Query& info = data_.qryXMXX;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    const QString name = QString::fromUtf8(a.name());
    QString value = QString::fromUtf8(a.value());
    if (name == QStringLiteral("评标办法"))
      value = CodeName(BidEvaluationMethodNames, value);
    else if (name == QStringLiteral("规费计取方式"))
      value = CodeName(StatutoryFeeModeNames, value);
    else if (name == QStringLiteral("总承包服务费计取方式"))
      value = CodeName(ContractorServiceFeeModeNames, value);
    NewRow(info, NewGUIDString(), projectKey);
    SetValue(info, "GUIDB", parentKey);
    SetValue(info, "Name", name);
    SetValue(info, "Content", value);
    SetValue(info, "AutoID", infoNo++);
    Post(info);
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    const QString key = NewGUIDString();
    NewRow(info, key, projectKey);
    SetValue(info, "Name", Name(child));
    SetValue(info, "AutoID", infoNo);
    Post(info);
    if (HasChildElements(child) || child.first_attribute()) ReadProjectInfoNode(child, infoNo, key, projectKey, depth + 1);
  }
}

void TCJZReader::ReadProjectCostSummary(const pugi::xml_node& node, const QString& projectKey) {
  db::Query& d = data_.qryGCZJHZ;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    NewRow(d, NewGUIDString(), projectKey);
    SetValue(d, "Fymc", QString::fromUtf8(a.name()));
    SetText(d, "Money", QString::fromUtf8(a.value()));
    Post(d);
  }
  const std::function<void(const pugi::xml_node&, int)> items = [&](const pugi::xml_node& parent, int depth) {
    CheckDepth(depth);
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
      if (!IsElement(child)) continue;
      NewRow(d, NewGUIDString(), projectKey);
      SetAttr(d, "Fymc", child, "费用名称");
      SetAttr(d, "Money", child, "金额");
      Post(d);
      items(child, depth + 1);
    }
  };
  items(node, 1);
}

void TCJZReader::ReadReviewedMaterials(const pugi::xml_node& node, int firstNo, const QString& projectKey, int depth) {
  db::Query& d = data_.qryPS;
  // Every element below the summary is a row.
  const auto isRow = [](const pugi::xml_node&) { return true; };
  ForEachNumberedElement(node, isRow, firstNo, depth, [&](const pugi::xml_node& e, int no) {
    NewRow(d, NewGUIDString(), projectKey);
    SetValue(d, "AutoID", no);
    SetAttr(d, "Code", e, "招标编码");
    SetAttr(d, "ClCode", e, "关联材料代码");
    SetAttr(d, "ClName", e, "材料名称");
    SetAttr(d, "GGXH", e, "规格型号");
    SetAttr(d, "DW", e, "单位");
    SetAttr(d, "CLDJ", e, "材料单价");
    SetAttr(d, "CD", e, "产地");
    SetAttr(d, "CJ", e, "厂家");
    SetAttr(d, "ZLDC", e, "质量档次");
    SetAttr(d, "PP", e, "品种");
    SetAttr(d, "Remarks", e, "备注");
    Post(d);
  });
}

void TCJZReader::ReadCalcPrograms(const pugi::xml_node& node, const QString& programKey, const QString& projectKey,
                                  int depth) {
  CheckDepth(depth);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    QString childProgram = programKey;
    if (Has(child, "ID")) {
      db::Query& d = data_.qryJSCX;
      childProgram = NewGUIDString();
      NewRow(d, childProgram, projectKey);
      SetAttr(d, "Name", child, "名称");
      SetAttr(d, "Remarks", child, "备注");
      Post(d);
      bool ok = false;
      const int id = Attr(child, "ID").trimmed().toInt(&ok);
      calcProgramNames_.insert(ok ? id : 0, Attr(child, "名称"));
    } else {
      db::Query& d = data_.qryJSCXMX;
      NewRow(d, NewGUIDString(), projectKey);
      SetValue(d, "GUIDB", programKey);
      SetAttr(d, "HDH", child, "行变量");
      SetAttr(d, "XMMC", child, "项目名称");
      SetFeeFormula(d, child, 1);
      SetAttr(d, "FYLB", child, "费用类别");
      SetAttr(d, "FL", child, "费率");
      SetAttr(d, "Remarks", child, "备注");
      SetValue(d, "JSCXID", 0);
      Post(d);
    }
    if (HasChildElements(child)) ReadCalcPrograms(child, childProgram, projectKey, depth + 1);
  }
}

// ---- the project structure --------------------------------------------------------------------

namespace {

// The row the children of a structure element hang under. An element without a row of its own
// passes its parent on, and its children take numbers after the parent's own children, so that
// no two rows share a key.
struct TStructureParent {
  QString key;
  int autoID = 0;
  QString dataID;
  int* nextPosition = nullptr;  // for children of elements without a row
};

}  // namespace

void TCJZReader::ReadProjectStructure(const pugi::xml_node& element, const QString& dataID, int depth) {
  int extra = ChildCount(element);
  const TStructureParent top{curNodeGUID_, treeCounter_, dataID, &extra};
  // A document is one node of the tree: named again, the package is damaged.
  QSet<QString> documents;
  const std::function<void(const pugi::xml_node&, const TStructureParent&, bool, int)> walk =
      [&](const pugi::xml_node& node, const TStructureParent& parent, bool hoisted, int level) {
        CheckDepth(level);
        int j = -1;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
          if (!IsElement(child)) continue;
          ++j;
          if (!Has(child, "名称") || !Has(child, "文件名称")) {
            Step();
            if (HasChildElements(child)) walk(child, parent, true, level + 1);
            continue;
          }
          const int position = hoisted ? ++*parent.nextPosition : j + 1;
          const QString key = NewGUIDString();
          const int autoID = ++treeCounter_;
          curNodeGUID_ = key;
          const QString childDataID = parent.dataID + Key8(position);
          const QString file = FindPackageFile(folder_, Attr(child, "文件名称"), CJZReadErrorLog);
          if (!file.isEmpty()) {
            if (documents.contains(file))
              throw ReadError(QStringLiteral("工程数据结构中文件【%1】重复").arg(Attr(child, "文件名称")));
            documents.insert(file);
          }
          QVariant leve;
          if (Is(child, "单项工程")) {
            leve = 2;
            if (!file.isEmpty()) ReadSingleProjectFile(file, key);
          } else if (Is(child, "单位工程")) {
            leve = 3;
            if (modCount_) {
              modCount_->ReadDwgcModCount(key);
              modCount_->FFBFXModCount->InitModCount();
              modCount_->FZJCSModCount->InitModCount();
              modCount_->FDJCSModCount->InitModCount();
            }
            if (!file.isEmpty()) ReadUnitProjectFile(file, Key8(unitNumber_ + 1), key);
            ++unitNumber_;
          }
          db::Query& tree = data_.qryTree;
          NewRow(tree, key, QString());
          SetValue(tree, "GUIDB", parent.key);
          SetValue(tree, "Parent", parent.dataID);
          SetValue(tree, "DataID", childDataID);
          SetValue(tree, "Level", LevelOf(childDataID));
          SetValue(tree, "SonCount", ChildCount(child));
          SetValue(tree, "AutoID", autoID);
          SetValue(tree, "PID", parent.autoID);
          SetAttr(tree, "Name", child, "名称");
          SetValue(tree, "Leve", leve);
          Post(tree);
          Step();
          if (HasChildElements(child)) {
            int childExtra = ChildCount(child);
            walk(child, TStructureParent{key, autoID, childDataID, &childExtra}, false, level + 1);
          }
        }
      };
  walk(element, top, false, depth);
}

// ---- single-project documents -----------------------------------------------------------------

void TCJZReader::ReadSingleProjectFile(const QString& fileName, const QString& nodeKey) {
  pugi::xml_document document;
  QString error;
  const TCJZDocumentLoad load = LoadPackageDocument(document, fileName, error);
  if (load == TCJZDocumentLoad::NoRoot) return;
  if (load == TCJZDocumentLoad::Unreadable) throw ReadError(error);
  const pugi::xml_node root = document.document_element();

  db::Query& info = data_.qryDXGCXX;
  int no = 1;
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    NewRow(info, NewGUIDString(), nodeKey);
    SetValue(info, "AutoID", no++);
    SetValue(info, "Name", QString::fromUtf8(a.name()));
    SetValue(info, "Content", QString::fromUtf8(a.value()));
    Post(info);
  }
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    if (Is(child, "工程概况及特征")) {
      // Each part is taken by its name, whichever of them the package holds.
      bool overview = false, features = false;
      for (pugi::xml_node part = child.first_child(); part; part = part.next_sibling()) {
        if (!IsElement(part)) continue;
        const QString name = Name(part);
        if (!overview && name.contains(QStringLiteral("工程概况"))) {
          overview = true;
          ReadProjectFeatures(data_.qryDXGCGK, part, 1, nodeKey, 1);
        } else if (!features && name.contains(QStringLiteral("工程特征"))) {
          features = true;
          ReadProjectFeatures(data_.qryDXGCTZ, part, 1, nodeKey, 1);
        }
      }
    } else if (Is(child, "单项工程造价汇总")) {
      db::Query& d = data_.qryDXGCZJHZ;
      for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
        NewRow(d, NewGUIDString(), nodeKey);
        SetValue(d, "FyMc", QString::fromUtf8(a.name()));
        SetText(d, "Money", QString::fromUtf8(a.value()));
        Post(d);
      }
      ReadSingleProjectCostItems(child, nodeKey, 1);
    }
    Step();
  }
}

void TCJZReader::ReadProjectFeatures(db::DataSet& d, const pugi::xml_node& node, int firstNo, const QString& nodeKey,
                                     int depth) {
  ForEachNumberedRowElement(node, "编码", firstNo, depth, [&](const pugi::xml_node& e, int no) {
    NewRow(d, NewGUIDString(), nodeKey);
    SetValue(d, "AutoID", no);
    SetAttr(d, "Code", e, "编码");
    SetAttr(d, "Name", e, "名称");
    SetAttr(d, "Content", e, "内容");
    Post(d);
  });
}

void TCJZReader::ReadSingleProjectCostItems(const pugi::xml_node& node, const QString& nodeKey, int depth) {
  CheckDepth(depth);
  db::Query& d = data_.qryDXGCZJHZ;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    NewRow(d, NewGUIDString(), nodeKey);
    SetAttr(d, "FyMc", child, "费用名称");
    SetAttr(d, "Money", child, "金额");
    Post(d, false);
    ReadSingleProjectCostItems(child, nodeKey, depth + 1);
  }
}
