// The recipient directory: random "vastaan.dat" bytes, then random page loads,
// box edits, marks, rewrites and sorts. After every rewrite the file holds whole
// records only, no blank ones, and as many marked ones as the rewrite returned;
// compacting and sorting keep every record.
#include "FuzzSupport.h"
#include "directory/RecipientDirectory.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

// Answers the delete questions from the fuzzer's bytes.
class FuzzAnswers : public MessageBoxes {
public:
    // Set for the length of one run only, so a box shown outside a run gets No without reading
    // anything.
    FuzzedDataProvider* in = nullptr;
    MsgAnswer show(const MessageRequest& request) override
    {
        // Only Yes/No questions use up an input byte; other boxes get Ok, so they do not shift the
        // bytes the later operations read.
        if (request.buttons != MsgButtons::YesNo)
            return MsgAnswer::Ok;
        return in && in->ConsumeBool() ? MsgAnswer::Yes : MsgAnswer::No;
    }
};

// Cuts the file into record-sized pieces and keeps a short last piece as it is, so a file of two
// and a half records gives two whole pieces and one half-length one; sorting makes the comparison
// ignore order.
std::vector<QByteArray> records(const QByteArray& file)
{
    std::vector<QByteArray> out;
    for (qsizetype at = 0; at < file.size(); at += RecipientRecord::Size)
        out.push_back(file.mid(at, RecipientRecord::Size));
    std::sort(out.begin(), out.end());
    return out;
}

int markedCount(const QByteArray& file)
{
    int n = 0;
    // Only whole records count; a partial tail is never read as a mark.
    for (qsizetype at = 0; at + RecipientRecord::Size <= file.size(); at += RecipientRecord::Size)
        n += RecipientRecord::markOfBytes(file.constData() + at) != 0;
    return n;
}

void checkRewritten(const QByteArray& file, int result)
{
    // A rewrite must leave no partial record, no blank record, and exactly as many marked records
    // as it reported.
    FUZZ_CHECK(file.size() % RecipientRecord::Size == 0);
    for (qsizetype at = 0; at < file.size(); at += RecipientRecord::Size)
        FUZZ_CHECK(!RecipientRecord::bytesBlank(file.constData() + at));
    FUZZ_CHECK(markedCount(file) == result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static because setMessageBoxes keeps the pointer beyond this call.
    static FuzzAnswers answers;
    setMessageBoxes(&answers);
    FuzzedDataProvider in(data, size);
    answers.in = &in;

    const QString folder = fuzzFolder();
    // A file of this name left by an earlier run would otherwise carry over into this one.
    QFile::remove(folder + QStringLiteral("vastaan.$$$"));
    // Up to 24 records' worth of bytes, not necessarily a whole number of records.
    const std::string initial = in.ConsumeRandomLengthString(RecipientRecord::Size * 24);
    writeWholeFile(folder + QStringLiteral("vastaan.dat"), QByteArray::fromStdString(initial));

    RecipientDirectory dir(folder);
    // At most 24 operations, stopping early once the input runs out.
    for (int op = 0; op < 24 && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 8)) {
        case 0: dir.LoadPage(in.ConsumeIntegralInRange(0, 40)); break;
        case 1:
        case 2:
            // Box edits need a loaded page, and a negative pageTop means none is loaded.
            if (dir.pageTop >= 0) {
                // Indexes 0..47 are tried, and only those that isBoxIndex accepts are used.
                const int index = in.ConsumeIntegralInRange(0, 47);
                if (RecipientDirectory::isBoxIndex(index)) {
                    const QByteArray text = QByteArray::fromStdString(in.ConsumeRandomLengthString(60));
                    dir.storeBoxText(index, QString::fromLatin1(text));
                    // Stored text must be cut to the box's maximum length.
                    FUZZ_CHECK(dir.boxText(index).size() <= RecipientDirectory::maxLengthOfBox(index));
                }
            }
            break;
        case 3:
            if (dir.pageTop >= 0)
                dir.toggleRowMark(in.ConsumeIntegralInRange(0, RecipientDirectory::PageRows - 1));
            break;
        case 4: {
            // Of the four modes, only MarkGroup reads a group key and a mark value.
            const qint16 mode = qint16(in.ConsumeIntegralInRange(0, 3));
            if (mode == RecipientDirectory::MarkGroup) {
                dir.groupKey = QString::fromLatin1(QByteArray::fromStdString(in.ConsumeRandomLengthString(10)))
                                   .trimmed()
                                   .toUpper();
                dir.groupMark = in.ConsumeBool() ? -1 : 0;
            }
            const int result = dir.RewriteDirectory(mode);
            FUZZ_CHECK(!dir.failed());
            const QByteArray file = readWholeFile(dir.filePath());
            checkRewritten(file, result);
            // After ClearMarks no record may stay marked, so the rewrite must report 0.
            if (mode == RecipientDirectory::ClearMarks)
                FUZZ_CHECK(result == 0);
            break;
        }
        case 5: {
            // Compacting a file with no page loaded keeps every non-blank record.
            if (dir.pageTop >= 0)
                break;
            const QByteArray before = readWholeFile(dir.filePath());
            std::vector<QByteArray> kept;
            for (const QByteArray& r : records(before)) {
                // The expectation pads a partial last record with NULs to full size and drops
                // every blank record.
                QByteArray whole = r.leftJustified(RecipientRecord::Size, '\0');
                if (!RecipientRecord::bytesBlank(whole.constData()))
                    kept.push_back(whole);
            }
            std::sort(kept.begin(), kept.end());
            const int result = dir.RewriteDirectory(RecipientDirectory::FlushAndCompact);
            FUZZ_CHECK(!dir.failed());
            const QByteArray after = readWholeFile(dir.filePath());
            checkRewritten(after, result);
            FUZZ_CHECK(records(after) == kept);
            break;
        }
        case 6:
        case 7: {
            // A sort keeps every record of the compacted file.
            dir.RewriteDirectory(RecipientDirectory::FlushAndCompact);
            FUZZ_CHECK(!dir.failed());
            const QByteArray before = readWholeFile(dir.filePath());
            const int layout = in.ConsumeIntegralInRange(0, 3);
            bool ok = false;
            if (layout == 0)
                ok = dir.sortBy(RecipientDirectory::ByName);
            else if (layout == 1)
                ok = dir.sortBy(RecipientDirectory::ByNumber);
            else if (layout == 2)
                ok = dir.sortBy(RecipientDirectory::ByGroup);
            else
                ok = dir.sortByGroup();
            FUZZ_CHECK(ok);
            const QByteArray after = readWholeFile(dir.filePath());
            // The sort writes NUL padding of the text fields as spaces.
            QByteArray padded = before;
            // Only NUL bytes within the first 100 bytes of each record become spaces; later bytes
            // are compared unchanged.
            for (qsizetype at = 0; at < padded.size(); ++at)
                if (at % RecipientRecord::Size < 100 && padded[at] == '\0')
                    padded[at] = ' ';
            FUZZ_CHECK(records(after) == records(padded));
            break;
        }
        case 8:
            if (dir.pageTop >= 0) {
                // Indexes 20..47 are tried, and non-box indexes are skipped.
                const int index = 20 + in.ConsumeIntegralInRange(0, 27);
                if (RecipientDirectory::isBoxIndex(index))
                    dir.markGroupFromBox(
                        index, QString::fromLatin1(QByteArray::fromStdString(in.ConsumeRandomLengthString(10))));
            }
            break;
        }
    }
    // The provider dies at return, so the pointer is cleared before then.
    answers.in = nullptr;
    return 0;
}
