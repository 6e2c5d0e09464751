#pragma once
// The members beside the grid files: Config, Audit, Tree and SysData, read and written as they lie.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace gcfx {

extern const char* const kConfigVersionText;  // a format version this program cannot read

struct Config {
  QString Kind;             // "Gcxx", "DxgcXx", "DwgcXx"
  bool FieldsRead = false;  // the fields below are only in a "Gcxx" file
  qint32 FormatVersion = 4;
  QString ProjectType;
  qint32 SsgcId = 0;
  qint32 SjgcId = 0;
  qint32 AuditMaxId = -1;
  qint32 ZxgcMaxId = 0;
  QString PassWord;
  QString EditPassWord;  // only in format versions above 1
  double FileVersion = 0;
};

// Throws StreamError; a format version above 4 with kConfigVersionText.
Config ReadConfig(const QByteArray& bytes);
// Writes the fields of a "Gcxx" file with the empty trailing text and flag; other kinds are the
// kind alone.
QByteArray WriteConfig(const Config& config);

struct AuditRecord {
  qint32 AuditVerson = 0;
  QString Description;
  double CreateTime = 0;
};

// A member whose tag is not its own reads as nothing (TagMatched false).
struct AuditMember {
  bool TagMatched = false;
  qint32 Reserved = 0;
  QList<AuditRecord> Records;
};
AuditMember ReadAudit(const QByteArray& bytes);
QByteArray WriteAudit(const AuditMember& audit);

struct TreeRecord {
  qint32 Id = 0;
  qint32 ParentId = 0;
  QString Caption;
  qint32 SerialNumber = 0;
  qint32 Types = 0;  // 0 project, 1 single item, 2 unit project
  quint8 ZxgcExists = 0;
};

struct TreeMember {
  bool TagMatched = false;
  qint32 Reserved = 0;
  QList<TreeRecord> Nodes;
};
// Deeper than this a node tree is taken for a damaged one.
constexpr int kMaxTreeDepth = 256;
// A tree whose ids repeat, whose parents lead round in a circle or that is deeper than
// kMaxTreeDepth is damaged (StreamError), so that no walk over a tree read here needs guards of
// its own. The project node's parent is not followed; a node that names itself or a parent that is
// not in the tree stands at the top (the recomposition file names itself for a node it has no tree
// row for).
TreeMember ReadTree(const QByteArray& bytes);
QByteArray WriteTree(const TreeMember& tree);

// One entry of SysData: the values and texts with the index of the first of each.
struct SysDataRecord {
  qint32 NodeId = 0;
  qint32 Kind = 0;
  qint32 Reserved = 0;
  qint32 FirstValue = 0;
  QStringList Values;
  qint32 FirstText = 0;
  QStringList Texts;
};

struct SysDataMember {
  bool TagMatched = false;
  qint32 Reserved = 0;
  QList<SysDataRecord> Entries;
};
SysDataMember ReadSysData(const QByteArray& bytes);
// The entries' data follow the directory in entry order.
QByteArray WriteSysData(const SysDataMember& sysData);

// Lengths of the per-node lists of a SysData entry by node kind.
constexpr int kSysValueCount = 141;  // indexes 0..140
int SysTextCount(int kind);          // 57, 28, 50
// The values of a raw list placed at their indexes of a list of the given length; indexes outside
// it are dropped.
void PlaceSysTexts(QStringList& target, qint32 first, const QStringList& source);

}  // namespace gcfx
