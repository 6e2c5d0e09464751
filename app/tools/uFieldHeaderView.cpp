/*
 * Carries column layouts both ways between a grid or tree list and the stored template form.
 * DesignFieldHeaderItems turns the live columns into items; DrawColumns edits a saved copy of the
 * view's layout, columns first and bands second, and hands it back in one call. Both consult
 * ColumnFieldOrigin, whose answer can depend on whether the view's dataset is open. Nothing is
 * kept between calls.
 */
#include "app/tools/uFieldHeaderView.h"

#include "app/tools/uGuid.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <algorithm>

namespace {

db::DataSet* ViewDataSet(const widgets::ColumnView& view) {
  if (const auto* grid = qobject_cast<const widgets::GridView*>(&view)) return grid->DataSet();
  if (const auto* tree = qobject_cast<const widgets::TreeList*>(&view)) return tree->DataSet();
  return nullptr;
}

// The result points into the layout passed in, so writing through it edits that layout; nullptr
// means it has no column of that name.
widgets::ColumnState* StateOf(widgets::ColumnLayout& layout, const QString& name) {
  for (widgets::ColumnState& state : layout.columns)
    if (state.name == name) return &state;
  return nullptr;
}

// The band a column shows under: its own when valid, else the first.
int EffectiveBand(const widgets::ColumnLayout& layout, const widgets::ColumnState& state) {
  if (layout.bands.empty()) return -1;
  return state.bandIndex >= 0 && state.bandIndex < static_cast<int>(layout.bands.size()) ? state.bandIndex : 0;
}

}  // namespace

TGridKind GridKindOf(const widgets::ColumnView& view) {
  // Asked first, since a tree list can carry bands as well and would otherwise be reported as a
  // banded view.
  if (qobject_cast<const widgets::TreeList*>(&view)) return TGridKind::TreeList;
  return view.Columns().Banded() ? TGridKind::BandedView : TGridKind::TableView;
}

bool TreeListShowsBandsOnly(const widgets::TreeList& treeList) { return treeList.Columns().BandsOnly(); }

QString ColumnFieldOrigin(const widgets::ColumnView& view, const widgets::GridColumn& column) {
  if (column.FieldName().isEmpty()) return QString();
  if (!column.Origin().isEmpty()) return column.Origin();
  const db::DataSet* dataSet = ViewDataSet(view);
  // While the dataset is closed, a column without a marker of its own gives empty text.
  // DesignFieldHeaderItems then leaves it out when it is hidden, even if its field would be marked
  // "1".
  const db::Field* field = dataSet && dataSet->Active() ? dataSet->FindField(column.FieldName()) : nullptr;
  return field ? field->Origin() : QString();
}

widgets::GridColumn* ColumnWithField(const widgets::ColumnView& view, const QString& name, const QString& fieldName) {
  widgets::GridColumn* column = view.ColumnByName(name);
  if (!column || column->FieldName().compare(fieldName, Qt::CaseInsensitive) != 0) return nullptr;
  return column;
}

std::vector<TFieldHeaderItem> DesignFieldHeaderItems(const widgets::ColumnView& view, TGridKind kind,
                                                     const QString& formKey) {
  const widgets::ColumnSet& columns = view.Columns();
  std::vector<TFieldHeaderItem> items;
  for (int i = 0; i < columns.ColumnCount(); ++i) {
    const widgets::GridColumn& column = *columns.Column(i);
    const QString origin = ColumnFieldOrigin(view, column);
    if (origin == QLatin1String("2") || column.Tag() == 2) continue;
    int isShow = 0;
    if (!column.Visible()) {
      if (origin != QLatin1String("1")) continue;
      isShow = -1;
    }
    TFieldHeaderItem item;
    item.GUIDA = NewGUIDString();
    item.fmName = formKey;
    item.gdName = view.objectName();
    item.Name = column.Name();
    item.DBFieldName = column.FieldName();
    item.Origin = origin;
    item.IsShow = isShow;
    item.SysCaption = column.Caption();
    item.FieldWidth = column.Width();
    item.FieldHeight = kind == TGridKind::TreeList ? 0 : columns.HeaderHeight();
    // The index in the view, not in the result, so left-out columns leave gaps: with columns 0 and
    // 2 kept and 1 skipped, OrderA runs 0, 2.
    item.OrderA = i;
    if (kind != TGridKind::TableView) {
      item.Banded = true;
      item.FieldColIndex = column.ColIndex();
      item.FieldBandIndex = columns.EffectiveBand(column);
      if (const widgets::GridBand* band = columns.Band(item.FieldBandIndex)) {
        item.HasBand = true;
        item.BandCaption = band->Caption();
        item.BandIndex = band->Index();
        item.BandColIndex = band->Index();
        item.BandHeight = columns.BandHeight();
        item.BandFixedKind = static_cast<int>(band->Fixed());
      }
    }
    items.push_back(item);
  }
  return items;
}

void DrawColumns(widgets::ColumnView& view, TGridKind kind, const std::vector<TColumnDraw>& draws,
                 const TDrawOptions& options) {
  widgets::ColumnLayout layout = view.SaveLayout();
  // A banded kind without bands is treated as a plain one. The band steps below rely on this:
  // EffectiveBand gives -1 for an empty band list, which cast to size_t would index far outside
  // it.
  const bool banded = kind != TGridKind::TableView && !layout.bands.empty();
  // Must run before the draws, which then set the visibility of their own columns.
  if (options.hideOthers)
    for (widgets::ColumnState& state : layout.columns) state.visible = false;
  for (const TColumnDraw& draw : draws) {
    widgets::ColumnState* state = StateOf(layout, draw.name);
    if (!state) continue;
    state->visible = draw.visible;
    state->caption = draw.caption;
    state->width = draw.width;
    // An index the view does not have is ignored and the column keeps its band: with 3 bands, 0 to
    // 2 are taken, while -1 and 3 are not.
    if (banded && draw.bandIndex >= 0 && draw.bandIndex < static_cast<int>(layout.bands.size()))
      state->bandIndex = draw.bandIndex;
  }

  if (banded) {
    const auto* tree = qobject_cast<const widgets::TreeList*>(&view);
    if (tree && TreeListShowsBandsOnly(*tree))
      for (const TColumnDraw& draw : draws)
        if (const widgets::ColumnState* state = StateOf(layout, draw.name)) {
          widgets::BandState& band = layout.bands[static_cast<size_t>(EffectiveBand(layout, *state))];
          band.caption = state->caption;
          band.visible = state->visible;
        }
    // The first visible column of each band, in display order.
    std::vector<const widgets::ColumnState*> firstVisible(layout.bands.size(), nullptr);
    // Pointers are sorted, not the states, so layout.columns keeps its own order for
    // RestoreLayout.
    std::vector<const widgets::ColumnState*> byIndex;
    for (const widgets::ColumnState& state : layout.columns) byIndex.push_back(&state);
    std::stable_sort(byIndex.begin(), byIndex.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
    for (const widgets::ColumnState* state : byIndex) {
      const auto band = static_cast<size_t>(EffectiveBand(layout, *state));
      if (state->visible && !firstVisible[band]) firstVisible[band] = state;
    }
    for (size_t b = 0; b < layout.bands.size(); ++b) {
      bool shown = firstVisible[b] != nullptr;
      if (shown && kind == TGridKind::TreeList && options.fromTemplate) {
        // Only the first visible column decides: if its Origin is "2", the band is hidden even
        // when later columns in it are visible.
        const widgets::GridColumn* column = view.ColumnByName(firstVisible[b]->name);
        shown = !column || ColumnFieldOrigin(view, *column) != QLatin1String("2");
      }
      layout.bands[b].visible = shown;
    }
  }
  view.RestoreLayout(layout);
}
