/*
 * Covers settings stored in the project database: switches in SetSysConfig, found by key, form and
 * module, and the version row in DataVer, whose texts are stored scrambled. The switch functions
 * share SystemConfigQuery, which the fixture opens after creating the project; tests reset it to
 * force a fresh read. The version functions exchange their values through a TVersionInfo. The
 * scramble tests need no database.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ProjectDbTestUtil.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"
#include "platform/sys/Version.h"

namespace {

TEST(VersionScramble, RoundTripAndKeyCycle) {
  EXPECT_EQ(ScrambleVersionText(""), "");
  EXPECT_EQ(UnscrambleVersionText(""), "");
  // A character turns into two hex digits, so the length doubles, and digits in either letter case
  // are read back. The last text takes in 255, the highest code that fits into one byte, and a
  // control character.
  for (const QString& text : {QString("1.1.1812.31083"), QString("2"), QString("ÿ\x01 Ab.-9")}) {
    const QString scrambled = ScrambleVersionText(text);
    EXPECT_EQ(scrambled.size(), text.size() * 2);
    EXPECT_EQ(UnscrambleVersionText(scrambled), text);
    EXPECT_EQ(UnscrambleVersionText(scrambled.toLower()), text);
  }
  // The ninth character uses the first key byte again: equal characters at positions 0 and 8
  // scramble alike, at positions 0 and 1 they do not.
  const QString scrambled = ScrambleVersionText("AAAAAAAAA");
  EXPECT_EQ(scrambled.mid(0, 2), scrambled.mid(16, 2));
  EXPECT_NE(scrambled.mid(0, 2), scrambled.mid(2, 2));
  EXPECT_NE(scrambled.left(2), "41");  // not stored readable
  // Characters above 255 lose their high byte.
  EXPECT_EQ(UnscrambleVersionText(ScrambleVersionText(QString(QChar(0x4E41)))), QString(QChar(0x41)));
}

TEST(VersionScramble, MalformedTextsFail) {
  // "A" has an odd length and "0G" a letter past F. The other two have an even length, so it is
  // the blank or the dots that make them fail.
  for (const char* bad : {"A", "0G", "12 4", "1.2."})
    EXPECT_THROW(UnscrambleVersionText(bad), std::invalid_argument) << bad;
}

class SysConfigDb : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    CreateProject({"SetSysConfig", "DataVer"});
    ASSERT_TRUE(OpenSystemConfigQuery());
  }
  void TearDown() override {
    // Lets go of the query before the base class takes the project down, so that it does not
    // outlive the database it reads.
    SystemConfigQuery.reset();
    dbtools_test::ProjectDb::TearDown();
  }
  int Rows() { return Scalar("Select count(*) From SetSysConfig").toInt(); }
};

TEST_F(SysConfigDb, SwitchesByKeyFormAndModule) {
  // A switch with no row reads as an empty text and counts as off.
  EXPECT_EQ(ReadSysConfig("node1", "TfmProgressPayment", ""), "");
  EXPECT_FALSE(IsSysConfigOn("node1", "TfmProgressPayment"));

  EXPECT_EQ(SetSysConfigFlag("node1", "TfmProgressPayment", true), 0);
  EXPECT_TRUE(IsSysConfigOn("node1", "TfmProgressPayment"));
  // Switching off keeps the row and stores "0" in it, hence the count of one below.
  EXPECT_EQ(SetSysConfigFlag("node1", "TfmProgressPayment", false), 0);
  EXPECT_FALSE(IsSysConfigOn("node1", "TfmProgressPayment"));
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Scalar("Select SetValue From SetSysConfig Where GUIDA = 'node1'").toString(), "0");

  // Another form, or another module with the same key and form, gets a row of its own. Switching
  // on module "m" therefore leaves the switch without a module off.
  EXPECT_EQ(WriteSysConfig("node1", "TfmFinishWorkMain", "1"), 0);
  EXPECT_EQ(WriteSysConfig("node1", "TfmProgressPayment", "1", "m"), 0);
  EXPECT_EQ(Rows(), 3);
  EXPECT_FALSE(IsSysConfigOn("node1", "TfmProgressPayment"));
  EXPECT_TRUE(IsSysConfigOn("node1", "TfmProgressPayment", "m"));

  // A key with quotes is a value like any other.
  EXPECT_EQ(SetSysConfigFlag("o'k\"_JDZFCLCL", "TfmProgressPayment", true), 0);
  SystemConfigQuery.reset();  // as at the next opening: read back from the database
  // With no query open a read answers off and does not open one; a write does.
  EXPECT_FALSE(IsSysConfigOn("o'k\"_JDZFCLCL", "TfmProgressPayment"));
  ASSERT_TRUE(OpenSystemConfigQuery());
  EXPECT_TRUE(IsSysConfigOn("o'k\"_JDZFCLCL", "TfmProgressPayment"));
  EXPECT_TRUE(IsSysConfigOn("node1", "TfmProgressPayment", "m"));
}

TEST_F(SysConfigDb, RowWithNullModuleIsFoundByAnEmptyOne) {
  // Written past the functions, with no module given. If an empty module did not match this row,
  // the flag call below would add a second one.
  Db().Execute("Insert Into SetSysConfig (GUIDA, FormName, SetValue) Values ('k', 'F', '1')");
  // Opens the query anew, so that it sees the row just inserted behind its back.
  ASSERT_TRUE(OpenSystemConfigQuery());
  EXPECT_TRUE(IsSysConfigOn("k", "F"));
  EXPECT_EQ(SetSysConfigFlag("k", "F", false), 0);
  EXPECT_EQ(Rows(), 1);
}

TEST_F(SysConfigDb, WriteOpensTheQueryWhenMissing) {
  SystemConfigQuery.reset();
  EXPECT_EQ(SetSysConfigFlag("k", "F", true), 0);
  EXPECT_TRUE(IsSysConfigOn("k", "F"));
  EXPECT_EQ(Rows(), 1);
}

TEST_F(SysConfigDb, ASwitchTheDatabaseRefusesIsNotStoredByTheNextWrite) {
  ASSERT_EQ(SetSysConfigFlag("kept", "F", true), 0);
  // Two triggers are needed, because changing "kept" is an update and storing "new" is an insert.
  Db().Execute("Create Trigger refuse_switches Before Update On SetSysConfig Begin Select Raise(Abort, 'refused'); End");
  Db().Execute("Create Trigger refuse_new_switches Before Insert On SetSysConfig Begin Select Raise(Abort, 'refused'); End");
  // A refused change must also leave the query's own rows. If it stayed there, reads would show
  // what the database does not hold, and the next write could carry it along.
  EXPECT_EQ(SetSysConfigFlag("kept", "F", false), -1);
  EXPECT_EQ(SetSysConfigFlag("new", "F", true), -1);
  // What the database holds is what the switches read.
  EXPECT_TRUE(IsSysConfigOn("kept", "F"));
  EXPECT_EQ(ReadSysConfig("new", "F"), "");
  Db().Execute("Drop Trigger refuse_switches");
  Db().Execute("Drop Trigger refuse_new_switches");

  // The next switch written goes in alone.
  EXPECT_EQ(SetSysConfigFlag("other", "F", true), 0);
  EXPECT_EQ(Scalar("Select SetValue From SetSysConfig Where GUIDA = 'kept'").toString(), "1");
  EXPECT_EQ(Scalar("Select count(*) From SetSysConfig Where GUIDA = 'new'").toInt(), 0);
  EXPECT_EQ(Rows(), 2);
  SystemConfigQuery.reset();
  ASSERT_TRUE(OpenSystemConfigQuery());
  EXPECT_TRUE(IsSysConfigOn("kept", "F"));
  EXPECT_TRUE(IsSysConfigOn("other", "F"));
}

TEST_F(SysConfigDb, VersionRowIsInsertedWhenMissingThenUpdated) {
  TVersionInfo version;
  version.FExtFileVer = "1.1.1812.31083";
  ReadDBVersionRow(version);  // no row yet: inserted
  EXPECT_EQ(Scalar("Select count(*) From DataVer Where AutoID = 1").toInt(), 1);
  // Two versions are kept apart: DBFileVersion comes from the program's version constant, DBVerNo
  // from FExtFileVer.
  EXPECT_EQ(version.DBFileVersion, sys::kAppVersionText);
  EXPECT_EQ(version.DBVer, "1");
  EXPECT_EQ(version.DBFileVer, "2");
  // Stored scrambled.
  EXPECT_EQ(Scalar("Select UpdateA From DataVer").toString(), ScrambleVersionText(sys::kAppVersionText));

  // A second record, so that the values checked come from the row and not from what the first call
  // left in version.
  TVersionInfo read;
  ReadDBVersionRow(read);
  EXPECT_EQ(read.DBFileVersion, sys::kAppVersionText);
  EXPECT_EQ(read.DBVerNo, "1.1.1812.31083");
  EXPECT_EQ(read.DBVer, "1");
  EXPECT_EQ(read.DBFileVer, "2");

  version.FExtFileVer = "3.0.1.7";
  UpdateDBVersionRow(version);
  ReadDBVersionRow(read);
  EXPECT_EQ(read.DBVerNo, "3.0.1.7");
  EXPECT_EQ(read.DBVer, "3.");  // the update keeps the dot
  EXPECT_EQ(read.DBFileVer, "2");
  EXPECT_EQ(Scalar("Select count(*) From DataVer").toInt(), 1);
}

// A version record that start-up has not filled yet is filled from the build's version before the
// row is written: the row never names an empty version.
TEST_F(SysConfigDb, VersionRowIsNeverWrittenEmpty) {
  TVersionInfo version;
  InsertDBVersionRow(version);
  // The caller's record is filled as well, not just the row.
  EXPECT_EQ(version.FExtFileVer, "1.1.1812.31083");
  TVersionInfo read;
  ReadDBVersionRow(read);
  EXPECT_EQ(read.DBVerNo, "1.1.1812.31083");
  EXPECT_EQ(read.DBVer, "1");
  // Again an empty record: the update has to fill it first, or it would wipe the version out of
  // the row.
  TVersionInfo later;
  UpdateDBVersionRow(later);
  ReadDBVersionRow(read);
  EXPECT_EQ(read.DBVerNo, "1.1.1812.31083");
  EXPECT_EQ(read.DBVer, "1.");
}

TEST_F(SysConfigDb, DamagedVersionRowFailsTheRead) {
  // "zz" holds no hex digits, so unscrambling it throws, and the read passes that on. The empty
  // columns would do no harm, since an empty text unscrambles to an empty one.
  Db().Execute("Insert Into DataVer (AutoID, TableName, GUIDE, GUIDF, UpdateA) Values (1, 'zz', '', '', '')");
  TVersionInfo version;
  EXPECT_THROW(ReadDBVersionRow(version), std::invalid_argument);
}

}  // namespace
