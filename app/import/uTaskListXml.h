#pragma once
// The task-list file "TaskList.xml" that the main program and the budget program share: read whole
// (no document type, no entities, at most kTaskListMaxBytes), changed in memory and written whole
// in one step (a temporary file renamed over the old one).
#include <QString>
#include <pugixml.hpp>

struct TExchangeTask;

inline constexpr qint64 kTaskListMaxBytes = 8 * 1024 * 1024;

// The document's version text (the last line of Data/Ver.txt) for new task lists.
extern QString TaskListVersionText;

// A new document (version "1.0", encoding "utf-8") with its root TaskNode (Ver, AutoID "0").
pugi::xml_node CreateTaskListXML(pugi::xml_document& document);
// Loads the file into the document and gives its root element; an empty node when the file is
// missing, too large, holds a document type or is no XML (logged).
pugi::xml_node LoadTaskListXML(pugi::xml_document& document, const QString& fileName);
// The loaded file, or a new document when there is no file. Empty when the file exists but cannot
// be read.
pugi::xml_node LoadOrCreateTaskListXML(pugi::xml_document& document, const QString& fileName);
// Writes the document over the file in one step (owner-only); false (logged) when it failed.
bool SaveTaskListXML(const pugi::xml_document& document, const QString& fileName);

// The first direct child whose attribute equals the value ignoring case; empty when none.
pugi::xml_node FindChildByAttribute(pugi::xml_node node, const char* attribute, const QString& value);
// The first element of the document (depth first) whose TaskGUID is the key.
pugi::xml_node FindTaskNodeByKey(pugi::xml_node root, const QString& key);

QString AttributeText(pugi::xml_node node, const char* name);
void SetAttributeText(pugi::xml_node node, const char* name, const QString& value);

// The ten fields of a Task element (missing attributes read empty).
TExchangeTask ExchangeTaskOfNode(pugi::xml_node node);
