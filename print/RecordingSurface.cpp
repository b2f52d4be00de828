/*
 * Records drawing calls as items on the last page of a list, which starts with one page so that
 * there is always a page to draw on. Text items copy the current position, font and colour, so
 * later changes of state leave them as they were.
 */
#include "print/RecordingSurface.h"

RecordingSurface::RecordingSurface() : pages_(1) {}

void RecordingSurface::AddText(const QString& text) {
    if (text.isEmpty())
        return;
    SurfaceItem item;
    item.kind = SurfaceItem::Kind::Text;
    item.x1 = x_;
    item.y1 = y_;
    item.text = text;
    item.font = font_;
    item.colour = colour_;
    pages_.last().items.append(item);
}

void RecordingSurface::AddShape(SurfaceItem::Kind kind, double x1, double y1, double x2,
                                double y2) {
    SurfaceItem item;
    item.kind = kind;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.penWidth = penWidth_;
    pages_.last().items.append(item);
}

void RecordingSurface::Print(const QString& text) {
    AddText(text);
    x_ += TextWidth(text);
}

void RecordingSurface::PrintLine(const QString& text) {
    AddText(text);
    // An empty text adds no item but still moves down one line, because TextHeight counts line
    // breaks plus one.
    y_ += TextHeight(text);
    x_ = 0;
}

double RecordingSurface::TextHeight(const QString& text) const {
    return LineHeight(font_) * static_cast<double>(text.count(u'\n') + 1);
}

void RecordingSurface::DrawLine(double x1, double y1, double x2, double y2) {
    AddShape(SurfaceItem::Kind::Line, x1, y1, x2, y2);
}

void RecordingSurface::DrawBox(double x1, double y1, double x2, double y2) {
    AddShape(SurfaceItem::Kind::Box, x1, y1, x2, y2);
}

void RecordingSurface::FillRects(const QList<QRectF>& rects) {
    if (rects.isEmpty())
        return;
    // A null rectangle united with another gives that other, so the bounds do not stretch to the
    // origin.
    QRectF bounds;
    for (const QRectF& rect : rects)
        bounds = bounds.united(rect);
    AddShape(SurfaceItem::Kind::Fill, bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
    pages_.last().items.last().rects = rects;
}

void RecordingSurface::NewPage() {
    pages_.append(SurfacePage());
    // Only the position starts afresh; font, colour and pen width carry over to the new page.
    x_ = 0;
    y_ = 0;
}
