/*
 * Keeps the project as flat lists of audits, nodes and states owned by the project record. Links
 * are ids, not pointers, so parents, children and states are found by linear search; a state
 * belongs to a node through FId and to an audit version through FAuditVersion. Setters raise a
 * save flag that climbs from the part to the project, and clearing the project's flag clears the
 * parts. Deletion is usually a mark, FDeleteState 1, that leaves objects in place; DeleteZxgcData
 * and SortSelfNode free them, which invalidates raw pointers to them.
 */
#include "interface/ProjectModel.h"

#include <QDateTime>

#include <algorithm>

#include "interface/ParkedSummaries.h"
#include "interface/VarNames.h"
#include "platform/rtl/Dates.h"

namespace qvjsjk {

namespace {

qint64 TickCount() { return QDateTime::currentMSecsSinceEpoch(); }

// Passes just a raised flag upwards. Clearing one part must not clear the project, because other
// parts may still hold unsaved changes.
void MarkOwner(TProjectRec* owner, bool value) {
  if (value && owner) owner->SetNeedSave(true);
}

}  // namespace

// ---- TAudit ----

void TAudit::SetDescription(const QString& value) {
  if (!FOwner) {
    FDescription = value;
    return;
  }
  if (FDescription == value) return;
  FDescription = value;
  SetNeedSave(true);
}

void TAudit::SetDeleteState(int value) {
  if (FDeleteState == value) return;
  FDeleteState = value;
  SetNeedSave(true);
}

void TAudit::SetNeedSave(bool value) {
  if (FNeedSave == value) return;
  FNeedSave = value;
  MarkOwner(FOwner, value);
}

// ---- TZxgcNode ----

void TZxgcNode::SetCaption(const QString& value) {
  // Without an owner the value is stored with neither comparison nor save flag. SetParentId and
  // SetSerialNumber follow the same rule; SetDeleteState and SetZxgcExists compare and flag in
  // either case.
  if (FOwner && FCaption == value) return;
  FCaption = value;
  if (FOwner) SetNeedSave(true);
}

void TZxgcNode::SetParentId(int value) {
  if (FOwner && FParentId == value) return;
  FParentId = value;
  if (FOwner) SetNeedSave(true);
}

void TZxgcNode::SetSerialNumber(int value) {
  if (FOwner && FSerialNumber == value) return;
  FSerialNumber = value;
  if (FOwner) SetNeedSave(true);
}

void TZxgcNode::SetDeleteState(int value) {
  if (FDeleteState == value) return;
  FDeleteState = value;
  SetNeedSave(true);
}

void TZxgcNode::SetZxgcExists(bool value) {
  if (FZxgcExists == value) return;
  FZxgcExists = value;
  SetNeedSave(true);
}

void TZxgcNode::SetNeedSave(bool value) {
  if (FNeedSave == value) return;
  FNeedSave = value;
  MarkOwner(FOwner, value);
}

int TZxgcNode::Level() const {
  if (!FOwner) return 0;
  int level = 0;
  const TZxgcNode* node = FOwner->GetZxgcNode(FParentId);
  // A broken file may link a node to itself; a level never exceeds the node count.
  const int limit = int(FOwner->FZxgcNodes.size());
  // A project node has level 0, a single project below it 1 and a unit project in that one 2. With
  // parents in a ring the loop ends at the node count plus one.
  while (node && level <= limit) {
    ++level;
    node = FOwner->GetZxgcNode(node->FParentId);
  }
  return level;
}

// ---- TZxgcState ----

TZxgcState::TZxgcState(TProjectRec* owner, int type) : FOwner(owner), FTypes(type) {
  // FWinVars gets one slot per name in the list for this type. WinVarPosition searches the list
  // chosen by FTypes, so the type has to stay as constructed for names and slots to match.
  for (int i = 0; i < kSysVarCount; ++i) FSysVars.append(QStringLiteral("&"));
  for (int i = 0; i < WinVarNames(type).size(); ++i) FWinVars.append(QString());
}

QString TZxgcState::GetSysVar(const QString& fieldName) const {
  const int index = SysVarIndex(fieldName);
  return index < 0 ? QString() : GetSysVarByIndex(index);
}

void TZxgcState::SetSysVar(const QString& fieldName, const QString& value) {
  const int index = SysVarIndex(fieldName);
  if (index < 0) return;
  SetSysVarByIndex(index, value);
  // A write by name also empties slot 0, even when the value itself did not change;
  // SetSysVarByIndex touches no slot but its own.
  SetSysVarByIndex(0, QString());
}

QString TZxgcState::GetSysVarByIndex(int index) const {
  return index >= 0 && index < FSysVars.size() ? FSysVars[index] : QString();
}

void TZxgcState::SetSysVarByIndex(int index, const QString& value) {
  if (index < 0 || index >= FSysVars.size() || FSysVars[index] == value) return;
  FSysVars[index] = value;
  SetNeedSave(true);
}

int TZxgcState::WinVarPosition(const QString& fieldName) const {
  if (fieldName.isEmpty()) return -1;
  return int(WinVarNames(FTypes).indexOf(fieldName));
}

QString TZxgcState::GetWinVar(const QString& fieldName) const { return GetWinVar(WinVarPosition(fieldName)); }

QString TZxgcState::GetWinVar(int fieldIndex) const {
  return fieldIndex >= 0 && fieldIndex < FWinVars.size() ? FWinVars[fieldIndex] : QString();
}

void TZxgcState::SetWinVar(const QString& fieldName, const QString& value) {
  SetWinVarByIndex(WinVarPosition(fieldName), value);
}

void TZxgcState::SetWinVarByIndex(int index, const QString& value) {
  if (index < 0 || index >= FWinVars.size() || FWinVars[index] == value) return;
  FWinVars[index] = value;
  SetNeedSave(true);
}

int TZxgcState::GetWinVarAsInt(const QString& fieldName, int defaultValue) const {
  const QString text = GetWinVar(fieldName).trimmed();
  // Surrounding blanks are ignored, so " 12 " gives 12. Empty or non-numeric text, an unknown name
  // and a number too large for int give the default.
  if (text.isEmpty()) return defaultValue;
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : defaultValue;
}

void TZxgcState::SetDeleteState(int value) {
  if (FDeleteState == value) return;
  // Deleting a state also marks its node; the way back to 0 touches the state alone.
  if (value == 1 && FOwner) {
    if (TZxgcNode* node = FOwner->GetZxgcNode(FId)) node->SetDeleteState(1);
  }
  FDeleteState = value;
  SetNeedSave(true);
}

void TZxgcState::SetNeedSave(bool value) {
  if (FNeedSave == value) return;
  FNeedSave = value;
  MarkOwner(FOwner, value);
}

int TZxgcState::Level() const {
  const TZxgcNode* node = FOwner ? FOwner->GetZxgcNode(FId) : nullptr;
  return node ? node->Level() : 0;
}

// ---- TProjectRec ----

TProjectRec::TProjectRec(const QString& caption, bool isNew)
    : FCaption(caption), FNew(isNew), FChangeTime(TickCount()) {}

// Defined here and not in the header, where TDxgcHzb is just declared: destroying the list of
// unique_ptr needs the complete type from ParkedSummaries.h.
TProjectRec::~TProjectRec() = default;

void TProjectRec::SetSsgcId(int value) {
  if (FInitValue) {
    FSsgcId = value;
    return;
  }
  if (FSsgcId == value) return;
  FSsgcId = value;
  SetNeedSave(true);
}

void TProjectRec::SetSjgcId(int value) {
  if (FInitValue) {
    FSjgcId = value;
    return;
  }
  if (FSjgcId == value) return;
  FSjgcId = value;
  SetNeedSave(true);
}

void TProjectRec::SetNeedSave(bool value) {
  if (FNeedSave == value) return;
  FNeedSave = value;
  if (value) {
    FChangeTime = TickCount();
    return;
  }
  for (auto& node : FZxgcNodes) node->FNeedSave = false;
  for (auto& state : FZxgcStates) state->FNeedSave = false;
  for (auto& audit : FAudits) audit->FNeedSave = false;
}

// True with at least two audits not marked 1. GetAuditsCount is narrower: it takes state 0 alone,
// so an audit with a value other than 0 and 1 counts here but not there.
bool TProjectRec::IsSjgc() const {
  return std::count_if(FAudits.begin(), FAudits.end(), [](const auto& a) { return a->FDeleteState != 1; }) > 1;
}

int TProjectRec::GetAuditsCount() const {
  return int(std::count_if(FAudits.begin(), FAudits.end(), [](const auto& a) { return a->FDeleteState == 0; }));
}

TZxgcNode* TProjectRec::GetZxgcNode(int id) const {
  for (const auto& node : FZxgcNodes)
    if (node->FId == id) return node.get();
  return nullptr;
}

TZxgcNode* TProjectRec::GetParentZxgcNode(int id) const {
  const TZxgcNode* node = GetZxgcNode(id);
  return node ? GetZxgcNode(node->FParentId) : nullptr;
}

TZxgcState* TProjectRec::GetZxgcState(int id, int audit) const {
  for (const auto& state : FZxgcStates)
    if (state->FId == id && state->FAuditVersion == audit) return state.get();
  return nullptr;
}

TZxgcState* TProjectRec::GetParentZxgcState(int id, int audit) const {
  const TZxgcNode* parent = GetParentZxgcNode(id);
  return parent ? GetZxgcState(parent->FId, audit) : nullptr;
}

QString TProjectRec::GetZxgcCaption(int id) const {
  const TZxgcNode* node = GetZxgcNode(id);
  return node ? node->FCaption : QString();
}

TZxgcState* TProjectRec::GetCurGcglState() const {
  for (const auto& state : FZxgcStates)
    if (state->FTypes == 0 && state->FAuditVersion == FSjgcId) return state.get();
  return nullptr;
}

void TProjectRec::AddNodeToTree(const TZxgcNode& node, const AddTreeNodeFn& addNode) const {
  const TZxgcNode* sibling = nullptr;
  for (const auto& other : FZxgcNodes) {
    if (other->FParentId != node.FParentId || other->FSerialNumber <= node.FSerialNumber) continue;
    // Picks the smallest serial number above the node's own: a node with 3 among siblings 1, 4 and
    // 6 goes with 4. Without a later sibling, SiblingId is -1.
    if (!sibling || other->FSerialNumber < sibling->FSerialNumber) sibling = other.get();
  }
  int ssState = -1;
  int sjState = -1;
  for (const auto& state : FZxgcStates) {
    if (state->FId != node.FId) continue;
    if (state->FAuditVersion == FSsgcId)
      ssState = FSsgcId;
    else if (state->FAuditVersion == FSjgcId)
      sjState = FSjgcId;
  }
  if (ssState == -1 && FSsgcId != -1) ssState = FSsgcId;
  if (sjState != FSjgcId) return;
  TreeNodeRequest request;
  request.GcId = FFixedIndex;
  request.ParentId = node.FParentId;
  request.SiblingId = sibling ? sibling->FId : -1;
  request.NodeId = node.FId;
  request.Gclx = node.FTypes;
  request.Caption = node.FCaption;
  request.SsState = ssState;
  request.SjState = sjState;
  addNode(request);
}

std::vector<TZxgcNode*> TProjectRec::GetSubNodes(int zxgcId, bool includeSelf) const {
  std::vector<TZxgcNode*> result;
  if (includeSelf)
    for (const auto& node : FZxgcNodes)
      if (node->FId == zxgcId) result.push_back(node.get());
  std::vector<TZxgcNode*> rest;
  for (const auto& node : FZxgcNodes) rest.push_back(node.get());
  std::function<void(int)> takeChildren = [&](int parentId) {
    std::vector<int> taken;
    // Walking backwards keeps the remaining indexes valid across erase. A node leaves rest when it
    // is taken, so even a ring of parents ends. With 2 and 3 below 1, and 4 below 2, the result is
    // 3, 2, 4.
    for (int i = int(rest.size()) - 1; i >= 0; --i) {
      if (rest[i]->FParentId != parentId) continue;
      result.push_back(rest[i]);
      taken.push_back(rest[i]->FId);
      rest.erase(rest.begin() + i);
    }
    for (int child : taken) takeChildren(child);
  };
  takeChildren(zxgcId);
  return result;
}

std::vector<TZxgcNode*> TProjectRec::SortNode() const {
  std::vector<TZxgcNode*> result;
  std::vector<TZxgcNode*> rest;
  for (const auto& node : FZxgcNodes) (node->FTypes == 0 ? result : rest).push_back(node.get());
  if (result.empty()) return result;
  std::function<void(int)> appendChildren = [&](int parentId) {
    std::vector<TZxgcNode*> children;
    for (int i = int(rest.size()) - 1; i >= 0; --i) {
      if (rest[i]->FParentId != parentId) continue;
      // Inserting before the first child with a larger number keeps the children ascending:
      // serials listed as 3, 1, 2 are read from the back and grow as 2, then 1 2, then 1 2 3.
      // Among equal numbers the later list entry comes first.
      auto at = std::find_if(children.begin(), children.end(),
                             [&](TZxgcNode* c) { return c->FSerialNumber > rest[i]->FSerialNumber; });
      children.insert(at, rest[i]);
      rest.erase(rest.begin() + i);
    }
    for (TZxgcNode* child : children) {
      result.push_back(child);
      appendChildren(child->FId);
    }
  };
  appendChildren(result.front()->FId);
  return result;
}

void TProjectRec::SortSelfNode() {
  // Ownership moves while the objects stay at their address, so pointers to kept nodes remain
  // valid. Nodes missing from the order are freed with the old list; without a type 0 node that is
  // the whole list.
  const std::vector<TZxgcNode*> order = SortNode();
  std::vector<std::unique_ptr<TZxgcNode>> sorted;
  for (TZxgcNode* node : order) {
    const auto at = std::find_if(FZxgcNodes.begin(), FZxgcNodes.end(), [&](const auto& n) { return n.get() == node; });
    sorted.push_back(std::move(*at));
  }
  FZxgcNodes = std::move(sorted);
}

TZxgcNode* TProjectRec::AddZxgc(int parentId, int types, const QString& createMode, const QString& caption,
                                const QString& dwgcType, const AddTreeNodeFn& addNode) {
  if (parentId == -1) {
    auto audit = std::make_unique<TAudit>(this);
    audit->FAuditVerson = 0;
    audit->FDescription = QStringLiteral("基础版本");
    audit->FCreateTime = rtl::DateTimeToDays(QDateTime::currentDateTime());
    FAudits.push_back(std::move(audit));
  }
  const int id = FZxgcMaxId + 1;
  if (TZxgcState* old = GetZxgcState(id, FSjgcId)) {
    old->SetDeleteState(0);
  } else {
    auto state = std::make_unique<TZxgcState>(this, types);
    state->FId = id;
    state->FAuditVersion = FSjgcId;
    state->SetWinVar(QStringLiteral("单位工程类型名称"), dwgcType);
    if (types == 1) state->SetWinVar(QStringLiteral("单项工程模式"), createMode);
    if (types == 2) state->SetWinVar(QStringLiteral("单位工程模式"), createMode);
    TZxgcState* added = state.get();
    FZxgcStates.push_back(std::move(state));
    // set and cleared again, so that the change is recorded
    added->SetDeleteState(1);
    added->SetDeleteState(0);
  }
  // One more than the highest serial below the parent, deleted nodes included: 1 and 4 give 5. A
  // root or a first child gets 1.
  int serial = 1;
  if (parentId >= 0)
    for (const auto& node : FZxgcNodes)
      if (node->FParentId == parentId) serial = std::max(serial, node->FSerialNumber + 1);
  // The node comes after the state: were it already in the list, the SetDeleteState(1) above would
  // mark it deleted, and the return to 0 would not undo that.
  auto node = std::make_unique<TZxgcNode>(this);
  node->FParentId = parentId;
  node->FId = id;
  ++FZxgcMaxId;
  node->FAuditId = FSjgcId;
  node->FCaption = caption;
  node->FTypes = types;
  node->FSerialNumber = serial;
  TZxgcNode* added = node.get();
  FZxgcNodes.push_back(std::move(node));
  if (addNode) AddNodeToTree(*added, addNode);
  return added;
}

TZxgcNode* TProjectRec::DeleteZxgc(int nodeId, bool isSjgc) {
  TZxgcNode* node = GetZxgcNode(nodeId);
  if (!node) return nullptr;
  // A tree whose parents form a ring still ends: each id is deleted once.
  std::vector<int> pending{nodeId};
  std::vector<int> done;
  const int audit = isSjgc ? FSjgcId : FSsgcId;
  while (!pending.empty()) {
    const int id = pending.back();
    pending.pop_back();
    if (std::find(done.begin(), done.end(), id) != done.end()) continue;
    done.push_back(id);
    for (const auto& child : FZxgcNodes)
      if (child->FParentId == id) pending.push_back(child->FId);
    // SetDeleteState also marks the node of this id. A node without a state in the chosen version
    // is not marked here, yet its children have been queued and are handled.
    if (TZxgcState* state = GetZxgcState(id, audit)) state->SetDeleteState(1);
  }
  return node;
}

// Pointers to the removed objects must not be used afterwards. Children of the id keep their
// FParentId, and a live single or unit project left without its parent makes WriteProjectStructure
// return false.
void TProjectRec::DeleteZxgcData(int id) {
  std::erase_if(FZxgcNodes, [id](const auto& node) { return node->FId == id; });
  std::erase_if(FZxgcStates, [id](const auto& state) { return state->FId == id; });
}

namespace {
const QString kWindowStateVar = QStringLiteral("辅助窗口显示状态");
}  // namespace

int TProjectRec::GetWindowState(int index) const {
  const TZxgcState* state = GetCurGcglState();
  if (!state) return 1;
  const QString text = state->GetWinVar(kWindowStateVar);
  // Positions count from 1: in "101" index 2 is hidden and index 3 shown. An index below 1 or past
  // the text means shown.
  if (index < 1 || index > text.size()) return 1;
  const QChar digit = text.at(index - 1);
  return digit == QLatin1Char('0') ? 0 : 1;
}

void TProjectRec::SetWindowState(int index, int value) {
  TZxgcState* state = GetCurGcglState();
  if (!state) return;
  const QString text = state->GetWinVar(kWindowStateVar);
  // Splits the text around the digit: for "111", index 2 and value 0, the parts "1" and "1" give
  // "101". The value has to be a single digit, as a longer number would shift the digits behind
  // it.
  const QString before = text.left(std::max(0, index - 1));
  const QString after = index >= 1 ? text.mid(index) : text;
  state->SetWinVar(kWindowStateVar, before + QString::number(value) + after);
}

}  // namespace qvjsjk
