/*
 * Builds and shows the import preview for a file already read into an ImportFile. Each change to a
 * column choice or the header box edits the file's CsvColumns and calls replan(), which asks
 * planImport() for a new plan and then calls showPlan() to fill the table. Toggling the replace
 * box only calls showPlan(), since the plan itself does not depend on it. m_plan, kept by
 * replan(), is the state both the table and records() read.
 */
#include "directory/ContactImportDialog.h"

#include "directory/ContactFileTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A column choice: "(none)" then every column of the file with its first cell.
QComboBox* columnChoice(const CsvTable& table, int chosen, QWidget* parent)
{
    // Item data is the column index, with -1 for "(none)", so the handlers read the choice back
    // with currentData().
    const ContactFileTexts& t = contactFileTexts();
    auto* box = new QComboBox(parent);
    box->addItem(t.columnNone, -1);
    const QStringList first = table.rows.value(0);
    for (int c = 0; c < first.size(); ++c)
        box->addItem(t.column.arg(c + 1).arg(first.at(c).left(30)), c);
    // A recognised -1 selects "(none)". A chosen index the first row lacks finds no item and
    // leaves the box with nothing selected.
    box->setCurrentIndex(box->findData(chosen));
    return box;
}
} // namespace

ContactImportDialog::ContactImportDialog(ImportFile file, QList<QString> existingNumbers, QWidget* parent)
    : QDialog(parent), m_file(std::move(file)), m_existing(std::move(existingNumbers))
{
    const ContactFileTexts& t = contactFileTexts();
    setObjectName(QStringLiteral("ContactImportDialog"));
    setWindowTitle(t.importTitle);
    auto* layout = new QVBoxLayout(this);

    if (!m_file.vcard) {
        auto* form = new QFormLayout;
        m_name = columnChoice(m_file.table, m_file.columns.name, this);
        m_number = columnChoice(m_file.table, m_file.columns.number, this);
        // Only the first recognised group column is offered; any further ones stay in the columns
        // until this choice replaces them.
        m_group = columnChoice(m_file.table, m_file.columns.groups.value(0, -1), this);
        m_header = new QCheckBox(t.firstRowHeader, this);
        m_header->setChecked(m_file.columns.header);
        form->addRow(t.columnName, m_name);
        form->addRow(t.columnNumber, m_number);
        form->addRow(t.columnGroup, m_group);
        form->addRow(m_header);
        layout->addLayout(form);
        // Each choice changes its own column only: a name made of first and
        // last name columns, the other phone columns and further group
        // columns stay as recognised until the user replaces them.
        CsvColumns& c = m_file.columns;
        connect(m_name, &QComboBox::currentIndexChanged, this, [this, &c] {
            c.name = m_name->currentData().toInt();
            // Clearing the first and last name columns makes the chosen column, or no column at
            // all for "(none)", the only source of names.
            c.firstName = c.lastName = -1;
            replan();
        });
        connect(m_number, &QComboBox::currentIndexChanged, this, [this, &c] {
            c.number = m_number->currentData().toInt();
            // With the fallback columns gone, a row whose chosen number cell is empty has no
            // number.
            c.otherNumbers.clear();
            replan();
        });
        connect(m_group, &QComboBox::currentIndexChanged, this, [this, &c] {
            const int g = m_group->currentData().toInt();
            // Choosing "(none)" leaves no group columns at all.
            c.groups = g >= 0 ? QList<int>{g} : QList<int>{};
            replan();
        });
        connect(m_header, &QCheckBox::toggled, this, [this, &c](bool on) {
            c.header = on;
            replan();
        });
    }

    m_summary = new QLabel(this);
    layout->addWidget(m_summary);
    m_preview = new QTableWidget(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setColumnCount(5);
    // The texts give the five headings in one string, separated by "|".
    m_preview->setHorizontalHeaderLabels(t.headings.split(QLatin1Char('|')));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->hide();
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_preview->setMinimumSize(640, 260);
    layout->addWidget(m_preview);

    m_replace = new QCheckBox(this);
    m_replace->setObjectName(QStringLiteral("replaceUnstorable"));
    connect(m_replace, &QCheckBox::toggled, this, [this] { showPlan(); });
    layout->addWidget(m_replace);

    auto* buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(t.importButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(t.cancelButton, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The first plan is made here, so the table and summary are filled before the dialog is shown.
    replan();
}

// A hidden box never counts as consent, even while it is checked.
bool ContactImportDialog::replaceUnstorable() const { return !m_replace->isHidden() && m_replace->isChecked(); }

void ContactImportDialog::replan()
{
    m_plan = planImport(m_file.contacts(), m_existing);
    QString unstorable;
    // Only rows that would be added are checked, so a skipped row never asks for consent. Each
    // character is kept once, in the order first met.
    for (const ImportRow& row : m_plan)
        if (row.action == ImportRow::Action::Add)
            for (const QChar c : row.unstorable)
                if (!unstorable.contains(c))
                    unstorable += c;
    m_replace->setText(contactFileTexts().replaceUnstorable.arg(unstorable));
    // Shown (and so able to count as consent) only when something needs it.
    m_replace->setVisible(!unstorable.isEmpty());
    // Unchecking the box while it is hidden means a later reappearance, after a column change,
    // asks again rather than reusing earlier consent.
    if (unstorable.isEmpty())
        m_replace->setChecked(false);
    showPlan();
}

void ContactImportDialog::showPlan()
{
    const bool replace = replaceUnstorable();
    // The table is rebuilt from the current plan without planning again.
    m_preview->setRowCount(int(m_plan.size()));
    int added = 0;
    for (int r = 0; r < m_plan.size(); ++r) {
        const ImportRow& row = m_plan.at(r);
        // Whether a row with unstorable characters counts as added depends on the replace choice.
        added += importAdds(row, replace) ? 1 : 0;
        const QStringList cells{importRowAction(row, replace), row.contact.name, row.contact.number,
                                row.contact.groups.join(QStringLiteral(", ")), importRowNotes(row)};
        for (int c = 0; c < cells.size(); ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    m_preview->resizeColumnsToContents();
    // The summary gives added rows and the rest; for example, 10 rows with 7 added gives 7 and 3.
    m_summary->setText(contactFileTexts().summary.arg(added).arg(m_plan.size() - added));
    // Import stays disabled while nothing would be added.
    m_import->setEnabled(added > 0);
}
