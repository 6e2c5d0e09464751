/*
 * Fetches short texts from a project's stored data: key/value members on disk, a packed variable
 * and the rows of an information grid; it also brings typed dates into one form. The two grid
 * lookups share one row search, and both attempts at a date share one strict parser. A text that
 * isn't found comes back empty, so only HasItem can tell a missing grid row from one with a blank
 * value.
 */
#include "interface/Lookups.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include "interface/FeeVariables.h"
#include "interface/GridBuild.h"
#include "platform/gcfx/Stream.h"

namespace qvjsjk {

namespace {

constexpr int kKeyValueHeaderBytes = 20;
const QString kKeyValueHeader = QStringLiteral("SCJYZX468");
const QString kDedicatedNameVar = QStringLiteral("专用工程名称");
constexpr QChar kPackedMark = QChar(0x7f);

// Joins byte pairs, low byte first, into at most ten characters and stops at the first zero unit.
// It indexes without a check, so the caller must make sure that 20 bytes are there.
QString HeaderText(const QByteArray& bytes) {
  QString header;
  for (int i = 0; i + 1 < kKeyValueHeaderBytes; i += 2) {
    const char16_t unit = char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
    if (unit == 0) break;
    header += QChar(unit);
  }
  return header;
}

// Takes exactly three numeric parts. A year of one or two digits gets 2000 added: "24-3-5" becomes
// 2024-03-05. An impossible day such as 2023-2-30 gets past the checks here and comes out as an
// invalid QDate.
QDate DateOf(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('-'));
  if (parts.size() != 3) return QDate();
  bool okYear = false;
  bool okMonth = false;
  bool okDay = false;
  int year = parts[0].toInt(&okYear);
  const int month = parts[1].toInt(&okMonth);
  const int day = parts[2].toInt(&okDay);
  if (!okYear || !okMonth || !okDay || parts[0].size() > 4 || parts[1].size() > 2 || parts[2].size() > 2)
    return QDate();
  if (parts[0].size() <= 2) year += 2000;
  return QDate(year, month, day);
}

}  // namespace

QString ReadKeyValueBytes(const QByteArray& bytes, const QString& key) {
  if (bytes.size() <= kKeyValueHeaderBytes) return QString();
  if (HeaderText(bytes).trimmed() != kKeyValueHeader) return QString();
  gcfx::ByteReader reader(bytes);
  reader.Seek(kKeyValueHeaderBytes);
  // The number itself isn't used, but reading it moves the reader on to the first key.
  reader.Int32();
  QString value;
  while (reader.Remaining() > 0) {
    const QString storedKey = reader.Text();
    const QString storedValue = reader.Text();
    if (storedKey == key) value = storedValue;  // the last duplicate wins
  }
  return value;
}

QString ReadKeyValue(const TProjectRec& project, const QString& key, const QString& memberName) {
  QString folder = project.FWorkName;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  QFile file(folder + QString::number(project.FSjgcId) + QLatin1Char('/') + memberName);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return ReadKeyValueBytes(file.readAll(), key);
}

// Text without the mark is the name for any unit and counts as on. Packed text is a directory of
// "id,length" entries, then the first dot, then the data, where each length includes a leading
// flag character. After the mark, "3,5;8,4.1abcd0xyz" gives unit 3 "abcd", on, and unit 8 "xyz",
// off.
DedicatedName GetDedicatedName(int unitId, const TZxgcState& state) {
  const QString text = state.GetWinVar(kDedicatedNameVar);
  if (text.isEmpty()) return {};
  if (text.at(0) != kPackedMark) return {text, true};
  const QString rest = text.mid(1);
  const qsizetype dot = rest.indexOf(QLatin1Char('.'));
  const QString directory = dot < 0 ? rest : rest.left(dot);
  const QString data = dot < 0 ? QString() : rest.mid(dot + 1);
  qsizetype start = 0;
  for (const QString& entry : directory.split(QLatin1Char(';'))) {
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    const QString id = comma < 0 ? entry : entry.left(comma);
    const int length = comma < 0 ? 0 : entry.mid(comma + 1).toInt();
    if (id == QString::number(unitId)) {
      const QString value = data.mid(start, std::max(0, length));
      if (value.isEmpty()) return {};
      return {value.mid(1), value.at(0) != QLatin1Char('0')};
    }
    // Entries hold no offsets, so a value's start is the sum of the lengths before it; unit 8
    // above starts at 5.
    start += length;
  }
  return {};
}

namespace {

int ItemRow(const HeadlessGrid& grid, const QString& name) {
  const QString wanted = TrimBlanks(name);
  for (int row = grid.FixedRows; row < grid.RowCount(); ++row)
    if (RowAt(grid, row) && TrimBlanks(CellTextAt(row, 2, grid)) == wanted) return row;
  return -1;
}

}  // namespace

QString LookupItem(const HeadlessGrid& grid, const QString& name, bool trim) {
  const int row = ItemRow(grid, name);
  if (row < 0) return QString();
  const QString value = CellTextAt(row, 3, grid);
  return trim ? TrimBlanks(value) : value;
}

bool HasItem(const HeadlessGrid& grid, const QString& name) { return ItemRow(grid, name) >= 0; }

QString GetProjectCaption(const TProjectRec& project) {
  for (const auto& node : project.FZxgcNodes) {
    if (node->FTypes != 0) continue;
    const TZxgcState* state = project.GetZxgcState(node->FId, node->FAuditId);
    if (state && state->FDeleteState != 1) return node->FCaption;
  }
  return QString();
}

QString GetPricingMode(const TProjectRec& project) {
  return project.FProjectType.contains(QStringLiteral("定额计价")) ? QStringLiteral("定额计价")
                                                                  : QStringLiteral("清单计价");
}

QString NormaliseDate(const QString& text) {
  if (text.isEmpty()) return QString();
  QDate date = DateOf(text);
  // A second try turns each run of other characters into one dash: "2024年3月5日" becomes
  // "2024-3-5-", loses its last dash and parses. With a time behind the day there are more than
  // three parts, and the result is empty.
  if (!date.isValid()) {
    QString rewritten;
    bool inRun = false;
    for (const QChar c : text) {
      if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        rewritten += c;
        inRun = false;
      } else if (!inRun) {
        if (rewritten.isEmpty()) return QString();  // a run at the very start
        rewritten += QLatin1Char('-');
        inRun = true;
      }
    }
    if (rewritten.endsWith(QLatin1Char('-'))) rewritten.chop(1);
    if (rewritten.size() < 4) return QString();
    date = DateOf(rewritten);
  }
  return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

}  // namespace qvjsjk
