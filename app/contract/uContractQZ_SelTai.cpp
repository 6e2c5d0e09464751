/*
 * Lists the live contracts read-only and lets one be taken with OK or a double click, in a
 * frameless window that clips its own corners, paints its own border and moves itself.
 * FCurContractGUID has to be set before LoadData, which opens the dataset and places the cursor.
 * The choice is not stored: ChosenName and ChosenGuid read whatever row is current when they are
 * called.
 */
#include "app/contract/uContractQZ_SelTai.h"

#include "app/shell/uMainForm.h"
#include "app/tools/uDataSetFilter.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QVBoxLayout>
#include <tuple>

namespace {

constexpr int kClientWidth = 544;
constexpr int kClientHeight = 242;

// A QRegion holds whole pixels only, so the curve is flattened to a polygon and rounded to integer
// points. The corner value is the radius in both directions.
QRegion RoundedRegion(const QRect& rect, int corner) {
  QPainterPath path;
  path.addRoundedRect(QRectF(rect), corner, corner);
  return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace

TfmContractQZ_SelTai::TfmContractQZ_SelTai(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmContractQZ_SelTai"));
  setWindowTitle(QStringLiteral("选用合同台账"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(kClientWidth, kClientHeight);
  qryHT = CreateQuery(QStringLiteral("qryHT"), -1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(4);
  // Without a frame the caption stands above the list.
  auto* caption = new QLabel(windowTitle(), this);
  caption->setObjectName(QStringLiteral("lblCaption"));
  QFont font = caption->font();
  font.setBold(true);
  caption->setFont(font);
  layout->addWidget(caption);
  gdHT = new widgets::GridView(this);
  gdHT->setObjectName(QStringLiteral("gdHT"));
  gdHT->BeginUpdate();
  // Inside the loop caption is the heading text of a column and hides the label of the same name
  // above. The last value is the visibility: ZJLB is created but not shown.
  for (const auto& [field, caption, width, shown] :
       {std::tuple{"Code", "台账编码", 90, true}, std::tuple{"Name", "台账名称", 150, true},
        std::tuple{"ZJLB", "组价类别", 70, false}, std::tuple{"LeiB", "类别", 70, true},
        std::tuple{"Money", "签约合同金额", 100, true}, std::tuple{"JSMoney", "结算金额", 90, true},
        std::tuple{"ZYLB", "专业类别", 80, true}, std::tuple{"MakeMan", "编制人", 70, true},
        std::tuple{"MakeDate", "编制日期", 90, true}}) {
    widgets::GridColumn* column = gdHT->CreateColumn(QStringLiteral("gdHT") + QLatin1String(field),
                                                     QString::fromUtf8(caption), QLatin1String(field), width);
    column->SetEditing(false);
    column->SetVisible(shown);
  }
  widgets::ViewOptions options = gdHT->Options();
  options.editing = false;
  options.sorting = false;
  options.filtering = false;
  options.moving = false;
  gdHT->SetOptions(options);
  gdHT->EndUpdate();
  gdHT->SetDataSet(qryHT);
  layout->addWidget(gdHT, 1);

  plBottom = new QFrame(this);
  plBottom->setObjectName(QStringLiteral("plBottom"));
  auto* buttons = new QHBoxLayout(plBottom);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确定"), plBottom);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("取消"), plBottom);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addWidget(plBottom);
  // Only the panel is watched. A press on one of its buttons goes to that button, so it still
  // clicks and starts no drag.
  plBottom->installEventFilter(this);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(gdHT, &widgets::GridView::CellDblClick, this, [this](int, widgets::GridColumn*) { accept(); });
}

void TfmContractQZ_SelTai::showEvent(QShowEvent* event) {
  // Centres the window on the main form. With the main form's centre at (960, 540) and this
  // window's own centre at (271, 120), the top left corner goes to (689, 420). Without a main form
  // the position is left alone.
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
  TfmBaseForm::showEvent(event);
}

TfmContractQZ_SelTai::~TfmContractQZ_SelTai() {
  SilenceViews();
  // The grid is a child widget and is deleted only later, by the QWidget destructor, so it has to
  // let go of the dataset here.
  gdHT->SetDataSet(nullptr);
}

void TfmContractQZ_SelTai::LoadData() {
  OpenSQLData(qryHT, QStringLiteral("Select * From ContractHTA Where IsDel >= 0"), true, QString());
  // After a failed open there is no row to place; ChosenName and ChosenGuid then return empty
  // strings.
  if (!qryHT->Active()) return;
  // The empty key is tested first, so no search is made for it.
  if (FCurContractGUID.isEmpty() || !LocateFieldText(*qryHT, QStringLiteral("GUIDA"), FCurContractGUID)) qryHT->First();
}

// A closed dataset and an empty list give the same empty result, so a caller has to expect it even
// after OK.
QString TfmContractQZ_SelTai::ChosenName() const {
  return qryHT->Active() && !qryHT->IsEmpty() ? qryHT->FieldByName(QStringLiteral("Name")).AsString() : QString();
}

QString TfmContractQZ_SelTai::ChosenGuid() const {
  return qryHT->Active() && !qryHT->IsEmpty() ? qryHT->FieldByName(QStringLiteral("GUIDA")).AsString() : QString();
}

void TfmContractQZ_SelTai::resizeEvent(QResizeEvent* event) {
  TfmBaseForm::resizeEvent(event);
  // Cuts one pixel off each side: at 544 by 242 the region is 542 by 240, starting at (1, 1).
  setMask(RoundedRegion(QRect(1, 1, width() - 2, height() - 2), 5));
}

void TfmContractQZ_SelTai::paintEvent(QPaintEvent* event) {
  TfmBaseForm::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(128, 128, 128), 1));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel offset centres the one-pixel pen on pixel 1, the outermost row and column the
  // mask leaves visible.
  painter.drawRoundedRect(QRectF(1.5, 1.5, width() - 3, height() - 3), 6, 6);
}

// A press on the button panel moves the window, as a caption would.
bool TfmContractQZ_SelTai::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plBottom) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        dragging_ = true;
        // Keeps the distance from the window's corner to the cursor. A press at (700, 650) with
        // the window at (689, 420) stores (11, 230); moving to (720, 660) then puts the window at
        // (709, 430).
        dragOffset_ = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
      }
    } else if (event->type() == QEvent::MouseMove && dragging_) {
      move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset_);
      return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      // Any button's release ends the drag, and the event still goes on to the base class.
      dragging_ = false;
    }
  }
  return TfmBaseForm::eventFilter(watched, event);
}
