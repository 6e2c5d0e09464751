#pragma once
// "表格设置": the user chooses the columns of one grid, their order, captions and widths on a live
// preview; "保存" writes the layout rows (SetgdField) and redraws the grid from them. Edits stay in
// the dialog's list until then; "关闭" drops them.
//
// A window's grid-settings command calls ShowGridSettings, or the member of its grid's kind, with
// its form key and sub-key (uFieldHeader.h).
#include "app/shell/uBaseForm.h"
#include "app/tools/uFieldHeaderView.h"

#include <QHash>
#include <functional>

class QGroupBox;
class QPushButton;
class QStackedWidget;
namespace widgets {
class ColumnView;
class GridView;
class TreeList;
}  // namespace widgets

class TfmSetgdField : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmSetgdField(QWidget* parent = nullptr);
  ~TfmSetgdField() override;

  // The grid whose layout is edited (not owned), set before the dialog shows.
  void SetSource(TGridKind kind, widgets::ColumnView& source, const QString& fmName, const QString& fmGUID,
                 bool refresh);

  // Showing: the layout gets its first rows when it has none, the list opens on the rows the
  // template matched (shown ones only) and the preview is built.
  void LoadData() override;
  bool CanSaveData() override { return false; }  // the dialog writes only through "保存"

  // "添加列": the hidden rows offered in TfmAddgdField; the checked ones are shown again.
  void AddFields();
  // "删除列": the current row is hidden (offered for adding back).
  void DeleteField();
  // "保存": the list's edits and the grid's redrawing from the stored rows, in one project
  // transaction. A failure rolls it back, leaves the grid as it was and the edits in the list, and is
  // shown; the result is then false.
  bool SaveFields();
  // Builds the preview anew from the list.
  void RebuildPreview();
  // The preview of the grid's kind (rebuilt with every change).
  widgets::ColumnView* Preview() const { return preview_; }

  db::Query* qryField;
  QGroupBox* gbFields;
  QPushButton* btnAddField;
  QPushButton* btnDeleteField;
  widgets::GridView* gdField;
  QGroupBox* gbProperties;
  QStackedWidget* pcPreview;  // one page per grid kind; its tabs are never shown
  QWidget* tsTableView;
  QWidget* tsBandedView;
  QWidget* tsTreeList;
  QPushButton* btnSave;
  QPushButton* btnClose;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString CurrentGUID() const;
  // Edits the row of the key and goes back to the row that was current; false when it is not shown.
  bool EditRow(const QString& guid, const std::function<void(db::DataSet&)>& edit);
  void ShowFilter(const QString& filter);
  void CaptionEdited(const db::Field& field);
  void TakePreviewWidths();
  // Copies the list's edited rows into the stored rows; database errors propagate.
  void WriteListRows();

  TGridKind kind_ = TGridKind::TableView;
  widgets::ColumnView* source_ = nullptr;
  QString fmName_;
  QString fmGUID_;
  QString gridName_;
  bool refresh_ = false;
  widgets::ColumnView* preview_ = nullptr;
  QHash<QString, QString> previewRows_;  // preview column name -> row key
  bool building_ = false;
};

class TFind;

// The settings dialog of a grid: a grid view goes to the banded or the table member by whether it
// has bands, a tree list bound to a dataset to the tree-list member without refresh; any other
// control shows nothing (false).
bool ShowGridSettings(widgets::ColumnView& grid, const QString& fmName, const QString& fmGUID);
// Whether ShowGridSettings shows anything for the control (a command offering it on a control that
// takes none is off).
bool TakesGridSettings(const widgets::ColumnView& grid);
// The control a window's find bar searches now, when the settings dialog takes it; else none.
widgets::ColumnView* SearchedGridWithSettings(const TFind& find);
// True when the layout was saved ("保存").
bool ShowGridSettingsTableView(widgets::GridView& view, const QString& fmName, const QString& fmGUID);
bool ShowGridSettingsBandedView(widgets::GridView& view, const QString& fmName, const QString& fmGUID);
bool ShowGridSettingsTreeList(widgets::TreeList& treeList, const QString& fmName, const QString& fmGUID, bool refresh);
