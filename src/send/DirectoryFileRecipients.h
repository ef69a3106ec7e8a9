#pragma once
#include "send/SendDriver.h"

#include <functional>

// The recipients of a send read straight from the directory file "vastaan.dat"
// in the data folder (readRecipients). A missing file is an empty directory; a
// file that exists but cannot be read throws.
//
// `flush`, when given, does the count: the recipient grid writes its page back
// and compacts the file through it, so that edits made in the grid are part of
// the send, and returns the marked count. Without it the file's marks are counted.
class DirectoryFileRecipients : public RecipientSource {
public:
    explicit DirectoryFileRecipients(std::function<QString()> dataFolder, std::function<int()> flush = {});

    int flushAndCountMarked() override;
    QList<Recipient> entries() override;

private:
    std::function<QString()> m_dataFolder;
    std::function<int()> m_flush;
};
