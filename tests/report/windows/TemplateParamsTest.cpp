// Template parameters: their stored texts, the mirrored fields, and the parameter editor's rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "platform/rtl/Numbers.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/windows/PageParamForm.h"
#include "report/windows/TemplateParams.h"

namespace {

using report::TemplateParam;
using widgets::DialogAnswer;
using widgets::DialogHook;

// The written text is compared character for character, so the key order, the escapes and the
// quoting of numbers as strings ("1", not 1) are part of the stored format.
TEST(TemplateParams, TextsReadBackAsWritten) {
  const TemplateParam p{QStringLiteral("单位\"名\""), QStringLiteral("1"), QStringLiteral("米\\吨"),
                        QStringLiteral("用途\t说明"), QStringLiteral("1"), QStringLiteral("米\r\n吨\r\n")};
  const QString text = report::WriteTemplateParam(p);
  EXPECT_EQ(text, QStringLiteral(R"({"ParamName":"单位\"名\"","ParamValue":"米\\吨","ParamRemark":"用途\t说明",)"
                                 R"("ParamTypeIndex":"1","ParamList":"米\r\n吨\r\n","GroupIndex":"1"})"));
  EXPECT_EQ(report::ReadTemplateParam(text), p);
}

// Foreign texts give a param instead of an error. Kind and group are taken as numbers or strings,
// and a missing one becomes "0". An array or object where a text belongs reads as empty without
// spoiling the other keys, as GroupIndex "7" shows. Text that is no JSON object gives the default
// param, even with 100000 nested brackets.
TEST(TemplateParams, OutsideTextsReadAsFarAsTheyCan) {
  struct Case {
    QString text;
    TemplateParam expected;
  };
  const auto param = [](QString name, QString group, QString value, QString kind) {
    TemplateParam p;
    p.name = name;
    p.group = group;
    p.value = value;
    p.kind = kind;
    return p;
  };
  const Case cases[] = {
      {QStringLiteral(R"({"ParamName":"a","ParamTypeIndex":3,"GroupIndex":2})"), param("a", "2", "", "3")},
      {QStringLiteral(R"({"ParamName":"a"})"), param("a", "0", "", "0")},
      {QStringLiteral(R"({"ParamName":["x"],"ParamValue":{"y":1},"GroupIndex":"7"})"), param("", "7", "", "0")},
      {QStringLiteral(R"([1,2,3])"), param("", "0", "", "0")},
      {QStringLiteral("不是JSON"), param("", "0", "", "0")},
      {QString(), param("", "0", "", "0")},
      {QString(100000, QLatin1Char('[')), param("", "0", "", "0")},
  };
  for (const Case& c : cases) EXPECT_EQ(report::ReadTemplateParam(c.text), c.expected) << c.text.left(60).toStdString();
}

// For these three names the control's fields win over the stored text: range stores "打印全部", yet
// FFbfxPrint 2 shows "仅打印评审项".
TEST(TemplateParams, MirroredNamesShowAndSetTheirFields) {
  TReportControl control;
  control.FOnePagePrint = true;
  control.FAddXh = false;
  control.FFbfxPrint = 2;
  TemplateParam range;
  range.name = QStringLiteral("打印范围");
  range.value = QStringLiteral("打印全部");
  EXPECT_EQ(report::ShownParamValue(range, control), QStringLiteral("仅打印评审项"));
  TemplateParam page;
  page.name = QStringLiteral("清单分页打印");
  EXPECT_EQ(report::ShownParamValue(page, control), QStringLiteral("分页"));
  TemplateParam number;
  number.name = QStringLiteral("编码前加序号");
  EXPECT_EQ(report::ShownParamValue(number, control), QStringLiteral("不加序号"));
  // 7 matches none of the choices 1 to 3, so the param's own text is shown again.
  control.FFbfxPrint = 7;
  EXPECT_EQ(report::ShownParamValue(range, control), QStringLiteral("打印全部")) << "the stored value";

  // The way back, from text to field: a text outside the three choices sets 0.
  const struct {
    QString value;
    int field;
  } ranges[] = {{"打印全部", 1}, {"仅打印评审项", 2}, {"仅打印非评审项", 3}, {"其它", 0}};
  for (const auto& r : ranges) {
    range.value = r.value;
    report::ApplyMirroredParam(control, range);
    EXPECT_EQ(control.FFbfxPrint, r.field) << r.value.toStdString();
  }
  page.value = QStringLiteral("不分页");
  report::ApplyMirroredParam(control, page);
  EXPECT_FALSE(control.FOnePagePrint);
  number.value = QStringLiteral("加序号");
  report::ApplyMirroredParam(control, number);
  EXPECT_TRUE(control.FAddXh);
}

// kind is the third argument here, while the brace order of TemplateParam has value third, so
// arguments cannot be copied from one form to the other.
TemplateParam Row(const QString& name, const QString& group, const QString& kind, const QString& value = {},
                  const QString& list = {}, const QString& remark = {}) {
  TemplateParam p;
  p.name = name;
  p.group = group;
  p.kind = kind;
  p.value = value;
  p.list = list;
  p.remark = remark;
  return p;
}

// The hook is declared before the editor, so it exists while the editor is built and outlives it.
// Answers are queued in advance, and what a dialog asked is read afterwards from Requests().
class ParamEditor : public ::testing::Test {
 protected:
  DialogHook hook;
  TPageParamFm editor;
  // OK's message, or empty when it closed.
  QString Ok() {
    // The answer has to be queued before the click, since a refusal shows its message box inside
    // OkClicked.
    hook.Push(DialogAnswer::Result(QMessageBox::Ok));
    if (editor.OkClicked()) {
      hook.Push(DialogAnswer::Result(QMessageBox::Ok));  // unused
      return QString();
    }
    return hook.Requests().back().text;
  }
};

// Row -1 loads the editor for a new parameter; a row number with pcallType 1 changes that row,
// whose kind is then locked. Names clash within one group: "单位" is refused in group 1 and taken in
// group 2.
TEST_F(ParamEditor, ANameOnceAGroup) {
  const QList<TemplateParam> rows = {Row("单位", "1", "1")};
  editor.Load(rows, -1);
  EXPECT_TRUE(editor.cb_FieldType->isEnabled());
  EXPECT_EQ(editor.cb_FieldType->currentText(), QStringLiteral("下拉框"));
  editor.edtMC->setText(QStringLiteral("单位"));
  editor.seGroupIndex->setValue(1);
  EXPECT_EQ(Ok(), QStringLiteral("参数名称已经存在！【同组别中，参数名称不能相同】"));
  EXPECT_EQ(hook.Requests().back().icon, QMessageBox::Warning);
  editor.seGroupIndex->setValue(2);
  EXPECT_EQ(Ok(), QString());
  EXPECT_EQ(editor.Param(), Row("单位", "2", "1"));

  TPageParamFm change;
  change.pcallType = 1;
  change.Load(rows, 0);
  EXPECT_FALSE(change.cb_FieldType->isEnabled());
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  EXPECT_TRUE(change.OkClicked()) << "its own row is not compared";
  editor.edtMC->setText(QStringLiteral("  "));
  EXPECT_EQ(Ok(), QStringLiteral("参数名称不能为空！"));
}

TEST_F(ParamEditor, NumbersStayWithinTheirRange) {
  editor.Load({}, -1);
  editor.edtMC->setText(QStringLiteral("层数"));
  // The kind is stored as the list position plus one: index 2 comes back as kind "3" below, and
  // index 1 in the next test as "2".
  editor.cb_FieldType->setCurrentIndex(2);  // 数字
  // The editor is not shown in this test, so isVisible would be false for its children whatever
  // the kind; isVisibleTo tells whether they would show along with it.
  EXPECT_TRUE(editor.seVal->isVisibleTo(&editor));
  EXPECT_FALSE(editor.cbVal->isVisibleTo(&editor));
  EXPECT_TRUE(editor.RangePanel->isVisibleTo(&editor));
  editor.seVal->setValue(999);
  EXPECT_EQ(Ok(), QString()) << "a range of 0 to 0 takes any value";
  EXPECT_EQ(editor.Param().list, QStringLiteral("0\r\n0"));
  // The end is still 0, so a begin of 5 is held at 0; the end has to be raised to 10 before the
  // begin can become 1.
  editor.seBegin->setValue(5);
  EXPECT_EQ(editor.seBegin->value(), 0) << "begin never above end";
  editor.seEnd->setValue(10);
  editor.seBegin->setValue(1);
  // The end itself belongs to the range: with 1 to 10, 11 is refused and 10 is accepted.
  editor.seVal->setValue(11);
  EXPECT_EQ(Ok(), QStringLiteral("默认值超过设定范围！"));
  editor.seVal->setValue(10);
  EXPECT_EQ(Ok(), QString());
  EXPECT_EQ(editor.Param(), Row("层数", "0", "3", "10", "1\r\n10"));
}

TEST_F(ParamEditor, TextsKeepTheirLength) {
  editor.Load({}, -1);
  editor.edtMC->setText(QStringLiteral("编号"));
  editor.cb_FieldType->setCurrentIndex(1);  // 文本
  editor.seMaxLen->setValue(4);
  // setEditText brings in five characters in spite of the length of 4, so OK has to refuse them.
  editor.cbVal->setEditText(QStringLiteral("12345"));
  EXPECT_EQ(Ok(), QStringLiteral("参数值长度不能超过4"));
  editor.seMaxLen->setValue(0);
  EXPECT_EQ(Ok(), QString()) << "no length, any value";
  EXPECT_EQ(editor.Param(), Row("编号", "0", "2", "12345", "0"));

  // Typing stops at the length; a longer value it was loaded with stays for OK to refuse.
  TPageParamFm change;
  change.pcallType = 1;
  change.Load({Row("编号", "0", "2", "123456", "4")}, 0);
  EXPECT_EQ(change.cbVal->currentText(), QStringLiteral("123456"));
  change.show();
  change.activateWindow();
  QApplication::setActiveWindow(&change);
  change.cbVal->setFocus();
  // Starting from "12", the keys 3 and 4 still fit the length of 4, while 5 and 6 are dropped.
  change.cbVal->setEditText(QStringLiteral("12"));
  QTest::keyClicks(change.cbVal->lineEdit(), QStringLiteral("3456"));
  EXPECT_EQ(change.cbVal->currentText(), QStringLiteral("1234"));
}

TEST_F(ParamEditor, ChoicesAreAskedForAndAGroupNameKeepsWhatItHad) {
  editor.Load({}, -1);
  editor.edtMC->setText(QStringLiteral("方式"));
  hook.Push(DialogAnswer::Text(QStringLiteral("甲")));
  editor.AddChoice();
  hook.Push(DialogAnswer::Text(QStringLiteral("乙")));
  editor.AddChoice();
  EXPECT_EQ(hook.Requests()[0].title, QStringLiteral("添加"));
  EXPECT_EQ(hook.Requests()[0].text, QStringLiteral("输入下拉可选值！"));
  // 甲 becomes 丙 and 乙 is deleted below, which leaves one choice in cbVal.
  editor.lbValList->setCurrentRow(0);
  hook.Push(DialogAnswer::Text(QStringLiteral("丙")));
  editor.ChangeChoice();
  EXPECT_EQ(hook.Requests().back().text, QStringLiteral("更新下拉可选值！"));
  EXPECT_EQ(hook.Requests().back().value, QStringLiteral("甲"));
  editor.lbValList->setCurrentRow(1);
  hook.Push(DialogAnswer::Result(QMessageBox::Yes));
  editor.DeleteChoice();
  EXPECT_EQ(hook.Requests().back().text, QStringLiteral("是否要删除此选项值？"));
  ASSERT_EQ(editor.cbVal->count(), 1);
  editor.cbVal->setCurrentIndex(0);
  EXPECT_EQ(Ok(), QString());
  // The choice is stored with a line break after it, unlike the range "1\r\n10", which has one
  // just between its ends.
  EXPECT_EQ(editor.Param(), Row("方式", "0", "1", "丙", "丙\r\n"));

  // For kind 5 the choices and the remark are hidden, and OK hands back value, list and remark as
  // loaded. The list "a\r\nb" comes back without a closing line break, so it is not rebuilt, and
  // the text put into the hidden memo is ignored.
  TPageParamFm heading;
  heading.pcallType = 1;
  heading.Load({Row("格式", "3", "5", "旧值", "a\r\nb", "旧用途")}, 0);
  EXPECT_FALSE(heading.ChoicePanel->isVisibleTo(&heading));
  EXPECT_FALSE(heading.EdtMemo->isVisibleTo(&heading));
  heading.EdtMemo->setPlainText(QStringLiteral("不算"));
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  ASSERT_TRUE(heading.OkClicked());
  EXPECT_EQ(heading.Param(), Row("格式", "3", "5", "旧值", "a\r\nb", "旧用途"));
}

TEST_F(ParamEditor, AStoredRowThatIsNoNumberDoesNotOpen) {
  // The bad rows in turn: a group that is no number, a kind that is no number, a range with a
  // begin but no end, and a length that is no number.
  for (const TemplateParam& bad : {Row("a", "一", "1"), Row("a", "0", "x"), Row("a", "0", "3", "1", "5"),
                                   Row("a", "0", "2", "v", "长")}) {
    TPageParamFm change;
    change.pcallType = 1;
    EXPECT_THROW(change.Load({bad}, 0), rtl::ConvertError) << bad.group.toStdString() << bad.kind.toStdString();
  }
  TPageParamFm change;
  change.pcallType = 1;
  change.Load({Row("a", "0", "0", "乙", "甲\r\n乙\r\n")}, 0);
  EXPECT_EQ(change.cb_FieldType->currentText(), QStringLiteral("下拉框")) << "kind 0 is a choice list";
  EXPECT_EQ(change.cbVal->currentText(), QStringLiteral("乙"));
}

}  // namespace
