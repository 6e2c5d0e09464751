/*
 * Turns positions in the settlement window's trees and navigation into page codes, and page codes
 * into the parts a page is built from. The level, class and navigation functions yield a code,
 * with 0 for a position that opens nothing, and FinPageOf looks up what that code shows. Those
 * functions work on their arguments alone; SetFinNavContext is the one that writes to the window
 * context. It has to run for a navigation row before FinPageFrameKey is asked for that row's key,
 * because the key is built from the context it fills.
 */
#include "app/settlement/uFinishWorkMainAPages.h"

#include "app/progress/frames/uFrameCache.h"

namespace settlement {

namespace {

// Pages 5 to 9 share this list and differ in the pressed entry, so moving between them leaves the
// strip's set of buttons unchanged.
const QStringList kBillButtons{QStringLiteral("btnJSFBFX"), QStringLiteral("btnJSCSXM"), QStringLiteral("btnJSQTXM"),
                               QStringLiteral("btnJSGLJHZ"), QStringLiteral("btnJSFYHZ")};
const QStringList kLabourButtons{QStringLiteral("btnRGFTCB"), QStringLiteral("btnRGFTCQFB")};
const QStringList kMaterialButtons{QStringLiteral("btnCLTCB"), QStringLiteral("btnCLTCQFB")};

// The trailing defaults stand for no buttons, no key number and no find grid, so a table row
// spells out arguments just as far as the last one it needs.
TFinPage Page(int code, const char* frameClass, TFinContext context, TFinTree tree, TFinStrip strip,
              QStringList shown = {}, const char* pressed = "", int number = 0, const char* grid = "") {
  TFinPage p;
  p.code = code;
  p.frameClass = QLatin1String(frameClass);
  p.context = context;
  p.tree = tree;
  p.strip = strip;
  p.shownButtons = std::move(shown);
  p.pressedButton = QLatin1String(pressed);
  p.number = number;
  p.findGrid = QLatin1String(grid);
  return p;
}

}  // namespace

TFinPage FinPageOf(int code) {
  using C = TFinContext;
  using T = TFinTree;
  using S = TFinStrip;
  switch (code) {
    case 1: return Page(1, "TfmFinGCSM", C::Window, T::None, S::None);
    case 2: return Page(2, "TfmFinFYMXView", C::Window, T::None, S::None, {}, "", 0, "gdFYMXCK");
    case 4: return Page(4, "TfmFinHTNPar", C::Bill, T::Bill, S::Bill, {"btnJSQDHZ"}, "btnJSQDHZ", 0, "gdJSSumMoney");
    case 5: return Page(5, "TfmFinHTNFBFXA", C::Bill, T::Bill, S::Bill, kBillButtons, "btnJSFBFX", 0, "gdList");
    case 6: return Page(6, "TfmFinHTNCSXMA", C::Bill, T::Bill, S::Bill, kBillButtons, "btnJSCSXM", 0, "gdListCSXM");
    case 7: return Page(7, "TfmFinHTNQTXM", C::Bill, T::Bill, S::Bill, kBillButtons, "btnJSQTXM", 0, "TreeList_JSQTSM");
    case 8: return Page(8, "TfmFinHTNGLJHZ", C::Bill, T::Bill, S::Bill, kBillButtons, "btnJSGLJHZ", 0, "TreeList_JSGLJHZ");
    case 9: return Page(9, "TfmFinHTNFYHZ", C::Bill, T::Bill, S::Bill, kBillButtons, "btnJSFYHZ", 0, "TreeList_JSFYHZ");
    case 10:
      return Page(10, "TfmFinRGFPar", C::Labour, T::Labour, S::Labour, {"btnRGFHZ"}, "btnRGFHZ", 0, "gdRGFTCMoneyView");
    case 11: return Page(11, "TfmFinRGFA", C::Labour, T::Labour, S::Labour, kLabourButtons, "btnRGFTCB", 0, "gdListRGFTC");
    case 12:
      return Page(12, "TfmFinRGFHZ", C::Labour, T::Labour, S::Labour, kLabourButtons, "btnRGFTCQFB", 0,
                  "TreeList_RGFTCQF");
    case 13:
      return Page(13, "TfmFinCLFTCPar", C::Material, T::Material, S::Material, {"btnCLFHZ"}, "btnCLFHZ", 0,
                  "gdCLFTCMoneyView");
    case 14:
      return Page(14, "TfmFinCLFTCA", C::Material, T::Material, S::Material, kMaterialButtons, "btnCLTCB", 0,
                  "gdListCLTC");
    case 15:
      return Page(15, "TfmFinCLFTCHZ", C::Material, T::Material, S::Material, kMaterialButtons, "btnCLTCQFB", 0,
                  "TreeList_CLTZQF");
    // These three pages share one frame class, so the numbers 1, 2 and 4 are what keeps their
    // frame keys apart under the same tree key. They equal what LedgerKindOfNav gives for kinds 6,
    // 7 and 8.
    case 16: return Page(16, "TfmFinQZ", C::Visa, T::None, S::None, {}, "", 1, "gdQZHZ");
    case 17: return Page(17, "TfmFinQZ", C::Change, T::None, S::None, {}, "", 2, "gdQZHZ");
    case 18: return Page(18, "TfmFinQZ", C::Claim, T::None, S::None, {}, "", 4, "gdQZHZ");
    case 19: return Page(19, "TfmFinQZOther", C::Other, T::None, S::None, {}, "", 0, "gdQTHZ");
    // The requested code is kept, but the empty frame class marks the page as showing nothing, and
    // FinPageFrameKey then returns an empty key.
    default: {
      TFinPage none;
      none.code = code;
      return none;
    }
  }
}

int SubPageOfSetting(const QString& setting) {
  bool ok = false;
  // Blanks around the number are dropped. A negative or large number passes through as it is, so
  // the callers check the range.
  const int value = setting.trimmed().toInt(&ok);
  return ok ? value : 0;
}

int BillPageCode(int cjzLeve, const QString& subPage) {
  if (cjzLeve == 1 || cjzLeve == 2) return 4;
  const int sub = SubPageOfSetting(subPage);
  // A setting of "3" gives page 8 and "5" gives 0, while unreadable text counts as 0 and opens
  // page 5.
  return sub >= 0 && sub <= 4 ? 5 + sub : 0;
}

int LabourPageCode(int cjzLeve, const QString& subPage) {
  if (cjzLeve == 1 || cjzLeve == 2) return 10;
  switch (SubPageOfSetting(subPage)) {
    case 0: return 11;
    case 1: return 12;
    default: return 0;
  }
}

int MaterialPageCode(bool summaryClass, const QString& subPage) {
  if (summaryClass) return 13;
  switch (SubPageOfSetting(subPage)) {
    case 0: return 14;
    case 1: return 15;
    default: return 0;
  }
}

int NavPageCode(int navKind) {
  switch (navKind) {
    case 0:
    case 1: return 1;
    case 2: return 2;
    case 6: return 16;
    case 7: return 17;
    case 8: return 18;
    case 9: return 19;
    default: return 0;
  }
}

int LedgerKindOfNav(int navKind) {
  switch (navKind) {
    case 6: return 1;
    case 7: return 2;
    case 8: return 4;
    default: return 0;
  }
}

bool SetFinNavContext(TSelfData& context, const QString& navGUIDB, int kind,
                      const std::function<TFinRootRow(const QString&)>& root) {
  bool changed = navGUIDB != context.JGGUID;
  // The active page is stored as the kind less one, so kind 6 is held as 5. The same row under
  // another kind therefore still counts as a change.
  if (kind - 1 != context.NowActivePage) {
    changed = true;
    context.NowActivePage = kind - 1;
  }
  if (changed) {
    context.JGGUID = navGUIDB;
    // Without a callback an empty row is used, which clears the keys below instead of leaving
    // those of the former contract.
    const TFinRootRow r = root ? root(navGUIDB) : TFinRootRow{};
    context.NavBarTreeGUIDA = r.GUIDA;
    context.NavBarTreeGUIDB = r.GUIDA;
    context.HTGUID = r.GUIDE;
    context.TreeGUIDA = context.NavBarTreeGUIDA;
  }
  // Done even when nothing changed, so both page members agree on every return.
  context.UpActivePage = context.NowActivePage;
  return changed;
}

QString FinPageFrameKey(int code, const TSelfData& context) {
  const TFinPage page = FinPageOf(code);
  return page.frameClass.isEmpty() ? QString() : PlainFrameKey(page.frameClass, context, page.number);
}

}  // namespace settlement
