/*
 * Cuts an upgrade script into statements and runs those due by the date marks between them.
 * ReadScriptText decodes the file, SplitScript cuts it at the semicolons that end a statement, and
 * RunScriptStatements hands the due pieces to a callback. RunSchemaStatement and RunDataStatement
 * carry out one statement: ALTER TABLE is compared with the columns the table has, and IF NOT
 * EXISTS blocks, which SQLite does not know, become a query and a write. The parsers search an
 * upper-case copy and cut the original at the same positions. No transaction is opened here;
 * grouping the statements is up to the caller.
 */
#include "platform/db/UpgradeScript.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/rtl/Gbk.h"

#include <sqlite3.h>

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <stdexcept>

namespace db {

namespace {

// Upper case letter by letter, so that positions match the text as written.
QString UpperSameLength(const QString& text) {
  // QString::toUpper may lengthen a text (ß becomes SS), which would shift the positions after it.
  QString upper = text;
  for (QChar& c : upper) c = c.toUpper();
  return upper;
}

// Position of a keyword standing as a word of its own, from a position on; -1 when absent.
qsizetype FindWord(const QString& upper, const QString& word, qsizetype from = 0) {
  // The pattern is in capitals, so the text must come from UpperSameLength. ADD is not found in
  // ADDRESS or OLD_ADD, as letters, digits and the underscore count as part of a word.
  const QRegularExpression re(QStringLiteral("(?<![A-Z0-9_])%1(?![A-Z0-9_])").arg(QRegularExpression::escape(word)));
  const auto match = re.match(upper, from);
  return match.hasMatch() ? match.capturedStart() : -1;
}

// A name as written, without its quotes ("a""b" -> a"b, [x] -> x).
QString Unquoted(const QString& name) {
  const QString t = name.trimmed();
  if (t.size() >= 2) {
    const QChar open = t.front();
    const QChar close = open == u'[' ? QChar(u']') : open;
    if ((open == u'"' || open == u'`' || open == u'\'' || open == u'[') && t.back() == close) {
      QString inner = t.mid(1, t.size() - 2);
      if (open != u'[') inner.replace(QString(2, close), QString(close));
      return inner;
    }
  }
  return t;
}

// Length of the name at the start of a text: quoted (quotes doubled inside) or up to a blank or "(".
qsizetype LeadingNameLength(const QString& text) {
  if (text.isEmpty()) return 0;
  const QChar open = text.front();
  if (open == u'"' || open == u'`' || open == u'\'' || open == u'[') {
    const QChar close = open == u'[' ? QChar(u']') : open;
    for (qsizetype i = 1; i < text.size(); ++i) {
      if (text[i] != close) continue;
      // A doubled quote belongs to the name: for "a""b" INTEGER the pair at 2 and 3 is skipped and
      // the result is 6. Brackets have no such doubling.
      if (close != u']' && i + 1 < text.size() && text[i + 1] == close) {
        ++i;
        continue;
      }
      return i + 1;
    }
    return text.size();
  }
  qsizetype i = 0;
  while (i < text.size() && !text[i].isSpace() && text[i] != u'(') ++i;
  return i;
}

// The column name and its definition after "ADD"/"ALTER"/"DROP" (an optional COLUMN skipped).
void SplitColumnDefinition(const QString& rest, QString& column, QString& definition) {
  QString text = rest.trimmed();
  const qsizetype first = LeadingNameLength(text);
  if (UpperSameLength(text.left(first)) == QLatin1String("COLUMN") && first < text.size())
    text = text.mid(first).trimmed();
  const qsizetype length = LeadingNameLength(text);
  column = Unquoted(text.left(length));
  definition = text.mid(length).trimmed();
}

// Gives 1 to 5 by place in the list, or 0 when none of the words occurs. The word that comes first
// in the text decides, so VARCHAR(20) DEFAULT 'TEXT' gives 2.
int FieldTypeOf(const QString& definition) {
  static const QStringList types = {QStringLiteral("INTEGER"), QStringLiteral("VARCHAR"), QStringLiteral("REAL"),
                                    QStringLiteral("BLOB"), QStringLiteral("TEXT")};
  const QString upper = UpperSameLength(definition);
  int best = 0;
  qsizetype bestAt = -1;
  for (int i = 0; i < types.size(); ++i) {
    const qsizetype at = FindWord(upper, types[i]);
    if (at >= 0 && (bestAt < 0 || at < bestAt)) {
      best = i + 1;
      bestAt = at;
    }
  }
  return best;
}

// The list items of a CREATE TABLE text between its outer parentheses, split at the commas of
// that level; prefix and suffix are the text around them.
bool SplitCreateTable(const QString& sql, QString& prefix, QStringList& items, QString& suffix) {
  QChar quote;
  int depth = 0;
  qsizetype open = -1;
  qsizetype itemStart = 0;
  items.clear();
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == u'"' || c == u'\'' || c == u'`') {
      quote = c;
    } else if (c == u'[') {
      quote = QChar(u']');
    } else if (c == u'(') {
      // For CREATE TABLE t (a INTEGER, b DECIMAL(8,2)) the items are "a INTEGER" and " b
      // DECIMAL(8,2)": the comma in (8,2) is met at depth 2 and does not split.
      if (depth++ == 0) {
        open = i;
        itemStart = i + 1;
      }
    } else if (c == u')') {
      // The first return to depth 0 ends the list; what follows, such as WITHOUT ROWID, becomes
      // the suffix.
      if (--depth == 0) {
        items << sql.mid(itemStart, i - itemStart);
        prefix = sql.left(open);
        suffix = sql.mid(i + 1);
        return true;
      }
    } else if (c == u',' && depth == 1) {
      items << sql.mid(itemStart, i - itemStart);
      itemStart = i + 1;
    }
  }
  return false;
}

bool IsTableConstraint(const QString& item) {
  static const QRegularExpression re(QStringLiteral("^(CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(item.trimmed()).hasMatch();
}

// The quoted name of a table of the database; throws DbError "no such table" otherwise.
QString CheckedTableName(Connection& connection, const QString& table) {
  const QString name = table.trimmed();
  if (name.isEmpty() || !connection.TableExists(name)) throw DbError(QStringLiteral("no such table: %1").arg(table));
  return QuoteIdentifier(name);
}

// Tabs removed and each line break one blank, as the scripts were always read.
QString FlatPiece(QString piece) {
  piece.remove(QLatin1Char('\t'));
  // The pair goes first, or a Windows line break would become two blanks.
  piece.replace(QLatin1String("\r\n"), QLatin1String(" "));
  piece.replace(QLatin1Char('\r'), QLatin1Char(' '));
  piece.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return piece;
}

}  // namespace

QString ReadScriptText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = file.readAll();
  // Stateless makes a sequence cut off at the end of the file an error too. One invalid sequence
  // is enough for the whole file to be read as GBK instead.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  return utf8.hasError() ? rtl::FromGbk(bytes) : text;
}

QStringList SplitScript(const QString& text) {
  QString body = text;
  if (body.startsWith(QChar(0xFEFF))) body.remove(0, 1);
  QStringList pieces;
  qsizetype start = 0;
  bool mark = false;
  bool markKnown = false;
  for (qsizetype i = 0; i < body.size(); ++i) {
    if (!markKnown) {
      if (body[i].isSpace()) continue;
      const QStringView rest = QStringView(body).mid(i);
      // A mark is a comment to SQLite, which would not see the semicolon closing it; a mark
      // therefore ends at the next semicolon, whatever stands between.
      mark = rest.startsWith(QLatin1String("--")) || rest.startsWith(QLatin1String("/*"));
      markKnown = true;
    }
    if (body[i] != u';') continue;
    if (!mark) {
      // SQLite's own reading of where a statement ends: quotes, comments and trigger bodies.
      const QByteArray candidate = QStringView(body).mid(start, i - start + 1).toUtf8();
      // In Values('a;b'); the first semicolon leaves an open quote, so the scan goes on and the
      // piece ends at the second.
      if (!sqlite3_complete(candidate.constData())) continue;
    }
    pieces << FlatPiece(body.mid(start, i - start));
    start = i + 1;
    markKnown = false;
  }
  pieces << FlatPiece(body.mid(start));
  return pieces;
}

bool IsScriptDateLine(const QString& text) {
  const QString t = text.trimmed();
  return t.startsWith(QLatin1String("--")) || t.startsWith(QLatin1String("/*"));
}

// Takes year-month-day with an optional time, so 2020-1-5 8:30 is 5 January 2020, 08:30:00. A
// blank text stands for midnight of blankDate; other text throws.
QDateTime ParseScriptDate(const QString& text, const QDate& blankDate) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QDateTime(blankDate, QTime(0, 0));
  static const QRegularExpression re(
      QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?)?$"));
  const auto m = re.match(t);
  if (m.hasMatch()) {
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Missing seconds convert to 0. The fraction is filled up on the right, so .5 is 500
    // milliseconds and not 5.
    const QTime time = m.captured(4).isEmpty()
                           ? QTime(0, 0)
                           : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                                   m.captured(7).isEmpty() ? 0 : m.captured(7).leftJustified(3, u'0').toInt());
    if (date.isValid() && time.isValid()) return QDateTime(date, time);
  }
  throw std::invalid_argument("'" + t.toStdString() + "' is not a valid date and time");
}

// Recognises adding, altering and dropping a column as ChangeType 1, 2 and 3. ALTER TABLE Item ADD
// COLUMN Age INTEGER DEFAULT 0 gives table Item, type 1, field Age, definition INTEGER DEFAULT 0
// and FieldType 1. A plain RENAME TO returns false, and RunSchemaStatement then runs it as
// written.
bool ParseAlterStatement(const QString& statement, FTableField& change) {
  change = FTableField();
  QString text = statement.trimmed();
  QString upper = UpperSameLength(text);
  if (FindWord(upper, QStringLiteral("ALTER")) != 0) return false;
  text = text.mid(5).trimmed();
  upper = UpperSameLength(text);
  if (FindWord(upper, QStringLiteral("TABLE")) != 0) return false;
  text = text.mid(5).trimmed();
  upper = UpperSameLength(text);

  // The table name comes first, so the keyword is searched after it.
  const qsizetype nameLength = LeadingNameLength(text);
  static const QStringList keywords = {QStringLiteral("ADD"), QStringLiteral("ALTER"), QStringLiteral("DROP")};
  for (int kind = 0; kind < keywords.size(); ++kind) {
    const qsizetype at = FindWord(upper, keywords[kind], nameLength);
    if (at < 0) continue;
    change.TableName = Unquoted(text.left(at));
    change.ChangeType = kind + 1;
    QString definition;
    SplitColumnDefinition(text.mid(at + keywords[kind].size()), change.FieldName, definition);
    if (change.ChangeType != 3) {
      change.AlterFieldStr = definition;
      change.FieldType = FieldTypeOf(definition);
    }
    return !change.TableName.isEmpty() && !change.FieldName.isEmpty();
  }
  return false;
}

// Splits IF NOT EXISTS (condition) BEGIN ... END, with an optional ELSE BEGIN ... END, into the
// three texts of rec. On false, rec may be partly filled.
bool ParseIfNotExists(const QString& statement, FInsertRec& rec) {
  rec = FInsertRec();
  const QString text = statement.trimmed();
  const QString upper = UpperSameLength(text);
  static const QRegularExpression head(QStringLiteral("^IF\\s+NOT\\s+EXISTS\\s*\\("));
  const auto m = head.match(upper);
  if (!m.hasMatch()) return false;
  const qsizetype conditionStart = m.capturedEnd();
  // The parenthesis that closes the condition: nested ones and quoted texts are passed over.
  qsizetype conditionEnd = -1;
  // The head pattern has already taken the opening parenthesis. For (Select max(a) From t) the
  // depth goes 1, 2, 1, 0, and the 0 ends the condition.
  int depth = 1;
  QChar quote;
  for (qsizetype i = conditionStart; i < text.size() && conditionEnd < 0; ++i) {
    const QChar c = text[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')' && --depth == 0) {
      conditionEnd = i;
    }
  }
  if (conditionEnd < 0) return false;
  rec.IfSQL = text.mid(conditionStart, conditionEnd - conditionStart).trimmed();

  const qsizetype begin = FindWord(upper, QStringLiteral("BEGIN"), conditionEnd + 1);
  if (begin < 0) return false;
  const qsizetype end = FindWord(upper, QStringLiteral("END"), begin + 5);
  if (end < 0) return false;
  rec.InsertSQL = text.mid(begin + 5, end - begin - 5).trimmed();

  const qsizetype elsePos = FindWord(upper, QStringLiteral("ELSE"), end + 3);
  if (elsePos >= 0) {
    const qsizetype elseBegin = FindWord(upper, QStringLiteral("BEGIN"), elsePos + 4);
    const qsizetype elseEnd = elseBegin < 0 ? -1 : FindWord(upper, QStringLiteral("END"), elseBegin + 5);
    // An ELSE without a complete block rejects the statement as a whole rather than dropping that
    // branch.
    if (elseEnd < 0) return false;
    rec.UpdateSQL = text.mid(elseBegin + 5, elseEnd - elseBegin - 5).trimmed();
  }
  return !rec.IfSQL.isEmpty() && !rec.InsertSQL.isEmpty();
}

QString TableColumn(Connection& connection, const QString& table, const QString& column) {
  for (const QString& name : connection.ColumnNames(table))
    if (name.compare(column, Qt::CaseInsensitive) == 0) return name;
  return QString();
}

// Changes a column's definition by copying the table, as SQLite's ALTER TABLE cannot change a
// column's type. The order matters: indexes, triggers and the sequence value are read first
// because DROP TABLE removes them, the copy is filled before the drop, and the rename needs the
// old name free. The steps are separate statements without a transaction of their own.
void RebuildTableWithColumn(Connection& conn, const QString& tableName, const QString& column, const QString& definition,
                            int index) {
  // The stored spelling is fetched because the later lookups in sqlite_master and sqlite_sequence
  // compare the name exactly.
  const QString table = conn.ScalarValue(QStringLiteral("Select name From sqlite_master Where type = 'table' And name = :n COLLATE NOCASE"),
                                         {{QStringLiteral("n"), tableName}})
                            .toString();
  if (table.isEmpty()) throw DbError(QStringLiteral("no such table: %1").arg(tableName));
  const auto info = conn.TableInfo(table);
  const ColumnInfo* target = nullptr;
  QStringList columns;
  for (const auto& c : info) {
    columns << QuoteIdentifier(c.name);
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) target = &c;
  }
  if (!target) return;  // nothing to change
  // pk is above 0 for each column of the primary key, so the parts of a composite key are left
  // alone too. This warns instead of throwing, so the script goes on.
  if (target->pk > 0) {
    qWarning().noquote() << QStringLiteral("%1.%2: the key column keeps its type").arg(table, target->name);
    return;
  }

  const QString createSql = conn.ScalarValue(QStringLiteral("Select sql From sqlite_master Where type = 'table' And name = :n"),
                                             {{QStringLiteral("n"), table}})
                                .toString();
  QString prefix, suffix;
  QStringList items;
  if (!SplitCreateTable(createSql, prefix, items, suffix))
    throw DbError(QStringLiteral("cannot read the definition of table %1").arg(table), createSql);
  for (QString& item : items) {
    const QString trimmed = item.trimmed();
    if (IsTableConstraint(trimmed)) continue;
    // The whole item is replaced, so a NOT NULL or DEFAULT of the old column lasts only if the new
    // definition repeats it.
    if (Unquoted(trimmed.left(LeadingNameLength(trimmed))).compare(target->name, Qt::CaseInsensitive) == 0)
      item = QStringLiteral("\n  ") + QuoteIdentifier(target->name) + QStringLiteral("  ") + definition;
  }

  QString temporary = QStringLiteral("_%1_Tmp_%2").arg(table).arg(index);
  while (conn.TableExists(temporary)) temporary += QLatin1Char('_');

  QStringList extras;  // indexes and triggers of the table, made again after the rename
  {
    Query query(&conn);
    // Indexes that SQLite makes for UNIQUE or PRIMARY KEY have no SQL text; they come with the new
    // table's constraints.
    query.SetSQL(QStringLiteral("Select sql From sqlite_master Where type In ('index','trigger') And tbl_name = :n "
                                "And sql Is Not Null Order By type, name"));
    query.SetParam(QStringLiteral("n"), table);
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) extras << query.Fields(0).AsString();
  }
  const bool hasSequence = conn.TableExists(QStringLiteral("sqlite_sequence"));
  const QVariant sequence =
      hasSequence ? conn.ScalarValue(QStringLiteral("Select seq From sqlite_sequence Where name = :n"), {{QStringLiteral("n"), table}})
                  : QVariant();

  const QString list = columns.join(QLatin1Char(','));
  conn.Execute(QStringLiteral("CREATE TABLE %1 (%2)%3").arg(QuoteIdentifier(temporary), items.join(QLatin1Char(',')), suffix));
  // Naming the columns on both sides pairs them by name. SQLite converts by the new column's type:
  // the text '12' going into an INTEGER column is stored as the number 12, while 'x' stays text.
  conn.Execute(QStringLiteral("Insert Into %1 (%2) Select %2 From %3").arg(QuoteIdentifier(temporary), list, QuoteIdentifier(table)));
  conn.Execute(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(table)));
  // Views and triggers of other tables name the table, not the copy: leave their text alone.
  conn.Execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
  try {
    conn.Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteIdentifier(temporary), QuoteIdentifier(table)));
  } catch (...) {
    // The setting belongs to the connection and would outlive the failure.
    conn.Execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    throw;
  }
  conn.Execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
  for (const QString& sql : extras) conn.Execute(sql);
  // The copy has counted just up to the largest key it received. With keys up to 7 and an old
  // value of 10, max(7, 10) keeps 10, so keys of deleted rows are not given out again.
  if (!sequence.isNull())
    conn.Execute(QStringLiteral("Update sqlite_sequence Set seq = max(seq, :s) Where name = :n"),
                 {{QStringLiteral("s"), sequence}, {QStringLiteral("n"), table}});
}

// SQLite refuses to drop an indexed column, so the indexes that use it go first. An index over
// several columns goes as a whole and is not made again.
void DropColumn(Connection& conn, const QString& tableName, const QString& column) {
  const QString table = CheckedTableName(conn, tableName);
  QStringList doomed;
  Query indexes(&conn);
  // Origin c marks indexes made by CREATE INDEX. Those behind UNIQUE or PRIMARY KEY cannot be
  // dropped on their own, and SQLite refuses the ALTER for such a column.
  indexes.SetSQL(QStringLiteral("Select name From pragma_index_list(:t) Where origin = 'c'"));
  indexes.SetParam(QStringLiteral("t"), Unquoted(table));
  indexes.Open();
  for (indexes.First(); !indexes.Eof(); indexes.Next()) {
    const QString index = indexes.Fields(0).AsString();
    const QVariant uses = conn.ScalarValue(QStringLiteral("Select 1 From pragma_index_info(:i) Where name = :c COLLATE NOCASE"),
                                           {{QStringLiteral("i"), index}, {QStringLiteral("c"), column}});
    if (!uses.isNull()) doomed << index;
  }
  indexes.Close();
  for (const QString& index : doomed) conn.Execute(QStringLiteral("DROP INDEX %1").arg(QuoteIdentifier(index)));
  conn.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, QuoteIdentifier(column)));
}

// Returns true when the statement itself was run, false when it was skipped or carried out another
// way. Adding a column that exists or dropping one that does not changes nothing.
bool RunSchemaStatement(Connection& connection, const QString& statement, int index,
                        const std::function<void(const FTableField&)>& beforeAdd) {
  FTableField change;
  if (UpperSameLength(statement).startsWith(QLatin1String("ALTER")) && ParseAlterStatement(statement, change)) {
    // Called for its throw: without it, a DROP on a table that does not exist could pass for a
    // column already gone.
    CheckedTableName(connection, change.TableName);
    const bool exists = !TableColumn(connection, change.TableName, change.FieldName).isEmpty();
    switch (change.ChangeType) {
      case 1:
        if (exists) return false;
        if (beforeAdd) beforeAdd(change);
        break;
      case 2:
        RebuildTableWithColumn(connection, change.TableName, change.FieldName, change.AlterFieldStr, index);
        return false;
      case 3:
        if (exists) DropColumn(connection, change.TableName, change.FieldName);
        return false;
      default:
        break;
    }
  }
  connection.Execute(statement);
  return true;
}

bool RunDataStatement(Connection& connection, const QString& statement) {
  FInsertRec rec;
  if (UpperSameLength(statement).startsWith(QLatin1String("IF NOT EXISTS")) && ParseIfNotExists(statement, rec)) {
    Query query(&connection);
    query.SetSQL(rec.IfSQL);
    query.Open();
    const bool found = !query.IsEmpty();
    query.Close();
    // Rows found mean that the NOT EXISTS test failed: the ELSE text runs if there is one. With no
    // rows the first block runs.
    if (found) {
      if (!rec.UpdateSQL.trimmed().isEmpty()) connection.Execute(rec.UpdateSQL);
    } else {
      connection.Execute(rec.InsertSQL);
    }
    return true;
  }
  connection.Execute(statement);
  return true;
}

// Runs the pieces in order; an exception from the callback or a bad date ends the run. With stored
// at 2020-03-01 00:00, the statements under --2020-03-01 are skipped, as equal counts as done, and
// those under --2020-03-02 run. Statements before the first mark run too, since skip starts false.
ScriptOutcome RunScriptStatements(const QStringList& pieces, const QDateTime& stored, const QDate& blankDate,
                                  const std::function<bool(const QString& statement, int index)>& run) {
  ScriptOutcome outcome;
  bool skip = false;
  for (int i = 0; i < pieces.size(); ++i) {
    const QString statement = pieces[i].trimmed();
    if (statement.isEmpty()) continue;
    qDebug().noquote() << QStringLiteral("Run ListStr Index: %1 Info: %2").arg(i).arg(statement);
    if (IsScriptDateLine(statement)) {
      // Set for skipped marks as well, so it ends as the last mark of the script.
      outcome.LastMark = statement.mid(2).trimmed();
      skip = ParseScriptDate(outcome.LastMark, blankDate) <= stored;
      continue;
    }
    if (skip) continue;
    if (run(statement, i)) ++outcome.Ran;
  }
  return outcome;
}

}  // namespace db
