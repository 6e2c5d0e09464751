/*
 * Turns fee totals held in project states into XML attributes and children, and copies unit-price
 * calculation programs from grids into elements. The two summary writers differ in which element
 * and state they hand to the shared filing routine, which walks the variable names once and
 * decides for each where it goes. The program writer loads each stored snapshot into the holder's
 * scratch grid and has the row writer read it from there. Exceptions end in a false result, and
 * elements added before a failure stay in the tree.
 */
#include "interface/CostSummaries.h"

#include "interface/GridLoader.h"
#include "interface/Lookups.h"
#include "interface/RowCodes.h"
#include "interface/UnitRows.h"
#include "interface/VarNames.h"

namespace qvjsjk {

namespace {

double Stored(const TZxgcState& state, const char* name) { return TextToNumber(state.GetSysVar(U(name))); }

// One summary: each of the 140 variables filed as an attribute or an "其他费用" child.
void FileVariables(const TQvysGcglGrid& holder, pugi::xml_node summary, const TZxgcState& valueState,
                   const TZxgcState& storedState, const TProjectRec& project, bool projectLevel) {
  const bool billPricing = GetPricingMode(project) == U("清单计价");
  const int tax = TaxationMode(project.FProjectType);
  const QStringList& names = SysVarNames();
  for (const QString& name : names) {
    // Both readers are lambdas so that a value, which may need summing over children, is worked
    // out only for the branch that files it.
    const auto value = [&] { return PlainOf(StateVariable(&holder.FQtxmGrid, valueState, name)); };
    // the construction project files a few totals as stored, a single project as summed
    const auto storedOrValue = [&] {
      return projectLevel ? PlainText(TextToNumber(storedState.GetSysVar(name))) : value();
    };
    const char* attribute = nullptr;
    QString text;
    const auto file = [&](const char* a, const QString& t) {
      attribute = a;
      text = t;
    };
    // The first matching branch wins, and its extra condition matters: a name whose condition
    // fails is not dropped but ends up as an "其他费用" child. With tax above 0, for instance,
    // "销项增值税额" fills "税金合计" and "税金" becomes a child; at 0 or below it is the reverse, so the
    // attribute is filed from one source.
    if (name == U("优质工程奖励")) file("创优质工程奖补偿奖励费", storedOrValue());
    else if (name == U("费用合计")) file("工程费合计", storedOrValue());
    else if (name == U("分部分项合价") && billPricing) file("分部分项清单合计", value());
    else if (name == U("总价措施项目合价") && billPricing) file("总价措施项目合计", value());
    else if (name == U("单价措施项目合价") && billPricing) file("单价措施项目合计", value());
    else if (name == U("安全文明措施费") && billPricing) file("其中安全文明施工费合计", storedOrValue());
    else if (name == U("规费")) file("规费合计", storedOrValue());
    else if (name == U("税金") && tax <= 0) file("税金合计", value());
    else if (name == U("销项增值税额") && tax > 0) file("税金合计", value());
    else if (name == U("其他项目合价")) file("其他项目清单合计", value());
    else if (name == U("工程_专业工程暂估价") && billPricing) file("其中专业工程暂估价合计", storedOrValue());
    else if (name == U("工程_暂列金额") && billPricing) file("其中暂列金额合计", storedOrValue());
    else if (name == U("工程_计日工") && (billPricing || !projectLevel)) file("其中计日工合计", value());
    else if (name == U("工程_总承包服务费") && (billPricing || !projectLevel)) file("其中总承包服务费合计", value());
    else if (name == U("评标价") && billPricing) {
      // Computed from the stored totals rather than read under its own name: 1000 less 30, 20, 50,
      // 100 and 10 files 790.
      const double price = Stored(storedState, "费用合计") - Stored(storedState, "安全文明措施费") -
                           Stored(storedState, "规费") - Stored(storedState, "工程_专业工程暂估价") -
                           Stored(storedState, "工程_暂列金额") - Stored(storedState, "优质工程奖励");
      file("评标价", PlainText(price));
    }
    if (attribute) {
      Set(summary, attribute, text);
    } else {
      // The variable's name is kept as data here, since it has no attribute of its own.
      pugi::xml_node other = Add(summary, "其他费用");
      SetAttribute(other, U("费用名称"), name);
      Set(other, "金额", value());
    }
  }
}

}  // namespace

bool WriteProjectCostSummary(const TQvysGcglGrid& holder, pugi::xml_node root, const TProjectRec& project) {
  try {
    // Only the first live node of type 0 is filed. If its state for the node's audit id is
    // missing, the export fails; a project without such a node succeeds with nothing written.
    for (const auto& node : project.FZxgcNodes) {
      if (node->FTypes != 0 || node->FDeleteState == 1) continue;
      const TZxgcState* state = project.GetZxgcState(node->FId, node->FAuditId);
      if (!state) return false;
      FileVariables(holder, Add(root, "工程造价汇总"), *state, *state, project, true);
      return true;
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool WriteSingleCostSummary(const TQvysGcglGrid& holder, pugi::xml_node root, const TZxgcState& state,
                            const TProjectRec& project) {
  try {
    FileVariables(holder, Add(root, "单项工程造价汇总"), state, state, project, false);
    return true;
  } catch (...) {
    return false;
  }
}

bool WriteCalculationProgramRows(const HeadlessGrid& grid, pugi::xml_node program) {
  try {
    int count = 0;
    for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
      const QString variable = FT(grid, row, 1);
      if (variable.isEmpty()) continue;
      pugi::xml_node element = Add(program, "计算程序表");
      // Counts written rows, not grid rows: with a blank variable in the second of three rows, the
      // numbers are 1 and 2.
      Set(element, "序号", IntText(++count));
      Set(element, "行变量", variable);
      Set(element, "项目名称", FT(grid, row, 2));
      // The formula goes out twice, converted here and as entered in the explanation below.
      Set(element, "计算公式", ConvertFormula(FT(grid, row, 3)));
      Set(element, "计算公式说明", FT(grid, row, 3));
      Set(element, "费用类别", FeeRowCategory(grid, row, FeeRowMode::CalculationProgram));
      // The percent sign has to go before the number conversion, so "5%" is passed on as "5".
      QString rate = FT(grid, row, 4);
      rate.remove(QLatin1Char('%'));
      Set(element, "费率", NumberOrZero(rate));
      Set(element, "备注", QString());
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool WriteCalculationPrograms(TQvysGcglGrid& holder, pugi::xml_node root) {
  try {
    const HeadlessGrid& programs = holder.FZhdjFymbGrid;
    pugi::xml_node section;
    int count = 0;
    for (int row = programs.FixedRows; row < programs.RowCount(); ++row) {
      const QString name = FT(programs, row, 2);
      if (name.isEmpty()) continue;
      // Created with the first named program, so a project without any gets no empty section.
      if (!section) section = Add(root, "定额综合单价计算程序");
      pugi::xml_node program = Add(section, "综合单价计算程序文件");
      Set(program, "ID", IntText(++count));
      Set(program, "名称", name);
      Set(program, "备注", QString());
      const QString snapshot = FT(programs, row, 4);
      // A program without a snapshot keeps its heading element and simply has no rows.
      if (snapshot.isEmpty()) continue;
      ClearGrid(holder.FTmpSaveGrid);
      bool ok = false;
      // Caught here and not by the outer handler, so that the scratch grid is cleared after a
      // failed load or write too.
      try {
        LoadGridSnapshot(holder.FTmpSaveGrid, snapshot);
        ok = WriteCalculationProgramRows(holder.FTmpSaveGrid, program);
      } catch (...) {
        ok = false;
      }
      ClearGrid(holder.FTmpSaveGrid);
      if (!ok) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qvjsjk
