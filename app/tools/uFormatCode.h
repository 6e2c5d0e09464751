#pragma once
// Document numbers built from the project's numbering patterns ("HT-%年%-%流水号%").
#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

// What the caller reports when every code a pattern can give is taken.
inline const QString kFormatCodeExists = QStringLiteral("编号已存在");

// Whether a code is already used in a table.
using FormatCodeExists = std::function<bool(const QString& table, const QString& code)>;

// The table whose codes a record kind must not repeat: 1 contracts, 4 visas and changes,
// 8 correspondence; empty for kinds that are not checked.
QString FormatCodeTable(int kind);

// The running number left-padded with "0" to the template's length; empty when it is longer.
QString MakeFormatCodePadNumber(const QString& numberText, const QString& widthTemplate);

// One code from a pattern: "%年%" (four digits when yearDigits is 4, else two), "%月%", "%日%"
// of the date and "%流水号%" as the padded number; other placeholders are dropped and an
// unclosed "%" drops the rest.
QString ExpandFormatPattern(const QString& pattern, const QString& numberText,
                            const QString& widthTemplate, int yearDigits, const QDate& date);

// Builds the next free code of a kind: the running number (raised to the lowest number when
// that is higher) is tried and increased until the table does not hold the code. Returns false
// with an empty code when no free code exists (a pattern whose code does not change with the
// number); the running number is left at the number actually used. Width, month and day digits
// are carried along for the settings editor and not used.
bool MakeFormatCode(const QString& pattern, const QString& lowestNumber,
                    const QString& widthTemplate, int& runningNumber, int width, int yearDigits,
                    int monthDigits, int dayDigits, int kind, QString& code,
                    const FormatCodeExists& exists);

// The check against a project database: any row of the table (deleted ones too) with the code.
// The code is bound as a parameter, never written into the statement.
FormatCodeExists FormatCodeExistsIn(db::Connection& connection);

// The next code of a kind (1 contracts, 4 visas and changes, 8 correspondence) from its row of
// SetFormat, read in the project transaction: running number NowNo + 1 and the code of the row's
// pattern (Code + LiuCode when FormatValue is blank) checked against the kind's table. NowNo is
// not advanced, so two calls propose the same code. A kind without a row gives running number 1
// and an empty code. False when no free code exists ("编号已存在" is shown) and when the row
// cannot be read (logged; the transaction is rolled back and the outputs are left as they were).
bool GetNextFormatNo(int kind, int& runningNumber, QString& code);

// Adds 1 to NowNo of the kind's SetFormat row, inside whatever project transaction runs. False,
// with nothing changed, when the project database cannot be reached; database errors propagate.
bool IncFormatNo(int kind);
