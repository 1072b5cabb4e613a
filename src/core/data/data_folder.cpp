/*
 * Finds the data folder from the embedded database's default file and builds the start-up warning
 * when that folder, or the embedded database's files, are open to other accounts.
 */
#include "core/data/data_folder.h"
#include "core/data/connection_settings.h"
#include "core/framework/owner_files.h"

#include <QFileInfo>
#include <QStringList>

namespace data_folder {

QString path()
{
    // The folder comes from the default SQLite file, not from the connection settings, so a
    // database file set elsewhere leaves it unchanged.
    return QFileInfo(ConnectionSettings::default_sqlite_file()).absolutePath();
}

QString open_to_others_warning(const QString &folder, const QString &sqlite_file)
{
    QStringList files;
    // An empty file name checks the folder alone; otherwise the main file, its -wal and its -shm
    // are checked too.
    if (!sqlite_file.isEmpty())
        for (const char *tail : {"", "-wal", "-shm"})
            files << sqlite_file + QLatin1String(tail);
    const QString commands = owner_files::owner_only_commands({folder}, files);
    // No commands means every checked path is already the owner's alone.
    if (commands.isEmpty())
        return QString();
    return QStringLiteral("데이터 폴더나 데이터베이스 파일을 이 PC의 다른 사용자도 읽거나 쓸 수 있습니다."
                          " 이 계정만 쓰게 하려면: %1")
        .arg(commands);
}

}
