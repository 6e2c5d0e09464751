#pragma once
// The hidden form of one export call: a plain object (never a widget) holding the tree of opened
// projects and their unit projects, the call's private work folder and the opened projects.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "interface/ProjectModel.h"

namespace qvjsjk {

struct TTreeNodeRec {
  int ProjectId = 0;
  int Id = 0;
  int SsgcState = -1;
  int SjgcState = -1;
  int ZxgcType = 0;
};

struct TreeNode {
  QString Text;
  std::unique_ptr<TTreeNodeRec> Data;
  TreeNode* Parent = nullptr;
  std::vector<std::unique_ptr<TreeNode>> Children;
  bool Expanded = false;
};

// The cost totals handed back: one element, or two when the project has more than one live audit.
using CostTotals = QStringList;

// A free "GC<n>" folder below the work folder, made; n counts from 1 and the search is bounded.
// Empty with the reason when none could be made.
QString MakeProjectFolder(const QString& workFolder, QString& reason);

class TFrmMainForm {
 public:
  TFrmMainForm();
  ~TFrmMainForm();
  TFrmMainForm(const TFrmMainForm&) = delete;
  TFrmMainForm& operator=(const TFrmMainForm&) = delete;

  bool OpenUserGcFile(const QString& fileName);
  bool ExportCJZData();
  bool ExportData();
  bool ExportQvGcfHj(CostTotals& totalInfo);
  bool FeachGcfHj(CostTotals& totalInfo);

  void AddZxgcNode(const TreeNodeRequest& request);
  TreeNode* GetZxgcNode(int gcId, int nodeId) const;
  TreeNode* GetProjectTopNode(int projectId) const;
  TreeNode* FindTreeNode(const QString& name) const;
  static QString NodeName(int projectIndex, int nodeId);

  const std::vector<std::unique_ptr<TreeNode>>& GcTree() const { return gcTree_; }
  TProjectRec* CurrentProject() const { return current_; }
  // The call's work folder ("/"-ended), or empty when it could not be made.
  QString WorkFolder() const;
  QString SwitchFolder() const { return WorkFolder() + QStringLiteral("Switch/"); }
  bool ResValue = false;

 private:
  void Clear();

  std::vector<std::unique_ptr<TreeNode>> gcTree_;
  std::vector<std::unique_ptr<TProjectRec>> projects_;
  TProjectRec* current_ = nullptr;
  std::unique_ptr<QTemporaryDir> workDir_;
};

}  // namespace qvjsjk
