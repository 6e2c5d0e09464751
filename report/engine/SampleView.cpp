/*
 * Lists the sample views kept at the end of a template file, shows the chosen one scaled into the
 * window, and deletes views; a second small dialog asks for a description. The block is a
 * four-byte size and its content: a count, then the views one after another. The window walks
 * these bytes only to count the views and to cut one out, while RepCtl loads the view to draw from
 * the file by its number. Deleting rewrites the file and leaves everything before the block
 * unchanged, so the offset given at the start still holds.
 */
#include "report/engine/SampleView.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/sys/SafeFile.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ByteStream.h"
#include "report/engine/RepRichEdit.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

namespace {

// Copies the value's bytes as they lie in memory, so the file gets the machine's own byte order.
QByteArray Int32Bytes(int32_t value) { return QByteArray(reinterpret_cast<const char*>(&value), 4); }

}  // namespace

QList<SampleViewSpan> SampleViewSpans(const QByteArray& block) {
  QList<SampleViewSpan> views;
  try {
    report::ByteReader r(block);
    // 16 bytes is the least a view can take: the four lengths that open it.
    const int count = r.Count(16);
    for (int k = 0; k < count; ++k) {
      const qsizetype begin = r.Pos();
      // The lengths of the description, setup, lines and parameters, in the order
      // SaveSampleViewToFile writes them. The two texts are counted in UTF-16 units and so take
      // two bytes each: lengths 3, 100, 200 and 5 make a view of 16 + 6 + 100 + 200 + 10 = 332
      // bytes.
      const int d = r.Count(0), s = r.Count(0), l = r.Count(0), j = r.Count(0);
      r.Skip(qsizetype(d) * 2 + s + l + qsizetype(j) * 2);
      views.append({begin, r.Pos()});
    }
  } catch (const report::FormatError&) {
    // Views already walked are dropped too. An empty list therefore means either no views or a
    // damaged block, and a caller that must tell them apart has to look at the count itself.
    return {};
  }
  return views;
}

QByteArray SampleViewBlock(const QByteArray& file, int offset) {
  try {
    report::ByteReader head(file, offset);
    const int size = head.Count(1);
    return head.Bytes(size);
  } catch (const report::FormatError&) {
    return {};
  }
}

// Builds only the fixed widgets. The report control is made in FormShow, so RepCtl stays null
// until the window is first shown.
TfrmSampleView::TfrmSampleView(const QString& fileName, int offset, QWidget* parent)
    : QDialog(parent), pFileName(fileName), pOffSet(offset) {
  setObjectName(QStringLiteral("frmSampleView"));
  setWindowTitle(QStringLiteral("样图列表"));
  resize(796, 586);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Label1 = new QLabel(QStringLiteral("样图列表"), ToolBar1);
  ToolBar1->addWidget(Label1);
  ComboBox1 = new QComboBox(ToolBar1);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(160);
  ToolBar1->addWidget(ComboBox1);
  ToolBar1->addSeparator();
  const auto button = [this](const QString& name, const QString& caption, const QString& hint) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    ToolBar1->addWidget(b);
    return b;
  };
  btnEdt = button(QStringLiteral("btnEdt"), QStringLiteral("修改样图说明"), QStringLiteral("修改样图说明"));
  btnEdt->setEnabled(false);
  btnEdt->setVisible(false);
  btnDel = button(QStringLiteral("btnDel"), QStringLiteral("删除样图"), QStringLiteral("删除样图"));
  btnExit = button(QStringLiteral("btnExit"), QStringLiteral("关闭"), QStringLiteral("退出"));
  layout->addWidget(ToolBar1);

  RzSizePanel1 = new QSplitter(Qt::Vertical, this);
  ScrollBox1 = new QScrollArea(RzSizePanel1);
  ScrollBox1->setWidgetResizable(false);
  BckPanel = new QWidget;
  BckPanel->setAutoFillBackground(true);
  QPalette silver = BckPanel->palette();
  silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  BckPanel->setPalette(silver);
  ScrollBox1->setWidget(BckPanel);
  GroupBox1 = new QGroupBox(QStringLiteral("样图说明"), RzSizePanel1);
  auto* groupLayout = new QVBoxLayout(GroupBox1);
  Memo1 = new QPlainTextEdit(GroupBox1);
  Memo1->setReadOnly(true);
  groupLayout->addWidget(Memo1);
  RzSizePanel1->addWidget(ScrollBox1);
  RzSizePanel1->addWidget(GroupBox1);
  RzSizePanel1->setStretchFactor(0, 1);
  RzSizePanel1->setSizes({440, 100});
  layout->addWidget(RzSizePanel1, 1);
  StatusBar1 = new QStatusBar(this);
  layout->addWidget(StatusBar1);

  // activated is sent for a choice by the user, not for setCurrentIndex, so code that sets the
  // index calls ComboBox1Change itself.
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  connect(btnDel, &QToolButton::clicked, this, [this] { btnDelClick(); });
  connect(btnExit, &QToolButton::clicked, this, &QDialog::reject);
}

TfrmSampleView::~TfrmSampleView() = default;

void TfrmSampleView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown more than once, but FormShow creates controls and must run a single
  // time.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TfrmSampleView::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A resize can arrive before the first show, when there is no report control to fit.
  if (RepCtl) FitScale();
}

void TfrmSampleView::FormShow() {
  BckPanel->move(0, 0);
  FRichEdit = new TRepRichEdit(this);
  FRichEdit->resize(10, 10);
  FRichEdit->lower();
  FRichEdit->hide();
  RepCtl = new TReportControl(BckPanel);
  RepCtl->FPreviewStatus = true;
  RepCtl->FDesignStatus = false;
  RepCtl->SetRichEdit(FRichEdit);
  const QSize client = ScrollBox1->viewport()->size();
  BckPanel->resize(std::max(client.width(), RepCtl->width()), std::max(client.height(), RepCtl->height()));
  RepCtl->move(0, 0);
  // Keeps the page centred when the control reports a new size, as a change of scale can cause.
  RepCtl->OnResize = [this](TReportControl*) { CenterReport(); };
  RepCtl->SetExpressValue(nullptr);
  RepCtl->SetGetRowIndex(nullptr);
  RepCtl->SetBeforePrint(nullptr);
  // A disabled widget takes no mouse or key input, so the page can only be looked at.
  RepCtl->setEnabled(false);
  RepCtl->show();

  QByteArray file;
  QFile in(pFileName);
  // A file that cannot be opened leaves the bytes empty; the list then has no views and the delete
  // button stays off.
  if (in.open(QIODevice::ReadOnly)) file = in.readAll();
  const QList<SampleViewSpan> views = SampleViewSpans(SampleViewBlock(file, pOffSet));
  ComboBox1->clear();
  // The captions are just positions from 1 and are not stored in the file; btnDelClick relies on
  // this.
  for (int k = 1; k <= views.size(); ++k) ComboBox1->addItem(QStringLiteral("样图") + QString::number(k));
  btnDel->setEnabled(!views.isEmpty());
  btnEdt->setEnabled(!views.isEmpty());
  if (!views.isEmpty()) {
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change();
  }
}

void TfrmSampleView::ComboBox1Change() {
  if (ComboBox1->currentIndex() < 0) return;
  // The combo box counts from 0, the views from 1. The load comes first because the description
  // and the page size used below are read from RepCtl.
  RepCtl->LoadFromFileXE(pFileName, 3, ComboBox1->currentIndex() + 1);
  CenterReport();
  Memo1->setPlainText(RepCtl->FcurSampleViewDetile);
  FitScale();
}

void TfrmSampleView::FitScale() {
  // Also keeps the divisions below from a page size of zero.
  if (!RepCtl || RepCtl->FPageWidth <= 0 || RepCtl->FPageHeight <= 0) return;
  const QSize client = ScrollBox1->viewport()->size();
  // The smaller ratio lets the whole page fit. A page of 800 × 1100 in a viewport of 780 × 440
  // gives 0.975 and 0.4, so the scale is 40 percent. The lower limit of 1 keeps a tiny viewport
  // from giving a scale of zero.
  const double ratio = std::min(double(client.width()) / RepCtl->FPageWidth, double(client.height()) / RepCtl->FPageHeight);
  RepCtl->SetScale(std::max(1, report::Round(ratio * 100)));
}

void TfrmSampleView::CenterReport() {
  if (!RepCtl) return;
  const QSize client = ScrollBox1->viewport()->size();
  // The panel fills the viewport or leaves 10 pixels on each side of the report. In a viewport 780
  // wide, a report of 500 sits at x = 140; one of 1000 widens the panel to 1020 and sits at x =
  // 10.
  BckPanel->resize(std::max(RepCtl->width() + 20, client.width()), std::max(RepCtl->height() + 20, client.height()));
  RepCtl->move(report::Round((BckPanel->width() - RepCtl->width()) / 2.0),
               report::Round((BckPanel->height() - RepCtl->height()) / 2.0));
}

void TfrmSampleView::btnDelClick() {
  const int selected = ComboBox1->currentIndex();
  if (selected < 0) return;
  if (widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("删除样图"),
                                    QStringLiteral("是否要删除当前样图，删除后无法恢复？"),
                                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // The file is read afresh, since it may have changed after the list was filled. A selection the
  // block no longer has is reported as damage.
  QByteArray file;
  QFile in(pFileName);
  if (in.open(QIODevice::ReadOnly)) file = in.readAll();
  // Closed before the write, because on Windows an open handle can stand in the way of replacing
  // the file.
  in.close();
  const QByteArray block = SampleViewBlock(file, pOffSet);
  const QList<SampleViewSpan> views = SampleViewSpans(block);
  QString error;
  if (views.isEmpty() || selected >= views.size() || pOffSet > file.size()) {
    error = QStringLiteral("样图数据已损坏");
  } else {
    // The remaining views are copied byte for byte in their old order. Deleting the second of
    // three writes a count of 2, then the first and third.
    QByteArray content = Int32Bytes(int32_t(views.size() - 1));
    for (int k = 0; k < views.size(); ++k)
      if (k != selected) content += block.mid(views[k].begin, views[k].end - views[k].begin);
    // The block ends the file; the new image replaces the file in one step, so a failure leaves
    // the template as it was.
    const QByteArray image = file.left(pOffSet) + Int32Bytes(int32_t(content.size())) + content;
    const sys::Status written = sys::WriteFileSafely(pFileName, image);
    if (!written) error = written.Error();
  }
  if (!error.isEmpty()) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Critical, QStringLiteral("删除样图"),
                                  QStringLiteral("错误信息:") + error, QMessageBox::Ok);
    // Nothing in the window has changed yet, so after a failure the list still matches the file.
    return;
  }
  Memo1->clear();
  const QSignalBlocker blocker(ComboBox1);
  // The last entry goes, whichever view was deleted, since captions are only positions. After
  // deleting the second of three, entries 1 and 2 remain and the selection shows the former third;
  // after deleting the third it moves back to the second.
  ComboBox1->removeItem(ComboBox1->count() - 1);
  if (ComboBox1->count() > 0) {
    ComboBox1->setCurrentIndex(std::min(selected, ComboBox1->count() - 1));
    ComboBox1Change();
  } else {
    ComboBox1->clear();
    btnDel->setEnabled(false);
    btnEdt->setEnabled(false);
    // RepCtl still holds the lines of the view just deleted, and there is no other to load over
    // them.
    RepCtl->ClearAllLines();
    RepCtl->update();
  }
}

TfrmSampleViewTitle::TfrmSampleViewTitle(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSampleViewTitle"));
  setWindowTitle(QStringLiteral("样图示例说明"));
  setFixedSize(341, 169);
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  layout->addWidget(Memo1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnclose = new QPushButton(QStringLiteral("退出"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnclose);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSampleViewTitle::btnOKClick() {
  // Text of spaces alone counts as empty and keeps the dialog open; text that passes is not
  // trimmed.
  if (Memo1->toPlainText().trimmed().isEmpty()) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("警告"),
                                  QStringLiteral("样图示例说明不能为空！"), QMessageBox::Ok);
    return;
  }
  accept();
}

void ShowSampleViews(const QString& fileName, int offset) {
  TfrmSampleView form(fileName, offset);
  widgets::Dialogs::ShowModal(form);
}

bool EditSampleViewTitle(QString& text) {
  TfrmSampleViewTitle dialog;
  dialog.Memo1->setPlainText(text);
  const bool confirmed = widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted;
  text = dialog.Memo1->toPlainText();
  return confirmed;
}

void TReportControl::UpdateSampleViewInfo() {
  // The window works on the file, not on the report in memory, and returns only when closed, so
  // the reading below sees its deletions.
  ShowSampleViews(FFileName, FSampleViewOffset);
  // The list may have deleted views: a later save of this template writes the block as it is now.
  ReadSampleViewBlock();
}
