/*
 * Two scope objects that each give a test a live project database: the constructor points
 * ProjectWorkDir at its own temporary folder, puts a Contact.db there, resets the transaction
 * state and connects, and the destructor disconnects again. One builds the database from the
 * script below, the other copies the staged template. Both work through the global ProjectWorkDir
 * and the shared dmData() connection, so only one may be alive at a time.
 */
#pragma once
// A temporary project: Contact.db in a temporary folder with a small item table and the settings
// table of the windows, connected as the project database.
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "platform/db/Connection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// RAISE(ABORT) undoes the refused statement but keeps earlier ones of the same transaction, so
// rolling those back is left to the code being tested. Ledger refuses 'boom' on update only, Item
// on insert too. Ledger rows go in as HT-003, 001, 009, 002; sorted by OrderA without the row
// whose IsDel is -1 they read 001, 002, 003.
inline const char* kTestSchema = R"(
CREATE TABLE Item (
  "SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  "GUIDA" TEXT, "Name" TEXT, "Qty" REAL, "Num" INTEGER, "Memo" TEXT,
  "OrderA" INTEGER, "IsDrf" INTEGER DEFAULT 0, "IsDel" INTEGER DEFAULT 0, "UpdateA" TEXT);
CREATE TABLE Note ("SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "GUIDA" TEXT, "Name" TEXT,
  "OrderA" INTEGER, "IsDrf" INTEGER DEFAULT 0, "IsDel" INTEGER DEFAULT 0, "UpdateA" TEXT);
CREATE TABLE FormConfig ("SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "GUIDA" TEXT, "Form" TEXT,
  "Control" TEXT, "Key" TEXT, "Value" TEXT, "IsDel" INTEGER DEFAULT 0);
-- A value the database refuses, to make a save fail half-way.
CREATE TRIGGER ItemRefuses BEFORE UPDATE ON Item WHEN NEW.Name = 'boom'
BEGIN SELECT RAISE(ABORT, '名称不允许'); END;
CREATE TRIGGER ItemRefusesInsert BEFORE INSERT ON Item WHEN NEW.Name = 'boom'
BEGIN SELECT RAISE(ABORT, '名称不允许'); END;
INSERT INTO Item (GUIDA, Name, Qty, Num, OrderA) VALUES
  ('{A}-C', '土方开挖', 10.5, 1, 1), ('{B}-C', '混凝土', 20, 2, 2), ('{C}-C', '钢筋', 3.25, 3, 3);
-- The users' grid layouts.
CREATE TABLE SetgdField ("SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "GUIDA" VARCHAR(100), "fmName" TEXT,
  "fmGUID" TEXT, "gdName" VARCHAR(100), "gdType" INTEGER, "Name" VARCHAR(100), "DBFieldName" VARCHAR(100),
  "Origin" TEXT, "SysCaption" VARCHAR(100), "UseCaption" VARCHAR(100), "IsShow" INTEGER DEFAULT 0,
  "IsMoving" INTEGER DEFAULT 0, "IsSorting" INTEGER DEFAULT 0, "FieldWidth" REAL, "FieldHeight" REAL,
  "FieldColIndex" INTEGER, "FieldBandIndex" INTEGER, "BandCaption" VARCHAR(100), "BandIndex" INTEGER,
  "BandColIndex" INTEGER, "BandHeight" INTEGER, "BandFixedKind" INTEGER, "IsShowMoudle" INTEGER DEFAULT 0,
  "OrderA" INTEGER);
-- The list of a list window: stored out of its order, one row deleted softly.
CREATE TABLE Ledger ("SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "AutoID" INTEGER, "GUIDA" TEXT,
  "GUIDB" TEXT, "Code" TEXT, "Name" TEXT, "LeiB" TEXT, "Money" REAL, "ShiFuMoney" REAL, "YingFuMoney" REAL,
  "JSMoney" REAL, "IsApply" INTEGER DEFAULT 0, "OrderA" INTEGER, "IsDrf" INTEGER DEFAULT 0,
  "IsDel" INTEGER DEFAULT 0, "UpdateA" TEXT);
CREATE TRIGGER LedgerRefuses BEFORE UPDATE ON Ledger WHEN NEW.Name = 'boom'
BEGIN SELECT RAISE(ABORT, '名称不允许'); END;
INSERT INTO Ledger (AutoID, GUIDA, Code, Name, LeiB, Money, OrderA, IsDel) VALUES
  (3, '{L3}-C', 'HT-003', '钢结构分包合同', '分包合同', 0, 3, 0),
  (1, '{L1}-C', 'HT-001', '土建施工总承包合同', '施工合同', 1250000.5, 1, 0),
  (9, '{L9}-C', 'HT-009', '已作废合同', '施工合同', 10, 2, -1),
  (2, '{L2}-C', 'HT-002', '机电安装合同', '施工合同', 860000, 2, 0);
)";

// Contact.db with the test schema in a project folder.
inline void CreateTestProjectDb(const QString& folder) {
  // A connection of its own, local to this function, so it is gone before the project connection
  // opens the file.
  db::Connection c;
  c.Open(folder + QStringLiteral("/Contact.db"), db::Connection::OpenMode::CreateIfMissing);
  c.Execute(QString::fromUtf8(kTestSchema));
}

class TestProject {
 public:
  // EXPECT is used because the fatal ASSERT macros need a function returning void and do not
  // compile in a constructor; after a failure the remaining steps still run.
  TestProject() {
    EXPECT_TRUE(dir_.isValid());
    ProjectWorkDir = dir_.path();
    CreateTestProjectDb(ProjectWorkDir);
    ResetProjectTransactionState();
    EXPECT_TRUE(ConnectProjectDB());
  }
  // The body runs before dir_ is destroyed, so the database is disconnected before its folder is
  // removed. ProjectWorkDir ends up empty, not at its earlier value.
  ~TestProject() {
    DisconnectProjectDB();
    ProjectWorkDir.clear();
  }
  // Reads through the project connection itself, so it also sees changes of a transaction not yet
  // committed.
  QVariant Scalar(const QString& sql, const db::Params& params = {}) { return dmData().ConJS.ScalarValue(sql, params); }
  QString Path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// A project made from the staged template database: every table of a new project.
class TemplateProject {
 public:
  TemplateProject() {
    EXPECT_TRUE(dir_.isValid());
    ProjectWorkDir = dir_.path();
    const QString file = ProjectDBFileName();
    EXPECT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), file));
    // QFile::copy carries the permissions over, so a read-only staged file would give a database
    // that cannot be written.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    ResetProjectTransactionState();
    EXPECT_TRUE(ConnectProjectDB());
  }
  ~TemplateProject() {
    DisconnectProjectDB();
    ResetProjectTransactionState();
    ProjectWorkDir.clear();
  }
  QVariant Scalar(const QString& sql, const db::Params& params = {}) { return dmData().ConJS.ScalarValue(sql, params); }

 private:
  QTemporaryDir dir_;
};
