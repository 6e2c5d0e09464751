#pragma once
// Which commands of the designer's main window may be used: one answer for the menu item, the
// tool button and the right-click item of each command, from the window's state.
#include <QList>

enum class TDesignerCommand {
  New, Open, Close, Save, SaveAs, PageSetup, Exit, About,
  InsertLine, AddLine, DeleteLine, InsertCell, AddCell, DeleteCell, CombineCell, SplitCell, CellProperties,
  PageNumber, CellEqually, Bold, Italic, Underline, AlignLeft, AlignHCenter, AlignRight, AlignTop, AlignVCenter,
  AlignBottom, LoadPicture, ClearPicture, Zoom, FontName, FontSize
};

// Every command, in declaration order.
const QList<TDesignerCommand>& AllDesignerCommands();

struct TDesignerState {
  bool templateOpen = false;   // a template the commands may edit
  bool saveAllowed = false;    // modified, or new and never saved
  int selectedCells = 0;
  bool canCombine = false;
  bool canSplit = false;
  bool detailSelected = false;  // a selected cell lies on a detail line
};

bool CommandEnabled(TDesignerCommand command, const TDesignerState& state);

// The right-click menu: with a current cell its cell commands, else only "报表属性".
bool PopupCommandVisible(TDesignerCommand command, bool hasCurrentCell);
