#pragma once
// "综合单价重组匹配失败项": the items of a recomposed file that found no settlement item, the texts
// that differ drawn red. Only "导入已匹配数据" keeps the matched part; any other way of closing
// discards the whole read-back.
#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;
class QTableWidget;

class TfmCLCZNoPair : public QDialog {
  Q_OBJECT
 public:
  explicit TfmCLCZNoPair(QWidget* parent = nullptr);

  // One record: the seven texts and their flags (flag 1: drawn red; the first column never is).
  void ShowUnpaired(const QStringList& texts, const QList<bool>& flags);
  bool HasRows() const { return hasRows_; }

  QTableWidget* gdList;
  QPushButton *btnImport, *btnGiveUp;

 private:
  bool hasRows_ = false;
};
