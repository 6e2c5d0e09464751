#pragma once
// Small common tools: trace lines, safe conversions of field and cell values, column lists, the
// user manual and two choice boxes.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>

#include "platform/rtl/Numbers.h"

namespace db {
class Connection;
}

// A trace line for developers on the debug output.
void DebugOutput(const QString& text);
// A trace line with the current time; the recalculations mark their stages with it.
void LogRunTime(const QString& text);

// These never throw: a null or unconvertible value gives 0 or an empty text.
int VarToIntDef(const QVariant& value);
double VarToFloatSafe(const QVariant& value);
QString VarToFloatText(const QVariant& value);
QString VarToStrSafe(const QVariant& value);

// Maps an excluded column to the item that stands for it; an empty result drops the column.
using ColumnMapper = std::function<QString(const QString& column)>;

// The select list of a table's columns: each column as prefix + name ("a." for prefix "a"),
// except that an excluded column (ignoring case) is replaced by the mapper's item when a
// mapper is given; items joined by ",".
QString BuildColumnList(const QStringList& columns, const QString& prefix,
                        const QStringList& excluded, const ColumnMapper& mapper);

// BuildColumnList over the columns of a table of the database, in table order.
void BuildTableColumnList(db::Connection& connection, const QString& table, const QString& prefix,
                          const QStringList& excluded, QString& list, const ColumnMapper& mapper);

// Opens the user manual with the desktop's default program. The manual is shipped readable, so
// nothing is deciphered first. The topic is a page of the compiled help of old; the desktop's
// opener takes no place inside a file, so it is not passed on. A missing file gives
// "帮助文件不存在" (kind 4). False when the file is missing or the opener could not be started.
bool ShowHelpTopic(const QString& helpFile, const QString& topic);

// The copy-or-replace window (installed by the window itself): shows the page (0 same-named file,
// 1 differing ledger fees) with the text and gives the option chosen.
using TCopyOrReplaceHook = std::function<int(const QString& text, int page)>;
// Returns the hook installed before; an empty hook removes it.
TCopyOrReplaceHook SetCopyOrReplaceHook(TCopyOrReplaceHook hook);
// The window's result (page 1: 0 自动匹配, 1 覆盖导入, 3 关闭; closed otherwise 0). With no window
// installed the request is logged and answered 3, so the caller stops rather than overwriting
// anything unasked.
int AskCopyOrReplace(const QString& text, int page);

// The message window with the caller's buttons, left to right, its warning picture, the caption
// and the text, and no "下次不再显示". Result: the index of the button pressed, -1 when the box
// was closed otherwise.
using TChoiceBoxHook =
    std::function<int(const QString& caption, const QString& text, const QStringList& buttons)>;
TChoiceBoxHook SetChoiceBoxHook(TChoiceBoxHook hook);
// "删除" 0, "保留" 1, "取消" 2 for the format filled with the arguments (rtl::Format). Escape,
// closing the box and having no box to show count as "取消".
int AskDeleteOrKeep(const QString& format, std::initializer_list<rtl::FormatArg> arguments = {});
