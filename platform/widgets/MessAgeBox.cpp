/*
 * A fixed-size prompt whose constructor creates every picture and button up front; choosing a kind
 * afterwards only shows, moves and relabels them. Each button closes the dialog with its own
 * result code, and MessageBoxResult turns that code into the number callers work with. The text is
 * kept twice, as given and with its line breaks evened out for the label.
 */
#include "platform/widgets/MessAgeBox.h"

#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStyle>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = 112;
// The message area; the picture sits level with its middle, as the text does.
constexpr QRect kMessageArea(60, 8, 400, 98);
constexpr int kPictureSize = 32;

// Line breaks as stored ("\n\r", "\r\r" ...) become plain line breaks on screen only.
QString DisplayText(QString text) {
  // The pairs go first: if the lone "\r" were replaced before them, one "\r\n" would turn into two
  // breaks. "\n\r" gives one break, "\r\r" gives two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QLabel* MakePicture(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  // center() rounds down, hence the + 1: the area covers y 8 to 105, its centre comes out as 56
  // and the picture starts at 41, which leaves 33 pixels above and below it.
  label->setGeometry(15, kMessageArea.center().y() - kPictureSize / 2 + 1, kPictureSize, kPictureSize);
  label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(kPictureSize, kPictureSize));
  // Hidden explicitly, because showing the dialog would otherwise show this child as well.
  label->hide();
  return label;
}

QPushButton* MakeButton(TfmMessAgeBox* box, const char* name, const QString& caption, int result, int slot) {
  auto* button = new QPushButton(caption, box);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(QRect(TfmMessAgeBox::ButtonSlot(slot), QSize(kButtonWidth, kButtonHeight)));
  // Push buttons in a dialog are auto-default unless told otherwise, and would then take Enter
  // themselves before keyPressEvent of the dialog could swallow it.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, box, [box, result] { box->done(result); });
  return button;
}

}  // namespace

TfmMessAgeBox::TfmMessAgeBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("TfmMessAgeBox"));
  setWindowTitle(QStringLiteral("提示"));
  setFont(widgets::SystemFont());
  setFixedSize(470, 146);

  MsgCaption = new QLabel(this);
  MsgCaption->setObjectName(QStringLiteral("MsgCaption"));
  MsgCaption->setGeometry(kMessageArea);
  MsgCaption->setWordWrap(true);
  // Keeps a message that contains tags from being rendered as rich text.
  MsgCaption->setTextFormat(Qt::PlainText);
  MsgCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  Image1 = MakePicture(this, "Image1", QStyle::SP_MessageBoxInformation);
  Image2 = MakePicture(this, "Image2", QStyle::SP_MessageBoxWarning);
  Image3 = MakePicture(this, "Image3", QStyle::SP_MessageBoxCritical);

  cxButton1 = MakeButton(this, "cxButton1", QStringLiteral("是"), mrYes, 0);
  cxButton2 = MakeButton(this, "cxButton2", QStringLiteral("否"), mrNo, 1);
  cxButton3 = MakeButton(this, "cxButton3", QStringLiteral("取消"), mrCancel, 2);
  // Shares slot 2 with cxButton3 but closes with mrAbort, which MessageBoxResult maps to 0. No
  // kind in SetUpKind shows it.
  cxButton4 = MakeButton(this, "cxButton4", QStringLiteral("取消"), mrAbort, 2);
  cxButton4->hide();

  cxCheckBox1 = new QCheckBox(QStringLiteral("下次不再显示"), this);
  cxCheckBox1->setObjectName(QStringLiteral("cxCheckBox1"));
  cxCheckBox1->setGeometry(12, kButtonTop + 3, 150, 20);
}

// Slots lie 81 pixels apart, so x is 222, 303 or 384, and the right button ends at 459 within the
// 470 wide dialog.
QPoint TfmMessAgeBox::ButtonSlot(int slot) { return QPoint(222 + slot * (kButtonWidth + 6), kButtonTop); }

void TfmMessAgeBox::SetText(const QString& text) {
  // The property holds the text as given, so Text() and the clipboard copy keep the original line
  // breaks.
  setProperty("messageText", text);
  MsgCaption->setText(DisplayText(text));
}

QString TfmMessAgeBox::Text() const { return property("messageText").toString(); }

// Each case sets only what differs from the constructor's layout. Pictures, button captions and
// positions of an earlier kind are not reset, so this expects a freshly built box.
void TfmMessAgeBox::SetUpKind(int kind) {
  cxCheckBox1->hide();
  setWindowTitle(QStringLiteral("提示"));
  switch (kind) {
    case 1:
    case 3:
    case 4:
      Image1->show();
      cxButton1->setText(QStringLiteral("确定"));
      // The single button moves to the right slot but still closes with mrYes, so "确定" is reported
      // as 1.
      cxButton1->move(ButtonSlot(2));
      cxButton1->show();
      cxButton2->hide();
      cxButton3->hide();
      if (kind == 3) {
        Image1->hide();
        Image3->show();
        setWindowTitle(QStringLiteral("错误"));
      } else if (kind == 4) {
        Image1->hide();
        Image2->show();
      }
      break;
    case 2:
      Image2->show();
      cxButton1->show();
      cxButton2->show();
      cxButton3->show();
      break;
    case 5:
      Image2->show();
      cxButton1->setText(QStringLiteral("重试"));
      cxButton1->move(ButtonSlot(1));
      cxButton1->show();
      cxButton2->hide();
      cxButton3->show();
      break;
    case 6:
      // cxButton2 becomes a second "取消" in the right slot; cxButton3 lies in front of it.
      Image2->show();
      cxButton1->setText(QStringLiteral("确定"));
      cxButton2->setText(QStringLiteral("取消"));
      cxButton1->move(ButtonSlot(1));
      cxButton2->move(ButtonSlot(2));
      cxButton1->show();
      cxButton2->show();
      cxButton3->show();
      // With cxButton3 in front, a click in the right slot closes with mrCancel; cxButton2 beneath
      // it carries mrNo.
      cxButton3->raise();
      break;
    default:
      break;
  }
}

// The base class would close with 0, which MessageBoxResult reports as 0; mrCancel makes Escape
// and the close button count as 3.
void TfmMessAgeBox::reject() { done(mrCancel); }

void TfmMessAgeBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(Text());
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    event->accept();
    return;
  }
  // Enter and Return must not pick a button the user did not choose.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The two number ranges overlap, so the values must not be mixed: mrCancel is 2 going in and 3
// coming out, while 2 coming out means mrNo.
int MessageBoxResult(int modalResult) {
  switch (modalResult) {
    case TfmMessAgeBox::mrYes: return 1;
    case TfmMessAgeBox::mrNo: return 2;
    case TfmMessAgeBox::mrCancel: return 3;
    default: return 0;
  }
}

