/*
 * Paints the 16 x 16 tool pictures from a table that gives each menu item name a base shape, a
 * badge and a colour. toolIcon looks the name up, draws the base and then the badge over it on a
 * transparent pixmap. All coordinates are fixed for that size, so another size would need the
 * painter scaled. Nothing is cached here: each call with a known name paints again.
 */
#include "gui/app/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace tunevine {

namespace {

// A picture is a base shape with an optional badge in its lower right corner.
enum class TBase { page, folder, disk, play, refresh, rows, box };
enum class TBadge { none, plus, cross, strike, pencil, arrow, copy, check, half, fill };

struct TLook {
  TBase base;
  TBadge badge;
  QColor colour;
};

const QColor kBlue(40, 90, 190), kGreen(46, 139, 87), kRed(190, 40, 40), kGrey(90, 90, 90),
    kAmber(200, 140, 20);

// Built once, on the first call. The keys are views of string literals, which live as long as the
// program, so a key made from a temporary string must not be added.
const std::map<std::string_view, TLook>& looks() {
  static const std::map<std::string_view, TLook> table = {
      {"Newlist1", {TBase::page, TBadge::none, kGrey}},
      {"Open1", {TBase::folder, TBadge::none, kAmber}},
      {"Savelist1", {TBase::disk, TBadge::none, kBlue}},
      {"SaveAslist1", {TBase::disk, TBadge::pencil, kBlue}},
      {"Playmusicfile1", {TBase::play, TBadge::none, kGreen}},
      {"refreshlist1", {TBase::refresh, TBadge::none, kGreen}},
      {"Addmusicfile1", {TBase::page, TBadge::plus, kGreen}},
      {"Addrecursive1", {TBase::folder, TBadge::plus, kGreen}},
      {"Removeselected1", {TBase::rows, TBadge::strike, kBlue}},
      {"Rename1", {TBase::page, TBadge::pencil, kGrey}},
      {"Delete1", {TBase::page, TBadge::cross, kRed}},
      {"Deleteandremove1", {TBase::rows, TBadge::cross, kRed}},
      {"Move1", {TBase::folder, TBadge::arrow, kBlue}},
      {"Copyto1", {TBase::folder, TBadge::copy, kBlue}},
      {"Selectall1", {TBase::rows, TBadge::fill, kBlue}},
      {"Unselectall1", {TBase::rows, TBadge::none, kBlue}},
      {"Contrastselected1", {TBase::rows, TBadge::half, kBlue}},
      {"Removechecked1", {TBase::box, TBadge::strike, kGreen}},
      {"Deletechecked1", {TBase::box, TBadge::cross, kRed}},
      {"Deleteandremovechecked1", {TBase::box, TBadge::strike, kRed}},
      {"Movetochecked1", {TBase::box, TBadge::arrow, kGreen}},
      {"Copyto3", {TBase::box, TBadge::copy, kGreen}},
      {"checkall1", {TBase::box, TBadge::check, kGreen}},
      {"Uncheckall1", {TBase::box, TBadge::none, kGreen}},
      {"Contrastchecked1", {TBase::box, TBadge::half, kGreen}},
      {"Selectedtochecked1", {TBase::rows, TBadge::check, kGreen}},
      {"checkedtoselected1", {TBase::box, TBadge::fill, kBlue}},
  };
  return table;
}

void drawBase(QPainter& p, TBase base, const QColor& c) {
  p.setPen(QPen(c.darker(140), 1));
  switch (base) {
    case TBase::page:
      p.setBrush(Qt::white);
      // Corners lie on half pixels because a pen one wide centred there covers exactly one pixel
      // column or row; whole numbers would smear the outline over two when antialiased.
      p.drawPolygon(QPolygonF({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}}));
      p.drawLine(QPointF(5.5, 7.5), QPointF(11.5, 7.5));
      p.drawLine(QPointF(5.5, 10.5), QPointF(11.5, 10.5));
      break;
    case TBase::folder:
      p.setBrush(c.lighter(140));
      p.drawPolygon(
          QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {7.5, 5.5}, {14.5, 5.5}, {14.5, 13.5}, {1.5, 13.5}}));
      break;
    case TBase::disk:
      p.setBrush(c);
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.drawRect(QRectF(3.5, 9.5, 9, 5));
      break;
    case TBase::play:
      p.setBrush(c);
      p.drawPolygon(QPolygonF({{3.5, 1.5}, {14.5, 8}, {3.5, 14.5}}));
      break;
    case TBase::refresh: {
      p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: the arc
      // starts at 60 degrees and runs 280 to 340, leaving an 80 degree gap on the right. The
      // triangle below sits over the 60 degree end, near (10.75, 3.2), as the arrow's head.
      p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF({{9, 0.5}, {14, 3.5}, {9, 6.5}}));
      break;
    }
    case TBase::rows:
      p.setBrush(Qt::white);
      // The bars start at y = 1.5, 6 and 10.5, each 3 high, with 1.5 between them.
      for (int i = 0; i < 3; ++i) p.drawRect(QRectF(1.5, 1.5 + i * 4.5, 12, 3));
      break;
    case TBase::box:
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 1.5, 11, 11));
      break;
  }
}

void drawBadge(QPainter& p, TBadge badge, const QColor& c) {
  if (badge == TBadge::none) return;
  // The pen for the badges made of lines. Its round caps add 1 beyond each end, so a stroke ending
  // at 15 just reaches the picture's edge at 16.
  p.setPen(QPen(c.darker(120), 2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  switch (badge) {
    case TBadge::plus:
      p.drawLine(QPointF(11, 8), QPointF(11, 15));
      p.drawLine(QPointF(7.5, 11.5), QPointF(14.5, 11.5));
      break;
    case TBadge::cross:
      p.drawLine(QPointF(8, 8), QPointF(15, 15));
      p.drawLine(QPointF(8, 15), QPointF(15, 8));
      break;
    case TBadge::strike:
      // Runs across the full width at half height, which on the rows shape passes through the
      // middle bar.
      p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
      break;
    case TBadge::pencil:
      // Has its own colour whatever the item's is, so it stands out on the grey page and the blue
      // disk alike.
      p.setPen(QPen(QColor(200, 120, 0), 2.5, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(8, 15), QPointF(15, 8));
      break;
    case TBadge::arrow:
      p.drawLine(QPointF(7, 11.5), QPointF(15, 11.5));
      p.drawLine(QPointF(12, 8.5), QPointF(15, 11.5));
      p.drawLine(QPointF(12, 14.5), QPointF(15, 11.5));
      break;
    case TBadge::copy:
      p.setPen(QPen(c.darker(140), 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7.5, 7.5, 5, 6));
      // Drawn second, and its white fill hides the corner of the first sheet, so it looks as if it
      // lay in front.
      p.drawRect(QRectF(9.5, 9.5, 5, 6));
      break;
    case TBadge::check:
      // Placed over the middle of the box, not in the corner; on the rows shape it lies across the
      // bars.
      p.drawLine(QPointF(3.5, 7), QPointF(6.5, 10.5));
      p.drawLine(QPointF(6.5, 10.5), QPointF(12.5, 3.5));
      break;
    case TBadge::half:
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      // Starts at 2, just inside the outline of the box, and ends at 7.5, about its middle. On the
      // rows shape it also colours the gaps between the bars.
      p.drawRect(QRectF(2, 2, 5.5, 10.5));
      break;
    case TBadge::fill:
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawRect(QRectF(2, 2, 10.5, 10.5));
      break;
    case TBadge::none:
      break;
  }
}

}  // namespace

QIcon toolIcon(std::string_view itemName) {
  const auto found = looks().find(itemName);
  // Names are matched exactly, case included; an unknown one gives a null icon, which the caller
  // can tell by isNull().
  if (found == looks().end()) return {};
  QPixmap pixmap(16, 16);
  // A new pixmap's contents are undefined until filled, and the shapes leave much of it uncovered.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  drawBase(p, found->second.base, found->second.colour);
  drawBadge(p, found->second.badge, found->second.colour);
  // The painter has to let go of the pixmap before the icon takes it.
  p.end();
  return QIcon(pixmap);
}

}  // namespace tunevine
