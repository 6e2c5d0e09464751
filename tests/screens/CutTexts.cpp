/*
 * Walks the live widget tree of a window and compares, in pixels, the room each text needs with
 * the room its widget leaves for it. FindCutTexts and OutsideScreen each build a short-lived
 * Finder that writes into their own result list. Walk picks the check by widget class and recurses
 * into the children; the checks work out needed and room and report through Add. Visibility,
 * visible regions and geometry are read as they are at that moment, so the window must be shown
 * and laid out first.
 */
#include "tests/screens/CutTexts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

namespace screens {

namespace {

// The character Qt puts in when it shortens a text. A text that holds it is reported whatever its
// width.
const QChar kEllipsis(0x2026);
// Rows of a view looked at: more do not fit any screen.
constexpr int kMaxRows = 200;

// A widget without an object name is called by its class and its nearest named ancestor, such as
// "QLabel in pnlTop", or by its class alone when no ancestor has a name.
QString NameOf(const QWidget& widget) {
  if (!widget.objectName().isEmpty()) return widget.objectName();
  QString name = QString::fromLatin1(widget.metaObject()->className());
  for (const QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget())
    if (!parent->objectName().isEmpty()) return name + QStringLiteral(" in ") + parent->objectName();
  return name;
}

// An & is dropped and the character after it is taken as it is: "&File" gives "File" and "A && B"
// gives "A & B". An & at the very end has nothing to mark and stays.
QString WithoutMnemonics(const QString& text) {
  QString plain;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

// The size of plain text in lines, as QPainter::drawText lays it out on one line each.
QSize TextSize(const QFontMetrics& metrics, const QString& text) {
  int width = 0;
  const QStringList lines = text.split(u'\n');
  for (const QString& line : lines) width = qMax(width, metrics.horizontalAdvance(line));
  return {width, int(lines.size()) * metrics.height()};
}

// Inside the viewport of a scroll area: what lies outside the viewport is scrolled, not cut.
bool InScrollArea(const QWidget& widget) {
  // The test is for the viewport, not the scroll area itself: a header or scroll bar sitting
  // beside the viewport does not count as scrolled content. The widget itself may be the viewport.
  for (const QWidget* w = &widget; w; w = w->parentWidget())
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w) return true;
  return false;
}

// Holds references to the window and to the caller's list, so both must outlive it. The window's
// name is worked out once and goes into each entry.
class Finder {
 public:
  Finder(QWidget& window, QList<CutText>& found) : window_(window), found_(found) {
    windowName_ = NameOf(window);
  }

  void Add(const QWidget& widget, const QString& kind, const QString& text, int needed, int room) {
    found_.append({windowName_, NameOf(widget), kind, text, needed, room});
  }

  // The text, shown in area of widget, lies partly under another widget or outside its parent.
  void CheckCovered(const QWidget& widget, const QString& kind, const QString& text, const QRect& area) {
    if (InScrollArea(widget)) return;
    // Both regions are in the widget's own coordinates. visibleRegion leaves out what opaque
    // widgets cover and what the ancestors clip, so the difference is the hidden part of the text.
    const QRegion hidden = QRegion(area.intersected(widget.rect())) - widget.visibleRegion();
    if (hidden.isEmpty()) return;
    int pixels = 0;
    // The rectangles of a region do not overlap, so their areas add up without counting a pixel
    // twice.
    for (const QRect& r : hidden) pixels += r.width() * r.height();
    // Up to 4 hidden pixels are let pass. A text 80 wide with a 30 wide strip hidden at one end is
    // reported as needing 80 and having 50; a cover across the full width gives 0, even if it
    // hides just the lower part.
    if (pixels > 4) Add(widget, kind + QStringLiteral(" covered"), text, area.width(), area.width() - hidden.boundingRect().width());
  }

  void CheckWidth(const QWidget& widget, const QString& kind, const QString& text, int needed, int room) {
    // The ellipsis is tested first because a shortened text usually fits its room, so the width
    // alone would not show the cut.
    if (text.contains(kEllipsis)) Add(widget, kind + QStringLiteral(" elided"), text, needed, room);
    else if (needed > room) Add(widget, kind, text, needed, room);
  }

  void Label(const QLabel& label) {
    const QString text = label.text();
    if (text.trimmed().isEmpty()) return;
    QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetrics metrics(label.font());
    int indent = label.indent();
    // A negative indent means QLabel's default: half the width of an "x" when the label has a
    // frame, otherwise none.
    if (indent < 0) indent = label.frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0;
    // The indent lies on the side the text is aligned to.
    if (label.alignment() & Qt::AlignLeft) room.setLeft(room.left() + indent);
    else if (label.alignment() & Qt::AlignRight) room.setRight(room.right() - indent);
    QSize needed;
    // The same choice QLabel makes: under AutoText the text itself decides whether it is laid out
    // as HTML or as plain text.
    const bool rich = label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
      QTextDocument document;
      document.setDefaultFont(label.font());
      // A QTextDocument has a margin of its own by default, which would be added to the needed
      // size.
      document.setDocumentMargin(0);
      document.setHtml(text);
      // With word wrap the width is given and the height follows from it; without wrap idealWidth
      // tells how wide the longest line is. Fractions are rounded up so that a partly used pixel
      // counts.
      if (label.wordWrap()) document.setTextWidth(room.width());
      needed = QSize(int(std::ceil(label.wordWrap() ? document.size().width() : document.idealWidth())),
                     int(std::ceil(document.size().height())));
    } else {
      const int flags = int(label.alignment()) | Qt::TextExpandTabs | (label.wordWrap() ? Qt::TextWordWrap : 0);
      // Without wrap the box is far larger than a label, so the result is the text's natural size;
      // with wrap the lines break at the room's width and a lack of space shows as height.
      needed = metrics.boundingRect(QRect(0, 0, label.wordWrap() ? room.width() : 100000, 100000), flags, text).size();
    }
    const QString shown = rich ? QStringLiteral("(rich text) ") + text.left(60) : text;
    // At most one of these three is reported. The slack of 1 pixel in width and 2 in height
    // absorbs rounding differences in the measured size.
    if (text.contains(kEllipsis)) Add(label, QStringLiteral("label elided"), shown, needed.width(), room.width());
    else if (needed.width() > room.width() + 1) Add(label, QStringLiteral("label"), shown, needed.width(), room.width());
    else if (needed.height() > room.height() + 2)
      Add(label, QStringLiteral("label height"), shown, needed.height(), room.height());
    // Just the rectangle the text takes is tested, so something lying over the empty part of a
    // wide label is not reported. This comes on top of the checks above, so one label can give two
    // entries.
    CheckCovered(label, QStringLiteral("label"), shown,
                 QStyle::alignedRect(label.layoutDirection(), label.alignment(), needed.boundedTo(room.size()), room));
  }

  void Button(QAbstractButton& button) {
    const QString text = WithoutMnemonics(button.text());
    if (text.trimmed().isEmpty()) return;
    const QSize needed = TextSize(QFontMetrics(button.font()), text);
    QStyle* style = button.style();
    QRect room = button.rect();
    if (auto* tool = qobject_cast<QToolButton*>(&button)) {
      // The text of an icon-only button is not drawn, so it cannot be cut.
      if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
      const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
      room.adjust(frame, frame, -frame, -frame);
      if (tool->popupMode() == QToolButton::MenuButtonPopup)
        room.setRight(room.right() - style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool));
      const bool icon = !tool->icon().isNull() && tool->toolButtonStyle() != Qt::ToolButtonTextOnly;
      // The icon takes room beside or above the text, according to the button style, plus a gap of
      // 4 pixels.
      if (icon && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) room.setLeft(room.left() + tool->iconSize().width() + 4);
      if (icon && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) room.setTop(room.top() + tool->iconSize().height() + 4);
    } else {
      QStyleOptionButton option;
      option.initFrom(&button);
      option.text = button.text();
      option.icon = button.icon();
      option.iconSize = button.iconSize();
      // The contents rectangle of a check box or radio button already leaves out the indicator, so
      // nothing more is taken off for those two.
      QStyle::SubElement contents = QStyle::SE_PushButtonContents;
      if (qobject_cast<QCheckBox*>(&button)) contents = QStyle::SE_CheckBoxContents;
      else if (qobject_cast<QRadioButton*>(&button)) contents = QStyle::SE_RadioButtonContents;
      if (auto* push = qobject_cast<QPushButton*>(&button)) {
        if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
        if (push->menu()) option.features |= QStyleOptionButton::HasMenu;
      }
      room = style->subElementRect(contents, &option, &button);
      // For a push button the contents rectangle still includes the icon and the menu arrow, so
      // they are taken off here.
      if (contents == QStyle::SE_PushButtonContents) {
        if (!button.icon().isNull()) room.setLeft(room.left() + button.iconSize().width() + 4);
        if (option.features & QStyleOptionButton::HasMenu)
          room.setRight(room.right() - style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button));
      }
    }
    if (needed.width() > room.width()) Add(button, QStringLiteral("button"), text, needed.width(), room.width());
    else if (needed.height() > room.height() + 2) Add(button, QStringLiteral("button height"), text, needed.height(), room.height());
    CheckCovered(button, QStringLiteral("button"), text, QStyle::alignedRect(button.layoutDirection(), Qt::AlignCenter,
                                                                             needed.boundedTo(room.size()), room));
  }

  void Tabs(const QTabBar& bar) {
    const QFontMetrics metrics(bar.font());
    for (int i = 0; i < bar.count(); ++i) {
      if (!bar.isTabVisible(i)) continue;
      const QString text = WithoutMnemonics(bar.tabText(i));
      if (text.trimmed().isEmpty()) continue;
      const QRect tab = bar.tabRect(i);
      // A tab that reaches past the bar is reported once, by its right edge, and its text is not
      // measured: a tab from 380 to 459 in a bar 400 wide needs 460 and has 400.
      if (!bar.rect().contains(tab)) {
        Add(bar, QStringLiteral("tab out of view"), text, tab.right() + 1, bar.width());
        continue;
      }
      // Tabs on the side run their text along the side.
      const bool upright = bar.shape() == QTabBar::RoundedWest || bar.shape() == QTabBar::RoundedEast ||
                           bar.shape() == QTabBar::TriangularWest || bar.shape() == QTabBar::TriangularEast;
      int room = (upright ? tab.height() : tab.width()) - 4;
      if (!bar.tabIcon(i).isNull()) room -= bar.iconSize().width() + 4;
      CheckWidth(bar, QStringLiteral("tab"), text, TextSize(metrics, text).width(), room);
    }
  }

  void Group(const QGroupBox& group) {
    const QString title = WithoutMnemonics(group.title());
    if (title.trimmed().isEmpty()) return;
    int room = group.width() - 16;
    if (group.isCheckable()) room -= group.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &group) + 4;
    CheckWidth(group, QStringLiteral("group"), title, QFontMetrics(group.font()).horizontalAdvance(title), room);
  }

  void Header(const QHeaderView& header) {
    if (header.orientation() != Qt::Horizontal || !header.model()) return;
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int viewport = header.viewport()->width();
    for (int visual = 0; visual < header.count(); ++visual) {
      // Sections are walked in the order shown, but the model, the hidden flag and the sizes go by
      // logical index, which differs once columns have been moved.
      const int logical = header.logicalIndex(visual);
      if (header.isSectionHidden(logical)) continue;
      const int left = header.sectionViewportPosition(logical);
      const int size = header.sectionSize(logical);
      // Partly shown sections are left out too: in a viewport 300 wide, a section at 260 with a
      // size of 60 ends at 320 and is skipped.
      if (size <= 0 || left < 0 || left + size > viewport) continue;  // scrolled, not cut
      const QString text = header.model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
      if (text.trimmed().isEmpty()) continue;
      QFont font = header.font();
      // A font the model gives for this section replaces the header's, since a bold caption needs
      // more room.
      if (const QVariant own = header.model()->headerData(logical, Qt::Horizontal, Qt::FontRole); own.canConvert<QFont>())
        font = own.value<QFont>();
      int room = size - 2 * margin;
      // The sort mark takes room in the one section that carries it.
      if (header.isSortIndicatorShown() && header.sortIndicatorSection() == logical)
        room -= header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) + margin;
      CheckWidth(header, QStringLiteral("header"), text, TextSize(QFontMetrics(font), text).width(), room);
    }
  }

  void Item(const QAbstractItemView& view, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.trimmed().isEmpty()) return;
    const QRect rect = view.visualRect(index);
    if (rect.left() < 0 || rect.right() >= view.viewport()->width()) return;  // scrolled, not cut
    QFont font = view.font();
    if (const QVariant own = index.data(Qt::FontRole); own.canConvert<QFont>()) font = own.value<QFont>();
    QStyle* style = view.style();
    // The text margin Qt's styled items use on each side: the focus frame's margin plus 1.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    int room = rect.width() - 2 * margin;
    if (!index.data(Qt::DecorationRole).isNull()) {
      const int icon = view.iconSize().isValid() ? view.iconSize().width()
                                                  : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
      // With a cell 120 wide, a margin of 3 and an icon of 16, the room goes from 114 to 92.
      room -= icon + 2 * margin;
    }
    // A valid check state means a box is drawn, whether it is ticked or not.
    if (index.data(Qt::CheckStateRole).isValid())
      room -= style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &view) + 2 * margin;
    CheckWidth(view, QStringLiteral("item"), text, TextSize(QFontMetrics(font), text).width(), room);
  }

  void Tree(const QTreeView& tree) {
    if (!tree.model() || !tree.header()) return;
    // The first column is the leftmost one not hidden, which need not be logical column 0.
    int column = -1;
    for (int visual = 0; visual < tree.header()->count() && column < 0; ++visual)
      if (!tree.header()->isSectionHidden(tree.header()->logicalIndex(visual))) column = tree.header()->logicalIndex(visual);
    if (column < 0) return;
    // Starts at the row at the top edge of the viewport and follows indexBelow, which passes over
    // the children of collapsed nodes, so the limit counts shown rows.
    QModelIndex index = tree.indexAt(QPoint(tree.header()->sectionViewportPosition(column) + 1, 1));
    for (int n = 0; index.isValid() && n < kMaxRows; ++n, index = tree.indexBelow(index)) {
      const QModelIndex cell = index.siblingAtColumn(column);
      if (tree.visualRect(cell).top() >= tree.viewport()->height()) break;
      Item(tree, cell);
    }
  }

  void List(const QListView& list) {
    if (!list.model()) return;
    const QModelIndex root = list.rootIndex();
    for (int row = 0; row < list.model()->rowCount(root) && row < kMaxRows; ++row) {
      const QModelIndex index = list.model()->index(row, list.modelColumn(), root);
      // A row partly inside the viewport is still looked at, since the check concerns its width.
      if (list.isRowHidden(row) || !list.visualRect(index).intersects(list.viewport()->rect())) continue;
      Item(list, index);
    }
  }

  void Window() {
    const QScreen* screen = window_.screen();
    if (!screen) return;
    // The client area: a maximised window's frame is only its title bar, whatever margins Qt
    // last heard of.
    const QRect available = screen->availableGeometry();
    const QRect client = window_.geometry();
    // Width and height are tested apart, so one window can give two entries. The height entry
    // gives the bottom edge, not the height: a window from 30 to 1089 reports 1090.
    if (client.left() < available.left() || client.right() > available.right())
      Add(window_, QStringLiteral("window wider than the screen"), window_.windowTitle(), client.width(), available.width());
    if (client.top() < available.top() || client.bottom() > available.bottom())
      Add(window_, QStringLiteral("window higher than the screen"), window_.windowTitle(), client.bottom() + 1,
          available.height());
  }

  void Walk(QWidget& widget) {
    // Stopping here leaves out the children as well, such as those of a tab page that is not
    // shown.
    if (!widget.isVisible() || widget.visibleRegion().isEmpty()) return;
    if (auto* label = qobject_cast<QLabel*>(&widget)) Label(*label);
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) Button(*button);
    else if (auto* bar = qobject_cast<QTabBar*>(&widget)) Tabs(*bar);
    else if (auto* header = qobject_cast<QHeaderView*>(&widget)) Header(*header);
    else if (auto* tree = qobject_cast<QTreeView*>(&widget)) Tree(*tree);
    else if (auto* list = qobject_cast<QListView*>(&widget)) List(*list);
    // Outside the chain above, which handles the widgets whose own text or items are measured; the
    // group's children are still walked below.
    if (auto* group = qobject_cast<QGroupBox*>(&widget)) Group(*group);
    // Headers are reached here as children of their views. Child windows such as dialogs are left
    // out, since they have a place on the screen and a check of their own.
    for (QObject* child : widget.children())
      if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) Walk(*w);
  }

 private:
  QWidget& window_;
  QList<CutText>& found_;
  QString windowName_;
};

}  // namespace

QString CutText::Describe() const {
  return QStringLiteral("%1 %2 %3: \"%4\" needs %5 px, has %6").arg(window, widget, kind, text).arg(needed).arg(room);
}

QList<CutText> FindCutTexts(QWidget& window) {
  // The list belongs to this function, because the Finder is a temporary that keeps just a
  // reference to it.
  QList<CutText> found;
  Finder(window, found).Walk(window);
  return found;
}

QList<CutText> OutsideScreen(QWidget& window) {
  QList<CutText> found;
  Finder(window, found).Window();
  return found;
}

}  // namespace screens
