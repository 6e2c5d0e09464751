// The parameter texts of report templates (stored in templates from anywhere, and borrowed by the
// page setup): each is read into a row, written again and read back to the same row.
#include <QString>

#include "report/windows/TemplateParams.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

int FuzzTemplateParams(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const report::TemplateParam row = report::ReadTemplateParam(text);
  const QString written = report::WriteTemplateParam(row);
  Require(report::ReadTemplateParam(written) == row, "a written parameter reads back the same");
  return 0;
}

void SeedTemplateParams(const QString& folder) {
  report::TemplateParam p;
  p.name = QStringLiteral("打印范围");
  p.value = QStringLiteral("仅打印评审项");
  p.remark = QStringLiteral("分部分项工程量清单计价表\"打印\"设置");
  p.kind = QStringLiteral("1");
  p.list = QStringLiteral("打印全部\r\n仅打印评审项\r\n仅打印非评审项\r\n");
  p.group = QStringLiteral("0");
  WriteSeed(folder, QStringLiteral("choice.json"), report::WriteTemplateParam(p).toUtf8());
  WriteSeed(folder, QStringLiteral("numbers.json"),
            QByteArray(R"({"ParamName":"层数","ParamValue":3,"ParamTypeIndex":3,"ParamList":"1\r\n10","GroupIndex":2})"));
  WriteSeed(folder, QStringLiteral("other-types.json"),
            QByteArray(R"({"ParamName":["a"],"ParamValue":{"b":null},"ParamTypeIndex":1.5,"GroupIndex":true})"));
  WriteSeed(folder, QStringLiteral("no-object.json"), QByteArray(R"(["ParamName","x"])"));
}

}  // namespace fuzz
