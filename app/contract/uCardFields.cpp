#include "app/contract/uCardFields.h"

#include "app/tools/uDateText.h"
#include "app/tools/uShowMessage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace {

const char* const kKeptDate = "keptDate";

bool DateOrBlank(const QString& text) {
  if (text.trimmed().isEmpty()) return true;
  QString shown;
  ShiftDateText(text, duDay, 0, shown);
  return !shown.isEmpty();
}

// True when the box's text stands.
bool FinishDateBox(QLineEdit* box) {
  if (!box->isModified()) return true;
  if (DateOrBlank(box->text())) {
    box->setProperty(kKeptDate, box->text());
    box->setModified(false);
    return true;
  }
  // Put back before telling: the message box takes the focus and ends the editing once more.
  box->setText(box->property(kKeptDate).toString());
  ShowMessageBox(QStringLiteral("日期格式不正确"), 4);
  return false;
}

}  // namespace

void GuardDateBox(QLineEdit* box) {
  box->setProperty(kKeptDate, box->text());
  // Texts the program sets leave the box unmodified; those are kept as they come.
  QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
    if (!box->isModified()) box->setProperty(kKeptDate, text);
  });
  QObject::connect(box, &QLineEdit::editingFinished, box, [box] { FinishDateBox(box); });
}

bool CheckDateBoxes(QWidget* card) {
  for (QLineEdit* box : card->findChildren<QLineEdit*>())
    if (box->property(kKeptDate).isValid() && !FinishDateBox(box)) return false;
  return true;
}

void ShowStoredChoice(QComboBox* box, const QString& text) {
  if (text.isEmpty()) {
    box->setCurrentIndex(-1);
    return;
  }
  if (box->findText(text) < 0) box->addItem(text);
  box->setCurrentText(text);
}
