/*
 * Builds a project's node tree from the unpacked Audit, Tree and SysData members and sums its
 * summary values upwards. LoadAudit has to succeed first, because it sets the folder from which
 * LoadGcTree and LoadSysData read; LoadSysData in turn only fills nodes that LoadGcTree has
 * stored. The keys and the owner kind are copied into each node as the tree is read, so they must
 * be set before that. The map owns the nodes, while nodeIds_ lists their ids as text in the order
 * the walks follow. CopySysData decides which values are sums, and both roll-ups add only into
 * those.
 */
#include "app/import/uGCFXProject.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <vector>
#include <algorithm>

#include "app/import/uBaseGridInfo.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/gcfx/Stream.h"
#include "platform/rtl/Numbers.h"

namespace {

// The member's bytes, or false when it cannot be opened.
bool ReadMember(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll();
  return true;
}

// Pads with zeros on the left, so 12 gives "00000012"; DataID is a chain of such groups, and its
// level is counted by dividing the length by eight.
QString EightDigits(int number) { return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')); }

// The placeholder "&" is no number either, so a value the file did not supply counts the same as a
// zero.
bool IsZeroOrNoNumber(const QString& text) {
  double value = 0;
  return !rtl::TryStrToFloat(text, value) || value == 0;
}

}  // namespace

// The first addition replaces a "&" placeholder: "&" plus "12.5" gives "12.5".
QString AddSummaryValues(const QString& a, const QString& b) {
  return rtl::FloatToStr(rtl::StrToFloatDef(a, 0) + rtl::StrToFloatDef(b, 0));
}

QList<int> NodeGridKinds(int leve, bool billGridsOnly) {
  // Project and single item nodes get an empty list here, so CheckGridMembers does not demand
  // grids that a window read never opens.
  if (billGridsOnly) return leve == 3 ? QList<int>{22, 23} : QList<int>();
  switch (leve) {
    case 1:
      return {0, 1, 2, 4};
    case 2:
      return {15};
    case 3:
      return {20, 29, 22, 23, 24, 26, 33};
    default:
      return {};
  }
}

TGCFXProject::TGCFXProject() = default;
TGCFXProject::~TGCFXProject() = default;

void TGCFXProject::SetFileName(const QString& fileName) {
  fileName_ = fileName;
  // The first folder found is kept: a later call changes the file name but not the folder.
  if (!fileFolder_.isEmpty()) return;
  // Either separator may come last. With neither, both searches give -1, the cut is 0 and the
  // folder stays empty; "C:\a/b.x" gives "C:\a/".
  const qsizetype cut = std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
  fileFolder_ = fileName.left(cut + 1);
}

// LoadAudit joins names straight to this text, and CheckGridMembers cuts its length off the paths
// it shows, so it is stored in normalized form.
void TGCFXProject::SetUnpackFolder(const QString& folder) { unpackFolder_ = NormalizeFolder(folder); }

// With no audit loaded the result is a bare relative name, which is why the loaders test
// auditFolder_ before calling this.
QString TGCFXProject::AuditFilePath(const QString& name) const { return auditFolder_ + name; }

QString TGCFXProject::NodeMemberPath(const TZxgcNode& node, const QString& member) const {
  return NormalizeFolder(node.NodeFolder) + member;
}

// The map keeps ownership; the pointer is good until the node is released, and an unknown id gives
// null.
TZxgcNode* TGCFXProject::Node(int id) const {
  const auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : it->second.get();
}

// The map is ordered by id, so if several nodes had type 0 the lowest id would be returned.
TZxgcNode* TGCFXProject::ProjectNode() const {
  for (const auto& [id, node] : nodes_)
    if (node->Types == 0) return node.get();
  return nullptr;
}

bool TGCFXProject::CheckGridMembers(bool billGridsOnly) {
  // A long list is cut: the first names say enough of which file it is.
  constexpr int kListed = 20;
  QStringList missing;
  int count = 0;
  for (const QString& id : std::as_const(nodeIds_)) {
    const TZxgcNode* node = Node(id.toInt());
    if (node == nullptr) continue;
    for (int gridKind : NodeGridKinds(node->Leve, billGridsOnly)) {
      const QString path = NodeMemberPath(*node, gcfx::GridMemberName(gridKind));
      if (QFileInfo(path).isFile()) continue;
      WriteLog(QStringLiteral("LoadGridInfo：没有找到对应的文件"), QStringLiteral("【") + path + QStringLiteral("】不存在！"));
      // The count goes on past the limit while the list stops: 25 missing files give 20 names and
      // the ellipsis, yet all 25 are in the log.
      if (++count <= kListed) missing << path.mid(unpackFolder_.size());
    }
  }
  if (count == 0) return true;
  if (count > kListed) missing << QStringLiteral("……");
  ShowMessageBox(QStringLiteral("没有找到对应的文件\r") + missing.join(QLatin1Char('\r')), 3);
  return false;
}

void TGCFXProject::InitNode(TZxgcNode& node) { node.TouchID = context_.NextTouchID(); }

bool TGCFXProject::LoadAudit() {
  QByteArray bytes;
  if (unpackFolder_.isEmpty() || !ReadMember(unpackFolder_ + QStringLiteral("Audit"), bytes)) return false;
  try {
    const gcfx::AuditMember member = gcfx::ReadAudit(bytes);
    // The last record is the current audit.
    for (const gcfx::AuditRecord& record : member.Records) {
      // Each pass overwrites the one before, so records with versions 1 and 3 leave version 3 and
      // the folder ending in "3/".
      audit_ = record;
      auditFolder_ = unpackFolder_ + QString::number(record.AuditVerson) + QLatin1Char('/');
    }
    // A member without records sets no folder, so a fresh reader reports failure for it.
    return member.TagMatched && !auditFolder_.isEmpty();
  } catch (const gcfx::StreamError& e) {
    WriteLog(QStringLiteral("LoadAudit"), QStringLiteral("LoadAudit加载错误：") + e.Message());
    return false;
  }
}

bool TGCFXProject::LoadGcTree(bool withAuditVersion) {
  QByteArray bytes;
  // Without an audit there is no folder to read the tree from: the working folder is not one.
  if (auditFolder_.isEmpty() || !ReadMember(AuditFilePath(QStringLiteral("Tree")), bytes)) return false;
  gcfx::TreeMember tree;
  try {
    tree = gcfx::ReadTree(bytes);
  } catch (const gcfx::StreamError& e) {
    WriteLog(QStringLiteral("LoadGcTree"), QStringLiteral("导入GCFX文件LoadGcTree") + e.Message());
    return false;
  }
  if (!tree.TagMatched) return false;
  // The reader refuses repeated ids, circles and trees too deep, so every walk below may trust it.
  for (const gcfx::TreeRecord& record : tree.Nodes) {
    auto node = std::make_unique<TZxgcNode>();
    InitNode(*node);
    node->Id = record.Id;
    node->ParentId = record.ParentId;
    node->Caption = record.Caption;
    // A unit project's path reads single-item caption, "\", its own caption.
    node->JDPath = record.Caption;
    node->SerialNumber = record.SerialNumber;
    node->Types = record.Types;
    node->ZxgcExists = record.ZxgcExists != 0;
    node->AutoID = record.Id;
    node->PID = record.ParentId;
    node->OrderA = record.SerialNumber;
    node->Leve = record.Types + 1;
    node->Loaded = true;
    if (withAuditVersion) node->AuditVerson = audit_.AuditVerson;
    // The key must exist before any child is read, as the child copies it into GUIDB.
    NewGUIDString(node->GUIDA);
    node->BillKey = billKey_;
    node->ContractKey = contractKey_;
    node->FileKey = OwnerKey();
    node->NodeFolder = auditFolder_ + QString::number(record.Id) + QLatin1Char('/');
    if (record.Types == 0) {
      node->Parent = QStringLiteral("0");
      node->DataID = EightDigits(1);
      // Links are made from the parent's finished fields, so they depend on the parent coming
      // ahead of its children in the records.
      node->DataIDLevel = 0;
    } else if (TZxgcNode* parent = Node(record.ParentId)) {
      // Testing for a level above 1 keeps the project's caption out of the path.
      if (parent->Leve > 1) node->JDPath = parent->JDPath + QLatin1Char('\\') + node->Caption;
      node->GUIDB = parent->GUIDA;
      node->Parent = parent->DataID;
      // SonCount still holds the number of earlier children. The second child of project
      // "00000001" gets "0000000100000002", and its level is 8 / 8 = 1.
      node->DataID = parent->DataID + EightDigits(parent->SonCount + 1);
      node->DataIDLevel = int(parent->DataID.size() / 8);
      ++parent->SonCount;
      if (record.Types == 1) ++singleItems_;
      if (record.Types == 2) ++unitProjects_;
    }
    nodeIds_ << QString::number(record.Id);
    nodes_[record.Id] = std::move(node);
  }
  return true;
}

void TGCFXProject::CopySysData(const gcfx::SysDataRecord& entry, TZxgcNode& node) const {
  // Positions the record does not fill keep "&" in the values and an empty text in the texts.
  QStringList values(gcfx::kSysValueCount, QStringLiteral("&"));
  QStringList texts(gcfx::SysTextCount(entry.Kind));
  gcfx::PlaceSysTexts(values, entry.FirstValue, entry.Values);
  gcfx::PlaceSysTexts(texts, entry.FirstText, entry.Texts);
  // value() gives an empty string for an index past the end, so a short list cannot cause a bad
  // access.
  const auto text = [&](int index) { return texts.value(index); };
  // The same four names sit at different positions in each kind, starting at 13, 1 or 0.
  switch (entry.Kind) {
    case 0:
      node.XmkIndex = text(13), node.DekIndex = text(14), node.XmkName = text(15), node.DekName = text(16);
      node.PricingTemplate = text(52);
      break;
    case 1:
      node.XmkIndex = text(1), node.DekIndex = text(2), node.XmkName = text(3), node.DekName = text(4);
      break;
    case 2: {
      node.XmkIndex = text(0), node.DekIndex = text(1), node.XmkName = text(2), node.DekName = text(3);
      const QString standard = gcfx::StandardProfessionName(gcfx::ProfessionCode(text(8)).toInt());
      // An unknown profession code leaves the node's present profession untouched.
      if (!standard.isEmpty()) node.Profession = standard;
      break;
    }
    default:
      break;
  }
  for (int i = 1; i <= gcfx::kFeeNameCount; ++i) {
    node.Values[i] = values[i];
    // A usable number from the file wins: "1500" is kept, while "0" or "&" is flagged to be summed
    // from the children. Nodes of other kinds are never summed into.
    node.RollUp[i] = (entry.Kind == 0 || entry.Kind == 1) && IsZeroOrNoNumber(values[i]);
  }
}

bool TGCFXProject::LoadSysData(bool withAuditVersion) {
  QByteArray bytes;
  if (auditFolder_.isEmpty() || !ReadMember(AuditFilePath(QStringLiteral("SysData")), bytes)) return false;
  gcfx::SysDataMember member;
  try {
    member = gcfx::ReadSysData(bytes);
  } catch (const gcfx::StreamError& e) {
    WriteLog(QStringLiteral("LoadSysData"), QStringLiteral("LoadSysData加载失败：") + e.Message());
    return false;
  }
  if (!member.TagMatched) return false;
  for (const gcfx::SysDataRecord& entry : member.Entries) {
    if (TZxgcNode* node = Node(entry.NodeId)) {
      if (withAuditVersion) node->AuditVerson = audit_.AuditVerson;
      CopySysData(entry, *node);
    }
  }
  // Until this call nodeIds_ is in record order.
  SortNodes();
  return true;
}

void TGCFXProject::SortNodes() {
  std::vector<TZxgcNode*> sorted;
  // Every listed id must still have its node, because the comparison below reads through the
  // pointers without a null test.
  for (const QString& id : nodeIds_) sorted.push_back(Node(id.toInt()));
  std::stable_sort(sorted.begin(), sorted.end(), [](const TZxgcNode* a, const TZxgcNode* b) {
    if (a->Types != b->Types) return a->Types < b->Types;
    if (a->ParentId != b->ParentId) return a->ParentId < b->ParentId;
    return a->SerialNumber < b->SerialNumber;
  });
  QHash<int, std::vector<TZxgcNode*>> children;
  for (TZxgcNode* node : sorted)
    if (node->Types != 0) children[node->ParentId].push_back(node);
  // Depth first without recursion: a file's tree may be as deep as it is long.
  QSet<const TZxgcNode*> placed;
  nodeIds_.clear();
  // Starting from every node still unplaced means that one whose parent is absent becomes a root
  // of its own and no id is lost.
  for (TZxgcNode* root : sorted) {
    if (placed.contains(root)) continue;
    std::vector<TZxgcNode*> stack{root};
    while (!stack.empty()) {
      TZxgcNode* node = stack.back();
      stack.pop_back();
      if (placed.contains(node)) continue;
      placed.insert(node);
      nodeIds_ << QString::number(node->Id);
      const std::vector<TZxgcNode*>& own = children.value(node->Id);
      // Pushed in reverse because the stack hands back the last one first: for siblings 5 and 7, 5
      // is popped first and its whole subtree is listed before 7.
      for (auto it = own.rbegin(); it != own.rend(); ++it)
        if (!placed.contains(*it)) stack.push_back(*it);
    }
  }
}

// Call it for the deeper level first, so that a parent's sum is complete before it is passed on.
// The flags stay set, so a second call for the same level would add the values again.
bool TGCFXProject::RollUpLevel(int level) {
  for (const QString& id : nodeIds_) {
    TZxgcNode* node = Node(id.toInt());
    if (node == nullptr || node->Leve != level) continue;
    TZxgcNode* parent = Node(node->ParentId);
    if (parent == nullptr || parent == node) continue;
    for (int i = 1; i <= gcfx::kFeeNameCount; ++i)
      if (parent->RollUp[i]) parent->Values[i] = AddSummaryValues(parent->Values[i], node->Values[i]);
  }
  return true;
}

bool TGCFXProject::RollUpTree(TZxgcNode& node) {
  // Children below level 3 in list order, summed deepest first; kept iterative, as a file's tree
  // may be as deep as it is long.
  QHash<int, std::vector<TZxgcNode*>> children;
  for (const QString& id : nodeIds_) {
    TZxgcNode* child = Node(id.toInt());
    // Unit projects are left out; their values have to be in the single items already, through
    // RollUpLevel(3).
    if (child != nullptr && child->Leve < 3 && child->Types != 0) children[child->ParentId].push_back(child);
  }
  std::vector<TZxgcNode*> visit{&node};
  std::vector<TZxgcNode*> postOrder;
  QSet<const TZxgcNode*> seen{&node};
  while (!visit.empty()) {
    TZxgcNode* current = visit.back();
    visit.pop_back();
    postOrder.push_back(current);
    for (TZxgcNode* child : children.value(current->Id))
      if (!seen.contains(child)) {
        seen.insert(child);
        visit.push_back(child);
      }
  }
  // The visit list has each parent before its children, so reading it backwards completes a
  // child's sum before it is added to the parent.
  for (auto it = postOrder.rbegin(); it != postOrder.rend(); ++it) {
    TZxgcNode* child = *it;
    // The start node only receives; its own parent is not changed.
    TZxgcNode* parent = child == &node ? nullptr : Node(child->ParentId);
    if (parent == nullptr) continue;
    for (int i = 1; i <= gcfx::kFeeNameCount; ++i)
      if (parent->RollUp[i]) parent->Values[i] = AddSummaryValues(parent->Values[i], child->Values[i]);
  }
  return true;
}
