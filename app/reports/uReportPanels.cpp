/*
 * Keeps the selection panels of the report pages in step: a choice refills the lists below it,
 * opens or closes the trees that hang on it, and writes the matching texts to the report system
 * fields. Control runs from a Choose function to the Load functions and then to SetSysFieldValue,
 * while the combos, trees and keys sit in ReportCentre(). The tree questions are answered by
 * filtering the tree itself, so a function that must give back filter and focus holds a TKeptView.
 * A refresh records keys first, refills the lists and then replays the choices from the contract
 * down.
 */
#include "app/reports/uReportPanels.h"

#include "app/reports/uReportCentre.h"
#include "app/reports/uReportDataTools.h"
#include "app/reports/uReportJdzf.h"
#include "app/reports/uReportJgjs.h"
#include "app/reports/uReportJlgl.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"

#include <QSet>

namespace {

constexpr int kMaxStages = 12;

QString Text(const db::DataSet& data, const char* field) {
  const db::Field* f = data.FindField(QString::fromLatin1(field));
  return f ? f->AsString() : QString();
}

// A missing field and a stored 0 look the same here, so a row without a SonCount field counts as a
// leaf in DescendFirstChildren.
int Number(const db::DataSet& data, const char* field) {
  const db::Field* f = data.FindField(QString::fromLatin1(field));
  return f ? int(f->AsInteger()) : 0;
}

// Ends a round of field writes with the whole field table visible and on its first row, whatever
// filter stood before; a closed table is left alone.
void LeaveSysFieldsUnfiltered() {
  TReportCentre* c = ReportCentre();
  if (!c || !c->SysFields || !c->SysFields->Active()) return;
  c->SysFields->SetFiltered(false);
  c->SysFields->SetFilter(QString());
  c->SysFields->First();
}

// The info step of a contract choice: the entries its page writes.
void WriteContractInfo(int module, const TRptHTInfo& contract) {
  // The centre is dereferenced without a test and module - 1 is used as an index: callers check
  // the pointer and keep module within 1 to 3.
  TReportCentre& c = *ReportCentre();
  const TEntryCombo<TRptHTInfo>& combo = c.ContractCombos[size_t(module - 1)];
  // The table's values go in before the single fields below, so a field written by both ends with
  // the value set here by name.
  if (module == 1) FillReportSysFieldsFromTable(QStringLiteral("ProgreGCSM"), contract.GUIDA);
  if (module == 2) FillReportSysFieldsFromTable(QStringLiteral("FinishWork_GCSM"), contract.GUIDA);
  SetSysFieldValue(QStringLiteral("结算工程名称"), ProjectTitle);
  SetSysFieldValue(QStringLiteral("合同编号"), contract.Code);
  SetSysFieldValue(QStringLiteral("合同名称"), contract.NAME);
  if (module == 1) {
    SetSysFieldValue(QStringLiteral("分期名称"), c.PeriodCombo.Text());
    // The path is the two displayed texts joined: contract "A" with period "P1" gives "A\P1".
    SetSysFieldValue(QStringLiteral("分期全路径"), combo.Text() + u'\\' + c.PeriodCombo.Text());
  }
  if (module == 3) {
    SetSysFieldValue(QStringLiteral("工程量管理分类"), c.ClassCombo.Text());
    SetSysFieldValue(QStringLiteral("工程量管理明细分类"), c.DetailClassCombo.Text());
    SetSysFieldValue(QStringLiteral("工程量管理明细分类全路径"), c.ClassCombo.Text() + u'\\' + c.DetailClassCombo.Text());
  }
  LeaveSysFieldsUnfiltered();
}

void FillPeriods(const QString& contract) {
  TReportCentre& c = *ReportCentre();
  // Cleared before the connection is tried, so a failed PrepareQuery leaves an empty list and not
  // the periods of the previous contract.
  c.PeriodCombo.Clear();
  db::Query query;
  if (!PrepareQuery(&query)) return;
  // A period does not point at its contract directly. The inner select finds the ProgreTree node
  // whose GUIDB is the contract, and the periods are the rows whose GUIDB is that node's GUIDA.
  query.SetSQL(QStringLiteral("Select GUIDA,GUIDB,NAME,Period From ProgreTree Where IsDel >= 0 And ProType = 2 And "
                              "IsType = -1 And GUIDB = (SELECT GUIDA FROM ProgreTree WHERE IsDel >= 0 And GUIDB = :contract )"));
  query.SetParam(QStringLiteral("contract"), contract);
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) {
    auto period = std::make_unique<TJDZFPeriodInfo>();
    period->GUIDA = Text(query, "GUIDA");
    period->GUIDB = Text(query, "GUIDB");
    period->NAME = Text(query, "NAME");
    period->Period = Number(query, "Period");
    // Taken from the argument, because the GUIDB read above is the key of the tree node and not of
    // the contract.
    period->HTGUID = contract;
    // Copied out before the move: within one call the order of arguments is not fixed, so NAME
    // might be read from a pointer that was already emptied.
    const QString name = period->NAME;
    c.PeriodCombo.Add(name, std::move(period));
  }
}

// Down through first children (by DataID and Parent) while the row has children, or until its
// level is the one looked for; the row reached.
void DescendFirstChildren(db::Query& tree, int stopLevel) {
  // The ids already visited. A row that is its own ancestor through Parent would otherwise keep
  // the loop going for ever.
  QSet<QString> seen;
  while (tree.RecNo() >= 1) {
    // With stopLevel 3 and the focus on a level 1 node, the first pass moves to its first child on
    // level 2, the second to that one's first child on level 3, and the third returns here. A
    // stopLevel of 0 uses the SonCount test below instead.
    if (stopLevel > 0 && Number(tree, "Level") == stopLevel) return;
    if (stopLevel <= 0 && Number(tree, "SonCount") == 0) return;
    const QString id = Text(tree, "DataID");
    if (seen.contains(id)) return;
    seen.insert(id);
    // The id is read before this line because the new filter moves the cursor. The filter stays on
    // after the walk, so the caller has to restore it.
    tree.SetFilter(QStringLiteral(" Parent=") + FilterLiteral(id));
    tree.SetFiltered(true);
    tree.First();
    if (tree.IsEmpty()) return;
  }
}

// A tree's focus and ticks held by GUIDA, so that they can be found again after the tree was
// loaded anew.
struct KeptTree {
  QString focused;
  QStringList checked;
};

KeptTree KeepTree(db::Query& tree) {
  KeptTree kept;
  // A closed or empty tree gives an empty record, with which RestoreTree sets no ticks and goes to
  // the first row.
  if (!tree.Active() || tree.IsEmpty()) return kept;
  // Read before the filter below, which can hide the focused row.
  kept.focused = Text(tree, "GUIDA");
  TKeptView view(tree);
  tree.SetFilter(QStringLiteral(" IsSel=1"));
  tree.SetFiltered(true);
  for (tree.First(); !tree.Eof(); tree.Next()) kept.checked << Text(tree, "GUIDA");
  return kept;
}

// The key of a combo's chosen entry, and the position of the entry with a key (−1 without one): a
// choice is shown again by what it is, not by where it stood in a list that may have changed.
template <class Entry>
QString ChosenKey(const TEntryCombo<Entry>& combo) {
  const Entry* entry = combo.Selected();
  return entry ? entry->GUIDA : QString();
}

template <class Entry>
int IndexOfKey(const TEntryCombo<Entry>& combo, const QString& key) {
  // An empty key means that nothing was chosen; without this test it would match an entry whose
  // own GUIDA is empty.
  if (key.isEmpty()) return -1;
  for (size_t i = 0; i < combo.Entries.size(); ++i)
    if (combo.Entries[i] && combo.Entries[i]->GUIDA == key) return int(i);
  return -1;
}

// Puts back ticks and focus on a freshly loaded tree. Ticks are written row by row without
// spreading them, as the record already holds the ticked parents and children; a row that comes
// ticked from the load stays ticked.
void RestoreTree(db::Query& tree, const KeptTree& kept) {
  if (!tree.Active() || tree.IsEmpty()) return;
  db::ControlsDisabled off(tree);
  for (const QString& key : kept.checked) {
    // A node that no longer exists is passed over and the others are still restored.
    if (!tree.Locate(QStringLiteral("GUIDA"), key)) continue;
    tree.Edit();
    tree.FieldByName(QStringLiteral("IsSel")).SetValue(1);
    tree.Post();
  }
  // The ticking above moved the cursor, so the focus is set last; the first row stands in when the
  // old one is gone.
  if (kept.focused.isEmpty() || !tree.Locate(QStringLiteral("GUIDA"), kept.focused)) tree.First();
}

}  // namespace

void FillContractCombos() {
  TReportCentre& c = *ReportCentre();
  for (auto& combo : c.ContractCombos) combo.Clear();
  db::Query query;
  if (!PrepareQuery(&query)) return;
  query.SetSQL(QStringLiteral(" Select GUIDA,Code,NAME,IsHTQD FROM ContractHTA Where IsDel>=0"));
  query.Open();
  for (query.First(); !query.Eof(); query.Next())
    for (auto& combo : c.ContractCombos) {
      auto contract = std::make_unique<TRptHTInfo>();
      contract->GUIDA = Text(query, "GUIDA");
      contract->Code = Text(query, "Code");
      contract->NAME = Text(query, "NAME");
      contract->IsHTQD = Text(query, "IsHTQD").trimmed();
      const QString name = contract->NAME;
      combo.Add(name, std::move(contract));
    }
}

void OperRptHTInfo(int module, int index) {
  TReportCentre* c = ReportCentre();
  if (!c || module < 1 || module > 3) return;
  // The entry comes from the index given and not from the combo's own choice, which lets
  // InitSelectionPanels apply entry 0 while the box shows nothing.
  const TRptHTInfo* contract = c->ContractCombos[size_t(module - 1)].At(index);
  if (!contract) return;
  try {
    if (module == 1) {
      FillPeriods(contract->GUIDA);
      // No period is chosen now: the trees of the one before are closed.
      LoadJDZFSelection();
    }
    // The trees are loaded for a real choice in the box. The start-up call with entry 0 stops at
    // the system fields for this module.
    if (module == 2 && c->ContractCombos[1].Selected()) LoadJGJSSelection(contract->GUIDA);
    if (module == 3) {
      LoadJLGLClasses(c->ClassCombo, contract->GUIDA);
      // No classification is chosen now: its details, units and stages go.
      ClearComboObjects(c->DetailClassCombo);
      // The key goes together with the tree and the stages, or it would still name a
      // classification of the previous contract.
      c->MeasurementClassKey.clear();
      c->UnitTree[2].Close();
      c->StageList.Close();
    }
    // Comes after the lists are refilled, because it reads the texts of the period and class
    // combos; earlier it would write those of the previous contract.
    WriteContractInfo(module, *contract);
  } catch (const std::exception& error) {
    // Caught here and not passed on, so that InitSelectionPanels still goes on to the next module.
    const QString text = QString::fromUtf8(error.what());
    WriteLog(QStringLiteral("TfmReportMain.OperRptHTInfo"), text);
    ShowMessageBox(QStringLiteral("TfmReportMain.OperRptHTInfo\r\n") + text, 3);
  }
}

void ChooseContract(int module, int index) {
  TReportCentre* c = ReportCentre();
  if (!c || module < 1 || module > 3) return;
  // Set before the call, since module 2 asks the combo for its selection. An index of -1 clears
  // the box, and the call then finds no entry.
  c->ContractCombos[size_t(module - 1)].Index = index;
  OperRptHTInfo(module, index);
}

void InitSelectionPanels() {
  OpenReportSysFields();
  FillContractCombos();
  for (int module = 1; module <= 3; ++module) OperRptHTInfo(module, 0);
}

void WriteReportPageInfo(int module) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  OpenReportSysFields();
  if (module >= 1 && module <= 3) {
    // Goes by the displayed choice, unlike the start-up call: a page without a chosen contract
    // writes none of its fields.
    if (const TRptHTInfo* contract = c->ContractCombos[size_t(module - 1)].Selected()) WriteContractInfo(module, *contract);
  }
  LeaveSysFieldsUnfiltered();
}

void ChoosePeriod(int index) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  // LoadJDZFSelection takes no argument, so the index must be in place before it runs.
  c->PeriodCombo.Index = index;
  LoadJDZFSelection();
  SetSysFieldValue(QStringLiteral("分期名称"), c->PeriodCombo.Text());
  SetSysFieldValue(QStringLiteral("分期全路径"), c->ContractCombos[0].Text() + u'\\' + c->PeriodCombo.Text());
  LeaveSysFieldsUnfiltered();
}

void ChooseMeasurementClass(int index) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  c->ClassCombo.Index = index;
  const TJLGL_GCLManage* cls = c->ClassCombo.Selected();
  if (!cls) {
    c->MeasurementClassKey.clear();
    c->StageList.Close();
    c->UnitTree[2].Close();
    return;
  }
  SetSysFieldValue(QStringLiteral("工程量管理分类"), c->ClassCombo.Text());
  // A ProType of 2 is loaded by its own key. With 3 or 4 the units and stages belong to a detail
  // class, so they stay closed until ChooseMeasurementDetailClass loads them.
  if (cls->ProType == 2) {
    LoadJLGLSelection(cls->GUIDA);
  } else if (cls->ProType == 3 || cls->ProType == 4) {
    c->UnitTree[2].Close();
    c->StageList.Close();
    c->MeasurementClassKey.clear();
    LoadJLGLClassDetails(c->DetailClassCombo, cls->GUIDA);
  }
  LeaveSysFieldsUnfiltered();
}

void ChooseMeasurementDetailClass(int index) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  c->DetailClassCombo.Index = index;
  if (!c->DetailClassCombo.Selected()) {
    c->MeasurementClassKey.clear();
    c->UnitTree[2].Close();
    return;
  }
  SetSysFieldValue(QStringLiteral("工程量管理分类"), c->ClassCombo.Text());
  SetSysFieldValue(QStringLiteral("工程量管理明细分类"), c->DetailClassCombo.Text());
  SetSysFieldValue(QStringLiteral("工程量管理明细分类全路径"), c->ClassCombo.Text() + u'\\' + c->DetailClassCombo.Text());
  LoadJLGLSelection(c->DetailClassCombo.Selected()->GUIDA);
  LeaveSysFieldsUnfiltered();
}

void ChoosePoolType(int index) {
  // An index outside 0 to 3 becomes -1, which the ledger checks of a run refuse as no type chosen:
  // 3 stays 3, 4 turns into -1.
  if (TReportCentre* c = ReportCentre()) c->PoolType = index >= 0 && index <= 3 ? index : -1;
}

void ToggleTreeCheck(db::Query& tree) {
  if (!tree.Active() || tree.RecNo() < 1) return;
  TKeptView view(tree);
  db::ControlsDisabled off(tree);
  // Anything but 1, an empty value included, counts as unticked and becomes 1.
  const int value = Number(tree, "IsSel") == 1 ? 0 : 1;
  // Both keys are taken before the edit and the spreading, which may move the cursor off the row.
  const QString key = Text(tree, "DataID");
  const QString parent = Text(tree, "Parent");
  tree.Edit();
  tree.FieldByName(QStringLiteral("IsSel")).SetValue(value);
  tree.Post();
  // The first call starts from the row's own key and goes down to its children, the second starts
  // from its parent and goes up.
  PropagateIsSelInQuery(tree, key, QStringLiteral("DataID"), QStringLiteral("Parent"), value, 1);
  PropagateIsSelInQuery(tree, parent, QStringLiteral("DataID"), QStringLiteral("Parent"), value, 2);
}

void ToggleStageCheck(db::Query& stages) {
  if (!stages.Active() || stages.RecNo() < 1) return;
  int value = Number(stages, "IsSel") == 1 ? 0 : 1;
  // Counted when a tick is being set; taking one away needs no limit.
  if (value == 1) {
    int checked = 0;
    {
      // The inner block ends the filter before the edit below. Otherwise the edit would fall on
      // one of the ticked rows and not on the focused one.
      TKeptView view(stages);
      db::ControlsDisabled off(stages);
      stages.SetFilter(QStringLiteral(" IsSel=1"));
      stages.SetFiltered(true);
      checked = stages.RecordCount();
    }
    // The focused row is not among those counted, being unticked still: with 11 ticked it becomes
    // the twelfth, with 12 it is refused and written back as 0.
    if (checked >= kMaxStages) {
      ShowMessageBox(QStringLiteral("最多只能选择12个阶段！"), 4);
      value = 0;
    }
  }
  stages.Edit();
  stages.FieldByName(QStringLiteral("IsSel")).SetValue(value);
  stages.Post();
}

bool HasCheckedAtLevel(db::Query& tree, int level, bool all) {
  try {
    if (!tree.Active()) return false;
    if (all) {
      tree.SetFilter(QStringLiteral("Level=%1 And IsSel=1").arg(level));
      tree.SetFiltered(true);
      return tree.RecordCount() > 0;
    }
    // Taken before any filter is set, as it decides which way to go from the focused row.
    const int focused = Number(tree, "Level");
    if (level == 1) {
      tree.SetFilter(QStringLiteral("Level = 1"));
      tree.SetFiltered(true);
      tree.First();
    } else if (level == 2) {
      if (focused == 1) {
        tree.SetFilter(QStringLiteral(" Level = 2"));
      } else if (focused == 3) {
        // From a unit project the way to level 2 leads up, to the row whose DataID is this row's
        // Parent.
        tree.SetFilter(QStringLiteral(" DataID=") + FilterLiteral(Text(tree, "Parent")));
      }
      tree.SetFiltered(!tree.Filter().isEmpty());
      tree.First();
    } else if (level == 3) {
      if (focused == 1) {
        tree.SetFilter(QStringLiteral(" Level = 3"));
        tree.SetFiltered(true);
        tree.First();
      } else if (focused == 2) {
        DescendFirstChildren(tree, 3);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool HasCheckedLeaf(db::Query& tree, bool all) {
  try {
    if (!tree.Active()) return false;
    if (all) {
      tree.SetFilter(QStringLiteral("SonCount=0 And IsSel=1"));
      tree.SetFiltered(true);
      return tree.RecordCount() > 0;
    }
    DescendFirstChildren(tree, 0);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QString FocusedUnitProjectGuid(db::Query& tree) {
  if (!tree.Active() || tree.RecNo() < 1) return {};
  TKeptView view(tree);
  const int level = Number(tree, "Level");
  // On level 1 the first level 3 row of the tree is taken, on level 2 the walk goes down through
  // first children, and a level 3 row is used as it stands.
  if (level == 1) {
    tree.SetFilter(QStringLiteral(" Level = 3"));
    tree.SetFiltered(true);
    tree.First();
  } else if (level == 2) {
    DescendFirstChildren(tree, 3);
  }
  // The level is tested again because the walk can end on an empty set or a branch without a unit
  // project.
  return tree.RecNo() >= 1 && Number(tree, "Level") == 3 ? Text(tree, "GUIDA") : QString();
}

void RefreshReportSelections() {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  // Keys, ticks and focus are all recorded before InitSelectionPanels, which destroys the entries
  // and reloads lists.
  std::array<QString, 3> contracts;
  for (int m = 0; m < 3; ++m) contracts[size_t(m)] = ChosenKey(c->ContractCombos[size_t(m)]);
  const QString period = ChosenKey(c->PeriodCombo);
  const QString cls = ChosenKey(c->ClassCombo);
  const QString detail = ChosenKey(c->DetailClassCombo);
  std::array<KeptTree, 3> units;
  std::array<KeptTree, 2> materials;
  for (int m = 0; m < 3; ++m) units[size_t(m)] = KeepTree(c->UnitTree[m]);
  for (int m = 0; m < 2; ++m) materials[size_t(m)] = KeepTree(c->MaterialTree[m]);
  const KeptTree stages = KeepTree(c->StageList);

  InitSelectionPanels();

  // The contract comes before the period and the period before its trees: a contract choice
  // refills the periods, and a period choice loads the trees whose ticks are then restored.
  ChooseContract(1, IndexOfKey(c->ContractCombos[0], contracts[0]));
  if (const int at = IndexOfKey(c->PeriodCombo, period); at >= 0) ChoosePeriod(at);
  RestoreTree(c->MaterialTree[0], materials[0]);
  RestoreTree(c->UnitTree[0], units[0]);
  const int settlement = IndexOfKey(c->ContractCombos[1], contracts[1]);
  // A contract gone meanwhile leaves no trees of its own behind.
  if (settlement < 0) {
    // Needed here because ChooseContract with -1 returns before it loads anything, which would
    // leave the old trees open.
    c->UnitTree[1].Close();
    c->MaterialTree[1].Close();
  }
  ChooseContract(2, settlement);
  RestoreTree(c->MaterialTree[1], materials[1]);
  RestoreTree(c->UnitTree[1], units[1]);
  ChooseContract(3, IndexOfKey(c->ContractCombos[2], contracts[2]));
  // The class goes before the detail class, whose list it refills; the units and stages follow
  // once both have been loaded.
  if (const int at = IndexOfKey(c->ClassCombo, cls); at >= 0) ChooseMeasurementClass(at);
  if (const int at = IndexOfKey(c->DetailClassCombo, detail); at >= 0) ChooseMeasurementDetailClass(at);
  RestoreTree(c->UnitTree[2], units[2]);
  RestoreTree(c->StageList, stages);
}
