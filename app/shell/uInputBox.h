#pragma once
// The program's input box: one line of text, or with the number mask a whole or decimal number
// (optionally negative), and a "%" after the edit when asked for. One instance serves the whole
// program; each showing takes the caller's caption, prompt and initial text.
#include "app/shell/uBaseForm.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class TfmInputBox : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmInputBox(QWidget* parent = nullptr);

  // What the edit accepts with the number mask.
  static const QString NumberMask;

  // Filled by the caller before showing.
  QString CaptionText = QStringLiteral("提示");
  QString PromptText = QStringLiteral("请输入：");
  QString InitialText;
  // The mask and the unit label.
  void SetNumeric(bool numeric);
  bool Numeric() const { return numeric_; }
  void SetUnitVisible(bool visible);

  // Whether "确定" may close the box: any text, or with the number mask an empty text or a
  // complete number.
  bool TextAcceptable() const;

  bool CanSaveData() override { return false; }  // nothing of the project is edited here

  QLabel* lblPrompt;
  QLineEdit* edtInput;
  QLabel* lblUnit;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateOK();
  bool numeric_ = false;
};

// The one instance, made when first asked for and kept until the program ends.
TfmInputBox* InputBoxForm();

// Shows the box modally: caption as the window caption, the prompt, the initial text in the edit;
// showUnit puts "%" after the edit, numeric sets the number mask. True on "确定", and text is what
// the edit holds; cancelled, false and text is left as it was.
bool ShowInputBox(const QString& caption, const QString& prompt, const QString& initialText, bool showUnit,
                  bool numeric, QString& text);
// The same for the windows that pass the answer before the flags, the number mask first.
bool ShowInputBox(const QString& caption, const QString& prompt, const QString& initialText, QString& text,
                  bool numeric, bool showUnit);
// The same for the windows that take the answer as the result: empty when cancelled.
QString ShowInputBox(const QString& caption, const QString& prompt, const QString& initialText, bool numeric,
                     bool showUnit);
