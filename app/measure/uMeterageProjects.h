#pragma once
// Extra projects of a contract's measurement (合同外 kind 3, 其他 kind 4) and the project trees of
// such projects (单项 2, 单位 3), built by hand. Each routine asks the user what it needs through
// the program's input and message boxes and writes the project database; the window refreshes its
// views afterwards. Errors are logged and shown under the window's routine names.
#include <QString>

namespace measure {

// A navigation row as the routines need it.
struct TNavNode {
  QString guid, parent, contract, name;
  int proType = -1;
};
TNavNode ReadNavNode(const QString& guid);

// A name of a child of the group (any letter case) other than the row `except`.
bool ProjectNameTaken(const QString& group, const QString& name, const QString& except = QString());

// From an add entry (300 or 400) or a group: a new project under the entry's group with the name
// typed. The new project's key, empty when cancelled, refused (the name in use) or failed.
QString AddExtraProject(const TNavNode& entry);
// "编辑": a new name for the project. True when it was stored.
bool RenameExtraProject(const TNavNode& project);
// "删除": the project and everything below it, after the question. True when deleted.
bool DeleteExtraProject(const TNavNode& project);

// The next top-level DataID of the project trees: the largest eight-digit one of the table, deleted
// rows included, plus one, as eight digits.
QString NextTopDataID();

// A project-tree row as the routines need it.
struct TTreeRow {
  QString guid, guidc, guidd, dataID, name;
  int leve = 0, sonCount = 0;
  bool exists() const { return !guid.isEmpty(); }
};
TTreeRow ReadTreeRow(const QString& guid);

// The entries the tree menu offers on the row (an empty row: none selected).
struct TTreeMenu {
  bool siblingSingle = false, siblingUnit = false, childSingle = false, childUnit = false, edit = false, remove = false;
};
TTreeMenu TreeMenuFor(const TTreeRow& current);

// A new node of the node's project tree, a sibling or a child of the current row, of kind 2
// (single project) or 3 (unit project), named by the user. Its GUIDC, empty when cancelled; an
// error ("未找到父节点" for a sibling whose parent is gone) is shown and gives empty too.
QString AddTree(const QString& node, const TTreeRow& current, bool child, int kind);
bool RenameTreeNode(const TTreeRow& current);
// After the question: the row deleted and, for a unit project or a row with children, everything
// below it. True when deleted.
bool DeleteTreeNode(const TTreeRow& current);

}  // namespace measure
