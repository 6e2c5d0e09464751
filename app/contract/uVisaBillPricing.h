#pragma once
// One side of a visa fee row priced from a contract bill: the recalculations the pricing window
// runs on its datasets (the rows of the QZZJ_EditHTQD_ tables of one fee row and source) from a
// visa quantity typed for a bill item or unit-price measure down to the detail lines, total-price
// measures, resources and fee summary of the unit project, and the visa totals. The fee rows are
// evaluated by the engine's evaluator, so the amounts agree with the project recalculation. The
// total-price and unit-price measures are one dataset (CsType 1 and 2). Every routine leaves the
// datasets' filters and positions as it found them. Nothing here writes the database.
#include <QString>

namespace db {
class DataSet;
}

// The nine datasets over the eight tables, the measures once.
struct TVisaBillSheets {
  db::DataSet& Tree;
  db::DataSet& FBFX;
  db::DataSet& FBFXMX;
  db::DataSet& CSXM;
  db::DataSet& CSXMMX;
  db::DataSet& QTXM;
  db::DataSet& GLJ;
  db::DataSet& FYHZ;
};

// "SS" for side 1 (submitted), "SD" for side 2 (approved).
QString VisaSidePrefix(int side);

class TVisaBillPricing {
 public:
  explicit TVisaBillPricing(const TVisaBillSheets& sheets) : s_(sheets) {}

  // The unit project the sheets show (GUIDA of its level-3 tree row).
  QString Unit;

  // The rows each sheet shows for the unit project.
  QString ItemsView() const;
  QString TotalMeasuresView() const;
  QString UnitMeasuresView() const;
  QString ResourcesView() const;
  QString UnitView() const;
  // The detail lines of an item or unit-price measure (its QDID; measure lines CsType 2).
  QString ItemLinesView(const QString& qdid) const;
  QString MeasureLinesView(const QString& qdid) const;

  // A quantity typed for the current row of the bill items (measures false) or the unit-price
  // measures: the row's side quantity and amount, then its detail lines. Errors are logged and shown.
  void ReckonGCL(bool measures, int side, const QString& text);
  void ReckonDetails(bool measures, int side);
  // Total-price measures by the quota-labour share of the chosen quantities, and the safety group.
  void ReckonZJCS(int side);
  // Resource quantities, price differences and amounts from the chosen items' resource lines.
  void ReckonGLJNew(int side);
  // The current other item: quantity times price, summed up to its group.
  void ReckonQTXM(int side);
  // The fee summary of the unit project.
  void ReckonFYHZ(int side);
  // A typed quantity with its whole chain (ReckonGCL, ReckonZJCS, ReckonGLJNew, ReckonFYHZ).
  void QuantityEdited(bool measures, int side, const QString& text);
  // The summaries after a choice: total-price measures, resources, fee summary.
  void ReckonSummaries(int side);

  // The side's total over the total rows (FYLB 1001) of every unit project.
  double SumVisaTotal(const QString& prefix);
  // Every submitted figure into its approved twin, as text, in all rows of the nine sheets.
  void CopySSToSD();

 private:
  double SumLabourBase(db::DataSet& rows, const QString& prefix);
  double SumSideMoney(db::DataSet& rows, const QString& prefix);
  double OtherItemGroupTotal(const QString& name, const QString& prefix);
  const TVisaBillSheets s_;
};

// The tree shows only the chosen unit projects and their ancestors: IsSel 1 on the parents of the
// chosen level-3 rows up to the root, 0 on the other level-2 rows; the tree is left filtered to
// "IsSel = 1" on its first row. A tree without a chosen unit project shows no row.
void MarkTreeSelection(db::DataSet& tree);
