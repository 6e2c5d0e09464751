#pragma once
// "设置统计专业": the contract's statistics specialties (name, remark) and which specialty each unit
// work of its bill tree belongs to. Nothing is written before 确定.
#include "platform/db/MemTable.h"

#include <QDialog>

class TPanelButton;
namespace widgets {
class GridView;
class TreeList;
}

class TfmSetProgreZY : public QDialog {
  Q_OBJECT
 public:
  explicit TfmSetProgreZY(const QString& contract, QWidget* parent = nullptr);
  ~TfmSetProgreZY() override;

  QString ContractGUID;
  db::MemTable Specialties;  // GUIDA, Name, Remark, GroupKey, IsDel, Stored
  db::MemTable Nodes;        // GUIDA, GUIDB, Name, Leve, ZYGUID, ZYName, ListGUID

  // "新增专业": nothing while a specialty without a name exists.
  void AddSpecialty();
  // A typed name: false with "存在相同的名称！" when another specialty has it; the unit works of the
  // specialty show the new name.
  bool RenameSpecialty(const QString& key, const QString& name);
  // "删除专业" after its question: the focused specialty and its unit works' assignments.
  void DeleteSpecialty();
  // The specialty named on a unit work's row (empty clears it); 批量设置 gives every unit work
  // the row's specialty.
  void AssignNode(const QString& node, const QString& specialtyName);
  void AssignAll(const QString& fromNode);
  // The specialty names offered on the unit works' rows.
  QStringList SpecialtyNames() const;
  // "确定": specialties without a name dropped, the rest and the unit works' rows written in one
  // project transaction; false (its error shown) when that failed.
  bool Confirm();

  widgets::GridView* gdZY;
  widgets::TreeList* gdTree;
  TPanelButton *btnAdd, *btnDelete, *btnOK, *btnCancel;

 private:
  void Load();
  void RenameInTree(const QString& key, const QString& name);
  bool LocateSpecialty(const QString& key);
  QString SpecialtyKey(const QString& name);
};
