#pragma once
// Window messages of the main program: their numbers, and the routines that send them. A payload
// goes as a pointer to a private copy of a TMsgInfoEvent in LParam and is valid only while the
// synchronous send lasts, so payloads are never posted.
#include "app/tools/uDefine.h"
#include "platform/sys/WindowMessages.h"

inline constexpr quint32 WM_SHOWBUSY = 1123;
inline constexpr quint32 WM_MSGINFO = 1126;
inline constexpr quint32 WM_SHOWLOADPROGRESS = 1130;
inline constexpr quint32 WM_MAINPROGRESS = 1131;
inline constexpr quint32 WM_MAINENABLE = 1134;
inline constexpr quint32 WM_LOADPROGRESS = 1137;
inline constexpr quint32 WM_REPORTREFRESH = 1146;
inline constexpr quint32 WM_MAINSAVE = 1150;
inline constexpr quint32 WM_SAVEPENDING = 1924;
inline constexpr quint32 WM_BASEFORM1925 = 1925;
inline constexpr quint32 WM_REPAINTFORM = 1926;
inline constexpr quint32 WM_GRIDMENU = 1927;

inline constexpr quint32 WM_CMD_AddRows = 2024;
inline constexpr quint32 WM_CMD_InsertRows = 2028;
inline constexpr quint32 WM_CMD_DelRows = 2032;
inline constexpr quint32 WM_CMD_Filter = 2033;
inline constexpr quint32 WM_CMD_UnFilter = 2034;
inline constexpr quint32 WM_CMD_SetGrid = 2035;
inline constexpr quint32 WM_CMD_OutExcelAll = 2036;
inline constexpr quint32 WM_CMD_OutExecelOne = 2037;
inline constexpr quint32 WM_CMD_AddInfo = 2038;
inline constexpr quint32 WM_CMD_EditInfo = 2039;
inline constexpr quint32 WM_CMD_AddTZLB = 2040;
inline constexpr quint32 WM_CMD_EditTZLB = 2041;
inline constexpr quint32 WM_CMD_DelTZLB = 2042;
inline constexpr quint32 WM_CMD_ExportSS = 2043;
inline constexpr quint32 WM_CMD_ExportSD = 2044;
inline constexpr quint32 WM_CMD_ImportSD = 2045;
inline constexpr quint32 WM_CMD_ImportSS = 2046;
inline constexpr quint32 WM_CMD_SelQZ = 2047;
inline constexpr quint32 WM_CMD_TCList = 2048;
inline constexpr quint32 WM_CMD_SetJieD = 2049;
inline constexpr quint32 WM_CMD_SetRGFTC = 2050;
inline constexpr quint32 WM_CMD_ImportJieDGCL = 2051;
inline constexpr quint32 WM_CMD_RGFTC_BL = 2052;
inline constexpr quint32 WM_CMD_SelCLTC = 2053;
inline constexpr quint32 WM_CMD_JGJSSelQZ = 2057;
inline constexpr quint32 WM_CMD_DelInfo = 2058;
inline constexpr quint32 WM_CMD_SelGCL = 2060;
inline constexpr quint32 WM_CMD_SetFXXS = 2061;
inline constexpr quint32 WM_CMD_SetTCJieD = 2062;
inline constexpr quint32 WM_CMD_RGTCSetFW = 2063;
inline constexpr quint32 WM_CMD_RGTCSetXS = 2064;
inline constexpr quint32 WM_CMD_CLTCJZDJ = 2065;
inline constexpr quint32 WM_CMD_CLTCCGDJ = 2066;
inline constexpr quint32 WM_CMD_CLTCSetXS = 2067;
inline constexpr quint32 WM_CMD_ImportJieSGCL = 2068;
inline constexpr quint32 WM_CMD_ImportJieSPrice = 2069;
inline constexpr quint32 WM_CMD_JGJSCLTCInGCL = 2070;
inline constexpr quint32 WM_CMD_JGJSInJJDJ = 2071;
inline constexpr quint32 WM_CMD_JGJSInCGDJ = 2072;
inline constexpr quint32 WM_CMD_JGJS_CLTC_FXXS = 2073;
inline constexpr quint32 WM_LEDGERAPPLIED = 2074;
inline constexpr quint32 WM_LEDGERROWAPPLIED = 2075;
inline constexpr quint32 WM_CONTRACTAMOUNT0 = 2076;
inline constexpr quint32 WM_CONTRACTAMOUNT1 = 2077;
inline constexpr quint32 WM_CONTRACTAMOUNT2 = 2078;
inline constexpr quint32 WM_SAVEANNEXSTATES = 2080;
inline constexpr quint32 WM_CMD_ImportDir = 2082;
inline constexpr quint32 WM_CMD_ExportDir = 2083;
inline constexpr quint32 WM_CONTRACTSCHOSEN_JDZF = 2084;
inline constexpr quint32 WM_CONTRACTSCHOSEN_JGJS = 2085;
inline constexpr quint32 WM_CONTRACTSCHOSEN_JLGL = 2086;
inline constexpr quint32 WM_EXCHANGEBILL_JGJS = 2087;
inline constexpr quint32 WM_EXCHANGEBILL_HT = 2089;
inline constexpr quint32 WM_EXCHANGETASK = 2090;
inline constexpr quint32 WM_TASKLISTCHANGED = 2092;
inline constexpr quint32 WM_ANNEXOWNER = 2093;
inline constexpr quint32 WM_CMD_FJReload = 2094;
inline constexpr quint32 WM_ISHOW = 6074;
// The pricing-file quantity wizard matches its bills again by the rule it shows chosen.
inline constexpr quint32 WM_REMATCHQUANTITIES = 1345;
inline constexpr quint32 WM_WORKERFEEDBACK = 11023;
inline constexpr quint32 WM_RUNUPDATER = 11024;

// MsgType values of WM_MSGINFO.
inline constexpr int MSG_FILTERCHANGED = 2;
inline constexpr int MSG_PROJECTCHANGED = 1125;
inline constexpr int MSG_SAVEMODULEDATA = 1129;
inline constexpr int MSG_CONTRACTSCHANGED = 1133;
inline constexpr int MSG_REROUNDED = 1141;
inline constexpr int MSG_DATESREWRITTEN = 1142;
inline constexpr int MSG_CONTRACTDELETED = 1143;
inline constexpr int MSG_STOREVIEWSTATE = 1144;
inline constexpr int MSG_ADJUSTFEEREBUILT = 1145;
inline constexpr int MSG_MEASURERECALCULATED = 1147;
inline constexpr int MSG_MODULESRECALCULATED = 1149;
inline constexpr int MSG_SHOWNAGAIN = 2081;

// Sends a copy of the event synchronously (WParam 0, LParam the copy). A handle of 0 sends
// nothing. Returns 0.
int SendMsgInfo(sys::WindowHandle handle, quint32 message, const TMsgInfoEvent& event);
// Synchronous send with WParam and LParam 0; a handle of 0 sends nothing. Returns 0.
int SendMsg(sys::WindowHandle handle, quint32 message);
// The receiver's side: a copy of the event behind LParam (a cleared record for LParam 0).
TMsgInfoEvent MsgInfoFromLParam(sys::LParam lParam);
