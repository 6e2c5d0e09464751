#pragma once
// Records, enumerations and constant lists that the modules hand to each other.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <set>

#include "platform/db/Field.h"
#include "platform/db/UpgradeScript.h"

class QObject;
namespace db {
class DataSet;
}

using TDateTime = double;

// Context of one data sheet and of the fee-formula evaluator. Copied by value.
struct TSelfData {
  QString NavBarTreeGUIDA;
  QString NavBarTreeGUIDB;
  QString TreeGUIDA;
  QString TreeGUIDB;
  QString TreeGUIDC;
  QString Old_NavBarTreeGUIDA;
  QString Old_NavBarTreeGUIDB;
  QString Old_TreeGUIDA;
  QString Old_TreeGUIDB;
  QString Old_TreeGUIDC;
  int SaveState = 1;
  int FXWTag = 0;
  QString JDGUID;
  QString QSGUID;
  int Period = 0;
  int IsEnd = 0;
  int NowPeriod = -1;
  QString JGGUID;
  QString HTGUID;
  QString CJZGUID;
  int NowActivePage = 0;
  int UpActivePage = 0;
  QString Parent;
  QString DataID;
  int Level = 0;
  QString UpdateA;
  QString UpdateB;
  int State = 0;
  int IsType = 0;
  QString GUID;
  double HTGCL = 0;
  double HTMoney = 0;
  double SBL = 0;
  double SBBL = 0;
  double SBMoney = 0;
  double SDL = 0;
  double SDBL = 0;
  double SDMoney = 0;
  int SBBLTag = 0;
  double LJL = 0;
  double LJMoney = 0;
  double UpLJL = 0;
  double UpLJMoney = 0;
  int SDBLTag = 0;
  double SYL = 0;
  double SYMoney = 0;
  double JSL = 0;
  double RGTCL = 0;
  double RGTCMoney = 0;
  double CLTCL = 0;
  double CLTCMoney = 0;
  double ChaJiaMoney = 0;
  double DE_HTGCL = 0;
  double DE_HTMoney = 0;
  double DE_SBL = 0;
  double DE_SBMoney = 0;
  double DE_SDL = 0;
  double DE_SDMoney = 0;
  double DE_LJL = 0;
  double DE_LJMoney = 0;
  double DE_SYL = 0;
  double DE_SYMoney = 0;
  double DE_JSL = 0;
  double DE_RGTCL = 0;
  double DE_RGTConey = 0;  // the labour-adjustment amount of the quota labour share
  double DE_CLTCL = 0;
  double DE_CLTCMoney = 0;
  double DE_ChaJiaMoney = 0;
  double FXNMoney = 0;
  double FXWMoney = 0;
  double YSMoney = 0;
  double JSMoney = 0;
  double ZJMoney = 0;
  double DE_FXNMoney = 0;
  double DE_FXWMoney = 0;
  double DE_YSMoney = 0;
  double DE_JSMoney = 0;
  double DE_ZJMoney = 0;
};

// One context per sheet of a progress-payment period.
struct TJDZFSelfData {
  QString NavbarGUIDA;
  QString NavbarGUIDB;
  TSelfData HTNFBFX;
  TSelfData HTNZJCSXM;
  TSelfData HTNDJCSXM;
  TSelfData HTNAQWMSGF;
  TSelfData HTNQTXM;
  TSelfData HTNGLJHZ;
  TSelfData HTNGLJHZ_JGCLF;
  TSelfData HTNZLJE;
  TSelfData HTNZYGCZJG;
  TSelfData HTNJRG;
  TSelfData HTNZCBFWF;
  TSelfData HTNQZSP;
  TSelfData HTNQT;
  TSelfData HTNFYHZ;
  TSelfData HTW;
  TSelfData RGFTC;
  TSelfData RGFTCQF;
  TSelfData CLFTC;
  TSelfData CLFTCQF;
  TSelfData FYHZ;
};

// One context per sheet of a completion settlement.
struct TJGJSSelfData {
  TSelfData JSQDFBFX;
  TSelfData JSQDZJCSXM;
  TSelfData JSQDZJCSXM_AQWMSG;
  TSelfData JSQDDJCSXM;
  TSelfData JSQDQTXM;
  TSelfData JSQDGLJHZ;
  TSelfData JSQDZLJE;
  TSelfData JSQDZYGCZJG;
  TSelfData JSQDJRG;
  TSelfData JSQDZCBFWF;
  TSelfData JSQDQZSP;
  TSelfData JSQDQT;
  TSelfData JSQDFYHZ;
  TSelfData RGFTC;
  TSelfData RGFTCQF;
  TSelfData CLFTC;
  TSelfData CLFTCQF;
  TSelfData FYHZ;
  TSelfData QZHZ;
  TSelfData SPHZ;
  TSelfData BGHZ;
  TSelfData QTHZ;
};

struct TPageRec {
  QString PageName;
  int PageIndex = 0;
  int ParPageIndex = 0;
  int SonPageIndex = 0;
};

struct TJDZFRec {
  TPageRec HTN;
  TPageRec RGFTC;
  TPageRec CLFTC;
};

struct TJGJSRec {
  TPageRec JSQD;
  TPageRec RGFTC;
  TPageRec CLFTC;
};

// Payload of the window messages between forms and frames. The objects are not owned.
struct TMsgInfoEvent {
  int MsgType = 0;
  QString MsgValue;
  QString MsgValueA;
  QString MsgValueB;
  QString MsgValueC;
  QObject* MsgObject = nullptr;
  TDateTime MsgDateTime = 0;
  int MsgState = 0;
  quint32 MsgHandle = 0;
  quint32 MsgHandleA = 0;
  quint32 MsgHandleB = 0;
  quint32 MsgHandleC = 0;
  quint32 MsgHandleD = 0;
  int MsgFormType = 0;
  QObject* GridView = nullptr;
  int RowCount = 0;
};

// Bookkeeping while tree keys are handed out.
struct TTreeClass {
  int SID = 0;
  int PID = 0;
  QString Parent;
  QString DataID;
  int Level = 0;
  int SonCount = 0;
  int SonAll = 0;
  int AddType = 0;
  int ParID = 0;
  int ParSonCount = 0;
  int ParSonAll = 0;
  bool IsNew = false;
  QString TableName;

  // Start of a key series: SID, ParID and TableName are kept.
  void Init();
};

// The project's number formats: decimal places and the matching display masks.
struct TRadixFormat {
  int GCL = 3;
  int Price = 2;
  int Total = 2;
  int Ratio = 2;
  QString GCLRadix = QStringLiteral("0.###");
  QString PriceRadix = QStringLiteral("0.##");
  QString TotalRadix = QStringLiteral("0.##");
  QString RatioRadix = QStringLiteral("0.##");
};

enum GModType {
  modAll,
  modDERGJP,
  modIsJGCL,
  modSSData,
  modSDData,
  modGCLEnd,
  modJDRGTC,
  modJGRGFTC,
  modJGCLFTC,
  modJGCLCZ,
  modJGGCLEnd,
  modSetQF
};

enum TGProMod { proModAll, proModHT, proModJLGL, proModJDZF, proModJGJS };
using TGProMods = std::set<TGProMod>;

// Control record of one recalculation run.
struct TCalcCond {
  GModType IsType = modAll;
  QString UpdateA;
  int SumCount = 0;
  int InCount = 0;
  int RunCount = 0;
  TGProMods ProMod;
  bool IsProCalc = false;
};

// The fixed part of a file's version information.
struct TFixedFileInfo {
  quint32 FileVersionMS = 0;
  quint32 FileVersionLS = 0;
  quint32 ProductVersionMS = 0;
  quint32 ProductVersionLS = 0;
};

// The program's version and the open project database's version.
struct TVersionInfo {
  QString FExtExeVer;
  QString FExtFileVer;
  TFixedFileInfo FixedInfo;
  QString ProductName;
  QString ProductVersion;
  QString FileVersion;
  QString OriginalFilename;
  QString CommpanyName;
  QString InternalName;
  QString LegalCopyright;
  QString FileDescription;
  QString LegalTrademarks;
  QString Comments;
  QString LocalPort;
  TFixedFileInfo VsFixedFileInfo;
  QString UserDefineValue;
  QString DBFileVersion;
  QString DBVerNo;
  QString DBVer;
  QString DBFileVer;
};

// The conversion settings of the program: every number and date becomes text with these.
struct TFormatSettings {
  QChar DecimalSeparator = QLatin1Char('.');
  QChar DateSeparator = QLatin1Char('/');
  QChar TimeSeparator = QLatin1Char(':');
  QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");
  QString LongDateFormat = QStringLiteral("yyyy-mm-dd");
  QString ShortTimeFormat = QStringLiteral("hh:mm:ss");
  QString LongTimeFormat = QStringLiteral("hh:mm:ss");
};

// Base settings of the open project and the date formats.
struct TSysInfo {
  QString MakeName;
  QString FormatDateStr = QStringLiteral("yyyy-mm-dd");
  QString ShortDateFormat = QStringLiteral("yyyy-mm-dd");
  QChar DateSeparator = QLatin1Char('/');
  TFormatSettings Formate;
  QString ZY;
  QString RWMS;
};

struct TProColor {
  int Background = 0;
  int FontSize = 0;
  QString FontColor;
  QString FontStyle;
};

// Cell colours by row kind; only the backgrounds are used.
struct TDataColor {
  TProColor DLColor;
  TProColor QDColor;
  TProColor DEColor;
  TProColor CLColor;
  TProColor FXColor;
  TProColor SBBLTag;
  TProColor SDBLTag;
};

struct TCheckField {
  QString FieldName;
  bool PassGUIDA = false;
};

// One entry of a module window's save list; the dataset is not owned.
struct TDataList {
  db::DataSet* Query = nullptr;
  QString TableName;
  TCheckField CheckField;
};

// FTableField and FInsertRec, the records of the upgrade scripts: platform/db/UpgradeScript.h.

struct TDataPath {
  QString DataPath;
  QString DataName;
  QString FileName;
};

// Key of the report centre's cache of opened data queries.
enum FReportQueryDicType {
  DicNull,
  DicJDZF_FBFX,
  DicJDZF_DJCS,
  DicJDZF_ZJCS,
  DicJGJS_FBFX,
  DicJGJS_DJCS,
  DicJGJS_ZJCS,
  DicJLGL,
  DicJDZF_D_GCJDHZB
};

// One column of a ledger's field settings.
class TFormatStruc {
 public:
  int Width = 80;
  QString SysName;
  QString SysCption;
  QString UseCption;
  QString FieldName;
  int Banded = 1;
};

// The data of one item of a module navigation bar.
class TNavBarInfo {
 public:
  QString GUIDA;
  QString GUIDB;
  QString Caption;
  int ImgIndex = -1;
  int IsControl = 0;
  int ControlType = 0;
  int ProType = 0;
};

using TDynamicStrArray = QStringList;
// A snapshot of the report system fields: (name, value) in dataset order.
using TReportSysFieldArray = QList<QPair<QString, QString>>;
using TDynamicFieldTypeArray = QList<db::FieldType>;

// The process-wide instances: empty at start, filled at start-up and when a project opens.
extern TVersionInfo VersionInfo;
extern TSysInfo SysInfo;
extern TDataColor DataColor;
extern TRadixFormat RadixFormat;

void ResetTreeClass(TTreeClass& tree);
// MsgValueA..C, MsgObject, MsgDateTime and RowCount are kept.
void ClearMsgInfoEvent(TMsgInfoEvent& msg);
// ProMod is kept.
void InitCalcCond(TCalcCond& cond, GModType kind);
void CountCalcSteps(TCalcCond& cond);
// Fresh states and zero figures; the keys, FXWTag, the page indexes and Level are kept.
void InitSelfData(TSelfData& context);

// Constant text lists.
extern const QStringList ReviewStateNames;
extern const QStringList BillDocumentKindNames;
extern const QStringList StatutoryFeeModeNames;
extern const QStringList BidEvaluationMethodNames;
extern const QStringList ContractorServiceFeeModeNames;
extern const QStringList ProfessionNames;
extern const QStringList ContractLedgerFieldCaptions;
extern const QStringList VisaLedgerFieldCaptions;
extern const QStringList LedgerKindNames;
extern const QStringList CostComponentNames;
extern const QStringList CJZBillTables;
extern const QStringList VisaBillEditTables;
