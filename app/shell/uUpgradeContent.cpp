/*
 * Shows upgrade notes in a small read-only dialog; reading the installed notes and showing them
 * are separate steps, so the caller passes the text from one to the other.
 */
#include "app/shell/uUpgradeContent.h"

#include "app/tools/uProjectFolders.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfmUpgradeContent::TfmUpgradeContent(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmUpgradeContent"));
  setWindowTitle(QStringLiteral("升级说明"));
  setFont(widgets::SystemFont());
  auto* layout = new QVBoxLayout(this);
  mmMemo = new QPlainTextEdit(this);
  mmMemo->setObjectName(QStringLiteral("mmMemo"));
  mmMemo->setReadOnly(true);
  layout->addWidget(mmMemo);
  resize(480, 360);
}

// Replaces the whole text; markup in the notes appears literally.
void TfmUpgradeContent::SetMemo(const QString& memo) { mmMemo->setPlainText(memo); }

void ShowUpgradeContent(QWidget* parent, const QString& memo) {
  // The dialog lives on the stack, so it is gone once the modal call returns.
  TfmUpgradeContent dialog(parent);
  dialog.SetMemo(memo);
  widgets::Dialogs::ShowModal(dialog);
}

QString UpgradeNotesPath() { return AppDir + QStringLiteral("Data/升级说明.txt"); }

QString InstalledUpgradeNotes() {
  QFile file(UpgradeNotesPath());
  // An unreadable file and an empty one give the same result.
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}
