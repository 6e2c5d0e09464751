/*
 * Resolves a named fee variable to text for a node state, following the "&" mark down the project
 * tree. A state of type 0 is answered by project-wide rules, other states by their own stored
 * value, and a type 1 state holding "&" by the sum of its children. Sums travel as a number plus a
 * count of decimals, both passed by reference through the recursion and turned into text only at
 * the end. States are matched by audit version throughout, so versions do not mix. The remaining
 * functions are text rules that need no project.
 */
#include "interface/FeeVariables.h"

#include <QStringList>

#include "interface/GridBuild.h"
#include "interface/NumberText.h"
#include "interface/VarNames.h"

namespace qvjsjk {

namespace {

const QString kSummed = QStringLiteral("&");

// A negative type accepts a state of whatever type; the first match in list order is returned, and
// the project keeps ownership.
const TZxgcState* LiveState(const TProjectRec& project, int id, int auditVersion, int types) {
  for (const auto& state : project.FZxgcStates)
    if (state->FId == id && state->FAuditVersion == auditVersion && state->FDeleteState == 0 &&
        (types < 0 || state->FTypes == types))
      return state.get();
  return nullptr;
}

const TZxgcState* ProjectState(const TProjectRec& project, int auditVersion) {
  for (const auto& state : project.FZxgcStates)
    if (state->FTypes == 0 && state->FAuditVersion == auditVersion && state->FDeleteState == 0) return state.get();
  return nullptr;
}

// A stored value, or for a single project storing "&" the sum of its children.
void AddStored(const TProjectRec& project, const TZxgcState& state, int index, double& sum, int& decimals) {
  const QString value = state.GetSysVarByIndex(index);
  // A "&" in a state that is not of type 1 adds nothing, as there is no level below to sum. For
  // type 1 this and ChildSum call each other until stored values are reached.
  if (value != kSummed)
    SumWithDecimals(sum, decimals, TextToNumber(value));
  else if (state.FTypes == 1)
    ChildSum(project, state.FId, state.FAuditVersion, index, sum, decimals);
}

QString SumText(double sum, int decimals) { return TextWithDecimals(decimals, sum); }

QString PositionText(const HeadlessGrid& grid, int row, int position) { return CellTextAt(row, position, grid); }

// The "招_" values of the construction project read from its other-items grid; a value the grid
// has no row for stays as stored.
QString OtherItemValue(const TProjectRec& project, int nodeId, int auditVersion, const HeadlessGrid* otherItems,
                       const QString& name, const QString& stored) {
  // Reached only when the project state holds "&" in its first variable; these two rates then have
  // no value to show.
  if (name == QStringLiteral("工程定额测定费费率") || name == QStringLiteral("税金规定费率")) return QString();
  if (!otherItems || !name.startsWith(QStringLiteral("招_"))) return stored;
  const HeadlessGrid& grid = *otherItems;
  // This total is read from the last grid row, whatever that row is called.
  if (name == QStringLiteral("招_材料购置费清单合计"))
    return grid.RowCount() > 0 ? PositionText(grid, grid.RowCount() - 1, 3) : stored;
  // Drops the two-character prefix, so "招_暂列金额" is looked up as "暂列金额".
  const QString rest = name.mid(2);
  if (rest.contains(QStringLiteral("零星工作"))) {
    const int row = DayWorkRow(project, nodeId, auditVersion, grid);
    return row >= 0 ? PositionText(grid, row, 4) : stored;
  }
  QString value = stored;
  // There is no break, so with several matching rows the last one counts. Footer rows are left
  // out.
  for (int row = grid.FixedRows; row < grid.RowCount() - grid.FixedFooters; ++row)
    if (FeeNamesMatch(rest, PositionText(grid, row, 2))) value = PositionText(grid, row, 4);
  return value;
}

}  // namespace

// Adds to what the caller passes in, so sum and decimals must be set first; the callers here start
// with 0 and -1. A node that is its own parent is skipped, which would otherwise recurse without
// end.
void ChildSum(const TProjectRec& project, int nodeId, int auditVersion, int index, double& sum, int& decimals) {
  for (const auto& node : project.FZxgcNodes) {
    if (node->FParentId != nodeId || node->FDeleteState == 1 || node->FId == nodeId) continue;
    for (const auto& state : project.FZxgcStates)
      if (state->FId == node->FId && state->FAuditVersion == auditVersion && state->FDeleteState != 1) {
        AddStored(project, *state, index, sum, decimals);
        // One state per child, so a second state of the same version is not counted twice.
        break;
      }
  }
}

// Takes one of three routes by name: the listed totals add up the project's direct children, the
// "招_" values and two rates come from the project's own state or its other-items grid, and the
// rest add up the unit states. An unknown name gives an empty text.
QString ProjectVariable(const HeadlessGrid* projectOtherItems, const TProjectRec& project, bool percent,
                        const QString& name, int auditVersion) {
  const int index = SysVarIndex(name);
  if (index < 0) return QString();
  static const QStringList groupOne{"费用合计", "规费", "安全施工费", "文明施工费", "临时设施费", "工程_暂列金额",
                                    "工程_暂估价", "工程_专业工程暂估价", "优质工程奖励"};
  QString answer;
  double sum = 0;
  int decimals = -1;
  if (groupOne.contains(name)) {
    const TZxgcNode* projectNode = nullptr;
    // A type 0 node without a live state in this version is passed over in favour of a later one
    // that has it.
    for (const auto& node : project.FZxgcNodes)
      if (node->FTypes == 0 && node->FDeleteState == 0 && LiveState(project, node->FId, auditVersion, 0)) {
        projectNode = node.get();
        break;
      }
    if (projectNode)
      for (const auto& node : project.FZxgcNodes) {
        if (node->FParentId != projectNode->FId || (node->FTypes != 1 && node->FTypes != 2) || node->FDeleteState != 0)
          continue;
        if (const TZxgcState* state = LiveState(project, node->FId, auditVersion, -1))
          AddStored(project, *state, index, sum, decimals);
      }
    answer = SumText(sum, decimals);
  } else if (name.startsWith(QStringLiteral("招_")) || name == QStringLiteral("工程定额测定费费率") ||
             name == QStringLiteral("税金规定费率")) {
    const TZxgcState* state = ProjectState(project, auditVersion);
    if (!state) return QString();
    const QString stored = state->GetSysVarByIndex(index);
    // The mark in variable 0 decides for the whole group, not the mark of the requested variable
    // itself.
    answer = state->GetSysVarByIndex(0) == kSummed
                 ? OtherItemValue(project, state->FId, auditVersion, projectOtherItems, name, stored)
                 : stored;
  } else {
    // Runs over the type 2 states wherever they hang in the tree, so a unit below a single project
    // is counted directly and no "&" is followed.
    for (const auto& state : project.FZxgcStates)
      if (state->FAuditVersion == auditVersion && state->FTypes == 2 && state->FDeleteState == 0)
        SumWithDecimals(sum, decimals, TextToNumber(state->GetSysVarByIndex(index)));
    answer = SumText(sum, decimals);
  }
  // The mark is internal and must not reach a caller as a value.
  if (answer == kSummed) return QString();
  // 0x2030 is the per mille sign; both kinds of rate become plain numbers if the caller asked for
  // that.
  if (percent && (answer.endsWith(QLatin1Char('%')) || answer.endsWith(QChar(0x2030)))) {
    double value = 0;
    PercentageToNumber(answer, value);
    return ShortestText(value);
  }
  return answer;
}

// Needs the state's owner link to reach the project; without it the answer is empty. Zero counts
// as nothing stored outside type 0, for a stored value as well as for a sum.
QString StateVariable(const HeadlessGrid* projectOtherItems, const TZxgcState& state, const QString& name) {
  const int index = SysVarIndex(name);
  if (index < 0 || !state.FOwner) return QString();
  const TProjectRec& project = *state.FOwner;
  if (state.FTypes == 0) return ProjectVariable(projectOtherItems, project, true, name, state.FAuditVersion);
  const QString value = state.GetSysVarByIndex(index);
  // Returned as stored, before the zero test below: a unit of measure is text and would not pass
  // as a number.
  if (name == QStringLiteral("工程规模单位") || name == QStringLiteral("单方造价"))
    return value == kSummed ? QString() : value;
  if (value != kSummed) return TextToNumber(value) == 0 ? QString() : value;
  if (state.FTypes != 1) return QString();
  double sum = 0;
  int decimals = -1;
  ChildSum(project, state.FId, state.FAuditVersion, index, sum, decimals);
  return sum == 0 ? QString() : SumText(sum, decimals);
}

// Picks between two kinds of day-work row by the state's mode. A mode text containing "投标" or "结算"
// needs a row whose text has one of these words, so it skips "计日工" and takes "计日工(投标)"; other
// modes, or a missing state, take the unmarked row. The last grid row is not searched.
int DayWorkRow(const TProjectRec& project, int nodeId, int auditVersion, const HeadlessGrid& otherItems) {
  const TZxgcState* state = LiveState(project, nodeId, auditVersion, -1);
  const QString mode = state ? state->GetWinVar(1) : QString();
  const bool tender = mode.contains(QStringLiteral("投标")) || mode.contains(QStringLiteral("结算"));
  for (int row = otherItems.FixedRows; row < otherItems.RowCount() - 1; ++row) {
    const QString text = CellText(otherItems, row, 3, 0);
    if (!text.contains(QStringLiteral("零星工作")) && !text.contains(QStringLiteral("计日工"))) continue;
    const bool marked = text.contains(QStringLiteral("投标")) || text.contains(QStringLiteral("结算"));
    if (marked == tender) return row;
  }
  return -1;
}

// The stem selects a family of names and the item is tested against that family; the two arguments
// are not interchangeable. Stems outside the families match nothing.
bool FeeNamesMatch(const QString& stem, const QString& item) {
  if (stem.isEmpty() || item.isEmpty()) return false;
  const auto starts = [&](const char* text) { return item.startsWith(QString::fromUtf8(text)); };
  const auto contains = [&](const char* text) { return item.contains(QString::fromUtf8(text)); };
  if (stem.contains(QStringLiteral("预留金")) || stem.contains(QStringLiteral("暂列金额")))
    return starts("预留金") || starts("暂列金额");
  if (stem.contains(QStringLiteral("材料购置费"))) return starts("材料购置费");
  if (stem.contains(QStringLiteral("零星工作")) || stem.contains(QStringLiteral("计日工")) ||
      stem.contains(QStringLiteral("零星项目")))
    return contains("零星工作") || contains("零星项目") || item == QStringLiteral("计日工");
  if (stem.contains(QStringLiteral("总承包服务费"))) return starts("总承包服务费");
  // Compared whole, because "专业工程暂估价" contains this stem and has its own rule below. Testing the
  // item's start keeps the two apart as well.
  if (stem == QStringLiteral("暂估价")) return starts("暂估价");
  if (stem == QStringLiteral("专业工程暂估价")) return starts("专业工程暂估价") || starts("专业工程结算价");
  if (stem == QStringLiteral("创优质工程奖补偿奖励费")) return contains("创优质工程奖补偿奖励费") || contains("优质工程奖励");
  if (stem == QStringLiteral("税前工程造价") || stem == QStringLiteral("销项增值税额") || stem == QStringLiteral("进项税额"))
    return item.contains(stem);
  return false;
}

// The whole name has to agree, so a variant spelling falls to 0.
int TaxationMode(const QString& name) {
  if (name == QStringLiteral("13规范清单计价(15定额)简易计税")) return -1;
  if (name == QStringLiteral("13规范清单计价(15定额)增值税") || name == QStringLiteral("13规范清单计价(15定额)一般计税")) return 1;
  return 0;
}

// Lengths are added up to find the start: in "1,3;2,4.abcdefg" field 2 starts at 3 and reads
// "defg".
QString PackedSubField(int id, const QString& text) {
  // The first dot ends the directory; later dots belong to the payload.
  const qsizetype dot = text.indexOf(QLatin1Char('.'));
  if (dot < 0) return QString();
  const QString payload = text.mid(dot + 1);
  qsizetype start = 0;
  for (const QString& pair : text.left(dot).split(QLatin1Char(';'))) {
    const QStringList parts = pair.split(QLatin1Char(','));
    bool idOk = false;
    bool lengthOk = false;
    const int pairId = parts.value(0).toInt(&idOk);
    const int length = parts.value(1).toInt(&lengthOk);
    // A damaged pair ends the search, but one behind the wanted id goes unnoticed because the loop
    // has already returned.
    if (parts.size() != 2 || !idOk || !lengthOk || length < 0) return QString();
    if (pairId == id) return payload.mid(start, length);
    start += length;
  }
  return QString();
}

QString TrimBlanks(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first).unicode() <= 0x20) ++first;
  while (last > first && text.at(last - 1).unicode() <= 0x20) --last;
  return first == 0 && last == text.size() ? text : text.mid(first, last - first);
}

// "A B C" splits into "A B" and "C".
void SplitAtLastBlank(const QString& text, QString& before, QString& after) {
  const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
  // Without a blank, or with the only one in front, the text is passed on whole and untrimmed.
  if (blank <= 0) {
    before = text;
    after.clear();
    return;
  }
  before = text.left(blank).trimmed();
  after = text.mid(blank + 1).trimmed();
  // Happens when only blanks precede the last word; the word then moves to the first part, so that
  // part is not left empty.
  if (before.isEmpty()) {
    before = after;
    after.clear();
  }
}

}  // namespace qvjsjk
