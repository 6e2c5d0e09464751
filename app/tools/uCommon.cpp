#include "app/tools/uCommon.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <cmath>
#include <mutex>
#include <utility>

#include "app/tools/uDateText.h"
#include "app/tools/uDefine.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "platform/db/Connection.h"
#include "platform/rtl/Dates.h"
#include "platform/rtl/Numbers.h"
#include "platform/sys/Process.h"

void DebugOutput(const QString& text) {
  qDebug().noquote() << QStringLiteral(">>>>>    ") + text + QStringLiteral("    ");
}

void LogRunTime(const QString& text) {
  DebugOutput(QStringLiteral("RunTime：") + text + QStringLiteral(" >>>>> ") + NowText() +
              QStringLiteral("    "));
}

namespace {

bool IsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

bool IsText(const QVariant& value) {
  return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray ||
         value.typeId() == QMetaType::QChar;
}

}  // namespace

int VarToIntDef(const QVariant& value) {
  if (IsNull(value)) return 0;
  if (IsText(value)) return rtl::StrToIntDef(value.toString().trimmed(), 0);
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::fabs(d) > 2147483647.0) return 0;
    return int(std::nearbyint(d));
  }
  bool ok = false;
  const int result = value.toInt(&ok);
  return ok ? result : 0;
}

double VarToFloatSafe(const QVariant& value) {
  if (IsNull(value)) return 0;
  if (IsText(value)) {
    double result = 0;
    return rtl::TryStrToFloat(value.toString(), result) ? result : 0;
  }
  bool ok = false;
  const double result = value.toDouble(&ok);
  return ok && std::isfinite(result) ? result : 0;
}

QString VarToFloatText(const QVariant& value) { return rtl::FloatToStr(VarToFloatSafe(value)); }

QString VarToStrSafe(const QVariant& value) {
  if (IsNull(value)) return QString();
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return rtl::FloatToStr(value.toDouble());
    case QMetaType::QDate:
      return rtl::FormatDateTime(SysInfo.Formate.ShortDateFormat, value.toDate());
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      QString text = rtl::FormatDateTime(SysInfo.Formate.ShortDateFormat, dt.date());
      if (dt.time() != QTime(0, 0))
        text += QLatin1Char(' ') + rtl::FormatDateTime(SysInfo.Formate.LongTimeFormat, dt);
      return text;
    }
    default:
      return value.toString();
  }
}

QString BuildColumnList(const QStringList& columns, const QString& prefix,
                        const QStringList& excluded, const ColumnMapper& mapper) {
  QString lead = prefix.trimmed();
  if (!lead.isEmpty() && !lead.contains(QLatin1Char('.'))) lead += QLatin1Char('.');
  QStringList items;
  for (const QString& column : columns) {
    if (mapper && IsInStringArray(column, excluded)) {
      const QString item = mapper(column);
      if (!item.isEmpty()) items << item;
    } else {
      items << lead + column;
    }
  }
  return items.join(QLatin1Char(','));
}

void BuildTableColumnList(db::Connection& connection, const QString& table, const QString& prefix,
                          const QStringList& excluded, QString& list, const ColumnMapper& mapper) {
  list = BuildColumnList(connection.ColumnNames(table), prefix, excluded, mapper);
}

bool ShowHelpTopic(const QString& helpFile, const QString& /*topic*/) {
  if (helpFile.isEmpty() || !QFileInfo(helpFile).isFile()) {
    ShowMessageBox(QStringLiteral("帮助文件不存在"), 4);
    return false;
  }
  const sys::Status opened = sys::OpenWithDefaultProgram(helpFile);
  if (!opened.Ok()) {
    WriteLog(QStringLiteral("ShowHelpTopic"), helpFile + QStringLiteral(": ") + opened.Error());
    return false;
  }
  return true;
}

namespace {

std::mutex gChoiceHookLock;
TCopyOrReplaceHook gCopyOrReplaceHook;
TChoiceBoxHook gChoiceBoxHook;

// "关闭" of the copy-or-replace window: the caller stops.
constexpr int kCopyOrReplaceStop = 3;

template <class Hook>
Hook CurrentHook(const Hook& hook) {
  std::lock_guard lock(gChoiceHookLock);
  return hook;
}

}  // namespace

TCopyOrReplaceHook SetCopyOrReplaceHook(TCopyOrReplaceHook hook) {
  std::lock_guard lock(gChoiceHookLock);
  return std::exchange(gCopyOrReplaceHook, std::move(hook));
}

int AskCopyOrReplace(const QString& text, int page) {
  const TCopyOrReplaceHook hook = CurrentHook(gCopyOrReplaceHook);
  if (hook) return hook(text, page);
  WriteLog(QStringLiteral("AskCopyOrReplace"), text);
  return kCopyOrReplaceStop;
}

TChoiceBoxHook SetChoiceBoxHook(TChoiceBoxHook hook) {
  std::lock_guard lock(gChoiceHookLock);
  return std::exchange(gChoiceBoxHook, std::move(hook));
}

int AskDeleteOrKeep(const QString& format, std::initializer_list<rtl::FormatArg> arguments) {
  constexpr int kCancel = 2;
  const QString text = rtl::Format(format, arguments);
  const TChoiceBoxHook hook = CurrentHook(gChoiceBoxHook);
  if (!hook) {
    WriteLog(QStringLiteral("AskDeleteOrKeep"), text);
    return kCancel;
  }
  const int button = hook(QStringLiteral("提示"), text,
                          {QStringLiteral("删除"), QStringLiteral("保留"), QStringLiteral("取消")});
  return button == 0 || button == 1 ? button : kCancel;
}
