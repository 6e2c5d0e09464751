// Key/value members, dedicated names, the pricing mode and date normalisation.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BillRows.h"
#include "KeyValueBuilder.h"
#include "interface/Lookups.h"
#include "platform/gcfx/Stream.h"

namespace qvjsjk {
namespace {

using qvjsjktest::KeyValueMember;

TEST(Lookups, KeyValueMemberTheLastDuplicateWins) {
  const QString key = QStringLiteral("投标人");
  const QByteArray member =
      KeyValueMember(QStringLiteral("SCJYZX468"), {{key, QStringLiteral("A")}, {QStringLiteral("x"), QStringLiteral("y")},
                                                    {key, QStringLiteral("B")}});
  EXPECT_EQ(ReadKeyValueBytes(member, key), QStringLiteral("B"));
  EXPECT_EQ(ReadKeyValueBytes(member, QStringLiteral("无")), QString());
  EXPECT_EQ(ReadKeyValueBytes(member.left(20), key), QString());
  EXPECT_EQ(ReadKeyValueBytes(KeyValueMember(QStringLiteral("SCJYZX46"), {{key, QStringLiteral("A")}}), key), QString());
  EXPECT_THROW(ReadKeyValueBytes(member.left(member.size() - 1), key), gcfx::StreamError);
}

TEST(Lookups, KeyValueMemberIsReadFromTheCurrentAuditFolder) {
  QTemporaryDir dir;
  TProjectRec project(QString(), false);
  project.FWorkName = dir.path();
  project.FSjgcId = 3;
  ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/3")));
  QFile file(dir.path() + QStringLiteral("/3/BidParameters"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(KeyValueMember(QStringLiteral("SCJYZX468"), {{QStringLiteral("招标控制价"), QStringLiteral("12.5")}}));
  file.close();
  EXPECT_EQ(ReadKeyValue(project, QStringLiteral("招标控制价"), QStringLiteral("BidParameters")), QStringLiteral("12.5"));
  project.FSjgcId = 4;
  EXPECT_EQ(ReadKeyValue(project, QStringLiteral("招标控制价"), QStringLiteral("BidParameters")), QString());
}

TEST(Lookups, DedicatedNamesPlainAndPacked) {
  TZxgcState state(nullptr, 1);
  const QString packed = QChar(0x7f) + QStringLiteral("0,3;5,4.1ab0xyz");
  const struct {
    QString text;
    int unitId;
    QString name;
    bool on;
  } cases[] = {{packed, 0, QStringLiteral("ab"), true},          {packed, 5, QStringLiteral("xyz"), false},
               {packed, 7, QString(), false},                    {QStringLiteral("综合楼"), 9, QStringLiteral("综合楼"), true},
               {QString(), 0, QString(), false}};
  for (const auto& c : cases) {
    state.SetWinVar(QStringLiteral("专用工程名称"), c.text);
    ASSERT_EQ(state.GetWinVar(QStringLiteral("专用工程名称")), c.text);
    const DedicatedName name = GetDedicatedName(c.unitId, state);
    EXPECT_EQ(name.Name, c.name) << c.unitId;
    EXPECT_EQ(name.On, c.on) << c.unitId;
  }
}

TEST(Lookups, DatesNormalise) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"2019-1-5", "2019-01-05"}, {"2019/01/05", "2019-01-05"}, {"2019.1.5", "2019-01-05"},
               {"2019年1月5日", "2019-01-05"}, {"19", ""}, {"年2019", ""}, {"2019-13-40", ""}, {"", ""},
               {"没有数字", ""}, {"2020-02-29", "2020-02-29"}};
  for (const auto& c : cases)
    EXPECT_EQ(NormaliseDate(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(Lookups, InformationRowsByTrimmedName) {
  HeadlessGrid info;
  qvjsjktest::FillPlainGrid(info, {{"", "", " 工程名称 ", " 综合楼 "}, {"", "", "工程名称", "第二"}, {}, {"", "", "工程规模", "1000"}}, 4);
  info.SetObject(0, 3, nullptr);  // a row without its row object is passed over
  const struct {
    const char* name;
    bool trim;
    const char* value;
    bool has;
  } cases[] = {{"工程名称", true, "综合楼", true},
               {" 工程名称\t", false, " 综合楼 ", true},
               {"工程规模", true, "1000", true},
               {"", true, "", false},
               {"建设单位", true, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LookupItem(info, QString::fromUtf8(c.name), c.trim), QString::fromUtf8(c.value));
    EXPECT_EQ(HasItem(info, QString::fromUtf8(c.name)), c.has);
  }
}

TEST(Lookups, PricingModeAndProjectCaption) {
  TProjectRec project(QString(), false);
  project.FProjectType = QStringLiteral("13规范清单计价(15定额)一般计税");
  EXPECT_EQ(GetPricingMode(project), QStringLiteral("清单计价"));
  project.FProjectType = QStringLiteral("定额计价(15定额)");
  EXPECT_EQ(GetPricingMode(project), QStringLiteral("定额计价"));

  EXPECT_EQ(GetProjectCaption(project), QString());
  const auto addNode = [&](int id, int types, const QString& caption, int deleteState) {
    auto node = std::make_unique<TZxgcNode>(&project);
    node->FId = id;
    node->FTypes = types;
    node->FAuditId = 0;
    node->FCaption = caption;
    project.FZxgcNodes.push_back(std::move(node));
    auto state = std::make_unique<TZxgcState>(&project, types);
    state->FId = id;
    state->FAuditVersion = 0;
    state->FDeleteState = deleteState;
    project.FZxgcStates.push_back(std::move(state));
  };
  addNode(1, 0, QStringLiteral("已删"), 1);
  addNode(2, 1, QStringLiteral("单项"), 0);
  addNode(3, 0, QStringLiteral("总项目"), 0);
  EXPECT_EQ(GetProjectCaption(project), QStringLiteral("总项目"));
}

}  // namespace
}  // namespace qvjsjk
