#include "app/shell/uBasePanels.h"

#include <QFrame>
#include <QSplitter>
#include <QVBoxLayout>

QFrame* MakePanel(const char* name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  return panel;
}

TBasePanels BuildBasePanels(QWidget& form) {
  TBasePanels p;
  auto* layout = new QVBoxLayout(&form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  p.top = MakePanel("plBaseTop", &form);
  p.splitter = new QSplitter(Qt::Horizontal, &form);
  p.splitter->setObjectName(QStringLiteral("splitterBase"));
  p.left = MakePanel("plBaseLeft", p.splitter);
  p.client = MakePanel("plBaseClient", p.splitter);
  p.splitter->addWidget(p.left);
  p.splitter->addWidget(p.client);
  p.splitter->setStretchFactor(1, 1);
  p.bottom = MakePanel("plBaseB", &form);
  layout->addWidget(p.top);
  layout->addWidget(p.splitter, 1);
  layout->addWidget(p.bottom);
  p.top->hide();
  p.left->hide();
  p.bottom->hide();
  return p;
}
