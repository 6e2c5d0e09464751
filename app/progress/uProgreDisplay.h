#pragma once
// Which items of the display bar ("显示") a shown sheet enables: grid settings, fill colour, the
// four level buttons (with the captions of the sheet), the data-level menu and the level label.
#include <QStringList>
#include <optional>

namespace progress {

enum class TShownSheet {
  Items,          // 分部分项, 总价措施, 单价措施
  OtherItems,     // 其他项目
  Summaries,      // 工料机汇总, 费用汇总表
  LabourSheet,    // 人工费调差表
  FeeItems,       // 人工费调差取费表, 材料调差表, 材料费调差取费表
  Summary,        // any 汇总 tab
  PageFirstForm,  // the window's own page switches
  PageSecondForm,
};

struct TDisplayBarState {
  bool gridSettings = false;
  bool fillColour = false;
  bool levelButtons = false;
  QStringList levelCaptions;           // empty: the captions stay as they are
  std::optional<bool> dataLevels;      // none: unchanged
  std::optional<bool> levelLabel;      // none: unchanged
};

// The state for a sheet shown with its caller's flag.
TDisplayBarState DisplayBarState(TShownSheet sheet, bool flag);

// Captions of the level buttons on the bill sheets and on the level-numbered sheets.
inline const QStringList kBillLevelCaptions{QStringLiteral(" 顶"), QStringLiteral("目"), QStringLiteral("定"),
                                            QStringLiteral("全 ")};
inline const QStringList kNumberedLevelCaptions{QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 "),
                                                QStringLiteral(" 4 ")};

// The state a tab of a page control sets, with the flag it passes: the in-contract tabs (pcHTN, 0
// items, 1 and 6 measures, 2 other items, 3 materials, 4 fees, 5 summary), the labour tabs and the
// material tabs (0 sheet, 1 fee items, 2 summary).
enum class TTabPages { InContract, Labour, Material };
TShownSheet TabSheet(TTabPages pages, int tab, bool& flag);

// The image of a navigation node (a value that is missing reads as -7).
int NavNodeImageIndex(int proType, int isType, int isEnd);
// The image of a node of a period's trees.
int PeriodTreeImageIndex(bool topLevel, bool hasChildren);
// "修改期数信息" and "删除本期" are offered on the open period's row and page nodes only.
bool OffersPeriodCommands(int proType, int isEnd);

}  // namespace progress
