#include "app/shell/uBaseClassD.h"

#include "app/shell/uBasePanels.h"

#include <QAction>

TfmBaseClassD::TfmBaseClassD(QWidget* parent) : TfmBaseForm(parent) {
  setWindowTitle(QStringLiteral("fmBaseClassD"));
  resize(1090, 558);
  const TBasePanels panels = BuildBasePanels(*this);
  plBaseTop = panels.top;
  plBaseLeft = panels.left;
  splitterBase = panels.splitter;
  plBaseClient = panels.client;
  plBaseB = panels.bottom;
  actSaveMoban = new QAction(QStringLiteral("保存模板"), this);
  actSaveMoban->setObjectName(QStringLiteral("actSaveMoban"));
  actOpenMoban = new QAction(QStringLiteral("打开模板"), this);
  actOpenMoban->setObjectName(QStringLiteral("actOpenMoban"));
  actSave = new QAction(QStringLiteral("保存"), this);
  actSave->setObjectName(QStringLiteral("actSave"));
}

void TfmBaseClassD::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  InitOnShow();
}
