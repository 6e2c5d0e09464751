#pragma once
// The pages of the frame-based progress-payment window without its widgets: which frame, context,
// left tree, button strip and find-bar binding each page code has, which code a navigation row or a
// node of a page tree opens, and how the window's context follows the navigation row.
#include "app/tools/uDefine.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace progress {

// The context record a page hands its frame.
enum class TPageContext { Window, Inside, Labour, Material };
enum class TPageTree { None, Project, Labour, Material };
enum class TPageStrip { None, InContract, Labour, Material };

struct TPageCode {
  int code = 0;
  QString frameClass;  // empty: the page shows no frame (code 0)
  TPageContext context = TPageContext::Window;
  TPageTree tree = TPageTree::None;
  TPageStrip strip = TPageStrip::None;
  QStringList shownButtons;  // of the strip
  QString pressedButton;
  bool findOn = true;
  QString findGrid;  // empty: no grid is bound
  QStringList findFields;
  QString findKey;
};
// Codes 0 to 18 (4 has no page and reads as 0); any other code: no frame, no tree, no strip.
TPageCode PageCodeOf(int code);

// The code a node of the period's project tree opens: CJZLeve 1 or 2 the summary (5), 3 the
// remembered sub-page (an empty or non-number setting reads 0) 0..4 → 6..10; anything else 0 (nothing).
int InContractPageCode(int cjzLeve, const QString& subPage);
// Labour tree: CJZLeve 1 or 2 → 12; 3: 0 (or empty) → 13, 1 → 14; anything else 0.
int LabourPageCode(int cjzLeve, const QString& subPage);
// Material tree: a summary class → 15; else 0 (or empty) → 16, 1 → 17; anything else 0.
int MaterialPageCode(bool summaryClass, const QString& subPage);

// A navigation row as the window reads it.
struct TNavRowA {
  QString GUIDA, GUIDB, GUIDE;
  int ProType = -7, IsType = -7, Period = 0, IsEnd = 0;
  bool Valid() const { return !GUIDA.isEmpty(); }
};

// What opening a navigation row does.
enum class TNavAction { Nothing, ContractPage, PeriodPage, AddPeriod };
struct TNavOpening {
  TNavAction action = TNavAction::Nothing;
  int page = 0;
};
TNavOpening NavOpeningOf(const TNavRowA& row);

// Fills the window context from the navigation row for the page (SetNavContext). `nowPeriod` reads
// the contract's NowPeriod when the contract changed (empty when it has none).
void SetNavContext(TSelfData& context, const TNavRowA& row, int page, const std::function<QVariant()>& nowPeriod);

// The node images and the popup's period commands follow the ordinary window's rules
// (uProgreDisplay.h: NavNodeImageIndex, PeriodTreeImageIndex, OffersPeriodCommands).

}  // namespace progress
