/*
 * Turns the sheet or tab being shown into the enabled items of the display bar, and node values
 * into image numbers. TabSheet translates a tab into a sheet kind and a flag, and DisplayBarState
 * translates those two into the bar's state. All of it is computed from the arguments alone.
 */
#include "app/progress/uProgreDisplay.h"

namespace progress {

TDisplayBarState DisplayBarState(TShownSheet sheet, bool flag) {
  TDisplayBarState s;
  switch (sheet) {
    case TShownSheet::Items:
      s = {true, true, true, kBillLevelCaptions, flag, true};
      break;
    case TShownSheet::OtherItems:
      s = {true, true, true, kNumberedLevelCaptions, flag, true};
      break;
    case TShownSheet::Summaries:
      s = {true, flag, false, {}, flag, false};
      break;
    case TShownSheet::LabourSheet:
      s = {true, false, true, kNumberedLevelCaptions, flag, true};
      break;
    // The data levels open the bill sheets and the labour sheet alone: where they would do
    // nothing they are off, not left as the sheet shown before had them.
    case TShownSheet::FeeItems:
      s = {true, false, false, {}, false, false};
      break;
    case TShownSheet::Summary:
      // No value for the level label leaves it as the previous sheet had it, unlike false, which
      // switches it off.
      s = {false, false, false, {}, false, std::nullopt};
      break;
    case TShownSheet::PageFirstForm:
      s = {flag, flag, flag, {}, flag, false};
      break;
    case TShownSheet::PageSecondForm:
      s = {true, flag, flag, {}, flag, false};
      break;
  }
  return s;
}

TShownSheet TabSheet(TTabPages pages, int tab, bool& flag) {
  // Set before branching, so the caller's old value never leaks through. Only in-contract tabs 3
  // and 4 clear it, which turns off fill colour and data levels for them.
  flag = true;
  switch (pages) {
    case TTabPages::InContract:
      switch (tab) {
        case 0:
        case 1:
        case 6: return TShownSheet::Items;
        case 2: return TShownSheet::OtherItems;
        case 3:
        case 4: flag = false; return TShownSheet::Summaries;
        default: return TShownSheet::Summary;
      }
    case TTabPages::Labour:
      if (tab == 0) return TShownSheet::LabourSheet;
      return tab == 1 ? TShownSheet::FeeItems : TShownSheet::Summary;
    case TTabPages::Material:
      return tab == 2 ? TShownSheet::Summary : TShownSheet::FeeItems;
  }
  return TShownSheet::Summary;
}

int NavNodeImageIndex(int proType, int isType, int isEnd) {
  switch (proType) {
    case -1: return 18;
    case 0: return 11;
    case 1:
      if (isType == 0 || isType == 1) return 3;
      // -1 means no image. A missing kind, read as -7, ends here under type 1 but gets image 3
      // under type 2.
      return isType == -1 ? 1 : -1;
    case 2:
      if (isType != -1) return 3;
      return isEnd != 0 ? 12 : 2;
    default: return -1;
  }
}

int PeriodTreeImageIndex(bool topLevel, bool hasChildren) {
  if (topLevel) return 17;
  return hasChildren ? 15 : 3;
}

bool OffersPeriodCommands(int proType, int isEnd) {
  // A missing isEnd reads as -7, not 0, so such a node is offered no commands.
  return proType != 0 && proType != 1 && proType != -1 && isEnd == 0;
}

}  // namespace progress
