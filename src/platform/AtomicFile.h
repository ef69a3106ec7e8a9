#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file's whole content through a temporary file in the same folder
// and an atomic rename. On failure (read-only folder, full disk) the old file is
// left exactly as it was, and the reason is put into *error when given.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr);
