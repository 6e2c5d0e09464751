#pragma once
// "选用申报量": the measured lines of a contract bill item, by stage, one of which the user takes as
// the item's declared quantity. One form for the program's life; it keeps its last filter until
// it is loaded again.
#include <QDialog>
#include <memory>

class QComboBox;
class TPanelButton;
namespace db {
class Query;
}
namespace widgets {
class GridView;
}

class TfmProgreSelSBL : public QDialog {
  Q_OBJECT
 public:
  explicit TfmProgreSelSBL(QWidget* parent = nullptr);
  ~TfmProgreSelSBL() override;

  // The measured lines of the bill item AQDGUID, shown modally with every stage. True with the
  // chosen line's quantity text ("0" when empty) and its measurement item's key; false when
  // cancelled or no line is current. An empty key raises "参数 AQDGUID 为空".
  bool LoadStages(const QString& AQDGUID, QString& quantity, QString& record);
  // Loads without showing (LoadStages shows).
  void Load(const QString& AQDGUID);

  // "执行过滤": only the line of the stage chosen, every line for "所有阶段".
  void ExecuteFilter();
  // "取消过滤": every line.
  void CancelFilter();
  int VisibleRows() const;

  QComboBox* cbbStage;
  TPanelButton* btnFilter;
  TPanelButton* btnCancelFilter;
  widgets::GridView* gdSBL;
  TPanelButton* btnOK;
  TPanelButton* btnCancel;
  std::unique_ptr<db::Query> qrySBL;
};

// The one picker, made on first use.
TfmProgreSelSBL* GetProgreSelSBLForm();
// The hook of the sheets' picker: the measured quantity of a contract bill item.
bool PickMeasuredQuantity(const QString& billRow, QString& quantity, QString& record);
