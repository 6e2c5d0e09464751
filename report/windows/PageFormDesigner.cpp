// The designer's form of "页面设置": data sources, report level and type, code number, the default
// font, the print settings on "常规设置" and the template parameters on "专用设置".
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/rtl/Numbers.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "report/engine/Units.h"
#include "report/windows/DataSources.h"
#include "report/windows/DialogUnits.h"
#include "report/windows/OtherSourceBox.h"
#include "report/windows/PageForm.h"
#include "report/windows/PageParamForm.h"
#include "report/windows/PaperList.h"
#include "report/windows/ReportLevels.h"

namespace {

// The label and the pixmap drawn for it share this size, so the sample is shown without scaling.
constexpr QSize kFontSampleSize{161, 42};
// Column numbers of the parameter list. The header labels and the widths in BuildDesignerForm
// follow the same order.
enum ParamColumn { kNameColumn, kGroupColumn, kValueColumn, kRemarkColumn, kKindColumn };
// The role under which a row keeps its parameter's list text, which has no column of its own.
constexpr int kListRole = Qt::UserRole;

}  // namespace

// Runs inside the constructor, after the shared controls and the dialog's main layout are made. It
// builds the controls that belong to the designer and moves each shared one off the temporary
// page, which the constructor then deletes.
void TPageFrm::BuildDesignerForm(const QString& folder) {
  // Above the tabs.
  DataSourceList = new QComboBox(this);
  DataSourceList->setObjectName(QStringLiteral("ComboBox1"));
  DataSourceList->setMinimumWidth(160);
  OtherSources = new TOtherSourceBox(this);
  OtherSources->setObjectName(QStringLiteral("OtherSources"));
  ReportLevelList = new QComboBox(this);
  ReportLevelList->setObjectName(QStringLiteral("ComboBox6"));
  ReportLevelList->addItems(report::ReportLevelItems());
  ReportLevelList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ReportTypeList = new QComboBox(this);
  ReportTypeList->setObjectName(QStringLiteral("ComboBox13"));
  ReportTypeList->addItems(report::ReportTypeItems());
  // Hidden but still in use: LoadDesigner puts the template's report type here and DesignerChoice
  // reads it back, so the type survives a round through the dialog.
  ReportTypeList->hide();
  SpinEdit7 = new QSpinBox(this);
  SpinEdit7->setObjectName(QStringLiteral("SpinEdit7"));
  SpinEdit7->setRange(-1, 20000);
  // Matches the default of programIndex in TPageChoice, so an untouched box without a template
  // gives -1.
  SpinEdit7->setValue(-1);
  auto* codeLabel = new QLabel(QStringLiteral("代码编号"), this);
  // LoadDesigner finds this label and the next one by object name, so the strings in both places
  // must agree.
  codeLabel->setObjectName(QStringLiteral("Label17"));
  auto* otherLabel = new QLabel(QStringLiteral("其它数据源"), this);
  otherLabel->setObjectName(QStringLiteral("Label16"));
  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QStringLiteral("数据源"), this), 0, 0);
  top->addWidget(DataSourceList, 0, 1);
  top->addWidget(otherLabel, 0, 2);
  top->addWidget(OtherSources, 0, 3);
  top->addWidget(new QLabel(QStringLiteral("报表层次"), this), 1, 0);
  top->addWidget(ReportLevelList, 1, 1);
  top->addWidget(codeLabel, 1, 2);
  top->addWidget(SpinEdit7, 1, 3);
  // The cast relies on the constructor having installed a QVBoxLayout already. This grid is added
  // before the tab widget and so sits above it.
  static_cast<QVBoxLayout*>(layout())->addLayout(top);
  // The designer's own names of the lists and boxes it shares with the preview's form.
  ComboBox1->setObjectName(QStringLiteral("ComboBox7"));
  // Member names and object names part here: the member ComboBox3 answers to "ComboBox8", while
  // "ComboBox3" is the object name of FontNameList. Without the renaming, a search by object name
  // could find two lists.
  ComboBox3->setObjectName(QStringLiteral("ComboBox8"));
  ComboBox4->setObjectName(QStringLiteral("ComboBox9"));
  ComboBox5->setObjectName(QStringLiteral("ComboBox10"));
  ComboBox6->setObjectName(QStringLiteral("ComboBox11"));
  ComboBox7->setObjectName(QStringLiteral("ComboBox12"));
  Edit1->setObjectName(QStringLiteral("Edit2"));

  // "页面及字体"
  auto* paperPage = new QWidget;
  // Takes these controls off the temporary page before the constructor deletes it.
  for (QWidget* w : {static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(SpinEdit5), static_cast<QWidget*>(SpinEdit6),
                     static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                     static_cast<QWidget*>(OrientationImage)})
    w->setParent(paperPage);
  auto* paperBox = new QGroupBox(QStringLiteral("纸张"), paperPage);
  auto* paperGrid = new QGridLayout(paperBox);
  paperGrid->addWidget(new QLabel(QStringLiteral("纸张大小"), paperBox), 0, 0);
  paperGrid->addWidget(ComboBox2, 0, 1, 1, 3);
  paperGrid->addWidget(new QLabel(QStringLiteral("宽度(毫米)"), paperBox), 1, 0);
  paperGrid->addWidget(SpinEdit5, 1, 1);
  paperGrid->addWidget(new QLabel(QStringLiteral("高度(毫米)"), paperBox), 1, 2);
  paperGrid->addWidget(SpinEdit6, 1, 3);
  auto* orientation = new QGroupBox(QStringLiteral("方向"), paperPage);
  auto* orientationRow = new QHBoxLayout(orientation);
  orientationRow->addWidget(OrientationImage);
  // Both buttons end up in the same group box. Qt keeps radio buttons exclusive among siblings, so
  // they must not be split between parents.
  orientationRow->addWidget(RadioButton1);
  orientationRow->addWidget(RadioButton2);
  orientationRow->addStretch();
  FontNameList = new QComboBox(paperPage);
  FontNameList->setObjectName(QStringLiteral("ComboBox3"));
  FontNameList->setMinimumWidth(160);
  FontSizeList = new QComboBox(paperPage);
  FontSizeList->setObjectName(QStringLiteral("ComboBox4"));
  FontSizeList->addItems(report::FontSizeItems());
  // The same 9 points that DrawFontSample falls back on when no size is chosen.
  FontSizeList->setCurrentText(QStringLiteral("9"));
  FontStyleList = new QComboBox(paperPage);
  FontStyleList->setObjectName(QStringLiteral("ComboBox5"));
  FontStyleList->addItems(report::FontStyleItems());
  FontSample = new QLabel(paperPage);
  FontSample->setObjectName(QStringLiteral("Image1"));
  FontSample->setFixedSize(kFontSampleSize);
  auto* fontBox = new QGroupBox(QStringLiteral("字体"), paperPage);
  auto* fontGrid = new QGridLayout(fontBox);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体名称"), fontBox), 0, 0);
  fontGrid->addWidget(FontNameList, 0, 1);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体尺寸"), fontBox), 1, 0);
  fontGrid->addWidget(FontSizeList, 1, 1);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体风格"), fontBox), 2, 0);
  fontGrid->addWidget(FontStyleList, 2, 1);
  auto* sampleBox = new QGroupBox(QStringLiteral("预览"), fontBox);
  auto* sampleRow = new QVBoxLayout(sampleBox);
  sampleRow->addWidget(FontSample);
  fontGrid->addWidget(sampleBox, 0, 2, 3, 1);
  auto* paperLayout = new QVBoxLayout(paperPage);
  paperLayout->addWidget(paperBox);
  paperLayout->addWidget(orientation);
  paperLayout->addWidget(fontBox);
  paperLayout->addStretch();
  PageControl1->addTab(paperPage, QStringLiteral("页面及字体"));

  // "常规设置"
  auto* generalPage = new QWidget;
  auto* printBox = new QGroupBox(QStringLiteral("输出"), generalPage);
  auto* printGrid = new QGridLayout(printBox);
  const QList<std::pair<QString, QComboBox*>> lists = {
      {QStringLiteral("页眉输出"), ComboBox1}, {QStringLiteral("页脚输出"), ComboBox3},
      {QStringLiteral("尾页空行"), ComboBox4}, {QStringLiteral("表格外框"), ComboBox5},
      {QStringLiteral("单元格跨页"), ComboBox6}, {QStringLiteral("合计输出"), ComboBox7}};
  for (int i = 0; i < lists.size(); ++i) {
    // These lists also come from the temporary page and must leave it. Positions run two to a row:
    // i = 4 gives row 2, columns 0 and 1, which leaves row 3 for the empty-value text.
    lists[i].second->setParent(printBox);
    printGrid->addWidget(new QLabel(lists[i].first, printBox), i / 2, (i % 2) * 2);
    printGrid->addWidget(lists[i].second, i / 2, (i % 2) * 2 + 1);
  }
  Edit1->setParent(printBox);
  printGrid->addWidget(new QLabel(QStringLiteral("合计行和本页小计空值显示为"), printBox), 3, 0, 1, 2);
  printGrid->addWidget(Edit1, 3, 2);
  printGrid->addWidget(new QLabel(QStringLiteral("@/ 画单元格对角线"), printBox), 3, 3);
  auto* marginBox = new QGroupBox(QStringLiteral("面边距"), generalPage);
  auto* marginGrid = new QGridLayout(marginBox);
  const QStringList marginLabels = {QStringLiteral("左边距(毫米)"), QStringLiteral("上边距(毫米)"),
                                    QStringLiteral("右边距(毫米)"), QStringLiteral("下边距(毫米)")};
  for (int i = 0; i < 4; ++i) {
    SpinEdit[i]->setParent(marginBox);
    // Stays in force when no template is set, and equals the default margins of TPageChoice.
    SpinEdit[i]->setValue(20);
    marginGrid->addWidget(new QLabel(marginLabels[i], marginBox), i / 2, (i % 2) * 2);
    marginGrid->addWidget(SpinEdit[i], i / 2, (i % 2) * 2 + 1);
  }
  auto* generalLayout = new QVBoxLayout(generalPage);
  generalLayout->addWidget(printBox);
  generalLayout->addWidget(marginBox);
  generalLayout->addStretch();
  PageControl1->addTab(generalPage, QStringLiteral("常规设置"));

  // "专用设置", hidden until revealed.
  // Owned by the dialog and hidden until its shortcut adds it as a page.
  SpecialPage = new QWidget(this);
  // A child outside any layout would otherwise appear in the dialog's top left corner as soon as
  // the dialog is shown.
  SpecialPage->hide();
  SpecialPage->setObjectName(QStringLiteral("TabSheet3"));
  lvParam = new QTreeWidget(SpecialPage);
  lvParam->setObjectName(QStringLiteral("lvParam"));
  lvParam->setRootIsDecorated(false);
  lvParam->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows can be selected for deleting; editing and moving work on the current row alone.
  lvParam->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvParam->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvParam->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("组别"), QStringLiteral("值"), QStringLiteral("用途"),
                            QStringLiteral("恭恭敬敬")});
  const int widths[5] = {100, 40, 70, 80, 0};
  for (int c = 0; c < 5; ++c) lvParam->header()->resizeSection(c, widths[c]);
  lvParam->header()->setStretchLastSection(false);
  // The kind stays in the row as text though nobody sees it, because ParamRows reads it from
  // there.
  lvParam->setColumnHidden(kKindColumn, true);
  const QStringList buttonTexts = {QStringLiteral("添加"), QStringLiteral("修改"), QStringLiteral("删除"),
                                   QStringLiteral("向上"), QStringLiteral("向下"), QStringLiteral("参数借用")};
  auto* buttonColumn = new QVBoxLayout;
  for (int i = 0; i < 6; ++i) {
    ParamButtons[i] = new QPushButton(buttonTexts[i], SpecialPage);
    // Names run from "Button3" for i = 0 to "Button8" for i = 5, as the dialog's OK and cancel
    // buttons hold 1 and 2.
    ParamButtons[i]->setObjectName(QStringLiteral("Button%1").arg(i + 3));
    // Keeps Enter in the dialog from pressing one of these instead of OK.
    ParamButtons[i]->setAutoDefault(false);
    buttonColumn->addWidget(ParamButtons[i]);
  }
  buttonColumn->addStretch();
  auto* specialLayout = new QHBoxLayout(SpecialPage);
  specialLayout->addWidget(lvParam, 1);
  specialLayout->addLayout(buttonColumn);
  connect(ParamButtons[0], &QPushButton::clicked, this, [this] { EditTemplateParam(0); });
  connect(ParamButtons[1], &QPushButton::clicked, this, [this] { EditTemplateParam(1); });
  connect(lvParam, &QTreeWidget::itemDoubleClicked, this, [this] { EditTemplateParam(1); });
  connect(ParamButtons[2], &QPushButton::clicked, this, &TPageFrm::DeleteParamItems);
  connect(ParamButtons[3], &QPushButton::clicked, this, [this] { MoveParamItem(true); });
  connect(ParamButtons[4], &QPushButton::clicked, this, [this] { MoveParamItem(false); });
  connect(ParamButtons[5], &QPushButton::clicked, this, &TPageFrm::BorrowParams);
  auto* reveal = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), this);
  // Works whichever control of the dialog has the focus.
  reveal->setContext(Qt::WindowShortcut);
  connect(reveal, &QShortcut::activated, this, &TPageFrm::ShowSpecialPage);

  const QStringList sources = report::DataSourceNames(folder);
  DataSourceList->addItems(sources);
  // Starts on the first source, or on none when the folder gives no names.
  DataSourceList->setCurrentIndex(sources.isEmpty() ? -1 : 0);
  OtherSources->SetNames(sources);
  // Connected after the lists are filled, so building them draws nothing. This signal also follows
  // changes made in code, which is why LoadDesigner blocks it while it sets the lists.
  for (QComboBox* box : {FontNameList, FontSizeList, FontStyleList})
    connect(box, &QComboBox::currentIndexChanged, this, &TPageFrm::DrawFontSample);
}

void TPageFrm::ShowSpecialPage() {
  // Null in the preview's form. Once the page is a tab, pressing the keys again has no effect.
  if (!SpecialPage || PageControl1->indexOf(SpecialPage) >= 0) return;
  PageControl1->addTab(SpecialPage, QStringLiteral("专用设置"));
}

// Fills the paper list and papers_ side by side, so one index serves both, and picks a starting
// paper. Reading the printer may throw; both lists are empty then.
void TPageFrm::LoadDesignerPapers() {
  papers_.clear();
  ComboBox2->clear();
  const report::PrinterPapers printer = report::ReadPrinterPapers();
  int chosen = -1;
  // Copied by value because the sizes may be swapped before they are stored.
  for (paint::Paper paper : printer.papers) {
    ComboBox2->addItem(paper.name.left(64));
    // A later name with "A4" in it replaces an earlier one. Without any, the first paper is taken.
    if (paper.name.contains(QStringLiteral("A4"))) chosen = ComboBox2->count() - 1;
    // A printer set to landscape reports its sizes on their side.
    if (printer.landscape) std::swap(paper.width, paper.height);
    // Stored upright: 2970 by 2100 from a landscape printer goes in as 2100 by 2970, so
    // PaperChosen can turn the size by the dialog's own orientation.
    papers_.append(paper);
  }
  if (chosen < 0 && ComboBox2->count() > 0) chosen = 0;
  ComboBox2->setCurrentIndex(chosen);
  if (chosen >= 0) {
    // Tenths of a millimetre to millimetres: 2100 becomes 210. With a template set, LoadDesigner
    // replaces these sizes afterwards.
    SpinEdit5->setValue(report::Round(papers_[chosen].width / 10.0));
    SpinEdit6->setValue(report::Round(papers_[chosen].height / 10.0));
  }
  // Added after the printer's papers so that the indices of papers_ stay in step with the list.
  if (ComboBox2->findText(QStringLiteral("自定义")) < 0 && ComboBox2->findText(QStringLiteral("自定义大小")) < 0)
    ComboBox2->addItem(QStringLiteral("自定义"));
}

// Brings the designer's form to its opening state: font names, then printer papers, then the
// template's settings over the defaults those two steps leave. Without a template the defaults
// remain.
void TPageFrm::LoadDesigner() {
  findChild<QLabel*>(QStringLiteral("Label16"))->setVisible(true);
  findChild<QLabel*>(QStringLiteral("Label17"))->setVisible(true);
  OtherSources->setVisible(true);
  SpinEdit7->setVisible(true);
  RsltOk = false;
  PageControl1->setCurrentIndex(0);
  loading_ = true;
  {
    // Clearing and refilling the list would redraw the sample for each change of index; one call
    // after the block does it instead.
    const QSignalBlocker block(FontNameList);
    FontNameList->clear();
    FontNameList->addItems(widgets::FontFaceNames());
    const int song = FontNameList->findText(QStringLiteral("宋体"));
    // Falls back on the first face where "宋体" is not installed.
    FontNameList->setCurrentIndex(song >= 0 ? song : 0);
  }
  DrawFontSample();
  try {
    LoadDesignerPapers();
  } catch (...) {
    // Reset before passing the error on, since OrientationChanged does not swap sizes while this
    // flag is set.
    loading_ = false;
    throw;
  }
  if (TmpRep) {
    const TReportControl& c = *TmpRep;
    ComboBox1->setCurrentIndex(c.FFirstPageHeader ? 0 : 1);
    ComboBox3->setCurrentIndex(c.FLastPageFooter ? 0 : 1);
    ComboBox4->setCurrentIndex(c.FLastPageAllowEmptyLine ? 0 : 1);
    ComboBox5->setCurrentIndex(c.FBesidesLine ? std::clamp(c.FBesidesLineWidth, 1, 4) : 0);
    // Found by text, as the designer's order differs from the preview's.
    ComboBox6->setCurrentIndex(ComboBox6->findText(c.FRowInPage ? QStringLiteral("允许") : QStringLiteral("禁止")));
    ComboBox7->setCurrentIndex(c.FLastViewTotalLine ? 0 : 1);
    const TRect margin = c.GetMargin();
    const int values[4] = {margin.Left, margin.Top, margin.Right, margin.Bottom};
    for (int i = 0; i < 4; ++i) SpinEdit[i]->setValue(values[i]);
    {
      const QSignalBlocker blockName(FontNameList);
      const QSignalBlocker blockSize(FontSizeList);
      const QSignalBlocker blockStyle(FontStyleList);
      // The match ignores case. A face missing on this machine gives -1, so the choice carries an
      // empty name and ApplyDesignerPageChoice keeps the template's own face.
      FontNameList->setCurrentIndex(FontNameList->findText(paint::FaceName(c.FDefaultFont), Qt::MatchFixedString));
      // The points go back to the text the list would show for them. A size that is not in the
      // list leaves nothing selected, and DesignerChoice then passes on an empty size text.
      FontSizeList->setCurrentIndex(FontSizeList->findText(report::PointToFontSize(c.FDefaultFontSize)));
      FontStyleList->setCurrentIndex(report::FontStyleIndex(c.FDefaultFont.lfWeight, c.FDefaultFont.lfItalic != 0));
    }
    RadioButton2->setChecked(c.FOrientation);
    RadioButton1->setChecked(!c.FOrientation);
    // Set together with the buttons, because the stored width and height already belong to this
    // orientation.
    boxesLandscape_ = c.FOrientation;
    SpinEdit5->setValue(c.FPaperWidth);
    SpinEdit6->setValue(c.FPaperHeight);
    ShowOrientation();
    // Replaces the starting paper of LoadDesignerPapers with the one that fits the template's
    // size, so it has to follow the orientation and both boxes.
    SelectPaperBySize();
    // The blocked lists drew nothing, so the template's font is drawn here once.
    DrawFontSample();
    // A source that is empty or no longer in the list selects nothing. The choice then has an
    // empty source, and applying it keeps the template's own.
    DataSourceList->setCurrentIndex(c.FDataSource.isEmpty() ? -1 : DataSourceList->findText(report::DataSourceName(c.FDataSource)));
    OtherSources->SetText(c.FOtherDataSource);
    const report::ReportStyleParts style = report::SplitReportStyle(c.FReportStyle);
    // A level beyond the list shows as none, and OkClicked refuses to close until the user picks
    // one.
    ReportLevelList->setCurrentIndex(style.level < ReportLevelList->count() ? style.level : -1);
    ReportTypeList->setCurrentIndex(style.type < ReportTypeList->count() ? style.type : -1);
    SpinEdit7->setValue(c.FProgramIndex);
    Edit1->setText(c.FEmptyViewValue);
    // Mirrored parameters take their shown values from the template itself, not from the stored
    // texts.
    FillParamList(c.FParamKeyValList);
  }
  loading_ = false;
}

// Adds the designer's own settings to a choice that Choice has already filled with the shared
// ones.
void TPageFrm::DesignerChoice(TPageChoice& choice) const {
  // The type comes from the hidden list, so it is the one loaded from the template unless code
  // changed it.
  choice.reportStyle = report::JoinReportStyle({ReportLevelList->currentIndex(), ReportTypeList->currentIndex()});
  choice.programIndex = SpinEdit7->value();
  // With no source selected the text stays empty, which ApplyDesignerPageChoice takes as leaving
  // the source alone.
  if (DataSourceList->currentIndex() >= 0)
    choice.dataSource = report::DataSourceText(DataSourceList->currentText(), DataSourceList->currentIndex());
  choice.otherDataSource = OtherSources->Text();
  choice.fontFace = FontNameList->currentText();
  choice.fontSizeText = FontSizeList->currentIndex() >= 0 ? FontSizeList->currentText() : QString();
  // No selected style counts as index 0 instead of passing on -1.
  choice.fontStyleIndex = std::max(0, FontStyleList->currentIndex());
  choice.params = ParamRows();
}

// Paints the sample text into a new pixmap in the chosen face, size and style. It runs on every
// change of the three font lists and at set points while loading.
void TPageFrm::DrawFontSample() {
  if (!FontSample) return;
  QPixmap pixmap(kFontSampleSize);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  QFont font = widgets::SystemFont(FontNameList->currentText());
  double points = 9;
  try {
    // A text that is no size raises FontSizeError before points is assigned, so the sample falls
    // back on 9 points.
    if (FontSizeList->currentIndex() >= 0) points = report::FontSizeToPoint(FontSizeList->currentText());
  } catch (const report::FontSizeError&) {
  }
  // The fractional setter keeps half sizes such as 10.5, which a whole-number size would lose.
  font.setPointSizeF(points);
  const int style = std::max(0, FontStyleList->currentIndex());
  font.setBold(report::FontStyleWeight(style) == 700);
  font.setItalic(report::FontStyleItalic(style));
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(QPoint(0, 0), kFontSampleSize), Qt::AlignCenter, QStringLiteral("汉字AaBbCc"));
  // Painting ends before the label takes the pixmap, so nothing is handed over while a painter is
  // still active on it.
  painter.end();
  FontSample->setPixmap(pixmap);
}

// Writes one parameter over an existing row. The row must be there already, which is why callers
// add an empty item first.
void TPageFrm::SetParamRow(int row, const report::TemplateParam& p) {
  QTreeWidgetItem* item = lvParam->topLevelItem(row);
  item->setText(kNameColumn, p.name);
  item->setText(kGroupColumn, p.group);
  item->setText(kValueColumn, p.value);
  item->setText(kRemarkColumn, p.remark);
  item->setText(kKindColumn, p.kind);
  // Travels with the item under its own role, so moving the row keeps it and ParamRows can return
  // it.
  item->setData(kNameColumn, kListRole, p.list);
}

void TPageFrm::FillParamList(const QStringList& texts) {
  lvParam->clear();
  for (const QString& text : texts) {
    report::TemplateParam p = report::ReadTemplateParam(text);
    // For a mirrored parameter the template's present field is shown, so the list agrees with the
    // other tabs as they were loaded. Without a template the stored value stays.
    if (TmpRep) p.value = report::ShownParamValue(p, *TmpRep);
    lvParam->addTopLevelItem(new QTreeWidgetItem);
    SetParamRow(lvParam->topLevelItemCount() - 1, p);
  }
}

// The reverse of SetParamRow: reads the rows from top to bottom, so the order on screen becomes
// the order in the template. The preview's form has no list and gives none.
QList<report::TemplateParam> TPageFrm::ParamRows() const {
  QList<report::TemplateParam> rows;
  if (!lvParam) return rows;
  for (int i = 0; i < lvParam->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = lvParam->topLevelItem(i);
    report::TemplateParam p;
    p.name = item->text(kNameColumn);
    p.group = item->text(kGroupColumn);
    p.value = item->text(kValueColumn);
    p.remark = item->text(kRemarkColumn);
    p.kind = item->text(kKindColumn);
    p.list = item->data(kNameColumn, kListRole).toString();
    rows << p;
  }
  return rows;
}

bool TPageFrm::EditTemplateParam(int mode) {
  // The current row counts, not the selection, so with several rows selected a single one is
  // edited.
  const int focused = lvParam->currentItem() ? lvParam->indexOfTopLevelItem(lvParam->currentItem()) : -1;
  if (mode == 1 && focused < 0) return false;
  TPageParamFm editor(this);
  editor.pcallType = mode;
  try {
    // The editor gets all the rows plus the index of the one being edited, or -1 for a new one. If
    // a value cannot be converted, the message appears and the editor does not open.
    editor.Load(ParamRows(), mode == 1 ? focused : -1);
  } catch (const rtl::ConvertError& error) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"), QString::fromUtf8(error.what()),
                                  QMessageBox::Ok);
    return false;
  }
  if (widgets::Dialogs::ShowModal(editor) != QDialog::Accepted) return false;
  if (mode == 1) {
    // Overwrites the row in place, so an edited parameter keeps its position; a new one goes to
    // the end.
    SetParamRow(focused, editor.Param());
  } else {
    lvParam->addTopLevelItem(new QTreeWidgetItem);
    SetParamRow(lvParam->topLevelItemCount() - 1, editor.Param());
  }
  return true;
}

void TPageFrm::DeleteParamItems() {
  // Deleting an item also takes it out of the tree. The loop runs over a separate list of
  // pointers, so the shrinking tree does not disturb it.
  for (QTreeWidgetItem* item : lvParam->selectedItems()) delete item;
}

// Moves the current row by one place. The first row cannot go up nor the last one down; both are
// left as they are.
void TPageFrm::MoveParamItem(bool up) {
  QTreeWidgetItem* item = lvParam->currentItem();
  if (!item) return;
  const int at = lvParam->indexOfTopLevelItem(item);
  const int to = up ? at - 1 : at + 1;
  if (to < 0 || to >= lvParam->topLevelItemCount()) return;
  // Taking the item out hands it to this method until it is inserted again. The target index holds
  // after the removal: moving row 1 down takes it out, row 2 becomes row 1, and inserting at 2
  // puts it behind.
  lvParam->takeTopLevelItem(at);
  lvParam->insertTopLevelItem(to, item);
  // The moved row alone is selected again, and the focus returns from the button to the list so
  // the next step can follow at once.
  lvParam->clearSelection();
  lvParam->setCurrentItem(item);
  lvParam->scrollToItem(item);
  lvParam->setFocus();
}

void TPageFrm::BorrowParams() {
  const QString file =
      widgets::Dialogs::GetOpenFileName(this, QStringLiteral("参数借用"), QString(), QStringLiteral("澄衡报表文件 (*.rpt)"));
  // An empty name means the file dialog was cancelled.
  if (file.isEmpty()) return;
  QStringList texts;
  // Reads everything before the list is cleared, so a refused file leaves the present rows in
  // place.
  if (!report::ReadTemplateParams(file, texts, this)) return;
  // Borrowed rows show as they are stored, mirrored names included.
  lvParam->clear();
  for (const QString& text : texts) {
    lvParam->addTopLevelItem(new QTreeWidgetItem);
    SetParamRow(lvParam->topLevelItemCount() - 1, report::ReadTemplateParam(text));
  }
}

void ApplyDesignerPageChoice(TReportControl& control, const TPageChoice& choice, const paint::LOGFONTW& windowFont) {
  // Everything is converted before the first write.
  const double points = report::FontSizeToPoint(choice.fontSizeText);
  // A reference into the control, not a copy, so the comparison with the old font has to be
  // finished before SetDefaultFont is called.
  const paint::LOGFONTW& own = control.FDefaultFont;
  // A face this machine lacks opens with none chosen: the template keeps its own.
  const QString face = choice.fontFace.isEmpty() ? paint::FaceName(own) : choice.fontFace;
  // Starts from the window's font for the members the dialog does not offer, then overwrites face,
  // height, weight and slant and clears underline and strikeout.
  paint::LOGFONTW font = windowFont;
  paint::SetFaceName(font, face);
  // Negative means character height: 9 points at 96 pixels per inch is 9 × 96 / 72 = 12, so -12.
  font.lfHeight = report::FontSizeToHeight(choice.fontSizeText);
  font.lfWeight = report::FontStyleWeight(choice.fontStyleIndex);
  font.lfItalic = report::FontStyleItalic(choice.fontStyleIndex) ? 1 : 0;
  font.lfUnderline = 0;
  font.lfStrikeOut = 0;

  control.FReportStyle = choice.reportStyle;
  // Height comes before width in this call.
  control.SetPageSize(choice.paperHeight, choice.paperWidth, choice.landscape);
  control.SetMargin(choice.margins[0], choice.margins[1], choice.margins[2], choice.margins[3]);
  // The font the dialog opened with is no choice: the template keeps its own description, whose
  // other members (a character set, say) would otherwise give every cell the default font.
  const bool fontKept = paint::FaceName(own).compare(face, Qt::CaseInsensitive) == 0 &&
                        report::PointToFontSize(control.FDefaultFontSize) == choice.fontSizeText &&
                        report::FontStyleIndex(own.lfWeight, own.lfItalic != 0) == choice.fontStyleIndex;
  // Called when face, size text or style differs. A template at 9 points whose list still says
  // "9", with the same style and the same face in any case of letters, keeps its font untouched.
  if (!fontKept) control.SetDefaultFont(font);
  // Must follow the comparison above, which still needs the old size.
  control.FDefaultFontSize = points;
  control.FFirstPageHeader = choice.firstPageHeader;
  control.FLastPageFooter = choice.lastPageFooter;
  control.FLastPageAllowEmptyLine = choice.lastPageAllowEmptyLine;
  control.FProgramIndex = choice.programIndex;
  control.FBesidesLine = choice.besidesLineWidth > 0;
  control.FBesidesLineWidth = choice.besidesLineWidth;
  control.FRowInPage = choice.rowInPage;
  control.FLastViewTotalLine = choice.lastViewTotalLine;
  QStringList params;
  for (const report::TemplateParam& p : choice.params) {
    // Runs after the print settings are written, so where a mirrored parameter stands for one of
    // them, the parameter's value is the one that remains. Its text goes into the list as well.
    report::ApplyMirroredParam(control, p);
    params << report::WriteTemplateParam(p);
  }
  // Replaces the whole list, so rows deleted in the dialog disappear from the template and an
  // empty list clears it.
  control.FParamKeyValList = params;
  // The source the dialog opened with is kept as the template names it: a number that no longer
  // matches the list's position would otherwise clear every cell's value expression. A text
  // without its number takes the list's.
  const bool sourceKept = report::DataSourceName(choice.dataSource) == report::DataSourceName(control.FDataSource) &&
                          report::DataSourceIndex(control.FDataSource).has_value();
  // Suppose the template holds a source with number 3 and the dialog gives the same name with
  // number 1: the names agree and a number is present, so the call is skipped and 3 stays. Another
  // name, or a stored text without a number, does make the call.
  if (!choice.dataSource.isEmpty() && !sourceKept) control.SetDataSource(choice.dataSource);
  control.FOtherDataSource = choice.otherDataSource;
  control.FEmptyViewValue = choice.emptyViewValue;
  // Comes last so that it works with all the values written above.
  control.UpdateLines();
}
