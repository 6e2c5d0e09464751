/*
 * Converts a template's parameters between JSON text and TemplateParam, and ties three of them,
 * recognised by name, to fields of the report control. For those three the control's field takes
 * precedence over the stored text when shown, and ApplyMirroredParam carries a value the other
 * way.
 */
#include "report/windows/TemplateParams.h"

#include <nlohmann/json.hpp>

#include "report/engine/ReportControl.h"

namespace report {

namespace {

using ordered_json = nlohmann::ordered_json;

const QString kOnePage = QStringLiteral("清单分页打印");
const QString kAddXh = QStringLiteral("编码前加序号");
const QString kPrintRange = QStringLiteral("打印范围");
// The order is part of the mapping: list position + 1 is FFbfxPrint, so "仅打印评审项" is 2, and
// reordering would change the meaning of existing values.
const QStringList kRanges = {QStringLiteral("打印全部"), QStringLiteral("仅打印评审项"), QStringLiteral("仅打印非评审项")};

// The default covers an absent member; one that is null, a bool, an array or an object gives an
// empty text instead.
QString TextOf(const ordered_json& j, const char* key, const QString& missing = {}) {
  const auto it = j.find(key);
  if (it == j.end()) return missing;
  if (it->is_string()) return QString::fromStdString(it->get_ref<const std::string&>());
  if (it->is_number_integer()) return QString::number(it->get<long long>());
  if (it->is_number_unsigned()) return QString::number(it->get<unsigned long long>());
  if (it->is_number_float()) return QString::number(it->get<double>(), 'g', 17);
  return {};
}

}  // namespace

TemplateParam ReadTemplateParam(const QString& json) {
  TemplateParam param;
  // With exceptions off, broken text parses to a discarded value, which is no object, so the
  // defaults are returned.
  const ordered_json j = ordered_json::parse(json.toStdString(), nullptr, false);
  if (!j.is_object()) return param;
  param.name = TextOf(j, "ParamName");
  param.value = TextOf(j, "ParamValue");
  param.remark = TextOf(j, "ParamRemark");
  param.kind = TextOf(j, "ParamTypeIndex", QStringLiteral("0"));
  param.list = TextOf(j, "ParamList");
  param.group = TextOf(j, "GroupIndex", QStringLiteral("0"));
  return param;
}

QString WriteTemplateParam(const TemplateParam& p) {
  ordered_json j;
  j["ParamName"] = p.name.toStdString();
  j["ParamValue"] = p.value.toStdString();
  j["ParamRemark"] = p.remark.toStdString();
  j["ParamTypeIndex"] = p.kind.toStdString();
  j["ParamList"] = p.list.toStdString();
  j["GroupIndex"] = p.group.toStdString();
  // Bytes that are no valid UTF-8 are replaced; the default handler would throw.
  return QString::fromStdString(j.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

bool IsMirroredParam(const QString& name) { return name == kOnePage || name == kAddXh || name == kPrintRange; }

QString ShownParamValue(const TemplateParam& param, const TReportControl& control) {
  if (param.name == kOnePage) return control.FOnePagePrint ? QStringLiteral("分页") : QStringLiteral("不分页");
  if (param.name == kAddXh) return control.FAddXh ? QStringLiteral("加序号") : QStringLiteral("不加序号");
  // A field outside 1 to 3 falls through to the stored text.
  if (param.name == kPrintRange && control.FFbfxPrint >= 1 && control.FFbfxPrint <= 3)
    return kRanges[control.FFbfxPrint - 1];
  return param.value;
}

void ApplyMirroredParam(TReportControl& control, const TemplateParam& param) {
  if (param.name == kOnePage)
    control.FOnePagePrint = param.value == QStringLiteral("分页");
  else if (param.name == kAddXh)
    control.FAddXh = param.value == QStringLiteral("加序号");
  else if (param.name == kPrintRange)
    control.FFbfxPrint = int(kRanges.indexOf(param.value)) + 1;  // 0 for any other value
}

}  // namespace report
