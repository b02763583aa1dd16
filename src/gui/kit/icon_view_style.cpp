#include "gui/kit/icon_view_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace tunevine {

namespace {

constexpr int kBoxGap = 2;  // between the check box and the icon

// An item with its check box above its text, beside the icon: the ones this style lays out.
const QStyleOptionViewItem* iconItemWithBox(const QStyleOption* option) {
  const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
  if (item == nullptr || item->decorationPosition != QStyleOptionViewItem::Top ||
      !(item->features & QStyleOptionViewItem::HasCheckIndicator)) {
    return nullptr;
  }
  return item;
}

QStyleOptionViewItem withoutBox(const QStyleOptionViewItem& item) {
  QStyleOptionViewItem plain = item;
  plain.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  return plain;
}

}  // namespace

// Its own instance of the application's style: a proxy takes over the style it wraps.
TIconViewStyle::TIconViewStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QRect TIconViewStyle::subElementRect(SubElement element, const QStyleOption* option,
                                     const QWidget* widget) const {
  const QStyleOptionViewItem* item = iconItemWithBox(option);
  if (item == nullptr) return QProxyStyle::subElementRect(element, option, widget);
  // The icon and the text take the item as if it had no check box...
  const QStyleOptionViewItem plain = withoutBox(*item);
  if (element != SE_ItemViewItemCheckIndicator) {
    return QProxyStyle::subElementRect(element, &plain, widget);
  }
  // ...and the box goes just before the icon, centred on it.
  const QRect icon = QProxyStyle::subElementRect(SE_ItemViewItemDecoration, &plain, widget);
  const QSize box(pixelMetric(PM_IndicatorWidth, option, widget),
                  pixelMetric(PM_IndicatorHeight, option, widget));
  const int left = item->direction == Qt::RightToLeft ? icon.right() + 1 + kBoxGap
                                                      : icon.left() - kBoxGap - box.width();
  return {QPoint(left, icon.center().y() - box.height() / 2), box};
}

void TIconViewStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
  const QStyleOptionViewItem* item =
      element == PE_PanelItemViewItem ? iconItemWithBox(option) : nullptr;
  if (item == nullptr) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // The selection behind the text is placed by the base style itself, which would leave
  // room for a check box column there.
  const QStyleOptionViewItem plain = withoutBox(*item);
  QProxyStyle::drawPrimitive(element, &plain, painter, widget);
}

QSize TIconViewStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const {
  const QStyleOptionViewItem* item = type == CT_ItemViewItem ? iconItemWithBox(option) : nullptr;
  if (item == nullptr) return QProxyStyle::sizeFromContents(type, option, size, widget);
  const QStyleOptionViewItem plain = withoutBox(*item);
  QSize hint = QProxyStyle::sizeFromContents(type, &plain, size, widget);
  // Room for the box on both sides of the centred icon, so it stays inside the item.
  const int box = pixelMetric(PM_IndicatorWidth, option, widget) + kBoxGap;
  hint.setWidth(std::max(hint.width(), item->decorationSize.width() + 2 * box + 4));
  return hint;
}

}  // namespace tunevine
