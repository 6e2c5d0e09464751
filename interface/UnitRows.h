#pragma once
// How the unit writers read a grid's rows: the row's kind, its fields, its block (the row with its
// descendants, its subtotal and its measure lines) and the number texts of the package.
#include <QString>

#include <pugixml.hpp>

#include "interface/FeeVariables.h"
#include "interface/GridBuild.h"
#include "interface/GridModel.h"
#include "interface/NumberText.h"
#include "interface/PackageXml.h"

namespace qvjsjk {

// -1 for a row without a tree row object.
inline int KindOf(const HeadlessGrid& grid, int row) {
  const auto* tree = dynamic_cast<const TTreeRowStruc*>(RowAt(grid, row));
  return tree ? int(tree->FParagraphType) : -1;
}
inline bool IsGroupKind(int kind) { return kind == PaFb || kind == paZj || kind == paUser; }
inline bool IsGroupRow(const HeadlessGrid& grid, int row) { return IsGroupKind(KindOf(grid, row)); }
inline const QString& F(const HeadlessGrid& grid, int row, int field) { return CellTextRef(grid, row, field, 0); }
inline QString FT(const HeadlessGrid& grid, int row, int field) { return TrimBlanks(CellTextRef(grid, row, field, 0)); }

// The last row of the block; with lines false the row's own measure lines are left out.
inline int BlockEnd(const HeadlessGrid& grid, int row, bool lines = true) {
  const auto* tree = dynamic_cast<const TTreeRowStruc*>(RowAt(grid, row));
  return tree ? row + CountRowsBelow(*tree, false, true, lines) : row;
}
inline bool HasChildRows(const HeadlessGrid& grid, int row) {
  const auto* tree = dynamic_cast<const TTreeRowStruc*>(RowAt(grid, row));
  return tree && !tree->FChildren.empty();
}

// plain(num(text)): the number of the text in the package's plain decimal form.
inline QString PlainOf(const QString& text) { return PlainNumberText(text); }
inline QString PlainField(const HeadlessGrid& grid, int row, int field) { return PlainOf(F(grid, row, field)); }
inline QString IntText(int value) { return QString::number(value); }

inline void Set(pugi::xml_node node, const char* name, const QString& value) {
  SetAttribute(node, name, value);
}
inline pugi::xml_node Add(pugi::xml_node parent, const char* name) { return parent.append_child(name); }
inline QString U(const char* text) { return QString::fromUtf8(text); }

}  // namespace qvjsjk
