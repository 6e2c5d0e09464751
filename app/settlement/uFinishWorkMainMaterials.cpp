// The material adjustment's commands of the settlement window: the class tree (click, add, rename,
// delete), the materials of a class chosen from the resource summary, the class's stages, ratios,
// risk band and settlement-price method.
#include "app/settlement/uAdjustStages.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkSelCLTC.h"
#include "app/settlement/uFinishWorkSetCLTCJD.h"
#include "app/settlement/uFinishWorkStageRatios.h"
#include "app/progress/uCLClass.h"
#include "app/progress/uCLClassEdit.h"
#include "app/progress/uProgrePLSZXS.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uConfig.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>

using namespace settlement;
using namespace settlement::fields;
using progress::InProjectTransaction;
using progress::TPreparedStatement;

namespace {

const QString kRiskMethod = QStringLiteral("按风险系数计算");
const QString kTypedMethod = QStringLiteral("直接录入");

db::Connection& Db() { return dmData().ConJS; }

void Report(const char* routine, const std::exception& e) {
  WriteLog(QLatin1String(routine), ErrorText(e));
  ShowMessageBox(ErrorText(e), 3);
}

// The rows of the sheet, its filter aside, visited by the caller; the filter comes back as the
// window keeps it (live rows).
struct TAllRows {
  explicit TAllRows(db::DataSet& d) : d(d), quiet(d) {
    d.CheckBrowseMode();
    d.SetFiltered(false);
  }
  ~TAllRows() {
    d.CheckBrowseMode();
    d.SetFilter(QStringLiteral(" IsDel >= 0"));
    d.SetFiltered(true);
  }
  db::DataSet& d;
  db::ControlsDisabled quiet;
};

}  // namespace

// ---- lookups -------------------------------------------------------------------------------------

double TfmFinishWorkMain::LookupMaterialRiskPrice(const QString& code, const QString& unit, const QString& ggxh,
                                                  double& fxxs) const {
  fxxs = 0;
  const std::vector<QVariantList> found =
      TPreparedStatement(QStringLiteral("Select JZPrice, FXXS From CJZDWZZXXCE Where GUIDD = :c And GLCLCode = :code And "
                                        "IfNull(GGXH, '') = :g And IfNull(Unit, '') = :u Order By SID Limit 1"))
          .Rows({{QStringLiteral("c"), ContractKey}, {QStringLiteral("code"), code}, {QStringLiteral("g"), ggxh},
                 {QStringLiteral("u"), unit}});
  if (found.empty()) return 0;
  fxxs = R(found[0].value(1).toDouble());
  return P(found[0].value(0).toDouble());
}

double TfmFinishWorkMain::LookupBidMaterialPrice(const QString& code, const QString& unit, const QString& ggxh,
                                                 const QString& name) const {
  const std::vector<QVariantList> found =
      TPreparedStatement(QStringLiteral("Select CLDJ From CJZDWGLJHZ Where GUIDD = :c And IfNull(Code, '') = :code And "
                                        "IfNull(Name, '') = :n And IfNull(GGXH, '') = :g And IfNull(DW, '') = :u Order "
                                        "By SID Limit 1"))
          .Rows({{QStringLiteral("c"), ContractKey}, {QStringLiteral("code"), code}, {QStringLiteral("n"), name},
                 {QStringLiteral("g"), ggxh}, {QStringLiteral("u"), unit}});
  return found.empty() ? 0 : P(found[0].value(0).toDouble());
}

// ---- the class tree ------------------------------------------------------------------------------

bool TfmFinishWorkMain::MaterialClassIsGroup() const {
  const db::DataSet& tree = *qryChildTreeC;
  if (!HasRows(tree)) return false;
  if (I(tree, "IsDel") == kMaterialRootIsDel) return true;
  return !Db()
              .ScalarValue(QStringLiteral("Select 1 From FinishWork_ChildTree Where IsType = 6 And IsDel >= 0 And "
                                          "GUIDC = :n And Parent = :d Limit 1"),
                           {{QStringLiteral("n"), T(tree, "GUIDC")}, {QStringLiteral("d"), T(tree, "DataID")}})
              .isNull();
}

void TfmFinishWorkMain::tvCLClassClick() {
  db::Query& tree = *qryChildTreeC;
  if (!HasRows(tree)) return;
  const QString cls = T(tree, "GUIDA");
  bool group = false;
  try {
    group = MaterialClassIsGroup();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("tvCLClassClick"), ErrorText(e));
  }
  GetConfig()->SaveFocused(QStringLiteral("qryChildTreeC"), T(tree, "GUIDC"), cls);
  EnableBarCategory(barCLTC, !group);
  try {
    if (!group) {
      SetMaterialSummaryMode(true);
      LoadCLTC();
      LoadCLTCQF();
      QString page;
      GetConfig()->LoadFocused(QStringLiteral("pcCLFTC"), cls, page);
      pcCLFTC->SetActivePageIndex(rtl::StrToIntDef(page, 0));
      return;
    }
    if (HasRows(*qryCLTCQF)) CalcAdjustFees(*qryCLTCQF, SelfData.CLFTCQF);
    SummariseMaterialFees();
    SetMaterialSummaryMode(false);
    const QString dataID = T(tree, "DataID");
    OpenSheet(qryCLFTCSumMoney,
              QStringLiteral("Select t.GUIDA, t.GUIDB, t.GUIDC, t.Parent, t.DataID, t.Level, t.SonCount, t.Name, "
                             "f.SDMoney, f.SBMoney, f.LJMoney, f.SYMoney, f.HTMoney From FinishWork_ChildTree t Left Join "
                             "FYHZ f On f.GUIDA = t.GUIDA And f.IsType = 6 And f.GUIDC = t.GUIDC And f.IsDel >= 0 Where "
                             "t.IsType = 6 And t.IsDel >= 0 And t.GUIDC = :n And t.GUIDE = :c And "
                             "Substr(t.DataID, 1, Length(:d)) = :d Order By t.DataID"),
              {{QStringLiteral("n"), T(tree, "GUIDC")}, {QStringLiteral("c"), ContractKey}, {QStringLiteral("d"), dataID}},
              QString());
    if (!HasRows(*qryCLFTCSumMoney)) return;
    const int level = DataIDLevel(dataID);
    {
      db::ControlsDisabled off(*qryCLFTCSumMoney);
      for (qryCLFTCSumMoney->First(); !qryCLFTCSumMoney->Eof(); qryCLFTCSumMoney->Next()) {
        QString indent;
        MakeIndent(DataIDLevel(T(*qryCLFTCSumMoney, "DataID")) - level, indent);
        SetT(*qryCLFTCSumMoney, "Name", indent + T(*qryCLFTCSumMoney, "Name").trimmed());
        qryCLFTCSumMoney->Post();
      }
    }
    const QString stored = GetConfig()->ReadValue(qryCLFTCSumMoney->Name(), cls + QStringLiteral("Focused"));
    if (stored.isEmpty() || !qryCLFTCSumMoney->Locate(QStringLiteral("GUIDA"), stored)) qryCLFTCSumMoney->First();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("tvCLClassClick"), ErrorText(e));
  }
}

bool TfmFinishWorkMain::AddMaterialClass(const QString& typed, const QString& parentClass, const QString& navNode) {
  const QString name = typed.trimmed();
  if (name.isEmpty()) return false;
  if (qryCLTC->Active() && !ZCSaveData(qryCLTC, QStringLiteral("FinishWork_CLTC"))) return false;
  bool added = false;
  try {
    // A class of that name is there already: the pick is skipped.
    if (!Db().ScalarValue(QStringLiteral("Select 1 From FinishWork_ChildTree Where IsType = 6 And IsDel >= 0 And GUIDE = "
                                         ":c And Name = :n Limit 1"),
                          {{QStringLiteral("c"), ContractKey}, {QStringLiteral("n"), name}})
             .isNull())
      return false;
    InProjectTransaction([&] {
      const int parentSID =
          Db().ScalarValue(QStringLiteral("Select SID From FinishWork_ChildTree Where GUIDA = :p"), {{QStringLiteral("p"), parentClass}})
              .toInt();
      TTreeClass tree;
      MakeTreeKeyForParent(parentSID, QStringLiteral("FinishWork_ChildTree"), tree);
      const db::Params row{{QStringLiteral("a"), NewGUIDString()}, {QStringLiteral("b"), parentClass},
                           {QStringLiteral("n"), navNode},          {QStringLiteral("c"), ContractKey},
                           {QStringLiteral("name"), name},          {QStringLiteral("p"), tree.Parent},
                           {QStringLiteral("d"), tree.DataID},      {QStringLiteral("l"), tree.Level}};
      Db().Execute(QStringLiteral("Insert Into FinishWork_ChildTree (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Name, IsType, "
                                  "IsDel, Parent, DataID, Level, SonCount, SonAll) Values (:a, :b, :n, '', :c, :name, 6, 0, "
                                  ":p, :d, :l, 0, 0)"),
                   row);
      Db().Execute(QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Name, IsType, Period, Parent, "
                                  "DataID, Level, SonCount, SonAll, IsDel) Values (:a, :b, :n, '', :c, :name, 6, 0, :p, :d, "
                                  ":l, 0, 0, 0)"),
                   row);
      added = true;
    });
  } catch (const std::exception& e) {
    Report("AddMaterialClass", e);
    added = false;
  }
  // The tree is read again either way, on the class that was current.
  const QString at = HasRows(*qryChildTreeC) ? T(*qryChildTreeC, "GUIDA") : QString();
  LoadCLTCClassTree();
  if (!at.isEmpty()) qryChildTreeC->Locate(QStringLiteral("GUIDA"), at);
  SelfData.CLFTCQF.SaveState = 0;
  tvCLClassClick();
  gdCLFTree->FullExpand();
  return added;
}

void TfmFinishWorkMain::actCLTCClassAddExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  if (qryCLTC->Active() && !ZCSaveData(qryCLTC, QStringLiteral("FinishWork_CLTC"))) return;
  const QString cls = T(*qryChildTreeC, "GUIDA");
  if (!Db().ScalarValue(QStringLiteral("Select 1 From FinishWork_CLTC Where GUIDB = :k And IsType = 0 And IsDel >= 0 Limit 1"),
                        {{QStringLiteral("k"), cls}})
           .isNull()) {
    ShowMessageBox(QStringLiteral("分类[") + T(*qryChildTreeC, "Name") + QStringLiteral("]已经导入材料数据，不允许分类！"), 3);
    return;
  }
  TfmCLClassEdit dialog(this);
  dialog.OwnerKind = TfmCLClassEdit::OwnerSettlement;
  dialog.Action = TfmCLClassEdit::ActionAdd;
  dialog.ContractGUID = ContractKey;
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  AddMaterialClass(dialog.edtName->text().trimmed(), cls, NavText("GUIDA"));
}

bool TfmFinishWorkMain::RenameMaterialClass(const QString& name) {
  if (!HasRows(*qryChildTreeC) || I(*qryChildTreeC, "IsDel") == kMaterialRootIsDel) return false;
  try {
    Db().Execute(QStringLiteral("Update FinishWork_ChildTree Set Name = :n Where GUIDA = :k"),
                 {{QStringLiteral("n"), name}, {QStringLiteral("k"), T(*qryChildTreeC, "GUIDA")}});
  } catch (const std::exception& e) {
    Report("actCLTCClassEdit", e);
    return false;
  }
  SetT(*qryChildTreeC, "Name", name);
  qryChildTreeC->Post();
  qryChildTreeC->CommitUpdates();
  SelfData.CLFTCQF.SaveState = 0;
  tvCLClassClick();
  return true;
}

void TfmFinishWorkMain::actCLTCClassEditExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  if (I(*qryChildTreeC, "IsDel") == kMaterialRootIsDel) {
    ShowMessageBox(QStringLiteral("系统数据，不能编辑。"), 3);
    return;
  }
  TfmCLClassEdit dialog(this);
  dialog.OwnerKind = TfmCLClassEdit::OwnerSettlement;
  dialog.Action = TfmCLClassEdit::ActionEdit;
  dialog.ContractGUID = ContractKey;
  dialog.ClassGUID = T(*qryChildTreeC, "GUIDA");
  dialog.edtName->setText(T(*qryChildTreeC, "Name"));
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // The name as typed; the money twin keeps its old one.
  RenameMaterialClass(dialog.edtName->text());
}

void TfmFinishWorkMain::actCLTCClassDelExecute() {
  db::Query& tree = *qryChildTreeC;
  if (!HasRows(tree)) return;
  if (I(tree, "IsDel") == kMaterialRootIsDel) {
    ShowMessageBox(QStringLiteral("系统数据，不能删除。"), 3);
    return;
  }
  const QString cls = T(tree, "GUIDA"), mould = T(tree, "MouldGUID");
  try {
    if (MaterialClassIsGroup()) {
      ShowMessageBox(QStringLiteral("材料分类存在子级，不能删除。"), 3);
      return;
    }
    if (qryCLTC->Active() && !ZCSaveData(qryCLTC, QStringLiteral("FinishWork_CLTC"))) return;
    if (!Db().ScalarValue(QStringLiteral("Select 1 From FinishWork_CLTC Where GUIDB = :k And IsType = 0 And IsDel >= 0 "
                                         "Limit 1"),
                          {{QStringLiteral("k"), cls}})
             .isNull()) {
      ShowMessageBox(QStringLiteral("材料分类存在调差材料明细，不能删除。"), 3);
      return;
    }
    // The class, what hangs under it, its money twin and its stage template go together.
    InProjectTransaction([&] {
      const db::Params k{{QStringLiteral("k"), cls}, {QStringLiteral("m"), mould}};
      Db().Execute(QStringLiteral("Update FinishWork_ChildTree Set IsDel = -1 Where IsType = 6 And (GUIDA = :k Or GUIDB = :k)"), k);
      Db().Execute(QStringLiteral("Update FYHZ Set IsDel = -1 Where IsType = 6 And (GUIDA = :k Or GUIDB = :k)"), k);
      if (!mould.isEmpty())
        Db().Execute(QStringLiteral("Update FinishWork_RGFTCMB Set IsDel = -1 Where GUIDA = :m Or GUIDB = :m"), k);
    });
  } catch (const std::exception& e) {
    Report("actCLTCClassDel", e);
  }
  LoadCLTCClassTree();
  SelfData.CLFTCQF.SaveState = 0;
  tvCLClassClick();
}

void TfmFinishWorkMain::actCLTCTreeAddClassExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  TfmCLClass dialog(this);
  dialog.OwnerKind = 2;
  dialog.LoadList();
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  const QString parent = T(*qryChildTreeC, "GUIDA"), node = T(*qryChildTreeC, "GUIDC");
  // A pick whose name a live class of the contract has already is skipped by AddMaterialClass.
  for (const auto& [key, name] : dialog.TickedClasses()) {
    Q_UNUSED(key);
    AddMaterialClass(name, parent, node);
    qryChildTreeC->Locate(QStringLiteral("GUIDA"), parent);
  }
  gdCLFTree->FullExpand();
}

// ---- materials of a class ------------------------------------------------------------------------

void TfmFinishWorkMain::actSelCLTCExecute() {
  if (!HasRows(*qryChildTreeC) || !qryCLTC->Active()) return;
  TfmFinishWork_SelCLTC dialog(this);
  dialog.ContractGUID = ContractKey;
  dialog.ClassGUID = T(*qryChildTreeC, "GUIDA");
  dialog.QueryUnselected();
  dialog.MarkSelected(*qryCLTC);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  dialog.CancelFilter();
  TakeSelectedMaterials(*dialog.qryUnSel);
}

void TfmFinishWorkMain::TakeSelectedMaterials(db::DataSet& list) {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(*qryChildTreeC) || !sheet.Active() || !list.Active()) return;
  const QString cls = T(*qryChildTreeC, "GUIDA"), mould = T(*qryChildTreeC, "MouldGUID");
  std::vector<QVariantList> stages;
  try {
    stages = TPreparedStatement(QStringLiteral("Select GUIDA, GUIDB, Name, DateB, DateE, GCLZB, Remark, Method From "
                                               "FinishWork_RGFTCMB Where IsDel = 0 And IsType = 3 And UseType = 2 And "
                                               "GUIDB = :t Order By SID"))
                 .Rows({{QStringLiteral("t"), mould}});
  } catch (const std::exception& e) {
    Report("actSelCLTC", e);
    return;
  }
  TProgressShown progress(list.RecordCount(), QStringLiteral("匹配数据中……"));
  TTreeClass top;
  ResetTreeClass(top);
  top.IsNew = true;
  bool numbered = false;
  {
    TAllRows all(sheet);
    const auto key = [](const QString& code, const QString& name, const QString& ggxh, const QString& unit) {
      return code + QChar(1) + name + QChar(1) + ggxh + QChar(1) + unit;
    };
    QHash<QString, int> materials;  // by code, name, model and unit: the row
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      if (sheet.RowValue(row, sheet.FieldIndex(QStringLiteral("IsType"))).toInt() != 0) continue;
      materials.insert(key(RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Code"))),
                           RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Name"))),
                           RowT(sheet, row, sheet.FieldIndex(QStringLiteral("GGXH"))),
                           RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Unit")))),
                       row);
    }
    // A material and its stage rows (Parent = its DataID) get the mark.
    const auto markFamily = [&sheet](int row, int isDel) {
      const QString dataID = RowT(sheet, row, sheet.FieldIndex(QStringLiteral("DataID")));
      const int parent = sheet.FieldIndex(QStringLiteral("Parent"));
      for (int r = 0; r < sheet.RecordCount(); ++r) {
        if (r != row && RowT(sheet, r, parent) != dataID) continue;
        GoTo(sheet, r);
        SetI(sheet, "IsDel", isDel);
        sheet.Post();
      }
    };
    db::ControlsDisabled quietList(list);
    for (int l = 0; l < list.RecordCount(); ++l) {
      progress.Step();
      const auto value = [&list, l](const char* field) { return list.RowValue(l, list.FieldIndex(QLatin1String(field))); };
      const int ticked = value("IsSel").toInt(), marked = value("Ver").toInt();
      const QString code = value("Code").toString(), name = value("Name").toString(), ggxh = value("GGXH").toString(),
                    unit = value("Unit").toString();
      const auto found = materials.constFind(key(code, name, ggxh, unit));
      if (found != materials.cend()) {
        if (marked == 1 && ticked == 0) markFamily(*found, -1);
        else if (ticked == 1) markFamily(*found, 0);
        continue;
      }
      if (ticked != 1) continue;
      GetTreeInfo(top, QStringLiteral("FinishWork_CLTC"));
      numbered = true;
      const QString material = NewGUIDString();
      const double settled = value("JSSL").toDouble();
      sheet.Append();
      SetT(sheet, "GUIDA", material);
      SetT(sheet, "GUIDB", cls);
      SetT(sheet, "GUIDC", value("GUIDA").toString());
      SetT(sheet, "GUIDD", value("GUIDB").toString());
      SetT(sheet, "GUIDE", ContractKey);
      SetT(sheet, "MoBanGUID", mould);
      SetT(sheet, "Code", code);
      SetT(sheet, "Name", name);
      SetT(sheet, "Unit", unit);
      SetT(sheet, "GGXH", ggxh);
      SetF(sheet, "JSSL", settled);
      SetF(sheet, "JSSL_Label", settled);
      SetF(sheet, "TBDJ", 0);
      SetF(sheet, "JZDJ", value("DEJ").toDouble());
      SetF(sheet, "TJMoney", value("TJMoney").toDouble());
      SetI(sheet, "ColorID", 1);
      SetI(sheet, "ProID", 3);
      SetI(sheet, "IsDel", 0);
      SetI(sheet, "IsType", 0);
      SetF(sheet, "JPrice", 0);
      SetF(sheet, "JSDJ", 0);
      SetF(sheet, "FXXS", 5);
      SetT(sheet, "JSGS", kRiskMethod);
      SetT(sheet, "UpdateB", value("UpdateA").toString());
      SetI(sheet, "IsSel", 1);
      SetT(sheet, "Parent", top.Parent);
      SetT(sheet, "DataID", top.DataID);
      SetI(sheet, "Level", top.Level);
      SetI(sheet, "SonCount", static_cast<qint64>(stages.size()));
      sheet.Post();
      double fxxs = 0;
      const double base = LookupMaterialRiskPrice(code, unit, ggxh, fxxs);
      int number = 0;
      for (const QVariantList& stage : stages) {
        const double share = stage.value(5).toDouble();
        const QString dataID = top.DataID + DataIDNumber(++number);
        sheet.Append();
        SetT(sheet, "GUIDA", NewGUIDString());
        SetT(sheet, "GUIDB", cls);
        SetT(sheet, "GUIDD", material);
        SetT(sheet, "GUIDE", ContractKey);
        SetT(sheet, "Name", stage.value(2).toString());
        SetI(sheet, "IsDel", 0);
        SetI(sheet, "IsType", 1);
        SetI(sheet, "ColorID", 3);
        SetF(sheet, "JSSL", settled);
        SetF(sheet, "ZBXS", share);
        SetF(sheet, "ZBSL", share * settled / 100);
        SetT(sheet, "JSGS", kRiskMethod);
        SetT(sheet, "MoBanGUID", stage.value(0).toString());
        SetI(sheet, "Method", stage.value(7).toInt());
        SetF(sheet, "TBDJ", value("TJPrice").toDouble());
        SetF(sheet, "JPrice", base);
        SetF(sheet, "FXXS", fxxs);
        SetT(sheet, "Parent", top.DataID);
        SetT(sheet, "DataID", dataID);
        SetI(sheet, "Level", DataIDLevel(dataID));
        SetI(sheet, "SonCount", 0);
        sheet.Post();
      }
    }
  }
  try {
    if (numbered) UpdateSonCount(top);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("actSelCLTC"), ErrorText(e));
  }
  RecalcAllCLTCStages();
  SelfData.CLFTCQF.SaveState = 0;
  if (!ChangedClasses.contains(cls)) ChangedClasses << cls;
}

// ---- stages --------------------------------------------------------------------------------------

void TfmFinishWorkMain::actSetCLTCJDExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  TfmFinishWorkSetCLTCJD dialog(this);
  dialog.ClassGUID = T(*qryChildTreeC, "GUIDA");
  dialog.TemplateGUID = T(*qryChildTreeC, "MouldGUID");
  dialog.NewTemplateName = T(*qryChildTreeC, "Name");
  const bool accepted = widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted;
  // A template made at opening is the class's even when the dialog was closed.
  if (dialog.TemplateGUID != T(*qryChildTreeC, "MouldGUID")) {
    SetT(*qryChildTreeC, "MouldGUID", dialog.TemplateGUID);
    qryChildTreeC->Post();
    qryChildTreeC->CommitUpdates();
  }
  if (!accepted) return;
  RebuildMaterialStages(dialog.TemplateGUID, *dialog.qrySetCLTC);
}

void TfmFinishWorkMain::RebuildMaterialStages(const QString& templateGUID, db::DataSet& stages) {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(*qryChildTreeC) || !sheet.Active()) return;
  const QString cls = T(*qryChildTreeC, "GUIDA");
  TProgressShown progress(sheet.RecordCount() * std::max(1, stages.RecordCount()) + 3, QStringLiteral("阶段设置中"));
  try {
    Db().Execute(QStringLiteral("Update FinishWork_ChildTree Set MouldGUID = :t Where GUIDA = :k"),
                 {{QStringLiteral("t"), templateGUID}, {QStringLiteral("k"), cls}});
  } catch (const std::exception& e) {
    Report("actSetCLTCJD", e);
    return;
  }
  progress.Step();
  if (!ZCSaveData(&sheet, QStringLiteral("FinishWork_CLTC"))) return;
  progress.Step();
  struct TStage {
    QString key, name;
    double share;
    int method;
  };
  std::vector<TStage> chosen;
  for (int row = 0; row < stages.RecordCount(); ++row)
    if (stages.RowValue(row, stages.FieldIndex(QStringLiteral("IsDel"))).toInt() == 0)
      chosen.push_back({RowT(stages, row, stages.FieldIndex(QStringLiteral("GUIDA"))),
                        RowT(stages, row, stages.FieldIndex(QStringLiteral("Name"))),
                        RowF(stages, row, stages.FieldIndex(QStringLiteral("GCLZB"))),
                        RowI(stages, row, stages.FieldIndex(QStringLiteral("Method")))});
  {
    TAllRows all(sheet);
    const int isType = sheet.FieldIndex(QStringLiteral("IsType")), isDel = sheet.FieldIndex(QStringLiteral("IsDel"));
    QHash<QString, int> existing;  // stage key + material key: the stage row
    QList<int> materials;
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      if (RowT(sheet, row, sheet.FieldIndex(QStringLiteral("GUIDB"))) != cls) continue;
      if (RowI(sheet, row, isType) == 0 && RowI(sheet, row, isDel) >= 0) materials << row;
      if (RowI(sheet, row, isType) == 1 && RowI(sheet, row, isDel) == 0)
        existing.insert(RowT(sheet, row, sheet.FieldIndex(QStringLiteral("MoBanGUID"))) + QChar(1) +
                            RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Parent"))),
                        row);
    }
    for (int materialRow : materials) {
      GoTo(sheet, materialRow);
      const QString material = T(sheet, "GUIDA"), dataID = T(sheet, "DataID"), code = T(sheet, "Code"),
                    unit = T(sheet, "Unit"), ggxh = T(sheet, "GGXH"), name = T(sheet, "Name");
      const bool hadTemplate = !T(sheet, "MoBanGUID").trimmed().isEmpty();
      const double settled = F(sheet, "JSSL"), up = F(sheet, "UpFXXS"), down = F(sheet, "DownFXXS");
      const QString method = T(sheet, "JSGS"), label = T(sheet, "FXXSLabel");
      double fxxs = 0;
      const double base = LookupMaterialRiskPrice(code, unit, ggxh, fxxs);
      const double bid = LookupBidMaterialPrice(code, unit, ggxh, name);
      int children = 0, highest = 0;
      for (int row = 0; row < sheet.RecordCount(); ++row)
        if (RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Parent"))) == dataID)
          highest = std::max(highest, RowT(sheet, row, sheet.FieldIndex(QStringLiteral("DataID"))).right(8).toInt());
      for (const TStage& stage : chosen) {
        progress.Step();
        ++children;
        const auto kept = hadTemplate ? existing.constFind(stage.key + QChar(1) + dataID) : existing.cend();
        if (kept != existing.cend()) {
          GoTo(sheet, *kept);
          SetT(sheet, "Name", stage.name);
          SetI(sheet, "Method", stage.method);
          existing.erase(kept);
          RecalcCLTCRow(QStringLiteral("CGPrice"));
          sheet.Post();
          continue;
        }
        const QString key = NewGUIDString(), childID = dataID + DataIDNumber(++highest);
        sheet.Append();
        SetT(sheet, "GUIDA", key);
        SetT(sheet, "GUIDB", cls);
        SetT(sheet, "GUIDC", key);
        SetT(sheet, "GUIDD", material);
        SetT(sheet, "GUIDE", ContractKey);
        SetT(sheet, "Name", stage.name);
        SetI(sheet, "IsDel", 0);
        SetI(sheet, "IsType", 1);
        SetI(sheet, "ColorID", 3);
        SetF(sheet, "JSSL", settled);
        SetF(sheet, "ZBXS", stage.share);
        SetF(sheet, "ZBSL", stage.share * settled / 100);
        SetT(sheet, "MoBanGUID", stage.key);
        SetI(sheet, "Method", stage.method);
        SetF(sheet, "TBDJ", bid);
        SetF(sheet, "JPrice", base);
        SetF(sheet, "UpFXXS", up);
        SetF(sheet, "DownFXXS", down);
        SetT(sheet, "FXXSLabel", label);
        SetT(sheet, "JSGS", method);
        SetT(sheet, "Parent", dataID);
        SetT(sheet, "DataID", childID);
        SetI(sheet, "Level", DataIDLevel(childID));
        SetI(sheet, "SonCount", 0);
        RecalcCLTCRow(hadTemplate ? QStringLiteral("CGPrice") : QStringLiteral("ZBSL"));
        sheet.Post();
      }
      const int row = sheet.FindRow(QStringLiteral("GUIDA"), material);
      GoTo(sheet, row);
      SetI(sheet, "SonCount", children);
      SetT(sheet, "MoBanGUID", templateGUID);
      sheet.Post();
    }
    // Stage rows of stages that left the template go.
    for (int row : std::as_const(existing)) {
      GoTo(sheet, row);
      SetI(sheet, "IsDel", -1);
      sheet.Post();
    }
  }
  RecalcAllCLTCStages();
  progress.Step();
  ZCSaveData(&sheet, QStringLiteral("FinishWork_CLTC"));
  LoadCLTC();
  TreeList_CLTZ->FullExpand();
  SelfData.CLFTCQF.SaveState = 0;
  if (!ChangedClasses.contains(cls)) ChangedClasses << cls;
}

void TfmFinishWorkMain::actCLTC_BLExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  TfmFinishWorkSelCLBL dialog(this);
  dialog.TemplateGUID = T(*qryChildTreeC, "MouldGUID");
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  SetMaterialRatios(dialog.TickedRatios());
}

void TfmFinishWorkMain::SetMaterialRatios(const QHash<QString, double>& ratios) {
  db::Query& sheet = *qryCLTC;
  if (ratios.isEmpty() || !HasRows(sheet)) return;
  TProgressShown progress(ratios.size() * sheet.RecordCount(), QStringLiteral("设置数据中"));
  {
    db::ControlsDisabled quiet(sheet);
    sheet.CheckBrowseMode();
    const int stage = sheet.FieldIndex(QStringLiteral("MoBanGUID"));
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      progress.Step();
      const auto ratio = ratios.constFind(RowT(sheet, row, stage));
      if (ratio == ratios.cend()) continue;
      GoTo(sheet, row);
      // Unlike the labour command, the ratio goes in as typed.
      SetF(sheet, "ZBXS", *ratio);
      RecalcCLTCRow(QStringLiteral("ZBXS"));
      sheet.Post();
    }
  }
  RollUpCLTC();
  SelfData.CLFTCQF.SaveState = 0;
}

void TfmFinishWorkMain::actCLTC_FXXSExecute() {
  if (!qryCLTC->Active()) return;
  TfmProgrePLSZXS dialog(this);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  SetMaterialRiskBand(dialog.Rise(), dialog.Fall());
}

void TfmFinishWorkMain::SetMaterialRiskBand(double up, double down) {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(sheet)) return;
  up = R(up);
  down = R(down);
  const QString label = rtl::FloatToStr(down) + QStringLiteral("% ; ") + rtl::FloatToStr(up) + QStringLiteral("%");
  TProgressShown progress(sheet.RecordCount(), QStringLiteral("设置数据中"));
  {
    db::ControlsDisabled quiet(sheet);
    sheet.CheckBrowseMode();
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
      progress.Step();
      SetF(sheet, "UpFXXS", up);
      SetF(sheet, "DownFXXS", down);
      SetT(sheet, "FXXSLabel", label);
      RecalcCLTCRow(QStringLiteral("JPrice"));
      sheet.Post();
    }
  }
  RollUpCLTC();
}

void TfmFinishWorkMain::SetMaterialPriceMethod(const QString& method) {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(sheet)) return;
  const db::Bookmark at = sheet.GetBookmark();
  TProgressShown progress(sheet.RecordCount(), QStringLiteral("设置数据中"));
  {
    db::ControlsDisabled quiet(sheet);
    sheet.CheckBrowseMode();
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
      progress.Step();
      if (T(sheet, "JSGS") == method) continue;
      SetT(sheet, "JSGS", method);
      if (method == kRiskMethod) RecalcCLTCRow(QStringLiteral("CGPrice"));
      sheet.Post();
    }
  }
  RollUpCLTC();
  if (sheet.BookmarkValid(at)) sheet.GotoBookmark(at);
}
