#pragma once
// The numbering and code tables of pricing projects that the main program and the interface
// library share: grid kinds and members, paragraph types, the field dictionary of the bill-type
// grids, the summary fee names, fee codes, library names and profession codes.
#include <QString>
#include <QStringList>
#include <span>

#include "platform/gcfx/GridFile.h"

namespace gcfx {

// Grid kind (low 7 bits count) to member name: "1001".."1014", "1016", "2001".."2005",
// "3001".."3014"; empty for a kind without a member.
QString GridMemberName(int gridKind);
// The kind of a member name, -1 when none.
int GridKindOfMember(const QString& member);
// The low 7 bits when they are 0..18, else -1.
int GridKindOrdinal(int gridKind);
// 1 plain grids, 2 fee summaries, 3 measure and other items, 0 the rest (3003 included).
int GridMemberCategory(int member);

// Row kind of a paragraph type: 3 resource, 2 quota, 1 bill item, 0 division, -2 subtotal or
// total, -1 the rest.
int RowKindOfParagraph(int paragraphType);
constexpr int kParagraphHigh = 18;

struct FieldEntry {
  int Number;
  FieldStyle Style;
  const char16_t* Name;
};
constexpr int kFieldDictionarySize = 62;
std::span<const FieldEntry> FieldDictionary();
const FieldEntry* FindField(int number);

// Summary values 1..140 of projects and single items.
constexpr int kFeeNameCount = 140;
QString FeeName(int index);  // 1..140

struct CodePair {
  const char16_t* Name;
  const char16_t* Code;
};
// Fee name to the main program's variable code (113) and to the regional standard's fee code (67).
std::span<const CodePair> VariableCodes();
std::span<const CodePair> StandardCodes();
// The code of an exact name, empty when the table has none.
QString CodeOfName(std::span<const CodePair> table, const QString& name);

QStringList BillLibraryNames();
QStringList QuotaLibraryNames();
// "XM_N3QD" and "XM_N8QD" to their standard; anything else "ZBQD".
QString BillLibraryName(const QString& libraryCode);
// Quota library of a library code and profession; "ZBDE" for a code without one.
QString QuotaLibraryName(const QString& libraryCode, const QString& profession);

// Two-digit code of a profession name, "99" for a name outside the table.
QString ProfessionCode(const QString& professionName);
// The standard name of profession codes 1..9; empty for others.
QString StandardProfessionName(int professionCode);

}  // namespace gcfx
