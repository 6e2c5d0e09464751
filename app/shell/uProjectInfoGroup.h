#pragma once
// The project-information group of the main window's first page: the items "基本信息" (the project
// information window) and "工程设置" (the project settings window) share the page, and the group's
// current item decides which of the two the page opens.
#include "app/shell/uProjectSwitch.h"  // ProjectInfoGroupIndex: 0 "基本信息", 1 "工程设置"

class TfmBaseForm;

// Makes the item the group's current one, opens or brings forward its window on the first page and
// keeps the window's handle in ModuleWindowHandles (ProjectInfo or ProjectSet). The window, or nullptr
// for an index outside the group, a class nobody registered, or no main window to host it.
TfmBaseForm* OpenProjectInfoGroupItem(int index);
