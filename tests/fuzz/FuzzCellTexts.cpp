// Texts that a pricing file keeps inside a cell: rich-text notes, the calculation programmes of the
// fee template (read by the main program as records and by the converter as a grid snapshot).
// A damaged text is the reader's own error; whatever is read stays within what the text holds.
#include <QMap>
#include <QStringList>

#include "app/import/uCellTexts.h"
#include "interface/GridHolders.h"
#include "interface/GridLoader.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Rtf.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

int FuzzCellTexts(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  QString plain;
  if (rtl::RtfToText(text, plain)) Require(plain.size() <= 2 * text.size() + 2, "rich text gives no more than it holds");
  RtfToPlainText(text);

  QMap<int, QStringList> records;
  try {
    ParsePipeRecords(text, records);
    Require(records.size() <= text.size(), "every record is carried by the text");
  } catch (const rtl::ConvertError&) {
  }

  qvjsjk::HeadlessGrid grid;
  try {
    qvjsjk::LoadGridSnapshot(grid, text);
    Require(qint64(grid.RowCount()) * grid.ColCount() <= 4 * qint64(text.size()) + 1024,
            "a snapshot's grid is carried by the text");
  } catch (const qvjsjk::SnapshotError&) {
  }
  qvjsjk::ClearGrid(grid);
  return 0;
}

void SeedCellTexts(const QString& folder) {
  const auto sized = [](const QString& text) { return QString::number(text.size()) + QLatin1Char('|') + text; };
  WriteSeed(folder, QStringLiteral("rtf"),
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 宋体;}}\\f0 说明\\par \\'b5\\'da\\u21439?二{\\*\\x ignored}}").toUtf8());
  // A programme grid: one definition per field, two columns, one fixed row, two data rows.
  QString snapshot = sized(QStringLiteral("程序")) + QStringLiteral("0|0|-1|-1|3|");
  for (int f = 1; f <= 3; ++f) snapshot += sized(QStringLiteral("列%1").arg(f)) + QStringLiteral("%1|%1|0|").arg(f);
  snapshot += QStringLiteral("3|2|1|");
  for (int c = 0; c < 2; ++c) snapshot += sized(QStringLiteral("标题")) + sized(QStringLiteral("n")) + QStringLiteral("0|1|0|0|");
  for (const char* name : {"人工费", "材料|费"})
    snapshot += QStringLiteral("22|22|0|0|-1|") + sized(QStringLiteral("A")) + sized(QString::fromUtf8(name)) +
                sized(QStringLiteral("12%"));
  WriteSeed(folder, QStringLiteral("programme"), snapshot.toUtf8());
  // The same grid as a tree, whose rows carry their level and parent.
  QString tree = sized(QStringLiteral("c")) + QStringLiteral("1|0|-1|-1|0|1|") + sized(QStringLiteral("a")) +
                 QStringLiteral("1|1|0|3|2|1|");
  for (int c = 0; c < 2; ++c) tree += sized(QStringLiteral("h")) + sized(QStringLiteral("n")) + QStringLiteral("0|1|0|0|");
  tree += QStringLiteral("1|-1|0|22|22|0|0|-1|") + sized(QStringLiteral("x")) + QStringLiteral("1|1|1|22|22|0|0|-1|") +
          sized(QStringLiteral("y"));
  WriteSeed(folder, QStringLiteral("tree"), tree.toUtf8());
}

}  // namespace fuzz
