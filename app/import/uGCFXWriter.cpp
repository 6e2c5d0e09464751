#include "app/import/uGCFXWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>

#include "app/tools/uErrorText.h"
#include "app/tools/uProjectFolders.h"
#include "archive/qvnewupdate.h"
#include "platform/gcfx/Members.h"
#include "platform/gcfx/NameTables.h"
#include "platform/rtl/Numbers.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/widgets/Dialogs.h"

const char* const kTargetExistsText = "文件已经存在，是否覆盖？";
const char* const kTargetNotDeletedText = "文件删除失败！";
#define QV_ZIP_ADVICE                                                                                   \
  "\r\n①请检查C盘是否有足够的空间。\r\n②请关闭杀毒软件。\r\n③请换一个文件名如“123”。\r\n完成上述三步操作后再试着保存一次。" \
  "如果任然提示该错误，请联系开发商协助解决问题。"
const char* const kZipPartialText = "压缩文件失败，有部分数据未加入压缩包。" QV_ZIP_ADVICE;
const char* const kZipFailedText = "压缩文件失败。" QV_ZIP_ADVICE;
#undef QV_ZIP_ADVICE

namespace {

const char* const kArchiveLibrary = "qvnewupdate.so";

// Tab lists: the count, then control name, caption and flag of every tab, each item ended by code 1.
QString TabList(const QList<std::tuple<const char16_t*, const char16_t*, int>>& tabs) {
  const QChar end(1);
  QString text = QString::number(tabs.size()) + end;
  for (const auto& [control, caption, flag] : tabs)
    text += QString::fromUtf16(control) + end + QString::fromUtf16(caption) + end + QString::number(flag) + end;
  return text;
}

QString ProjectTabs() {
  return TabList({{u"TabSheet4", u"工程项目设置", 1}, {u"TabSheet5", u"编制/清单说明", 0}, {u"JfPage", u"计费设置", 1},
                  {u"Tab_Xm3", u"单项工程报价总表", 0}, {u"TabSheet7", u"招(投)标清单", 0}, {u"TabSheet6", u"价表设置", 0}});
}
QString SingleItemTabs() {
  return TabList({{u"TabSheet4", u"单项工程设置", 1}, {u"TabSheet5", u"编制/清单说明", 0},
                  {u"TabSheet2", u"单位工程建立/汇总", 0}});
}
QString UnitProjectTabs() {
  return TabList({{u"GcszSheet", u"单位工程设置", 1}, {u"BzsmSheet", u"编制/清单说明", 0},
                  {u"FbfxSheet", u"分部分项工程量清单", 1}, {u"CsSheet", u"措施项目清单", 1},
                  {u"QtxmSheet", u"其他项目清单", 0}, {u"QzspSheet", u"签证索赔清单", 0},
                  {u"ClbSheet", u"工料机汇总表", 0}, {u"ScbSheet", u"三材汇总表", 0}, {u"Fyb1Sheet", u"费用汇总表", 0},
                  {u"Fyb2Sheet", u"比较费用表一", 0}, {u"Fyb3Sheet", u"比较费用表二", 0}});
}

void SetByName(TZxgcState& state, const QString& name, const QString& value) {
  const int index = gcfx::SysDataMemberIndex(state.Types(), name);
  if (index >= 0) state.SetWinVarByIndex(index, value);
}

// Days since 30 December 1899, the time of day as the fraction.
double NowAsDays() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate origin(1899, 12, 30);
  return double(origin.daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace

std::unique_ptr<TZxgcState> BuildNodeState(const TZxgcWriteNode& writeNode) {
  const TZxgcNode& node = writeNode.Node;
  auto state = std::make_unique<TZxgcState>(node.Types);
  state->Id = node.Id;
  SetByName(*state, QStringLiteral("选中项目库名称"), node.XmkName);
  SetByName(*state, QStringLiteral("选中项目库索引"), node.XmkIndex);
  SetByName(*state, QStringLiteral("选中定额库名称"), node.DekName);
  SetByName(*state, QStringLiteral("选中定额库索引"), node.DekIndex);
  switch (node.Types) {
    case 0:
      SetByName(*state, QStringLiteral("右边工具栏"), QStringLiteral("11111111111101"));
      SetByName(*state, QStringLiteral("工程项目模块配置"), ProjectTabs());
      SetByName(*state, QStringLiteral("计算模板"), node.PricingTemplate);
      SetByName(*state, QStringLiteral("除税办法"), writeNode.TaxMethod);
      break;
    case 1:
      SetByName(*state, QStringLiteral("右边工具栏"), QStringLiteral("11111"));
      SetByName(*state, QStringLiteral("单项工程模块配置"), SingleItemTabs());
      break;
    case 2:
      SetByName(*state, QStringLiteral("右边工具栏"), QStringLiteral("11111110111"));
      SetByName(*state, QStringLiteral("单位工程模块配置"), UnitProjectTabs());
      SetByName(*state, QStringLiteral("计价表操作器"), QStringLiteral("000000100100"));
      break;
    default:
      break;
  }
  return state;
}

void WriteVariableSets(gcfx::ByteWriter& out, const TZxgcState& state) {
  const auto writeSet = [&](int count, const std::function<QString(int)>& get, const char* failure) {
    out.Int32(0);
    out.Int32(count);
    for (int i = 0; i < count; ++i) {
      const QString value = get(i);
      try {
        out.Text(value);
      } catch (const std::exception&) {
        throw std::runtime_error(QString::fromUtf8(failure).arg(state.Id).arg(i).arg(value).toStdString());
      }
    }
  };
  writeSet(state.GetSysVarCount(), [&](int i) { return state.GetSysVarByIndex(i); },
           "写入编号为[%1]的系统变量集失败。位置为[%2]，值为：“%3”");
  writeSet(state.GetWinVarCount(), [&](int i) { return state.GetWinVarByIndex(i); },
           "写入编号为[%1]的窗体变量集失败。位置为[%2]，值为：“%3”");
}

QString TGCFXProjectWriter::MemberPath(const QString& name, int audit, bool inAuditFolder) const {
  return inAuditFolder ? QString::number(audit) + u'\\' + name : name;
}

bool TGCFXProjectWriter::WriteAuditMember() {
  gcfx::AuditMember audit;
  audit.Reserved = 1;
  gcfx::AuditRecord record;
  record.AuditVerson = 0;
  record.CreateTime = NowAsDays();
  audit.Records << record;
  return WriteMemberFile(folder_, QStringLiteral("Audit"), gcfx::WriteAudit(audit));
}

bool TGCFXProjectWriter::WriteTreeMember(const QList<TZxgcWriteNode>& nodes, int audit, bool inAuditFolder) {
  gcfx::TreeMember tree;
  tree.Reserved = 1;
  for (const TZxgcWriteNode& writeNode : nodes) {
    const TZxgcNode& node = writeNode.Node;
    tree.Nodes << gcfx::TreeRecord{node.Id, node.ParentId, node.Caption, node.SerialNumber, node.Types,
                                   quint8(node.ZxgcExists ? 1 : 0)};
  }
  return WriteMemberFile(folder_, MemberPath(QStringLiteral("Tree"), audit, inAuditFolder), gcfx::WriteTree(tree));
}

bool TGCFXProjectWriter::WriteSysDataMember(const std::vector<std::unique_ptr<TZxgcState>>& states, int audit,
                                            bool inAuditFolder) {
  try {
    gcfx::ByteWriter data;
    struct Entry {
      qint32 Id, Types, Size;
    };
    QList<Entry> entries;
    for (const auto& state : states) {
      if (!state) continue;
      const qint64 start = data.Pos();
      WriteVariableSets(data, *state);
      entries << Entry{state->Id, state->Types(), qint32(data.Pos() - start)};
    }
    gcfx::ByteWriter out;
    out.Text(QStringLiteral("Config"));
    out.Int32(1);
    out.Int32(qint32(entries.size()));
    qint32 offset = qint32(out.Pos() + 16 * entries.size());
    for (const Entry& entry : entries) {
      out.Int32(entry.Id);
      out.Int32(entry.Types);
      out.Int32(offset);
      out.Int32(entry.Size);
      offset += entry.Size;
    }
    QByteArray bytes = out.Bytes();
    bytes += data.Bytes();
    return WriteMemberFile(folder_, MemberPath(QStringLiteral("SysData"), audit, inAuditFolder), bytes);
  } catch (const std::exception&) {
    return false;
  }
}

bool TGCFXProjectWriter::WriteConfigMember(const QString& projectType, const QString& passWord,
                                           const QString& fileVersionText, const QString& editPassWord,
                                           qint32 ssgcId, qint32 sjgcId, qint32 auditMaxId, qint32 zxgcMaxId) {
  gcfx::Config config;
  config.Kind = QStringLiteral("Gcxx");
  config.FormatVersion = 4;
  config.ProjectType = projectType;
  config.SsgcId = ssgcId;
  config.SjgcId = sjgcId;
  config.AuditMaxId = auditMaxId;
  config.ZxgcMaxId = zxgcMaxId;
  config.PassWord = passWord;
  config.EditPassWord = editPassWord;
  if (!rtl::TryStrToFloat(fileVersionText, config.FileVersion)) return false;
  try {
    return WriteMemberFile(folder_, QStringLiteral("Config"), gcfx::WriteConfig(config));
  } catch (const std::exception&) {
    return false;
  }
}

bool ProjectFileMemberList(const QString& workFolder, int audit, const QList<TZxgcWriteNode>& nodes,
                           QStringList& paths) {
  paths.clear();
  const QDir folder(workFolder);
  const QString n = QString::number(audit);
  for (const QString& member : {QStringLiteral("Config"), QStringLiteral("Audit"), n + QStringLiteral("/Tree"),
                                n + QStringLiteral("/SysData")})
    paths << folder.filePath(member);
  for (const TZxgcWriteNode& writeNode : nodes) {
    const TZxgcNode& node = writeNode.Node;
    if (!folder.exists(n + u'/' + QString::number(node.Id))) continue;
    const int types = node.Types == 1 || node.Types == 2 ? node.Types : 0;
    for (int grid : NodeGridIds(types)) paths << folder.filePath(GridMemberPath(audit, node.Id, grid).replace(u'\\', u'/'));
  }
  return true;
}

int TGCFXProjectWriter::ZipProjectMembers(const QList<TZxgcWriteNode>& nodes, const QString& targetFile,
                                          const QString& workFolder, QString& message, int audit) {
  message.clear();
  QStringList members;
  if (!ProjectFileMemberList(workFolder, audit, nodes, members)) return -1;
  const QString libraryPath = QDir(AppDir).absoluteFilePath(QString::fromLatin1(kArchiveLibrary));
  sys::Result<sys::DynamicLibrary> library = sys::DynamicLibrary::Load(libraryPath);
  if (!library.Ok()) {
    message = QFileInfo::exists(libraryPath) ? QStringLiteral("加载动态链接库\"qvnewupdate.so\"失败。")
                                             : QStringLiteral("未找到动态链接库\"qvnewupdate.so\"。");
    return -1;
  }
  int result = 1;
  try {
    auto zip = library.Value().Bind<decltype(&::ZipQvGcFile_2014)>("ZipQvGcFile_2014");
    if (zip.Ok()) {
      std::vector<const char16_t*> files;
      for (const QString& member : std::as_const(members)) files.push_back(reinterpret_cast<const char16_t*>(member.utf16()));
      QString source = workFolder;
      if (!source.endsWith(u'/')) source += u'/';
      const QString caption = QStringLiteral("正在保存工程...");
      result = zip.Value()(reinterpret_cast<const char16_t*>(targetFile.utf16()),
                           reinterpret_cast<const char16_t*>(source.utf16()),
                           reinterpret_cast<const char16_t*>(caption.utf16()), files.data(),
                           int32_t(files.size()) - 1, nullptr, 0, 0, 1);
    }
  } catch (const std::exception& error) {
    message = ErrorMessage(QStringLiteral("压缩文件失败。"), error);
    return -1;
  }
  if (result < 0) message = QString::fromUtf8(kZipPartialText);
  if (result > 0) message = QString::fromUtf8(kZipFailedText);
  return result == 0 ? 0 : -1;
}

bool TGCFXProjectWriter::WriteProjectFile(const QString& programKind, const QString& projectType,
                                          const QList<TZxgcWriteNode>& nodes, const QString& targetFile,
                                          const QString& workFolder, const QString& fileVersionText) {
  if (QFileInfo::exists(targetFile)) {
    const auto answer = widgets::Dialogs::ExecMessage(nullptr, QMessageBox::Information, QStringLiteral("提示"),
                                                      QString::fromUtf8(kTargetExistsText),
                                                      QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return false;
    // The old file stays until the new archive takes its place; it must be replaceable, though.
    if (!QFileInfo(targetFile).isFile() || !QFileInfo(QFileInfo(targetFile).absolutePath()).isWritable()) {
      widgets::Dialogs::ExecMessage(nullptr, QMessageBox::Information, QStringLiteral("提示"),
                                    QString::fromUtf8(kTargetNotDeletedText), QMessageBox::Ok);
      return false;
    }
  }
  programKind_ = programKind;
  folder_ = workFolder;
  if (nodes.isEmpty()) return false;
  std::vector<std::unique_ptr<TZxgcState>> states;
  for (const TZxgcWriteNode& node : nodes) states.push_back(BuildNodeState(node));
  bool ok = WriteAuditMember() && WriteTreeMember(nodes, 0, true) && WriteSysDataMember(states, 0, true) &&
            WriteConfigMember(projectType, QString(), fileVersionText, QString(), 0, 0, -1, 0);
  for (const TZxgcWriteNode& node : nodes) {
    if (!ok) break;
    ok = WriteNodeGridMembers(folder_, node);
  }
  if (!ok) return false;
  QString message;
  return ZipProjectMembers(nodes, targetFile, folder_, message, 0) == 0;
}
