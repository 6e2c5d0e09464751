#pragma once
// "设置统计专业": the contract's statistics trades (name, remark) and which trade each unit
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
  db::MemTable Trades;  // GUIDA, Name, Remark, GroupKey, IsDel, Stored
  db::MemTable Nodes;        // GUIDA, GUIDB, Name, Leve, ZYGUID, ZYName, ListGUID

  // "新增专业": nothing while a trade without a name exists.
  void AddTrade();
  // A name typed for the trade, as the grid's cell takes it: false with "存在相同的名称！" when any
  // other trade has it (the old name stays); the unit works of the trade show the new name.
  bool RenameTrade(const QString& key, const QString& name);
  // "删除专业" after its question: the focused trade and its unit works' assignments.
  void DeleteTrade();
  // The trade named on a unit work's row (empty clears it); 批量设置 gives every unit work
  // the row's trade.
  void AssignNode(const QString& node, const QString& tradeName);
  void AssignAll(const QString& fromNode);
  // The trade names offered on the unit works' rows.
  QStringList TradeNames() const;
  // "确定": trades without a name dropped, the rest and the unit works' rows written in one
  // project transaction; false (its error shown) when that failed.
  bool Confirm();

  widgets::GridView* gdZY;
  widgets::TreeList* gdTree;
  TPanelButton *btnAdd, *btnDelete, *btnOK, *btnCancel;

 private:
  void Load();
  void RenameInTree(const QString& key, const QString& name);
  bool LocateTrade(const QString& key);
  bool NameOfAnotherTrade(const QString& key, const QString& name) const;
  QString TradeKey(const QString& name);
};
