#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Reading the program's data files safely, and the words for a failed read or
// write.
//
// Only a regular file is ever opened for reading or replaced: a FIFO or a device
// at a data file's name would block the program, a folder is no file. A file
// that exists but cannot be read is remembered for the rest of the run, and
// every later attempt to replace it is refused, so what could not be read is
// never overwritten with an empty or default content.

// Failure codes of our own, next to the errno values a failure keeps.
enum DataFileError : int {
    NotRegularFileError = -1, // a FIFO, device or folder at the name
    NotReadBeforeError = -2,  // the file could not be read, so it is not replaced
};

// The edition's words for failures. Each edition's text table installs its own;
// without one the system's texts are used.
struct FileErrorTexts {
    QString noSpace;       // ENOSPC
    QString quotaExceeded; // EDQUOT
    QString readOnly;      // EROFS
    QString noPermission;  // EACCES, EPERM
    QString tooLarge;      // EFBIG
    QString ioError;       // EIO
    QString isFolder;      // EISDIR
    QString notFound;      // ENOENT
    QString notRegular;    // NotRegularFileError
    QString notReadBefore; // NotReadBeforeError
    QString cannotRead;    // the start-up report; "%1" is one line per file: "path: reason"
};
void setFileErrorTexts(const FileErrorTexts* texts);
// Short words for a failure code (an errno value or a DataFileError).
QString fileErrorText(int code);

// The file a path finally names: symbolic links followed (relative ones from
// their own folder) to the end, which may not exist yet. A path that is no link
// comes back as it is.
QString resolvedFilePath(const QString& path);

enum class DataFileRead { Read, Missing, Failed };
// Reads a whole data file into *bytes. A missing file gives Missing (and no
// bytes), also when a part of its folder is no folder; anything that is not a
// regular file fails at once with NotRegularFileError; an existing file that
// cannot be read fails with the error's code and is remembered as unreadable.
DataFileRead readDataFile(const QString& path, QByteArray* bytes, int* errorCode = nullptr);

// Why the file at `path` (links followed) must not be read or replaced: 0 when
// it may (also when it is missing), NotRegularFileError for anything but a
// regular file, NotReadBeforeError for a file remembered as unreadable.
int dataFileRefusal(const QString& path);

// Reads each existing file of `paths` and shows one message box naming those
// that cannot be read, with the reason. Returns how many could not be read.
int reportUnreadableDataFiles(const QStringList& paths);

// Creates a folder and any missing parents, each new one for the owner only.
// False, with the reason in the edition's words in *error, when it cannot.
bool makePrivateFolder(const QString& path, QString* error = nullptr);

// Test hooks: a function giving the errno a read of `path` fails with (0: the
// read goes ahead), and forgetting the files remembered as unreadable.
void setDataFileReadFault(std::function<int(const QString& path)> fault);
void forgetUnreadableDataFiles();
