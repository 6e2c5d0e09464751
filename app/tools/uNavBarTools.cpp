/*
 * Fills navigation bars from the parent and child keys of a dataset's rows. LoadModuleNavBar picks
 * the registered main bar, forwards its clicks to the module bar and calls the filler for the
 * kind. Both fillers and FillNavBarLevel read through TreeRows, which indexes the rows by parent
 * key once and reads them by row number, without moving the dataset's cursor. The progress tree is
 * built by the recursive FillLevel, which carries the keys of the current branch to stop loops.
 */
#include "app/tools/uNavBarTools.h"

#include "app/tools/uCommon.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"

#include <QHash>
#include <QPointer>
#include <QSet>

namespace {

// Covers nbMeasure (0) to nbReport (3); a further kind needs a larger value here, or its bar is
// ignored.
constexpr int kBarKinds = 4;
// QPointer turns null when the bar is destroyed, so MainNavBar then returns null and not a
// dangling pointer.
QPointer<widgets::NavBar> gMainBars[kBarKinds];

constexpr int kCheckItemHeight = 18;
constexpr rtl::TColor kNoSheetsColor = 6579300;

// The tree rows of a dataset as the bars read them, with the children of each key in row order.
class TreeRows {
 public:
  // A negative index stands for a field the dataset lacks. The object keeps a reference and stores
  // row numbers, so the dataset must outlive it and its rows must not change meanwhile.
  explicit TreeRows(const db::DataSet& dataSet) : dataSet_(dataSet) {
    guida_ = dataSet.FieldIndex(QStringLiteral("GUIDA"));
    guidb_ = dataSet.FieldIndex(QStringLiteral("GUIDB"));
    name_ = dataSet.FieldIndex(QStringLiteral("Name"));
    isType_ = dataSet.FieldIndex(QStringLiteral("IsType"));
    proType_ = dataSet.FieldIndex(QStringLiteral("ProType"));
    isControl_ = dataSet.FieldIndex(QStringLiteral("IsControl"));
    for (int row = 0; row < dataSet.RecordCount(); ++row) children_[Text(row, guidb_)].append(row);
  }

  int Count() const { return dataSet_.RecordCount(); }

  TNavBarInfo Entry(int row) const {
    TNavBarInfo entry;
    entry.GUIDA = Text(row, guida_);
    entry.GUIDB = Text(row, guidb_);
    entry.Caption = Text(row, name_);
    entry.ImgIndex = isType_ >= 0 && proType_ >= 0 ? ProgressNavImageIndex(Int(row, isType_), Int(row, proType_)) : 0;
    entry.IsControl = isControl_ >= 0 ? Int(row, isControl_) : 0;
    entry.ProType = proType_ >= 0 ? Int(row, proType_) : 0;
    return entry;
  }

  // Rows whose parent is the key, in row order.
  std::vector<TNavBarInfo> Children(const QString& key) const {
    std::vector<TNavBarInfo> entries;
    for (int row : children_.value(key)) entries.push_back(Entry(row));
    return entries;
  }

 private:
  QString Text(int row, int field) const { return field >= 0 ? VarToStrSafe(dataSet_.RowValue(row, field)) : QString(); }
  // Unlike Text, this does not test the index, so callers check that the field exists first.
  int Int(int row, int field) const { return VarToIntDef(dataSet_.RowValue(row, field)); }

  const db::DataSet& dataSet_;
  int guida_, guidb_, name_, isType_, proType_, isControl_;
  QHash<QString, QList<int>> children_;
};

// path holds the keys from the top down to the entry being handled. An entry already on it is
// skipped, which ends the recursion when parents form a loop.
void FillLevel(const TreeRows& rows, widgets::NavBar& bar, widgets::NavBarGroup* group, widgets::CheckListBox* checkList,
               int level, const std::vector<TNavBarInfo>& entries, QSet<QString>& path) {
  for (const TNavBarInfo& entry : entries) {
    if (path.contains(entry.GUIDA)) continue;  // a row below itself
    path.insert(entry.GUIDA);
    std::vector<TNavBarInfo> children = rows.Children(entry.GUIDA);
    // Done before choosing between group and link: a row whose only child is itself or one of its
    // ancestors becomes a leaf and not an empty group.
    std::erase_if(children, [&](const TNavBarInfo& child) { return path.contains(child.GUIDA); });
    widgets::NavBarGroup* childGroup = group;
    widgets::CheckListBox* childList = checkList;
    if (!children.empty()) {
      childGroup = bar.AddGroup(entry.Caption, entry.GUIDA, entry.ImgIndex != 0 ? entry.ImgIndex : level, group);
      // Without IsControl 1 the group passes on the check list it was given, so check items
      // further down go to the nearest list above them.
      if (entry.IsControl == 1) childList = childGroup->CheckList();
    } else if (entry.IsControl == 0) {
      // At level 2 an entry with image 0 gets 3. An image of -1 is not 0, so it is kept and leads
      // to the italic grey style below.
      const int image = entry.ImgIndex != 0 ? entry.ImgIndex : level + 1;
      if (widgets::NavBarItem* item = bar.AddItem(group, entry.Caption, entry.GUIDA, image); item && image == -1) {
        item->SetItalic(true);
        item->SetTextColor(rtl::ToQColor(kNoSheetsColor));
      }
    } else if (entry.IsControl == 1 && checkList) {
      // A leaf with IsControl 1 but no check list above it adds nothing, and neither does one with
      // an IsControl value other than 0 or 1.
      checkList->AddItem(entry.Caption, entry.GUIDA, false);
      // Computed from the full item count after each addition, so three items give 54 pixels.
      if (group) group->SetControlHeight(kCheckItemHeight * checkList->count());
    }
    if (!children.empty()) FillLevel(rows, bar, childGroup, childList, level + 1, children, path);
    // The key leaves the path once its branch is done, so that only ancestors block an entry and
    // not finished siblings.
    path.remove(entry.GUIDA);
  }
}

}  // namespace

void SetMainNavBar(int kind, widgets::NavBar* bar) {
  if (kind >= 0 && kind < kBarKinds) gMainBars[kind] = bar;
}

widgets::NavBar* MainNavBar(int kind) { return kind >= 0 && kind < kBarKinds ? gMainBars[kind].data() : nullptr; }

bool LoadModuleNavBar(db::DataSet& dataSet, widgets::NavBar& moduleBar, int kind) {
  widgets::NavBar* bar = MainNavBar(kind);
  if (!bar) return false;
  // When both are the same bar, connecting would tie its signals to themselves, and a click would
  // emit without end.
  if (bar != &moduleBar) {
    // UniqueConnection keeps a repeated load from delivering each click more than once.
    QObject::connect(bar, &widgets::NavBar::GroupClick, &moduleBar, &widgets::NavBar::GroupClick, Qt::UniqueConnection);
    QObject::connect(bar, &widgets::NavBar::LinkClick, &moduleBar, &widgets::NavBar::LinkClick, Qt::UniqueConnection);
  }
  switch (kind) {
    case nbMeasure:
    case nbSettlement: FillTwoLevelNavBar(dataSet, *bar); break;
    case nbProgress: FillProgressNavBar(dataSet, *bar); break;
    default: break;
  }
  if (kind == nbMeasure && bar->GroupCount() > 0) {
    widgets::NavBarGroup* first = bar->Group(0);
    bar->SetActiveGroup(first);
    // Item numbers start at 0, so Item(1) is the second link; with fewer than two links none is
    // selected.
    if (first->ItemCount() > 1) bar->SelectItem(first->Item(1));
  }
  return true;
}

void FillTwoLevelNavBar(db::DataSet& dataSet, widgets::NavBar& bar) {
  bar.Clear();
  const TreeRows rows(dataSet);
  // RecNo counts from 1 and rows from 0: record 3 starts at row 2, and a RecNo of 0 is raised to
  // row 0. Children are still looked up among all rows, including those before the start.
  for (int row = std::max(0, dataSet.RecNo() - 1); row < rows.Count(); ++row) {
    const TNavBarInfo entry = rows.Entry(row);
    std::vector<TNavBarInfo> children = rows.Children(entry.GUIDA);
    std::erase_if(children, [&](const TNavBarInfo& child) { return child.GUIDA == entry.GUIDA; });
    if (children.empty()) continue;
    widgets::NavBarGroup* group = bar.AddGroup(entry.Caption, entry.GUIDA, 0);
    for (const TNavBarInfo& child : children) bar.AddItem(group, child.Caption, child.GUIDA, 1);
  }
}

void FillProgressNavBar(db::DataSet& dataSet, widgets::NavBar& bar) {
  bar.BeginUpdate();
  bar.Clear();
  const TreeRows rows(dataSet);
  std::vector<TNavBarInfo> roots;
  for (int row = 0; row < rows.Count(); ++row) {
    const TNavBarInfo entry = rows.Entry(row);
    // Roots are chosen by ProType alone, whatever their parent key holds.
    if (entry.ProType == -1) roots.push_back(entry);
  }
  QSet<QString> path;
  FillLevel(rows, bar, nullptr, nullptr, 0, roots, path);
  bar.EndUpdate();
}

void FillNavBarLevel(db::DataSet& dataSet, widgets::NavBar& bar, widgets::NavBarGroup* group,
                     widgets::CheckListBox* checkList, int level, const std::vector<TNavBarInfo>& entries) {
  const TreeRows rows(dataSet);
  QSet<QString> path;
  // Group hints are row keys, so starting the path with the groups above keeps an ancestor from
  // being added again beneath itself.
  for (widgets::NavBarGroup* above = group; above; above = above->ParentGroup()) path.insert(above->Hint());
  FillLevel(rows, bar, group, checkList, level, entries, path);
}

// A result of 0 means no image of its own, and FillLevel then uses one based on the level.
int ProgressNavImageIndex(int isType, int proType) {
  if (isType == -1 && proType == 1) return 1;
  if (isType == -1 && proType == 2) return 2;
  if (isType == 0 && proType == 0) return -1;
  return 0;
}
