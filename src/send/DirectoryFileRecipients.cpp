#include "send/DirectoryFileRecipients.h"

#include "platform/Cp1252.h"
#include "platform/DataFile.h"

#include <stdexcept>

namespace {
constexpr int kRecordSize = 102;
} // namespace

DirectoryFileRecipients::DirectoryFileRecipients(std::function<QString()> dataFolder, std::function<int()> flush)
    : m_dataFolder(std::move(dataFolder)), m_flush(std::move(flush))
{
}

int DirectoryFileRecipients::flushAndCountMarked()
{
    if (m_flush)
        return m_flush();
    int marked = 0;
    for (const DirectoryEntry& e : entries())
        marked += e.marked ? 1 : 0;
    return marked;
}

QList<DirectoryEntry> DirectoryFileRecipients::entries()
{
    QList<DirectoryEntry> out;
    QByteArray all;
    switch (readDataFile(m_dataFolder() + QStringLiteral("vastaan.dat"), &all)) {
    case DataFileRead::Missing: return out;
    case DataFileRead::Failed: throw std::runtime_error("cannot read the directory file");
    case DataFileRead::Read: break;
    }
    // A partial record at the end is not a record.
    for (qsizetype at = 0; at + kRecordSize <= all.size(); at += kRecordSize) {
        const char* r = all.constData() + at;
        const auto mark = qint16(quint16(quint8(r[100])) | quint16(quint8(r[101])) << 8);
        out.append({cp1252::decode(QByteArray(r, 20)), cp1252::decode(QByteArray(r + 20, 50)), mark != 0});
    }
    return out;
}
