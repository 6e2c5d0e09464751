#pragma once
// "升级说明": the upgrade notes as plain text.
#include <QDialog>

class QPlainTextEdit;

class TfmUpgradeContent : public QDialog {
  Q_OBJECT
 public:
  explicit TfmUpgradeContent(QWidget* parent = nullptr);
  void SetMemo(const QString& memo);
  QPlainTextEdit* mmMemo;
};

// Shows the notes modally.
void ShowUpgradeContent(QWidget* parent, const QString& memo);

// The notes of the installed version, shipped in the program folder: AppDir + "Data/升级说明.txt"
// (UTF-8), and its text; empty when the file cannot be read.
QString UpgradeNotesPath();
QString InstalledUpgradeNotes();
