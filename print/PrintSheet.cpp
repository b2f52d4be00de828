#include "print/PrintSheet.h"

#include <algorithm>

PrintSheet PrintSheet::Letter() {
    const QSizeF letter(MoneyPrint::LayoutPageWidth, MoneyPrint::LayoutPageHeight);
    return PrintSheet{letter, QRectF(QPointF(0, 0), letter)};
}

namespace MoneyPrint {

SheetPlacement PlaceLayout(const PrintSheet& sheet) {
    const QRectF area = sheet.printable;
    // An empty or inverted area (a printer that reports nonsense) prints the layout as it is.
    if (!(area.width() > 0 && area.height() > 0))
        return SheetPlacement{1, area.topLeft()};
    const double scale =
        std::min({1.0, area.width() / LayoutPageWidth, area.height() / LayoutPageHeight});
    return SheetPlacement{scale, area.topLeft()};
}

} // namespace MoneyPrint
