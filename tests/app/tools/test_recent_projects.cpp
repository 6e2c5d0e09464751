/*
 * Exercises the list of recent projects, a JSON file in the program's Data folder, through the
 * functions that add, stamp and remove entries. The fixture points the global AppDir at a
 * temporary folder, and List reads back what the functions wrote. Adding and removing take name
 * and path as arguments, while stamping takes the name and relies on the global ProjectFileDir for
 * the path, so tests set that first.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "FileTestUtil.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRecentProjects.h"

namespace {

using nlohmann::ordered_json;
using filetest::FileBytes;
using filetest::WriteBytes;

class RecentProjects : public ::testing::Test {
 protected:
  void SetUp() override {
    savedApp_ = AppDir;
    savedFolder_ = ProjectFileDir;
    AppDir = NormalizeFolder(app_.path());
    ASSERT_TRUE(QDir().mkpath(AppDir + "Data"));
  }
  void TearDown() override {
    AppDir = savedApp_;
    ProjectFileDir = savedFolder_;
  }
  ordered_json List() const {
    QByteArray bytes = FileBytes(ProjectRecordFileName());
    // The mark is three bytes long, the number cut off next; without it the cut would eat into the
    // JSON and the parse would throw.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "written with a byte-order mark";
    bytes.remove(0, 3);
    return ordered_json::parse(bytes.toStdString());
  }
  static std::string Member(const ordered_json& entry, const char* key) { return entry.at(key).get<std::string>(); }

  QTemporaryDir app_;
  QString savedApp_, savedFolder_;
};

TEST_F(RecentProjects, MissingFileIsCreatedByTheStampWithVerOnly) {
  // With no file, adding answers 0 but writes nothing. The stamp then creates the file without an
  // entry, and the second add finds it and starts gcList.
  EXPECT_EQ(SaveProjectRecord("甲", "/p/"), 0);
  EXPECT_FALSE(QFileInfo::exists(ProjectRecordFileName())) << "adding needs the file";
  ProjectFileDir = "/p/";
  EXPECT_EQ(TouchProjectRecord("甲"), 0);
  EXPECT_EQ(List().dump(), R"({"Ver":1.02})");
  EXPECT_EQ(SaveProjectRecord("甲", "/p/"), 0);
  const ordered_json list = List();
  ASSERT_EQ(list["gcList"].size(), 1u);
  const ordered_json& entry = list["gcList"][0];
  EXPECT_EQ(Member(entry, "gcName"), "甲");
  EXPECT_EQ(Member(entry, "gcPath"), "/p/");
  EXPECT_EQ(Member(entry, "ADate"), Member(entry, "BDate"));
  EXPECT_EQ(Member(entry, "Remarks"), "");
  std::vector<std::string> keys;
  // An ordered_json keeps the members as they stand in the file, so this checks the order in which
  // they were written.
  for (auto it = entry.begin(); it != entry.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"gcName", "gcPath", "ADate", "BDate", "Remarks"}));
}

TEST_F(RecentProjects, SavingTwiceMovesTheEntryToTheEnd) {
  // As the open dialog writes it: "Ver" as a text.
  WriteBytes(ProjectRecordFileName(),
             "\xEF\xBB\xBF{\"Ver\":\"1.02\",\"gcList\":[{\"gcName\":\"甲\",\"gcPath\":\"/p/\",\"ADate\":\"2020-01-01 00:00:00\","
             "\"BDate\":\"2020-01-01 00:00:00\",\"Remarks\":\"√\"},{\"gcName\":\"乙\",\"gcPath\":\"/q/\"}]}");
  // Name and path match the first entry, so it is replaced rather than listed twice: 甲, 乙 becomes
  // 乙, 甲. "Ver" stays the text it was.
  EXPECT_EQ(SaveProjectRecord("甲", "/p/"), 0);
  const ordered_json list = List();
  EXPECT_EQ(list["Ver"], "1.02");
  ASSERT_EQ(list["gcList"].size(), 2u);
  EXPECT_EQ(Member(list["gcList"][0], "gcName"), "乙");
  EXPECT_EQ(Member(list["gcList"][1], "gcName"), "甲");
  EXPECT_NE(Member(list["gcList"][1], "ADate"), "2020-01-01 00:00:00");
}

TEST_F(RecentProjects, RemoveIgnoresCaseTouchDoesNot) {
  WriteBytes(ProjectRecordFileName(),
             "{\"Ver\":1.02,\"gcList\":[{\"gcName\":\"Ab\",\"gcPath\":\"/P/\",\"BDate\":\"old\"},"
             "{\"gcName\":\"Cd\",\"gcPath\":\"/p/\",\"BDate\":\"old\"}]}");
  ProjectFileDir = "/p/";
  // A name that differs in case still gives 0, so the return value does not tell whether an entry
  // was stamped.
  EXPECT_EQ(TouchProjectRecord("cd"), 0);
  EXPECT_EQ(Member(List()["gcList"][1], "BDate"), "old") << "the stamp needs the exact name";
  EXPECT_EQ(TouchProjectRecord("Cd"), 0);
  EXPECT_NE(Member(List()["gcList"][1], "BDate"), "old");
  // "ab" and "/p/" remove the entry with "Ab" and "/P/", so case is ignored in name and path
  // alike. "Cd" has a matching path but another name and stays.
  EXPECT_EQ(RemoveProjectRecord("ab", "/p/"), 0);
  const ordered_json list = List();
  ASSERT_EQ(list["gcList"].size(), 1u);
  EXPECT_EQ(Member(list["gcList"][0], "gcName"), "Cd");
}

// A list that cannot be read is logged and rebuilt, never in the way of what asked for it.
TEST_F(RecentProjects, DamagedListIsRebuilt) {
  // The damage sits at different levels: no JSON, an array as the root, an object as gcList, an
  // array as Ver. The save answers 0 for all of them and starts a list with the number 1.02.
  for (const QByteArray& damaged : {QByteArray("not json"), QByteArray("[1,2]"), QByteArray("{\"gcList\":{}}"),
                                    QByteArray("{\"Ver\":[1],\"gcList\":[]}")}) {
    SCOPED_TRACE(damaged.toStdString());
    WriteBytes(ProjectRecordFileName(), damaged);
    EXPECT_EQ(SaveProjectRecord("甲", "/p/"), 0);
    const ordered_json list = List();
    EXPECT_EQ(list["Ver"], 1.02);
    ASSERT_EQ(list["gcList"].size(), 1u);
    EXPECT_EQ(Member(list["gcList"][0], "gcName"), "甲");
  }
  EXPECT_TRUE(filetest::LogText().contains("另存为SaveProjectRecord"));
}

TEST_F(RecentProjects, UnwritableListIsReportedNotTakenForDone) {
  // Without the Data folder the file cannot be created, which the stamp has to report as -1.
  ASSERT_TRUE(QDir(AppDir + "Data").removeRecursively());
  ProjectFileDir = "/p/";
  EXPECT_EQ(TouchProjectRecord("甲"), -1);
}

}  // namespace
