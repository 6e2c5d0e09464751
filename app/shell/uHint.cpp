/*
 * Explains a settlement-price method in one of two read-only memos, both filled in the constructor
 * from AdjustMethodHintLines. ShowMethod makes one memo visible and sizes the window to its lines.
 * Presses on the window's own area arrive in mousePressEvent and those on the memos in
 * eventFilter, and both close the dialog with accept. ShowAdjustMethodHint ties this together and
 * must call ShowMethod before placing the window, because the position depends on the width.
 */
#include "app/shell/uHint.h"

#include "platform/widgets/Dialogs.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kRiskBand = QStringLiteral("按风险系数计算");

QPlainTextEdit* Memo(const char* name, QWidget* parent, const QStringList& lines) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QLatin1String(name));
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setPlainText(lines.join(QLatin1Char('\n')));
  // A text edit gets its mouse presses through its viewport, so the filter sits there; on the memo
  // itself it would miss clicks on the text. The parent must therefore handle them in eventFilter.
  memo->viewport()->installEventFilter(parent);
  return memo;
}

}  // namespace

QStringList AdjustMethodHintLines(const QString& method) {
  // Every text but the exact risk-band name gets this line, the empty one included; the
  // constructor relies on that to fill moHint2.
  if (method != kRiskBand) return {QStringLiteral("直接录入结算单价进行计算")};
  // Example of the rule with X and N both 5: a bid of 90 and a base of 100 give P1 = 105 and P2 =
  // 85.5; an adjustment price of 110 is above P1, so the settlement price is 90 + (110 - 105) =
  // 95.
  return {QStringLiteral("1、风险极值计算"),
          QStringLiteral("上涨风险系数X%，下跌风险系数-N%"),
          QStringLiteral("情况一：投标单价<基准单价"),
          QStringLiteral("风险极值计算：涨幅极值P1=基准单价*（1+X%）；"),
          QStringLiteral("              跌幅极值P2=投标单价*（1-N%）；"),
          QStringLiteral("情况二：投标单价>基准单价"),
          QStringLiteral("风险极值计算：涨幅极值P1=投标单价*（1+X%）；"),
          QStringLiteral("              跌幅极值P2=基准单价*（1-N%）；"),
          QStringLiteral("情况三：投标单价=基准单价时"),
          QStringLiteral("风险极值计算：涨幅极值P1=基准单价*（1+X%）；"),
          QStringLiteral("              跌幅极值P2=基准单价*（1-N%）；"),
          QStringLiteral("2、结算单价计算"),
          QStringLiteral("情况一：当P2<调整期单价<P1 时，不予调整，结算单价=投标单价"),
          QStringLiteral("情况二：当调整期单价>=P1，应予调整，结算单价=投标单价+（调整期单价-P1）"),
          QStringLiteral("情况三：当调整期单价<=P2，应予调整，结算单价=投标单价+（调整期单价-P2)")};
}

TfmHint::TfmHint(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setObjectName(QStringLiteral("TfmHint"));
  setStyleSheet(QStringLiteral("TfmHint, QPlainTextEdit { background: white; }"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  btnClose = new QToolButton(this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setText(QStringLiteral("×"));
  btnClose->setAutoRaise(true);
  layout->addWidget(btnClose, 0, Qt::AlignRight);
  moHint = Memo("moHint", this, AdjustMethodHintLines(kRiskBand));
  moHint2 = Memo("moHint2", this, AdjustMethodHintLines(QString()));
  layout->addWidget(moHint, 1);
  layout->addWidget(moHint2, 1);
  connect(btnClose, &QToolButton::clicked, this, &QDialog::accept);
}

void TfmHint::ShowMethod(const QString& method) {
  const bool band = method == kRiskBand;
  moHint->setVisible(band);
  moHint2->setVisible(!band);
  const QFontMetrics metrics(moHint->font());
  int width = 0;
  const QStringList lines = AdjustMethodHintLines(method);
  // Lines do not wrap, so the widest one sets the width. With a line spacing of 16, fifteen lines
  // give a height of 18 * 15 + 70 = 340.
  for (const QString& line : lines) width = qMax(width, metrics.horizontalAdvance(line));
  resize(width + 60, (metrics.lineSpacing() + 2) * int(lines.size()) + 70);
}

void TfmHint::mousePressEvent(QMouseEvent* event) {
  QDialog::mousePressEvent(event);
  accept();
}

bool TfmHint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    accept();
    // Returning true keeps the press from the memo, so no text selection starts while the window
    // closes.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ShowAdjustMethodHint(QWidget* edit, const QString& method) {
  TfmHint hint(edit ? edit->window() : nullptr);
  hint.ShowMethod(method);
  if (edit) {
    const QPoint rightMiddle = edit->mapToGlobal(QPoint(edit->width(), edit->height() / 2));
    // With the edit's right edge at x 800 and a hint 500 wide, the window starts at x 300.
    hint.move(rightMiddle.x() - hint.width(), rightMiddle.y() + 11);
  }
  widgets::Dialogs::ShowModal(hint);
}
