#pragma once
// What the report centre does to its template files and group folders on the current page:
// groups created and deleted, the default group, templates imported, exported, renamed, deleted,
// copied and moved between the groups of a module, and the designer started on one.
#include <QString>

class QWidget;

void CreateReportGroup(int module);
void DeleteReportGroup(int module);
void SetDefaultReportGroup(int module);
void ImportReportTemplate(int module, QWidget* parent = nullptr);
void ExportReportTemplate(int module, QWidget* parent = nullptr);
void RenameReportTemplate(int module);
void DeleteReportTemplate(int module);
// To a group of the module: the focused report or every ticked one. A copy replaces the target
// and a failed copy throws (the rest is not copied); a move never replaces and fails silently.
void CopyReportTemplates(int module, const QString& group, bool checked);
void MoveReportTemplates(int module, const QString& group, bool checked);
// "修改当前报表": the designer on the focused template, with its path as the one argument.
void EditReportTemplate(int module);
