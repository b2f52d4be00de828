#pragma once
// The program's identity and the addresses it links to, kept in one place.
#include <QString>

// The program's title, "OstrelLorvexFree": the single-copy message, the lock file's name.
QString ProgramTitle();
// The program's name for people, "Ostrel Lorvex (Free)", as --version prints it; the title of
// every message box that names no other.
QString ProgramName();
// "1.0.0"
QString VersionText();
int VersionMajor();
int VersionMinor();
int VersionRevision();
// The maker's web site, scheme and host without a trailing slash.
QString MakerSiteAddress();
// The office-supply retailer's page that lists perforated paper.
QString PaperSupplierAddress();
