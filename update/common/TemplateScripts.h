#pragma once
// The updater's scripts on the template database "Data/Moban/Contact.db" (or the staged copy an
// update is applied to): schema scripts and ordered data scripts, each on a connection and in a
// transaction of its own, on the script engine of platform/db. A blank stamp reads as 2017-01-01;
// a schema script runs the blocks later than the last recorded stamp of any script, an ordered
// script those later than the last one recorded under its order number.
#include "platform/sys/Result.h"

#include <QString>

#include <memory>

namespace db {
class Connection;
class Query;
}  // namespace db

namespace update {

// Opens the database file on the connection: false for a blank name, a missing file, a connection
// already open (unless closeFirst closes it first) or a file that cannot be opened.
bool OpenTemplateConnection(db::Connection& connection, const QString& databaseFile, bool closeFirst);
// A closed query on the connection.
std::unique_ptr<db::Query> CreateTemplateQuery(db::Connection& connection);

// Runs a schema script. Nothing happens (success) unless the script and the database exist and the
// script's trimmed text holds a ";". When a statement ran, UpgradeList records the last mark's
// stamp. Any error rolls the whole script back and is returned.
sys::Status RunUpgradeScript(const QString& databaseFile, const QString& scriptFile);
// Runs a data script with conditional inserts under an order number, as above; its row in
// UpgradeList carries the order number.
sys::Status RunOrderedUpgradeScript(const QString& databaseFile, const QString& scriptFile, int orderNumber);

}  // namespace update
