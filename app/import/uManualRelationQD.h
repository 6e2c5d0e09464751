#pragma once
// "手动关联清单": the user picks, from the caller's candidate rows, the row that a bill item is to
// be linked to. The dialog only chooses: the candidate dataset is left on the chosen row and the
// caller makes the link.
#include <QDialog>

class QComboBox;
class QLineEdit;
class TPanelButton;
namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
class TreeNode;
}  // namespace widgets

class TfmManualRelationQD : public QDialog {
  Q_OBJECT
 public:
  explicit TfmManualRelationQD(QWidget* parent = nullptr);

  // The candidates as a tree (Parent to Key), the quantity columns of the column text ("GCL=工程量",
  // pairs separated by ";"), the filter text. Returns 1 when confirmed, the candidates on the chosen
  // row, else 2.
  int Execute(db::DataSet& candidates, const QString& columns, bool ownBands, const QString& filterText);
  // The same with the columns as (field, caption), for captions that may hold "=" or ";".
  int Execute(db::DataSet& candidates, const QList<std::pair<QString, QString>>& columns, bool ownBands,
              const QString& filterText);
  // Execute's preparation without showing the dialog.
  void Prepare(db::DataSet& candidates, const QString& columns, bool ownBands, const QString& filterText);
  void Prepare(db::DataSet& candidates, const QList<std::pair<QString, QString>>& columns, bool ownBands,
               const QString& filterText);
  // The column text as (field, caption).
  static QList<std::pair<QString, QString>> ParseColumns(const QString& columns);

  // "执行过滤": every node whose text in the chosen field holds the filter text (letter case counts)
  // is shown, the others hidden with their children. An empty filter text changes nothing.
  void ExecuteFilter();
  // "取消过滤": every node shown again.
  void CancelFilter();
  // "确定": refused with "请选择清单数据!" while no visible row is focused.
  void Confirm();
  bool NodeHidden(const widgets::TreeNode& node) const;

  widgets::TreeList* TreeQD;
  QComboBox* cbbField;
  QLineEdit* edtFilter;
  TPanelButton* btnFilter;
  TPanelButton* btnCancelFilter;
  TPanelButton* btnOK;
  TPanelButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildQuantityColumns(const QList<std::pair<QString, QString>>& columns, bool ownBands);

  QString filterText_;
};
