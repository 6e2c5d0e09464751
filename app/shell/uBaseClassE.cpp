#include "app/shell/uBaseClassE.h"

#include "app/shell/uBasePanels.h"
#include "platform/widgets/TreeList.h"

#include <QFrame>
#include <QSplitter>
#include <QVBoxLayout>

TfmBaseClassE::TfmBaseClassE(QWidget* parent) : TfmBaseForm(parent) {
  setWindowTitle(QStringLiteral("BaseClassE"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  resize(1090, 558);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  cxSplitter1 = new QSplitter(Qt::Horizontal, this);
  cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
  cxSplitter1->setChildrenCollapsible(false);
  layout->addWidget(cxSplitter1);

  pnlLeft = MakePanel("pnlLeft", cxSplitter1);
  pnlLeft->setMinimumWidth(120);
  auto* leftLayout = new QVBoxLayout(pnlLeft);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  qryTreeA = CreateQuery(QStringLiteral("qryTreeA"));
  TreeView = new widgets::TreeList(pnlLeft);
  TreeView->setObjectName(QStringLiteral("TreeView"));
  TreeView->CreateColumn(QStringLiteral("TreeViewName"), QStringLiteral("Name"), QStringLiteral("Name"), 200);
  TreeView->SetHeaderVisible(false);
  widgets::ViewOptions options = TreeView->Options();
  options.editing = false;
  TreeView->SetOptions(options);
  TreeView->SetDataSet(qryTreeA, QStringLiteral("AutoID"), QStringLiteral("PID"), QString());
  leftLayout->addWidget(TreeView);

  pnlMain = MakePanel("pnlMain", cxSplitter1);
  auto* mainLayout = new QVBoxLayout(pnlMain);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  cxSplitter1->addWidget(pnlLeft);
  cxSplitter1->addWidget(pnlMain);
  cxSplitter1->setStretchFactor(1, 1);
}

TfmBaseClassE::~TfmBaseClassE() {
  SilenceViews();
  TreeView->SetDataSet(nullptr, QString(), QString(), QString());
}

void TfmBaseClassE::LoadData() { TfmBaseForm::LoadData(); }

void TfmBaseClassE::SetSplitterVisible(bool visible) {
  if (cxSplitter1->count() > 1) cxSplitter1->handle(1)->setVisible(visible);
}

bool TfmBaseClassE::SplitterVisible() const {
  return cxSplitter1->count() > 1 && !cxSplitter1->handle(1)->isHidden();
}
