/*
 * Fixes the caption, icon and single button, leaving callers just the text.
 */
#include "report/windows/Prompts.h"

#include "platform/widgets/Dialogs.h"

namespace report {

void Inform(QWidget* parent, const QString& text) {
  widgets::Dialogs::ExecMessage(parent, QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok);
}

}  // namespace report
