/*
 * Lets the user pick one bill item from a tree of candidates, with a text filter that hides nodes
 * without touching the data. The constructor builds the fixed columns and an empty quantity band;
 * Prepare then fills that band, binds the data set and expands the tree, and Execute does this
 * before showing the dialog. The choice is not returned: Confirm only makes sure that a visible
 * node has the focus, and the tree keeps it as its focused node.
 */
#include "app/import/uManualRelationQD.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "app/import/uBillMatchTree.h"
#include "app/import/uPanelButton.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

TfmManualRelationQD::TfmManualRelationQD(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmManualRelationQD"));
  setWindowTitle(QStringLiteral("手动关联清单"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(601, 344);

  auto* filterLabel = new QLabel(QStringLiteral("过滤条件："), this);
  filterLabel->setGeometry(8, 8, 70, 26);
  cbbField = new QComboBox(this);
  cbbField->setObjectName(QStringLiteral("cbbField"));
  // ExecuteFilter goes by position: index 1 searches Code, any other index searches Name.
  cbbField->addItems({QStringLiteral("名称"), QStringLiteral("编码")});
  cbbField->setGeometry(78, 8, 70, 26);
  edtFilter = new QLineEdit(this);
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  edtFilter->setPlaceholderText(QStringLiteral("过滤内容"));
  edtFilter->setGeometry(154, 8, 250, 26);
  connect(edtFilter, &QLineEdit::returnPressed, this, &TfmManualRelationQD::ExecuteFilter);
  btnFilter = new TPanelButton(QStringLiteral("执行过滤"), this);
  btnFilter->setObjectName(QStringLiteral("btnFilter"));
  btnFilter->setGeometry(412, 8, 86, 26);
  connect(btnFilter, &TPanelButton::clicked, this, &TfmManualRelationQD::ExecuteFilter);
  btnCancelFilter = new TPanelButton(QStringLiteral("取消过滤"), this);
  btnCancelFilter->setObjectName(QStringLiteral("btnCancelFilter"));
  btnCancelFilter->setGeometry(505, 8, 86, 26);
  connect(btnCancelFilter, &TPanelButton::clicked, this, &TfmManualRelationQD::CancelFilter);

  TreeQD = new widgets::TreeList(this);
  TreeQD->setObjectName(QStringLiteral("TreeQD"));
  TreeQD->setGeometry(8, 42, 585, 252);
  widgets::TreeList& t = *TreeQD;
  t.BeginUpdate();
  const struct {
    const char* band;
    const char* field;
    int width;
  } fixed[] = {{"编码", "Code", 120}, {"名称", "Name", 220}, {"单位", "Unit", 60}};
  for (const auto& c : fixed) {
    const QString band = QString::fromUtf8(c.band);
    // The band is created just before its column, so BandCount() - 1 is the index of that band.
    t.CreateBand(band);
    widgets::GridColumn* column =
        t.CreateColumn(QStringLiteral("col") + QLatin1String(c.field), band, QLatin1String(c.field), c.width, t.BandCount() - 1);
    column->SetEditing(false);
  }
  // This band has to be the last one, because BuildQuantityColumns finds it as BandCount() - 1. A
  // band added after it would receive the quantity columns instead.
  t.CreateBand(QStringLiteral("工程量"));
  t.EndUpdate();
  t.SetHeaderVisible(false);
  t.SetRowHeight(25);
  widgets::ViewOptions options = t.Options();
  options.editing = false;
  t.SetOptions(options);

  for (auto* button : {&btnOK, &btnCancel}) {
    *button = new TPanelButton(button == &btnOK ? QStringLiteral("确定") : QStringLiteral("取消"), this);
  }
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(405, 304, 86, 30);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(505, 304, 86, 30);
  connect(btnOK, &TPanelButton::clicked, this, &TfmManualRelationQD::Confirm);
  connect(btnCancel, &TPanelButton::clicked, this, &QDialog::reject);
}

// "A=数量; B = 合价;" gives (A, 数量) and (B, 合价). Only the first "=" splits, so a caption may contain
// more of them. Entries without "=" or starting with it are dropped.
QList<std::pair<QString, QString>> TfmManualRelationQD::ParseColumns(const QString& columns) {
  QList<std::pair<QString, QString>> pairs;
  for (const QString& pair : columns.split(u';', Qt::SkipEmptyParts)) {
    const int equals = pair.indexOf(u'=');
    if (equals > 0) pairs.append({pair.left(equals).trimmed(), pair.mid(equals + 1).trimmed()});
  }
  return pairs;
}

// Columns are only added, never cleared, so a second call on the same dialog would add them again.
void TfmManualRelationQD::BuildQuantityColumns(const QList<std::pair<QString, QString>>& pairs, bool ownBands) {
  widgets::TreeList& t = *TreeQD;
  t.BeginUpdate();
  const int quantityBand = t.BandCount() - 1;
  // A single quantity without ownBands needs no caption of its own, as the band title is enough.
  // Two or more quantities, none at all, or ownBands set to true show the header row.
  const bool ownColumns = pairs.size() != 1 || ownBands;
  const QFontMetrics metrics(font());
  for (const auto& [field, caption] : pairs) {
    // A caption 40 pixels wide gets the minimum of 60, one of 80 pixels gets 84.
    const int width = qMax(60, metrics.horizontalAdvance(caption) + 4);
    widgets::GridColumn* column = t.CreateColumn(QStringLiteral("col") + field, caption, field, width, quantityBand);
    column->SetEditing(false);
    column->SetSorting(false);
    column->SetHeaderAlignment(Qt::AlignCenter);
  }
  t.EndUpdate();
  // Each quantity of its own shows its caption below the "工程量" band.
  t.SetHeaderVisible(ownColumns);
}

void TfmManualRelationQD::Prepare(db::DataSet& candidates, const QString& columns, bool ownBands, const QString& filterText) {
  Prepare(candidates, ParseColumns(columns), ownBands, filterText);
}

// The columns are created before the data set is bound, and the tree is expanded once it has
// nodes. The data set must supply Key and Parent, which form the hierarchy, and it must stay alive
// while the tree uses it. The filter text is only put in the edit box and not applied.
void TfmManualRelationQD::Prepare(db::DataSet& candidates, const QList<std::pair<QString, QString>>& columns,
                                  bool ownBands, const QString& filterText) {
  filterText_ = filterText;
  edtFilter->setText(filterText);
  BuildQuantityColumns(columns, ownBands);
  TreeQD->SetDataSet(&candidates, QStringLiteral("Key"), QStringLiteral("Parent"), QString());
  TreeQD->FullExpand();
}

int TfmManualRelationQD::Execute(db::DataSet& candidates, const QString& columns, bool ownBands, const QString& filterText) {
  return Execute(candidates, ParseColumns(columns), ownBands, filterText);
}

// Returns 1 when Confirm accepted the dialog and 2 for every other way of closing it.
int TfmManualRelationQD::Execute(db::DataSet& candidates, const QList<std::pair<QString, QString>>& columns,
                                 bool ownBands, const QString& filterText) {
  Prepare(candidates, columns, ownBands, filterText);
  return widgets::Dialogs::ShowModal(*this) == QDialog::Accepted ? 1 : 2;
}

// Uses the text given to Prepare, not what stands in the edit box. Without a match the focus stays
// where the tree has it.
void TfmManualRelationQD::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The candidate named like the bill item comes first to hand; nothing is hidden yet.
  const QString name = filterText_.trimmed();
  if (name.isEmpty()) return;
  const widgets::TreeNode found = TreeQD->FindNodeByText(TreeQD->ColumnByFieldName(QStringLiteral("Name")), name);
  if (found) TreeQD->SetFocusedNode(found);
}

bool TfmManualRelationQD::NodeHidden(const widgets::TreeNode& node) const { return TreeNodeHidden(*TreeQD, node); }

// Blank text leaves the tree as it is, including an earlier filter; CancelFilter is the way to
// show everything again.
void TfmManualRelationQD::ExecuteFilter() {
  const QString text = edtFilter->text().trimmed();
  if (text.isEmpty()) return;
  const QString field = cbbField->currentIndex() == 1 ? QStringLiteral("Code") : QStringLiteral("Name");
  // A node under a hidden one stays hidden with it, so each node is judged by its own text.
  TreeQD->ForEachNode([&](const widgets::TreeNode& node) {
    // Sets the state for matching and other nodes alike, so a new filter replaces the last one
    // instead of narrowing it. The match is a case-sensitive substring.
    SetTreeNodeHidden(*TreeQD, node, !node.Value(field).toString().contains(text, Qt::CaseSensitive));
    return true;
  });
}

void TfmManualRelationQD::CancelFilter() {
  TreeQD->ForEachNode([&](const widgets::TreeNode& node) {
    SetTreeNodeHidden(*TreeQD, node, false);
    return true;
  });
}

void TfmManualRelationQD::Confirm() {
  const widgets::TreeNode focused = TreeQD->FocusedNode();
  // Filtering can hide the node that has the focus, so having a focused node is not enough:
  // accepting a hidden one would pick an item the user cannot see. The dialog then stays open.
  if (!focused || NodeHidden(focused)) {
    ShowMessageBox(QStringLiteral("请选择清单数据!"), 3);
    return;
  }
  accept();
}
