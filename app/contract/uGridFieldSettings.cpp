#include "app/contract/uGridFieldSettings.h"

#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

using Pair = std::pair<const char*, const char*>;

// Each system-defined field with the column it shows.
const std::vector<Pair>& Fields(int kind) {
  static const std::vector<Pair> contracts = {
      {"台账编码", "Code"},       {"台账名称", "Name"},        {"签约合同金额", "Money"},   {"预算合同清单", "IsHTQD"},
      {"合同计价方式", "JJFS"},   {"组价类别", "ZJLB"},        {"摘要内容", "ZhaiYao"},     {"类别", "LeiB"},
      {"合同外造价", "HTWZJ"},    {"价差合计", "JCHJ"},        {"实付金额", "ShiFuMoney"},  {"应付金额", "YingFuMoney"},
      {"结算金额", "JSMoney"},    {"承包单位", "CBDW"},        {"专业类别", "ZYLB"},        {"发包单位", "FBDW"},
      {"联系方式", "LinkMan"},    {"编制人", "MakeMan"},       {"编制日期", "MakeDate"},    {"原始单据编号", "OldBillSN"},
      {"开工日期", "KGDate"},     {"竣工日期", "JGDate"},      {"工期(日历天)", "GongQi"},  {"建筑面积", "JZMJ"},
      {"自定义类别", "ZDY1"},     {"备注", "Memo"}};
  static const std::vector<Pair> visas = {
      {"编码", "Code"},         {"名称", "Name"},          {"组价类别", "ZJLB"},   {"摘要", "ZY"},
      {"简要内容", "JYNR"},     {"金额", "Money"},         {"争议金额（金额内未含）", "ZYMoney"},
      {"关联合同", "GLHT"},     {"专业类别", "ZYLB"},      {"任务模式", "RWMS"},   {"任务状态", "RWZT"},
      {"差异原因", "CYYY"},     {"报审进展", "BSJZ"},      {"签认状态", "QRZT"},   {"有效状态", "YXZT"},
      {"编制人", "BZR"},        {"施工部位", "SGBW"},      {"编制时间", "BZDate"}, {"原始单据编号", "YSDJBH"},
      {"图号", "TH"},           {"自定义类别", "ZDYLB"},   {"备注", "Remarks"}};
  static const std::vector<Pair> none;
  return kind == 1 ? contracts : kind == 2 ? visas : none;
}

QString FieldLabel(const widgets::GridView& view, const widgets::GridColumn& column) {
  const db::DataSet* data = view.DataSet();
  if (data && data->Active())
    if (const db::Field* field = data->FindField(column.FieldName())) return field->DisplayLabel();
  return column.FieldName().isEmpty() ? column.Caption() : column.FieldName();
}

}  // namespace

QStringList SystemFieldCaptions(int kind) {
  QStringList captions;
  for (const Pair& p : Fields(kind)) captions << QString::fromUtf8(p.first);
  return captions;
}

QString SystemFieldColumn(int kind, const QString& caption) {
  for (const Pair& p : Fields(kind))
    if (caption == QString::fromUtf8(p.first)) return QLatin1String(p.second);
  return {};
}

// ---- TfmSetField ----

TfmSetField::TfmSetField(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmSetField"));
  setWindowTitle(QStringLiteral("列字段定义"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(300, 460);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("系统定义字段"), this);
  auto* inner = new QVBoxLayout(group);
  ckLvField = new widgets::CheckListBox(group);
  ckLvField->setObjectName(QStringLiteral("ckLvField"));
  inner->addWidget(ckLvField);
  layout->addWidget(group, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确   定(&O)"), this);
  btnCancel = new QPushButton(QStringLiteral("取 消(&C)"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool ChooseSystemFields(QStringList& captions, int kind) {
  TfmSetField dialog;
  for (const QString& caption : SystemFieldCaptions(kind))
    if (!captions.contains(caption)) dialog.ckLvField->AddItem(caption, caption);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return false;
  captions << dialog.ckLvField->CheckedNames();
  return true;
}

// ---- TfmFieldheader ----

TfmFieldheader::TfmFieldheader(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmFieldheader"));
  setWindowTitle(QStringLiteral("字段设置"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(1020, 681);
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);
  auto* fields = new QGroupBox(QStringLiteral("字段列表"), this);
  auto* fieldsLayout = new QVBoxLayout(fields);
  gdListField = new QTableWidget(0, 2, fields);
  gdListField->setObjectName(QStringLiteral("gdListField"));
  gdListField->setHorizontalHeaderLabels({QStringLiteral("字段名"), QStringLiteral("显示名（可编辑）")});
  gdListField->horizontalHeader()->setStretchLastSection(true);
  gdListField->verticalHeader()->setDefaultSectionSize(22);
  gdListField->setSelectionBehavior(QAbstractItemView::SelectRows);
  fieldsLayout->addWidget(gdListField, 1);
  auto* fieldButtons = new QHBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("添加列"), fields);
  btnDel = new QPushButton(QStringLiteral("删除列"), fields);
  cxButton1 = new QPushButton(QStringLiteral("上移"), fields);
  cxButton2 = new QPushButton(QStringLiteral("下移"), fields);
  for (QPushButton* b : {btnAdd, btnDel, cxButton1, cxButton2}) fieldButtons->addWidget(b);
  fieldsLayout->addLayout(fieldButtons);
  body->addWidget(fields, 1);
  auto* preview = new QGroupBox(QStringLiteral("列属性"), this);
  auto* previewLayout = new QVBoxLayout(preview);
  gdListHeader = new widgets::GridView(preview);
  gdListHeader->setObjectName(QStringLiteral("gdListHeader"));
  gdListHeader->BeginUpdate();
  gdListHeader->CreateBand(QStringLiteral("固定列"));
  gdListHeader->CreateBand(QStringLiteral("移动列"));
  gdListHeader->SetBandsVisible(false);
  gdListHeader->EndUpdate();
  previewLayout->addWidget(gdListHeader);
  body->addWidget(preview, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    QStringList captions;
    for (const TFormatStruc& e : entries_) captions << e.SysCption;
    const int before = captions.size();
    if (ChooseSystemFields(captions, FKind)) AddColumns(captions.mid(before));
  });
  connect(btnDel, &QPushButton::clicked, this, &TfmFieldheader::DeleteFocused);
  connect(cxButton1, &QPushButton::clicked, this, [this] { MoveFocused(-1); });
  connect(cxButton2, &QPushButton::clicked, this, [this] { MoveFocused(1); });
  connect(gdListField, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!loading_ && item->column() == 1) SetHeading(item->row(), item->text());
  });
}

TfmFieldheader::~TfmFieldheader() = default;

void TfmFieldheader::WriteRow(int row) {
  const bool was = std::exchange(loading_, true);
  const TFormatStruc& e = entries_[size_t(row)];
  auto* name = new QTableWidgetItem(e.SysCption);
  name->setFlags(name->flags() & ~Qt::ItemIsEditable);
  gdListField->setItem(row, 0, name);
  gdListField->setItem(row, 1, new QTableWidgetItem(e.UseCption));
  loading_ = was;
}

void TfmFieldheader::LoadView(const widgets::GridView& view) {
  entries_.clear();
  for (int c = 0; c < view.ColumnCount(); ++c) {
    const widgets::GridColumn* column = view.Column(c);
    if (!column->Visible()) continue;
    TFormatStruc entry;
    entry.Width = column->Width();
    entry.SysName = column->Name();
    entry.SysCption = FieldLabel(view, *column);
    entry.UseCption = column->Caption();
    entry.FieldName = column->FieldName();
    entry.Banded = view.Columns().EffectiveBand(*column) == 0 ? 0 : 1;
    entries_.push_back(entry);
  }
  gdListField->setRowCount(int(entries_.size()));
  for (int r = 0; r < int(entries_.size()); ++r) WriteRow(r);
  RebuildPreview();
}

void TfmFieldheader::RebuildPreview() {
  // The preview is made afresh: its old columns are hidden, the entries shown in their order.
  gdListHeader->BeginUpdate();
  for (int c = 0; c < gdListHeader->ColumnCount(); ++c) gdListHeader->Column(c)->SetVisible(false);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const TFormatStruc& e = entries_[i];
    widgets::GridColumn* c = gdListHeader->CreateColumn(QStringLiteral("preview%1").arg(gdListHeader->ColumnCount()),
                                                        e.UseCption, e.FieldName, e.Width, e.Banded);
    c->SetEditing(false);
    c->SetSorting(false);
    c->SetHeaderAlignment(Qt::AlignCenter);
  }
  gdListHeader->EndUpdate();
}

void TfmFieldheader::AddColumns(const QStringList& captions) {
  for (const QString& caption : captions) {
    TFormatStruc entry;
    entry.SysCption = caption;
    entry.UseCption = caption;
    entries_.push_back(entry);
    gdListField->setRowCount(int(entries_.size()));
    WriteRow(int(entries_.size()) - 1);
  }
  RebuildPreview();
}

void TfmFieldheader::DeleteFocused() {
  const int row = gdListField->currentRow();
  if (row < 0 || row >= int(entries_.size())) return;
  entries_.erase(entries_.begin() + row);
  gdListField->removeRow(row);
  RebuildPreview();
}

void TfmFieldheader::MoveFocused(int step) {
  const int row = gdListField->currentRow();
  const int other = row + step;
  if (row < 0 || other < 0 || other >= int(entries_.size())) return;
  std::swap(entries_[size_t(row)], entries_[size_t(other)]);
  WriteRow(row);
  WriteRow(other);
  gdListField->setCurrentCell(other, 1);
  RebuildPreview();
}

void TfmFieldheader::SetHeading(int row, const QString& heading) {
  if (row < 0 || row >= int(entries_.size())) return;
  entries_[size_t(row)].UseCption = heading;
  RebuildPreview();
}

int CreatefmFiledHeader(widgets::GridView& view, int kind) {
  TfmFieldheader dialog;
  dialog.FKind = kind;
  dialog.LoadView(view);
  const int result = widgets::Dialogs::ShowModal(dialog);
  if (result != QDialog::Accepted) return result;
  try {
    view.BeginUpdate();
    for (int c = 0; c < view.ColumnCount(); ++c) view.Column(c)->SetVisible(false);
    int index = 0;
    for (const TFormatStruc& e : dialog.Entries()) {
      widgets::GridColumn* column = e.SysName.isEmpty() ? nullptr : view.ColumnByName(e.SysName);
      // A field added from the system list shows the column its caption names.
      const QString field = e.FieldName.isEmpty() ? SystemFieldColumn(kind, e.SysCption) : e.FieldName;
      if (!column) column = view.CreateColumn(QStringLiteral("colField%1").arg(view.ColumnCount()), e.UseCption, field);
      column->SetCaption(e.UseCption);
      column->SetFieldName(field);
      column->SetWidth(e.Width);
      column->SetBandIndex(e.Banded);
      column->SetHeaderAlignment(Qt::AlignCenter);
      column->SetVisible(true);
      column->SetIndex(index++);
    }
    view.EndUpdate();
  } catch (const std::exception& e) {
    view.EndUpdate();
    WriteLog(QStringLiteral("CreatefmFiledHeader"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("CreatefmFiledHeader"), e), 3);
  }
  return result;
}
