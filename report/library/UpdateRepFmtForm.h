#pragma once
// "转换报表格式": brings one template of the older file format up to the current one in place,
// keeping the file as it was beside it with ".bak" appended. Never shown; it only hosts the
// engine control that reads and writes the template.
#include <QDialog>

class TReportControl;

class TfrmUpdateRepFmt : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmUpdateRepFmt(QWidget* parent = nullptr);

  TReportControl* rep = nullptr;
  QString pSL;  // the template file

  // The update; an empty name does nothing. A copy that exists already is kept: it may hold the
  // only old form of the file.
  void UpdateRep();
};
