/*
 * Builds the material summary of a unit from its four source grids and keeps it in a grid of its
 * own. RebuildRCJ first collects the material lines and adds up their quantities, then folds lines
 * of the same name, unit, base price and mix state into rows held in memory, and last sorts these
 * and writes them to the grid that InitGrid has just made. Mix objects are handed to the marker
 * column, where MixtureOf finds them again. UpDateFxxs later changes single rows, and GenPhbhMx
 * fills a mix with its parts from XML.
 */
#include "interface/ResourceSummary.h"

#include <QHash>

#include <algorithm>
#include <cmath>

#include "interface/FeeVariables.h"
#include "interface/GridBuild.h"
#include "interface/GridLoader.h"
#include "interface/NumberText.h"
#include "interface/UnitRows.h"

namespace qvjsjk {

namespace {

constexpr int kFieldCount = 36;
// Total row count, fixed rows included, up to which blank rows are topped up when a row is
// withdrawn.
constexpr int kPaddedRows = 50;

// Columns 1 to 30 show these fields; column 0 none.
const std::vector<int>& ColumnFields() {
  // Position p holds the field of column p + 1: column 3 shows field 4, column 7 field 20. Fields
  // count from 1 while the cells of a row structure count from 0, hence the "- 1" wherever the two
  // meet.
  static const std::vector<int> fields{1, 2, 4, 5, 6, 7, 20, 21, 22, 8, 9, 10, 11, 14, 30,
                                       31, 3, 32, 19, 23, 24, 25, 26, 27, 28, 29, 12, 13, 33, 34};
  return fields;
}

QString Trimmed(const QString& text) { return TrimBlanks(text); }

QString Field(const HeadlessGrid& grid, int row, int field) { return CellText(grid, row, field, 0); }

// One summary row while the summary is built; fields by their index.
struct Material {
  // Index 0 stays unused, so that F[n] is field n.
  QString F[kFieldCount + 1];
  QString Marker;
  std::unique_ptr<TPhbcl> Mix;
  // Withdrawn rows are flagged and not erased, because the candidate lists hold plain pointers to
  // them.
  bool Deleted = false;
};

// A material line as the summary reads it, each field read once.
struct Line {
  // Borrowed from the source grid, and null if the row has another structure type.
  const TJjbRowStruc* Row = nullptr;
  const HeadlessGrid* Grid = nullptr;
  int Index = 0;
  bool AfterTotal = false;  // below the total row of its grid: counted, not summarised
  QString Name, Unit, Base, Adjusted, MixNumber, Marker, Classes;
  double BaseValue = 0;
  // Taken before trimming, so a mix number of blanks alone counts as given in the totals although
  // it adds nothing to the code.
  bool RawMixEmpty = true;
  double Quantity = 0;
};

// The quantity of every resource over the four grids, by name, unit, price and whether a mix
// number is given: what each line's own scan of the grids would add up, worked out once.
struct TotalKey {
  QString Name;
  QString Unit;
  double Price = 0;
  bool Mixed = false;
  // Prices are compared exactly, without tolerance; two lines share a total if their texts parse
  // to the same number.
  bool operator==(const TotalKey& other) const {
    return Price == other.Price && Mixed == other.Mixed && Name == other.Name && Unit == other.Unit;
  }
};

// -0 and 0 are one price
size_t qHash(const TotalKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.Name, key.Unit, key.Price == 0 ? 0.0 : key.Price, key.Mixed);
}

struct TotalSum {
  double Total = 0;
  // Tells a total of 0 from a key that no line has entered.
  bool Found = false;
};

// A line's mix number and name as the summary takes them: a mix number "0" is none, and fuel
// counted by machine shift is fuel of the machine. The grids themselves are left as they are.
QString LineMixNumber(const HeadlessGrid& grid, int row) {
  // The "0" test ignores surrounding blanks, but any other text is returned untrimmed, since the
  // caller needs to see whether it was empty.
  const QString mix = Field(grid, row, 20);
  return Trimmed(mix) == QLatin1String("0") ? QString() : mix;
}

QString LineName(const HeadlessGrid& grid, int row) {
  const QString name = Trimmed(Field(grid, row, 4));
  if (name == QStringLiteral("汽油(台班)")) return QStringLiteral("汽油(机械)");
  if (name == QStringLiteral("柴油(台班)")) return QStringLiteral("柴油(机械)");
  return name;
}

}  // namespace

// The outer trim removes the joining blank when one part is empty: "A" with no second part gives
// "A", not "A ".
QString TPhbclMx::GetMC() const { return (FMc.trimmed() + QLatin1Char(' ') + FGgXh.trimmed()).trimmed(); }

// Works in two passes: the children of phbNode each add a part with quantity and code, then the
// materials under rcjNode supply the remaining fields. Parts are appended, so a second call adds
// to those already there.
void TPhbcl::GenPhbhMx(pugi::xml_node phbNode, pugi::xml_node rcjNode) {
  for (pugi::xml_node child : phbNode.children()) {
    auto part = std::make_unique<TPhbclMx>();
    if (pugi::xml_attribute a = child.attribute("消耗量")) part->FOldYl = QString::fromUtf8(a.value());
    if (pugi::xml_attribute a = child.attribute("关联材料代码")) part->FOldBh = QString::fromUtf8(a.value());
    FList.push_back(std::move(part));
  }
  for (pugi::xml_node child : rcjNode.children()) {
    pugi::xml_attribute code = child.attribute("代码");
    if (!code) continue;
    const auto text = [&](const char* name) { return QString::fromUtf8(child.attribute(name).value()); };
    const QString codeText = QString::fromUtf8(code.value());
    const QString name = text("材料名称"), spec = text("规格型号"), unit = text("单位"), price = text("定额单价");
    for (auto& part : FList) {
      const bool matches = part->FOldBh == codeText ||
                           (part->FMc == name && part->FGgXh == spec && part->FDw == unit && part->FDj == price);
      // A part with both code and name is already filled and is passed over. If two parts carry
      // the same code, the first material with it fills the first part and the next material the
      // second.
      if (!matches || (!part->FOldBh.isEmpty() && !part->FMc.isEmpty())) continue;
      part->FOldBh = codeText;
      part->FMc = name;
      part->FGgXh = spec;
      part->FDw = unit;
      part->FDj = price;
      part->FTj = text("材料单价");
      break;
    }
  }
}

TSCJSGCZJJKRCJData::~TSCJSGCZJJKRCJData() {
  // No grid exists until InitGrid has run.
  if (FGrid) ClearGrid(*FGrid);
}

void TSCJSGCZJJKRCJData::InitGrid(const QString& formName, int zxgcId, int auditId) {
  FGrid = std::make_unique<HeadlessGrid>();
  FGrid->Name = QStringLiteral("ASG%1").arg(zxgcId);
  FZxgcId = zxgcId;
  FGrid->SetRowCount(2);
  FGrid->SetColCount(5);
  FGrid->FixedRows = 1;
  const QStringList& names = NodeGridFieldNames(3007);
  // Column 0 shows no field and gets -1; the others get the cell index, so column 7 gets 19.
  std::vector<int> columns{-1};
  for (int field : ColumnFields()) columns.push_back(field - 1);
  std::vector<TJjbDataType> styles(kFieldCount, jdtText);
  // Cell indexes 9 and 34 are fields 10 and 35; the latter is filled with "True" or "False" in
  // RebuildRCJ.
  styles[9] = styles[34] = jdtCheckBox;
  BuildGridFromDefinitions(*FGrid, names, 3007, zxgcId, auditId, gtBase, formName, columns, styles);
  InsertGridRows(*FGrid, 0, FGrid->RowCount(), false, 1);
  DeleteGridRows(*FGrid, 1, 1);
}

bool TSCJSGCZJJKRCJData::RebuildRCJ(int zxgcId, int auditId) {
  try {
    // Replaces the previous summary at once, so a failure further down does not bring the old rows
    // back.
    InitGrid(QString(), zxgcId, auditId);
    TQvysDwgcGrid& holder = *FQvysDwgcGrid;
    // The order matters: the first line of a group creates the row and gives it its code and
    // adjusted price.
    HeadlessGrid* sources[] = {&holder.FJjbGrid, &holder.FCsGrid, &holder.FQtxmGrid, &holder.FQzspGrid};

    std::vector<Line> lines;
    QHash<TotalKey, TotalSum> totals;
    for (HeadlessGrid* grid : sources) {
      bool afterTotal = false;
      for (int row = grid->FixedRows; row < grid->RowCount(); ++row) {
        const int kind = KindOf(*grid, row);
        if (kind == paHj) afterTotal = true;
        if (kind != paCl) continue;
        Line line;
        line.Row = dynamic_cast<const TJjbRowStruc*>(RowAt(*grid, row));
        line.Grid = grid;
        line.Index = row;
        line.AfterTotal = afterTotal;
        line.Name = LineName(*grid, row);
        line.Unit = Trimmed(Field(*grid, row, 5));
        const QString base = Field(*grid, row, 6);
        line.Base = Trimmed(base);
        line.BaseValue = TextToNumber(base);
        line.Adjusted = Trimmed(Field(*grid, row, 8));
        const QString mix = LineMixNumber(*grid, row);
        line.RawMixEmpty = mix.isEmpty();
        line.MixNumber = Trimmed(mix);
        line.Marker = Trimmed(Field(*grid, row, 36));
        line.Classes = Trimmed(Field(*grid, row, 38));
        QString quantity = Trimmed(Field(*grid, row, 2001));
        // Takes off the brackets: "[12.5]" has 6 characters, and the 4 from position 1 are "12.5".
        if (quantity.startsWith(QLatin1Char('['))) quantity = quantity.mid(1, quantity.size() - 2);
        if (!Trimmed(quantity).isEmpty()) line.Quantity = TextToNumber(quantity);
        TotalSum& sum = totals[TotalKey{line.Name, line.Unit, line.BaseValue, !line.RawMixEmpty}];
        sum.Found = true;
        sum.Total += line.Quantity;
        lines.push_back(std::move(line));
      }
    }

    // the unit's own material table, by name, unit, base price and price
    QHash<QString, int> attributeRows;
    const HeadlessGrid& table = holder.FClbGrid;
    for (int row = table.FixedRows; row < table.RowCount(); ++row) {
      if (!RowAt(table, row)) continue;
      // The separator 0x1F keeps the parts apart; without it "ab" + "c" and "a" + "bc" would give
      // the same key.
      const QString key = Trimmed(Field(table, row, 2)) + QChar(0x1F) + Trimmed(Field(table, row, 4)) + QChar(0x1F) +
                          Trimmed(Field(table, row, 6)) + QChar(0x1F) + Trimmed(Field(table, row, 7));
      // Of several table rows with the same key the first one counts.
      if (!attributeRows.contains(key)) attributeRows.insert(key, row);
    }

    std::vector<std::unique_ptr<Material>> materials;
    // the largest name among the rows, worked out again only after a row went
    QString largestName;
    bool largestKnown = true;
    // rows by name, unit and base price: only those can be the row of a line
    QHash<TotalKey, std::vector<Material*>> byNameUnitPrice;
    int dataRows = 0;
    // dataRows and emptyRows only simulate how the grid fills up; the grid itself is not touched
    // until the rows are sorted. What is left in emptyRows becomes the blank rows at the end.
    int emptyRows = FGrid->RowCount() - FGrid->FixedRows;
    for (const Line& line : lines) {
      if (line.AfterTotal) continue;
      const QString& mixNumber = line.MixNumber;
      QString code = Trimmed(line.Row ? line.Row->FOldBh : QString());
      // Code "C1" with mix "12" gives "C1|12". The bar is what later marks a code as mixed.
      if (!mixNumber.isEmpty()) code += QLatin1Char('|') + mixNumber;
      if (code.isEmpty()) continue;
      const QString& name = line.Name;
      const QString& unit = line.Unit;
      const QString& base = line.Base;
      const QString& adjusted = line.Adjusted;
      const double baseValue = line.BaseValue;
      const bool codeMixed = code.contains(QLatin1Char('|'));

      Material* current = nullptr;
      // This index passes false for Mixed throughout, as the loop below compares the mix state
      // itself. The reference stays valid until the push_back further down because nothing else is
      // inserted into the hash in between.
      std::vector<Material*>& candidates = byNameUnitPrice[TotalKey{name, unit, baseValue, false}];
      for (Material* m : candidates) {
        if (m->Deleted) continue;
        const QString& stored = m->F[18];
        if (stored.isEmpty() || stored.contains(QStringLiteral("tmp"))) continue;
        // Different codes still share a row if both have a bar or both have none: "C1" and "C2" of
        // equal name, unit and base price are one row, which keeps "C1" as its code.
        if (stored == code || stored.contains(QLatin1Char('|')) == codeMixed) {
          current = m;
          break;
        }
      }
      const TotalSum sum = totals.value(TotalKey{name, unit, baseValue, codeMixed});
      const QString totalText = sum.Total == 0 ? QString() : ShortestText(sum.Total);
      if (current && sum.Found) {
        // Assigned, not added: the total already covers all lines of this key, including those
        // below a total row.
        current->F[5] = totalText;
      } else if (current) {
        current->Deleted = true;
        largestKnown = false;
        --dataRows;
        // With 1 fixed row and 3 data rows left, emptyRows is raised to 46 to make 50 again.
        if (FGrid->FixedRows + dataRows + emptyRows < kPaddedRows)
          emptyRows = kPaddedRows - FGrid->FixedRows - dataRows;
        continue;
      } else {
        auto fresh = std::make_unique<Material>();
        Material& m = *fresh;
        // Field 1 is the part before the bar, field 18 the full code: "C1|12" gives "C1", and
        // "|12", from a line with no code of its own, gives an empty text.
        m.F[1] = code.left(code.indexOf(QLatin1Char('|')) < 0 ? code.size() : code.indexOf(QLatin1Char('|')));
        m.F[18] = code;
        m.F[2] = name;
        m.F[4] = unit;
        m.F[5] = totalText;
        m.F[6] = base;
        m.F[7] = adjusted;
        // The adjusted price is compared with the table's field 7; -1 means that no table row fits
        // and the copied fields stay empty.
        const int attributes = attributeRows.value(name + QChar(0x1F) + unit + QChar(0x1F) + base + QChar(0x1F) + adjusted, -1);
        static const int copied[] = {17, 14, 3, 30, 31, 32, 34, 33, 19, 23, 24, 25, 26, 27, 28, 29};
        if (attributes >= 0)
          for (int field : copied) m.F[field] = Field(table, attributes, field);
        m.F[35] = attributes >= 0 && ReadsAsTrue(Field(table, attributes, 35)) ? QStringLiteral("True")
                                                                                 : QStringLiteral("False");
        m.F[11] = baseValue == 0 ? QStringLiteral("主材") : QString();
        m.Marker = m.F[34];
        // a new row takes an empty row when no later name stands after it
        if (!largestKnown) {
          largestName.clear();
          for (const auto& other : materials)
            if (!other->Deleted && other->F[2] > largestName) largestName = other->F[2];
          largestKnown = true;
        }
        // Suppose "B" is the largest name. A new "A" belongs before it and leaves emptyRows alone,
        // so the grid grows; a new "C", or another "B", uses up a blank row.
        const bool placedBefore = largestName > name;
        if (name > largestName) largestName = name;
        if (!placedBefore && emptyRows > 0) --emptyRows;
        ++dataRows;
        current = fresh.get();
        candidates.push_back(current);
        materials.push_back(std::move(fresh));
      }

      const QString& marker = line.Marker;
      // Field 15 starts empty, so a first line with "*" sets the marker to "0" and stores the
      // star. A later line without it differs again and sets "0", but the star stays.
      if (marker != Trimmed(current->F[15])) {
        current->Marker = QStringLiteral("0");
        if (marker == QLatin1String("*")) current->F[15] = QStringLiteral("*");
      }
      const QString& classes = line.Classes;
      if (!classes.isEmpty() && classes != Trimmed(current->F[11])) {
        // A "0" set by this line or an earlier one becomes "1", any other marker "2".
        current->Marker = current->Marker == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("2");
        for (const QString& part : classes.split(QLatin1Char(','))) {
          const QString element = Trimmed(part);
          // Joins the missing parts: "A,B" met by "B,C" becomes "A,B,C". The test looks for the
          // part anywhere in the text, so one that occurs inside a longer part adds nothing.
          if (element.isEmpty() || current->F[11].contains(element)) continue;
          current->F[11] = current->F[11].isEmpty() ? element : current->F[11] + QLatin1Char(',') + element;
        }
      }
      // Renewed by each line folded into the row, so the last one decides which mix it carries.
      current->Mix.reset();
      if (!mixNumber.isEmpty()) {
        current->Mix = std::make_unique<TPhbcl>();
        current->Mix->FDbName = line.Row ? line.Row->FDBName : QString();
        current->Mix->FPhbh = QStringLiteral("PHB: ") + current->Mix->FDbName + QLatin1Char('@') + mixNumber;
      }
    }

    // rows stand in name order, a name met again after those already there
    std::vector<Material*> ordered;
    for (const auto& m : materials)
      if (!m->Deleted) ordered.push_back(m.get());
    // Must be stable, so that rows of equal name keep the order in which they were created.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Material* a, const Material* b) { return a->F[2] < b->F[2]; });
    const int first = FGrid->FixedRows;
    ResetRows(*FGrid, first, FGrid->RowCount() - 1);
    const int wanted = first + int(ordered.size()) + std::max(0, emptyRows);
    // The grid is only ever enlarged here. Rows beyond the ordered ones stay blank after the
    // reset.
    if (wanted > FGrid->RowCount()) InsertGridRows(*FGrid, 0, FGrid->RowCount(), false, wanted - FGrid->RowCount());
    for (int i = 0; i < int(ordered.size()); ++i) {
      Material& m = *ordered[i];
      const int row = first + i;
      TBaseRowStruc* structure = RowAt(*FGrid, row);
      if (!structure) continue;
      const std::vector<int>& fields = ColumnFields();
      for (int field = 1; field <= kFieldCount; ++field) {
        // Fields 8, 9 and 13 are results and are worked out below, in cells 7, 8 and 12.
        if (field == 8 || field == 9 || field == 13) continue;
        if (TJjbTextRec* cell = structure->CellAt(field - 1)) cell->FText = m.F[field];
      }
      // Compares the texts first. Base "10", adjusted "12" and quantity "5" give a difference of 2
      // and an amount of 10; "10" against "10.0" gets in here but yields 0, and both cells are
      // emptied.
      if (m.F[6] != m.F[7]) {
        const double d = TextToNumber(m.F[7]) - TextToNumber(m.F[6]);
        const double a = d * TextToNumber(m.F[5]);
        structure->CellAt(7)->FText = d != 0 ? AmountText(1, d) : QString();
        structure->CellAt(8)->FText = a != 0 ? AmountText(2, a) : QString();
      }
      const double weight = TextToNumber(m.F[5]) * TextToNumber(m.F[12]);
      structure->CellAt(12)->FText = weight != 0 ? QuantityText(weight) : QString();
      // The structure holds all the fields, the grid text just the shown ones, so the values are
      // copied a second time by column.
      for (int col = 1; col <= int(fields.size()) && col < FGrid->ColCount(); ++col)
        FGrid->SetCell(col, row, structure->CellAt(fields[col - 1] - 1)->FText);
      FGrid->SetCell(kMarkerColumn, row, m.Marker);
      // Hands ownership to the grid. A row without a mix passes null, which MixtureOf then
      // returns.
      FGrid->SetObject(kMarkerColumn, row, std::move(m.Mix));
    }
    return true;
  } catch (...) {
    // The grid may be half filled at this point, so its content counts only after true.
    return false;
  }
}

void TSCJSGCZJJKRCJData::UpDateFxxs(const QString& clmc, const QString& cldw, const QString& cljj, const QString& fxxs,
                                    const QString& jzdj, const QString& qrdj, const QString& bzqz,
                                    const QString& jbjgzs, const QString& xxjgzs, const QString& jhfs,
                                    const QString& sddz) {
  if (!FGrid) return;
  for (int row = FGrid->FixedRows; row < FGrid->RowCount(); ++row) {
    // The arguments are compared as given with trimmed cell texts, so the caller has to pass them
    // without surrounding blanks.
    if (Trimmed(Field(*FGrid, row, 2)) != clmc || Trimmed(Field(*FGrid, row, 4)) != cldw) continue;
    double base = 0;
    double given = 0;
    // A base price that does not read as a number, in the row or in the argument, is no match. The
    // tolerance accepts 3.5 against 3.500001 but not against 3.5001.
    if (!ReadNumber(Field(*FGrid, row, 6), base) || !ReadNumber(cljj, given) || std::fabs(base - given) >= 0.00001)
      continue;
    const std::pair<int, const QString*> values[] = {{19, &fxxs},   {23, &jzdj}, {24, &qrdj}, {25, &bzqz},
                                                     {26, &jbjgzs}, {27, &xxjgzs}, {28, &jhfs}, {29, &sddz}};
    for (const auto& [field, value] : values) SetCellText(*FGrid, row, field, 0, *value);
    // Stops at the first matching row; if none matches, nothing changes.
    return;
  }
}

const TPhbcl* MixtureOf(const HeadlessGrid& summaryGrid, int row) {
  // The pointer still belongs to the grid, so it must not be kept beyond a rebuild. An object of
  // another type gives null.
  return dynamic_cast<const TPhbcl*>(summaryGrid.Object(TSCJSGCZJJKRCJData::kMarkerColumn, row));
}

}  // namespace qvjsjk
