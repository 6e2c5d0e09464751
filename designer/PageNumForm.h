#pragma once
// "定义页码": the page-number text of a cell, "&[页码]" for the page and "&[总页数]" for the page
// count; the template stores them as "&-" and "&+".
#include <QDialog>

class QPlainTextEdit;
class QToolButton;

// The memo's text for a cell value; an empty value gives the usual "共&[总页数]页第&[页码]页".
QString PageNumberMemoText(const QString& cellValue);
// What the memo gives the cells: its text, or empty when it holds neither marker.
QString PageNumberCellValue(const QString& memoText);

class TPageNumFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TPageNumFrm(QWidget* parent = nullptr);

  QToolButton* SpeedButton1;  // 页码
  QToolButton* SpeedButton2;  // 总页数
  QPlainTextEdit* Memo1;

  // The marker in place of the memo's selection (at the caret without one).
  void InsertMarker(const QString& marker);
};
