#include "platform/gcfx/Members.h"

#include <QHash>
#include <vector>

#include "platform/gcfx/Stream.h"

namespace gcfx {

const char* const kConfigVersionText = "工程文件格式已变，在此版软件中不能打开，请升级软件后再打开该工程！";

namespace {

const QString kGcxx = QStringLiteral("Gcxx");
constexpr qint32 kNewestFormat = 4;
constexpr qint64 kMinText = 4;

void CheckTree(const QList<TreeRecord>& nodes) {
  const auto damaged = [](const QString& reason) { return StreamError(QStringLiteral("工程结构数据错误：") + reason); };
  QHash<qint32, qsizetype> index;
  index.reserve(nodes.size());
  for (qsizetype i = 0; i < nodes.size(); ++i) {
    if (index.contains(nodes[i].Id)) throw damaged(QStringLiteral("节点%1重复。").arg(nodes[i].Id));
    index.insert(nodes[i].Id, i);
  }
  // Each node's depth, found once: a walk up from a node stops at a node whose depth is known, and
  // the nodes it passed take theirs on the way back. No recursion, so a long chain costs no stack.
  constexpr int kUnknown = -1;
  constexpr int kOnWalk = -2;
  std::vector<int> depth(size_t(nodes.size()), kUnknown);
  std::vector<qsizetype> walk;
  for (qsizetype start = 0; start < nodes.size(); ++start) {
    if (depth[size_t(start)] != kUnknown) continue;
    walk.clear();
    int level = 0;  // the depth of the walk's last node
    for (qsizetype at = start;;) {
      depth[size_t(at)] = kOnWalk;
      walk.push_back(at);
      const TreeRecord& node = nodes[at];
      const bool top = node.Types == 0 || node.ParentId == node.Id;
      const auto parent = top ? index.constEnd() : index.constFind(node.ParentId);
      if (parent == index.constEnd()) break;
      const int parentDepth = depth[size_t(*parent)];
      if (parentDepth == kOnWalk) throw damaged(QStringLiteral("节点%1的上级节点循环。").arg(node.Id));
      if (parentDepth != kUnknown) {
        level = parentDepth + 1;
        break;
      }
      // the walk's first node lies at least as deep as the walk is long
      if (walk.size() > size_t(kMaxTreeDepth)) throw damaged(QStringLiteral("层级超过%1层。").arg(kMaxTreeDepth));
      at = *parent;
    }
    for (auto it = walk.rbegin(); it != walk.rend(); ++it, ++level) {
      if (level > kMaxTreeDepth) throw damaged(QStringLiteral("层级超过%1层。").arg(kMaxTreeDepth));
      depth[size_t(*it)] = level;
    }
  }
}

}  // namespace

Config ReadConfig(const QByteArray& bytes) {
  ByteReader in(bytes);
  Config config;
  config.Kind = in.Text();
  if (config.Kind != kGcxx) return config;
  config.FormatVersion = in.Int32();
  if (config.FormatVersion > kNewestFormat) throw StreamError(QString::fromUtf8(kConfigVersionText));
  config.ProjectType = in.Text();
  config.SsgcId = in.Int32();
  config.SjgcId = in.Int32();
  config.AuditMaxId = in.Int32();
  config.ZxgcMaxId = in.Int32();
  config.PassWord = in.Text();
  if (config.FormatVersion > 1) config.EditPassWord = in.Text();
  config.FileVersion = in.Double();
  config.FieldsRead = true;
  return config;
}

QByteArray WriteConfig(const Config& config) {
  ByteWriter out;
  out.Text(config.Kind);
  if (config.Kind != kGcxx) return out.Bytes();
  out.Int32(config.FormatVersion);
  out.Text(config.ProjectType);
  out.Int32(config.SsgcId);
  out.Int32(config.SjgcId);
  out.Int32(config.AuditMaxId);
  out.Int32(config.ZxgcMaxId);
  out.Text(config.PassWord);
  if (config.FormatVersion > 1) out.Text(config.EditPassWord);
  out.Double(config.FileVersion);
  out.Text(QString());
  out.Byte(0);
  return out.Bytes();
}

AuditMember ReadAudit(const QByteArray& bytes) {
  ByteReader in(bytes);
  AuditMember audit;
  if (in.Text() != QLatin1String("Audit")) return audit;
  audit.TagMatched = true;
  audit.Reserved = in.Int32();
  const qint32 count = in.Count(4 + kMinText + 8);
  for (qint32 i = 0; i < count; ++i) {
    AuditRecord record;
    record.AuditVerson = in.Int32();
    record.Description = in.Text();
    record.CreateTime = in.Double();
    audit.Records << record;
  }
  return audit;
}

QByteArray WriteAudit(const AuditMember& audit) {
  ByteWriter out;
  out.Text(QStringLiteral("Audit"));
  out.Int32(audit.Reserved);
  out.Int32(qint32(audit.Records.size()));
  for (const AuditRecord& record : audit.Records) {
    out.Int32(record.AuditVerson);
    out.Text(record.Description);
    out.Double(record.CreateTime);
  }
  return out.Bytes();
}

TreeMember ReadTree(const QByteArray& bytes) {
  ByteReader in(bytes);
  TreeMember tree;
  if (in.Text() != QLatin1String("Tree")) return tree;
  tree.TagMatched = true;
  tree.Reserved = in.Int32();
  const qint32 count = in.Count(4 + 4 + kMinText + 4 + 4 + 1);
  for (qint32 i = 0; i < count; ++i) {
    TreeRecord node;
    node.Id = in.Int32();
    node.ParentId = in.Int32();
    node.Caption = in.Text();
    node.SerialNumber = in.Int32();
    node.Types = in.Int32();
    node.ZxgcExists = in.Byte();
    tree.Nodes << node;
  }
  CheckTree(tree.Nodes);
  return tree;
}


QByteArray WriteTree(const TreeMember& tree) {
  ByteWriter out;
  out.Text(QStringLiteral("Tree"));
  out.Int32(tree.Reserved);
  out.Int32(qint32(tree.Nodes.size()));
  for (const TreeRecord& node : tree.Nodes) {
    out.Int32(node.Id);
    out.Int32(node.ParentId);
    out.Text(node.Caption);
    out.Int32(node.SerialNumber);
    out.Int32(node.Types);
    out.Byte(node.ZxgcExists);
  }
  return out.Bytes();
}

namespace {

constexpr qint64 kDirectoryEntry = 16;

QStringList ReadTexts(ByteReader& in, qint32& first) {
  first = in.Int32();
  const qint32 count = in.Count(kMinText);
  QStringList texts;
  texts.reserve(count);
  for (qint32 i = 0; i < count; ++i) texts << in.Text();
  return texts;
}

void WriteTexts(ByteWriter& out, qint32 first, const QStringList& texts) {
  out.Int32(first);
  out.Int32(qint32(texts.size()));
  for (const QString& text : texts) out.Text(text);
}

}  // namespace

SysDataMember ReadSysData(const QByteArray& bytes) {
  ByteReader in(bytes);
  SysDataMember sysData;
  if (in.Text() != QLatin1String("Config")) return sysData;
  sysData.TagMatched = true;
  sysData.Reserved = in.Int32();
  const qint32 count = in.Count(kDirectoryEntry);
  qint64 directory = in.Pos();
  // Entries may point at the same data; reading more data than the member holds would let a small
  // file grow without bound in memory.
  qint64 dataRead = 0;
  for (qint32 i = 0; i < count; ++i) {
    in.Seek(directory);
    SysDataRecord entry;
    entry.NodeId = in.Int32();
    entry.Kind = in.Int32();
    const qint32 offset = in.Int32();
    entry.Reserved = in.Int32();
    directory = in.Pos();
    in.Seek(offset);
    entry.Values = ReadTexts(in, entry.FirstValue);
    entry.Texts = ReadTexts(in, entry.FirstText);
    dataRead += in.Pos() - offset;
    if (dataRead > in.Size()) throw StreamError(QString::fromUtf8(kStreamOverrunText));
    sysData.Entries << entry;
  }
  return sysData;
}

QByteArray WriteSysData(const SysDataMember& sysData) {
  ByteWriter out;
  out.Text(QStringLiteral("Config"));
  out.Int32(sysData.Reserved);
  out.Int32(qint32(sysData.Entries.size()));
  const qint64 directory = out.Pos();
  for (const SysDataRecord& entry : sysData.Entries) {
    out.Int32(entry.NodeId);
    out.Int32(entry.Kind);
    out.Int32(0);
    out.Int32(entry.Reserved);
  }
  for (qsizetype i = 0; i < sysData.Entries.size(); ++i) {
    const SysDataRecord& entry = sysData.Entries[i];
    out.PatchInt32(directory + i * kDirectoryEntry + 8, qint32(out.Pos()));
    WriteTexts(out, entry.FirstValue, entry.Values);
    WriteTexts(out, entry.FirstText, entry.Texts);
  }
  return out.Bytes();
}

int SysTextCount(int kind) {
  switch (kind) {
    case 0: return 57;
    case 1: return 28;
    case 2: return 50;
    default: return 0;
  }
}

void PlaceSysTexts(QStringList& target, qint32 first, const QStringList& source) {
  for (qsizetype i = 0; i < source.size(); ++i) {
    const qint64 index = qint64(first) + i;
    if (index >= 0 && index < target.size()) target[index] = source[i];
  }
}

}  // namespace gcfx
