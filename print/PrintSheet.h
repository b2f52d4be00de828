#pragma once
// The sheet of paper a job is printed on, and where the invoice's layout lands on it. The layout
// is drawn for an upright letter page (8.5 x 11 in, in twips from its top left); on the sheet it
// is scaled by one factor in both directions, never enlarged, so that the whole letter page fits
// into the printable area, and placed at that area's top left. The layout's own positions, rows
// and page breaks stay as they are.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPageLayout;

// Twips from the top left of the paper.
struct PrintSheet {
    QSizeF paper;
    QRectF printable; // the part of the paper the printer can print on

    // Letter paper printable to its edges: the layout's own page.
    static PrintSheet Letter();
    // The sheet of a page layout (a printer's, as its dialog left it): the paper as it lies
    // (landscape wider than high), and the part inside both the layout's margins and the
    // printer's own minimum margins. Letter when the layout names no paper.
    static PrintSheet Of(const QPageLayout& layout);
};

// Where the layout's letter page lands on a sheet: a layout point p is printed at
// offset + scale * p on the paper.
struct SheetPlacement {
    double scale = 1;
    QPointF offset;

    QPointF Place(double x, double y) const { return offset + scale * QPointF(x, y); }
};

namespace PrintLayout {
// Twips in a printer's point (1/72 in).
constexpr double TwipsPerPoint = 20;
// The layout's page: letter, 12240 x 15840 twips.
constexpr double LayoutPageWidth = 12240;
constexpr double LayoutPageHeight = 15840;

SheetPlacement PlaceLayout(const PrintSheet& sheet);
} // namespace PrintLayout
