#pragma once
// Row formulas of a progress period's bill sheets: given the field a figure was entered in (or
// the recalculation starts from), the dependent declared (SB), approved (SD), cumulative (LJ),
// remaining (SY) and difference (SHCE) columns of the row follow. Each routine puts the row into
// edit state (the extra-contract rows excepted, below) and writes only the row; the caller posts
// and saves. A field name no rule names changes nothing.
#include "app/calc/uCalcRow.h"
#include "app/tools/uDefine.h"

#include <QString>

namespace db {
class DataSet;
}

// Sub-item rows (the contract's partition of ProgreHTNFBFX). Only cond.IsType is read: under
// modGCLEnd a declared quantity fills an approved quantity of 0.
void CalcProgreFBFXField(const TCalcCond& cond, calc::CalcRow& row, const QString& field);
// Unit-price measures of ProgreHTNCSXM and the rows below measures.
void CalcProgreCSXMField(calc::CalcRow& row, const QString& field);

// Measure rows of ProgreHTNCSXM as the sheet edits them and as the recalculation prices the
// total-price measures; formula mode evaluates SB_JSGS/SD_JSGS through the project's fee-formula
// variables for the context.
void CalcProgreCSXMRow(calc::CalcRow& row, const QString& field, const TSelfData& context);
// Other-item rows (ProgreHTNQTXM).
void CalcProgreQTXMRow(calc::CalcRow& row, const QString& field);
// Resource-summary rows (ProgreHTNGLJHZ) once their summed quantities and money are written.
void CalcProgreGLJHZRow(calc::CalcRow& row, const QString& field);
// Extra-contract rows (ProgreHTW): money and ratio of FYMoney only. Expects the row in edit state,
// except for the SHCEHJC entry, which puts it there itself.
void CalcProgreHTWRow(calc::CalcRow& row, const QString& field);

// The pieces of the formulas for callers that turn one kind of entry into another before a formula
// runs: the ratio in percent of the contract quantity or amount (0 for a contract figure of
// exactly 0) and the quantity of a ratio, each rounded once by its format.
double ProgreQtyRatio(const calc::CalcRow& row, double quantity);
double ProgreAmtRatio(const calc::CalcRow& row, double money);
double ProgreQtyOfRate(const calc::CalcRow& row, double rate);

// The same on the current row of a dataset.
void CalcProgreFBFXField(const TCalcCond& cond, db::DataSet& dataSet, const QString& field);
void CalcProgreCSXMField(db::DataSet& dataSet, const QString& field);
void CalcProgreCSXMRow(db::DataSet& dataSet, const QString& field, const TSelfData& context);
void CalcProgreQTXMRow(db::DataSet& dataSet, const QString& field);
void CalcProgreGLJHZRow(db::DataSet& dataSet, const QString& field);
void CalcProgreHTWRow(db::DataSet& dataSet, const QString& field);
