#include "app/ui/ProgramIcon.h"

#include <QApplication>

namespace ProgramIcon {

QIcon Icon() {
    QIcon icon;
    // The files are read when a size is first drawn, not here.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/ostrel-lorvex-free.png").arg(size),
                     QSize(size, size));
    return icon;
}

void Install() {
    static const QIcon icon = Icon();
    if (QApplication::windowIcon().cacheKey() != icon.cacheKey())
        QApplication::setWindowIcon(icon);
}

} // namespace ProgramIcon
