/*
 * Records drawing calls as items on the last page and moves the print position by the subclass's
 * text measurements. Each text item copies the font and colour in force, so later setter calls
 * leave it unchanged.
 */
#include "print/RecordingSurface.h"

// Starts with one page, since drawing goes to pages_.last(), which needs a non-empty list.
RecordingSurface::RecordingSurface() : pages_(1) {}

void RecordingSurface::AddText(const QString& text) {
    // An empty text leaves no item, yet PrintLine still moves down one line.
    if (text.isEmpty())
        return;
    pages_.last().items.append({.kind = SurfaceItem::Kind::Text,
                                .x1 = x_,
                                .y1 = y_,
                                .text = text,
                                .font = font_,
                                .colour = colour_});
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
    y_ += TextHeight(text);
    x_ = 0;
}

// Counts line breaks: "A\nB" gives two line heights, an empty text one.
double RecordingSurface::TextHeight(const QString& text) const {
    return LineHeight(font_) * static_cast<double>(text.count(u'\n') + 1);
}

void RecordingSurface::DrawLine(double x1, double y1, double x2, double y2) {
    AddShape(SurfaceItem::Kind::Line, x1, y1, x2, y2);
}

void RecordingSurface::DrawBox(double x1, double y1, double x2, double y2) {
    AddShape(SurfaceItem::Kind::Box, x1, y1, x2, y2);
}

// Font, colour and pen width carry over; scaleWidth starts again at 0.
void RecordingSurface::NewPage() {
    pages_.append(SurfacePage());
    x_ = 0;
    y_ = 0;
}
