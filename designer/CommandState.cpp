/*
 * Decides which designer commands are enabled and which the popup menu shows. Both answers depend
 * only on the arguments, so callers must ask again when the state changes.
 */
#include "designer/CommandState.h"

using C = TDesignerCommand;

const QList<TDesignerCommand>& AllDesignerCommands() {
  static const QList<TDesignerCommand> all = [] {
    QList<TDesignerCommand> list;
    // Relies on New being the first enumerator, FontSize the last and the values between them
    // having no gaps.
    for (int c = int(C::New); c <= int(C::FontSize); ++c) list << TDesignerCommand(c);
    return list;
  }();
  return all;
}

bool CommandEnabled(TDesignerCommand command, const TDesignerState& s) {
  // A selection count counts for nothing without an open template.
  const bool selected = s.templateOpen && s.selectedCells > 0;
  switch (command) {
    case C::New:
    case C::Open:
    case C::Exit:
    case C::About: return true;
    case C::Close:
    case C::SaveAs:
    case C::PageSetup:
    case C::AddLine:
    case C::Zoom: return s.templateOpen;
    case C::Save: return s.templateOpen && s.saveAllowed;
    case C::CombineCell: return selected && s.canCombine;
    case C::SplitCell: return selected && (s.canSplit || s.selectedCells == 1);
    case C::PageNumber: return selected && !s.detailSelected;
    // A command not listed above needs a selection, and so will a new one until it gets a case.
    default: return selected;
  }
}

bool PopupCommandVisible(TDesignerCommand command, bool hasCurrentCell) {
  switch (command) {
    case C::InsertLine:
    case C::DeleteLine:
    case C::InsertCell:
    case C::DeleteCell:
    case C::CombineCell:
    case C::SplitCell:
    case C::CellEqually:
    case C::LoadPicture:
    case C::ClearPicture:
    case C::CellProperties: return hasCurrentCell;
    case C::PageSetup: return !hasCurrentCell;
    default: return false;
  }
}
