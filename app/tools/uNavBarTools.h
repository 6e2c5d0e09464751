#pragma once
// The navigation bars of the modules, built from their tree rows (GUIDA the key, GUIDB the parent,
// Name the caption). Groups and links keep the row's key as their hint. The bars are built from the
// rows the dataset shows; its filter, position and controls are left as they were, and a damaged
// tree (a row under itself, a loop of parents) shows each row once.
#include "app/tools/uDefine.h"

#include <vector>

namespace db {
class DataSet;
}
namespace widgets {
class CheckListBox;
class NavBar;
class NavBarGroup;
}  // namespace widgets

// Kinds of module bars.
enum TModuleNavBarKind { nbMeasure = 0, nbProgress = 1, nbSettlement = 2, nbReport = 3 };

// The main window's bar of a module; the main window sets them when it builds its panels.
void SetMainNavBar(int kind, widgets::NavBar* bar);
widgets::NavBar* MainNavBar(int kind);

// The main window's bar of the module takes the module bar's group and link clicks (they reach the
// module bar's handlers with the main bar's groups and links) and is filled from the tree: two
// levels for measurement and settlement, the progress tree for progress payment, nothing for the
// report centre. The measurement bar then opens its first group on its second link. False when the
// main window has no bar for the kind.
bool LoadModuleNavBar(db::DataSet& dataSet, widgets::NavBar& moduleBar, int kind);

// Groups for the rows from the current one to the last that have children, the children as links;
// groups take image 0, links 1.
void FillTwoLevelNavBar(db::DataSet& dataSet, widgets::NavBar& bar);
// The contract roots (ProType -1) and every level below them (FillNavBarLevel).
void FillProgressNavBar(db::DataSet& dataSet, widgets::NavBar& bar);
// One level of the progress bar and everything below it: an entry with children becomes a group
// (under `group` when given; with IsControl 1 it holds a check list), one without a link of `group`
// or, with IsControl 1, an unchecked item of `checkList` (the group's control grows 18 pixels per
// item). Images: the entry's own when not 0, else the level (groups) or the level + 1 (links); a
// link of image -1 is italic and grey.
void FillNavBarLevel(db::DataSet& dataSet, widgets::NavBar& bar, widgets::NavBarGroup* group,
                     widgets::CheckListBox* checkList, int level, const std::vector<TNavBarInfo>& entries);

// The image of a progress row: IsType -1 with ProType 1 gives 1, with ProType 2 gives 2; IsType 0
// with ProType 0 gives -1 (a period without sheets); anything else 0.
int ProgressNavImageIndex(int isType, int proType);
