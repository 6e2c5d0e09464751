#include "app/tools/uDefine.h"

#include "app/tools/uDateText.h"

TVersionInfo VersionInfo;
TSysInfo SysInfo;
TDataColor DataColor;
TRadixFormat RadixFormat;

void TTreeClass::Init() {
  Parent.clear();
  DataID.clear();
  PID = 0;
  Level = 0;
  SonCount = 0;
  SonAll = 0;
  AddType = 0;
  ParSonCount = 0;
  ParSonAll = 0;
  IsNew = true;
}

void ResetTreeClass(TTreeClass& tree) {
  tree.SID = 0;
  tree.PID = 0;
  tree.Level = 0;
  tree.ParID = 0;
  tree.SonCount = 0;
  tree.SonAll = 0;
  tree.ParSonCount = 0;
  tree.ParSonAll = 0;
  tree.Parent.clear();
  tree.DataID.clear();
  tree.TableName.clear();
  tree.IsNew = false;
  tree.AddType = -1;
}

void ClearMsgInfoEvent(TMsgInfoEvent& msg) {
  msg.MsgType = 0;
  msg.MsgValue.clear();
  msg.MsgState = 0;
  msg.MsgHandle = 0;
  msg.MsgHandleA = 0;
  msg.MsgHandleB = 0;
  msg.MsgHandleC = 0;
  msg.MsgHandleD = 0;
  msg.MsgFormType = 0;
  msg.GridView = nullptr;
}

void InitCalcCond(TCalcCond& cond, GModType kind) {
  cond.IsType = kind;
  cond.SumCount = 0;
  cond.InCount = 0;
  cond.RunCount = 0;
  cond.IsProCalc = false;
  cond.UpdateA = NowStamp();
}

void CountCalcSteps(TCalcCond& cond) {
  if (cond.IsProCalc) return;
  const bool all = cond.ProMod.count(proModAll) > 0;
  auto chosen = [&](TGProMod mod) { return all || cond.ProMod.count(mod) > 0; };
  if (chosen(proModHT)) cond.InCount += 4;
  if (chosen(proModJLGL)) cond.InCount += 5;
  if (chosen(proModJDZF)) cond.InCount += 5;
  if (chosen(proModJGJS)) cond.InCount += 14;
  cond.RunCount = cond.InCount != 0 ? cond.SumCount / cond.InCount : 0;
}

void InitSelfData(TSelfData& context) {
  context.SaveState = 1;
  context.Period = 0;
  context.NowPeriod = -1;
  context.IsEnd = 0;
  context.State = 0;
  context.SBBLTag = 0;
  context.SDBLTag = 0;
  context.IsType = 0;
  for (double* figure : {&context.HTGCL, &context.HTMoney, &context.SBL, &context.SBBL, &context.SBMoney, &context.SDL, &context.SDBL, &context.SDMoney, &context.LJL, &context.LJMoney, &context.UpLJL, &context.UpLJMoney, &context.SYL, &context.SYMoney, &context.JSL, &context.RGTCL, &context.RGTCMoney, &context.CLTCL, &context.CLTCMoney, &context.ChaJiaMoney, &context.DE_HTGCL, &context.DE_HTMoney, &context.DE_SBL, &context.DE_SBMoney, &context.DE_SDL, &context.DE_SDMoney, &context.DE_LJL, &context.DE_LJMoney, &context.DE_SYL, &context.DE_SYMoney, &context.DE_JSL, &context.DE_RGTCL, &context.DE_RGTConey, &context.DE_CLTCL, &context.DE_CLTCMoney, &context.DE_ChaJiaMoney, &context.FXNMoney, &context.FXWMoney, &context.YSMoney, &context.JSMoney, &context.ZJMoney, &context.DE_FXNMoney, &context.DE_FXWMoney, &context.DE_YSMoney, &context.DE_JSMoney, &context.DE_ZJMoney})
    *figure = 0;
}

const QStringList ReviewStateNames = {QStringLiteral("未审核"), QStringLiteral("审核中"),
                                      QStringLiteral("已通过")};

const QStringList BillDocumentKindNames = {
    QStringLiteral("设计概算"),   QStringLiteral("施工图预算"),
    QStringLiteral("招标工程量清单"), QStringLiteral("招标控制价"),
    QStringLiteral("招标控制价（不含综合单价分析表）"), QStringLiteral("投标报价"),
    QStringLiteral("竣工结算"),   QStringLiteral("其他")};

const QStringList StatutoryFeeModeNames = {QStringLiteral("按投标人取费证计取"),
                                           QStringLiteral("按招标人给定规费费率计取"),
                                           QStringLiteral("按招标人给定规费金额计取")};

const QStringList BidEvaluationMethodNames = {QStringLiteral("最低价法"),
                                              QStringLiteral("综合评估法")};

const QStringList ContractorServiceFeeModeNames = {
    QStringLiteral("按招标人给定项目的费率方式计取"),
    QStringLiteral("按招标人给定项目的金额方式计取")};

const QStringList ProfessionNames = {
    QStringLiteral("房屋建筑与装饰工程"), QStringLiteral("仿古建筑工程"),
    QStringLiteral("通用安装工程"),       QStringLiteral("市政公用工程"),
    QStringLiteral("园林绿化工程"),       QStringLiteral("构筑物工程"),
    QStringLiteral("城市轨道交通工程"),   QStringLiteral("房屋建筑维修与加固工程"),
    QStringLiteral("爆破工程"),           QStringLiteral("其他工程")};

const QStringList ContractLedgerFieldCaptions = {
    QStringLiteral("台账编码"),     QStringLiteral("台账名称"),   QStringLiteral("签约合同金额"),
    QStringLiteral("预算合同清单"), QStringLiteral("合同计价方式"), QStringLiteral("组价类别"),
    QStringLiteral("摘要内容"),     QStringLiteral("类别"),       QStringLiteral("合同外造价"),
    QStringLiteral("价差合计"),     QStringLiteral("实付金额"),   QStringLiteral("应付金额"),
    QStringLiteral("结算金额"),     QStringLiteral("承包单位"),   QStringLiteral("专业类别"),
    QStringLiteral("发包单位"),     QStringLiteral("联系方式"),   QStringLiteral("编制人"),
    QStringLiteral("编制日期"),     QStringLiteral("原始单据编号"), QStringLiteral("开工日期"),
    QStringLiteral("竣工日期"),     QStringLiteral("工期(日历天)"), QStringLiteral("建筑面积"),
    QStringLiteral("自定义类别"),   QStringLiteral("备注")};

const QStringList VisaLedgerFieldCaptions = {
    QStringLiteral("编码"),       QStringLiteral("名称"),
    QStringLiteral("组价类别"),   QStringLiteral("摘要"),
    QStringLiteral("简要内容"),   QStringLiteral("金额"),
    QStringLiteral("争议金额（金额内未含）"), QStringLiteral("关联合同"),
    QStringLiteral("专业类别"),   QStringLiteral("任务模式"),
    QStringLiteral("任务状态"),   QStringLiteral("差异原因"),
    QStringLiteral("报审进展"),   QStringLiteral("签认状态"),
    QStringLiteral("有效状态"),   QStringLiteral("编制人"),
    QStringLiteral("施工部位"),   QStringLiteral("编制时间"),
    QStringLiteral("原始单据编号"), QStringLiteral("图号"),
    QStringLiteral("自定义类别"), QStringLiteral("备注")};

const QStringList LedgerKindNames = {QStringLiteral("合同台账"), QStringLiteral("签证台账"),
                                     QStringLiteral("自定义台账")};

const QStringList CostComponentNames = {QStringLiteral("人工费"), QStringLiteral("定额人工费"),
                                        QStringLiteral("材料费"), QStringLiteral("机械费"),
                                        QStringLiteral("综合费")};

const QStringList CJZBillTables = {
    QStringLiteral("CJZTree"),          QStringLiteral("CJZXMXX"),
    QStringLiteral("CJZGCZJHZ"),        QStringLiteral("CJZPS"),
    QStringLiteral("CJZJSCX"),          QStringLiteral("CJZJSCXMX"),
    QStringLiteral("CJZDXGCXX"),        QStringLiteral("CJZDXGCTZ"),
    QStringLiteral("CJZDXGCGK"),        QStringLiteral("CJZDXGCZJHZ"),
    QStringLiteral("CJZDWGCXX"),        QStringLiteral("CJZDWGCZJHZ"),
    QStringLiteral("CJZDWFBFX"),        QStringLiteral("CJZDWZJCSXM"),
    QStringLiteral("CJZDWDJCSXM"),      QStringLiteral("CJZDWPS"),
    QStringLiteral("CJZDWPSA"),         QStringLiteral("CJZDWGFSJQD"),
    QStringLiteral("CJZDWGLJHZ"),       QStringLiteral("CJZDWQTXM_ZLJE"),
    QStringLiteral("CJZDWQTXM_ZGJ"),    QStringLiteral("CJZDWQTXM_JRG"),
    QStringLiteral("CJZDWQTXM_ZCBFWF"), QStringLiteral("CJZDWQTXM_GCZGJ"),
    QStringLiteral("CJZDWQTXM_QZSP"),   QStringLiteral("CJZDWQTXM_QT"),
    QStringLiteral("CJZDWFBRTGCLJSB"),  QStringLiteral("CJZDWZZXXCE"),
    QStringLiteral("CJZDWJGZSCE"),      QStringLiteral("CJZBJZB")};

// "QZZJ_EditHTQD_CSXM" stands twice: callers walk the list by position.
const QStringList VisaBillEditTables = {
    QStringLiteral("QZZJ_EditHTQD_Tree"), QStringLiteral("QZZJ_EditHTQD_FBFX"),
    QStringLiteral("QZZJ_EditHTQD_FBFXMX"), QStringLiteral("QZZJ_EditHTQD_CSXM"),
    QStringLiteral("QZZJ_EditHTQD_CSXMMX"), QStringLiteral("QZZJ_EditHTQD_CSXM"),
    QStringLiteral("QZZJ_EditHTQD_GLJ"), QStringLiteral("QZZJ_EditHTQD_QTXM"),
    QStringLiteral("QZZJ_EditHTQD_FYHZ")};
