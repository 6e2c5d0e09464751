#pragma once
// The set statements that keep measured quantities in step: the stage rows of MeterageB summed
// from their detail lines, the items of MeterageA summed from their stage rows. The project-wide
// recalculation runs them over everything; the measurement module over one node or one item.
#include <QString>
#include <QVariant>

namespace calc {

// Which measured rows a re-sum covers: all of them (kind 0), those of one measurement node
// (kind 1, key = HTGUID) or of one item (kind 2, key = the item's GUIDA).
struct TMeterageScope {
  int kind = 0;
  QString key;
};

// Each live stage row gets the sum of its live detail lines (0.0 without any).
void SumDetailRows(const TMeterageScope& scope);
// Each live item with ProID 1 gets the sum of its live stage rows as SumGCL (0.0 without any).
void SumItemQuantities(const TMeterageScope& scope);

// The measurement input mode stored in KeyValue ("Meterage"/"SelQDInputMode"): 0 detail sum,
// 1 manual; a project without the row counts as manual. Nothing is written.
int StoredMeterageInputMode();

// A quantity formula in the form the evaluator reads: trimmed, line breaks removed, capitals.
QString NormalFormula(const QString& text);

// Evaluates a measured-quantity formula (as given) with YSGCL and QBGCL of the item as named
// values, each 0 when it has no value. An empty text is 0. False with the evaluator's messages
// (";" after each) when it does not evaluate.
bool EvaluateItemFormula(const QString& text, const QVariant& ysgcl, const QVariant& qbgcl, double& value,
                         QString& message);

}  // namespace calc
