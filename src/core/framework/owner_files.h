#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

class QFile;

// Files and folders only the account that runs the program may use, with
// that mode from their first byte: made with the mode and exclusive
// creation, never narrowed afterwards (another account could have opened a
// file in the meantime and kept reading it).  No process-wide file mode
// mask is set, so what the program writes for the office (ticket copies,
// exports) keeps the modes it is made with.
namespace owner_files {

constexpr QFileDevice::Permissions file_mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions folder_mode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The folder with every part of it that is missing made owner-only
// (0700); the parts that exist are left as they are.  False when it cannot
// be made or is not a folder.
bool make_folder(const QString &path);

// Opens `file` as a new file (exclusive creation: never an existing file,
// never through a symbolic link), owner-only (0600), for writing.
bool create(QFile &file, QIODevice::OpenMode mode = QIODevice::WriteOnly);
// A new empty owner-only file, for a library that fills a file it finds
// empty (SQLite).  *error says why not.
bool create_empty(const QString &path, QString *error = nullptr);
// `from` copied into a new owner-only file `to`, on the disk when this
// returns true.
bool copy(const QString &from, const QString &to, QString *error = nullptr);
// `bytes` written into a new owner-only file beside `path` and renamed into
// its place, on the disk (the folder too) when this returns true: whole or
// not at all.
bool replace(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The paths among these that another account may read, write or enter
// (any permission for the group or others).
QStringList open_to_others(const QStringList &paths);
// The commands that make those of the folders (700) and files (600) that
// are open to others the owner's alone ("chmod 700 /a/b; chmod 600 /a/b/c");
// empty when all of them are (or do not exist).
QString owner_only_commands(const QStringList &folders, const QStringList &files);

// For a library that makes a file without taking a mode (QLockFile): the
// process's file mode mask is owner-only while this lives.  The mask is the
// whole process's: hold it only where no other thread makes files.
class OwnerOnlyMask {
public:
    OwnerOnlyMask();
    ~OwnerOnlyMask();
    OwnerOnlyMask(const OwnerOnlyMask &) = delete;
    OwnerOnlyMask &operator=(const OwnerOnlyMask &) = delete;

private:
    unsigned before_ = 0;
};

}
