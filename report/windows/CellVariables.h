#pragma once
// The variables of the cell dialog's data tab, from the designer's folder: the fields of the
// template's data source (its section of "PrintDataSource.Ini"), or the project-setting items of
// GCSZ/repini.ini beside that folder for a source named "工程设置", then the system variables and
// the automatic number.
#include <QString>

#include "report/formula/CellExpressionBuilder.h"

class QWidget;

namespace report {

// dataSource: the template's text (name, "€", position). Throws rtl::ConvertError for a
// project-setting item whose "type" is no integer.
TCellVariables LoadVariables(const QString& designerFolder, const QString& dataSource, QWidget* parent);
// Appends the project-setting items; a missing repini.ini is said ("系统文件丢失，请修复系统") and
// adds nothing, as does a file without the item count.
void LoadSettingItems(const QString& designerFolder, TCellVariables& variables, QWidget* parent);

}  // namespace report
