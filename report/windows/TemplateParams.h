#pragma once
// A template's parameters as the page setup lists them: one JSON object a parameter with the
// members "ParamName", "ParamValue", "ParamRemark", "ParamTypeIndex" (kind 1 to 6), "ParamList" and
// "GroupIndex", written as strings in that order. Templates come from anywhere: a text that is no
// object, or a member of another type, reads as what can be read.
#include <QList>
#include <QString>
#include <QStringList>

class TReportControl;

namespace report {

struct TemplateParam {
  QString name;
  QString group = QStringLiteral("0");
  QString value;
  QString remark;
  QString kind = QStringLiteral("0");
  QString list;  // choices each followed by CR LF, a length, or begin CR LF end
  bool operator==(const TemplateParam&) const = default;
};

// Kinds (the editor's list position + 1).
enum TemplateParamKind { kParamChoice = 1, kParamText, kParamNumber, kParamEditableChoice, kParamGroupName, kParamMultiChoice };

// Numbers or numeric texts for the kind and the group, a missing kind or group "0"; texts as they
// are stored.
TemplateParam ReadTemplateParam(const QString& json);
// Compact, every member a string.
QString WriteTemplateParam(const TemplateParam& param);

// The three parameters that stand for fields of the template.
bool IsMirroredParam(const QString& name);
// The value the list shows: the field's for a mirrored name, else the stored one.
QString ShownParamValue(const TemplateParam& param, const TReportControl& control);
// The field of a mirrored name from the value (nothing for other names).
void ApplyMirroredParam(TReportControl& control, const TemplateParam& param);

}  // namespace report
