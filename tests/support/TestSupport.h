#pragma once
// Shared fixtures: a temporary program folder, recorded services, a pinned locale.
#include "app/Services.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// Points the program at a fresh temporary folder for the life of the object; the store of
// invoices open in it is closed with it.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return dir_.path(); }
    // Path of a file in the program folder ("Name.txt" or "Backup/Name.txt").
    QString file(const QString& relative) const;
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;
    // The names in the folder (recursively, relative, sorted), for "nothing else was written".
    // The single-copy lock of a running program is left out, and so are the invoice store, its
    // write-ahead log and its backup copy (and a folder that holds only them): the program
    // keeps them at every start.
    QStringList entries() const;

private:
    QTemporaryDir dir_;
};

// Answers and records every message box, beep, opened address and end of the program.
class RecordedServices {
public:
    RecordedServices();
    ~RecordedServices();

    // Answers given to the next message boxes, in order. When the queue is empty: Ok, Yes, or
    // Discard for the question whether to save (the answers that go on as if none was asked).
    QList<Services::Answer> answers;
    // Called for each message box before it is answered (for instance to look at a window).
    std::function<void(const Services::MessageRequest&)> onMessage;

    QList<Services::MessageRequest> messages;
    int beeps = 0;
    QList<QUrl> urls;
    // Programs started (the program, then its arguments) and whether each succeeds, in order;
    // a program succeeds when the queue is empty.
    QList<QStringList> programs;
    QList<bool> programResults;
    // Whether the desktop takes the addresses it is handed.
    bool desktopOpensUrls = true;
    QList<int> exits;
    QList<int> terminations;
    QDate today{2026, 2, 14};
};

// Pins the default locale for the life of the object.
class PinnedLocale {
public:
    explicit PinnedLocale(const QString& name);
    ~PinnedLocale();

private:
    QLocale previous_;
};

// Forgets what a test left of the core's program-wide state (open files, the single-copy lock,
// the business identity, the program aids, the invoice number), so that the next test starts
// from nothing. ResetProgramState (support/WindowTestSupport.h) also closes the windows.
void ResetCoreState();
