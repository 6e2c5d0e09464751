// The settlement window's editing wired to its datasets and lists: the field rules bound to the
// fields of every sheet each time the sheet is read, the popup commands of the lists, and the fee
// roll-ups and after-save step that the window's navigation and saving call.
#include "app/settlement/uFinishWorkMain.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QMenu>
#include <vector>

namespace {

using TRule = void (TfmFinishWorkMain::*)(db::Field&, const QString&);

// Pairs a field name with the window method that handles text entered in that field. The name is
// kept as a bare pointer, so entries must use string literals, which outlive the handlers that
// hold copies of these pairs.
struct TBoundRule {
  const char* field;
  TRule rule;
};

}  // namespace

// Rules are installed only from AfterOpen, so this has to run before the sheets are opened; a
// sheet already open gets none until its next opening. It is meant to run once: a second call
// would chain onto its own handlers, and the two AfterClose steps would then run twice per close.
void TfmFinishWorkMain::BindEditRules() {
  // Fields are new after each reading: the rules go on them each time.
  const auto bind = [this](db::Query* sheet, std::vector<TBoundRule> rules) {
    // The handler already on the sheet is copied out before being replaced, so that the new one
    // can still call it.
    auto before = sheet->AfterOpen;
    // The rules are captured by value because the vector is a parameter of bind and is gone once
    // bind returns, while the handler stays on the sheet.
    sheet->AfterOpen = [this, before, rules](db::DataSet& d) {
      if (before) before(d);
      for (const TBoundRule& r : rules)
        if (db::Field* f = d.FindField(QLatin1String(r.field))) {
          const TRule rule = r.rule;
          // This assignment replaces whatever OnSetText the field had, unlike AfterOpen, which is
          // chained. If a list named one field twice, the later entry would win.
          f->OnSetText = [this, rule](db::Field& field, const QString& text) {
            // A rule that fails leaves the row as far as it came and says why.
            try {
              (this->*rule)(field, text);
            } catch (const std::exception& e) {
              // The exception ends here, so the code that set the text sees a normal return. Only
              // types derived from std::exception are caught.
              WriteLog(field.FieldName(), ErrorText(e));
              ShowMessageBox(ErrorText(e), 3);
            }
          };
        }
    };
  };
  using W = TfmFinishWorkMain;
  // One list serves two sheets, so a rule is told where the edit happened only by the field it
  // receives.
  const std::vector<TBoundRule> items{{"JSGCL", &W::qryJSFBFXJSGCLSetText},
                                      {"FXXS", &W::qryJSFBFXFXXSSetText},
                                      {"FXWZHDJ", &W::qryJSFBFXFXWZHDJSetText}};
  bind(qryJSFBFX, items);
  bind(qryJSFBFXFXW, items);
  bind(qryJSQDFBFXCL, {{"JSGCL", &W::qryJSFBFXJSGCLSetText}});
  bind(qryJSQDDJCSCL, {{"JSGCL", &W::qryJSFBFXJSGCLSetText}, {"JSMoney", &W::qryJSCSXMJSGCLSetText}});
  // Four of these fields share one rule, which can tell a quantity edit from a JSMoney edit only
  // by the field passed in; FL and JSFS have rules of their own.
  bind(qryJSCSXM, {{"JSGCL", &W::qryJSCSXMJSGCLSetText},
                   {"LC", &W::qryJSCSXMJSGCLSetText},
                   {"LCBL", &W::qryJSCSXMJSGCLSetText},
                   {"JSMoney", &W::qryJSCSXMJSGCLSetText},
                   {"FL", &W::qryJSCSXMFLSetText},
                   {"JSFS", &W::qryJSCSXMJSFSSetText}});
  // Grouped differently from qryJSCSXM: here FL and JSFS go to the same rule as JSMoney, LC and
  // LCBL, and JSGCL has its own.
  const std::vector<TBoundRule> unitPrice{{"JSGCL", &W::qryJSDJCSJSGCLSetText},
                                          {"FXXS", &W::qryJSDJCSFXXSSetText},
                                          {"FXWZHDJ", &W::qryJSDJCSFXWZHDJSetText},
                                          {"FL", &W::qryJSDJCSOtherSetText},
                                          {"JSMoney", &W::qryJSDJCSOtherSetText},
                                          {"LC", &W::qryJSDJCSOtherSetText},
                                          {"LCBL", &W::qryJSDJCSOtherSetText},
                                          {"JSFS", &W::qryJSDJCSOtherSetText}};
  bind(qryJSDJCS, unitPrice);
  // Only the first three rules of unitPrice apply to this sheet, so it gets its own list.
  bind(qryJSDJCSFXW, {{"JSGCL", &W::qryJSDJCSJSGCLSetText},
                      {"FXXS", &W::qryJSDJCSFXXSSetText},
                      {"FXWZHDJ", &W::qryJSDJCSFXWZHDJSetText}});
  bind(qryJSQTXM, {{"JSGCL", &W::qryJSQTXMJSGCLSetText}, {"JSMoney", &W::qryJSQTXMJSMoneySetText}});
  bind(qryJSFYHZ, {{"Code", &W::qryJSFYHZCodeSetText}, {"FL", &W::qryJSFYHZFeeSetText}, {"JSGS", &W::qryJSFYHZFeeSetText}});
  bind(qryRGFTC, {{"RGFXS_JQ", &W::qryRGFTCRGFXS_JQSetText},
                  {"RGFXS_TZQ", &W::qryRGFTCRGFXS_JQSetText},
                  {"ZBXS", &W::qryRGFTCRGFXS_JQSetText},
                  {"TZDERGFHJ", &W::qryRGFTCTZDERGFHJSetText},
                  {"ZBSL", &W::qryRGFTCZBSLSetText},
                  {"Mould", &W::qryRGFTCMouldSetText}});
  bind(qryRGFTCQF, {{"JSJC", &W::qryRGFTCQFJSJCSetText}, {"Tax", &W::qryRGFTCQFTaxSetText}});
  bind(qryCLTC, {{"JPrice", &W::qryCLTCJPriceSetText},
                 {"CGPrice", &W::qryCLTCJPriceSetText},
                 {"JSDJ", &W::qryCLTCPrice_JSSetText},
                 {"ZBSL", &W::qryCLTCZBSLSetText},
                 {"ZBXS", &W::qryCLTCZBXSSetText},
                 {"FXXS", &W::qryCLTCFXXSSetText},
                 {"JSGS", &W::qryCLTCJSGSSetText}});
  bind(qryCLTCQF, {{"JSJC", &W::qryCLTCQFJSJCSetText}, {"Tax", &W::qryCLTCQFTaxSetText}});
  bind(qryFYMXCK, {{"JSMoney", &W::qryFYMXCKJSMoneySetText}});
  bind(qryQTHZ, {{"Money", &W::qryQTHZMoneySetText}, {"Name", &W::qryQTHZNameSetText}});

  for (auto [sheet, closed] : {std::pair{qryJSFBFX, &W::qryJSFBFXAfterClose}, std::pair{qryJSDJCS, &W::qryJSDJCSAfterClose}}) {
    auto before = sheet->AfterClose;
    // The init capture makes an ordinary copy of closed, since before C++20 a lambda cannot
    // capture a structured binding directly.
    sheet->AfterClose = [this, before, closed = closed](db::DataSet& d) {
      if (before) before(d);
      (this->*closed)();
    };
  }

  // These four hooks are how code holding Steps reaches the window's methods; they are set only
  // once this method has run. Each captures this, so they must not be called after the window is
  // destroyed.
  Steps.SummariseSettlementFees = [this](bool force) { SummariseSettlementFees(force); };
  Steps.SummariseLabourFees = [this] { SummariseLabourFees(); };
  Steps.SummariseMaterialFees = [this] { SummariseMaterialFees(); };
  Steps.AfterSaveSheet = [this](const QString& name) { AfterSaveSheet(name); };
}

// Creates the actions first and then the menus that show them, so the lists must already exist.
// The window owns the actions and each list owns its menu; a menu only refers to its actions.
void TfmFinishWorkMain::BuildSheetMenus() {
  using W = TfmFinishWorkMain;
  const auto action = [this](const char* name, const char* caption, const char* category, void (W::*run)()) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QLatin1String(name));
    a->setProperty("Category", QString::fromUtf8(category));
    // The lambda drops the checked flag that triggered carries, as the handlers take no arguments.
    // With this as context, Qt removes the connection when the window is destroyed.
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    return a;
  };
  N13 = action("N13", "添加费用项目", "结算清单费用汇总", &W::N13Click);
  N14 = action("N14", "删除费用项目", "结算清单费用汇总", &W::N14Click);
  // Four actions carry this same caption; the object name and, except for this shared wording, the
  // Category property tell them apart.
  actJSQDFYHZ_ReSum = action("actJSQDFYHZ_ReSum", "重新计算汇总", "结算清单费用汇总", &W::actJSQDFYHZ_ReSumExecute);
  actRGFTCQFReSum = action("actRGFTCQFReSum", "重新计算汇总", "人工费调差取费", &W::actRGFTCQFReSumExecute);
  actRGFTCQFReLoad = action("actRGFTCQFReLoad", "重新加载取费项", "人工费调差取费", &W::actRGFTCQFReLoadExecute);
  actCLFTCQFReSum = action("actCLFTCQFReSum", "重新计算汇总", "材料费调差取费", &W::actCLFTCQFReSumExecute);
  actCLFTCQFReLoad = action("actCLFTCQFReLoad", "重新加载取费项", "材料费调差取费", &W::actCLFTCQFReLoadExecute);
  act_GLJHZ_ReSum = action("act_GLJHZ_ReSum", "重新计算汇总", "GLJHZ", &W::act_GLJHZ_ReSumExecute);
  actTZ_QT_Add = action("actTZ_QT_Add", "增加行", "台账其他汇总", &W::actTZ_QT_AddExecute);
  actTZ_QT_Del = action("actTZ_QT_Del", "删除行", "台账其他汇总", &W::actTZ_QT_DelExecute);
  const auto popup = [this](widgets::TreeList* list, const char* name, std::initializer_list<QAction*> actions) {
    auto* menu = new QMenu(list);
    menu->setObjectName(QLatin1String(name));
    for (QAction* a : actions) menu->addAction(a);
    // Qt emits customContextMenuRequested only under this policy; without it the menu would never
    // open.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [list, menu](const QPoint& at) { menu->popup(list->mapToGlobal(at)); });
  };
  popup(TreeList_JSFYHZ, "pmJSFYHZ", {N13, N14, actJSQDFYHZ_ReSum});
  popup(TreeList_RGFTCQF, "pmRGFTCQF", {actRGFTCQFReSum, actRGFTCQFReLoad});
  popup(TreeList_CLTZQF, "pmCLTCQF", {actCLFTCQFReSum, actCLFTCQFReLoad});
  popup(TreeList_JSGLJHZ, "pmJSGLJHZ", {act_GLJHZ_ReSum});
  popup(gdQTHZ, "pmQTHZ", {actTZ_QT_Add, actTZ_QT_Del});
}
