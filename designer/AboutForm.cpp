/*
 * Builds the about dialog, drawing its two pictures in code, and runs the web link in it. The
 * constructor creates the widgets and lays them out, and the link's text is the address itself. A
 * press only recolours the link; the release decides whether OpenAddress is called, which checks
 * the address before handing it to the desktop and logs a failure.
 */
#include "designer/AboutForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/sys/DailyLog.h"
#include "platform/sys/Process.h"
#include "platform/widgets/Fonts.h"

// A const at namespace scope is private to its source file by default; the extern declarations in
// the included header are what let other files link to these three.
const QString kMakerAddress = QStringLiteral("https://www.chengheng.example/");
const QString kMakerNotice1 = QStringLiteral("本软件受著作权法和国际条约保护。");
const QString kMakerNotice2 = QStringLiteral("未经许可，不得复制或传播本软件的全部或部分。");

namespace {

// The title in white and, 2 pixels to the left of it, in red on top: red letters with a white shadow.
QPixmap TitlePicture(const QString& text) {
  QFont font = widgets::SystemFont(QStringLiteral("黑体"));
  font.setPixelSize(16);
  font.setBold(true);
  const QFontMetrics metrics(font);
  // The 4 extra pixels of width leave room for the white copy, which is drawn 2 pixels to the
  // right.
  QPixmap pixmap(metrics.horizontalAdvance(text) + 4, metrics.height() + 2);
  // A new pixmap has undefined contents, so it is cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(2, metrics.ascent(), text);
  painter.setPen(Qt::red);
  painter.drawText(0, metrics.ascent(), text);
  return pixmap;
}

// The designer's picture: a small ruled sheet.
QPixmap ProgramPicture() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(0, 0, 128));
  painter.setBrush(Qt::white);
  painter.drawRect(4, 2, 23, 27);
  // Rules fall at y = 8, 13, 18 and 23. The filled band below covers y = 3 to 7, so it ends just
  // above the first rule and inside the outline.
  for (int y = 8; y < 27; y += 5) painter.drawLine(4, y, 27, y);
  painter.drawLine(13, 8, 13, 29);
  painter.fillRect(5, 3, 22, 5, QColor(0, 0, 128));
  return pixmap;
}

}  // namespace

TLinkLabel::TLinkLabel(const QString& address, QWidget* parent) : QLabel(address, parent) {
  setObjectName(QStringLiteral("Label3"));
  QFont font = widgets::SystemFont(QStringLiteral("宋体"));
  font.setUnderline(true);
  setFont(font);
  setCursor(Qt::PointingHandCursor);
  SetColour(Qt::blue);
}

void TLinkLabel::SetColour(const QColor& colour) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, colour);
  setPalette(palette);
}

void TLinkLabel::mousePressEvent(QMouseEvent* event) {
  SetColour(Qt::red);
  QLabel::mousePressEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  SetColour(Qt::blue);
  // Qt sends the release to the label that was pressed even if the pointer has left it, so
  // dragging off before letting go cancels the click. The result is dropped here, and a refused
  // address gives no message.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) OpenAddress();
  QLabel::mouseReleaseEvent(event);
}

bool TLinkLabel::OpenAddress() const {
  const QUrl url(text(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return false;
  const sys::Status opened = sys::OpenWithDefaultProgram(url.toString());
  if (!opened) sys::DailyLog(QStringLiteral("TAboutFrm.Label3Click"), opened.Error());
  return opened.Ok();
}

TAboutFrm::TAboutFrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TAboutFrm"));
  setWindowTitle(QStringLiteral("关于澄衡四号报表设计器"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setPixmap(ProgramPicture());
  picture->setFixedSize(32, 32);
  Title = new QLabel(this);
  Title->setObjectName(QStringLiteral("Label1"));
  Title->setPixmap(TitlePicture(QStringLiteral("澄衡四号报表设计器")));
  // The title is a picture without text, so a screen reader needs the name given here.
  Title->setAccessibleName(QStringLiteral("澄衡四号报表设计器"));

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("Panel1"));
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  Memo1 = new QLabel(QStringLiteral("版本 2.0\n\n") + kMakerNotice1 + QLatin1Char('\n') + kMakerNotice2, frame);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setWordWrap(true);
  Memo1->setMinimumWidth(300);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(Memo1);
  Link = new TLinkLabel(kMakerAddress, this);
  Link->setVisible(!kMakerAddress.isEmpty());

  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("Button1"));
  // The default button also answers Enter, so the dialog can be closed from the keyboard.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* head = new QHBoxLayout;
  head->addWidget(picture);
  head->addWidget(Title);
  head->addStretch();
  auto* foot = new QHBoxLayout;
  foot->addWidget(Link);
  foot->addStretch();
  foot->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(frame);
  layout->addLayout(foot);
}
