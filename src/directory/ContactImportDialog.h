#pragma once
#include "directory/ContactFiles.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The import preview: every contact of the chosen file with what happens to it
// (added, or skipped and why) and what is cut or cannot be stored; for a CSV
// file the columns that hold the name, the number and a group, and whether the
// first row is a header; for characters Windows-1252 lacks, the user's consent
// to replace them. The form only shows the plan of planImport() and asks;
// records() is what "&Tuo" adds. Nothing is written here.
class ContactImportDialog : public QDialog {
    Q_OBJECT
public:
    ContactImportDialog(ImportFile file, QList<QString> existingNumbers, QWidget* parent = nullptr);

    const QList<ImportRow>& plan() const { return m_plan; }
    bool replaceUnstorable() const;
    QList<RecipientRecord> records() const { return recordsToAdd(m_plan, replaceUnstorable()); }

    QTableWidget* preview() const { return m_preview; }
    QPushButton* importButton() const { return m_import; }

private:
    void replan();
    void showPlan();

    ImportFile m_file;
    QList<QString> m_existing;
    QList<ImportRow> m_plan;
    QComboBox* m_name = nullptr;
    QComboBox* m_number = nullptr;
    QComboBox* m_group = nullptr;
    QCheckBox* m_header = nullptr;
    QCheckBox* m_replace = nullptr;
    QLabel* m_summary = nullptr;
    QTableWidget* m_preview = nullptr;
    QPushButton* m_import = nullptr;
};
