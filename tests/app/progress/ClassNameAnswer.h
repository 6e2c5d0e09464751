/*
 * Supplies a dialog answer that enters a class name and clicks OK, holding its own copy of the
 * name because it runs later.
 */
#pragma once
// The material-class dialog answered with a name.
#include "app/progress/uCLClassEdit.h"
#include "platform/widgets/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace progress_test {

inline widgets::DialogAnswer Named(const QString& name) {
  return widgets::DialogAnswer::Drive([name](QDialog& dialog) {
    auto& edit = static_cast<TfmCLClassEdit&>(dialog);
    edit.edtName->setText(name);
    edit.btnOK->click();
    return dialog.result();
  });
}

}  // namespace progress_test
