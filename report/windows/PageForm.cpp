/*
 * Creates the page settings controls once and arranges them in one of two forms, the preview's
 * single page or the designer's tabs. Execute loads the printer's papers and the template's
 * settings, then runs the dialog; Choice turns the controls into a plain struct, and
 * ApplyPageChoice writes that struct into a report control. Paper list, orientation buttons and
 * the two size boxes follow one another: a paper fills the boxes, an edited size looks for its
 * paper, and a turn swaps the boxes. The flags loading_ and boxesLandscape_ keep that chain from
 * swapping sizes that are just being loaded.
 */
#include "report/windows/PageForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"
#include "report/windows/OtherSourceBox.h"
#include "report/windows/PaperList.h"

namespace {

QSpinBox* MillimetreBox(const QString& name, int low, int high, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(low, high);
  // A value below the range moves to the nearest bound instead of going back to the previous
  // value: 2 typed into a box from 3 to 557 becomes 3.
  box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  return box;
}

QComboBox* List(const QString& name, const QStringList& items, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems(items);
  return box;
}

// Matches on part of the name, so both "自定义" and "自定义大小" count as custom.
bool IsCustomName(const QString& name) { return name.contains(QStringLiteral("自定义")); }

}  // namespace

// Makes the shared controls on a temporary page, lets the chosen form arrange them, and connects
// the signals last, so that the starting values set here trigger no handler.
TPageFrm::TPageFrm(QWidget* parent, TDialogForm form, const QString& designerFolder)
    : QDialog(parent), Form(form) {
  setObjectName(QStringLiteral("TPageFrm"));
  setWindowTitle(QStringLiteral("页面设置"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto* page = new QWidget;

  ComboBox2 = new QComboBox(page);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->setMinimumWidth(180);
  SpinEdit5 = MillimetreBox(QStringLiteral("SpinEdit5"), 3, 557, page);
  SpinEdit6 = MillimetreBox(QStringLiteral("SpinEdit6"), 3, 557, page);
  RadioButton1 = new QRadioButton(QStringLiteral("纵向"), page);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton(QStringLiteral("横向"), page);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  OrientationImage = new QLabel(page);
  OrientationImage->setObjectName(QStringLiteral("ZxImage"));
  const bool designer = Form == TDialogForm::Designer;
  for (int i = 0; i < 4; ++i)
    SpinEdit[i] = MillimetreBox(QStringLiteral("SpinEdit%1").arg(i + 1), 0, designer ? 200 : 100, page);
  ComboBox1 = List(QStringLiteral("ComboBox1"), {QStringLiteral("只在首页"), QStringLiteral("所有页")}, page);
  ComboBox3 = List(QStringLiteral("ComboBox3"), {QStringLiteral("只在末页"), QStringLiteral("所有页")}, page);
  ComboBox4 = List(QStringLiteral("ComboBox4"), {QStringLiteral("允许"), QStringLiteral("禁止")}, page);
  ComboBox4->setCurrentIndex(1);
  ComboBox5 = List(QStringLiteral("ComboBox5"),
                   {QStringLiteral("无"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                   page);
  // The designer lists "禁止" first and an empty item last; "允许" is the one that lets cells run on.
  ComboBox6 = List(QStringLiteral("ComboBox6"),
                   designer ? QStringList{QStringLiteral("禁止"), QStringLiteral("允许"), QString()}
                            : QStringList{QStringLiteral("允许"), QStringLiteral("禁止")},
                   page);
  // Both forms start on "禁止", which is item 0 in the designer's order and item 1 in the preview's.
  ComboBox6->setCurrentIndex(designer ? 0 : 1);
  ComboBox7 = List(QStringLiteral("ComboBox7"), {QStringLiteral("最后一页"), QStringLiteral("所有页面")}, page);
  Edit1 = new QLineEdit(page);
  Edit1->setObjectName(QStringLiteral("Edit1"));

  Button1 = new QPushButton(QStringLiteral("确定"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  connect(Button1, &QPushButton::clicked, this, &TPageFrm::OkClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(cancel);
  // Must exist before BuildDesignerForm runs, which adds its top rows to this layout. They land
  // above the tabs because the tab widget is added afterwards.
  auto* layout = new QVBoxLayout(this);
  if (designer) {
    BuildDesignerForm(designerFolder);
    // By now BuildDesignerForm has given every shared control a new parent. One left on this page
    // would be destroyed with it, and its member would dangle.
    delete page;
  } else {
    BuildRuntimeLayout(page);
  }
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);
  ShowOrientation();

  // The activated signal comes from a user's choice and not from setCurrentIndex, so selecting a
  // paper in code does not overwrite the size boxes.
  connect(ComboBox2, &QComboBox::activated, this, &TPageFrm::PaperChosen);
  for (QComboBox* list : {ComboBox1, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7})
    connect(list, &QComboBox::activated, this, &TPageFrm::PaperChosen);
  // One button of the exclusive pair is enough, since it toggles on every change in either
  // direction.
  connect(RadioButton1, &QRadioButton::toggled, this, &TPageFrm::OrientationChanged);
  connect(SpinEdit5, &QSpinBox::editingFinished, this, [this] { SizeLeft(SpinEdit5); });
  connect(SpinEdit6, &QSpinBox::editingFinished, this, [this] { SizeLeft(SpinEdit6); });
}

void TPageFrm::BuildRuntimeLayout(QWidget* page) {
  const QStringList marginLabels = {QStringLiteral("左边距(毫米)"), QStringLiteral("上边距(毫米)"),
                                    QStringLiteral("右边距(毫米)"), QStringLiteral("下边距(毫米)")};
  auto* paperBox = new QGroupBox(QStringLiteral("纸张"), page);
  auto* paperGrid = new QGridLayout(paperBox);
  paperGrid->addWidget(new QLabel(QStringLiteral("纸张大小"), paperBox), 0, 0);
  paperGrid->addWidget(ComboBox2, 0, 1, 1, 3);
  paperGrid->addWidget(new QLabel(QStringLiteral("宽度(毫米)"), paperBox), 1, 0);
  paperGrid->addWidget(SpinEdit5, 1, 1);
  paperGrid->addWidget(new QLabel(QStringLiteral("高度(毫米)"), paperBox), 1, 2);
  paperGrid->addWidget(SpinEdit6, 1, 3);
  auto* orientation = new QGroupBox(QStringLiteral("方向"), page);
  auto* orientationRow = new QHBoxLayout(orientation);
  orientationRow->addWidget(OrientationImage);
  orientationRow->addWidget(RadioButton1);
  orientationRow->addWidget(RadioButton2);
  orientationRow->addStretch();
  auto* marginBox = new QGroupBox(QStringLiteral("页边距"), page);
  auto* marginGrid = new QGridLayout(marginBox);
  for (int i = 0; i < 4; ++i) {
    // Two label and box pairs to a row: i = 2, the right margin, gives row 1 with its label in
    // column 0 and its box in column 1.
    marginGrid->addWidget(new QLabel(marginLabels[i], marginBox), i / 2, (i % 2) * 2);
    marginGrid->addWidget(SpinEdit[i], i / 2, (i % 2) * 2 + 1);
  }
  auto* printBox = new QGroupBox(QStringLiteral("输出"), page);
  auto* printGrid = new QGridLayout(printBox);
  const QList<std::pair<QString, QComboBox*>> lists = {
      {QStringLiteral("页眉输出"), ComboBox1}, {QStringLiteral("页脚输出"), ComboBox3},
      {QStringLiteral("尾页空行"), ComboBox4}, {QStringLiteral("表格外框"), ComboBox5},
      {QStringLiteral("单元格跨页"), ComboBox6}, {QStringLiteral("合计输出"), ComboBox7}};
  for (int i = 0; i < lists.size(); ++i) {
    printGrid->addWidget(new QLabel(lists[i].first, printBox), i / 2, (i % 2) * 2);
    printGrid->addWidget(lists[i].second, i / 2, (i % 2) * 2 + 1);
  }
  // The six lists above fill rows 0 to 2, so the empty-value text starts at row 3.
  printGrid->addWidget(new QLabel(QStringLiteral("本页小计与合计行空值显示为"), printBox), 3, 0, 1, 2);
  printGrid->addWidget(Edit1, 3, 2);
  printGrid->addWidget(new QLabel(QStringLiteral("@/ 画单元格对角线"), printBox), 3, 3);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addWidget(paperBox);
  pageLayout->addWidget(orientation);
  pageLayout->addWidget(marginBox);
  pageLayout->addWidget(printBox);
  PageControl1->addTab(page, QStringLiteral("页面"));
  // One page shows without a tab.
  PageControl1->tabBar()->setVisible(false);
}

// Loads, then shows the dialog. When the papers cannot be read, the designer's form stops here,
// while the preview's form still opens so that the settings can be seen with OK disabled.
bool TPageFrm::Execute() {
  try {
    LoadTemplate();
  } catch (const report::PaperListError& error) {
    if (Form == TDialogForm::Designer) {
      widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"), report::PaperListError::Text(),
                                    QMessageBox::Ok);
      RsltOk = false;
      return false;
    }
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"), report::PaperListError::Text(),
                                  QMessageBox::Ok);
  }
  // A disabled OK button makes the result false however the dialog was closed, and this overwrites
  // what OkClicked stored.
  RsltOk = widgets::Dialogs::ShowModal(*this) == QDialog::Accepted && Button1->isEnabled();
  return RsltOk;
}

void TPageFrm::OkClicked() {
  if (Form == TDialogForm::Designer && ReportLevelList->currentIndex() < 0) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("警告"), QStringLiteral("【报表层次】必须指定！"),
                                  QMessageBox::Ok);
    // Returning without accept keeps the dialog open for the user to pick a level.
    return;
  }
  RsltOk = true;
  accept();
}

void TPageFrm::LoadTemplate() {
  if (Form == TDialogForm::Designer) {
    LoadDesigner();
    return;
  }
  RsltOk = false;
  // Setting the orientation buttons below emits toggled; this flag stops OrientationChanged from
  // swapping the sizes.
  loading_ = true;
  Button1->setEnabled(true);
  papers_.clear();
  ComboBox2->clear();
  bool refused = false;
  try {
    papers_ = report::ReadPrinterPapers().papers;  // never swapped for a landscape printer
  } catch (const report::PaperListError&) {
    // The refusal is remembered and raised at the end, so the template's settings are loaded and
    // loading_ is reset first.
    refused = true;
    Button1->setEnabled(false);
  }
  for (const paint::Paper& paper : papers_) ComboBox2->addItem(paper.name);
  bool hasCustom = false;
  for (const paint::Paper& paper : papers_)
    hasCustom |= paper.name == QStringLiteral("自定义") || paper.name == QStringLiteral("自定义大小");
  // The added item has no entry in papers_. Its index is past that list's end, which is how
  // PaperChosen knows it carries no size.
  if (!hasCustom) ComboBox2->addItem(QStringLiteral("自定义"));
  if (TmpRep) {
    // Both buttons are set because Qt ignores unchecking the checked button of an exclusive pair.
    // Going from landscape to portrait, this call does nothing and the next one makes the change.
    RadioButton2->setChecked(TmpRep->FOrientation);
    RadioButton1->setChecked(!TmpRep->FOrientation);
    // The template's width and height are stored for this orientation, so they go into the boxes
    // as they are.
    boxesLandscape_ = TmpRep->FOrientation;
    SpinEdit5->setValue(TmpRep->FPaperWidth);
    SpinEdit6->setValue(TmpRep->FPaperHeight);
    ComboBox1->setCurrentIndex(TmpRep->FFirstPageHeader ? 0 : 1);
    ComboBox3->setCurrentIndex(TmpRep->FLastPageFooter ? 0 : 1);
    ComboBox4->setCurrentIndex(TmpRep->FLastPageAllowEmptyLine ? 0 : 1);
    // Item 0 is no frame and items 1 to 4 are the widths. With a frame on, a stored width of 0
    // shows as 1 and a width of 7 as 4.
    ComboBox5->setCurrentIndex(TmpRep->FBesidesLine ? std::clamp(TmpRep->FBesidesLineWidth, 1, 4) : 0);
    // Looked up by text because the two forms list these items in different orders.
    ComboBox6->setCurrentIndex(ComboBox6->findText(TmpRep->FRowInPage ? QStringLiteral("允许") : QStringLiteral("禁止")));
    ComboBox7->setCurrentIndex(TmpRep->FLastViewTotalLine ? 0 : 1);
    Edit1->setText(TmpRep->FEmptyViewValue);
    const TRect margin = TmpRep->GetMargin();
    const int values[4] = {margin.Left, margin.Top, margin.Right, margin.Bottom};
    for (int i = 0; i < 4; ++i) SpinEdit[i]->setValue(values[i]);
  }
  ShowOrientation();
  // Runs after the orientation and both sizes are set, as it compares all three with the papers.
  SelectPaperBySize();
  loading_ = false;
  if (refused) throw report::PaperListError();
}

void TPageFrm::SelectPaperBySize() {
  const int index = report::PaperIndexBySize(papers_, SpinEdit5->value(), SpinEdit6->value(), RadioButton2->isChecked());
  // A size that matches no paper selects the last item.
  ComboBox2->setCurrentIndex(index >= 0 ? index : ComboBox2->count() - 1);
}

void TPageFrm::PaperChosen() {
  const int index = ComboBox2->currentIndex();
  // A custom paper keeps the sizes already in the boxes.
  if (index < 0 || index >= papers_.size() || IsCustomName(ComboBox2->currentText())) return;
  // Paper sizes are in tenths of a millimetre: 2100 by 2970 gives 210 by 297, and landscape puts
  // 297 into the width box.
  const int width = report::Round(papers_[index].width / 10.0);
  const int height = report::Round(papers_[index].height / 10.0);
  const bool landscape = RadioButton2->isChecked();
  SpinEdit5->setValue(landscape ? height : width);
  SpinEdit6->setValue(landscape ? width : height);
}

void TPageFrm::ShowOrientation() { OrientationImage->setPixmap(report::OrientationPicture(RadioButton2->isChecked())); }

// Swaps width and height on a real change of orientation, so 210 by 297 becomes 297 by 210. The
// picture is refreshed even while loading.
void TPageFrm::OrientationChanged() {
  ShowOrientation();
  if (loading_) return;
  const bool landscape = RadioButton2->isChecked();
  // Compares with the orientation the boxes hold, so a repeated signal cannot swap them back.
  if (landscape == boxesLandscape_) return;
  boxesLandscape_ = landscape;
  const int width = SpinEdit5->value();
  SpinEdit5->setValue(SpinEdit6->value());
  SpinEdit6->setValue(width);
}

// Runs when the user leaves a size box or presses Enter, and makes the paper list follow the size
// typed.
void TPageFrm::SizeLeft(QSpinBox* box) {
  if (box->value() < 3) box->setValue(3);
  SelectPaperBySize();
}

TPageChoice TPageFrm::Choice() const {
  TPageChoice choice;
  choice.paperWidth = SpinEdit5->value();
  choice.paperHeight = SpinEdit6->value();
  choice.landscape = RadioButton2->isChecked();
  for (int i = 0; i < 4; ++i) choice.margins[i] = SpinEdit[i]->value();
  choice.firstPageHeader = ComboBox1->currentIndex() == 0;
  choice.lastPageFooter = ComboBox3->currentIndex() == 0;
  choice.lastPageAllowEmptyLine = ComboBox4->currentIndex() == 0;
  // No selection has index -1, which counts as no frame.
  choice.besidesLineWidth = std::max(0, ComboBox5->currentIndex());
  // Read by text because the item order depends on the form. The designer's empty item counts as
  // not allowed.
  choice.rowInPage = ComboBox6->currentText() == QStringLiteral("允许");
  choice.lastViewTotalLine = ComboBox7->currentIndex() == 0;
  choice.emptyViewValue = Edit1->text();
  if (Form == TDialogForm::Designer) DesignerChoice(choice);
  return choice;
}

void ApplyPageChoice(TReportControl& control, const TPageChoice& choice, const std::function<void()>& pump) {
  // Waits between the groups of writes until the control has finished updating. The pump has to
  // let that happen, or the loop does not end; an empty pump skips the wait.
  const auto settle = [&] {
    while (control.Updating && pump) pump();
  };
  control.FBesidesLine = choice.besidesLineWidth > 0;
  control.FBesidesLineWidth = choice.besidesLineWidth;
  settle();
  control.FFirstPageHeader = choice.firstPageHeader;
  control.FLastPageFooter = choice.lastPageFooter;
  control.FLastPageAllowEmptyLine = choice.lastPageAllowEmptyLine;
  control.FRowInPage = choice.rowInPage;
  control.FLastViewTotalLine = choice.lastViewTotalLine;
  control.FEmptyViewValue = choice.emptyViewValue;
  settle();
  // SetPageSize takes the height before the width, the reverse of the boxes' order in the dialog.
  control.SetPageSize(choice.paperHeight, choice.paperWidth, choice.landscape);
  settle();
  control.SetMargin(choice.margins[0], choice.margins[1], choice.margins[2], choice.margins[3]);
  settle();
}
