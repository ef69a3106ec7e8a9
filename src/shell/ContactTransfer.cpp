/*
 * Runs the import, export and resend-mark commands against a RecipientGrid. Import and export
 * first flush the grid into its directory file and work on the file's records, so entries still
 * being edited are included; a failed flush ends the command, its message already shown. Import
 * reads the chosen file, lets ContactImportDialog pick what to add against the numbers already
 * stored, and appends the result. Export chooses CSV or vCard from the filter or the extension,
 * asks before replacing a file and writes it atomically.
 */
#include "shell/ContactTransfer.h"

#include "directory/ContactFileTexts.h"
#include "directory/ContactFiles.h"
#include "directory/ContactImportDialog.h"
#include "directory/RecipientGrid.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
// Flushes the grid into the file and gives its entries; false when the
// rewrite failed (it has said why).
bool flushedRecords(RecipientGrid& grid, QList<RecipientRecord>* records)
{
    // The rewrite gives no result here; its outcome is read afterwards from the directory's
    // failed().
    grid.RewriteDirectory(RecipientDirectory::FlushAndCompact);
    if (grid.directory().failed())
        return false;
    *records = grid.directory().fileRecords();
    return true;
}

// An entry as a send's recipient is known again: number and name without padding.
QString personKey(const QString& number, const QString& name)
{
    // The NUL keeps the two fields apart: number "12" with name "3" and number "1" with name "23"
    // give different keys.
    return TrimTrailingSpaces(BlankNuls(number)) + QChar(0) + TrimTrailingSpaces(BlankNuls(name));
}
} // namespace

void importContacts(RecipientGrid& grid, QWidget* parent, const FileChooser& choose)
{
    const ContactFileTexts& t = contactFileTexts();
    // Import needs no filter, so none is asked for.
    const QString path = choose(nullptr);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFiles) << "import: the file" << path << "could not be read:" << file.errorString();
        showMessage(t.readFailed.arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // The file is read and parsed before the flush, so a file that cannot be opened ends the
    // command without rewriting the directory.
    const ImportFile contacts = readImportFile(file.readAll(), path);
    QList<RecipientRecord> existing;
    if (!flushedRecords(grid, &existing))
        return;
    // The preview is given only the stored numbers to compare the imported ones against.
    QList<QString> numbers;
    for (const RecipientRecord& r : existing)
        numbers << r.number;
    ContactImportDialog preview(contacts, numbers, parent);
    if (preview.exec() != QDialog::Accepted)
        return;
    const QList<RecipientRecord> records = preview.records();
    // An accepted preview with nothing chosen writes nothing.
    if (!records.isEmpty())
        grid.appendEntries(records);
}

void exportContacts(RecipientGrid& grid, const FileChooser& choose)
{
    const ContactFileTexts& t = contactFileTexts();
    QList<RecipientRecord> all;
    if (!flushedRecords(grid, &all))
        return;
    // The marked entries are counted before anything is asked, so the question can name the count.
    const qsizetype marked = recordsToExport(all, true).size();
    if (all.isEmpty()) {
        showMessage(t.nothingToExport, MsgIcon::Information);
        return;
    }
    // The question is asked only when some entry is marked; with 3 marked of 10 it names 3 and 10,
    // and Yes exports those 3. With none marked every entry is exported.
    const bool onlyMarked = marked > 0 && showMessage(t.onlyMarked.arg(marked).arg(all.size()), MsgIcon::Question,
                                                      MsgButtons::YesNo) == MsgAnswer::Yes;
    QString filter;
    QString path = choose(&filter);
    if (path.isEmpty())
        return;
    // For example "people" under the CSV filter becomes "people.csv", and "people.VCF" under any
    // filter is written as vCard under its own name.
    const bool vcard = filter == t.vcardType || path.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) ||
                       path.endsWith(QLatin1String(".vcard"), Qt::CaseInsensitive);
    // Only a name without any suffix gets one, so "list.txt" under the CSV filter stays
    // "list.txt".
    if (QFileInfo(path).suffix().isEmpty())
        path += vcard ? QStringLiteral(".vcf") : QStringLiteral(".csv");
    const QString shown = QDir::toNativeSeparators(path);
    // The existence check follows the suffix step, so the replace question names the file that
    // would really be written.
    if (QFileInfo::exists(path) &&
        showMessage(t.replaceFile.arg(shown), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const QList<RecipientRecord> records = recordsToExport(all, onlyMarked);
    QString error;
    if (!writeFileAtomically(path, vcard ? exportVCards(records) : exportCsv(records), &error)) {
        qCWarning(lcFiles) << "export: the file" << path << "could not be written:" << error;
        showMessage(t.writeFailed.arg(shown, error));
        return;
    }
    showMessage(t.exported.arg(records.size()).arg(shown), MsgIcon::Information);
}

int markNotAccepted(RecipientGrid& grid, const QList<Recipient>& notAccepted)
{
    QSet<QString> keys;
    for (const Recipient& r : notAccepted)
        keys.insert(personKey(r.number, r.name));
    // Duplicates in notAccepted collapse in the set; every grid entry whose key matches is marked,
    // so two identical entries are both marked.
    return grid.markOnly([&keys](const RecipientRecord& r) { return keys.contains(personKey(r.number, r.name)); });
}
