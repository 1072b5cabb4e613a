/*
 * Writes output files whole or not at all and makes their folders, refusing symbolic links along
 * the way. On POSIX, write_file opens the target's folder once and works relative to that
 * descriptor: it checks the folder, creates a hidden ".name.part" beside the target, writes and
 * syncs it, then renames it over the target. make_folders creates each missing folder and sets its
 * mode exactly. On Windows the same steps run by path through Qt and std::filesystem. write() and
 * make_folder() are the entry points and put the caller's failure text before any ActionError.
 */
#include "core/framework/safe_output.h"
#include "core/framework/guarded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_WIN
#include <filesystem>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace safe_output {
namespace {
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

ActionError link_refused(const QString &path)
{
    return ActionError(QStringLiteral("심볼릭 링크에는 쓰지 않습니다: %1").arg(native(path)));
}

ActionError failed(const QString &path, const QString &why)
{
    return ActionError(QStringLiteral("%1 (%2)").arg(native(path), why));
}

QString part_name(const QString &name)
{
    // "report.pdf" becomes ".report.pdf.part": hidden, and in the same folder, so the rename stays
    // within one file system.
    return QLatin1Char('.') + name + QStringLiteral(".part");
}

#ifndef Q_OS_WIN
mode_t file_mode(Readers r)
{
    // Group lets the group read (0640, folders 0750); otherwise the owner alone has access.
    return r == Readers::Group ? 0640 : 0600;
}

mode_t folder_mode(Readers r)
{
    return r == Readers::Group ? 0750 : 0700;
}

QString error_text(int error)
{
    return qt_error_string(error);
}

// Closes its descriptor when the scope ends unless close() has already taken it; close() clears
// fd_ first so the destructor never closes twice, and reports the result so an error that only
// shows at close is caught.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool is_link(int dir, const QByteArray &name)
{
    struct stat st;
    // The name itself is examined, not what a link points to.
    return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The temporary file, new.  A plain file of ours under its name is what
// an interrupted write left; anything else there is not ours to remove.
int create_part(int dir, const QByteArray &part, const QString &part_path)
{
    const auto create = [&] {
        // O_EXCL with O_NOFOLLOW never opens an existing file and never follows a link at that
        // name.
        return ::openat(dir, part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    };
    const int fd = create();
    // Only an existing name is dealt with here; any other failure returns -1 with errno kept for
    // the caller.
    if (fd >= 0 || errno != EEXIST)
        return fd;
    struct stat st;
    if (::fstatat(dir, part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            throw link_refused(part_path);
        // Removed only if it is a regular file owned by this effective user; anything else stays,
        // the second create fails with EEXIST, and the caller reports it.
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlinkat(dir, part.constData(), 0);
    }
    return create();
}

bool write_all(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        // An interrupted write is retried, and a short write continues from where it stopped; 0 or
        // an error gives false.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

void write_file(const QString &path, const QByteArray &bytes, Readers readers)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray part = QFile::encodeName(part_name(info.fileName()));
    const QString part_path = QDir(folder).filePath(part_name(info.fileName()));

    // Everything below is relative to this folder, so it cannot be
    // swapped for another one between the checks and the writes.
    Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    // Fails on a folder that cannot be opened or examined.
    if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0)
        throw failed(path, error_text(errno));
    // A folder other accounts can write to without the sticky bit is refused: they could rename or
    // replace entries in it. With the sticky bit, only an entry's owner can remove it.
    if ((st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX))
        throw ActionError(QStringLiteral("다른 계정도 쓸 수 있는 폴더에는 쓰지 않습니다"
                                         "(chmod o-w 또는 chmod +t로 막으십시오): %1")
                              .arg(native(folder)));
    if (is_link(dir.get(), name))
        throw link_refused(path);

    Fd out(create_part(dir.get(), part, part_path));
    if (out.get() < 0)
        throw failed(part_path, error_text(errno));
    // errno is read as the argument before unlinkat runs, so the reported error is the failing
    // call's. The part file is removed on every failure.
    const auto fail = [&](const QString &where, int error) {
        ::unlinkat(dir.get(), part.constData(), 0);
        return failed(where, error_text(error));
    };
    // fchmod sets the exact mode whatever the umask took away, and fsync puts the bytes on disk
    // before they take the target's name; the first step that fails is reported.
    if (::fchmod(out.get(), file_mode(readers)) != 0 || !write_all(out.get(), bytes) || ::fsync(out.get()) != 0
        || !out.close())
        throw fail(part_path, errno);
    // A link made at the name while writing is refused as well, and the part file removed.
    if (is_link(dir.get(), name)) {
        ::unlinkat(dir.get(), part.constData(), 0);
        throw link_refused(path);
    }
    // Within one folder the rename swaps the target in a single step, so readers see either the
    // old content or the new.
    if (::renameat(dir.get(), part.constData(), dir.get(), name.constData()) != 0)
        throw fail(path, errno);
}

void make_folders(const QString &folder, Readers readers)
{
    // The missing folders, the outermost first.
    QStringList missing;
    struct stat st;
    // Walks up from the cleaned absolute path while lstat reports the path missing. With only /a
    // existing, a request for /a/b/c gives missing = [/a/b, /a/b/c].
    for (QString at = QDir::cleanPath(QDir(folder).absolutePath());
         ::lstat(QFile::encodeName(at).constData(), &st) != 0 && errno == ENOENT;) {
        missing.prepend(at);
        const QString up = QFileInfo(at).path();
        // At the root the parent path is the path itself.
        if (up == at)
            break;
        at = up;
    }
    for (const QString &f : std::as_const(missing)) {
        const QByteArray encoded = QFile::encodeName(f);
        // Made 0700, the narrowest mode, and widened only afterwards by fchmod when the group is
        // to read.
        if (::mkdir(encoded.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;  // made meanwhile, by someone else: left as it is
            throw ActionError(QStringLiteral("폴더를 만들지 못했습니다: %1 (%2)").arg(native(f), error_text(errno)));
        }
        // Set exactly, whatever the umask took away; a group handed down
        // by the folder above (setgid) is handed on.
        Fd made(::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // O_NOFOLLOW makes the open fail if a link has taken the new folder's place; the setgid
        // bit read back from st_mode is kept.
        if (made.get() < 0 || ::fstat(made.get(), &st) != 0
            || ::fchmod(made.get(), folder_mode(readers) | (st.st_mode & S_ISGID)) != 0)
            throw ActionError(QStringLiteral("폴더를 만들지 못했습니다: %1 (%2)").arg(native(f), error_text(errno)));
    }
}
#else
// Windows keeps who reads a file in its folder's access list; the links
// and the renaming are checked as elsewhere.
void write_file(const QString &path, const QByteArray &bytes, Readers)
{
    const QFileInfo info(path);
    const QString part_path = info.dir().filePath(part_name(info.fileName()));
    // Both the target and the part name are checked for links and junctions before anything is
    // written.
    if (info.isSymLink() || info.isJunction())
        throw link_refused(path);
    const QFileInfo part_info(part_path);
    if (part_info.isSymLink() || part_info.isJunction())
        throw link_refused(part_path);
    if (part_info.isFile())
        QFile::remove(part_path);  // what an interrupted write left
    QFile part(part_path);
    // NewOnly creates the part exclusively, so an existing file is never opened.
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw failed(part_path, part.errorString());
    if (part.write(bytes) != bytes.size() || !part.flush()) {
        const QString why = part.errorString();
        part.close();
        part.remove();
        throw failed(part_path, why);
    }
    part.close();
    // Checked again just before the rename, as on POSIX.
    if (QFileInfo(path).isSymLink()) {
        part.remove();
        throw link_refused(path);
    }
    std::error_code ec;
    // Replaces an existing target; on failure the part file is removed and the system's message
    // reported.
    std::filesystem::rename(std::filesystem::path(part_path.toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), ec);
    if (ec) {
        part.remove();
        throw failed(path, QString::fromLocal8Bit(ec.message().c_str()));
    }
}

void make_folders(const QString &folder, Readers)
{
    // Made with the default modes; Readers has no effect on Windows.
    if (!QDir().mkpath(folder))
        throw ActionError(QStringLiteral("폴더를 만들지 못했습니다: %1").arg(native(folder)));
}
#endif
}

void write(const QString &path, const QByteArray &bytes, const QString &failure, Readers readers)
{
    try {
        write_file(path, bytes, readers);
    } catch (const ActionError &e) {
        // The caller's text comes first, then the detail: "<failure>. <detail>".
        throw ActionError(failure + QStringLiteral(". ") + e.message());
    }
}

void make_folder(const QString &folder, const QString &failure, Readers readers)
{
    try {
        make_folders(folder, readers);
    } catch (const ActionError &e) {
        throw ActionError(failure + QStringLiteral(". ") + e.message());
    }
}

}
