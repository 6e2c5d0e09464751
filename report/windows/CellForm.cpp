/*
 * Edits the format of one report cell on two tabs, font with alignment and borders with shading,
 * both with a drawn sample; the designer's form adds tabs and takes typed sizes. Execute has
 * LoadCell fill the controls and then shows the window, and Choice reads the controls back into
 * one value. While loading_ is set, the boxes that signal on every index change draw nothing.
 * ApplyCellChoice runs apart from the window and passes the choice on, together with the one it
 * opened with, to the functions that change cells.
 */
#include "report/windows/CellForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/paint/Screen.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/ReportCell.h"
#include "report/engine/ReportControl.h"
#include "report/windows/CellSettings.h"
#include "report/windows/DialogUnits.h"
#include "report/formula/Parser.h"
#include "report/windows/PaletteList.h"

namespace {

constexpr QSize kSampleSize{185, 153};
// The inset on every side leaves 145 by 113 pixels for the sample cell.
constexpr int kSampleInset = 20;

QToolButton* MakeSpeedButton(const QString& name, const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setCheckable(true);
  button->setMinimumWidth(36);
  return button;
}

QLabel* Sample(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFixedSize(kSampleSize);
  label->setFrameShape(QFrame::NoFrame);
  return label;
}

QDoubleSpinBox* WidthBox(const QString& name, double step, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(name);
  // The width is in millimetres. 0 is allowed and draws no line in the preview.
  box->setRange(0, 100);
  box->setDecimals(2);
  box->setSingleStep(step);
  box->setValue(0.5);
  return box;
}

}  // namespace

TCellFrm::TCellFrm(QWidget* parent, TDialogForm form, const QString& designerFolder)
    : QDialog(parent), Form(form), folder_(designerFolder) {
  const bool designer = Form == TDialogForm::Designer;
  setObjectName(QStringLiteral("TCellFrm"));
  setWindowTitle(QStringLiteral("单元格属性"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  // "字体和对齐方式"
  auto* fontPage = new QWidget;
  ComboBox1 = new QComboBox(fontPage);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems(widgets::FontFaceNames());
  ComboBox2 = new QComboBox(fontPage);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->addItems(report::FontSizeItems());
  // Set while the box is not yet editable, so it selects the item "9" where the list has one
  // instead of just showing the text.
  ComboBox2->setCurrentText(QStringLiteral("9"));
  // The designer's size box takes any number of points or size name typed.
  if (designer) {
    ComboBox2->setEditable(true);
    // Typed sizes stay in the edit field and do not become items of the list.
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
  }
  ComboBox3 = new QComboBox(fontPage);
  ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
  ComboBox3->addItems(report::FontStyleItems());
  ComboBox4 = new TPaletteComboBox(false, fontPage);
  ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
  const QStringList alignTexts = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右"),
                                  QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")};
  horz_ = new QButtonGroup(this);
  vert_ = new QButtonGroup(this);
  // The six buttons form two groups of three, with ids 0 to 2 in each: i = 4 goes to vert_ with id
  // 1. A QButtonGroup is exclusive by default, so pressing one button releases its neighbours.
  for (int i = 0; i < 6; ++i) {
    SpeedButton[i] = MakeSpeedButton(QStringLiteral("SpeedButton%1").arg(i + 1), alignTexts[i], fontPage);
    (i < 3 ? horz_ : vert_)->addButton(SpeedButton[i], i % 3);
  }
  Image1 = Sample(QStringLiteral("Image1"), fontPage);
  SpinEdit5 = new QSpinBox(fontPage);
  SpinEdit5->setObjectName(QStringLiteral("SpinEdit5"));
  SpinEdit5->setRange(1, designer ? 5 : 10);

  auto* fontGrid = new QGridLayout(fontPage);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体名称"), fontPage), 0, 0);
  fontGrid->addWidget(ComboBox1, 0, 1);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体尺寸"), fontPage), 1, 0);
  fontGrid->addWidget(ComboBox2, 1, 1);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体风格"), fontPage), 2, 0);
  fontGrid->addWidget(ComboBox3, 2, 1);
  fontGrid->addWidget(new QLabel(QStringLiteral("字体颜色"), fontPage), 3, 0);
  fontGrid->addWidget(ComboBox4, 3, 1);
  auto* horzRow = new QHBoxLayout;
  auto* vertRow = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    horzRow->addWidget(SpeedButton[i]);
    vertRow->addWidget(SpeedButton[i + 3]);
  }
  horzRow->addStretch();
  vertRow->addStretch();
  fontGrid->addWidget(new QLabel(QStringLiteral("水平对齐"), fontPage), 4, 0);
  fontGrid->addLayout(horzRow, 4, 1);
  fontGrid->addWidget(new QLabel(QStringLiteral("垂直对齐"), fontPage), 5, 0);
  fontGrid->addLayout(vertRow, 5, 1);
  fontGrid->addWidget(new QLabel(designer ? QStringLiteral("单元格左边距") : QStringLiteral("左边距"), fontPage), 6, 0);
  fontGrid->addWidget(SpinEdit5, 6, 1);
  fontGrid->addWidget(new QLabel(QStringLiteral("预览"), fontPage), 0, 2);
  fontGrid->addWidget(Image1, 1, 2, 6, 1);
  PageControl1->addTab(fontPage, QStringLiteral("字体和对齐方式"));

  // "编框和底纹"
  auto* linePage = new QWidget;
  const QStringList widthLabels = {QStringLiteral("左框线宽"), QStringLiteral("上框线宽"), QStringLiteral("右框线宽"),
                                   QStringLiteral("下框线宽")};
  auto* lineGrid = new QGridLayout(linePage);
  for (int i = 0; i < 4; ++i) {
    SpinEdit[i] = WidthBox(QStringLiteral("SpinEdit%1").arg(i + 1), i == 0 ? 0.5 : 0.1, linePage);
    lineGrid->addWidget(new QLabel(widthLabels[i], linePage), i, 0);
    lineGrid->addWidget(SpinEdit[i], i, 1);
    lineGrid->addWidget(new QLabel(QStringLiteral("毫米"), linePage), i, 2);
  }
  ComboBox5 = new TPaletteComboBox(true, linePage);
  ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
  lineGrid->addWidget(new QLabel(QStringLiteral("底纹颜色"), linePage), 4, 0);
  lineGrid->addWidget(ComboBox5, 4, 1, 1, 2);
  const QStringList sideTexts = {QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右"), QStringLiteral("下")};
  auto* sides = new QHBoxLayout;
  // The four sides belong to no button group, so each switches on its own. Their places in
  // SpeedButton are 6 to 9, and their object names count from 7.
  for (int i = 0; i < 4; ++i) {
    SpeedButton[6 + i] = MakeSpeedButton(QStringLiteral("SpeedButton%1").arg(7 + i), sideTexts[i], linePage);
    SpeedButton[6 + i]->setChecked(true);
    sides->addWidget(SpeedButton[6 + i]);
  }
  sides->addStretch();
  lineGrid->addWidget(new QLabel(QStringLiteral("框线可见"), linePage), 5, 0);
  lineGrid->addLayout(sides, 5, 1, 1, 2);
  Image2 = Sample(QStringLiteral("Image2"), linePage);
  lineGrid->addWidget(new QLabel(QStringLiteral("预览"), linePage), 0, 3);
  lineGrid->addWidget(Image2, 1, 3, 5, 1);
  PageControl1->addTab(linePage, QStringLiteral("编框和底纹"));

  if (designer) BuildDesignerTabs();
  CheckBox1 = new QCheckBox(QStringLiteral("修改适用于整个报表的相同单元格"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // The box is made in both forms because Choice reads it in both; the designer's form only hides
  // it.
  CheckBox1->setVisible(!designer);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  Button1 = ok;
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  // In the designer's form Execute goes by RsltOk and not by the dialog's result, so its OK button
  // has a handler of its own. The other form simply accepts.
  if (designer)
    connect(ok, &QPushButton::clicked, this, &TCellFrm::OkClicked);
  else
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addWidget(CheckBox1);
  layout->addLayout(buttons);

  // Every change of the font or its place shows in the sample at once.
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3, static_cast<QComboBox*>(ComboBox4)})
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      // LoadCell sets the boxes one after another; without this test each step would draw a
      // half-loaded cell. LoadCell draws once itself when it is done.
      if (!loading_) DrawFontPreview();
    });
  // Typing a size need not change the current index, so the text is watched as well.
  if (designer)
    connect(ComboBox2, &QComboBox::editTextChanged, this, [this] {
      if (!loading_) DrawFontPreview();
    });
  // idClicked comes from a click and not from setChecked, so loading a cell does not set it off
  // and loading_ need not be tested.
  for (QButtonGroup* group : {horz_, vert_})
    connect(group, &QButtonGroup::idClicked, this, [this] { DrawFontPreview(); });
  // editingFinished comes with Enter or when the focus leaves the box, not from setValue, so these
  // connections need no test of loading_ either.
  for (QDoubleSpinBox* box : SpinEdit) connect(box, &QDoubleSpinBox::editingFinished, this, &TCellFrm::DrawLinePreview);
  connect(SpinEdit5, &QSpinBox::editingFinished, this, &TCellFrm::DrawLinePreview);
  for (int i = 6; i < 10; ++i) connect(SpeedButton[i], &QToolButton::clicked, this, &TCellFrm::DrawLinePreview);
  connect(ComboBox5, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) DrawLinePreview();
  });
}

TCellFrm::~TCellFrm() = default;

bool TCellFrm::Execute() {
  if (Form == TDialogForm::Designer) {
    // Loading a designer cell may fail to convert a value. The error is then shown and the window
    // does not open, so the caller gets false as after a cancel.
    try {
      LoadCell();
    } catch (const rtl::ConvertError& error) {
      widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("错误"), QString::fromUtf8(error.what()),
                                    QMessageBox::Ok);
      RsltOk = false;
      return false;
    }
    // The dialog's result is not used here; LoadCell has set RsltOk to false, and closing the
    // window in any way leaves it so unless something sets it.
    widgets::Dialogs::ShowModal(*this);
    return RsltOk;
  }
  LoadCell();
  RsltOk = widgets::Dialogs::ShowModal(*this) == QDialog::Accepted;
  return RsltOk;
}

void TCellFrm::LoadCell() {
  RsltOk = false;
  PageControl1->setCurrentIndex(0);
  // Without a cell the controls keep what they hold, and opened_ is not renewed.
  if (!Cell) return;
  if (Form == TDialogForm::Designer) {
    LoadDesignerCell();
    return;
  }
  loading_ = true;
  // A face or size that the lists lack leaves them without a choice.
  ComboBox1->setCurrentIndex(ComboBox1->findText(paint::FaceName(Cell->FLogFont)));
  ComboBox2->setCurrentIndex(ComboBox2->findText(report::PointToFontSize(Cell->FFontSize)));
  ComboBox3->setCurrentIndex(report::FontStyleIndex(Cell->FLogFont.lfWeight, Cell->FLogFont.lfItalic != 0));
  const int text = report::ColorToInt(Cell->FTextColor);
  // The text colours have the indexes 0 to 15; a colour beyond them leaves the box without a
  // choice.
  ComboBox4->setCurrentIndex(text < 16 ? text : -1);
  ComboBox5->setCurrentIndex(report::ColorToInt(Cell->FBackGroundColor));
  // Without the clamp a horizontal value of 3 would press the first vertical button, as both
  // groups share the array.
  SpeedButton[std::clamp(Cell->FHorzAlign, 0, 2)]->setChecked(true);
  SpeedButton[3 + std::clamp(Cell->FVertAlign, 0, 2)]->setChecked(true);
  const double widths[4] = {Cell->FLeftLineWidthEx, Cell->FTopLineWidthEx, Cell->FRightLineWidthEx,
                            Cell->FBottomLineWidthEx};
  const bool lines[4] = {Cell->FLeftLine, Cell->FTopLine, Cell->FRightLine, Cell->FBottomLine};
  for (int i = 0; i < 4; ++i) {
    SpinEdit[i]->setValue(widths[i]);
    SpeedButton[6 + i]->setChecked(lines[i]);
  }
  // The box limits the value to its range, so a margin of 0 shows as 1.
  SpinEdit5->setValue(Cell->FLeftMargin);
  loading_ = false;
  // The drawings held back during loading are made up for here, once all controls are set.
  DrawFontPreview();
  DrawLinePreview();
  // Taken from the controls and not from the cell. A face missing from the list or a margin out of
  // range then reads the same here as in a later Choice, and does not look like a change by the
  // user.
  opened_ = Choice();
}

// Gives the place, 0 to 2, of the pressed button among the three from first on. With none pressed
// the answer is 0, which means left or top.
int TCellFrm::Down(int first) const {
  for (int i = 0; i < 3; ++i)
    if (SpeedButton[first + i]->isChecked()) return i;
  return 0;
}

TCellChoice TCellFrm::Choice() const {
  TCellChoice choice;
  // An empty face or size stands for no choice; the font preview then keeps the one in the cell's
  // font.
  choice.faceName = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
  choice.sizeText = ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString();
  // Unlike face and size, a style that is not chosen counts as the first of the list.
  choice.styleIndex = std::max(0, ComboBox3->currentIndex());
  choice.textColorIndex = ComboBox4->PaletteIndex();
  choice.backColorIndex = ComboBox5->PaletteIndex();
  choice.horzAlign = Down(0);
  choice.vertAlign = Down(3);
  for (int i = 0; i < 4; ++i) {
    choice.lines[i] = SpeedButton[6 + i]->isChecked();
    choice.widths[i] = SpinEdit[i]->value();
  }
  choice.leftMargin = SpinEdit5->value();
  choice.wholeReport = CheckBox1->isChecked();
  if (Form == TDialogForm::Designer) {
    // A typed size counts as it stands.
    choice.sizeText = ComboBox2->currentText();
    choice.imageHAlign = std::max(0, ImageHAlign->currentIndex());
    choice.imageVAlign = std::max(0, ImageVAlign->currentIndex());
    choice.imageDisplayMode = std::max(0, ImageDisplayMode->currentIndex());
    choice.expression = G_strExpress;
  }
  return choice;
}

void TCellFrm::DrawFontPreview() {
  QImage image(kSampleSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRect frame(kSampleInset, kSampleInset, kSampleSize.width() - 2 * kSampleInset,
                    kSampleSize.height() - 2 * kSampleInset);
  painter.setPen(Qt::black);
  // With a pen one pixel wide drawRect covers one pixel more than the rectangle's width and
  // height; the smaller rectangle keeps the line inside frame.
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  const TCellChoice choice = Choice();
  // Starting from the cell's own font keeps the attributes this window does not offer. Without a
  // cell a default font takes its place.
  paint::LOGFONTW font = Cell ? Cell->FLogFont : paint::MakeLogFont(QStringLiteral("宋体"), -12);
  if (!choice.faceName.isEmpty()) paint::SetFaceName(font, choice.faceName);
  try {
    if (!choice.sizeText.isEmpty()) font.lfHeight = report::FontSizeToHeight(choice.sizeText);
  } catch (const report::FontSizeError&) {
    // A size being typed shows once it is one.
  }
  font.lfWeight = report::FontStyleWeight(choice.styleIndex);
  font.lfItalic = report::FontStyleItalic(choice.styleIndex);
  painter.setFont(paint::ToQFont(font));
  // No chosen text colour gives a negative index, which is drawn as entry 0.
  painter.setPen(rtl::ToQColor(rtl::TColor(report::IntToColor(std::max(0, choice.textColorIndex)))));
  const QString sample = QStringLiteral("汉字AaBbCc");
  const QRect inner = frame.adjusted(2, 2, -2, -2);
  const QFontMetrics metrics(painter.font());
  const int width = metrics.horizontalAdvance(sample);
  const int height = metrics.height();
  // inner is 141 pixels wide, so a centred sample of 80 starts 30 pixels from its left edge. A
  // sample wider than inner starts left of it when centred or right-aligned.
  const int x = choice.horzAlign == 0   ? inner.left()
                : choice.horzAlign == 1 ? inner.left() + (inner.width() - width) / 2
                                        : inner.right() - width;
  const int y = choice.vertAlign == 0   ? inner.top()
                : choice.vertAlign == 1 ? inner.top() + qRound((inner.height() - height) / 2.0)
                                        : inner.bottom() - height;
  // A large font is cut off at the inner edge instead of running over the frame and the margin.
  painter.setClipRect(inner);
  painter.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop, sample);
  // Painting has to end before the image is converted, and before the painter and the image go out
  // of scope.
  painter.end();
  Image1->setPixmap(QPixmap::fromImage(image));
}

void TCellFrm::DrawLinePreview() {
  QImage image(kSampleSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRect frame(kSampleInset, kSampleInset, kSampleSize.width() - 2 * kSampleInset,
                    kSampleSize.height() - 2 * kSampleInset);
  // The preview's form shows the palette's colour as it stands, "无" (no colour) included; the
  // designer's shows "无" in the window colour.
  const int shading = ComboBox5->PaletteIndex();
  if (Form == TDialogForm::Designer && (shading < 0 || shading >= 16))
    painter.fillRect(frame, palette().color(QPalette::Window));
  else
    painter.fillRect(frame, rtl::ToQColor(rtl::TColor(report::IntToColor(shading))));
  const int ppi = paint::ScreenPixelsPerInch();
  for (int i = 0; i < 4; ++i) {
    if (!SpeedButton[6 + i]->isChecked()) continue;
    // The bar has the line's size at the screen's resolution: 0.5 mm at 96 pixels per inch is
    // about 1.9 pixels before it is made whole.
    const int bar = report::MmToPixel(ppi, SpinEdit[i]->value());
    // A side that is switched on but has no width in pixels stays bare.
    if (bar <= 0) continue;
    // The bars lie inside the frame. QRect's right() and bottom() are the last pixels within it,
    // hence the + 1: the frame runs from 20 to 164 across, so a right bar of 2 starts at 163 and
    // fills 163 and 164.
    const QRect side = i == 0   ? QRect(frame.left(), frame.top(), bar, frame.height())
                       : i == 1 ? QRect(frame.left(), frame.top(), frame.width(), bar)
                       : i == 2 ? QRect(frame.right() + 1 - bar, frame.top(), bar, frame.height())
                                : QRect(frame.left(), frame.bottom() + 1 - bar, frame.width(), bar);
    painter.fillRect(side, Qt::black);
  }
  painter.end();
  Image2->setPixmap(QPixmap::fromImage(image));
}

void ApplyCellChoice(TReportControl& control, const TReportCell& cell, const TCellChoice& choice,
                     const TCellChoice& opened) {
  // Both branches get the choice as it is and as it was when the window opened, so a setting left
  // alone can be told from one that was changed.
  if (choice.wholeReport)
    ApplyChoiceToSameCells(control, cell, choice, opened);
  else  // the runtime form offers no picture placement, margin or value
    ApplyChoiceToSelection(control, cell, choice, opened, kFont | kColors | kAlign | kLines);
}
