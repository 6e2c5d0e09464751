#pragma once
// Opening the working database of a project and loading its project-wide settings.
#include <functional>

// Work of modules that are built later and belongs to every opening of a project. Each step is
// empty until its module installs it; an empty step is skipped, nothing is done in its place.
struct TProjectOpeningSteps {
  // Creates the fee-formula variables of the project and opens them. Errors fail the opening.
  std::function<void()> OpenFeeFormulaVariables;
  // Removes the exchange tasks of the budget program whose time is over.
  std::function<void()> PurgeExpiredExchangeTasks;
  // Runs the repair stages still due for the project database.
  std::function<void()> StartRepair;
};
// Returns the steps installed before.
TProjectOpeningSteps SetProjectOpeningSteps(TProjectOpeningSteps steps);

// Opens NormalizeFolder(ProjectCacheDir) + "Contact.db" as the project database (ProjectWorkDir :=
// ProjectCacheDir) and loads the project: its version row (a database of a newer program is
// refused, "工程文件打开失败！" kind 4, by comparing the versions part by part as numbers), the
// upgrade scripts of AppDir + "Data/" (a failing data script is rolled back and logged, the opening
// goes on; a failing schema script fails it), the password (asked through ShowProjectPassword with
// kind 3), SetBase, the date format, SetRadix (3, 2, 2, 2 without a row), SystemConfigQuery and the
// opening steps. `step` is called after the upgrade scripts, the number formats, the switches and
// the last steps. False when the project is not opened: a missing database (logged), a refusal, or
// an error (logged and shown, kind 3); the connection is then closed again.
bool LoadAPPDefInfoChipA(const std::function<void()>& step = {});
