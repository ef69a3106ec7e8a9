/*
 * Turns the directory file's fixed-size records into Recipients, numbering each one by its place
 * in the file.
 */
#include "send/Recipient.h"

#include "directory/RecipientRecord.h"
#include "platform/DataFile.h"

#include <stdexcept>

Recipient Recipient::fromRecord(const RecipientRecord& record, int index)
{
    // Groups 0 to 2 of the record fill the Recipient's three group slots.
    return {
        record.number, record.name, {record.groups[0], record.groups[1], record.groups[2]}, record.isMarked(), index};
}

QList<Recipient> readRecipients(const QString& path)
{
    QList<Recipient> out;
    QByteArray all;
    int error = 0;
    // A missing file is an empty directory and returns no recipients; only a failed read throws.
    switch (readDataFile(path, &all, &error)) {
    case DataFileRead::Missing: return out;
    case DataFileRead::Failed:
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + fileErrorText(error).toStdString());
    case DataFileRead::Read: break;
    }
    int index = 0;
    // The loop stops when fewer than Size bytes remain, so a trailing partial record is dropped
    // and index counts whole records only.
    for (qsizetype at = 0; at + RecipientRecord::Size <= all.size(); at += RecipientRecord::Size)
        out.append(
            Recipient::fromRecord(RecipientRecord::fromBytes(all.constData() + at, RecipientRecord::Size), index++));
    return out;
}
