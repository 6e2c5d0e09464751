#pragma once
// The bill trees of the quantity import previews: bill items (ProID 1) with the matched rows
// (ProID 2) below them, bands "编码", "名称", "单位", "工程量" and "操作". A bill item with a matched
// row is drawn green; "操作" offers "关联" on an item without one, "修改" and "取消关联" on one
// with one. The caller names the quantity columns and acts on the buttons.
#include "platform/widgets/TreeList.h"

#include <QColor>
#include <functional>

inline const QColor kMatchedGreen(51, 153, 0);

// Hidden rows of a tree list, in all its parts.
void SetTreeNodeHidden(widgets::TreeList& tree, const widgets::TreeNode& node, bool hidden);
// Hidden itself or below a hidden node.
bool TreeNodeHidden(const widgets::TreeList& tree, const widgets::TreeNode& node);

class TBillMatchTree : public widgets::TreeList {
  Q_OBJECT
 public:
  explicit TBillMatchTree(QWidget* parent = nullptr);

  // Binds the bill table (Key to Parent).
  void SetBills(db::DataSet* bills);
  // One column per (field, caption) under "工程量": straight into the band when there is one
  // and ownBands is false, else each with its caption shown. The band is as wide as its columns.
  void SetQuantityColumns(const QList<std::pair<QString, QString>>& columns, bool ownBands, int minWidth);
  // Shows "?" for a quantity that is missing, -1 or no number.
  void SetUnknownQuantityShown(bool shown) { unknownShown_ = shown; }
  // The matched rows shown or hidden; shown, the tree is expanded fully.
  void ShowMatchRows(bool show);
  bool MatchRowsShown() const { return matchRowsShown_; }

  // A bill item (ProID 1) of the tree with a matched row below it.
  bool HasMatchRow(const widgets::TreeNode& node) const;
  // The rectangles of "修改" and "取消关联" (or of "关联" alone) in a cell of "操作".
  static QList<QRect> OperationRects(const QRect& cell, bool matched);

  // The buttons of "操作" on the focused bill item: link (relink when it has a match) and unlink.
  std::function<void(bool relink)> OnLink;
  std::function<void()> OnUnlink;
  // What a click at a point of a node's "操作" cell does.
  void ClickOperation(const widgets::TreeNode& node, const QPoint& at);

  widgets::GridColumn* colOperate;
  int QuantityBand() const { return quantityBand_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DrawCell(widgets::CellDrawInfo& info);

  int quantityBand_ = -1;
  bool matchRowsShown_ = true;
  bool unknownShown_ = true;
};
