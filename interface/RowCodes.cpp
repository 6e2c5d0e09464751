/*
 * Turns the names, formulas and library fields of grid rows into the codes and texts of the
 * package. Names pass through one shared set of renames before a table lookup; formulas are cut at
 * their operators and their operands take the same way. An empty result means that no code was
 * found, and the category functions then fall back from the row's own texts to the kind of its
 * grid. The grids are only read, and the two code tables are filled on first use and not changed
 * after.
 */
#include "interface/RowCodes.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstring>

#include "interface/GridBuild.h"
#include "interface/GridModel.h"
#include "interface/NumberText.h"
#include "platform/gcfx/CodeTables.h"

namespace qvjsjk {

namespace {

using Table = QHash<QString, QString>;

// A code table of the pricing-project format as a hash; the first row of a name counts.
Table MakeTable(std::span<const gcfx::CodePair> rows) {
  Table table;
  for (const gcfx::CodePair& row : rows) {
    const QString key = QString::fromUtf16(row.Name);
    // insert() would overwrite an earlier row of the same name, hence the test before it.
    if (!table.contains(key)) table.insert(key, QString::fromUtf16(row.Code));
  }
  return table;
}

const Table& FeeCategories() {
  static const Table table = MakeTable(gcfx::StandardCodes());
  return table;
}

const Table& VariableCodes() {
  static const Table table = MakeTable(gcfx::VariableCodes());
  return table;
}

QString S(const char* text) { return QString::fromUtf8(text); }

bool HasOperator(const QString& text) {
  for (const QChar c : text)
    if (c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')') return true;
  return false;
}

// The text ends with x where its first occurrence ends it.
bool EndsAtFirst(const QString& text, const QString& x) {
  // With x = "人工费", "定额人工费" gives 2 + 3 = 5 and passes; "人工费合计人工费" has its first hit at 0, and 0 +
  // 3 is not 8, so it fails although it ends with x.
  const qsizetype at = text.indexOf(x);
  return at >= 0 && at + x.size() == text.size();
}

QString Field(const HeadlessGrid& grid, int row, int field) { return CellText(grid, row, field, 0); }

// The shared front of both name rules: numbering, "其中" and a colon dropped, then the renames.
QString DropPrefixes(QString name) {
  // "1.1 其中：人工费" becomes "其中：人工费", then "：人工费", then "人工费". Whatever stands before the first blank
  // goes, number or not.
  const qsizetype blank = name.indexOf(QLatin1Char(' '));
  if (blank >= 0) name = name.mid(blank + 1);
  if (name.startsWith(S("其中"))) name = name.mid(2);
  if (name.startsWith(S("：")) || name.startsWith(QLatin1Char(':'))) name = name.mid(1);
  return name;
}

// mixedName is the one point where fee names and formula operands differ. The steps run in order
// on the changing name: one that begins with "社会保险" is already "社会保障费" when "工伤保险" is looked for,
// so it stays that even if it mentioned both.
QString Renamed(QString name, const QString& mixedName) {
  if (name == S("计日工")) name = S("计日工合计");
  if (name == S("分部分项和单价措施项目") || name == S("分部分项及单价措施项目")) name = mixedName;
  for (const char* word : {"税金", "规费", "工程排污"})
    if (name.startsWith(S(word))) name = S(word);
  if (name == S("人工费调整")) name = S("人工费综调");
  if (name == S("材料费调整")) name = S("材料价差");
  if (name == S("机械费")) name = S("施工机具使用费");
  if (name == S("定额机械费")) name = S("定额施工机具使用费");
  if (name == S("机械费调整")) name = S("施工机具使用费价差");
  if (name == S("管理费和利润")) name = S("综合费");
  if (name.startsWith(S("社会保险"))) name = S("社会保障费");
  if (name.contains(S("工伤保险"))) name = S("工伤保险");
  if (name.contains(S("创优质工程"))) name = S("创优质工程奖补偿奖励费");
  return name;
}

const TTreeRowStruc* TreeRow(const HeadlessGrid& grid, int row) { return dynamic_cast<const TTreeRowStruc*>(RowAt(grid, row)); }

// A row without a parent is judged by the name passed in, a nested row by column 2 of its topmost
// ancestor, which is trimmed but not renamed.
QString TopNameRule(const HeadlessGrid& grid, int row, const QString& normalisedName) {
  const TTreeRowStruc* tree = TreeRow(grid, row);
  QString top = normalisedName;
  if (tree && tree->FParent) {
    const TTreeRowStruc* at = tree;
    while (at->FParent) at = at->FParent;
    top = Field(grid, at->FRow, 2).trimmed();
  }
  if (top.startsWith(S("规费"))) return S("100804");
  if (top.startsWith(S("总价措施项目"))) return S("200207");
  if (top.startsWith(S("其他项目"))) return S("3007");
  return QString();
}

QString GridKindRule(const HeadlessGrid& grid) {
  const auto* info = dynamic_cast<const TJjbGridInfo*>(GridInfoOf(&grid));
  if (!info) return QString();
  switch (info->FJjbType) {
    case jtFbfx: return S("1011");
    case jtCs: return S("200207");
    case jtQt: return S("3007");
    default: return QString();
  }
}

}  // namespace

QString FeeCategoryLookup(const QString& input) {
  if (HasOperator(input)) return QString();
  QString text = input;
  // Has to come first: "分部分项合价" must turn into "分部分项合计" to be caught by the next test.
  text.replace(S("合价"), S("合计"));
  if (text == S("分部分项合计")) text = S("分部分项清单合计");
  else if (text == S("单价措施项目合计")) text = S("单价措施费合计");
  else if (text == S("总价措施项目合计")) text = S("总价措施费合计");
  // The longer name is tried first because "定额人工费" also ends with "人工费". What stands before the
  // match is lost: "单价措施人工费" counts as "人工费" here, while VariableCode keeps the measure scope.
  if (EndsAtFirst(text, S("定额人工费"))) text = S("定额人工费");
  else if (text != S("定额人工费") && EndsAtFirst(text, S("人工费"))) text = S("人工费");
  if (EndsAtFirst(text, S("定额材料费"))) text = S("定额材料费");
  else if (text != S("定额材料费") && EndsAtFirst(text, S("材料费"))) text = S("材料费");
  if (EndsAtFirst(text, S("定额机械费"))) text = S("定额施工机具使用费");
  else if (text != S("定额施工机具使用费") && EndsAtFirst(text, S("机械费"))) text = S("施工机具使用费");
  if (EndsAtFirst(text, S("管理费"))) text = S("管理费");
  return FeeCategories().value(text);
}

QString NormaliseFeeName(const QString& name) { return Renamed(DropPrefixes(name), S("分部分项及单价措施清单费合计")); }

QString FeeRowCategory(const HeadlessGrid& grid, int row, FeeRowMode mode) {
  if (!RowAt(grid, row)) return QString();
  // 10000 in this field gives "1001" whatever the name says; 9999, or a text that is no number,
  // goes on to the name.
  if (mode == FeeRowMode::UnitCostSummary && Field(grid, row, 7).trimmed().toInt() > 9999) return S("1001");
  const QString rawName = Field(grid, row, 2).trimmed();
  QString name;
  QString code;
  if (!rawName.isEmpty()) {
    name = NormaliseFeeName(rawName);
    code = FeeCategoryLookup(name);
    if (code.isEmpty() && !name.endsWith(S("费"))) code = FeeCategoryLookup(name + S("费"));
    if (code.isEmpty()) {
      QString formula = Field(grid, row, 3).trimmed();
      // FeeCategoryLookup refuses text with operators, so "其他项目合价-暂列金额" is cut down to the part
      // that can be looked up.
      if (mode == FeeRowMode::UnitCostSummary && formula.contains(S("其他项目合价"))) formula = S("其他项目合价");
      code = FeeCategoryLookup(formula);
      if (code.isEmpty()) code = FeeCategoryLookup(Field(grid, row, 3).trimmed());
    }
  }
  if (code.isEmpty()) code = TopNameRule(grid, row, name);
  if (code.isEmpty()) code = GridKindRule(grid);
  return code;
}

QString BillRowCategory(const HeadlessGrid& grid, int row) {
  if (!RowAt(grid, row)) return QString();
  QString name = Field(grid, row, 4).trimmed();
  QString code;
  if (!name.isEmpty()) {
    name = NormaliseFeeName(name);
    // The bare form goes before the full one: "夜间施工费" is looked up as "夜间施工" and only then with
    // its "费".
    if (name.endsWith(S("费"))) name.chop(1);
    code = FeeCategoryLookup(name);
    if (code.isEmpty() && !name.endsWith(S("费"))) code = FeeCategoryLookup(name + S("费"));
    if (code.isEmpty()) code = TopNameRule(grid, row, name);
  }
  if (code.isEmpty()) code = GridKindRule(grid);
  return code;
}

QString VariableCode(const QString& input) {
  if (HasOperator(input)) return QString();
  QString name = input;
  name.replace(S("合价"), S("合计"));
  static const std::pair<const char*, const char*> renames[] = {
      {"分部分项合计", "分部分项清单合计"}, {"单价措施项目合计", "单价措施费合计"}, {"总价措施项目合计", "总价措施费合计"},
      {"安全文明措施费", "安全文明施工费"}, {"夜间施工费", "夜间施工"},         {"二次搬运费", "二次搬运"},
      {"冬雨季施工费", "冬雨季施工"}};
  for (const auto& [from, to] : renames)
    if (name == S(from)) {
      name = S(to);
      break;
    }
  // Must follow the renames: shortened earlier, "单价措施项目合计" would read "单价措施合计" and match none of
  // them.
  name.replace(S("单价措施项目"), S("单价措施"));
  name.replace(S("总价措施项目"), S("总价措施"));
  static const std::pair<const char*, const char*> kinds[] = {
      {"定额人工费", "定额人工费"}, {"人工费", "人工费"}, {"定额材料费", "定额材料费"},
      {"材料费", "材料费"},         {"定额机械费", "定额施工机具使用费"}, {"机械费", "施工机具使用费"}};
  bool replaced = false;
  // "单价措施项目定额机械费" is "单价措施定额机械费" by now and becomes "单价措施定额施工机具使用费"; "分部分项人工费" becomes plain
  // "人工费". In kinds the longer word stands before the shorter one it contains, or "定额人工费" would be
  // taken as "人工费".
  for (const char* scope : {"分部分项", "单价措施", "总价措施"}) {
    for (const auto& [word, category] : kinds)
      if (name.contains(S(word)) && name.contains(S(scope))) {
        // scope is a char pointer, so == would compare addresses instead of text.
        name = std::strcmp(scope, "分部分项") == 0 ? S(category) : S(scope) + S(category);
        replaced = true;
        break;
      }
    if (replaced) break;
  }
  if (!replaced && EndsAtFirst(name, S("管理费"))) name = S("管理费");
  return VariableCodes().value(name);
}

QString NormaliseOperand(const QString& operand) {
  const QString text = Renamed(DropPrefixes(operand), S("分部分项及单价措施项目费"));
  QString code = VariableCode(text);
  if (code.isEmpty() && !text.endsWith(S("费"))) code = VariableCode(text + S("费"));
  // Without a code the operand comes back exactly as it was given, not in its renamed form.
  return code.isEmpty() ? operand : code;
}

QString ConvertFormula(const QString& expression) {
  // One character stands in for "费率" during the split, so that an operand which is just the rate
  // can be told apart and kept out of the lookup; it is put back at the end.
  const QChar marker(0x7f);
  QString text = expression;
  text.replace(S("费率"), QString(marker));
  QString result;
  QString operand;
  const auto flush = [&] {
    if (!operand.isEmpty()) result += operand == QString(marker) ? operand : NormaliseOperand(operand);
    operand.clear();
  };
  for (const QChar c : text) {
    if (c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')') {
      flush();
      result += c;
    } else {
      operand += c;
    }
  }
  // The last operand has no sign after it that would flush it.
  flush();
  result.replace(marker, S("费率"));
  return result;
}

QString ConvertFormulaWithoutRate(const QString& expression) {
  QString text = ConvertFormula(expression);
  if (!EndsAtFirst(text, S("*费率"))) return text;
  // EndsAtFirst has shown that the text occurs once, so remove() takes only the tail: "(A+B)*费率"
  // gives "(A+B)" and then "A+B".
  text.remove(S("*费率"));
  if (text.startsWith(QLatin1Char('('))) text.remove(0, 1);
  if (text.endsWith(QLatin1Char(')'))) text.chop(1);
  return text;
}

QString EvaluateRate(const QString& formula, const QString& rate) {
  QString t = rate == S("<费率>") ? QString() : rate;
  double value = 0;
  if (t.isEmpty()) {
    // Without a rate, a formula that does not ask for one counts in full (1); an empty formula or
    // one with "*费率" gives 0.
    value = !formula.isEmpty() && !formula.contains(S("*费率")) ? 1 : 0;
  } else if (t.contains(QLatin1Char('%')) || t.contains(QChar(0x2030))) {
    const bool percent = t.contains(QLatin1Char('%'));
    t.remove(percent ? QChar('%') : QChar(0x2030));
    double number = 0;
    // "12.346%" gives 0.12346, rounded to 0.1235; "5‰" gives 0.005. A sign without a readable
    // number gives 1.
    value = ReadNumber(t, number) ? RoundTo(4, number / (percent ? 100 : 1000)) : 1;
  }
  // a bare number is no rate text of the pricing program: 0, as the fee-formula reader takes it
  return DecimalsText(4, value);
}

QString SortNumber(int topNumber, const HeadlessGrid& grid, int row) {
  QString text = QString::number(topNumber);
  const TTreeRowStruc* tree = TreeRow(grid, row);
  if (!tree || !tree->FParent) return text;
  QStringList positions;
  // Walks up from the row and prepends, so with topNumber 3 the first child of the second child
  // comes out as "3.2.1".
  for (const TTreeRowStruc* at = tree; at->FParent; at = at->FParent) {
    const auto& siblings = at->FParent->FChildren;
    // children stand in row order: look the row up by its number, and only then by a scan
    auto found = std::lower_bound(siblings.begin(), siblings.end(), at->FRow,
                                  [](const TTreeRowStruc* child, int row) { return child->FRow < row; });
    if (found == siblings.end() || *found != at) found = std::find(siblings.begin(), siblings.end(), at);
    // Positions count from 1; 0 marks a row that its parent's list does not hold.
    positions.prepend(QString::number(found == siblings.end() ? 0 : int(found - siblings.begin()) + 1));
  }
  return text + QLatin1Char('.') + positions.join(QLatin1Char('.'));
}

QString BillLibraryCode(const HeadlessGrid& grid, int row) {
  const auto* bill = dynamic_cast<const TJjbRowStruc*>(RowAt(grid, row));
  // Only a missing row gives an empty text; a row of another class goes on with an empty library
  // name. QuotaLibraryCode answers both cases with its default.
  if (!RowAt(grid, row)) return QString();
  return gcfx::BillLibraryName(bill ? bill->FDBName : QString());
}

QString QuotaLibraryCode(const HeadlessGrid& grid, int row) {
  const auto* bill = dynamic_cast<const TJjbRowStruc*>(RowAt(grid, row));
  if (!bill) return S("ZBDE");
  return gcfx::QuotaLibraryName(bill->FDBName, bill->FZyName);
}

QString ConversionDescription(const HeadlessGrid& grid, int row) {
  const auto afterBar = [](const QString& text) { return text.mid(text.indexOf(QLatin1Char('|')) + 1); };
  QString result;
  const QString price = Field(grid, row, 24);
  if (price.contains(QLatin1Char('|'))) result += S("单价 ") + afterBar(price);
  const QString labourAll = Field(grid, row, 25);
  QString labour = labourAll;
  // Each stop cuts what the one before it left, so the labour part ends before the earliest of the
  // four.
  for (const QChar stop : {QChar('@'), QChar('~'), QChar('!'), QChar('&')}) {
    const qsizetype at = labour.indexOf(stop);
    if (at >= 0) labour = labour.left(at);
  }
  if (labour.contains(QLatin1Char('|'))) result += S("人工 ") + afterBar(labour);
  const QString material = Field(grid, row, 26);
  if (material.contains(QLatin1Char('|'))) result += S("材料 ") + afterBar(material);
  const QString machine = Field(grid, row, 27);
  if (machine.contains(QLatin1Char('|'))) result += S("机械 ") + afterBar(machine);
  const qsizetype amp = labourAll.indexOf(QLatin1Char('&'));
  if (amp >= 0) {
    const qsizetype next = labourAll.indexOf(QLatin1Char('&'), amp + 1);
    // The fee runs to the next "&" or, with length -1, to the end. Field 25 as "50|+10%@x&5"
    // yields "人工 +10%" and "综合费 5", joined without a separator.
    const QString fee = labourAll.mid(amp + 1, next < 0 ? -1 : next - amp - 1);
    if (!fee.isEmpty()) result += S("综合费 ") + fee;
  }
  return result;
}

QString QuantityExpression(const HeadlessGrid& grid, int row) {
  const TTreeRowStruc* tree = TreeRow(grid, row);
  if (!tree || (tree->FParagraphType != paDe && tree->FParagraphType != paQd)) return QString();
  const QString text = Field(grid, row, 21);
  const qsizetype quote = text.indexOf(QChar(0x60));
  return quote < 0 ? QString() : text.mid(quote + 1);
}

int UnitPriceProgramNumber(const HeadlessGrid& programGrid, const HeadlessGrid& grid, int row) {
  QString name = Field(grid, row, 9).trimmed();
  if (name.isEmpty()) return 0;
  // "综合单价【一类】" is searched as "综合单价"; the names in the program grid are not shortened.
  if (name.endsWith(S("】"))) {
    const qsizetype open = name.lastIndexOf(S("【"));
    if (open >= 0) name = name.left(open);
  }
  int count = 0;
  for (int r = programGrid.FixedRows; r < programGrid.RowCount(); ++r) {
    const QString programName = CellText(programGrid, r, 2, 0).trimmed();
    if (programName.isEmpty()) continue;
    // Rows without a name take no number: with the names A, blank, B the answer for B is 2.
    ++count;
    if (programName == name) return count;
  }
  return 0;
}

}  // namespace qvjsjk
