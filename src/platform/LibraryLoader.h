#pragma once
#include <QString>

#include <stdexcept>

// A library that cannot be loaded, or an entry it does not export. The message
// names the library and the dynamic loader's reason.
class LibraryLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads a shared library at run time by its file name. A bare name ("libx.so")
// goes through the system's library search: the run path of the executable
// (which holds the program's own library folder, $ORIGIN/../lib/lumora), then
// LD_LIBRARY_PATH, the loader cache and the default folders. A name with a "/"
// is opened as that path. The library stays loaded until the loader is destroyed.
class LibraryLoader {
public:
    explicit LibraryLoader(const QString& fileName);
    ~LibraryLoader();
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    QString fileName() const { return m_fileName; }
    bool isLoaded() const { return m_handle != nullptr; }

    // Loads the library unless it is loaded; throws LibraryLoadError.
    void load();
    // The address of an exported symbol, loading the library first when needed;
    // throws LibraryLoadError when the library or the symbol is missing.
    void* resolve(const char* symbol);

private:
    QString m_fileName;
    void* m_handle = nullptr;
};
