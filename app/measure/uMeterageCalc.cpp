/*
 * Hosts the calculator frame TFrmCalc in a fixed-size modal dialog and lets OK through only when
 * the frame can evaluate its formula.
 */
#include "app/measure/uMeterageCalc.h"

#include "app/tools/uShowMessage.h"
#include "platform/widgets/PageControl.h"

#include <QPushButton>
#include <QVBoxLayout>

TfmMeterageCalc::TfmMeterageCalc(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmMeterageCalc"));
  setWindowTitle(QStringLiteral("计算"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(708, 428);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The dialog is the Qt parent, so the frame is destroyed with it.
  FrmCalc1 = new TFrmCalc(this);
  layout->addWidget(FrmCalc1);
  // Only the arithmetic page: the script page is a capability of the frame alone.
  FrmCalc1->cxPageControl1->SetActivePageIndex(0);
  // With the tabs hidden the user cannot leave page 0.
  FrmCalc1->cxPageControl1->SetTabsVisible(false);
  connect(FrmCalc1->btnOK, &QPushButton::clicked, this, [this] { FrmCalc1btnOKClick(); });
  connect(FrmCalc1->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfmMeterageCalc::FrmCalc1btnOKClick() {
  QString message;
  // On a failed evaluation the dialog stays open with the formula as typed, so it can be
  // corrected.
  if (FrmCalc1->EvaluateFormula(message))
    accept();
  else
    ShowMessageBox(message, 3);
}
