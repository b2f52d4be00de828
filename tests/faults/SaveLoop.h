#pragma once
// The files the save loop rewrites, each with the two contents it alternates between. Shared by
// the loop program and the test that kills it, so both agree on what a whole file looks like.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

struct SavedFile {
    QString name;           // name in the program folder
    QByteArray contents[2]; // the file after saving version 0 or version 1
    std::function<void(int version)> save;
};

QList<SavedFile> SavedFiles();
