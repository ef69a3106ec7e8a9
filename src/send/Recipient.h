#pragma once
#include <QList>
#include <QString>

#include <array>

struct RecipientRecord;

// One entry of the recipient directory as a send sees it. The text fields are
// kept as stored, padding included (the selection rules look at a number made
// of spaces or one that begins with a NUL); `index` is the record's position in
// "vastaan.dat", counting from 0.
struct Recipient {
    QString number;
    QString name;
    std::array<QString, 3> groups;
    bool marked = false;
    int index = -1;

    static Recipient fromRecord(const RecipientRecord& record, int index);
};

// Every whole record of the directory file at `path`, in file order; a partial
// record at the end is not a record. A missing file is an empty directory. A
// file that exists but cannot be read (or is not a regular file) throws
// std::runtime_error naming the file and the reason.
QList<Recipient> readRecipients(const QString& path);
