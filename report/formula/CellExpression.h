#pragma once
// The cell value expression of a template cell, as the designer writes it and the report centre
// reads it: shown text, U+0003, a three-digit kind, U+0004, the body. A body holds variable
// references: U+0001, the name, U+0014, the reference code, U+0002.
#include <QString>

#include <optional>

namespace report {

inline constexpr QChar kReferenceStart = QChar(0x0001);
inline constexpr QChar kReferenceEnd = QChar(0x0002);
inline constexpr QChar kShownTextEnd = QChar(0x0003);
inline constexpr QChar kKindEnd = QChar(0x0004);
inline constexpr QChar kCodeSeparator = QChar(0x0014);
inline constexpr QChar kNumberStart = QChar(0x001E);

// Kinds: one reference, an arithmetic text, a joined text.
inline const QString kKindReference = QStringLiteral("000");
inline const QString kKindArithmetic = QStringLiteral("001");
inline const QString kKindJoined = QStringLiteral("002");

struct CellExpression {
  QString shown;
  QString kind;
  QString body;
};
// Nothing for a text without U+0003 (a cell without value). Without U+0004 the kind is the rest
// and the body empty.
std::optional<CellExpression> SplitCellExpression(const QString& text);

struct VariableReference {
  QString name;
  QString code;
  int kind = 0;  // the code's first three characters; 0 when they are no number
};
// A reference must begin with U+0001, end with its first U+0002 and hold U+0014.
std::optional<VariableReference> ParseVariableReference(const QString& reference);
QString MakeVariableReference(const QString& name, const QString& code);

// The number of a row: format, U+001E, start number; start + offset written into the format's
// one run of "#" with at least that many digits ("#" alone: the number). A start that is no
// whole number gives an empty text; a format whose "#" do not stand together, or that holds
// none, comes back unchanged.
QString FormatAutoNumber(const QString& text, int offset);

}  // namespace report
