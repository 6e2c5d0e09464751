#pragma once
// Switches of the module windows kept in the project's SetSysConfig table, and the data-version
// row (DataVer) that records which program wrote the project database.
#include <QString>
#include <memory>

#include "app/tools/uDefine.h"

namespace db {
class Query;
}

// The kind of this program, written into the data-version row and the contract digest.
inline constexpr int kProgramKind = 2;

// Every row of SetSysConfig, opened when a project opens and kept for the program's life (closed
// when the project connection goes, opened again by the next opening). A switch is found by the
// triple GUIDA (the caller's key), FormName, Mod; its rows' bookmarks are kept under that triple.
extern std::unique_ptr<db::Query> SystemConfigQuery;
// (Re)opens SystemConfigQuery on the project database; false when the project is not open.
bool OpenSystemConfigQuery();

// SetValue of a switch; empty when it was never written or the query is not open.
QString ReadSysConfig(const QString& key, const QString& formName, const QString& mod = QString());
bool IsSysConfigOn(const QString& key, const QString& formName, const QString& mod = QString());
// Sets the switch and writes it to the project database at once. 0, or -1 when it could not be
// written (logged; the switch keeps the value the database holds).
int WriteSysConfig(const QString& key, const QString& formName, const QString& value,
                   const QString& mod = QString());
// "1" for a set flag, else "0".
int SetSysConfigFlag(const QString& key, const QString& formName, bool flag, const QString& mod = QString());

// Values of the data-version row are stored as hexadecimal pairs, each character's low byte XOR a
// byte of a fixed key table. This only keeps the row from being read at a glance: it protects
// nothing and is no check of integrity.
QString ScrambleVersionText(const QString& text);
// Throws std::invalid_argument for a text that is not made of hexadecimal digit pairs.
QString UnscrambleVersionText(const QString& text);

// FExtFileVer, the long form of the program's version, from the build's version constants. Start-up
// fills VersionInfo with it; the version row is never written with it empty.
void FillProgramVersion(TVersionInfo& version = VersionInfo);

// Loads the row into the version record (DBFileVersion, DBVerNo, DBVer, DBFileVer); inserts it
// when the database has none. Database and conversion errors reach the caller.
void ReadDBVersionRow(TVersionInfo& version = VersionInfo);
// Fills the record from the running program and inserts the row (AutoID 1); FillProgramVersion
// first when FExtFileVer is still empty.
void InsertDBVersionRow(TVersionInfo& version = VersionInfo);
// Fills the record from the running program and updates the row.
void UpdateDBVersionRow(TVersionInfo& version = VersionInfo);
