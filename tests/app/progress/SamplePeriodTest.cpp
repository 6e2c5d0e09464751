// The samples' progress period (the screens and the sample programs show it): its unit works' fee
// summaries compute from their own fee rows, and the period's payment sheet carries their totals.
#include "tests/app/progress/ProgreSamplePeriods.h"
#include "tests/app/progress/ProgreTestProject.h"

namespace progress_test {
namespace {

class SamplePeriod : public ProgreProject {};

TEST_F(SamplePeriod, TheOutputOfThePeriodIsTheSumOfItsUnitWorksFeeSummaries) {
  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼施工总承包合同"), 4051640);
  const progress::TAddedPeriod second = progress_sample::AddSamplePeriods();
  progress_sample::SumSamplePeriod(second);
  const QString items = progress::QuotedItemTable("c1");
  double output = 0;
  for (const QString unit : {QStringLiteral("c1U1"), QStringLiteral("c1U2")}) {
    SCOPED_TRACE(unit.toStdString());
    const db::Params u{{"u", unit}};
    const auto fee = [&](const char* code) {
      return Number("Select SBMoney From ProgreHTNFYHZ Where IsDel >= 0 And Period = 2 And GUIDF = :u And Code = :k",
                    {{"u", unit}, {"k", QString::fromLatin1(code)}});
    };
    const double declared = Number(QStringLiteral("Select Sum(SBMoney) From %1 Where IsDel >= 0 And ProID = 1 "
                                                  "And Period = 2 And GUIDC Like :u || 'i%'").arg(items), u);
    ASSERT_GT(declared, 0);
    EXPECT_NEAR(fee("F1"), declared, 0.005) << "分部分项工程费: the declared items";
    // 规费 is 8.5 % of the declared items' quota labour, its two parts 6.2 % and 2.3 %.
    const double labour = Number(QStringLiteral("Select Sum(i.SBL * b.DERGF) From %1 i Join CJZDWFBFX b On b.GUIDA = "
                                                "i.GUIDC Where i.IsDel >= 0 And i.ProID = 1 And i.Period = 2 And "
                                                "b.GUIDE = :u").arg(items), u);
    EXPECT_NEAR(fee("F4"), labour * 0.085, 0.01);
    EXPECT_NEAR(fee("F4.1") + fee("F4.2"), fee("F4"), 0.01);
    EXPECT_NEAR(fee("F6"), fee("F1") + fee("F2") + fee("F4"), 0.005) << "工程造价";
    output += fee("F6");
  }
  EXPECT_NEAR(Number("Select Money From ProgreFYHZ Where IsDel >= 0 And Period = 2 And GUIDE = 'c1' And Code = 'C.1'"),
              output, 0.005)
      << "本期产值";
}

}  // namespace
}  // namespace progress_test
