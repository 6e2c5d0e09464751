/*
 * Turns navigation rows and tree nodes into page codes, and page codes into descriptions of what
 * the window shows, without touching a widget. NavOpeningOf decides what a row opens, the three
 * node functions turn a tree level and a remembered sub-page into a code, and PageCodeOf gives the
 * frame, strip and find-bar binding for that code. The numbers link these parts, so a code changed
 * in one place has to change in the others. SetNavContext is the one function that alters its
 * caller's data: it moves the window context to a new row.
 */
#include "app/progress/uProgressPaymentAPages.h"

namespace progress {

namespace {

// In the order of sub-pages 0 to 4, which are codes 6 to 10. Each of those pages shows all five
// buttons and differs in the one pressed.
const QStringList kInContractButtons{QStringLiteral("btnHTNFBFX"), QStringLiteral("btnHTNCSXM"),
                                     QStringLiteral("btnHTNQTXM"), QStringLiteral("btnHTNGLJHZ"),
                                     QStringLiteral("btnHTNFYHZ")};

TPageCode Page(int code, const char* frameClass, TPageContext context, TPageTree tree, TPageStrip strip,
               QStringList shown, const char* pressed, const char* grid, QStringList fields, const char* key) {
  TPageCode p;
  p.code = code;
  p.frameClass = QLatin1String(frameClass);
  p.context = context;
  p.tree = tree;
  p.strip = strip;
  p.shownButtons = std::move(shown);
  p.pressedButton = QLatin1String(pressed);
  p.findGrid = QLatin1String(grid);
  p.findFields = std::move(fields);
  p.findKey = QLatin1String(key);
  return p;
}

// For pages without a grid to search. It works on its own copy, so it can wrap a Page call
// directly.
TPageCode NoFind(TPageCode p) {
  p.findOn = false;
  return p;
}

// Fills in what codes 6 to 10 share. Code 5 uses the same strip but shows only its money button,
// so it is built with Page instead.
TPageCode InContract(int code, const char* frameClass, const char* pressed, const char* grid, QStringList fields,
                     const char* key) {
  return Page(code, frameClass, TPageContext::Inside, TPageTree::Project, TPageStrip::InContract, kInContractButtons,
              pressed, grid, std::move(fields), key);
}

int SubPage(const QString& setting) {
  bool ok = false;
  const int value = setting.trimmed().toInt(&ok);
  return ok ? value : 0;  // a setting that is no number reads as the first sub-page
}

}  // namespace

// Builds a fresh record on each call, so a caller may change its copy freely.
TPageCode PageCodeOf(int code) {
  using C = TPageContext;
  using T = TPageTree;
  using S = TPageStrip;
  const QStringList code5{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Unit")};
  switch (code) {
    case 1: return NoFind(Page(1, "TfmProGCSM", C::Window, T::None, S::None, {}, "", "", {}, ""));
    case 2: return Page(2, "TfmProJDFYHZ", C::Window, T::None, S::None, {}, "", "gdJDFYHZ", {"QS"}, "GUIDA");
    case 3: return NoFind(Page(3, "TfmProXXJD", C::Window, T::None, S::None, {}, "", "", {}, ""));
    case 5:
      return Page(5, "TfmProHTNPar", C::Inside, T::Project, S::InContract, {QStringLiteral("btnHTNParMoney")},
                  "btnHTNParMoney", "gdHTNPar", {"Name"}, "GUIDA");
    case 6: return InContract(6, "TfmProFBFXA", "btnHTNFBFX", "gdListFBFX", code5, "GUIDC");
    case 7: return InContract(7, "TfmProCSXMA", "btnHTNCSXM", "gdListCSXM", code5, "GUIDC");
    case 8: return InContract(8, "TfmProQTXM", "btnHTNQTXM", "gdViewHTNQTXM", {"Name", "Unit"}, "GUIDA");
    case 9: return InContract(9, "TfmProGLJHZ", "btnHTNGLJHZ", "gdHTNGLJHZ", {"Code", "Name", "GGXH", "Unit"}, "GUIDC");
    case 10: return InContract(10, "TfmProFYHZ", "btnHTNFYHZ", "gdHTNFYHZ", {"Code", "Name"}, "GUIDA");
    case 11:
      return Page(11, "TfmProHTW", C::Window, T::None, S::None, {}, "", "gdHTW", {"Code", "Name", "TaiType"}, "GUIDA");
    case 12:
      return Page(12, "TfmProRGFTCPar", C::Labour, T::Labour, S::Labour, {QStringLiteral("btnRGFTCHZ")}, "btnRGFTCHZ",
                  "gdRGFTCMoney", {"Name"}, "GUIDA");
    case 13:
      return Page(13, "TfmProRGFTCA", C::Labour, T::Labour, S::Labour,
                  {QStringLiteral("btnRGFTCA"), QStringLiteral("btnRGFQF")}, "btnRGFTCA", "gdListRGFTC", code5, "GUIDA");
    // Codes 13 and 14 show the same two buttons and differ in the pressed one, which lets the user
    // switch between them; 16 and 17 do the same for material.
    case 14:
      return Page(14, "TfmProRGFTCHZ", C::Labour, T::Labour, S::Labour,
                  {QStringLiteral("btnRGFTCA"), QStringLiteral("btnRGFQF")}, "btnRGFQF", "TreeList_RGFTCQF", code5,
                  "GUIDA");
    case 15:
      return Page(15, "TfmCLFTCPar", C::Material, T::Material, S::Material, {QStringLiteral("btnCLTCHZ")}, "btnCLTCHZ",
                  "gdCLFTCMoney", {"Name"}, "GUIDA");
    case 16:
      return Page(16, "TfmCLFTC", C::Material, T::Material, S::Material,
                  {QStringLiteral("btnCLTC"), QStringLiteral("btnCLQF")}, "btnCLTC", "gdCLTC",
                  {"CODE", "NAME", "GGXH", "UNIT"}, "GUIDA");
    case 17:
      return Page(17, "TfmCLFTCHZ", C::Material, T::Material, S::Material,
                  {QStringLiteral("btnCLTC"), QStringLiteral("btnCLQF")}, "btnCLQF", "TreeList_CLTZQF",
                  {"Code", "Name"}, "GUIDA");
    case 18: return NoFind(Page(18, "TfmProBQFYHZ", C::Window, T::None, S::None, {}, "", "", {}, ""));
    // An unknown code, 4 among them, keeps its number and has an empty frameClass. Callers can
    // tell a page without a frame by that.
    default: {
      TPageCode none;
      none.code = code;
      return none;
    }
  }
}

int InContractPageCode(int cjzLeve, const QString& subPage) {
  if (cjzLeve == 1 || cjzLeve == 2) return 5;
  if (cjzLeve != 3) return 0;
  const int sub = SubPage(subPage);
  // The bound matters because the codes run on: a stored "5" would otherwise give 11, which is a
  // window page with another context.
  return sub >= 0 && sub <= 4 ? 6 + sub : 0;
}

int LabourPageCode(int cjzLeve, const QString& subPage) {
  if (cjzLeve == 1 || cjzLeve == 2) return 12;
  if (cjzLeve != 3) return 0;
  // A stored number other than 0 or 1 opens nothing, while text that is no number has already
  // become 0 and opens 13.
  switch (SubPage(subPage)) {
    case 0: return 13;
    case 1: return 14;
    default: return 0;
  }
}

int MaterialPageCode(bool summaryClass, const QString& subPage) {
  // A summary node ignores the remembered sub-page, so the caller needn't load one.
  if (summaryClass) return 15;
  switch (SubPage(subPage)) {
    case 0: return 16;
    case 1: return 17;
    default: return 0;
  }
}

TNavOpening NavOpeningOf(const TNavRowA& row) {
  switch (row.ProType) {
    case 1:
    // The condition covers both tests before the choice: ProType -1 gives page 0 whatever IsType
    // is, and ProType 1 with IsType 1 gives page 1.
    case -1: return {TNavAction::ContractPage, row.ProType == -1 || row.IsType == -1 ? 0 : row.IsType};
    case 2: return {TNavAction::PeriodPage, row.IsType};
    case 0: return {TNavAction::AddPeriod, 0};
    // Also catches the -7 of a row whose type could not be read; the default opening does nothing.
    default: return {};
  }
}

void SetNavContext(TSelfData& context, const TNavRowA& row, int page, const std::function<QVariant()>& nowPeriod) {
  // Compared before HTGUID is overwritten below; moved after that, it would never see a change of
  // contract.
  const bool contractChanged = row.GUIDE != context.HTGUID;
  bool changed = contractChanged || row.GUIDB != context.QSGUID;
  if (page != context.NowActivePage) {
    changed = true;
    context.NowActivePage = page;
  }
  if (changed) context.UpActivePage = context.NowActivePage;
  context.NavBarTreeGUIDA = row.GUIDA;
  context.NavBarTreeGUIDB = row.GUIDB;
  context.Period = row.Period;
  context.IsEnd = row.IsEnd;
  if (contractChanged) {
    context.HTGUID = row.GUIDE;
    // The lookup runs only when the contract changes, so moving between periods of one contract
    // costs no query. An empty function is allowed and skips it.
    if (nowPeriod) {
      const QVariant period = nowPeriod();
      if (period.isValid() && !period.isNull()) context.NowPeriod = period.toInt();
    }
  }
  if (context.QSGUID != row.GUIDB) context.QSGUID = row.GUIDB;
}

}  // namespace progress
