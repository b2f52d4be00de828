#pragma once
// The program's own command-line options, answered before any window exists and without the
// single-copy lock: `--version` and `--help`. The toolkit's own options (-platform, -style,
// -session, -display, -reverse and the rest it documents) pass to it and the program starts as
// usual; anything else is refused with the usage, without a window.
#include <QString>
#include <QStringList>
#include <optional>

struct CommandLineReply {
    QString text;       // what to print
    bool error = false; // on standard error (else standard output)
    int exitCode = 0;   // the program's exit status
};

// What to print before the program ends at once, or nothing when the program is to start.
// `arguments` begins with the program's own name; `dataFolder` is the folder of the data files,
// which the help names.
std::optional<CommandLineReply> CommandLineAnswer(const QStringList& arguments,
                                                  const QString& dataFolder, bool sharedInstall);
