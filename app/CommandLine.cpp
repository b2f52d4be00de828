/*
 * Looks for a help or version option and builds the text to print, leaving the printing and exit
 * to the caller. The first match in argument order decides the answer.
 */
#include "app/CommandLine.h"

#include "app/ProgramInfo.h"

#include <QDir>

std::optional<QString> CommandLineAnswer(const QStringList& arguments, const QString& dataFolder,
                                         bool sharedInstall) {
    // Skips the program name; an empty list also gives no answer. Matches are exact and
    // case-sensitive, so "--Help" is passed over, and "--help --version" yields only the help.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--version" || argument == u"-v")
            return ProgramName() + u' ' + VersionText() + u'\n';
        if (argument == u"--help" || argument == u"-h") {
            // Both values go through one arg() call, which substitutes them together, so a folder
            // path that itself contains "%2" is printed unchanged.
            return QStringLiteral(
                       "Usage: ostrel-lorvex-free [--help | --version]\n"
                       "\n"
                       "Writes and prints invoices for a small business. Started without these\n"
                       "options, it opens its main menu.\n"
                       "\n"
                       "  -h, --help     show this help and the data folder, then end\n"
                       "  -v, --version  show the program's name and version, then end\n"
                       "\n"
                       "Data folder: %1\n"
                       "  (%2)\n\n"
                       "It holds the business identity, the invoice options, the invoice "
                       "counter,\nBackup/ and the printed invoices in Invoices/.\n")
                .arg(QDir::toNativeSeparators(dataFolder),
                     sharedInstall ? QStringLiteral("the user's own: the program is installed "
                                                    "for every user")
                                   : QStringLiteral("the program's own folder"));
        }
    }
    return std::nullopt;
}
