#include "app/contract/uImportYSHT.h"

#include "app/contract/uModuleContracts.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

TfmImportYSHT::TfmImportYSHT(QWidget* parent) : TfmBaseEdit(parent) {
  setObjectName(QStringLiteral("TfmImportYSHT"));
  setWindowTitle(QStringLiteral("选择合同"));
  resize(640, 460);
  CreateModuleContractList(kmtList);
  kmtList.SetName(QStringLiteral("kmtList"));

  auto* top = new QWidget(this);
  auto* topLayout = new QVBoxLayout(top);
  lblNote = new QLabel(QStringLiteral("说明：仅显示已关联预算清单的合同台账"), top);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  topLayout->addWidget(lblNote);
  auto* strip = new QHBoxLayout;
  strip->addWidget(new QLabel(QStringLiteral("过滤条件"), top));
  cxComboBox1 = new QComboBox(top);
  cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
  cxComboBox1->addItems({QStringLiteral("台账编码"), QStringLiteral("台账名称"), QStringLiteral("预算合同清单")});
  cxComboBox1->setCurrentIndex(-1);
  strip->addWidget(cxComboBox1);
  edtFilter = new QLineEdit(top);
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  strip->addWidget(edtFilter, 1);
  cxButton1 = new QPushButton(QStringLiteral("过滤"), top);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton1->setEnabled(false);
  strip->addWidget(cxButton1);
  topLayout->addLayout(strip);

  gdList = new widgets::GridView(top);
  gdList->setObjectName(QStringLiteral("gdList"));
  gdList->BeginUpdate();
  widgets::GridColumn* sel = gdList->CreateColumn(QStringLiteral("colIsSel"), QStringLiteral("选择"), QStringLiteral("IsSel"), 48);
  sel->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  for (const auto& [name, caption, field, width] :
       {std::tuple{"colCode", "台账编码", "Code", 140}, std::tuple{"colName", "台账名称", "Name", 220},
        std::tuple{"colIsHTQD", "预算合同清单", "IsHTQD", 180}}) {
    widgets::GridColumn* column =
        gdList->CreateColumn(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(field), width);
    column->SetEditing(false);
  }
  gdList->EndUpdate();
  gdList->SetIndicatorVisible(true);
  gdList->SetDataSet(&kmtList);
  topLayout->addWidget(gdList, 1);

  // The base puts its button panel last; the list goes above it.
  if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout())) {
    delete layout->takeAt(0);  // the base's stretch
    layout->insertWidget(0, top, 1);
  }

  connect(cxComboBox1, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { cxButton1->setEnabled(!text.isEmpty()); });
  connect(cxButton1, &QPushButton::clicked, this, &TfmImportYSHT::ToggleFilter);
}

TfmImportYSHT::~TfmImportYSHT() {
  SilenceViews();
  gdList->SetDataSet(nullptr);
}

void TfmImportYSHT::LoadEdit() {
  try {
    LoadModuleContracts(kmtList, FModuleKind);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmImportYSHT.FormShow"), QString::fromUtf8(e.what()));
    ShowMessageBox(ErrorMessage(QStringLiteral("读取合同失败！"), e), 3);
  }
  filterActive_ = false;
  cxButton1->setText(QStringLiteral("过滤"));
  if (FReadOnly) {
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    widgets::ViewOptions options = gdList->Options();
    options.editing = false;
    gdList->SetOptions(options);
  }
}

void TfmImportYSHT::ToggleFilter() {
  if (filterActive_) {
    kmtList.SetFiltered(false);
    kmtList.SetFilter(QString());
    filterActive_ = false;
    cxButton1->setText(QStringLiteral("过滤"));
    return;
  }
  const QString text = edtFilter->text().trimmed();
  if (text.isEmpty()) return;
  static const char* const kFields[] = {"Code", "Name", "IsHTQD"};
  const int item = cxComboBox1->currentIndex();
  if (item < 0 || item > 2) return;
  gdList->PostEditor();
  kmtList.SetFilter(QStringLiteral(" %1 like %2").arg(QLatin1String(kFields[item]), FilterLiteral("%" + text + "%")));
  kmtList.SetFiltered(true);
  filterActive_ = true;
  cxButton1->setText(QStringLiteral("取消过滤"));
}

bool TfmImportYSHT::SaveEdit() {
  if (FReadOnly) return false;
  gdList->PostEditor();
  QString error;
  if (ApplyModuleContracts(kmtList, FModuleKind, error)) return true;
  ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("保存合同选择失败！"), error), 3);
  return false;
}

bool ChooseModuleContracts(int moduleKind) {
  TfmImportYSHT chooser;
  chooser.FModuleKind = moduleKind;
  if (widgets::Dialogs::ShowModal(chooser) != QDialog::Accepted) return false;
  switch (moduleKind) {
    case 8:
      SendMsg(ModuleWindowHandles.ProgreMain, WM_CONTRACTSCHOSEN_JDZF);
      break;
    case 9:
      // Both settlement windows show the chosen contracts: the ordinary one, and the data-sheet
      // view when it is open.
      SendMsg(ModuleWindowHandles.WorkMain, WM_CONTRACTSCHOSEN_JGJS);
      SendMsg(ModuleWindowHandles.FinishWorkMainA, WM_CONTRACTSCHOSEN_JGJS);
      break;
    case 7:
      SendMsg(ModuleWindowHandles.Meterage, WM_CONTRACTSCHOSEN_JLGL);
      break;
    default:
      break;
  }
  return true;
}

int ShowModuleContracts(int moduleKind) {
  TfmImportYSHT chooser;
  chooser.FModuleKind = moduleKind;
  chooser.FReadOnly = true;
  return widgets::Dialogs::ShowModal(chooser);
}
