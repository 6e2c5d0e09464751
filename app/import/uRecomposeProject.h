#pragma once
// The over-quantity recomposition project: for the settlement's chosen bill items and unit-price
// measure items, a pricing project whose items carry the over-quantity as their quantity, with
// every quota and resource below scaled to it, for the budget program to re-price.
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include "app/import/uGridMemberWriter.h"

namespace db {
class DataSet;
}

// What the project is built from: the settlement's unit-project tree (CJZLeve, Name, GUIDA, GUIDC,
// GUIDD) and its candidate bill items and measure items (IsSel, GUIDB, GUIDC, SID, FXWGCL).
struct TRecomposeSources {
  QString ContractKey;
  db::DataSet* Tree = nullptr;
  db::DataSet* Measures = nullptr;
  db::DataSet* Bills = nullptr;
};

// The project as the writer takes it.
struct TRecomposeProject {
  int BillFileKind = 0;  // 1 cost-data package, 2 pricing project
  QString ProjectType;
  QString FormatVersion;
  QString ProjectVersion;
  QList<TZxgcWriteNode> Nodes;
};

// ProjectType, format and project version of the contract's stored "SysProType" row; empty, "0"
// and "0" without one.
void LoadProjectVersions(const QString& contractKey, TRecomposeProject& project);
// The nodes with their grid documents. False when a data set is not open, when the contract has
// no pricing file to rebuild, or (kind 1) without a project type, after its warning.
bool BuildRecomposeProject(const TRecomposeSources& sources, TRecomposeProject& project);
// The rows of the project grid 1003: the contract's programme rows with their stored cells.
void BuildGrid1003Rows(const QString& contractKey, const QString& projectGridKey, nlohmann::ordered_json& document);
// The rows of grid 3003 (bill items) or 3004 (unit-price measures) of one unit project.
void BuildBillGrid(const QString& contractKey, int billFileKind, const QString& treeRowKey, const QString& nodeKey,
                   nlohmann::ordered_json& document, db::DataSet& candidates, bool measureGrid);
