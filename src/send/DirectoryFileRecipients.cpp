/*
 * Lists the recipients of a send from the directory file in the data folder, and counts the marked
 * ones through the given flush callback when there is one.
 */
#include "send/DirectoryFileRecipients.h"

DirectoryFileRecipients::DirectoryFileRecipients(std::function<QString()> dataFolder, std::function<int()> flush)
    : m_dataFolder(std::move(dataFolder)), m_flush(std::move(flush))
{
}

int DirectoryFileRecipients::flushAndCountMarked()
{
    if (m_flush)
        return m_flush();
    int marked = 0;
    for (const Recipient& r : entries())
        marked += r.marked ? 1 : 0;
    return marked;
}

QList<Recipient> DirectoryFileRecipients::entries()
{
    // The folder text is joined to the file name with no separator between them, so it must end
    // with its own separator.
    return readRecipients(m_dataFolder() + QStringLiteral("vastaan.dat"));
}
