#pragma once
// A date editor that can also be empty: typed text, a calendar, and the "今天" and "清除" buttons.
// The value is the text of the date in the given format, empty when cleared.
#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QCalendarWidget;

namespace widgets {

class DateEdit : public QWidget {
  Q_OBJECT
 public:
  explicit DateEdit(QWidget* parent = nullptr, const QString& format = QStringLiteral("yyyy-MM-dd"));
  QString Text() const;
  void SetText(const QString& text);
  QDate Date() const;  // invalid when empty or not a date
  void SetDate(const QDate& date);
  // Shows the date in another format (Qt's date format text); an empty editor stays empty.
  void SetFormat(const QString& format);
  QString Format() const { return format_; }
  void SetButtons(bool clear, bool today);
  void Today();
  void Clear();
  void ShowCalendar();
  QToolButton* TodayButton() const { return today_; }
  QToolButton* ClearButton() const { return clear_; }

 signals:
  void DateChosen();

 private:
  QString format_;
  QLineEdit* edit_;
  QToolButton* calendarButton_;
  QToolButton* today_;
  QToolButton* clear_;
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace widgets
