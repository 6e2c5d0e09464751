#pragma once
// The sheet host of the measurement window: the three bill sheets 分部分项, 总价措施 and 单价措施 on
// pages switched by buttons, the current node and project-tree node handed to all of them, and the
// current item of the active sheet reported to the window.
#include "app/measure/uFmeMeterageQD.h"

#include <QFrame>
#include <functional>

class QToolButton;
namespace widgets {
class PageControl;
}

class TFmeMeterage : public QFrame {
  Q_OBJECT
 public:
  explicit TFmeMeterage(QWidget* parent = nullptr);

  TFmeMeterageFBFX* FmeFBFX;
  TFmeMeterageZJCS* FmeZJCS;
  TFmeMeterageDJCS* FmeDJCS;
  widgets::PageControl* pcSheets;
  QToolButton *btnFBFX, *btnZJCS, *btnDJCS;

  QString HTGUID, GCGUID;
  int InputMode = 0;
  bool BillImport = false;
  // (page, item GUIDA) of the active sheet's current item; the other sheets' are dropped.
  std::function<void(int page, const QString& item)> OnItemChanged;

  TFmeMeterageQD* ActiveSheet() const;
  TFmeMeterageQD* Sheet(int page) const;
  QString ActiveItemGUID() const;
  void ShowPage(int page);
  void ReloadSheets(bool currentRowOnly);
  void SetSheetsProject(const QString& project);
  void SetSheetsContract(const QString& node);
  void SetSheetsInputMode(int mode);
  void SetSheetsBillImport(bool on);
  // Scope 1 the node, 2 the active sheet's current item.
  void TJGCL(int scope);

 signals:
  void SheetError(const QString& text);
};
