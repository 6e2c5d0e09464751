#include "update/novator/UpdaterMessageBox.h"

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/MessAgeBox.h"
#include "update/common/UpdateNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QWidget>

namespace {

// The update window while it exists, so the box stands over it.
QWidget* UpdateWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == update::kUpdaterWindowClass && widget->isVisible()) return widget;
  return nullptr;
}

}  // namespace

int UpdaterMessageBox(const QString& text, int kind, bool showCheckBox) {
  TfmMessAgeBox box(UpdateWindow());
  box.SetText(text);
  box.SetUpKind(kind);
  if (kind == 6) {
    // The updater's confirmation: "确定" and "否" at the right; only "确定" goes on.
    box.cxButton2->setText(QStringLiteral("否"));
    box.cxButton1->move(TfmMessAgeBox::ButtonSlot(1));
    box.cxButton2->move(TfmMessAgeBox::ButtonSlot(2));
    box.cxButton3->hide();
  }
  box.cxCheckBox1->setVisible(showCheckBox);
  return MessageBoxResult(widgets::Dialogs::ShowModal(box));
}
