#pragma once
// What grid views and tree lists share: columns and bands, header geometry, options, the hooks that
// choose editors and draw cells, the edit events, and the layout kept in the column templates.
//
// Hooks are plain functions set by the window; events are Qt signals.
#include "platform/widgets/ColumnSet.h"
#include "platform/widgets/DrawInfo.h"

#include <QFrame>
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;

namespace widgets {

struct ViewOptions {
  bool editing = true;      // cells may be edited in place
  bool sorting = false;     // a click on a column caption sorts (the dataset, for bound views)
  bool moving = true;       // columns may be dragged to other positions inside their band
  bool sizing = true;       // columns may be resized
  bool filtering = false;   // the caption's context menu filters rows by a value (grid views)
  bool multiSelect = false; // several rows may be selected
  bool focusCell = true;    // the focused cell is marked inside the focused row
};

class ColumnView : public QFrame {
  Q_OBJECT
 public:
  explicit ColumnView(QWidget* parent = nullptr);
  ~ColumnView() override;

  ColumnSet& Columns() const { return *columns_; }
  GridColumn* CreateColumn(const QString& name, const QString& caption = QString(),
                           const QString& fieldName = QString(), int width = 64, int bandIndex = -1);
  GridBand* CreateBand(const QString& caption, BandFixed fixed = BandFixed::None);
  GridColumn* ColumnByName(const QString& name) const { return columns_->ColumnByName(name); }
  GridColumn* ColumnByFieldName(const QString& field) const { return columns_->ColumnByFieldName(field); }
  int ColumnCount() const { return columns_->ColumnCount(); }
  GridColumn* Column(int index) const { return columns_->Column(index); }
  int BandCount() const { return columns_->BandCount(); }
  GridBand* Band(int index) const { return columns_->Band(index); }

  // Header, band and row heights; band and header rows shown (bands only: SetHeaderVisible(false)).
  void SetHeaderHeight(int height) { columns_->SetHeaderHeight(height); }
  void SetBandHeight(int height) { columns_->SetBandHeight(height); }
  void SetRowHeight(int height) { columns_->SetRowHeight(height); }
  void SetBandsVisible(bool visible) { columns_->SetBandsVisible(visible); }
  void SetHeaderVisible(bool visible) { columns_->SetHeaderVisible(visible); }
  int RowHeight() const;

  void SetIndicatorVisible(bool visible);
  bool IndicatorVisible() const { return indicatorVisible_; }
  void SetIndicatorWidth(int width);
  int IndicatorWidth() const;

  const ViewOptions& Options() const { return options_; }
  void SetOptions(const ViewOptions& options);

  // Layout and painting wait until the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  ColumnLayout SaveLayout() const { return columns_->SaveLayout(); }
  void RestoreLayout(const ColumnLayout& layout) { columns_->RestoreLayout(layout); }

  virtual QAbstractItemModel* ItemModel() const = 0;
  // The view that holds the focus and the current index.
  virtual QAbstractItemView* FocusView() const = 0;

  GridColumn* ColumnOf(const QModelIndex& index) const { return columns_->ColumnById(index.column()); }
  // The editor of a cell: the column's properties, then the column's hook, then the view's hook.
  EditorProperties EditPropertiesOf(const QModelIndex& index) const;
  // The text shown in a cell: the model's text through the column's display hook.
  QString DisplayTextOf(const QModelIndex& index) const;
  bool CellEditable(const QModelIndex& index) const;

  // Per-row choice of editors for any column (after the column's own hook).
  std::function<void(const QModelIndex& index, GridColumn& column, EditorProperties& properties)> OnGetEditProperties;
  std::function<void(CellDrawInfo& info)> OnCustomDrawCell;
  std::function<void(IndicatorDrawInfo& info)> OnCustomDrawIndicatorCell;
  // An edit the dataset refused; by default its message is shown in a warning box.
  std::function<void(const QString& message)> OnEditError;

  // Called by the cell delegate.
  void EmitButtonClick(const QModelIndex& index);
  void EmitCloseUp(const QModelIndex& index, const QString& text);
  void EmitValueChanged(const QModelIndex& index);
  void ReportEditError(const QString& message);
  void PaintIndicator(IndicatorDrawInfo& info) const;
  // Space a view paints left of the text in a cell (tree check boxes, node images); returns the width.
  virtual int PaintDecorations(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
  // A click in the decorations; true when handled.
  virtual bool DecorationClicked(const QPoint& pos, const QRect& rect, const QModelIndex& index);
  // Room at the top of a cell that a group header above its row takes (the cell's content and
  // editor go below it).
  virtual int GroupHeaderSpace(const QModelIndex& index) const;

 signals:
  void EditButtonClick(const QModelIndex& index, widgets::GridColumn* column);
  // A drop-down closed on a choice; the value is already stored.
  void EditCloseUp(const QModelIndex& index, widgets::GridColumn* column, const QString& text);
  // An edited value was stored.
  void EditValueChanged(const QModelIndex& index, widgets::GridColumn* column);

 protected:
  // Columns, bands or options changed: apply them to the item views.
  virtual void ApplyLayout() = 0;
  virtual void ApplyOptions() = 0;
  virtual void FieldsChanged() {}
  // The first BeginUpdate (true) and the last EndUpdate (false).
  virtual void UpdatesSuspended(bool suspended) { Q_UNUSED(suspended); }
  bool Updating() const { return updating_ > 0; }

  ColumnSet* columns_;
  ViewOptions options_;
  bool indicatorVisible_ = false;
  int indicatorWidth_ = 0;

 private:
  int updating_ = 0;
};

}  // namespace widgets
