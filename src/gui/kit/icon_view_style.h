#pragma once

#include <QProxyStyle>

namespace tunevine {

// The icon view's style: an item's check box sits just beside its icon, inside the item,
// as on the desktop the lists come from. Qt's own layout gives the check box a column at
// the item's left edge, where it reads as the box of the neighbouring item.
class TIconViewStyle : public QProxyStyle {
  Q_OBJECT

 public:
  TIconViewStyle();

  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
};

}  // namespace tunevine
