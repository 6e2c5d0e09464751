/*
 * Opens a pricing project file into a numbered work folder, hangs its nodes on an in-memory tree,
 * and then runs the export or collects the cost totals. Both entry points drop whatever was open
 * before, take the path from the library state and go through OpenUserGcFile, which sets current_
 * only once the project has opened. Tree nodes are found by project index and node id together,
 * since ids are searched within one project's top node.
 */
#include "interface/MainForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "interface/Boxes.h"
#include "interface/LibraryState.h"
#include "interface/ProjectOpen.h"

namespace qvjsjk {

namespace {

constexpr int kMaxProjectFolders = 10000;
const QString kCostTotalName = QStringLiteral("费用合计");

TreeNode* FindInSubtree(TreeNode* node, int id) {
  if (node->Data && node->Data->Id == id) return node;
  for (const auto& child : node->Children)
    if (TreeNode* found = FindInSubtree(child.get(), id)) return found;
  return nullptr;
}

// Without an application object there is no event loop to serve, so the call does nothing.
void ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

// Takes the first free number: with GC1 and GC2 present it creates GC3. A failed creation ends the
// search instead of trying the next number. An empty result means failure, with the cause in
// reason; otherwise the path ends in a slash.
QString MakeProjectFolder(const QString& workFolder, QString& reason) {
  for (int n = 1; n <= kMaxProjectFolders; ++n) {
    const QString candidate = workFolder + QStringLiteral("GC%1/").arg(n);
    if (QFileInfo::exists(candidate)) continue;
    if (QDir().mkpath(candidate)) return candidate;
    reason = QStringLiteral("无法创建文件夹%1。").arg(QDir::toNativeSeparators(candidate));
    return QString();
  }
  reason = QStringLiteral("没有可用的工作文件夹。");
  return QString();
}

TFrmMainForm::TFrmMainForm() : workDir_(std::make_unique<QTemporaryDir>()) {}

TFrmMainForm::~TFrmMainForm() {
  // The projects go first, because their FWorkName paths lie inside the folder removed next.
  Clear();
  workDir_.reset();  // the work folder goes with the form
}

QString TFrmMainForm::WorkFolder() const {
  return workDir_ && workDir_->isValid() ? workDir_->path() + QChar('/') : QString();
}

QString TFrmMainForm::NodeName(int projectIndex, int nodeId) {
  return QStringLiteral("P%1Zxgc%2").arg(projectIndex).arg(nodeId);
}

void TFrmMainForm::Clear() {
  gcTree_.clear();
  projects_.clear();
  // A plain pointer into projects_, so it must not outlive the clearing above.
  current_ = nullptr;
}

TreeNode* TFrmMainForm::GetProjectTopNode(int projectId) const {
  for (const auto& top : gcTree_)
    if (top->Data && top->Data->ProjectId == projectId) return top.get();
  return nullptr;
}

TreeNode* TFrmMainForm::GetZxgcNode(int gcId, int nodeId) const {
  TreeNode* top = GetProjectTopNode(gcId);
  return top ? FindInSubtree(top, nodeId) : nullptr;
}

// Reverses NodeName: "P0Zxgc12" leads to node 12 of project 0. The pattern admits digits of any
// length, so toInt still has to reject numbers too large for an int.
TreeNode* TFrmMainForm::FindTreeNode(const QString& name) const {
  static const QRegularExpression pattern(QStringLiteral("^P(\\d+)Zxgc(\\d+)$"));
  const QRegularExpressionMatch match = pattern.match(name);
  if (!match.hasMatch()) return nullptr;
  bool projectOk = false;
  bool nodeOk = false;
  const int projectIndex = match.captured(1).toInt(&projectOk);
  const int nodeId = match.captured(2).toInt(&nodeOk);
  if (!projectOk || !nodeOk) return nullptr;
  return GetZxgcNode(projectIndex, nodeId);
}

// A sibling that is found decides the place: the new node goes directly before it, under the same
// parent, and ParentId has no effect. With a negative or unknown SiblingId the node is appended to
// the parent's children, or becomes a top node when the parent isn't found either.
void TFrmMainForm::AddZxgcNode(const TreeNodeRequest& request) {
  TreeNode* parent = GetZxgcNode(request.GcId, request.ParentId);
  TreeNode* sibling = request.SiblingId >= 0 ? GetZxgcNode(request.GcId, request.SiblingId) : nullptr;
  auto node = std::make_unique<TreeNode>();
  node->Text = request.Caption;
  node->Data = std::make_unique<TTreeNodeRec>(TTreeNodeRec{request.GcId, request.NodeId, request.SsState,
                                                           request.SjState, request.Gclx});
  node->Expanded = true;
  std::vector<std::unique_ptr<TreeNode>>* siblings = nullptr;
  TreeNode* owner = nullptr;
  if (sibling) {
    owner = sibling->Parent;
    siblings = owner ? &owner->Children : &gcTree_;
  } else {
    owner = parent;
    siblings = parent ? &parent->Children : &gcTree_;
  }
  node->Parent = owner;
  if (owner) owner->Expanded = true;
  auto at = siblings->end();
  if (sibling)
    at = std::find_if(siblings->begin(), siblings->end(), [&](const auto& n) { return n.get() == sibling; });
  siblings->insert(at, std::move(node));
  ProcessMessages();
}

bool TFrmMainForm::OpenUserGcFile(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) {
    ErrorBox(QStringLiteral("工程文件不存在！"));
    return false;
  }
  const QString nameMessage = CheckFileName(fileName);
  if (!nameMessage.isEmpty()) {
    ErrorBox(nameMessage);
    return false;
  }
  const QString workFolder = WorkFolder();
  QString reason;
  QString projectFolder;
  if (workFolder.isEmpty())
    reason = workDir_ ? workDir_->errorString() : QString();
  else if (QDir().mkpath(SwitchFolder()))
    projectFolder = MakeProjectFolder(workFolder, reason);
  else
    reason = QStringLiteral("无法创建文件夹%1。").arg(QDir::toNativeSeparators(SwitchFolder()));
  // An unusable work folder, a switch folder that can't be made and a failed project folder all
  // arrive here as an empty path.
  if (projectFolder.isEmpty()) {
    ErrorBox(QStringLiteral("工程文件打开失败。") + reason);
    return false;
  }
  // Reset before opening, so that a failed attempt doesn't leave the previous project as the
  // current one.
  current_ = nullptr;
  auto project = std::make_unique<TProjectRec>(QString(), false);
  project->FFileName = fileName;
  project->FWorkName = projectFolder;
  if (!OpenProject(*project, workFolder)) {
    ErrorBox(QStringLiteral("工程文件打开失败。") + State().LastErrorText);
    return false;
  }
  // Numbered only after a successful open, so failures use up no index. It must be set before the
  // loop below, which builds the node names from it.
  project->FFixedIndex = State().ProjectCounter++;
  project->FOpenFileType = project->IsSjgc() ? 1 : 0;
  const AddTreeNodeFn addNode = [this](const TreeNodeRequest& request) { AddZxgcNode(request); };
  for (const auto& node : project->FZxgcNodes)
    if (!FindTreeNode(NodeName(project->FFixedIndex, node->FId))) project->AddNodeToTree(*node, addNode);
  // The pointer stays valid after the move, since only ownership passes to projects_.
  current_ = project.get();
  projects_.push_back(std::move(project));
  return true;
}

bool TFrmMainForm::ExportCJZData() {
  ProcessMessages();
  Clear();
  Step(QStringLiteral("正在打开计价工程文件……"), true);
  if (!OpenUserGcFile(State().FilePath)) return false;
  // Three units per node, so 10 nodes give a maximum of 30; the count is known only after opening.
  SetMaximum(3 * int(current_->FZxgcNodes.size()));
  return ExportData();
}

bool TFrmMainForm::ExportQvGcfHj(CostTotals& totalInfo) {
  ProcessMessages();
  Clear();
  Step(QStringLiteral("正在打开计价工程文件……"), true);
  if (!OpenUserGcFile(State().FilePath)) return false;
  return FeachGcfHj(totalInfo);
}

// Gives one total, or two when IsSjgc holds: the first from the states already loaded, the second
// from the data stored under FSsgcId. Each starts as "0", so a missing state or value still leaves
// a number to show.
bool TFrmMainForm::FeachGcfHj(CostTotals& totalInfo) {
  if (!current_) return false;
  TProjectRec& project = *current_;
  const bool twoVersions = project.IsSjgc();
  totalInfo = twoVersions ? CostTotals{QStringLiteral("0"), QStringLiteral("0")} : CostTotals{QStringLiteral("0")};
  const bool hasProjectNode = std::any_of(project.FZxgcNodes.begin(), project.FZxgcNodes.end(),
                                          [](const auto& node) { return node->FTypes == 0; });
  if (!hasProjectNode) return false;
  const auto projectState = [](const std::vector<std::unique_ptr<TZxgcState>>& states) -> const TZxgcState* {
    for (const auto& state : states)
      if (state->FTypes == 0 && state->FDeleteState != 1) return state.get();
    return nullptr;
  };
  // A total that is not stored (empty, or "&" for "summed below") leaves the element's "0".
  const auto takeTotal = [](const TZxgcState* state, QString& element) {
    if (!state) return;
    const QString value = state->GetSysVar(kCostTotalName);
    if (!value.isEmpty() && value != QLatin1String("&")) element = value;
  };
  takeTotal(projectState(project.FZxgcStates), totalInfo[0]);
  if (!twoVersions) return true;
  std::vector<std::unique_ptr<TZxgcNode>> nodes;
  std::vector<std::unique_ptr<TZxgcState>> states;
  // The system data is read only if the tree could be read. When either fails the result is false,
  // although the first total is already filled in.
  const bool result = ReadTree(nodes, project.FSsgcId, project.FWorkName, true, project) &&
                      ReadSysData(states, project.FSsgcId, project.FWorkName, true, project);
  if (result) takeTotal(projectState(states), totalInfo[1]);
  return result;
}

}  // namespace qvjsjk
