#pragma once
// "字段设置": the columns of a ledger list grid renamed, reordered, deleted and added from the
// system-defined fields of the ledger kind ("列字段定义"). The grid view changes in memory only.
#include "app/shell/uBaseForm.h"
#include "app/tools/uDefine.h"

#include <QStringList>
#include <vector>

class QPushButton;
class QTableWidget;

namespace widgets {
class CheckListBox;
class GridView;
}


// The system-defined fields of a ledger kind (1 contracts, 2 visas), in their order; none for
// another kind.
QStringList SystemFieldCaptions(int kind);
// The column that a system-defined field shows; empty when there is none.
QString SystemFieldColumn(int kind, const QString& caption);

class TfmSetField : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmSetField(QWidget* parent = nullptr);
  widgets::CheckListBox* ckLvField;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
// Offers the kind's fields that are not in the list; on OK appends the ticked ones and gives true.
bool ChooseSystemFields(QStringList& captions, int kind);

class TfmFieldheader : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmFieldheader(QWidget* parent = nullptr);
  ~TfmFieldheader() override;

  int FKind = 0;
  QTableWidget* gdListField;
  widgets::GridView* gdListHeader;  // the preview
  QPushButton *btnAdd, *btnDel, *cxButton1, *cxButton2, *btnOK, *btnCancel;

  void LoadView(const widgets::GridView& view);
  const std::vector<TFormatStruc>& Entries() const { return entries_; }
  // "添加列" with the captions chosen.
  void AddColumns(const QStringList& captions);
  void DeleteFocused();
  void MoveFocused(int step);  // -1 "上移", +1 "下移"
  void SetHeading(int row, const QString& heading);

 private:
  void RebuildPreview();
  void WriteRow(int row);
  std::vector<TFormatStruc> entries_;
  bool loading_ = false;
};

// Shows the dialog for the grid view; on OK the view's columns follow the entries (columns left
// out are hidden, added ones are bound to the field their caption names). Returns the modal result.
int CreatefmFiledHeader(widgets::GridView& view, int kind);
