#pragma once
// The program's own command-line options, answered before any window exists and without the
// single-copy lock: `--version` and `--help`. Every other argument is the toolkit's (-platform,
// -session ...) and the program starts as usual.
#include <QString>
#include <QStringList>
#include <optional>

// What to print on standard output and then end the program with exit status 0, or nothing when
// the program is to start. `arguments` begins with the program's own name; `dataFolder` is the
// folder of the data files, which the help names.
std::optional<QString> CommandLineAnswer(const QStringList& arguments, const QString& dataFolder,
                                         bool sharedInstall);
