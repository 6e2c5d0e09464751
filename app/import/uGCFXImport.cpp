// The full import of a pricing project: the configuration check, then every row the reader and
// its grid loaders collected, written in one project transaction as staged rows and accepted when
// asked, so that an import lands whole or not at all.
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>

#include "app/import/uBillGridLoader.h"
#include "app/import/uFeeCodes.h"
#include "app/import/uGCFXProject.h"
#include "app/import/uImportProgress.h"
#include "app/import/uInfoGridLoaders.h"
#include "app/import/uMeasureGridLoader.h"
#include "app/import/uOtherGridLoaders.h"
#include "app/import/uResourceGridLoader.h"
#include "app/import/uSummaryGridLoaders.h"
#include "app/shell/uBillPurge.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uModCountTools.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"
#include "platform/gcfx/CodeTables.h"
#include "platform/gcfx/Stream.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Texts.h"

namespace {

const QString kSysProType = QStringLiteral("SysProType");

QString EightDigits(int number) { return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')); }

}  // namespace

TStagedRow SummaryRow(const QString& table, const QString& feeName, const QString& value, int index,
                      const TZxgcNode& node) {
  double money = 0;
  if (!rtl::TryStrToFloat(value, money)) money = 0;
  QString key;
  NewGUIDString(key);
  TStagedRow row(table);
  row.Set(QStringLiteral("IsDel"), node.IsDel)
      .Set(QStringLiteral("GUIDA"), key)
      .Set(QStringLiteral("GUIDC"), node.BillKey)
      .Set(QStringLiteral("GUIDD"), node.ContractKey)
      .Set(QStringLiteral("GUIDE"), node.GUIDA)
      .Set(QStringLiteral("DataID"), EightDigits(index + 1))
      .Set(QStringLiteral("AutoID"), index)
      .Set(QStringLiteral("TouchID"), index)
      .Set(QStringLiteral("FyMc"), feeName)
      .Set(QStringLiteral("Money"), money);
  return row;
}

TStagedRows NodeTreeRows(const TZxgcNode& node) {
  TStagedRow tree(QStringLiteral("CJZTree"));
  tree.Set(QStringLiteral("IsDel"), node.IsDel)
      .Set(QStringLiteral("Name"), node.Caption)
      .Set(QStringLiteral("Leve"), node.Leve)
      .Set(QStringLiteral("GCFX_SerialNumber"), node.SerialNumber)
      .Set(QStringLiteral("GCFX_ZxgcExists"), node.ZxgcExists ? 1 : 0)
      .Set(QStringLiteral("GCFX_XmkName"), node.XmkName)
      .Set(QStringLiteral("GCFX_DekName"), node.DekName)
      .Set(QStringLiteral("GCFX_XmkIndex"), node.XmkIndex)
      .Set(QStringLiteral("GCFX_DekIndex"), node.DekIndex)
      .Set(QStringLiteral("GUIDA"), node.GUIDA)
      .Set(QStringLiteral("GUIDB"), node.GUIDB)
      .Set(QStringLiteral("GUIDC"), node.BillKey)
      .Set(QStringLiteral("GUIDD"), node.ContractKey)
      .Set(QStringLiteral("DataID"), node.DataID)
      .Set(QStringLiteral("Parent"), node.Parent)
      .Set(QStringLiteral("SonCount"), node.SonCount)
      .Set(QStringLiteral("SonAll"), node.SonAll)
      .Set(QStringLiteral("Level"), node.DataIDLevel)
      .Set(QStringLiteral("AutoID"), node.AutoID)
      .Set(QStringLiteral("TouchID"), node.TouchID)
      .Set(QStringLiteral("PID"), node.PID)
      .Set(QStringLiteral("GCFX_JSMB"), node.PricingTemplate)
      .Set(QStringLiteral("JDPath"), node.JDPath)
      .Set(QStringLiteral("OrderA"), node.OrderA);
  TStagedRows rows{tree};
  QString table;
  if (node.Leve == 1) table = QStringLiteral("CJZGCZJHZ");
  if (node.Leve == 2) table = QStringLiteral("CJZDXGCZJHZ");
  if (table.isEmpty()) return rows;
  for (int i = 1; i <= gcfx::kFeeNameCount; ++i) rows << SummaryRow(table, gcfx::FeeName(i), node.Values[i], i, node);
  return rows;
}

bool TGCFXProject::CheckConfig() {
  QFile file(unpackFolder_ + QStringLiteral("Config"));
  if (unpackFolder_.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  gcfx::Config config;
  try {
    config = gcfx::ReadConfig(bytes);
  } catch (const gcfx::StreamError&) {
    // A damaged file and a format this program cannot read both end the read without a box.
    return false;
  }
  if (!config.FieldsRead) return true;
  formatVersion_ = config.FormatVersion;
  projectType_ = config.ProjectType;
  fileVersion_ = rtl::FloatToStr(config.FileVersion);
  if (config.FileVersion < 3.01) {
    ShowMessageBox(QStringLiteral("当前导入工程文件版本过低，请用最新版【清单计价】软件打开工程保存成高版本后再导入。"), 4);
    return false;
  }
  // The passwords' stored form is not ours to keep: the copy carries them blank.
  gcfx::Config stored = config;
  stored.PassWord.clear();
  stored.EditPassWord.clear();
  context_.FileTexts << TFileText{kSysProType, QString(), gcfx::WriteConfig(stored)};
  TStagedRow row(QStringLiteral("GCFX_ProjectFile"));
  row.Set(QStringLiteral("IsDel"), 2)
      .Set(QStringLiteral("GUIDA"), kSysProType)
      .Set(QStringLiteral("GUIDB"), QString())
      .Set(QStringLiteral("GUIDE"), OwnerKey())
      .Set(QStringLiteral("GCFX_ProjectType"), projectType_)
      .Set(QStringLiteral("GCFX_GcFileVersion"), formatVersion_)
      .Set(QStringLiteral("GCFX_ProjectVersion"), fileVersion_);
  pendingRows_.Stage(int(pendingRows_.Size()) + 1, {row});
  return true;
}

namespace {

std::unique_ptr<TBaseGridInfo> MakeGridLoader(int gridKind, TZxgcNode& node, TImportContext& context) {
  switch (gridKind) {
    case 0:
    case 1:
      return std::make_unique<TProXMXX>(gridKind, node, context);
    case 2:
      return std::make_unique<TProJSCX>(gridKind, node, context);
    case 4:
      return std::make_unique<TProBJZB>(gridKind, node, context);
    case 15:
      return std::make_unique<TDX_GCXX>(gridKind, node, context);
    case 20:
      return std::make_unique<TDW_GCXX>(gridKind, node, context);
    case 29:
      return std::make_unique<TDW_GCZJHZ>(gridKind, node, context);
    case 22:
      return std::make_unique<TFBFXClass>(gridKind, node, context);
    case 23:
      return std::make_unique<TDWCSXMClass>(gridKind, node, context);
    case 24:
      return std::make_unique<TQTXMClass>(gridKind, node, context);
    case 26:
      return std::make_unique<TGLJClass>(gridKind, node, context);
    case 33:
      return std::make_unique<TCBR_JGZSClass>(gridKind, node, context);
    default:
      return nullptr;
  }
}

}  // namespace

void TGCFXProject::StageGridLoaders(TZxgcNode& node) {
  if (node.Leve == 3 && context_.ModCount != nullptr) context_.ModCount->ReadDwgcModCount(node.GUIDA);
  for (int gridKind : NodeGridKinds(node.Leve, false)) {
    std::unique_ptr<TBaseGridInfo> loader = MakeGridLoader(gridKind, node, context_);
    loader->LoadGrid();
    loader->ReleaseColumns();
    TProgressScope::Step();
    if (gridKind == 4) {
      projectTotal_ = static_cast<TProBJZB*>(loader.get())->GridTotal();
      if (projectTotal_ == 0) projectTotal_ = rtl::StrToFloatDef(node.Values[85], 0);
      node.Total = projectTotal_;
    }
    loaders_.push_back(std::move(loader));
  }
}

void TGCFXProject::WriteStagedRows(TRowWriter& writer) {
  QHash<QPair<QString, QString>, QByteArray> texts;
  for (const TFileText& text : std::as_const(context_.FileTexts)) texts.insert({text.GUIDA, text.GUIDB}, text.Text);
  // A stored member's bytes go with its GCFX_ProjectFile row.
  const auto write = [&](const TStagedRows& rows) {
    const bool storesMembers = std::any_of(rows.cbegin(), rows.cend(), [](const TStagedRow& row) {
      return row.Table == QLatin1String("GCFX_ProjectFile");
    });
    if (!storesMembers) {
      writer.Insert(rows);
      return;
    }
    TStagedRows withTexts = rows;
    for (TStagedRow& row : withTexts) {
      if (row.Table != QLatin1String("GCFX_ProjectFile")) continue;
      const auto found = texts.constFind({row.Value(QStringLiteral("GUIDA")).toString(), row.Value(QStringLiteral("GUIDB")).toString()});
      if (found != texts.constEnd()) row.Set(QStringLiteral("GCFX_Text"), *found);
    }
    writer.Insert(withTexts);
  };
  for (int key : pendingRows_.Keys()) write(pendingRows_.RowsOf(key));
  pendingRows_.Clear();
  TProgressScope::Step();
  for (const TStagedRows& rows : std::as_const(nodeRows_)) write(rows);
  nodeRows_.clear();
  TProgressScope::Step();
  for (const std::unique_ptr<TBaseGridInfo>& loader : loaders_) {
    for (int key : loader->RowStatements().Keys()) write(loader->TakeRows(key));
    for (int key : loader->HeadStatements().Keys()) write(loader->HeadStatements().RowsOf(key));
  }
  loaders_.clear();
  TProgressScope::Step();
}

bool TGCFXProject::LoadInfo() {
  LogRunTime(QStringLiteral("----开始读取Gcfx数据----"));
  bool owner = false;
  BeginProjectTransaction(owner);
  qint64 written = 0;
  try {
    // The counter is made with the owner key: for a contract bill that is the bill's key.
    THTTbDataModCount modCount(OwnerKey(), true);
    context_.ModCount = &modCount;
    struct ResetCounter {
      TImportContext& context;
      ~ResetCounter() { context.ModCount = nullptr; }
    } resetCounter{context_};
    if (!PurgeDeletedRows(false)) throw std::runtime_error("staged rows of an earlier import could not be removed");
    TProgressScope::Step();
    RollUpLevel(3);
    TProgressScope::Step();
    if (TZxgcNode* project = ProjectNode()) RollUpTree(*project);
    TProgressScope::Step();
    for (const QString& id : std::as_const(nodeIds_)) {
      TZxgcNode* node = Node(id.toInt());
      if (node == nullptr) continue;
      nodeRows_ << NodeTreeRows(*node);
      StageGridLoaders(*node);
    }
    TRowWriter writer(dmData().ConJS);
    WriteStagedRows(writer);
    written = writer.RowsWritten();
    if (!modCount.SaveModCount(2)) throw std::runtime_error("the modification counters could not be written");
    if (accept_ && !PurgeDeletedRowsExcept(OwnerKey(), ownerKind_, nullptr))
      throw std::runtime_error("the imported rows could not be accepted");
    TProgressScope::Step();
    const bool committed = EndProjectTransaction(owner, 0);
    TProgressScope::Step();
    LogRunTime(QStringLiteral("----读取完毕，数据总行数：") + QString::number(written) + QStringLiteral("----"));
    // Inside a caller's transaction the caller commits; its own end tells it the outcome.
    return committed || !owner;
  } catch (const std::exception& e) {
    pendingRows_.Clear();
    nodeRows_.clear();
    loaders_.clear();
    try {
      EndProjectTransaction(owner, -1);
    } catch (const std::exception&) {
      // The rollback is what matters; its own failure adds nothing the user can act on.
    }
    const QString text = ErrorText(e);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("导入失败！\r错误原因："), text), 3);
    WriteLog(QStringLiteral("导入Gcfx失败，LoadInfo函数"), text);
    return false;
  }
}

int TGCFXProject::ProgressSteps() const {
  if (readMode_ == 1) return singleItems_ + 7 * unitProjects_ + 15;
  if (readMode_ == 2 || readMode_ == 3) return int(nodeIds_.size()) + 2 * unitProjects_ + 1;
  return 0;
}

bool TGCFXProject::ReadProjectMembers() {
  if (!LoadAudit()) return false;
  if (!CheckConfig()) return false;
  if (!LoadGcTree(true)) return false;
  if (const int steps = ProgressSteps(); steps > 0) TProgressScope::Restart(steps);
  TProgressScope::Step();
  if (!LoadSysData(true)) return false;
  TProgressScope::Step();
  return true;
}

bool TGCFXProject::ReadData() {
  readMode_ = 1;
  projectTotal_ = 0;
  TProgressScope progress;
  TFeeCodeListScope feeCodes;
  bool imported = false;
  try {
    if (!ReadProjectMembers() || !CheckGridMembers(false)) return false;
    imported = LoadInfo();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ReadData()读取GCFX文件失败！"), ErrorText(e));
    imported = false;
  }
  if (!imported) projectTotal_ = 0;
  // The user hears once, after the import, that a bill came in only in part.
  if (imported && !context_.DamagedMembers.isEmpty())
    ShowMessageBox(QStringLiteral("读对应文件失败\r") + context_.DamagedMembers.join(QLatin1Char('\r')), 4);
  return imported;
}

bool OpenGCFXFile(const QString& folder, const QString& ownerKey, int ownerKind, bool accept, double& total) {
  total = 0;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    ShowMessageBox(QStringLiteral("文件格式错误。请选择正确的计价文件！"), 3);
    return false;
  }
  TGCFXProject reader;
  reader.SetAccept(accept);
  reader.SetOwnerKind(ownerKind);
  if (ownerKind == 1) reader.SetContractKey(ownerKey);
  if (ownerKind == 2) reader.SetBillKey(ownerKey);
  reader.SetUnpackFolder(folder);
  const bool imported = reader.ReadData();
  total = imported ? reader.ProjectTotal() : 0;
  return imported;
}
