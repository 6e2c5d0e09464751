// The numbering-pattern editor on a row of the project settings: the pattern it starts from, the
// sample it shows, what it writes into the row.
#include "app/shell/uSetFormatNo.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"

#include "LayoutCheck.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

// A SetFormat row as the settings window holds it.
struct FormatRows {
  // Posts one row, so a test starts in Browse state. NoE is "9" whatever the width, which makes a
  // rewritten width template show up; MonthPostion and DayPostion stay unset for the same reason.
  // width is the digit count of the running number and lowest its first value.
  FormatRows(const QString& pattern, const QString& lowest, int width, int yearDigits) {
    for (const char* f : {"FormatValue", "Code", "LiuCode", "NoB", "NoE", "View"})
      rows.AddFieldDef(QLatin1String(f), db::FieldType::Text);
    for (const char* f : {"LiuPostion", "YearPostion", "MonthPostion", "DayPostion"})
      rows.AddFieldDef(QLatin1String(f), db::FieldType::Integer);
    rows.CreateDataSet();
    rows.Append();
    rows.FieldByName("FormatValue").SetAsString(pattern);
    rows.FieldByName("Code").SetAsString("HT-");
    rows.FieldByName("LiuCode").SetAsString("%流水号%");
    rows.FieldByName("NoB").SetAsString(lowest);
    rows.FieldByName("NoE").SetAsString("9");
    rows.FieldByName("LiuPostion").SetAsInteger(width);
    rows.FieldByName("YearPostion").SetAsInteger(yearDigits);
    rows.Post();
  }
  QString Text(const char* field) const { return rows.FieldByName(QLatin1String(field)).AsString(); }
  qint64 Number(const char* field) const { return rows.FieldByName(QLatin1String(field)).AsInteger(); }
  db::MemTable rows;
};

// What a test needs of the dialog, copied out while it is open, since the checks run after
// ShowSetFormatNo has returned. The widget pointers are for comparing only.
struct Seen {
  QString title, pattern, preview;
  QStringList cut;
  QList<QWidget*> chain, expectedChain;
  bool okDefault = false, monthEnabled = true, dayEnabled = true, yearTyped = true;
  int yearAfterStep = 0, yearMin = 0, liuMax = 0;
};

// Builds the answer that plays the user once the dialog opens. Title, pattern and preview are
// taken before act runs, so they show the starting state unless act overwrites them. seen is held
// by reference and must outlive the call. Another kind of dialog makes the cast throw.
DialogAnswer Edit(Seen& seen, const std::function<void(TfmSetFormatNo&)>& act, bool confirm) {
  return DialogAnswer::Drive([&seen, act, confirm](QDialog& d) {
    auto& form = dynamic_cast<TfmSetFormatNo&>(d);
    seen.title = form.windowTitle();
    seen.pattern = form.edtSetValue->toPlainText();
    seen.preview = form.edtPreValue->text();
    act(form);
    (confirm ? form.btnOK : form.btnCancel)->click();
    return form.result();
  });
}

QString Year4() { return QDate::currentDate().toString("yyyy"); }

TEST(SetFormatNo, ABlankPatternStartsAsTheCodeAndItsRunningNumber) {
  // Two spaces count as blank, so the pattern is put together from Code and LiuCode. The sample
  // takes NoB "1" padded to width 3, giving 001.
  FormatRows row("  ", "1", 3, 2);
  DialogHook hook;
  Seen seen;
  hook.Push(Edit(seen, [](TfmSetFormatNo&) {}, false));
  EXPECT_FALSE(ShowSetFormatNo(row.rows));
  EXPECT_EQ(seen.title, "编辑编号格式");
  EXPECT_EQ(seen.pattern, "HT-%流水号%");
  EXPECT_EQ(seen.preview, "HT-001");
  EXPECT_EQ(row.Text("FormatValue"), "  ") << "cancelled: the pattern stays";
  EXPECT_EQ(row.Text("NoE"), "9") << "cancelled: the width template stays";
  EXPECT_EQ(row.rows.State(), db::DataSetState::Browse) << "cancelled: the row is not left in edit";
}

TEST(SetFormatNo, CancelKeepsAnEditTheRowAlreadyHad) {
  FormatRows row("HT%流水号%", "1", 2, 2);
  // The row is in edit with an unposted NoB, and the editor has to work from that value: "5" at
  // width 2 shows as 05. The width of 4 set in the dialog must vanish on cancel without taking the
  // row's own edit along.
  row.rows.Edit();
  row.rows.FieldByName("NoB").SetAsString("5");
  DialogHook hook;
  Seen seen;
  hook.Push(Edit(seen, [](TfmSetFormatNo& f) { f.edtLiu->setValue(4); }, false));
  EXPECT_FALSE(ShowSetFormatNo(row.rows));
  EXPECT_EQ(seen.preview, "HT05");
  EXPECT_EQ(row.rows.State(), db::DataSetState::Edit);
  EXPECT_EQ(row.Text("NoB"), "5");
  EXPECT_EQ(row.Text("NoE"), "9");
}

TEST(SetFormatNo, ThePlaceholdersBuildAPatternAndOkWritesTheRow) {
  FormatRows row("", "1", 1, 2);
  DialogHook hook;
  Seen seen;
  hook.Push(Edit(
      seen,
      [&seen](TfmSetFormatNo& f) {
        // The blank pattern has been replaced by the code and its running number, so the text is
        // emptied before typing.
        f.edtSetValue->clear();
        QTest::keyClicks(f.edtSetValue, "QZ-");
        f.edtYear->setValue(4);
        // The button puts its placeholder in at the cursor, which lets typing go on behind it.
        f.btnYear->click();
        QTest::keyClicks(f.edtSetValue, "-");
        f.edtLiu->setValue(3);
        f.btnLiu->click();
        // Taken again, because Edit recorded the preview before these steps.
        seen.preview = f.edtPreValue->text();
      },
      true));
  EXPECT_TRUE(ShowSetFormatNo(row.rows));
  EXPECT_EQ(seen.preview, "QZ-" + Year4() + "-001");
  EXPECT_EQ(row.Text("FormatValue"), "QZ-%年%-%流水号%");
  EXPECT_EQ(row.Text("View"), "QZ-" + Year4() + "-001");
  EXPECT_EQ(row.Number("LiuPostion"), 3);
  EXPECT_EQ(row.Number("YearPostion"), 4);
  // The row held no month or day width; OK writes 2 for both, even though the pattern uses
  // neither.
  EXPECT_EQ(row.Number("MonthPostion"), 2);
  EXPECT_EQ(row.Number("DayPostion"), 2);
  // One 9 for each digit of the width: 3 gives 999, replacing the "9" of the row.
  EXPECT_EQ(row.Text("NoE"), "999");
  EXPECT_EQ(row.rows.State(), db::DataSetState::Edit) << "the settings window posts and saves the row";
}

TEST(SetFormatNo, SamplesOfMonthDayAndATooWideNumber) {
  const struct {
    QString pattern, lowest;
    int width;
    QString sample;
  } cases[] = {
      {"%年%%月%%日%", "1", 2, QDate::currentDate().toString("yyMMdd")},
      {"HT%流水号%", "1000", 3, "HT"},  // the number does not fit the width: left out
      {"HT%流水号%", "7", 4, "HT0007"},
      {"HT%未知%-%流水号", "1", 2, "HT-"},  // unknown placeholders and an unclosed "%" drop out
  };
  for (const auto& c : cases) {
    FormatRows row(c.pattern, c.lowest, c.width, 2);
    DialogHook hook;
    Seen seen;
    // Confirmed rather than cancelled, so that View can be compared with the sample on screen.
    hook.Push(Edit(seen, [](TfmSetFormatNo&) {}, true));
    ASSERT_TRUE(ShowSetFormatNo(row.rows));
    EXPECT_EQ(seen.preview, c.sample) << c.pattern.toStdString();
    EXPECT_EQ(row.Text("View"), c.sample);
  }
}

TEST(SetFormatNo, TheEditorShowsItsTextsWholeAndTheYearOnlySteps) {
  FormatRows row("HT-%年%-%流水号%", "1", 3, 4);
  DialogHook hook;
  Seen seen;
  hook.Push(Edit(
      seen,
      [&seen](TfmSetFormatNo& f) {
        seen.cut = layoutcheck::CutTexts(f);
        layoutcheck::SaveShot(f, "numbering-pattern");
        // Eight stops starting from the pattern. The month and day boxes are disabled and so
        // missing from the chain, while their buttons are in it.
        seen.chain = layoutcheck::TabChain(f, f.edtSetValue, 8);
        seen.expectedChain = {f.edtSetValue, f.btnLiu, f.edtLiu, f.btnYear, f.edtYear, f.btnMonth, f.btnDay, f.btnOK};
        seen.okDefault = f.btnOK->isDefault();
        seen.monthEnabled = f.edtMonth->isEnabled();
        seen.dayEnabled = f.edtDay->isEnabled();
        seen.liuMax = f.edtLiu->maximum();
        seen.yearMin = f.edtYear->minimum();
        // The row starts at 4 digits and one step down lands on 2; there is no stop at 3.
        f.edtYear->stepDown();
        seen.yearAfterStep = f.edtYear->value();
        // Keys go to the line edit inside the spin box, as a user's would. A typed 3 must leave
        // the value at 2.
        auto* yearText = f.edtYear->findChild<QLineEdit*>();
        yearText->setFocus();
        QTest::keyClicks(yearText, "3");
        seen.yearTyped = f.edtYear->value() != 2;
      },
      false));
  ShowSetFormatNo(row.rows);
  EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(", ").toStdString();
  EXPECT_EQ(seen.chain, seen.expectedChain);
  EXPECT_TRUE(seen.okDefault);
  EXPECT_FALSE(seen.monthEnabled);
  EXPECT_FALSE(seen.dayEnabled);
  EXPECT_EQ(seen.liuMax, 8);
  EXPECT_EQ(seen.yearMin, 2);
  EXPECT_EQ(seen.yearAfterStep, 2);
  EXPECT_FALSE(seen.yearTyped);
  // Recorded before the step down, hence still the four-digit year.
  EXPECT_EQ(seen.preview, "HT-" + Year4() + "-001");
}

}  // namespace
