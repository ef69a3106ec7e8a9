/*
 * Thin helpers over a QTemporaryDir. When a file cannot be opened, write leaves nothing behind and
 * read returns empty bytes, with no error reported.
 */
#include "support/TempDir.h"

#include <QFile>

TempDir::TempDir() = default;

QString TempDir::path() const { return m_dir.path() + QLatin1Char('/'); }

void TempDir::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray TempDir::read(const QString& name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
