#include "app/contract/uExportTaiExcel.h"

#include "app/contract/uLedgerAmounts.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeExcel.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <tuple>

QString AskWorkbookName(QWidget* parent, const QString& title, bool askRename) {
  for (;;) {
    QString name = widgets::Dialogs::GetSaveFileName(parent, title, QString(), QStringLiteral("Excel文件(*.XLS)"));
    if (name.isEmpty()) return {};
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".XLS");
    if (!QFileInfo::exists(name)) return name;
    if (!askRename) return ShowMessageBox(QStringLiteral("当前Excel文档已存在，是否覆盖？"), 6) == 1 ? name : QString();
    switch (ShowMessageBox(QStringLiteral("当前Excel文档已存在，是否覆盖？（点击否=重命名）"), 2)) {
      case 1: return name;
      case 2: continue;  // another name
      default: return {};
    }
  }
}

TfmExportTaiExcel::TfmExportTaiExcel(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmExportTaiExcel"));
  setWindowTitle(QStringLiteral("导出Excel台账"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(912, 462);
  qryTaiList = CreateQuery(QStringLiteral("qryTaiList"));

  auto* outer = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("类型筛选"), this));
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(170);
  auto* types = new QWidget(scroll);
  typeLayout_ = new QVBoxLayout(types);
  typeLayout_->addStretch(1);
  scroll->setWidget(types);
  left->addWidget(scroll, 1);
  body->addLayout(left);
  RdoGp_TaiType = new QButtonGroup(this);

  gdTaiList = new widgets::TreeList(this);
  gdTaiList->setObjectName(QStringLiteral("gdTaiList"));
  gdTaiList->BeginUpdate();
  widgets::GridColumn* sel = gdTaiList->CreateColumn(QStringLiteral("gdTaiListIsSel"), QStringLiteral("选择"), QStringLiteral("IsSel"), 48);
  sel->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  const std::tuple<const char*, const char*, int> columns[] = {
      {"Name", "台账名称", 220},        {"Code", "台账编码", 120},        {"TaiMoney", "台账金额", 100},
      {"HTMoney", "合同金额", 100},     {"HTNMoney", "合同内金额", 90},   {"HTWMoney", "合同外金额", 90},
      {"TaiTypeLabel", "台账类别", 70}, {"IsHTQD", "预算合同清单", 110}, {"SPStateLabel", "状态", 70},
      {"Remark", "备注", 120}};
  for (const auto& [field, caption, width] : columns) {
    widgets::GridColumn* c = gdTaiList->CreateColumn(QStringLiteral("gdTaiList") + QLatin1String(field),
                                                     QString::fromUtf8(caption), QLatin1String(field), width);
    c->SetEditing(false);
  }
  gdTaiList->SetIndicatorVisible(true);
  gdTaiList->SetRowHeight(22);
  gdTaiList->SetBandHeight(25);
  gdTaiList->EndUpdate();
  body->addWidget(gdTaiList, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cxButton2 = new QPushButton(QStringLiteral("确定导出"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(cxButton2);
  buttons->addWidget(btnClose);
  outer->addLayout(buttons);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(cxButton2, &QPushButton::clicked, this, [this] { ExportTicked(); });
  connect(RdoGp_TaiType, &QButtonGroup::idClicked, this, &TfmExportTaiExcel::FilterByType);
}

TfmExportTaiExcel::~TfmExportTaiExcel() {
  SilenceViews();
  gdTaiList->SetDataSet(nullptr, QString(), QString(), QString());
}

void TfmExportTaiExcel::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  if (!loaded_) LoadRows();
}

void TfmExportTaiExcel::LoadRows() {
  loaded_ = true;
  auto add = [this](const QString& caption, int id) {
    auto* button = new QRadioButton(caption, typeLayout_->parentWidget());
    RdoGp_TaiType->addButton(button, id);
    typeLayout_->insertWidget(typeLayout_->count() - 1, button);
  };
  add(QStringLiteral("全部"), 0);
  db::Query types(&dmData().ConJS);
  types.SetSQL(QStringLiteral("select GUIDA, Name from ContractFYTaiCustom Where IfNull(IsDel,0)>=0 Order By SID"));
  types.Open();
  for (types.First(); !types.Eof(); types.Next()) {
    typeGuids_ << types.Fields(0).AsString();
    add(types.Fields(1).AsString(), static_cast<int>(typeGuids_.size()));
  }
  RdoGp_TaiType->button(0)->setChecked(true);
  gdTaiList->SetDataSet(nullptr, QString(), QString(), QString());
  OpenSQLData(qryTaiList, QStringLiteral("Select 0 As IsSel, * from ContractHT Where IsDel >=0 Order By SID"), true,
              QString());
  for (const char* amount : {"TaiMoney", "HTMoney", "HTNMoney", "HTWMoney"})
    if (db::Field* f = qryTaiList->FindField(QLatin1String(amount))) f->OnGetText = LedgerAmountText;
  gdTaiList->SetDataSet(qryTaiList, QStringLiteral("DataID"), QStringLiteral("Parent"), QStringLiteral("00000000"));
  gdTaiList->FullExpand();
}

void TfmExportTaiExcel::FilterByType(int id) {
  if (id <= 0 || id > typeGuids_.size()) {
    qryTaiList->SetFiltered(false);
    qryTaiList->SetFilter(QString());
  } else {
    qryTaiList->SetFilter(QStringLiteral(" IsDel>=0 And FYTaiTypeGUID=") + FilterLiteral(typeGuids_[id - 1]));
    qryTaiList->SetFiltered(true);
  }
  gdTaiList->FullExpand();
}

void TfmExportTaiExcel::SetTicked(const QString& guid, bool ticked) {
  const int row = qryTaiList->FindRow(QStringLiteral("GUIDA"), guid);
  if (row < 0) return;
  qryTaiList->SetRecNo(row + 1);
  qryTaiList->Edit();
  qryTaiList->FieldByName(QStringLiteral("IsSel")).SetAsInteger(ticked ? 1 : 0);
  qryTaiList->Post();
}

bool TfmExportTaiExcel::ExportTicked() {
  gdTaiList->PostEditor();
  const QString filter = qryTaiList->Filter();
  const bool filtered = qryTaiList->Filtered();
  const QString current = qryTaiList->IsEmpty() ? QString() : qryTaiList->FieldByName(QStringLiteral("GUIDA")).AsString();
  auto restore = [&] {
    qryTaiList->SetFilter(filter);
    qryTaiList->SetFiltered(filtered);
    if (!current.isEmpty()) LocateFieldText(*qryTaiList, QStringLiteral("GUIDA"), current);
    gdTaiList->FullExpand();
  };
  qryTaiList->SetFilter(QStringLiteral(" IsDel>=0 And IsSel=1"));
  qryTaiList->SetFiltered(true);
  if (qryTaiList->IsEmpty()) {
    restore();
    ShowMessageBox(QStringLiteral("请选择需要导出的台账！"), 4);
    return false;
  }
  const QString path = AskWorkbookName(this, QStringLiteral("保存计价表清单及定额"), true);
  bool written = false;
  QString error;
  const TExportProgress progress = LedgerExportProgress();
  if (!path.isEmpty()) written = UniQuerySaveToExcel(*qryTaiList, *gdTaiList, path, true, error, &progress);
  restore();
  if (path.isEmpty()) return false;
  if (written)
    ShowMessageBox(QStringLiteral("导出Excel台账成功！"), 4);
  else if (!error.isEmpty())
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("导出Excel台账失败！"), error), 3);
  return written;
}

TExportProgress LedgerExportProgress() {
  TExportProgress progress;
  progress.start = [](int maximum, const QString& text) { ShowProgressForm()->InitShow(maximum, text); };
  progress.step = [] { ShowProgressForm()->Run(1); };
  progress.finish = [] {
    TfmShowProgress* window = ShowProgressForm();
    window->jdt->setValue(window->jdt->maximum());
    window->close();
  };
  return progress;
}
