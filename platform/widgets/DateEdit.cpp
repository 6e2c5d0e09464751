/*
 * Keeps the date as the text of a line edit and parses it with the current format whenever a date
 * is asked for, so unfinished or wrong text can stand there too. The buttons and the calendar
 * write through the same line edit and then emit DateChosen; typing, SetText and SetDate do not
 * emit it.
 */
#include "platform/widgets/DateEdit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace widgets {

DateEdit::DateEdit(QWidget* parent, const QString& format)
    : QWidget(parent),
      format_(format),
      edit_(new QLineEdit(this)),
      calendarButton_(new QToolButton(this)),
      today_(new QToolButton(this)),
      clear_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  edit_->setFrame(false);
  calendarButton_->setArrowType(Qt::DownArrow);
  today_->setText(QStringLiteral("今天"));
  clear_->setText(QStringLiteral("清除"));
  // Without focus of their own, the buttons leave the keyboard in the line edit when clicked.
  for (QToolButton* b : {calendarButton_, today_, clear_}) b->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(edit_, 1);
  layout->addWidget(calendarButton_);
  layout->addWidget(today_);
  layout->addWidget(clear_);
  setFocusProxy(edit_);
  connect(today_, &QToolButton::clicked, this, &DateEdit::Today);
  connect(clear_, &QToolButton::clicked, this, &DateEdit::Clear);
  connect(calendarButton_, &QToolButton::clicked, this, &DateEdit::ShowCalendar);
}

QString DateEdit::Text() const { return edit_->text().trimmed(); }

void DateEdit::SetText(const QString& text) {
  // Stored date-times show their date part.
  const QString trimmed = text.trimmed();
  // With "yyyy-MM-dd" the first 10 characters of "2024-03-05 10:30" are parsed, giving 2024-03-05.
  // Text that is no date is shown trimmed.
  const QDate date = QDate::fromString(trimmed.left(format_.size()), format_);
  edit_->setText(date.isValid() ? date.toString(format_) : trimmed);
}

QDate DateEdit::Date() const { return QDate::fromString(Text(), format_); }

// The date must be read before format_ changes, as the old text parses only in the old format.
void DateEdit::SetFormat(const QString& format) {
  const QDate date = Date();
  const QString typed = Text();
  format_ = format;
  if (date.isValid()) SetDate(date);
  else edit_->setText(typed);
}

void DateEdit::SetDate(const QDate& date) { edit_->setText(date.isValid() ? date.toString(format_) : QString()); }

void DateEdit::SetButtons(bool clear, bool today) {
  clear_->setVisible(clear);
  today_->setVisible(today);
}

void DateEdit::Today() {
  SetDate(QDate::currentDate());
  emit DateChosen();
}

void DateEdit::Clear() {
  edit_->clear();
  emit DateChosen();
}

void DateEdit::ShowCalendar() {
  // Created on first use and then kept; as a popup it closes on a click outside, without
  // DateChosen.
  if (!calendar_) {
    calendar_ = new QCalendarWidget(this);
    calendar_->setWindowFlags(Qt::Popup);
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
      calendar_->hide();
      SetDate(date);
      emit DateChosen();
    });
  }
  calendar_->setSelectedDate(Date().isValid() ? Date() : QDate::currentDate());
  calendar_->move(mapToGlobal(QPoint(0, height())));
  calendar_->show();
}

}  // namespace widgets
