/*
 * Builds cell definitions for bill grids out of the shared field dictionary. A field index is
 * mapped to a dictionary position in one place, and the list builders go through it, so numbering
 * and order stay in step.
 */
#include "interface/FieldDefinitions.h"

#include "platform/gcfx/CodeTables.h"

namespace qvjsjk {

namespace {

// The shared dictionary lists the 48 single fields first (the fixed column without a number),
// then the totals by their numbers.
TCellRec FromEntry(const gcfx::FieldEntry& entry, int fieldIndex, int groupIndex) {
  TCellRec definition;
  definition.FName = QString::fromUtf16(entry.Name);
  definition.FFieldStyle = TJjbDataType(entry.Style);
  definition.FFieldIndex = fieldIndex;
  definition.FGroupIndex = groupIndex;
  return definition;
}

}  // namespace

// The totals follow the single fields directly: index 48 reads position 47 and index 2001 reads
// position 48. For an index outside both ranges the definition is left untouched.
bool BuiltInField(int fieldIndex, TCellRec& definition) {
  const auto dictionary = gcfx::FieldDictionary();
  if (fieldIndex >= 1 && fieldIndex <= kSingleFieldCount) {
    definition = FromEntry(dictionary[fieldIndex - 1], fieldIndex, 0);
    return true;
  }
  if (fieldIndex >= kGroupFieldFirst && fieldIndex < kGroupFieldFirst + kGroupFieldCount) {
    definition = FromEntry(dictionary[kSingleFieldCount + fieldIndex - kGroupFieldFirst], fieldIndex, 0);
    return true;
  }
  return false;
}

void DefaultCellDefinitions(std::vector<TCellRec>& list) {
  for (int i = 1; i <= kSingleFieldCount; ++i) {
    TCellRec definition;
    BuiltInField(i, definition);
    list.push_back(definition);
  }
}

// Appends without clearing, so one call per group builds up the list. The group number replaces
// the 0 set by the lookup.
void DefaultTotalCellDefinitions(std::vector<TCellRec>& list, int groupIndex) {
  for (int i = 0; i < kGroupFieldCount; ++i) {
    TCellRec definition;
    BuiltInField(kGroupFieldFirst + i, definition);
    definition.FGroupIndex = groupIndex;
    list.push_back(definition);
  }
}

void ResetCellDefinitions(std::vector<TCellRec>& list) {
  list.clear();
  DefaultCellDefinitions(list);
  DefaultTotalCellDefinitions(list, 0);
}

}  // namespace qvjsjk
