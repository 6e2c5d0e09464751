/*
 * These tests check a mutex known by name and backed by a lock file, first within one process and
 * then against a peer process that holds the same name. What counts is whether somebody holds it
 * now: the file may outlive a killed holder, yet the mutex must then be free. Most names come from
 * UniqueName, so runs don't meet each other's mutexes.
 */
#include "platform/sys/NamedMutex.h"

#include "SysTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

TEST(NamedMutexTest, SecondHolderInOneProcessSeesTheFirst) {
  const QString name = systest::UniqueName("JS_QVMKTR_2018");
  EXPECT_FALSE(sys::NamedMutex::Exists(name));
  {
    sys::NamedMutex first(name);
    ASSERT_TRUE(first.IsHeld()) << first.Error().toStdString();
    EXPECT_FALSE(first.AlreadyExisted());
    EXPECT_TRUE(sys::NamedMutex::Exists(name));
    sys::NamedMutex second(name);
    EXPECT_TRUE(second.IsHeld());
    EXPECT_TRUE(second.AlreadyExisted());
    first.Release();
    EXPECT_TRUE(sys::NamedMutex::Exists(name)) << "the second holder keeps it";
  }
  EXPECT_FALSE(sys::NamedMutex::Exists(name));
  EXPECT_FALSE(QFile::exists(sys::NamedMutex::LockFilePath(name))) << "the last holder removes its file";
  sys::NamedMutex again(name);
  EXPECT_FALSE(again.AlreadyExisted());
}

TEST(NamedMutexTest, NamesAreKeptApart) {
  const QString name = systest::UniqueName("QVONLINESERVICE_JS_");
  sys::NamedMutex held(name + "0");
  EXPECT_FALSE(sys::NamedMutex::Exists(name + "1"));
  EXPECT_FALSE(sys::NamedMutex::Exists(name + "/0"));
  // Replacing the slash by an underscore would give both names one file, and two unrelated mutexes
  // would block each other.
  EXPECT_NE(sys::NamedMutex::LockFilePath("a/b"), sys::NamedMutex::LockFilePath("a_b"));
  // A name full of parent-folder steps must still land in the same folder as a plain one.
  EXPECT_EQ(QFileInfo(sys::NamedMutex::LockFilePath("../../etc/x")).absolutePath(),
            QFileInfo(sys::NamedMutex::LockFilePath("x")).absolutePath());
}

TEST(NamedMutexTest, AnotherProcessHoldsItUntilItEnds) {
  const QString name = systest::UniqueName("JS_QVMKTR_2018");
  systest::Peer peer({"hold-mutex", name});
  // The digit tells whether the mutex existed before the peer took it: 0 here, and 1 in the next
  // test, where this process holds it first.
  ASSERT_EQ(peer.ReadLine(), "held 0");
  EXPECT_TRUE(sys::NamedMutex::Exists(name));
  {
    // This second holder has to be gone before the peer ends, or the last check would find our own
    // hold.
    sys::NamedMutex mine(name);
    EXPECT_TRUE(mine.AlreadyExisted());
  }
  peer.CloseInput();
  ASSERT_TRUE(peer.WaitForExit());
  EXPECT_EQ(peer.ExitCode(), 0);
  EXPECT_FALSE(sys::NamedMutex::Exists(name));
}

TEST(NamedMutexTest, AKilledHolderLeavesNoMutex) {
  const QString name = systest::UniqueName("JS_QVUPGRADE_2015");
  sys::NamedMutex mine(name);
  ASSERT_FALSE(mine.AlreadyExisted());
  systest::Peer peer({"hold-mutex", name});
  ASSERT_EQ(peer.ReadLine(), "held 1") << "the other process sees ours";
  mine.Release();
  EXPECT_TRUE(sys::NamedMutex::Exists(name));
  peer.Kill();
  EXPECT_TRUE(QFile::exists(sys::NamedMutex::LockFilePath(name))) << "a killed holder leaves its file";
  EXPECT_FALSE(sys::NamedMutex::Exists(name));
  sys::NamedMutex after(name);
  EXPECT_FALSE(after.AlreadyExisted());
}

}  // namespace
