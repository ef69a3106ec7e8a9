#pragma once
#include "send/Recipient.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class RecipientGrid;

// The main window's "&Tiedosto" commands that move people in and out of the
// recipient directory, and the resend marks after a send. Files are chosen
// through `choose` (the window's file dialog; tests name the file), which
// returns the path (empty: cancelled) and may set the chosen filter.
using FileChooser = std::function<QString(QString* selectedFilter)>;

// Import: reads the chosen file, flushes the grid, shows the preview with what
// will be added and skipped and, when the user imports, appends the entries
// after the last one in one rewrite of the directory. Cancelling writes nothing.
void importContacts(RecipientGrid& grid, QWidget* parent, const FileChooser& choose);

// Export: every entry, or only the marked ones when the user says so, as CSV
// or (for the vCard filter or a ".vcf" name) vCard 4.0; a file that exists is
// replaced, atomically, only after asking.
void exportContacts(RecipientGrid& grid, const FileChooser& choose);

// Marks exactly the entries that are one of `notAccepted` (by number and name)
// and unmarks every other one. Returns the marked count.
int markNotAccepted(RecipientGrid& grid, const QList<Recipient>& notAccepted);
