#pragma once
// Small routines of the module windows: popups beside an edit, the disabled look of skinned tool
// buttons, the pricing mode of a measure-fee row, spreading a tick through a tree held in a dataset,
// and giving memory back during long imports. The input box is ShowInputBox (uInputBox.h).
#include <QModelIndex>
#include <QPoint>
#include <QString>

class QAbstractItemView;
class QMenu;
class QObject;
class QRect;
class QWidget;

namespace db {
class DataSet;
class MemTable;
class Query;
}  // namespace db
namespace widgets {
class SkinToolButton;
}

// The screen point 5 pixels left of the right edge of a rectangle (screen coordinates), at its
// vertical middle: where popups beside an edit open.
QPoint PointBesideEdit(const QRect& globalRect);
void PopupMenuBesideEdit(QWidget& edit, QMenu& menu);
// The same beside a grid cell, whose in-place editor is the edit.
void PopupMenuBesideEdit(const QAbstractItemView& view, const QModelIndex& index, QMenu& menu);

// Disabled: the picture name + "不可用" (once), caption RGB 170, 183, 198, the button disabled.
// Enabled: the name without "不可用", a black caption, the button enabled.
void SetSkinToolButtonDisabled(widgets::SkinToolButton& button, bool disabled);
// Every disabled skinned tool button below the component, at any depth, gets the disabled look.
void GreyDisabledToolButtons(QObject& component);

// How the current measure-fee row of a side is priced: side 1 the submitted figures (fields "SS..."),
// 2 the approved ones ("SD..."), 0 the row's own (no prefix; only AQWMSGF_Reckon, GCL, Unit, ZHDJ
// and ZHHJ). Mode 0 by formula: the flags 1, GCL "定额人工费合价*费率", Unit "<费率>"; any other
// mode by hand: the flags 0, GCL and Unit empty. keepFormula writes the formula in either mode. The
// price, total and composite figures are emptied. Fields the dataset lacks are skipped; the row is
// posted.
void SetMeasureFeeCalcMode(db::DataSet& dataSet, int side, int mode, bool keepFormula);

// Spreading IsSel through a tree of rows (keyField the row key, parentField the parent's key) over
// all rows of the dataset, whatever its filter. Mode 1: IsSel := value on every descendant of the
// key. Mode 2 (value unused): from the row whose key it is upwards, each row's IsSel becomes 1 when
// one of its children is ticked, else 0. Every change is posted; afterwards the dataset has its
// filter and current row back. A loop in the parent links ends the walk.
void PropagateIsSel(db::DataSet& dataSet, const QString& key, const QString& keyField, const QString& parentField,
                    int value, int mode);
void PropagateIsSelInMemTable(db::MemTable& table, const QString& key, const QString& keyField,
                              const QString& parentField, int value, int mode);
void PropagateIsSelInQuery(db::Query& query, const QString& key, const QString& keyField, const QString& parentField,
                           int value, int mode);
// The argument order of the windows that pass the mode first and the parent field last.
void PropagateIsSelInMemTable(db::MemTable& table, const QString& key, const QString& keyField, int mode, int value,
                              const QString& parentField);
void PropagateIsSelInQuery(db::Query& query, const QString& key, const QString& keyField, int mode, int value,
                           const QString& parentField);

// Returns freed heap memory to the system and lets pending events run; called between the stages of
// long imports.
void TrimProcessMemory();
