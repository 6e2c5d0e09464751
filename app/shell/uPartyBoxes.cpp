/*
 * Builds the captioned edit boxes from one table whose order must match TPartyBoxSlots, since
 * entry i is stored through boxes[i]. The slot pointers must not be null.
 */
#include "app/shell/uPartyBoxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QGridLayout* AddPartyBoxes(QWidget* parent, const TPartyBoxSlots& boxes) {
  static const struct {
    const char* name;
    const char* label;
  } kBoxes[] = {{"edtJSDW", "建设单位"}, {"edtJSSHR", "建设审核人"}, {"edtSGDW", "施工单位"},
                {"edtSGJBR", "经 办 人"}, {"edtZXDW", "咨询单位"}, {"edtZXSHR", "咨询审核人"},
                {"edtJLDW", "监理单位"}, {"edtJLSHR", "监理审核人"}};
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  for (int i = 0; i < int(boxes.size()); ++i) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(kBoxes[i].name));
    edit->setMaxLength(200);
    // Two pairs to a row: i = 5 gives row 2, caption in column 2, box in column 3.
    grid->addWidget(new QLabel(QString::fromUtf8(kBoxes[i].label) + QStringLiteral("："), parent), i / 2, (i % 2) * 2);
    grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    *boxes[i] = edit;
  }
  return grid;
}
