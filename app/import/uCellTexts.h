#pragma once
// Cell texts of pricing-project grids: compilation notes in rich text, the older "|"-separated
// programme text, packed bill-type texts, the JSON rows of the stored grid copy and the quantity
// and amount of a resource row.
#include <QMap>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

// The plain text of a rich-text cell; empty when the text names no rich text or is unreadable.
QString RtfToPlainText(const QString& text);

// Rows of an older "|"-separated grid text by row number (from 1), each the list of its cell
// texts; rows whose second cell is empty are dropped. Throws rtl::ConvertError when a number
// field holds no number or the text ends inside a field.
void ParsePipeRecords(const QString& text, QMap<int, QStringList>& records);

// The note, number and second text of a packed bill-type cell (mode 0, grid kind 2 only).
struct PackedCell {
  QString First;
  int Number = -1;
  QString Second = QStringLiteral("0");
};
PackedCell PackedCellInfo(int gridKind, int mode, const QString& packed);

// The Text of the row's item named by the column number; empty when it is missing. item receives
// the item found, or nullptr.
QString JsonCellText(const nlohmann::ordered_json& row, int column, const nlohmann::ordered_json** item = nullptr);

// The quantity with its factor texts applied: A the quantity, B, C, D after the factors 2-4.
struct QuantityValues {
  double A = 0;
  double B = 0;
  double C = 0;
  double D = 0;
};
QuantityValues ApplyQuantityFactors(const QString& quantity, const QString& f1, const QString& f2, const QString& f3,
                                    const QString& f4, const QString& typeText);
// The amount of a resource row below a quota row of the stored grid: its quantity per unit times
// the quota quantity that fits its kind. The code does not change the result.
double ResourceRowAmount(const nlohmann::ordered_json& row, const nlohmann::ordered_json& resourceRow,
                         const QString& code, double quantity);
