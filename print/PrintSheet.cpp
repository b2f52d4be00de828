#include "print/PrintSheet.h"

#include <QPageLayout>
#include <algorithm>

PrintSheet PrintSheet::Letter() {
    const QSizeF letter(PrintLayout::LayoutPageWidth, PrintLayout::LayoutPageHeight);
    return PrintSheet{letter, QRectF(QPointF(0, 0), letter)};
}

PrintSheet PrintSheet::Of(const QPageLayout& layout) {
    if (!layout.pageSize().isValid())
        return Letter();
    QPageLayout points = layout;
    points.setUnits(QPageLayout::Point);
    const QRectF paper = points.fullRect(QPageLayout::Point);
    QMarginsF printer = points.minimumMargins();
    // The printer's minimum margins are those of the upright paper, as it passes through the
    // printer; a landscape page is turned a quarter counter-clockwise onto it (the printer's
    // bottom edge becomes the page's left), and so are those margins.
    if (points.orientation() == QPageLayout::Landscape)
        printer = QMarginsF(printer.bottom(), printer.left(), printer.top(), printer.right());
    const QMarginsF chosen = points.margins();
    const QMarginsF margins(std::max({0.0, chosen.left(), printer.left()}),
                            std::max({0.0, chosen.top(), printer.top()}),
                            std::max({0.0, chosen.right(), printer.right()}),
                            std::max({0.0, chosen.bottom(), printer.bottom()}));
    const QRectF printable = paper.marginsRemoved(margins);
    using PrintLayout::TwipsPerPoint;
    return PrintSheet{paper.size() * TwipsPerPoint, QRectF(printable.topLeft() * TwipsPerPoint,
                                                           printable.size() * TwipsPerPoint)};
}

namespace PrintLayout {

SheetPlacement PlaceLayout(const PrintSheet& sheet) {
    const QRectF area = sheet.printable;
    // An empty or inverted area (a printer that reports nonsense) prints the layout as it is.
    if (!(area.width() > 0 && area.height() > 0))
        return SheetPlacement{1, area.topLeft()};
    const double scale =
        std::min({1.0, area.width() / LayoutPageWidth, area.height() / LayoutPageHeight});
    return SheetPlacement{scale, area.topLeft()};
}

} // namespace PrintLayout
