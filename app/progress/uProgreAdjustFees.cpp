/*
 * Creates, opens, computes and posts the fee items of an adjustment node. Opening a node that has
 * none copies them from the template; typing a base or rate stores it and computes all items
 * again, since one fee may build on another. Posting stores the node's total, reads the page total
 * back and hands that to the payment figures. Creating and posting each run in one project
 * transaction, while computing works on the open dataset.
 */
#include "app/progress/uProgreAdjustFees.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalc.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"

#include <stdexcept>

namespace progress {

namespace {

// A missing field and a closed or empty dataset all give an empty text, so a tree without a
// current row yields an empty node key, which OpenAdjustFeeItems tests for.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

// Throws instead of returning null because it is called inside the transaction: the exception also
// rolls back a deletion already made.
TGSListValue& Vars() {
  TGSListValue* vars = GSListValue();
  if (!vars) throw std::runtime_error("CreateAdjustFeeItems: no project open");
  return *vars;
}

}  // namespace

bool CreateAdjustFeeItems(int kind, const QString& node, bool deleteFirst, const QString& page,
                          const QString& contract) {
  const std::vector<QVariantList> templates =
      TPreparedStatement(QStringLiteral("Select GUIDA, Code, Name, MoneyType, JiShu, Tax From SetMoney Order By SID"))
          .Rows({});
  // An empty template replaces nothing: the node keeps the items it has.
  if (templates.empty()) return false;
  bool made = false;
  InProjectTransaction([&] {
    // The old rows go only together with the new ones coming in.
    if (deleteFirst)
      dmData().ConJS.Execute(QStringLiteral("Delete From ProgreTCQFB Where GUIDB = :n And GUIDE = :p"),
                             {{QStringLiteral("n"), node}, {QStringLiteral("p"), page}});
    TGSListValue& vars = Vars();
    // The variable names must be loaded before TranslateFormula can replace labels in the bases.
    vars.LoadVarNames();
    TPreparedStatement insert(QStringLiteral(
        "Insert Into ProgreTCQFB (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, GUIDF, Code, Name, Label, JSJC, Tax, Money, "
        "IsType, IsExpanded, IsDel) Values (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, 0)"));
    // The values follow the question marks in order. GUIDC keeps the key of the template row,
    // IsType the kind, and Money starts at 0 until the items are computed.
    for (const QVariantList& t : templates)
      insert.Run({NewGUIDString(), node, t.value(0), page, contract, t.value(1), t.value(2), t.value(3),
                  vars.TranslateFormula(t.value(4).toString()), t.value(5), kind});
    made = true;
  });
  return made;
}

void OpenAdjustFeeItems(TProgreSheets& sheets, db::Query& fees, const db::DataSet& tree, TSelfData& context, int kind) {
  const TNavRow nav = sheets.NavRow();
  const QString node = Text(tree, "GUIDA");
  const QString sql = QStringLiteral("Select * From ProgreTCQFB Where IsDel >= 0 And GUIDB = :n Order By SID");
  const db::Params params{{QStringLiteral("n"), node}};
  // Opened before the context is replaced: changed rows of the previous node are written out while
  // the context still describes that node.
  sheets.Form().OpenSQLData(&fees, sql, params, false, QStringLiteral("ProgreTCQFB"));
  context = TSelfData{};
  InitSelfData(context);
  context.NavBarTreeGUIDA = nav.GUIDA;
  context.NavBarTreeGUIDB = nav.GUIDB;
  context.TreeGUIDA = node;
  context.TreeGUIDB = Text(tree, "GUIDB");
  context.TreeGUIDC = Text(tree, "GUIDC");
  context.Period = nav.Period;
  context.HTGUID = sheets.ContractGUID;
  context.SaveState = 1;
  context.NowPeriod = -1;
  if (!fees.Active() || node.isEmpty()) return;
  if (!fees.IsEmpty()) {
    fees.First();
    return;
  }
  if (sheets.Closed()) return;
  // The query has just shown no items, so nothing is deleted first; the sheet is read again only
  // if rows were made.
  if (CreateAdjustFeeItems(kind, node, false, nav.GUIDA, sheets.ContractGUID)) sheets.Form().RefreshQuery(&fees);
}

void OpenLabourFeeItems(TProgreSheets& sheets) {
  OpenAdjustFeeItems(sheets, *sheets.qryRGFTCQF, *sheets.qryChildTreeTC, sheets.SelfData.RGFTCQF, kLabourFeeItems);
}

void OpenMaterialFeeItems(TProgreSheets& sheets) {
  OpenAdjustFeeItems(sheets, *sheets.qryCLTCQF, *sheets.qryCLTCTree, sheets.SelfData.CLFTCQF, kMaterialFeeItems);
}

void CalcAdjustFeeItems(const TSelfData& context, db::DataSet& fees) {
  if (!fees.Active() || fees.IsEmpty()) return;
  TGSListValue* vars = GSListValue();
  if (!vars) return;
  // CalcFeeRows works through the dataset, so the user's current row is remembered and restored.
  const db::Bookmark at = fees.GetBookmark();
  vars->CalcFeeRows(context, fees);
  if (at) fees.GotoBookmark(at);
}

bool TypeAdjustFeeItem(db::DataSet& fees, const TSelfData& context, const QString& field, const QString& text) {
  const bool base = field == QLatin1String("JSJC");
  if (!base && field != QLatin1String("Tax")) return false;
  // The number is parsed and rounded before Edit, so the row is not in edit state while the text
  // is being read. A base is kept as the typed formula text.
  const double rate = base ? 0 : RoundByFormat4(TypedNumber(text));
  fees.Edit();
  if (base)
    fees.FieldByName(field).SetAsString(text);
  else
    fees.FieldByName(field).SetAsFloat(rate);
  // Posted before the calculation, which then works with the new base or rate.
  fees.Post();
  CalcAdjustFeeItems(context, fees);
  return true;
}

bool PostAdjustFeeTotal(int kind, db::DataSet& fees, const TSelfData& context,
                        const std::function<void(TSelfData context)>& periodFeeSummary) {
  if (IsPeriodClosed(context) || !fees.Active() || fees.IsEmpty()) return false;
  const bool labour = kind == kLabourFeeItems;
  const db::Bookmark at = fees.GetBookmark();
  bool posted = false;
  // The item kinds differ from the FYHZ types: kLabourFeeItems (3) posts as type 2, while
  // kMaterialFeeItems (5) stays 5.
  InProjectTransaction([&] {
    // The labour tree names its page by GUIDB and hangs under "0"; the material classes by GUIDC
    // under "00000000".
    if (!StoreAdjustFeeTotal(fees, context, labour ? 2 : 5, labour ? QStringLiteral("GUIDB") : QStringLiteral("GUIDC")))
      return;
    posted = true;
    // Read after the store and in the same transaction, so it is the rolled-up total of the whole
    // page, including the amount just posted, and not this node's share alone.
    const double total = progre::FYHZTopTotal(labour ? 2 : 5, labour ? QStringLiteral("0") : QStringLiteral("00000000"),
                                              context.NavBarTreeGUIDA);
    if (labour) {
      progre::SyncUnitOutputs({context}, context, total, &TGSListValue::SyncDWGCPayment2);
    } else {
      // A copy carries the total, leaving the caller's context unchanged.
      TSelfData output = context;
      output.SBMoney = total;
      if (TGSListValue* vars = GSListValue()) vars->SyncDWGCPayment3(output);
    }
    // Comes last, when the total and the payment figures are in place; an exception here undoes
    // them as well.
    if (periodFeeSummary) periodFeeSummary(context);
  });
  if (at) fees.GotoBookmark(at);
  return posted;
}

}  // namespace progress
