/*
 * Turns a numbering pattern into a document code and looks for one that is still unused.
 * GetNextFormatNo reads the settings row of a kind and passes its fields to MakeFormatCode, which
 * expands the pattern once per attempt and asks a callback whether the result is taken.
 * IncFormatNo is the separate step that stores the advance, so a proposed number stays the next
 * one until a caller runs it. Both pick the row of the kind with the lowest SID and have to keep
 * agreeing on that.
 */
#include "app/tools/uFormatCode.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/rtl/Dates.h"
#include "platform/rtl/Numbers.h"

namespace {

// A code that stops changing can never become free; the cap only guards against a checker
// that answers "taken" for ever.
constexpr int kMaxFormatCodeTries = 1000000;

// Names are compared exactly, so a misspelt one or one with a blank inside the percent signs gives
// an empty string and vanishes from the code.
QString PlaceholderValue(const QString& name, const QString& numberText,
                         const QString& widthTemplate, int yearDigits, const QDate& date) {
  if (name == QStringLiteral("年"))
    return rtl::FormatDateTime(yearDigits == 4 ? QStringLiteral("yyyy") : QStringLiteral("yy"), date);
  if (name == QStringLiteral("月")) return rtl::FormatDateTime(QStringLiteral("mm"), date);
  if (name == QStringLiteral("日")) return rtl::FormatDateTime(QStringLiteral("dd"), date);
  if (name == QStringLiteral("流水号")) return MakeFormatCodePadNumber(numberText, widthTemplate);
  return QString();
}

}  // namespace

QString FormatCodeTable(int kind) {
  switch (kind) {
    case 1: return QStringLiteral("ContractHTA");
    case 4: return QStringLiteral("ContractQZA");
    case 8: return QStringLiteral("ContractHJA");
    default: return QString();
  }
}

// Only the length of the template counts, not its characters: "7" with "999" gives "007", while
// "1000" with "999" gives an empty string instead of a cut number.
QString MakeFormatCodePadNumber(const QString& numberText, const QString& widthTemplate) {
  if (numberText.size() > widthTemplate.size()) return QString();
  return numberText.rightJustified(widthTemplate.size(), QLatin1Char('0'));
}

QString ExpandFormatPattern(const QString& pattern, const QString& numberText,
                            const QString& widthTemplate, int yearDigits, const QDate& date) {
  QString code;
  QString placeholder;
  bool inPlaceholder = false;
  for (QChar c : pattern) {
    // Each "%" flips between literal text and placeholder name, and the closing one emits the
    // value. "%%" therefore names an empty placeholder and yields nothing; a literal percent sign
    // cannot be written in a pattern.
    if (c == QLatin1Char('%')) {
      if (inPlaceholder)
        code += PlaceholderValue(placeholder, numberText, widthTemplate, yearDigits, date);
      placeholder.clear();
      inPlaceholder = !inPlaceholder;
    } else if (inPlaceholder) {
      placeholder += c;
    } else {
      code += c;
    }
  }
  return code;
}

bool MakeFormatCode(const QString& pattern, const QString& lowestNumber,
                    const QString& widthTemplate, int& runningNumber, int width, int yearDigits,
                    int monthDigits, int dayDigits, int kind, QString& code,
                    const FormatCodeExists& exists) {
  const QString table = FormatCodeTable(kind);
  const int lowest = rtl::StrToIntDef(lowestNumber.trimmed(), 0);
  QString previous;
  for (int attempt = 0; attempt < kMaxFormatCodeTries; ++attempt) {
    QString numberText;
    // The lowest number goes in as its own text, leading zeros included, and later ones as plain
    // digits. With "005" and a running number of 3 the first attempt uses "005" and sets the
    // number to 5; if that is taken, the next uses "6".
    if (lowest >= runningNumber) {
      numberText = lowestNumber;
      runningNumber = lowest;
    } else {
      numberText = QString::number(runningNumber);
    }
    const QString candidate =
        ExpandFormatPattern(pattern, numberText, widthTemplate, yearDigits, QDate::currentDate());
    // A kind without a table, or a call without a checker, accepts the first candidate unchecked.
    if (table.isEmpty() || !exists || !exists(table, candidate)) {
      code = candidate;
      return true;
    }
    // The same code twice in a row means that the number no longer influences it, as in a pattern
    // without "%流水号%", so the search ends after two checks. The attempt test is needed because
    // `previous` starts empty and would equal an empty first candidate.
    if (attempt > 0 && candidate == previous) break;
    previous = candidate;
    ++runningNumber;
  }
  code.clear();
  return false;
}

// The returned function holds the connection by reference and must not outlive it. The table name
// cannot be a bound parameter, hence the quoting; a null scalar is read as "no such row".
FormatCodeExists FormatCodeExistsIn(db::Connection& connection) {
  return [&connection](const QString& table, const QString& code) {
    const QString sql =
        QStringLiteral("Select 1 from %1 Where Code = :code").arg(db::QuoteIdentifier(table));
    return !connection.ScalarValue(sql, {{QStringLiteral("code"), code}}).isNull();
  };
}

namespace {

// The first row of the kind, as the settings editor shows it.
const QString kFormatRowSql = QStringLiteral("Select * from SetFormat Where Type=:Type Order By SID Limit 1");

}  // namespace

bool GetNextFormatNo(int kind, int& runningNumber, QString& code) {
  db::Query row;
  if (!PrepareQuery(&row)) {
    WriteLog(QStringLiteral("GetNextFormatNo"), QStringLiteral("project database not open"));
    return false;
  }
  bool owner = false;
  // Tells the handler below whether there is still a transaction to roll back.
  bool begun = false;
  bool found = false;
  int running = 1;
  QString built;
  try {
    BeginProjectTransaction(owner);
    begun = true;
    row.SetSQL(kFormatRowSql);
    row.SetParam(QStringLiteral("Type"), kind);
    row.Open();
    if (!row.IsEmpty()) {
      const auto number = [&row](const char* field) {
        return int(row.FieldByName(QString::fromLatin1(field)).AsInteger());
      };
      running = number("NowNo") + 1;
      QString pattern = row.FieldByName(QStringLiteral("FormatValue")).AsString();
      if (pattern.trimmed().isEmpty())
        pattern = row.FieldByName(QStringLiteral("Code")).AsString() +
                  row.FieldByName(QStringLiteral("LiuCode")).AsString();
      found = MakeFormatCode(pattern, row.FieldByName(QStringLiteral("NoB")).AsString(),
                             row.FieldByName(QStringLiteral("NoE")).AsString(), running,
                             number("LiuPostion"), number("YearPostion"), number("MonthPostion"),
                             number("DayPostion"), kind, built,
                             FormatCodeExistsIn(dmData().ConJS));
    } else {
      // A kind without a row counts as success, with the empty code and the number 1 set above.
      found = true;
    }
    row.Close();
    // Cleared before the commit, so that an exception from EndProjectTransaction does not make the
    // handler end the same transaction a second time.
    begun = false;
    EndProjectTransaction(owner, 0);
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("GetNextFormatNo"), QString::fromUtf8(error.what()));
    if (begun) {
      // An error in the rollback is logged here too; otherwise it would leave the function as an
      // exception instead of the false result.
      try {
        EndProjectTransaction(owner, -1);
      } catch (const std::exception& rollback) {
        WriteLog(QStringLiteral("GetNextFormatNo"), QString::fromUtf8(rollback.what()));
      }
    }
    return false;
  }
  // Outputs are written only after the transaction has ended. When all codes are taken, the caller
  // still gets the last number tried, together with an empty code.
  runningNumber = running;
  if (!found) {
    // Shown only now: no transaction is held while the box waits for the user.
    code.clear();
    ShowMessageBox(kFormatCodeExists, 4);
    return false;
  }
  code = built;
  return true;
}

// A NowNo of NULL counts as 0 and becomes 1. True means that the statement ran; for a kind without
// a row it changes nothing.
bool IncFormatNo(int kind) {
  db::Query update;
  if (!PrepareQuery(&update)) return false;
  update.SetSQL(QStringLiteral("Update SetFormat Set NowNo = IfNull(NowNo, 0) + 1 Where SID = "
                               "(Select SID from SetFormat Where Type=:Type Order By SID Limit 1)"));
  update.SetParam(QStringLiteral("Type"), kind);
  update.ExecSQL();
  return true;
}
