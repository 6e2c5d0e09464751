/*
 * Builds the read-only cards from lists of captions and field names and fills them from a dataset
 * row. The constructor lays out one editor per listed field and keeps it under the field name,
 * which Fill then uses as the column name. Keys without a column are left alone by Fill, so the
 * window has to set them through SetText for each entry it shows. The three Make functions differ
 * only in their field lists.
 */
#include "app/contract/uLedgerCards.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "platform/db/DataSet.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

TLedgerCard::TLedgerCard(const QString& name, std::initializer_list<TCardField> fields, int columns, QWidget* parent)
    : QWidget(parent) {
  setObjectName(name);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  // Each pair takes two grid columns, caption then editor, and only the editors stretch. With 3
  // pairs the captions stand in columns 0, 2 and 4 and the editors in 1, 3 and 5.
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c * 2 + 1, 1);
  int row = 0;
  int column = 0;
  for (const TCardField& f : fields) {
    const QString field = QLatin1String(f.field);
    auto* caption = new QLabel(QString::fromUtf8(f.caption), this);
    caption->setAlignment(Qt::AlignRight | (f.tall ? Qt::AlignTop : Qt::AlignVCenter));
    QWidget* editor;
    if (f.tall || f.wide) {
      if (f.tall) {
        auto* text = new QPlainTextEdit(this);
        text->setReadOnly(true);
        text->setFixedHeight(text->fontMetrics().lineSpacing() * 3 + 12);
        editor = text;
      } else {
        auto* text = new QLineEdit(this);
        text->setReadOnly(true);
        editor = text;
      }
      // A full-width field starts a new line if the present one is partly filled. On the visa card
      // TaiTypeName stands alone in row 4, so JYNR goes to row 5; with 3 pairs its editor spans 5
      // columns.
      if (column != 0) ++row;
      grid->addWidget(caption, row, 0);
      grid->addWidget(editor, row, 1, 1, columns * 2 - 1);
      ++row;
      column = 0;
    } else {
      auto* text = new QLineEdit(this);
      text->setReadOnly(true);
      editor = text;
      grid->addWidget(caption, row, column * 2);
      grid->addWidget(editor, row, column * 2 + 1);
      if (++column == columns) {
        column = 0;
        ++row;
      }
    }
    editor->setObjectName(QStringLiteral("edt") + field);
    editors_.insert(field, editor);
    dates_.insert(field, f.date);
  }
  // Whether the last line was full or not, this row is below everything placed. It takes the spare
  // height, so the lines stay together at the top.
  grid->setRowStretch(row + 1, 1);
}

// Both refusals come before the first text is changed, and an empty key is turned away without a
// search.
bool TLedgerCard::Fill(const db::DataSet& rows, const QString& guid) {
  if (!rows.Active() || guid.isEmpty()) return false;
  const int row = rows.FindRow(QStringLiteral("GUIDA"), guid);
  if (row < 0) return false;
  for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) {
    const int column = rows.FieldIndex(it.key());
    // Leaves the text of a key such as ProjectName as the window last set it.
    if (column < 0) continue;
    QString text = rows.RowValue(row, column).toString();
    if (dates_.value(it.key())) {
      QString shown;
      // A shift of 0 days only converts the text to the program's date format; the result starts
      // out empty for text that is no date.
      ShiftDateText(text, duDay, 0, shown);
      text = shown;
    }
    SetText(it.key(), text);
  }
  return true;
}

// An unknown field gives a null editor, both casts fail and nothing happens.
void TLedgerCard::SetText(const QString& field, const QString& text) {
  QWidget* editor = editors_.value(field);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    // Setting the text leaves the cursor at the end, which would show only the tail of a long
    // text.
    line->setCursorPosition(0);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
    plain->setPlainText(text);
  }
}

// Returns what is shown, so a date comes back in display format and not as stored.
QString TLedgerCard::Text(const QString& field) const {
  QWidget* editor = editors_.value(field);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) return plain->toPlainText();
  return QString();
}

QWidget* TLedgerCard::Editor(const QString& field) const { return editors_.value(field); }

// The flags after the field name are date, tall and wide, in that order, so Name takes a whole
// line here.
TLedgerCard* MakeContractCard(QWidget* parent) {
  return new TLedgerCard(QStringLiteral("pgContractCard"),
                         {{"台账名称：", "Name", false, false, true},
                          {"台账编号：", "Code"},
                          {"编制日期：", "MakeDate", true},
                          {"开工日期：", "KGDate", true},
                          {"竣工日期：", "JGDate", true},
                          {"专业类别：", "ZYLB"},
                          {"原始单据编号：", "OldBillSN"},
                          {"编 制 人：", "MakeMan"},
                          {"发包单位：", "FBDW"},
                          {"承包单位：", "CBDW"},
                          {"合同计价方式：", "JJFS"},
                          {"联系方式：", "LinkMan"},
                          {"工期(日历天)：", "GongQi"},
                          {"建筑面积(m2)：", "JZMJ"},
                          {"监理单位：", "JLDW"},
                          {"监理人员：", "JLRY"},
                          {"过控单位：", "GKDW"},
                          {"过控人员：", "GKRY"}},
                         3, parent);
}

TLedgerCard* MakeVisaCard(QWidget* parent) {
  return new TLedgerCard(QStringLiteral("pgVisaCard"),
                         {{"工程名称：", "ProjectName", false, false, true},
                          {"台账名称：", "Name", false, false, true},
                          {"编码：", "Code"},
                          {"摘要：", "ZY"},
                          {"图号：", "TH"},
                          {"施工部位：", "SGBW"},
                          {"专业类别：", "ZYLB"},
                          {"日期：", "BZDate", true},
                          {"台账类型：", "TaiTypeName"},
                          {"现场签证详细内容：", "JYNR", false, true}},
                         3, parent);
}

// BZR and TaiTypeName leave their line one pair short, and the tall ZYNR still begins on a line of
// its own.
TLedgerCard* MakeLetterCard(QWidget* parent) {
  return new TLedgerCard(QStringLiteral("pgLetterCard"),
                         {{"文档名称：", "Name", false, false, true},
                          {"文档编号：", "Code"},
                          {"资料类别：", "ZLLB"},
                          {"发文单位：", "FWUnit"},
                          {"收到日期：", "SDDate", true},
                          {"编制日期：", "BZDate", true},
                          {"原始单据编号：", "YSDJBH"},
                          {"编制人：", "BZR"},
                          {"台账类型：", "TaiTypeName"},
                          {"简要内容：", "ZYNR", false, true}},
                         3, parent);
}

// IsDel is not tested, so an entry keeps showing the name of a type that was deleted later.
QString LedgerTypeName(const QString& typeGuid) {
  if (typeGuid.isEmpty()) return QString();
  return dmData()
      .ConJS.ScalarValue(QStringLiteral("Select Name From ContractFYTaiCustom Where GUIDA = :g"), {{"g", typeGuid}})
      .toString();
}
