/*
 * Lets the user edit a cell's page-number text and converts that text between cell and memo.
 * PageNumberMemoText turns a cell value into what the memo shows, the two buttons insert markers
 * through InsertMarker, and PageNumberCellValue decides what goes back. The dialog calls neither
 * conversion itself; its memo opens with the usual text. The short markers are expanded on the way
 * in, while the way back keeps the long ones.
 */
#include "designer/PageNumForm.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The buttons and both conversions use these two constants, but the usual text is spelled out
// twice below, so a changed marker must be changed there too.
const QString kPageMarker = QStringLiteral("&[页码]");
const QString kCountMarker = QStringLiteral("&[总页数]");

// The two buttons' glyphs: a page with "#" or with "∑".
QIcon MarkerIcon(const QString& sign) {
  // A QPixmap needs a running QGuiApplication, so this must not be called from a static
  // initialiser.
  QPixmap pixmap(20, 20);
  // A new pixmap's content is undefined until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  // With a one-pixel pen the outline covers 14 by 18 pixels, the same area the sign is centred in
  // below.
  painter.drawRect(3, 1, 13, 17);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0, 0, 128));
  painter.drawText(QRect(3, 1, 14, 18), Qt::AlignCenter, sign);
  return QIcon(pixmap);
}

}  // namespace

QString PageNumberMemoText(const QString& cellValue) {
  QString text = cellValue;
  // "第&-页" becomes "第&[页码]页". Long markers contain neither short form, so text that already has
  // them passes through unchanged.
  text.replace(QStringLiteral("&-"), kPageMarker);
  text.replace(QStringLiteral("&+"), kCountMarker);
  return text.isEmpty() ? QStringLiteral("共&[总页数]页第&[页码]页") : text;
}

QString PageNumberCellValue(const QString& memoText) {
  // "第&[页码]页" comes back as it is; "附录" has no marker and gives an empty string.
  return memoText.contains(kPageMarker) || memoText.contains(kCountMarker) ? memoText : QString();
}

TPageNumFrm::TPageNumFrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPageNumFrm"));
  setWindowTitle(QStringLiteral("定义页码"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setToolTip(QStringLiteral("页码"));
  SpeedButton1->setIcon(MarkerIcon(QStringLiteral("#")));
  SpeedButton2 = new QToolButton(this);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setToolTip(QStringLiteral("总页数"));
  SpeedButton2->setIcon(MarkerIcon(QStringLiteral("∑")));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  // The same text that PageNumberMemoText gives for an empty value.
  Memo1->setPlainText(QStringLiteral("共&[总页数]页第&[页码]页"));
  // The selection stays visible while a button has the focus.
  QPalette palette = Memo1->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  Memo1->setPalette(palette);
  Memo1->setMinimumSize(320, 90);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { InsertMarker(kPageMarker); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { InsertMarker(kCountMarker); });

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  // Closing with either button only sets the dialog's result; the memo text is not checked here.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* markers = new QHBoxLayout;
  markers->addWidget(SpeedButton1);
  markers->addWidget(SpeedButton2);
  markers->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(markers);
  layout->addWidget(Memo1);
  layout->addLayout(buttons);
}

void TPageNumFrm::InsertMarker(const QString& marker) {
  // textCursor() returns a copy, but inserting through it edits the memo's document at once and
  // replaces its selection. Setting it back leaves the caret behind the marker with nothing
  // selected, so a second click adds another marker after the first.
  QTextCursor cursor = Memo1->textCursor();
  cursor.insertText(marker);
  Memo1->setTextCursor(cursor);
}
