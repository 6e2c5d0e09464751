/*
 * Lays out the shared panels and creates one action per table entry, as a child of the window
 * under its object name. The table is the single source of the commands: Action finds them by that
 * name, and no action is connected to a handler here.
 */
#include "app/shell/uBaseClassB.h"

#include "app/shell/uBasePanels.h"
#include "platform/rtl/Colors.h"

#include <QAction>
#include <QFrame>
#include <QSplitter>

namespace {

// Object names and captions of the commands.
const char* const kActions[][2] = {
    {"actAddRow", "增加行"},        {"actInsertRow", "插入行"},  {"actDelRow", "删除行"},
    {"actDataConfig", "数据项定义"}, {"actRefresh", "刷新"},      {"actExit", "退出"},
    {"actSave", "保存"},            {"actSaveAs", "保存为"},     {"actUnDo", "撤销"},
    {"actDo", "恢复"},              {"actOpen", "重新加载"},     {"actInExcel", "导入Excel文件"},
    {"actOutExcel", "导出为Excel"}, {"actOutFile", "导出合同附件"}, {"actSetGrid", "网格设置"},
    {"actPrint", "打印"},           {"actPrintView", "预览"},    {"actPrintSet", "报表设计"},
    {"actUnOrder", "取消排序"},     {"actFilter", "执行过滤"},   {"actFind", "查找"},
    {"actAdd10", "新增10行"},       {"actAdd100", "新增100行"},  {"actDelAll", "全部删除"},
    {"actIn10", "插入10行"},        {"actIn100", "插入100行"},   {"actSaveMoban", "保存模板"},
    {"actLoadMoban", "加载模板"},   {"actInfo", "增加"},         {"actUnFilter", "取消过滤"},
    {"actEditInfo", "编辑"},
};

}  // namespace

TfmBaseClassB::TfmBaseClassB(QWidget* parent) : TfmBaseForm(parent) {
  setWindowTitle(QStringLiteral("BaseClassB"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  resize(1090, 558);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, rtl::ToQColor(15323064));
  setPalette(pal);
  // Owned through the window base's CreateQuery; no SQL is opened here.
  qryList = CreateQuery(QStringLiteral("qryList"));
  const TBasePanels panels = BuildBasePanels(*this);
  plBaseTop = panels.top;
  plBaseLeft = panels.left;
  splitterBase = panels.splitter;
  plBaseClient = panels.client;
  plBaseB = panels.bottom;
  // The caption goes through UTF-8 because it is Chinese; the object name is plain Latin text and
  // serves as the lookup key.
  for (const auto& [name, caption] : kActions) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
  }
}

QAction* TfmBaseClassB::Action(const QString& name) const {
  // Searches direct children only, so an action of the same name inside a nested panel or child
  // window is not returned by mistake.
  return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}
