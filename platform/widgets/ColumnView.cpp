/*
 * Turns changes to columns, indicator and options into calls of ApplyLayout and ApplyOptions,
 * which a concrete view implements, and answers what the cell delegate asks about editors, text
 * and painting. Layout changes made between BeginUpdate and EndUpdate are held back by Updating()
 * and caught up by one ApplyLayout when the block ends; SetOptions is not held back. Cell queries
 * take the index's column number as a column id, so they hold whatever the display order is, and
 * then run the hooks.
 */
#include "platform/widgets/ColumnView.h"

#include "platform/widgets/Dialogs.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>

namespace widgets {

ColumnView::ColumnView(QWidget* parent) : QFrame(parent), columns_(new ColumnSet(this)) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // Dropping the signal during an update block loses nothing, because the outermost EndUpdate lays
  // out unconditionally.
  connect(columns_, &ColumnSet::LayoutChanged, this, [this] {
    if (!Updating()) ApplyLayout();
  });
  connect(columns_, &ColumnSet::FieldsChanged, this, [this] { FieldsChanged(); });
}

ColumnView::~ColumnView() = default;

GridColumn* ColumnView::CreateColumn(const QString& name, const QString& caption, const QString& fieldName, int width,
                                     int bandIndex) {
  return columns_->CreateColumn(name, caption, fieldName, width, bandIndex);
}

GridBand* ColumnView::CreateBand(const QString& caption, BandFixed fixed) { return columns_->CreateBand(caption, fixed); }

int ColumnView::RowHeight() const {
  // A set height of 0 falls back to the font: a font 15 pixels high gives rows of 21.
  return columns_->RowHeight() > 0 ? columns_->RowHeight() : QFontMetrics(font()).height() + 6;
}

void ColumnView::SetIndicatorVisible(bool visible) {
  indicatorVisible_ = visible;
  if (!Updating()) ApplyLayout();
}

void ColumnView::SetIndicatorWidth(int width) {
  indicatorWidth_ = width;
  if (!Updating()) ApplyLayout();
}

int ColumnView::IndicatorWidth() const {
  if (indicatorWidth_ > 0) return indicatorWidth_;
  const QAbstractItemModel* model = ItemModel();
  // Measuring at least "999" keeps the width steady while rows come and go: 40 rows measure three
  // digits, 12000 rows five.
  const int rows = model ? std::max(model->rowCount(), 999) : 999;
  return QFontMetrics(font()).horizontalAdvance(QString::number(rows)) + 20;
}

void ColumnView::SetOptions(const ViewOptions& options) {
  options_ = options;
  ApplyOptions();
}

void ColumnView::BeginUpdate() {
  if (updating_++ == 0) {
    columns_->BeginUpdate();
    setUpdatesEnabled(false);
    UpdatesSuspended(true);
  }
}

void ColumnView::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored, and an inner one just lowers the count.
  if (updating_ == 0 || --updating_ > 0) return;
  columns_->EndUpdate();
  UpdatesSuspended(false);
  ApplyLayout();
  // Painting comes back last, so the steps before it are not seen half done.
  setUpdatesEnabled(true);
}

EditorProperties ColumnView::EditPropertiesOf(const QModelIndex& index) const {
  GridColumn* column = ColumnOf(index);
  if (!column) return {};
  // The hooks change this local set, so a choice made for one cell does not spread to the rest of
  // the column.
  EditorProperties properties = column->Properties();
  if (column->OnGetEditProperties) column->OnGetEditProperties(index, properties);
  if (OnGetEditProperties) OnGetEditProperties(index, *column, properties);
  return properties;
}

QString ColumnView::DisplayTextOf(const QModelIndex& index) const {
  QString text = index.data(Qt::DisplayRole).toString();
  GridColumn* column = ColumnOf(index);
  if (column && column->OnGetDisplayText) column->OnGetDisplayText(index, text);
  return text;
}

bool ColumnView::CellEditable(const QModelIndex& index) const {
  GridColumn* column = ColumnOf(index);
  if (!options_.editing || !column || !column->Editing()) return false;
  if (!(index.flags() & Qt::ItemIsEditable)) return false;
  // Asked last, as it runs the hooks; a hook can lock a single cell by setting readOnly or the
  // Label kind.
  const EditorProperties properties = EditPropertiesOf(index);
  return !properties.readOnly && properties.kind != EditorKind::Label;
}

void ColumnView::EmitButtonClick(const QModelIndex& index) { emit EditButtonClick(index, ColumnOf(index)); }

void ColumnView::EmitCloseUp(const QModelIndex& index, const QString& text) {
  emit EditCloseUp(index, ColumnOf(index), text);
}

void ColumnView::EmitValueChanged(const QModelIndex& index) { emit EditValueChanged(index, ColumnOf(index)); }

void ColumnView::ReportEditError(const QString& message) {
  if (OnEditError) {
    OnEditError(message);
    return;
  }
  Dialogs::ExecMessage(this, QMessageBox::Warning, QApplication::applicationDisplayName(), message, QMessageBox::Ok);
}

void ColumnView::PaintIndicator(IndicatorDrawInfo& info) const {
  if (OnCustomDrawIndicatorCell) OnCustomDrawIndicatorCell(info);
  // A hook that paints the whole cell sets done; otherwise the standard painting follows, using
  // whatever the hook changed in info.
  if (!info.done) PaintIndicatorCell(info);
}

int ColumnView::PaintDecorations(QPainter*, const QRect&, const QModelIndex&) const { return 0; }

bool ColumnView::DecorationClicked(const QPoint&, const QRect&, const QModelIndex&) { return false; }

int ColumnView::GroupHeaderSpace(const QModelIndex&) const { return 0; }

}  // namespace widgets
