#pragma once
// What every data-sheet frame shares for its grids: the styles (all in 宋体) and the in-place
// editors the frames give their columns.
#include "platform/widgets/EditorProperties.h"

#include <QColor>
#include <QFont>

struct TFrameStyle {
  QColor background;  // invalid: none
  QColor text;        // invalid: the default
  bool bold = false;
  bool italic = false;
};

struct TFrameStyles {
  QFont font;
  TFrameStyle StyleHeard, StyleIndicator, StyleContentA, StyleContentB, StyleSelected, StyleNormal, StyleContent,
      StyleBack, StyleContentC, StyleContentD, StyleSelectedB, StyleFontNavBarNormal, StyleFontNavBarTypeA,
      StyleSeledctedC, StyleNavbarSelectedB, StyleTaxTag;
};
// The one repository of the styles.
const TFrameStyles& FrameStyles();
// The frames' background.
inline const QColor kFrameBackground{0xDE, 0xE8, 0xF5};

struct TFrameEditors {
  widgets::EditorProperties cxEditRepositoryComboBoxItem, cxEditRepositoryButtonItem, cxEditRepositoryCheckBoxItem,
      cxEditRepositoryDateItem, edtRepBtnCLTCHint, edtRepBtnCLTCHintNull, RepLabelNull, RepTextNull, RepCBBQCZYF,
      RepCBRowType, RepButtonNavbarMain, RepButtonNavbarA, RepButtonNavbarB, repButtonNavbarUp, repButtonNavbarDown,
      repButtonFYHZ_ZFBL, repTextEditFYHZ_ZFBL, repButtonFYHZ_ZFBLB, repLabelCenter, repLabelRight;
};
// The one repository of the editors.
const TFrameEditors& FrameEditors();
