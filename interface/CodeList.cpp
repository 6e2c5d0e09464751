/*
 * Gathers resources from grids into one SummaryList and numbers them. AddUnitResources adds rows
 * whose name, unit and price are not listed yet; MergeReviewMaterials flags listed entries by name
 * and unit or adds new ones. Both advance the caller's counter, and the codes stay distinct only
 * while one counter serves all calls on a list. Entries are only appended, so an index holds until
 * Clear.
 */
#include "interface/CodeList.h"

#include <cmath>

#include "interface/FeeVariables.h"
#include "interface/GridBuild.h"
#include "interface/NumberText.h"

namespace qvjsjk {

namespace {

double PriceOf(const QString& text) { return TextToNumber(text); }

// The control character keeps the parts apart: "ab" with "c" and "a" with "bc" give different
// keys.
QString NameUnit(const QString& name, const QString& unit) { return name + QChar(0x1F) + unit; }

// Trimmed as every writer trims (blanks and control characters), so that the keys made here are
// the keys the writers look up; an ideographic space belongs to the text.
QString Field(const HeadlessGrid& grid, int row, int field) { return TrimBlanks(CellTextRef(grid, row, field, 0)); }

// 7 gives "000007"; six digits is a minimum, so a longer number is not cut.
QString CodeOf(int counter) { return QStringLiteral("%1").arg(counter, 6, 10, QLatin1Char('0')); }

}  // namespace

QString SummaryKey(const TCLXX& entry) {
  QString price;
  // The price counts in whole thousandths, the rest cut off: 3.5 and 3.5004 both give 3500. An
  // empty price leaves the last part empty, which differs from "0".
  if (!entry.CLJJ.isEmpty()) price = QString::number(std::trunc(PriceOf(entry.CLJJ) * 1000), 'f', 0);
  // A tiny negative price such as -0.0004 truncates to minus zero, which must share the key of
  // zero.
  if (price == QLatin1String("-0")) price = QStringLiteral("0");
  return entry.CLMC + QLatin1Char(' ') + entry.CLDW + QLatin1Char(' ') + price;
}

int SummaryList::IndexOfKey(const QString& key) const { return byKey_.value(key, -1); }

void SummaryList::Add(std::unique_ptr<TCLXX> entry) {
  const int index = Count();
  const QString key = SummaryKey(*entry);
  byNameAndUnit_[NameUnit(entry->CLMC, entry->CLDW)].push_back(index);
  // The first entry keeps the key. Prices 3.5 and 3.5004 are two entries for FindSummaryEntry but
  // share one key, and IndexOfKey answers with the earlier.
  if (!byKey_.contains(key)) byKey_.insert(key, index);
  entries_.push_back({key, std::move(entry)});
}

const std::vector<int>& SummaryList::WithNameAndUnit(const QString& name, const QString& unit) const {
  // Gives the returned reference something lasting to refer to when nothing matches.
  static const std::vector<int> none;
  const auto at = byNameAndUnit_.constFind(NameUnit(name, unit));
  return at == byNameAndUnit_.cend() ? none : *at;
}

void SummaryList::Clear() {
  entries_.clear();
  byNameAndUnit_.clear();
  byKey_.clear();
}

bool FindSummaryEntry(const QString& name, const QString& unit, const QString& price, const SummaryList& list,
                      int& index) {
  const double wanted = PriceOf(price);
  // Candidates come in the order they were added, so the earliest price within the tolerance wins.
  for (int candidate : list.WithNameAndUnit(name, unit))
    if (std::fabs(PriceOf(list.At(candidate).CLJJ) - wanted) <= 0.0001) {
      index = candidate;
      return true;
    }
  index = -1;
  return false;
}

QString FindTenderCode(const QString& name, const QString& unit, const HeadlessGrid& provisionalGrid) {
  for (int row = provisionalGrid.FixedRows; row < provisionalGrid.RowCount(); ++row) {
    // The outer trim removes the joining space when either field is empty. The first matching row
    // gives the code.
    const QString rowName = TrimBlanks(Field(provisionalGrid, row, 4) + QLatin1Char(' ') + Field(provisionalGrid, row, 5));
    if (rowName == name && Field(provisionalGrid, row, 6) == unit) return Field(provisionalGrid, row, 3);
  }
  return QString();
}

void AddUnitResources(const HeadlessGrid& resourceGrid, const HeadlessGrid* provisionalGrid, SummaryList& list,
                      int& counter) {
  for (int row = resourceGrid.FixedRows; row < resourceGrid.RowCount(); ++row) {
    const QString name = Field(resourceGrid, row, 2);
    if (name.isEmpty()) continue;
    const QString unit = Field(resourceGrid, row, 4);
    const QString price = Field(resourceGrid, row, 6);
    int found = -1;
    // A repeated resource changes nothing: the entry keeps the values of its first row, and the
    // counter does not move.
    if (FindSummaryEntry(name, unit, price, list, found)) continue;
    auto entry = std::make_unique<TCLXX>();
    if (Field(resourceGrid, row, 15) == QLatin1String("*") && provisionalGrid)
      entry->ZBBM = FindTenderCode(name, unit, *provisionalGrid);
    entry->CLMC = name;
    entry->CLDW = unit;
    entry->CLDJ = Field(resourceGrid, row, 7);
    entry->CLJJ = price;
    entry->GLCLDM = CodeOf(counter++);
    list.Add(std::move(entry));
  }
}

void MergeReviewMaterials(const HeadlessGrid& reviewGrid, SummaryList& list, int& counter) {
  for (int row = reviewGrid.FixedRows; row < reviewGrid.RowCount(); ++row) {
    const QString first = Field(reviewGrid, row, 3);
    if (first.isEmpty()) continue;
    const QString name = first + Field(reviewGrid, row, 4);
    const QString unit = Field(reviewGrid, row, 5);
    const QString code = Field(reviewGrid, row, 11);
    int remembered = -1;
    // Without an equal code the loop ends on the last candidate. With entries coded A, B and D,
    // "b" picks B and "c" picks D, which then takes the code "c".
    for (int candidate : list.WithNameAndUnit(name, unit)) {
      remembered = candidate;
      if (list.At(candidate).ZBBM.compare(code, Qt::CaseInsensitive) == 0) break;
    }
    if (remembered < 0) {
      auto entry = std::make_unique<TCLXX>();
      entry->ZBBM = code;
      entry->CLMC = name;
      entry->CLDW = unit;
      entry->CLDJ = Field(reviewGrid, row, 6);
      entry->IsPscl = true;
      entry->GLCLDM = CodeOf(counter++);
      list.Add(std::move(entry));
    } else {
      // Neither field is part of SummaryKey, so the list's indexes stay right after this change.
      list.At(remembered).IsPscl = true;
      list.At(remembered).ZBBM = code;
    }
  }
}

}  // namespace qvjsjk
