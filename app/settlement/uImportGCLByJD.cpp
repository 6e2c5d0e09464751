/*
 * Feeds the quantity wizard with approved progress-payment quantities. The constructor hooks
 * LoadPeriodQuantities into the engine as its stage loader; that method checks the table name,
 * builds the statement with PeriodQuantitySelect and fills the engine's two imported tables.
 * TOption holds references into the same engine, so what a caller binds there is what the engine
 * works with. ProgressItemTable and ContractKey have to be set before the load.
 */
#include "app/settlement/uImportGCLByJD.h"

#include "app/import/uImportSteps.h"
#include "app/import/uSheetTexts.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uPartTable.h"
#include "platform/db/Query.h"

namespace {

// Runs while TOption's first reference is being initialised, so a null form raises here before a
// later initialiser reaches through it.
TQuantityImport& EngineOf(TfmImportGCLByJD* form) {
  if (!form) throw TImportError(QStringLiteral("AForm Is Null"));
  return form->Engine;
}

}  // namespace

// A periodCount of 3 gives ":p0, :p1, :p2", which the caller must bind along with :first. A table
// name cannot be bound, hence the quoting.
QString PeriodQuantitySelect(const QString& table, bool measures, int periodCount) {
  QStringList periods;
  for (int i = 0; i < periodCount; ++i) periods << QStringLiteral(":p%1").arg(i);
  const QString quoted = db::QuoteIdentifier(table);
  const auto unitPrice = [measures](const char* alias) {
    return measures ? QStringLiteral(" And %1.IsType = 1").arg(QLatin1String(alias)) : QString();
  };
  // The approved quantity of every chosen period, per contract-bill row and name, over the live
  // rows of live period nodes that stand for a unit project of the settlement.
  const QString sums = QStringLiteral(
                           "Select X.GUIDC, X.Name, Sum(X.SDL) As GCL From %1 X Join ProgreChildTree Y On Y.GUIDA = X.GUIDB "
                           "Where Y.GUIDB In (%2) And Y.IsDel = 0 And X.IsDel = 0 And X.ProID = 1%3 And Y.GUIDC In "
                           "(Select GUIDC From FinishWork_ChildTree Where IsDel >= 0) Group By X.GUIDC, X.Name")
                           .arg(quoted, periods.join(QStringLiteral(", ")), unitPrice("X"));
  // The rows come from the first period alone; the other periods only add quantity, so 10 and 5
  // approved for the same GUIDC and name give GCL 15. The left join keeps rows without a quantity
  // at 0, and Is, unlike =, also matches two null names.
  return QStringLiteral("Select A.GUIDA As \"Key\", A.Code, A.Name, A.Unit, A.ProID, C.GUIDA As Foreignkey, A.GUIDC, "
                        "A.GUIDC As Relation, IfNull(S.GCL, 0) As GCL From %1 A Join ProgreChildTree B On B.GUIDA = A.GUIDB "
                        "Join FinishWork_ChildTree C On C.GUIDC = B.GUIDC Left Join (%2) S On S.GUIDC = A.GUIDC And "
                        "S.Name Is A.Name Where B.GUIDB = :first And A.IsDel = 0 And A.ProID = 1 And B.IsDel = 0%3 "
                        "Order By A.SID, C.SID")
      .arg(quoted, sums, unitPrice("A"));
}

// The form of the name is tested first, then it must be among the names recorded for this
// contract, so another contract's table is refused too.
bool IsContractProgressItemTable(const QString& table, const QString& contract) {
  if (!IsPartTableName(table) || contract.isEmpty()) return false;
  return ReadPartTableNames(QStringLiteral("ProgreHTNFBFX"), contract).contains(table);
}

// ---- the option ----------------------------------------------------------------------------------

TfmImportGCLByJD::TOption::TOption(TfmImportGCLByJD* form)
    : Form(form),
      UnitRelation(EngineOf(form).SourceGCS),
      ItemRelation(form->Engine.SourceQD[kItemBill]),
      MeasureRelation(form->Engine.SourceQD[kMeasures]),
      SourceTreeRelation(form->Engine.ImportGCS),
      OnCompletes(form->Engine.OnCompletes),
      OnComplete(form->Engine.OnComplete),
      OnStart(form->Engine.OnBeforeComplete),
      OnEnd(form->Engine.OnAfterComplete) {}

void TfmImportGCLByJD::TOption::BuildRelations(bool active) {
  Form->Engine.FormHandle = Form->Handle();
  Form->Engine.SetActive(active);
}

// ---- the wizard ----------------------------------------------------------------------------------

TfmImportGCLByJD::TfmImportGCLByJD(QWidget* parent)
    : TQuantityWizardForm(TQuantityWizardKind::ProgressPayment, {TWizardPage::Stages, TWizardPage::Ticks, TWizardPage::Preview},
                          {QStringLiteral("选择工程量阶\n段导入范围"), QStringLiteral("选择需要导入工\n程量的单位工程"),
                           QStringLiteral("预览已匹配\n  单位工程")},
                          parent) {
  setObjectName(QStringLiteral("TfmImportGCLByJD"));
  setWindowTitle(QStringLiteral("从 进度支付 导入工程量"));
  // The references in TOption point into this form's Engine, so Option must not be used once the
  // form is gone.
  Option = std::make_unique<TOption>(this);
  Engine.LoadStages = [this] { LoadPeriodQuantities(); };
}

TfmImportGCLByJD::~TfmImportGCLByJD() = default;

void TfmImportGCLByJD::showEvent(QShowEvent* event) {
  TQuantityWizardForm::showEvent(event);
  GoToPage(0);
}

void TfmImportGCLByJD::LoadPeriodQuantities() {
  const QString& table = Option->ProgressItemTable;
  // The name comes from the database: only the contract's own partition table is read.
  if (!IsContractProgressItemTable(table, ContractKey))
    throw TImportError(QStringLiteral("进度支付分部分项表无效：") + table);
  // In period order as the panels show them.
  QStringList chosen;
  // Walks Stages rather than the chosen set, because the first hit becomes :first and so decides
  // which rows are imported.
  for (const auto& [key, name] : Engine.Stages)
    if (Engine.ChosenStages.contains(key)) chosen << key;
  TImportStepsScope progress(Engine.Steps, 100, QStringLiteral("从进度支付中获取数据中"));
  // Indexed by kItemBill and kMeasures, so the order has to follow those constants.
  const QString tables[2] = {table, QStringLiteral("ProgreHTNCSXM")};
  for (int part : {kItemBill, kMeasures}) {
    db::Query rows;
    if (!PrepareQuery(&rows)) throw TImportError(QStringLiteral("工程未打开"));
    rows.SetSQL(PeriodQuantitySelect(tables[part], part == kMeasures, int(chosen.size())));
    rows.SetParam(QStringLiteral("first"), chosen.value(0));
    for (int i = 0; i < chosen.size(); ++i) rows.SetParam(QStringLiteral("p%1").arg(i), chosen[i]);
    // Opened before the imported table is emptied, so a statement that fails leaves that table's
    // earlier rows in place.
    rows.Open();
    db::MemTable& imported = Engine.TBImportQD[part];
    const db::ControlsDisabled off(imported);
    imported.SetFiltered(false);
    imported.EmptyTable();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      imported.Append();
      // Key, Foreignkey and Relation are aliases set in PeriodQuantitySelect; a name changed there
      // has to change here.
      for (const char* f : {"Key", "Foreignkey", "Code", "Name", "Unit", "Relation", "GUIDC"})
        imported.FieldByName(QLatin1String(f)).SetAsString(rows.FieldByName(QLatin1String(f)).AsString());
      imported.FieldByName(QStringLiteral("ProID")).SetAsInteger(rows.FieldByName(QStringLiteral("ProID")).AsInteger());
      imported.FieldByName(QStringLiteral("GCL")).SetAsFloat(rows.FieldByName(QStringLiteral("GCL")).AsFloat());
      imported.Post();
    }
    imported.First();
    progress.Step(50);
  }
}
