#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for a test's files, with small helpers for raw bytes.
class TempDir {
public:
    TempDir();
    QString path() const; // ends in "/"
    QString file(const QString& name) const { return path() + name; }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir m_dir;
};
