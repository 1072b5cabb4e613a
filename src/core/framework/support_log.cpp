/*
 * Routes Qt's log messages into a size-limited file with numbered older copies, while still
 * passing them to whatever handler was installed before. One State, reached through state() and
 * guarded by its mutex, holds the open file, the rotation limits and the strings to blank out.
 * install sets the file up and hooks the handler once, hide adds strings to blank, and uninstall
 * puts the earlier handler back. Every message is scrubbed of password values and hidden strings
 * before it reaches the file or the earlier handler.
 */
#include "core/framework/support_log.h"
#include "core/framework/owner_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

Q_LOGGING_CATEGORY(lc_db, "veldaro.db")

namespace {
struct State {
    QMutex lock;
    QFile file;
    qint64 max_bytes = support_log::default_max_bytes;
    int files = support_log::default_files;
    QStringList secrets;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

State &state()
{
    static State s;
    return s;
}

char level_letter(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return 'D';
    case QtInfoMsg: return 'I';
    case QtWarningMsg: return 'W';
    case QtCriticalMsg: return 'E';
    case QtFatalMsg: return 'F';
    }
    return '?';
}

// Example: "host=x password='a b' user=y" becomes "host=x password=*** user=y"; an unquoted value
// ends at the first blank.
QString scrubbed(const State &s, QString text)
{
    static const QRegularExpression password(QStringLiteral("(password\\s*=\\s*)('[^']*'|\\S+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.replace(password, QStringLiteral("\\1***"));
    for (const QString &secret : s.secrets)
        text.replace(secret, QStringLiteral("***"));
    return text;
}

bool open_file(State &s)
{
    s.file.close();
    // The log's folder is made first if it is missing.
    owner_files::make_folder(QFileInfo(s.file.fileName()).absolutePath());
    if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, owner_files::file_mode))
        return false;
    // open's permissions apply only to a file it creates; setting them again covers one already
    // there.
    s.file.setPermissions(owner_files::file_mode);  // a log an earlier version made
    return true;
}

// veldaro.log -> .1 -> .2 ...; the last one is dropped.
void rotate(State &s)
{
    const QString path = s.file.fileName();
    s.file.close();
    // With files = 3: ".2" is removed, ".1" becomes ".2", the log becomes ".1", and a fresh log is
    // opened.
    QFile::remove(path + QStringLiteral(".%1").arg(s.files - 1));
    for (int i = s.files - 2; i >= 1; --i)
        QFile::rename(path + QStringLiteral(".%1").arg(i), path + QStringLiteral(".%1").arg(i + 1));
    if (s.files > 1)
        QFile::rename(path, path + QStringLiteral(".1"));
    else
        QFile::remove(path);
    // If reopening fails the file stays closed, and the handler then writes nothing to it.
    open_file(s);
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    State &s = state();
    {
        const QMutexLocker guard(&s.lock);
        if (s.file.isOpen()) {
            const QString text = scrubbed(s, message);
            QString line = QStringLiteral("%1 %2 %3: ")
                               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                               .arg(QLatin1Char(level_letter(type)))
                               .arg(QString::fromLatin1(context.category ? context.category : "default"));
            // One entry a line; its further lines indented under it.
            line += text.trimmed().replace(QLatin1Char('\n'), QStringLiteral("\n    "));
            line += QLatin1Char('\n');
            const QByteArray bytes = line.toUtf8();
            // An empty file is never rotated, so an entry larger than max_bytes on its own still
            // goes whole into a fresh file.
            if (s.file.size() > 0 && s.file.size() + bytes.size() > s.max_bytes)
                rotate(s);
            if (s.file.isOpen()) {
                s.file.write(bytes);
                s.file.flush();
            }
        }
    }
    // The earlier handler is called outside the lock, and gets the scrubbed text too.
    if (s.previous)
        s.previous(type, context, scrubbed(s, message));
}
}

namespace support_log {

QString default_path(const QString &data_folder)
{
    return QDir(data_folder).filePath(QStringLiteral("veldaro.log"));
}

void install(const QString &path, qint64 max_bytes, int files)
{
    State &s = state();
    {
        const QMutexLocker guard(&s.lock);
        s.max_bytes = max_bytes;
        // At least one file, the live log itself.
        s.files = std::max(files, 1);
        s.file.close();
        s.file.setFileName(path);
        open_file(s);
        // A second install only reopens at the new path; the handler is hooked once, so previous
        // never becomes this handler itself.
        if (s.installed)
            return;
        s.installed = true;
    }
    s.previous = qInstallMessageHandler(handler);
}

void uninstall()
{
    State &s = state();
    if (!s.installed)
        return;
    // The earlier handler is restored before the file is closed.
    qInstallMessageHandler(s.previous);
    const QMutexLocker guard(&s.lock);
    s.installed = false;
    s.previous = nullptr;
    s.file.close();
}

void hide(const QString &secret)
{
    // An empty secret is ignored, and a repeated one is kept once.
    if (secret.isEmpty())
        return;
    State &s = state();
    const QMutexLocker guard(&s.lock);
    if (!s.secrets.contains(secret))
        s.secrets << secret;
}

}
