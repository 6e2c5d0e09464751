#pragma once
// What the data-sheet frames over an unbound tree list share (itemised works, measures, labour
// adjustment): the grid with its bands, the sheet's other columns in a hidden band so that the
// writer writes whole rows, the cells a row opens and the texts and marks it shows by the progress
// window's cell rules, a typed text handed to the frame's handler, rows kept out of sight, and the
// expansion and focused row remembered. Rows of a closed period are shown and never changed.
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameTreeList.h"
#include "app/progress/uProgreCellRules.h"

#include <QHash>
#include <vector>

class TfmProSheetFrame : public TfmBaseFarme {
  Q_OBJECT
 public:
  struct TColumn {
    const char* field;
    const char* caption;
    int width;
    bool editable = false;
  };
  struct TBand {
    const char* caption;
    bool fixed;
    std::vector<TColumn> columns;
  };

  TFrameTreeList* SheetGrid() const { return grid_; }
  bool RowsLocked() const override { return closed_; }

  // A text typed into a cell of a node; false when the node or the cell may not take it (nothing
  // changes then).
  virtual bool EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) = 0;
  // Whether the cell of the node opens for typing.
  virtual bool CellOpen(const widgets::TreeNode& node, const QString& field) const;

  // The cell rules a node's row follows (a sheet of two kinds has two).
  virtual progress::TSheetGrid CellsOf(const widgets::TreeNode& node) const {
    Q_UNUSED(node);
    return cells_;
  }
  // A field of a node (null without such a column); the node as the cell rules read it.
  QVariant NodeValue(const widgets::TreeNode& node, const QString& field) const;
  progress::TRowValue NodeRow(const widgets::TreeNode& node) const;
  // The node of the first row whose field holds the value (invalid when none).
  widgets::TreeNode FindNode(const QString& field, const QVariant& value) const;
  // The node becomes the focused one and the row cursor's.
  void GotoNode(const widgets::TreeNode& node);

 protected:
  TfmProSheetFrame(QWidget* parent, const QString& gridName, progress::TSheetGrid cells);

  // Bill columns the sheet table lacks: shown, never written back.
  void SetDisplayOnly(const QStringList& fields) { displayOnly_ = fields; }
  void BuildBands(const std::vector<TBand>& bands);
  // The columns of a first fill: the bands, the sheet's fields the table lacks shown and never
  // written back, its other fields hidden.
  void BuildSheetColumns(const db::DataSet& sheet, const QString& table, const std::vector<TBand>& bands);
  // The period's sheet parameters: contract, period (also as text), node and unit.
  db::Params SheetParams() const;
  // Every field of the sheet without a column gets one in the hidden band.
  void AddHiddenColumns(const db::DataSet& sheet);
  // The grid filled from the sheet; the expanded rows restored, a row with IsHidden 1 kept out of
  // sight, every row's mark 0 (or -1 for a row not stored), and the node of the focused key (by the
  // key field) focused, else the first.
  void FillSheet(db::DataSet& sheet, const QString& parentField, const QString& keyField, const QString& focusField,
                 const QString& focusedKey);
  // Every node whose row was left expanded (IsExpanded 1) is expanded again, that node alone.
  void RestoreExpandedRows();
  void SetClosed(bool closed) { closed_ = closed; }
  // The focused node's value of a field, for the focused-row setting.
  QString FocusedValue(const QString& field) const;
  // Called after an edit handler changed the figures of the focused node.
  virtual void FiguresChanged() {}

  TFrameTreeList* grid_;
  progress::TSheetGrid cells_;

 private:
  void KeepEditedValues(const widgets::TreeNode& node);
  void CellTyped(const QModelIndex& index, widgets::GridColumn* column);

  bool closed_ = false;
  QList<QString> editable_;
  QStringList displayOnly_;
  QHash<QString, QVariant> before_;  // the focused node's editable values before a typed text
};
