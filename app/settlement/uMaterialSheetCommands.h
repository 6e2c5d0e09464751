#pragma once
// The material adjustment's commands that add and remove rows, on a given sheet of a class's
// FinishWork_CLTC rows (the settlement window's, or the one a data-sheet frame reads for them):
// the materials chosen from the contract's resources with one stage row per stage of the class's
// template, and the stage rows rebuilt for a template. Also the two price look-ups, every value
// bound. The caller recalculates the class figures and writes the sheet.
#include <QString>
#include <functional>
#include <vector>

namespace db {
class DataSet;
}

namespace settlement {

struct TMaterialClass {
  QString contract;  // HTGUID
  QString key;       // the class (FinishWork_ChildTree GUIDA)
  QString mould;     // its stage template (MouldGUID)
};

// The base price of the contract's evaluated material (CJZDWZZXXCE) of the code, unit and model,
// with its risk coefficient in fxxs; 0 and 0 when there is none.
double LookupMaterialRiskPrice(const QString& contract, const QString& code, const QString& unit, const QString& ggxh,
                               double& fxxs);
// The price of the contract's resource summary row (CJZDWGLJHZ) of the code, name, model and unit.
double LookupBidMaterialPrice(const QString& contract, const QString& code, const QString& unit, const QString& ggxh,
                              const QString& name);

// The dialog's list of resources (IsSel ticked, Ver 1 already in the sheet) into the sheet: an
// unticked material that was in goes with its stages (IsDel -1), a ticked one found (also a deleted
// one) comes back with them, a ticked new one is appended with a stage row per stage of the
// class's template. The sheet ends filtered to its live rows.
void TakeSelectedMaterials(db::DataSet& sheet, db::DataSet& list, const TMaterialClass& cls,
                           const std::function<void()>& step = {});

struct TMaterialStage {
  QString key, name;  // the stage's GUIDA and name
  double share = 0;   // GCLZB
  int method = 0;
};
// The live stages a stage dialog shows.
std::vector<TMaterialStage> ChosenMaterialStages(db::DataSet& stages);
// Every live material of the class gets a row per stage: a material on a template keeps the row of
// a kept stage (name and method renewed), the others are appended; rows of stages no longer there
// go (IsDel -1). The material carries the template. The sheet ends filtered to its live rows.
void ApplyMaterialStages(db::DataSet& sheet, const TMaterialClass& cls, const QString& templateGUID,
                         const std::vector<TMaterialStage>& chosen, const std::function<void()>& step = {});

// ---- the class tree (FinishWork_ChildTree kind 6 with its FYHZ twin) ----------------------------

// Whether the class holds live materials.
bool ClassHasMaterials(const QString& classKey);
// Whether a live class of the navigation node hangs below the class's DataID.
bool ClassHasChildren(const QString& navNode, const QString& dataID);
// The class (trimmed name) as the next child of the parent class, with its FYHZ twin, in one project
// transaction; false without a name or when a live class of the contract has it already. Errors
// propagate (nothing is written then).
bool InsertMaterialClass(const QString& contract, const QString& name, const QString& parentClass,
                         const QString& navNode);
// The class's name as given; its FYHZ twin keeps the old one.
void RenameMaterialClass(const QString& classKey, const QString& name);
// The class and what hangs under it marked deleted with their FYHZ twins; its stage template too,
// unless another live class uses it. In one project transaction.
void DeleteMaterialClass(const QString& classKey, const QString& mould);

}  // namespace settlement
