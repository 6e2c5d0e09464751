#pragma once
// The boxes of the parties to a contract's works on the notes pages (建设/施工/咨询/监理 单位 and
// their signers), two parties' boxes to a row, each with its caption before it.
#include <array>

class QGridLayout;
class QLineEdit;
class QWidget;

// In the order 建设单位, 建设审核人, 施工单位, 经办人, 咨询单位, 咨询审核人, 监理单位, 监理审核人;
// each box is made (named edtJSDW ... edtJLSHR) and stored through its pointer.
using TPartyBoxSlots = std::array<QLineEdit**, 8>;

// The grid holding the boxes, children of parent; the caller places it and hooks the boxes' edits.
QGridLayout* AddPartyBoxes(QWidget* parent, const TPartyBoxSlots& boxes);
