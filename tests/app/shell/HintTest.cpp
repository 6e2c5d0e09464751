// The method hint window: its text per method, its place beside the edit, closed by a click.
#include "app/shell/uHint.h"
#include "platform/widgets/Dialogs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(HintTest, TheRiskBandRuleIsFifteenLinesAndAnyOtherMethodOne) {
  const QStringList band = AdjustMethodHintLines("按风险系数计算");
  ASSERT_EQ(band.size(), 15);
  EXPECT_EQ(band.front(), "1、风险极值计算");
  EXPECT_EQ(band[4], "              跌幅极值P2=投标单价*（1-N%）；");
  EXPECT_EQ(band.back(), "情况三：当调整期单价<=P2，应予调整，结算单价=投标单价+（调整期单价-P2)");
  EXPECT_EQ(AdjustMethodHintLines("直接录入"), QStringList{"直接录入结算单价进行计算"});
  EXPECT_EQ(AdjustMethodHintLines(""), QStringList{"直接录入结算单价进行计算"});
}

TEST(HintTest, TheWindowShowsBesideTheEditTheMethodsMemoAndClosesOnAClick) {
  QWidget host;
  host.setGeometry(100, 100, 400, 200);
  auto* edit = new QLineEdit(&host);
  edit->setGeometry(200, 40, 120, 24);
  host.show();
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([edit](QDialog& dialog) {
    auto& hint = static_cast<TfmHint&>(dialog);
    EXPECT_TRUE(hint.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(hint.moHint->isVisible());
    EXPECT_FALSE(hint.moHint2->isVisible());
    const QPoint edge = edit->mapToGlobal(QPoint(edit->width(), edit->height() / 2));
    EXPECT_EQ(hint.geometry().right() + 1, edge.x());
    EXPECT_EQ(hint.geometry().top(), edge.y() + 11);
    QTest::mouseClick(hint.moHint->viewport(), Qt::LeftButton);
    EXPECT_FALSE(hint.isVisible()) << "a click closes it";
    return dialog.result();
  }));
  ShowAdjustMethodHint(edit, "按风险系数计算");
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& hint = static_cast<TfmHint&>(dialog);
    EXPECT_TRUE(hint.moHint2->isVisible());
    EXPECT_EQ(hint.moHint2->toPlainText(), "直接录入结算单价进行计算");
    hint.btnClose->click();
    return dialog.result();
  }));
  ShowAdjustMethodHint(edit, "直接录入");
  EXPECT_EQ(hook.PendingAnswers(), 0);
}

}  // namespace
