#pragma once
// Positions of rows remembered by the values of their key fields, so that a module window finds
// its rows again after a reload or a move.
#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The key of a row: the text of each value followed by ";".
QString MakeBookmarkKey(const QVariantList& values);

// Stores the current row's bookmark under the key of its fields' values.
void SaveCurrentBookmark(db::DataSet& dataSet, const QString& fieldName);
void SaveCurrentBookmarkByFields(db::DataSet& dataSet, const QStringList& fieldNames);
// Forgets the dataset's stored bookmarks and stores every visible row's; ends on the first row.
void SaveBookmarksByField(db::DataSet& dataSet, const QString& fieldName);
void SaveBookmarks(db::DataSet& dataSet, const QStringList& fieldNames);

// Goes to the row stored under the key of the values; false, without moving, when there is none
// or its row is gone or hidden.
bool GotoSavedBookmark(db::DataSet& dataSet, const QVariantList& values);
bool GotoSavedBookmarkByValue(db::DataSet& dataSet, const QVariant& value);
// True when a bookmark is stored under the key of the values.
bool HasSavedBookmark(const db::DataSet& dataSet, const QVariantList& values);
// Forgets what is stored for the dataset. Destroying a dataset forgets its entries as well, so a
// dataset built later at its address starts with none.
void ClearSavedBookmarks(const db::DataSet* dataSet);
