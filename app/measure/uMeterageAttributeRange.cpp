/*
 * Lets the user tick which stages of a node are shown together, with the current stage ticked and
 * locked. Execute stores the earlier choice, DataRefresh builds one check box per stage from it,
 * and closing goes through done, where FormCloseQuery collects the ticks and can turn an unchanged
 * choice into a rejection. After acceptance the caller reads SelectedStages, whose entries are
 * key=name. One instance is reused, so boxes and result are reset for each run.
 */
#include "app/measure/uMeterageAttributeRange.h"

#include "app/tools/uDataModule.h"
#include "platform/widgets/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The property is set in DataRefresh; a box without it gives an empty key.
QString Key(const QCheckBox* box) { return box->property("StageGUID").toString(); }

}  // namespace

TfmMeterageAttributeRange::TfmMeterageAttributeRange(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmMeterageAttributeRange"));
  setWindowTitle(QStringLiteral("阶段显示范围选择"));
  resize(560, 360);
  auto* column = new QVBoxLayout(this);
  sbStages = new QScrollArea(this);
  sbStages->setObjectName(QStringLiteral("sbStages"));
  sbStages->setWidgetResizable(true);
  sbStages->setWidget(new QWidget);
  // The second column goes by the box's width, known only once the dialog is laid out.
  sbStages->widget()->installEventFilter(this);
  column->addWidget(sbStages, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  column->addLayout(buttons);
  // Both buttons end in done, as Escape and the window's close button do in a QDialog, so
  // FormCloseQuery sees each of these ways out.
  connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

int TfmMeterageAttributeRange::Execute(const QString& node, const QString& currentStage, const QString& shownStages) {
  NodeGUID = node;
  CurrentStage = currentStage;
  // Commas, blanks and line breaks may be mixed: "A, B" followed by C on a new line gives three
  // keys. This must precede DataRefresh, which sets the ticks from the list.
  PreviousStages = shownStages.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
  DataRefresh();
  return widgets::Dialogs::ShowModal(*this);
}

void TfmMeterageAttributeRange::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  // The instance is reused, so an acceptance from the previous run must not stand while the dialog
  // is open again.
  setResult(QDialog::Rejected);
}

void TfmMeterageAttributeRange::DataRefresh() {
  // Deletes the boxes of the last run; the list is emptied right after, as its pointers are then
  // dead.
  qDeleteAll(StageBoxes);
  StageBoxes.clear();
  SelectedStages.clear();
  db::Query stages(&dmData().ConJS);
  stages.SetSQL(QStringLiteral("Select * from MeterageAttr WHERE ISDEL=0 AND HTGUID=:node ORDER BY SID"));
  stages.SetParam(QStringLiteral("node"), NodeGUID);
  stages.Open();
  QWidget* area = sbStages->widget();
  int i = 0;
  for (stages.First(); !stages.Eof(); stages.Next(), ++i) {
    const QString key = stages.FieldByName(QStringLiteral("GUIDA")).AsString();
    const QString name = stages.FieldByName(QStringLiteral("Name")).AsString();
    auto* box = new QCheckBox(QStringLiteral("%1 (%2-%3)").arg(name, stages.FieldByName(QStringLiteral("DateB")).AsString(),
                                                               stages.FieldByName(QStringLiteral("DateE")).AsString()),
                              area);
    box->setObjectName(QStringLiteral("Stage%1").arg(i + 1));
    box->setProperty("StageGUID", key);
    box->setProperty("StageName", name);
    box->adjustSize();
    // Ticked and disabled, the current stage can't be left out of the selection, whether or not
    // the earlier choice had it.
    if (key == CurrentStage) {
      box->setChecked(true);
      box->setEnabled(false);
      QFont font = box->font();
      font.setBold(true);
      box->setFont(font);
      box->setStyleSheet(QStringLiteral("color: green;"));
    } else {
      box->setChecked(PreviousStages.contains(key));
    }
    // A child added to a parent that is already visible stays hidden until it is shown.
    box->show();
    StageBoxes << box;
  }
  // After the loop i is the number of stages. Three stages take (3 + 1) / 2 = 2 lines, so 100
  // pixels: room for the last line and a margin.
  area->setMinimumHeight(30 * ((i + 1) / 2) + 40);
  // Needed besides the event filter, since a refresh that doesn't change the area's size raises no
  // resize event.
  PlaceStageBoxes();
}

void TfmMeterageAttributeRange::PlaceStageBoxes() {
  const int half = sbStages->widget()->width() / 2;
  // In an area 500 wide, box 3 goes to x = 250 + 20 and y = 30 * 1 + 30 = 60, the right place on
  // the second line.
  for (int i = 0; i < StageBoxes.size(); ++i) StageBoxes[i]->move(i % 2 == 0 ? 20 : half + 20, 30 * (i / 2) + 30);
}

bool TfmMeterageAttributeRange::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sbStages->widget() && event->type() == QEvent::Resize) PlaceStageBoxes();
  return TfmBaseForm::eventFilter(watched, event);
}

bool TfmMeterageAttributeRange::FormCloseQuery(int& result) {
  if (result == QDialog::Accepted) {
    SelectedStages.clear();
    int kept = 0;
    for (QCheckBox* box : StageBoxes)
      if (box->isChecked()) {
        SelectedStages << Key(box) + QLatin1Char('=') + box->property("StageName").toString();
        if (PreviousStages.contains(Key(box))) ++kept;
      }
    // Equal counts alone don't prove the same choice, hence kept. Before A,B and now A,C gives 2
    // and 2 but kept is 1, so it is accepted. An earlier stage that no longer exists has no box,
    // so the counts differ and the cleaned list is accepted too.
    if (SelectedStages.size() == PreviousStages.size() && kept == PreviousStages.size()) result = QDialog::Rejected;
    return true;
  }
  QStringList chosen;
  for (const QString& line : SelectedStages) chosen << line.section(QLatin1Char('='), 0, 0);
  // The locked box of the current stage is passed over and keeps its tick.
  for (QCheckBox* box : StageBoxes)
    if (box->isEnabled()) box->setChecked(chosen.contains(Key(box)));
  return true;
}

void TfmMeterageAttributeRange::done(int result) {
  // Takes result by reference and may change it, so it has to run before the base class closes the
  // dialog with that value.
  FormCloseQuery(result);
  TfmBaseForm::done(result);
}

TfmMeterageAttributeRange* GetMeterageAttributeRangeForm() {
  // The dialog is a child of the window active when it was made and is destroyed with it; the
  // pointer then becomes null and the next call makes a new dialog.
  static QPointer<TfmMeterageAttributeRange> form;
  if (!form) form = new TfmMeterageAttributeRange(QApplication::activeWindow());
  return form;
}
