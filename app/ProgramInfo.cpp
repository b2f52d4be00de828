/*
 * Answers fixed strings and numbers about the program; the three version numbers come from macros,
 * and the dotted text is built from them.
 */
#include "app/ProgramInfo.h"

QString ProgramTitle() {
    return QStringLiteral("OstrelLorvexFree");
}
QString ProgramName() {
    return QStringLiteral("Ostrel Lorvex (Free)");
}
QString VersionText() {
    // Each arg fills the lowest marker left, so major, minor and revision must stay in this order.
    return QStringLiteral("%1.%2.%3")
        .arg(VersionMajor())
        .arg(VersionMinor())
        .arg(VersionRevision());
}
int VersionMajor() {
    return LORVEX_VERSION_MAJOR;
}
int VersionMinor() {
    return LORVEX_VERSION_MINOR;
}
int VersionRevision() {
    return LORVEX_VERSION_PATCH;
}

// Placeholders under a reserved domain until the maker's real addresses are known.
QString MakerSiteAddress() {
    return QStringLiteral("https://www.vandrel.example");
}
QString PaperSupplierAddress() {
    return QStringLiteral("https://supplies.vandrel.example/perforated-paper");
}
