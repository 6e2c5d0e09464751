#pragma once
// The pages of the frame-based settlement window without its widgets: which frame, context record,
// left tree and button strip each page code has, which code a node of a page tree opens, and how
// the window context follows the navigation row.
#include "app/tools/uDefine.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace settlement {

// The context record a page hands its frame.
enum class TFinContext { None, Window, Bill, Labour, Material, Visa, Change, Claim, Other };
enum class TFinTree { None, Bill, Labour, Material };
enum class TFinStrip { None, Bill, Labour, Material };

struct TFinPage {
  int code = 0;
  QString frameClass;  // empty: the code shows nothing and changes no panel
  TFinContext context = TFinContext::None;
  TFinTree tree = TFinTree::None;
  TFinStrip strip = TFinStrip::None;
  QStringList shownButtons;  // of the strip
  QString pressedButton;
  int number = 0;    // the frame key's number (the ledger kind of a TfmFinQZ)
  QString findGrid;  // the frame's grid the find bar and display tools act on; empty: none
};
// Codes 1, 2 and 4 to 19; any other code (0, 3, 20 and above) shows nothing.
TFinPage FinPageOf(int code);

// A remembered sub-page: empty or no number reads 0.
int SubPageOfSetting(const QString& setting);
// Bill tree: CJZLeve 1 or 2 the summary (4), else the remembered sub-page 0..4 → 5..9 (others 0).
int BillPageCode(int cjzLeve, const QString& subPage);
// Labour tree: CJZLeve 1 or 2 → 10; else 0 → 11, 1 → 12 (others 0).
int LabourPageCode(int cjzLeve, const QString& subPage);
// Material classes: a summary class → 13; else 0 → 14, 1 → 15 (others 0).
int MaterialPageCode(bool summaryClass, const QString& subPage);
// The page a navigation row of the kind opens directly (kinds 0, 1, 2, 6-9); 0 for the kinds whose
// page tree decides (3, 4, 5) and for unknown kinds.
int NavPageCode(int navKind);
// The ledger kind of the visa, change and claim pages (6 → 1, 7 → 2, 8 → 4); 0 for other kinds.
int LedgerKindOfNav(int navKind);

// The contract's root navigation row, as SetNavContext reads it.
struct TFinRootRow {
  QString GUIDA, GUIDB, GUIDE;
};
// SetNavContext of the window context for a navigation row (its GUIDB the root's GUIDA) of a kind.
// True when it changed (then the root row was read through `root`). The root's own GUIDA is carried
// in NavBarTreeGUIDB too: the fee-detail lines of the contract belong to it.
bool SetFinNavContext(TSelfData& context, const QString& navGUIDB, int kind,
                      const std::function<TFinRootRow(const QString&)>& root);

// The frame key a page shows for a context (class + TreeGUIDA + the number when not 0).
QString FinPageFrameKey(int code, const TSelfData& context);

}  // namespace settlement
