/*
 * Decides from the argument list whether the program starts or ends at once with a reply.
 * CommandLineAnswer goes through the arguments from left to right, and the first decisive one
 * settles the result: a version or help request, an argument it does not know, or a valued option
 * with nothing after it. toolkitOption recognises Qt's options by two fixed lists, and these are
 * stepped over. Nothing is printed here; the reply carries the text, stream and exit status to the
 * caller.
 */
#include "app/CommandLine.h"

#include "app/ProgramInfo.h"

#include <QDir>

namespace {
// Ends with its own line break, because the help and both refusals append further text directly
// after it.
const QString Usage = QStringLiteral("Usage: ostrel-lorvex-free [--help | --version]\n");

// The toolkit's documented options (Qt GUI, Qt Widgets, the X11 platform): those that take the
// next argument as their value, and those that stand alone. Each is also accepted with two
// dashes, and a valued one as -option=value, as the toolkit takes them.
const QStringList ValuedOptions = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("geometry"),
    QStringLiteral("style"),           QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger"),   QStringLiteral("name"),
    QStringLiteral("visual")};
const QStringList FlagOptions = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                 QStringLiteral("nograb"), QStringLiteral("dograb"),
                                 QStringLiteral("sync")};

// The name of a toolkit option without its dashes, or empty for another argument.
QString toolkitOption(const QString& argument, bool* hasValue) {
    QString name = argument;
    // Two dashes are tested before one; otherwise "--style" would become "-style", which is in
    // neither list.
    if (name.startsWith(u"--"))
        name = name.mid(2);
    else if (name.startsWith(u'-'))
        name = name.mid(1);
    else
        return QString();
    *hasValue = false;
    // The name ends at the first equals sign, so "stylesheet=a=b" gives "stylesheet". With nothing
    // before the sign, the name stays whole and matches neither list.
    const qsizetype equals = name.indexOf(u'=');
    if (equals > 0) {
        name = name.left(equals);
        *hasValue = true;
    }
    // A flag written with a value, such as "-sync=1", matches nothing here, and the caller refuses
    // it.
    if (ValuedOptions.contains(name) || (!*hasValue && FlagOptions.contains(name)))
        return name;
    return QString();
}

QString helpText(const QString& dataFolder, bool sharedInstall) {
    // Both values go into one arg call, which fills the markers in a single pass, so a folder name
    // containing "%2" is printed as it is.
    return (Usage + QStringLiteral(
                        "\n"
                        "Writes and prints invoices for a small business. Started without these\n"
                        "options, it opens its main menu.\n"
                        "\n"
                        "  -h, --help     show this help and the data folder, then end\n"
                        "  -v, --version  show the program's name and version, then end\n"
                        "\n"
                        "The toolkit's own options (-platform, -style, -session, -display and\n"
                        "the others of Qt) are taken as usual.\n"
                        "\n"
                        "Data folder: %1\n"
                        "  (%2)\n\n"
                        "It holds the business identity, the invoice options, the invoice "
                        "counter,\nBackup/ and the printed invoices in Invoices/.\n"))
        .arg(QDir::toNativeSeparators(dataFolder),
             sharedInstall ? QStringLiteral("the user's own: the program is installed")
                           : QStringLiteral("the program's own folder"));
}
} // namespace

std::optional<CommandLineReply> CommandLineAnswer(const QStringList& arguments,
                                                  const QString& dataFolder, bool sharedInstall) {
    const QStringList options = arguments.mid(1);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString& argument = options.at(i);
        if (argument == u"--version" || argument == u"-v")
            return CommandLineReply{ProgramName() + u' ' + VersionText() + u'\n'};
        if (argument == u"--help" || argument == u"-h")
            return CommandLineReply{helpText(dataFolder, sharedInstall)};
        bool hasValue = false;
        const QString option = toolkitOption(argument, &hasValue);
        if (!option.isEmpty()) {
            // In "-style fusion" the value is the next argument and is stepped over unread, so
            // "-style --help" does not show the help. "-style=fusion" carries its value and skips
            // nothing.
            if (!hasValue && ValuedOptions.contains(option)) {
                if (i + 1 >= options.size())
                    return CommandLineReply{
                        QStringLiteral("ostrel-lorvex-free: %1 needs a value\n").arg(argument) +
                            Usage + QStringLiteral("Try 'ostrel-lorvex-free --help'.\n"),
                        true, 2};
                ++i; // its value
            }
            continue;
        }
        return CommandLineReply{
            QStringLiteral("ostrel-lorvex-free: unknown option or argument: %1\n").arg(argument) +
                Usage + QStringLiteral("Try 'ostrel-lorvex-free --help'.\n"),
            true, 2};
    }
    return std::nullopt;
}
