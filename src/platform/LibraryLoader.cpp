#include "platform/LibraryLoader.h"

#include <QFile>

#include <dlfcn.h>

LibraryLoader::LibraryLoader(const QString& fileName) : m_fileName(fileName) {}

LibraryLoader::~LibraryLoader()
{
    if (m_handle)
        dlclose(m_handle);
}

void LibraryLoader::load()
{
    if (m_handle)
        return;
    // RTLD_NOW: an unresolved symbol inside the library shows up here, as a load
    // error, not later as a crash in the middle of a call.
    m_handle = dlopen(QFile::encodeName(m_fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        throw LibraryLoadError(QStringLiteral("cannot load %1: %2")
                                   .arg(m_fileName, QString::fromLocal8Bit(why ? why : "unknown reason"))
                                   .toStdString());
    }
}

void* LibraryLoader::resolve(const char* symbol)
{
    load();
    dlerror();
    void* address = dlsym(m_handle, symbol);
    const char* why = dlerror();
    if (why || !address) {
        throw LibraryLoadError(
            QStringLiteral("%1 has no entry %2").arg(m_fileName, QString::fromLatin1(symbol)).toStdString());
    }
    return address;
}
