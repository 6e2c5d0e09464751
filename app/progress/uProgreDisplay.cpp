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
    case TShownSheet::FeeItems:
      s = {true, false, false, {}, flag, false};
      break;
    case TShownSheet::Summary:
      s = {false, false, false, {}, std::nullopt, std::nullopt};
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

}  // namespace progress
