#include "designer/NewTableForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/Units.h"
#include "report/windows/DataSources.h"
#include "report/windows/DialogUnits.h"
#include "report/windows/OtherSourceBox.h"
#include "report/windows/PaperList.h"
#include "report/windows/Prompts.h"
#include "report/windows/ReportLevels.h"
#include "report/windows/SizeSpinBox.h"

namespace {

struct CountBox {
  const char16_t* label;
  const char16_t* message;
};
constexpr CountBox kCountBoxes[12] = {
    {u"页眉行数", u"请输入正确的页眉行数!"},       {u"页眉列数", u"请输入正确的页眉列数!"},
    {u"标题行数", u"请输入正确的标题行数!"},       {u"标题列数", u"请输入正确的标题列数!"},
    {u"正文行数", u"请输入正确的正文行数!"},       {u"正文列数", u"请输入正确的正文列数!"},
    {u"页脚行数", u"请输入正确的页脚行数!"},       {u"页脚列数", u"请输入正确的页脚列数!"},
    {u"本页小计行数", u"请输入正确的本页小计行数!"}, {u"本页小计列数", u"请输入正确的本页小计列数!"},
    {u"合计行数", u"请输入正确的合计行数!"},       {u"合计列数", u"请输入正确的合计列数!"}};

constexpr QSize kSampleSize{200, 60};

bool ToInteger(const QString& text, int* value) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  if (ok && value) *value = number;
  return ok;
}

QSpinBox* Spin(const QString& name, int low, int high, int value, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(low, high);
  box->setValue(value);
  return box;
}

}  // namespace

TNewTableFrm::TNewTableFrm(const QString& folder, QWidget* parent) : QDialog(parent), folder_(folder) {
  setObjectName(QStringLiteral("TNewTableFrm"));
  setWindowTitle(QStringLiteral("新建"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(160);
  OtherSources = new TOtherSourceBox(this);
  OtherSources->setObjectName(QStringLiteral("OtherSources"));
  ComboBox6 = new QComboBox(this);
  ComboBox6->setObjectName(QStringLiteral("ComboBox6"));
  ComboBox6->addItems(report::ReportLevelItems());
  ComboBox6->setCurrentIndex(-1);
  ComboBox6->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  SpinEdit7 = Spin(QStringLiteral("SpinEdit7"), -1, 20000, -1, this);
  auto* sourceGrid = new QGridLayout;
  sourceGrid->addWidget(new QLabel(QStringLiteral("数据源"), this), 0, 0);
  sourceGrid->addWidget(ComboBox1, 0, 1);
  sourceGrid->addWidget(new QLabel(QStringLiteral("其它数据源"), this), 0, 2);
  sourceGrid->addWidget(OtherSources, 0, 3);
  sourceGrid->addWidget(new QLabel(QStringLiteral("报表层次"), this), 1, 0);
  sourceGrid->addWidget(ComboBox6, 1, 1);
  auto* codeLabel = new QLabel(QStringLiteral("代码编号"), this);
  codeLabel->setObjectName(QStringLiteral("Label17"));
  sourceGrid->addWidget(codeLabel, 1, 2);
  sourceGrid->addWidget(SpinEdit7, 1, 3);
  const auto showSourceHint = [this] { ComboBox1->setToolTip(ComboBox1->currentText()); };
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, showSourceHint);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  // "报表"
  auto* countPage = new QWidget;
  auto* countGrid = new QGridLayout(countPage);
  const int defaults[12] = {1, 1, 1, 6, 1, 6, 1, 3, 1, 6, 1, 6};
  for (int i = 0; i < 12; ++i) {
    CountEdit[i] = new QLineEdit(QString::number(defaults[i]), countPage);
    CountEdit[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 3));
    CountEdit[i]->setMaximumWidth(80);
    countGrid->addWidget(new QLabel(QString::fromUtf16(kCountBoxes[i].label), countPage), i / 2, (i % 2) * 2);
    countGrid->addWidget(CountEdit[i], i / 2, (i % 2) * 2 + 1);
  }
  countGrid->setColumnStretch(4, 1);
  PageControl1->addTab(countPage, QStringLiteral("报表"));

  // "页面及字体"
  auto* paperPage = new QWidget;
  ComboBox2 = new QComboBox(paperPage);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->setMinimumWidth(180);
  SpinEdit5 = new TSizeSpinBox(3, 557, paperPage);
  SpinEdit5->setObjectName(QStringLiteral("SpinEdit5"));
  SpinEdit6 = new TSizeSpinBox(3, 557, paperPage);
  SpinEdit6->setObjectName(QStringLiteral("SpinEdit6"));
  RadioButton1 = new QRadioButton(QStringLiteral("纵向"), paperPage);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton(QStringLiteral("横向"), paperPage);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  ZxImage = new QLabel(paperPage);
  ZxImage->setObjectName(QStringLiteral("ZxImage"));
  ZxImage->setPixmap(report::OrientationPicture(false));
  HxImage = new QLabel(paperPage);
  HxImage->setObjectName(QStringLiteral("HxImage"));
  HxImage->setPixmap(report::OrientationPicture(true));
  HxImage->hide();
  ComboBox3 = new QComboBox(paperPage);
  ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
  ComboBox3->setMinimumWidth(160);
  ComboBox4 = new QComboBox(paperPage);
  ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
  ComboBox4->addItems({"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                       "48", "72"});
  ComboBox4->setCurrentText(QStringLiteral("9"));
  ComboBox5 = new QComboBox(paperPage);
  ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
  ComboBox5->addItems(report::FontStyleItems());
  Image1 = new QLabel(paperPage);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(kSampleSize);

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
  orientationRow->addWidget(ZxImage);
  orientationRow->addWidget(HxImage);
  orientationRow->addWidget(RadioButton1);
  orientationRow->addWidget(RadioButton2);
  orientationRow->addStretch();
  auto* fontBox = new QGroupBox(QStringLiteral("字体"), paperPage);
  auto* fontGrid = new QGridLayout(fontBox);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体名称"), fontBox), 0, 0);
  fontGrid->addWidget(ComboBox3, 0, 1);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体尺寸"), fontBox), 1, 0);
  fontGrid->addWidget(ComboBox4, 1, 1);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体风格"), fontBox), 2, 0);
  fontGrid->addWidget(ComboBox5, 2, 1);
  auto* sampleBox = new QGroupBox(QStringLiteral("预览"), fontBox);
  auto* sampleRow = new QVBoxLayout(sampleBox);
  sampleRow->addWidget(Image1);
  fontGrid->addWidget(sampleBox, 0, 2, 3, 1);
  auto* paperLayout = new QVBoxLayout(paperPage);
  paperLayout->addWidget(paperBox);
  paperLayout->addWidget(orientation);
  paperLayout->addWidget(fontBox);
  PageControl1->addTab(paperPage, QStringLiteral("页面及字体"));

  // "其它"
  auto* otherPage = new QWidget;
  auto* marginBox = new QGroupBox(QStringLiteral("页边距"), otherPage);
  auto* marginGrid = new QGridLayout(marginBox);
  const QStringList marginLabels = {QStringLiteral("左边距(毫米)"), QStringLiteral("上边距(毫米)"),
                                    QStringLiteral("右边距(毫米)"), QStringLiteral("下边距(毫米)")};
  for (int i = 0; i < 4; ++i) {
    SpinEdit[i] = Spin(QStringLiteral("SpinEdit%1").arg(i + 1), 1, 100, 20, marginBox);
    marginGrid->addWidget(new QLabel(marginLabels[i], marginBox), i / 2, (i % 2) * 2);
    marginGrid->addWidget(SpinEdit[i], i / 2, (i % 2) * 2 + 1);
  }
  SpinEdit8 = Spin(QStringLiteral("SpinEdit8"), 1, 5, 1, otherPage);
  Edit2 = new QLineEdit(otherPage);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  auto* otherGrid = new QGridLayout;
  otherGrid->addWidget(new QLabel(QStringLiteral("单元格左边距"), otherPage), 0, 0);
  otherGrid->addWidget(SpinEdit8, 0, 1);
  otherGrid->addWidget(new QLabel(QStringLiteral("合计行和本页小计空值显示为"), otherPage), 1, 0);
  otherGrid->addWidget(Edit2, 1, 1);
  auto* otherLayout = new QVBoxLayout(otherPage);
  otherLayout->addWidget(marginBox);
  otherLayout->addLayout(otherGrid);
  otherLayout->addStretch();
  PageControl1->addTab(otherPage, QStringLiteral("其它"));

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  connect(ok, &QPushButton::clicked, this, &TNewTableFrm::OkClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sourceGrid);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);

  // The data sources are read once, when the dialog is made.
  const QStringList sources = report::DataSourceNames(folder_);
  ComboBox1->addItems(sources);
  ComboBox1->setCurrentIndex(sources.isEmpty() ? -1 : 0);
  OtherSources->SetNames(sources);

  connect(ComboBox2, &QComboBox::activated, this, &TNewTableFrm::PaperChosen);
  connect(RadioButton1, &QRadioButton::clicked, this, &TNewTableFrm::OrientationClicked);
  connect(RadioButton2, &QRadioButton::clicked, this, &TNewTableFrm::OrientationClicked);
  for (TSizeSpinBox* box : {SpinEdit5, SpinEdit6}) {
    box->installEventFilter(this);
    connect(box, &QSpinBox::editingFinished, this, [this, box] { SizeLeft(box); });
  }
  for (QComboBox* box : {ComboBox3, ComboBox4, ComboBox5})
    connect(box, &QComboBox::currentIndexChanged, this, &TNewTableFrm::DrawNewTableFontSample);
}

// QDialog's destructor hides the dialog, which moves the focus out of a size box: its edit must not
// reach a dialog whose own part is gone already.
TNewTableFrm::~TNewTableFrm() {
  for (QSpinBox* box : {static_cast<QSpinBox*>(SpinEdit5), static_cast<QSpinBox*>(SpinEdit6)}) {
    box->disconnect(this);
    box->removeEventFilter(this);
  }
}

void TNewTableFrm::LoadDialog() {
  SpinEdit7->setVisible(true);
  findChild<QLabel*>(QStringLiteral("Label17"))->setVisible(true);
  OtherSources->setVisible(true);
  RsltOk = false;
  RadioIndex = RadioButton2->isChecked() ? 1 : 0;
  PageControl1->setCurrentIndex(0);

  {
    const QSignalBlocker block(ComboBox3);
    ComboBox3->clear();
    ComboBox3->addItems(widgets::FontFaceNames());
    const int song = ComboBox3->findText(QStringLiteral("宋体"));
    ComboBox3->setCurrentIndex(song >= 0 ? song : 0);
  }
  DrawNewTableFontSample();

  ComboBox2->clear();
  PageSize.clear();
  SizeCount = 0;
  const report::PrinterPapers printer = report::ReadPrinterPapers();
  int chosen = -1;
  for (const paint::Paper& paper : printer.papers) {
    ComboBox2->addItem(paper.name.left(64));
    if (paper.name.contains(QStringLiteral("A4"))) chosen = ComboBox2->count() - 1;
    // A printer set to landscape reports its sizes on their side.
    PageSize.append(printer.landscape ? paint::PaperSize{paper.height, paper.width}
                                      : paint::PaperSize{paper.width, paper.height});
  }
  SizeCount = int(PageSize.size());
  if (chosen < 0 && ComboBox2->count() > 0) chosen = 0;
  ComboBox2->setCurrentIndex(chosen);
  if (chosen >= 0 && chosen < SizeCount) {
    SpinEdit5->setValue(report::Round(PageSize[chosen].width / 10.0));
    SpinEdit6->setValue(report::Round(PageSize[chosen].height / 10.0));
  }
  if (ComboBox2->findText(QStringLiteral("自定义")) < 0 && ComboBox2->findText(QStringLiteral("自定义大小")) < 0)
    ComboBox2->addItem(QStringLiteral("自定义"));
}

bool TNewTableFrm::Execute() {
  LoadDialog();
  widgets::Dialogs::ShowModal(*this);
  return RsltOk;
}

void TNewTableFrm::PaperChosen() {
  const int index = ComboBox2->currentIndex();
  if (index < 0 || index >= SizeCount || ComboBox2->currentText().contains(QStringLiteral("自定义"))) return;
  const int width = report::Round(PageSize[index].width / 10.0);
  const int height = report::Round(PageSize[index].height / 10.0);
  const bool landscape = RadioButton2->isChecked();
  SpinEdit5->setValue(landscape ? height : width);
  SpinEdit6->setValue(landscape ? width : height);
}

void TNewTableFrm::OrientationClicked() {
  const int chosen = RadioButton2->isChecked() ? 1 : 0;
  ZxImage->setVisible(chosen == 0);
  HxImage->setVisible(chosen == 1);
  if (chosen == RadioIndex) return;
  RadioIndex = chosen;
  const int width = SpinEdit5->value();
  SpinEdit5->setValue(SpinEdit6->value());
  SpinEdit6->setValue(width);
}

bool TNewTableFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == SpinEdit5 || watched == SpinEdit6))
    OldValue = static_cast<QSpinBox*>(watched)->value();
  return QDialog::eventFilter(watched, event);
}

void TNewTableFrm::SizeLeft(TSizeSpinBox* box) {
  if (box->value() == OldValue) return;
  OldValue = box->value();
  const bool landscape = RadioButton2->isChecked();
  const int width = SpinEdit5->value();
  const int height = SpinEdit6->value();
  for (int i = 0; i < SizeCount; ++i) {
    const int w = report::Round(PageSize[i].width / 10.0);
    const int h = report::Round(PageSize[i].height / 10.0);
    if (landscape ? (width == h && height == w) : (width == w && height == h)) {
      ComboBox2->setCurrentIndex(i);
      return;
    }
  }
  ComboBox2->setCurrentIndex(ComboBox2->count() - 1);
}

void TNewTableFrm::DrawNewTableFontSample() {
  QPixmap pixmap(kSampleSize);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  QFont font = widgets::SystemFont(ComboBox3->currentText());
  font.setPointSize(ComboBox4->currentText().toInt() > 0 ? ComboBox4->currentText().toInt() : 9);
  const int style = std::max(0, ComboBox5->currentIndex());
  font.setBold(report::FontStyleWeight(style) == 700);
  font.setItalic(report::FontStyleItalic(style));
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QString text = QStringLiteral("汉字AaBbCc");
  const QFontMetrics metrics(font);
  const int x = report::Round((kSampleSize.width() - metrics.horizontalAdvance(text)) / 2.0);
  const int y = report::Round((kSampleSize.height() - metrics.height()) / 2.0);
  painter.drawText(x, y + metrics.ascent(), text);
  painter.end();
  Image1->setPixmap(pixmap);
}

void TNewTableFrm::OkClicked() {
  for (int i = 0; i < 12; ++i) {
    if (ToInteger(CountEdit[i]->text(), nullptr)) continue;
    PageControl1->setCurrentIndex(0);
    CountEdit[i]->setFocus();
    report::Inform(this, QString::fromUtf16(kCountBoxes[i].message));
    return;
  }
  RsltOk = true;
  accept();
}

TNewTableValues TNewTableFrm::Values() const {
  TNewTableValues v;
  for (int i = 0; i < 12; ++i) ToInteger(CountEdit[i]->text(), &v.counts[i]);
  v.cellLeftMargin = SpinEdit8->value();
  v.paperWidth = SpinEdit5->value();
  v.paperHeight = SpinEdit6->value();
  v.landscape = RadioButton2->isChecked();
  for (int i = 0; i < 4; ++i) v.margins[i] = SpinEdit[i]->value();
  v.faceName = ComboBox3->currentText();
  v.fontSize = ComboBox4->currentText().toInt();
  v.styleIndex = std::max(0, ComboBox5->currentIndex());
  v.reportStyle = ComboBox6->currentIndex();
  v.programIndex = SpinEdit7->value();
  v.emptyViewValue = Edit2->text();
  if (ComboBox1->currentIndex() >= 0)
    v.dataSource = report::DataSourceText(ComboBox1->currentText(), ComboBox1->currentIndex());
  v.otherDataSource = OtherSources->Text();
  return v;
}
