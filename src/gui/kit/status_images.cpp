/*
 * Paints the status pictures once, in the constructor, and afterwards only looks them up. For each
 * row of kLooks, drawPicture paints two sizes, plain and dimmed, for the two icon arrays, and
 * drawSign puts the sign on top; icon() then picks by status. The place in kLooks is the status
 * value, so the table's order ties colour and sign to a status. Pixmaps need a QGuiApplication, so
 * the object can be built only once that exists.
 */
#include "gui/kit/status_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tunevine {

namespace {

// Every picture is a note on a disc in the status's colour, with a small sign beside it.
struct TStatusLook {
  QColor colour;
  char sign;  // ' ' none, 'x' deleted, '>' moved, '+' copied, '?' unknown or not found
};

// A row left out of the table would still compile: it becomes an invalid colour with sign 0, which
// is not ' ' and so gets a white disc with nothing on it.
constexpr int kLookCount = kStatusImageCount;
const TStatusLook kLooks[kLookCount] = {
    {QColor(46, 139, 87), ' '},    // rsUntouched
    {QColor(190, 40, 40), 'x'},    // rsDeleted
    {QColor(40, 90, 190), '>'},    // rsMoved
    {QColor(150, 90, 20), '+'},    // rsCopied
    {QColor(128, 128, 128), '?'},  // unused value 4
    {QColor(220, 140, 0), '?'},    // rsNotFound
};

void drawSign(QPainter& p, char sign, const QRectF& box, const QColor& colour) {
  QPen pen(colour.darker(130), box.width() / 5.0, Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  const QPointF c = box.center();
  const qreal r = box.width() / 2.6;
  switch (sign) {
    case 'x':
      p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
      p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
      break;
    case '>':
      p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
      p.drawLine(c + QPointF(r * 0.2, -r * 0.8), c + QPointF(r, 0));
      p.drawLine(c + QPointF(r * 0.2, r * 0.8), c + QPointF(r, 0));
      break;
    case '+':
      p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
      p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
      break;
    case '?': {
      QFont font;
      font.setBold(true);
      font.setPixelSize(static_cast<int>(box.height() * 1.1));
      p.setFont(font);
      p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    default:
      break;
  }
}

QPixmap drawPicture(const TStatusLook& look, QSize size, bool dimmed) {
  QPixmap pixmap(size);
  // A new pixmap's contents are undefined until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Set before the first shape, so that disc, note and sign all fade.
  if (dimmed) p.setOpacity(0.4);
  const qreal w = size.width();
  const qreal h = size.height();
  // The disc fills the width at the bottom; the note stands on it.
  const qreal disc = std::min(w, h) * 0.8;
  const QRectF discRect(0.5, h - disc - 0.5, disc, disc);
  p.setPen(QPen(look.colour.darker(150), 1));
  p.setBrush(look.colour.lighter(150));
  p.drawEllipse(discRect);
  p.setBrush(look.colour.darker(120));
  const qreal head = disc * 0.32;
  const QRectF headRect(discRect.center().x() - head / 2, discRect.center().y() - head / 4, head,
                        head * 0.8);
  p.drawEllipse(headRect);
  p.drawLine(QPointF(headRect.right(), headRect.center().y()),
             QPointF(headRect.right(), discRect.top() + disc * 0.15));
  if (look.sign != ' ') {
    const qreal s = std::min(w, h) * 0.55;
    // Top right corner: in the 16 x 16 picture s is 8.8, so the white disc spans 6.7 to 15.5
    // across.
    const QRectF signBox(w - s - 0.5, 0.5, s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(signBox);
    drawSign(p, look.sign, signBox.adjusted(s * 0.15, s * 0.15, -s * 0.15, -s * 0.15), look.colour);
  }
  return pixmap;
}

}  // namespace

TStatusImages::TStatusImages() {
  for (int i = 0; i < kLookCount; ++i) {
    for (bool dimmed : {false, true}) {
      QIcon& icon = dimmed ? dimmed_[i] : normal_[i];
      icon.addPixmap(drawPicture(kLooks[i], QSize(16, 16), dimmed));
      icon.addPixmap(drawPicture(kLooks[i], QSize(23, 30), dimmed));
    }
  }
}

const QIcon& TStatusImages::icon(int status, bool removed) const {
  // A status outside 0 to 5 takes the grey '?' of index 4, so neither array is read out of bounds:
  // -1 and 6 both give 4.
  const int index = status >= 0 && status < kStatusImageCount ? status : 4;
  return removed ? dimmed_[index] : normal_[index];
}

}  // namespace tunevine
