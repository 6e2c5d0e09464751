/*
 * Fills a small in-memory table with one row per column on offer and shows it in a grid whose tick
 * is the only editable cell. LoadFields copies the rows in, the grid and the select-all box change
 * IsSel in that copy, and CheckedGUIDs reads the ticks back as keys. The rows handed in are read
 * but not changed, so cancelling leaves nothing to undo.
 */
#include "app/shell/uAddgdField.h"

#include "app/shell/uMainForm.h"
#include "platform/widgets/GridView.h"

#include <QCheckBox>
#include <QPushButton>
#include <tuple>

TfmAddgdField::TfmAddgdField(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmAddgdField"));
  setWindowTitle(QStringLiteral("添加字段"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(399, 377);

  // The fields are defined before CreateDataSet, which builds the table from them; the names match
  // those LoadFields reads from its source.
  kmtAddField.SetName(QStringLiteral("kmtAddField"));
  kmtAddField.AddFieldDef(QStringLiteral("GUIDA"), db::FieldType::Text, 100);
  kmtAddField.AddFieldDef(QStringLiteral("IsSel"), db::FieldType::Integer);
  kmtAddField.AddFieldDef(QStringLiteral("SysCaption"), db::FieldType::Text, 100);
  kmtAddField.AddFieldDef(QStringLiteral("UseCaption"), db::FieldType::Text, 100);
  kmtAddField.CreateDataSet();

  gdAddField = new widgets::GridView(this);
  gdAddField->setObjectName(QStringLiteral("gdAddField"));
  gdAddField->setGeometry(8, 8, 383, 308);
  gdAddField->BeginUpdate();
  widgets::GridColumn* sel = gdAddField->CreateColumn(QStringLiteral("colIsSel"), QStringLiteral("选择"),
                                                      QStringLiteral("IsSel"), 48);
  sel->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  for (const auto& [name, caption, field] : {std::tuple{"colSysCaption", "字段名", "SysCaption"},
                                             std::tuple{"colUseCaption", "显示名", "UseCaption"}}) {
    widgets::GridColumn* column = gdAddField->CreateColumn(QLatin1String(name), QString::fromUtf8(caption),
                                                           QLatin1String(field), 140);
    column->SetEditing(false);
  }
  gdAddField->EndUpdate();
  gdAddField->SetIndicatorVisible(true);
  gdAddField->SetDataSet(&kmtAddField);

  cbSelectAll = new QCheckBox(QStringLiteral("全选"), this);
  cbSelectAll->setObjectName(QStringLiteral("cbSelectAll"));
  cbSelectAll->setGeometry(12, 332, 120, 22);
  // Bound to clicked, not toggled: the setChecked inside CheckAll emits no clicked signal, so the
  // handler does not call itself.
  connect(cbSelectAll, &QCheckBox::clicked, this, [this](bool checked) { CheckAll(checked); });

  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(226, 330, 75, 25);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(312, 330, 75, 25);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    // Posted before accept, so that a tick still held by the cell editor is in the table when
    // CheckedGUIDs reads it.
    gdAddField->PostEditor();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &TfmAddgdField::reject);
}

TfmAddgdField::~TfmAddgdField() {
  SilenceViews();
  // kmtAddField is a member and is destroyed before the child widgets, so the grid must let go of
  // it here.
  gdAddField->SetDataSet(nullptr);
}

void TfmAddgdField::LoadFields(db::DataSet& hiddenRows) {
  db::ControlsDisabled quiet(kmtAddField);
  kmtAddField.EmptyTable();
  // The walk moves the caller's current row, so it is remembered and put back below; 0 means there
  // was none.
  const db::Bookmark current = hiddenRows.GetBookmark();
  for (hiddenRows.First(); !hiddenRows.Eof(); hiddenRows.Next()) {
    kmtAddField.Append();
    kmtAddField.FieldByName(QStringLiteral("IsSel")).SetValue(0);
    for (const char* name : {"GUIDA", "SysCaption", "UseCaption"})
      kmtAddField.FieldByName(QLatin1String(name)).SetValue(hiddenRows.FieldByName(QLatin1String(name)).AsString());
    kmtAddField.Post();
  }
  if (current != 0) hiddenRows.GotoBookmark(current);
  kmtAddField.First();
}

QStringList TfmAddgdField::CheckedGUIDs() const {
  QStringList guids;
  const int sel = kmtAddField.FieldIndex(QStringLiteral("IsSel"));
  const int guid = kmtAddField.FieldIndex(QStringLiteral("GUIDA"));
  // Reads by row index and leaves the cursor alone. With IsSel 1, 0, 1 the result is the keys of
  // the first and third rows.
  for (int row = 0; row < kmtAddField.RecordCount(); ++row)
    if (kmtAddField.RowValue(row, sel).toInt() == 1) guids << kmtAddField.RowValue(row, guid).toString();
  return guids;
}

void TfmAddgdField::CheckAll(bool checked) {
  const db::Bookmark current = kmtAddField.GetBookmark();
  {
    // The block ends before the check box is set, so the grid follows the table again from there,
    // with the former row current.
    db::ControlsDisabled quiet(kmtAddField);
    for (kmtAddField.First(); !kmtAddField.Eof(); kmtAddField.Next()) {
      kmtAddField.Edit();
      kmtAddField.FieldByName(QStringLiteral("IsSel")).SetValue(checked ? 1 : 0);
      kmtAddField.Post();
    }
    if (current != 0) kmtAddField.GotoBookmark(current);
  }
  // Keeps the box in step when CheckAll is called from code and not by a click.
  cbSelectAll->setChecked(checked);
}

void TfmAddgdField::showEvent(QShowEvent* event) {
  CenterOnMainForm(*this);
  TfmBaseForm::showEvent(event);
}
