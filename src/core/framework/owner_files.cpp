/*
 * Creates files and folders with file_mode and reports paths that group or others can still reach.
 * Files are always opened with NewOnly, so create never reuses an existing path. copy and replace
 * write through create and sync to disk. replace writes a uniquely named temporary file beside the
 * target and renames it over the target. Failures give false and put their message into the
 * optional error string. owner_only_commands only describes the chmod that would close open paths;
 * it changes nothing. OwnerOnlyMask narrows the process umask while it lives.
 */
#include "core/framework/owner_files.h"
#include "core/framework/file_sync.h"
#include "core/framework/guarded.h"
#include "core/framework/safe_output.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace owner_files {

namespace {
constexpr QFileDevice::Permissions others =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::WriteOther | QFileDevice::ExeOther;

void say(QString *error, const QString &why)
{
    if (error)
        *error = why;
}

// A path as the shell takes it: plain paths as they are, others quoted.
QString shell_word(const QString &path)
{
    // Other characters force single quotes, and each inner ' becomes '\'' (close, escaped quote,
    // reopen): it's becomes 'it'\''s'.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    return QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

QString command(const char *mode, const QStringList &paths)
{
    QStringList words{QStringLiteral("chmod"), QString::fromLatin1(mode)};
    for (const QString &p : paths)
        words << shell_word(p);
    return words.join(QLatin1Char(' '));
}
}

bool make_folder(const QString &path)
{
    try {
        // An ActionError means failure; isDir then confirms that a folder really stands at the
        // path.
        safe_output::make_folder(path, QString());
    } catch (const ActionError &) {
        return false;
    }
    return QFileInfo(path).isDir();
}

bool create(QFile &file, QIODevice::OpenMode mode)
{
    // NewOnly fails when the path exists, so an existing file is never truncated or taken over.
    return file.open(mode | QIODevice::NewOnly, file_mode);
}

bool create_empty(const QString &path, QString *error)
{
    QFile file(path);
    if (!create(file)) {
        say(error, file.errorString());
        return false;
    }
    return true;
}

bool copy(const QString &from, const QString &to, QString *error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        say(error, in.errorString());
        return false;
    }
    QFile out(to);
    if (!create(out)) {
        say(error, out.errorString());
        return false;
    }
    bool copied = true;
    while (copied && !in.atEnd()) {
        // Reads 1 MiB at a time; an empty chunk before the end counts as a failure and also ends
        // the loop.
        const QByteArray chunk = in.read(1 << 20);
        copied = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    if (copied && in.error() == QFileDevice::NoError && sync_to_disk(out))
        return true;
    // The read side's error is reported if it has one; the partial target is removed.
    say(error, in.error() != QFileDevice::NoError ? in.errorString() : out.errorString());
    out.remove();
    return false;
}

bool replace(const QString &path, const QByteArray &bytes, QString *error)
{
    // The temporary file stays in the target's folder so the rename stays on one filesystem; eight
    // hex digits of a UUID keep concurrent writers apart.
    const QString temp = path + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QFile out(temp);
    if (!create(out)) {
        say(error, out.errorString());
        return false;
    }
    if (out.write(bytes) != bytes.size() || !sync_to_disk(out)) {
        say(error, out.errorString());
        out.remove();
        return false;
    }
    out.close();
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, so the path holds either the old bytes
    // or the new ones.
    std::filesystem::rename(std::filesystem::path(temp.toStdU16String()), std::filesystem::path(path.toStdU16String()), ec);
    if (ec) {
        say(error, QString::fromLocal8Bit(ec.message()));
        QFile::remove(temp);
        return false;
    }
    // The folder entry must reach the disk for the new name to survive a crash; the new contents
    // are already in place, so nothing is removed here.
    if (!sync_folder_to_disk(QFileInfo(path).absolutePath())) {
        say(error, QStringLiteral("폴더를 디스크에 쓰지 못했습니다"));
        return false;
    }
    return true;
}

QStringList open_to_others(const QStringList &paths)
{
    QStringList open;
#ifdef Q_OS_UNIX
    for (const QString &p : paths)
        if (QFileInfo::exists(p) && (QFile::permissions(p) & others))
            open << p;
#else
    Q_UNUSED(paths);  // no POSIX modes to read
#endif
    return open;
}

QString owner_only_commands(const QStringList &folders, const QStringList &files)
{
    QStringList commands;
    // Open folders get 700 and open files 600, one chmod each, joined by "; " for pasting into a
    // shell; the result is empty when nothing is open.
    if (const QStringList open = open_to_others(folders); !open.isEmpty())
        commands << command("700", open);
    if (const QStringList open = open_to_others(files); !open.isEmpty())
        commands << command("600", open);
    return commands.join(QStringLiteral("; "));
}

#ifdef Q_OS_UNIX
// umask returns the previous mask, which the destructor puts back; the mask covers the whole
// process, so files made by other threads meanwhile get it too.
OwnerOnlyMask::OwnerOnlyMask() : before_(::umask(S_IRWXG | S_IRWXO)) {}
OwnerOnlyMask::~OwnerOnlyMask()
{
    ::umask(static_cast<mode_t>(before_));
}
#else
OwnerOnlyMask::OwnerOnlyMask() = default;
OwnerOnlyMask::~OwnerOnlyMask() = default;
#endif

}
