/*
 * Keeps the loads waiting for the database in a JSON Lines file and mirrors that file in memory.
 * encode and decode turn one entry into one compact JSON line and back, and decode checks the
 * fields a load cannot do without. load() reads the whole file and sorts each line into this
 * database's entries, another database's entries, or lines that are not a load; the last two go to
 * the refused file, and the journal is rewritten when anything moved. append adds one synced line,
 * while mark_provisional, remove and set_aside change the list in memory and then rewrite the
 * whole file from it. Because rewrite writes only what memory holds, load() has to run before
 * these calls, or lines already in the file would be dropped.
 */
#include "core/plantlink/outage_journal.h"
#include "core/data/data_folder.h"
#include "core/framework/file_sync.h"
#include "core/framework/owner_files.h"
#include "core/framework/stored_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>


namespace {
// Written as "v" into every journal line and into each refused record of an unreadable line;
// decode never reads it back.
constexpr int format_version = 1;
// The plant's loads are nobody else's business on a shared PC.
constexpr QFileDevice::Permissions owner_only = owner_files::file_mode;

// Absolute, so a relative journal path still gives a folder that can be made and synced.
QString folder_of(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

QString file_error(const QString &path, const QString &why)
{
    return QStringLiteral("출하 대기 파일 %1에 쓸 수 없습니다: %2").arg(QDir::toNativeSeparators(path), why);
}

// A write that returns 0 leaves the error at NoError, and errorString() would then be empty, so a
// fixed message is used instead.
QString why_not(const QFileDevice &file)
{
    return file.error() == QFileDevice::NoError ? QStringLiteral("디스크에 다 쓰지 못했습니다") : file.errorString();
}

// Whole lines at the end of the file, on the disk when this returns true.
// On failure the file is cut back to what it was, so no torn piece stays.
bool append_lines(const QString &path, const QByteArray &lines, QString *error)
{
    const QString folder = folder_of(path);
    owner_files::make_folder(folder);
    QFile file(path);
    // ReadWrite rather than Append, because the code has to read the last byte and may have to
    // resize the file back. ReadWrite also creates a missing file, and Unbuffered sends each write
    // straight to the device.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered, owner_only)) {
        *error = file_error(path, file.errorString());
        return false;
    }
    file.setPermissions(owner_only);  // a file made before they were set
    // The old size serves twice: it locates the last byte, and it is the length the file is cut
    // back to on failure.
    const qint64 before = file.size();
    QByteArray bytes;
    char last = '\n';
    // For an empty file `last` stays '\n', so no separator is added. A file ending in "...}" gets
    // "\n" before the new lines.
    if (before > 0 && (!file.seek(before - 1) || !file.getChar(&last))) {
        *error = file_error(path, file.errorString());
        return false;
    }
    // A line torn by a crash must not swallow this one.
    if (last != '\n')
        bytes += '\n';
    bytes += lines;
    // A short write is tried on until the system says why it stops.
    qint64 done = file.seek(before) ? 0 : -1;
    // Any write that returns 0 or -1 ends the loop with -1. For example, 300 bytes written as 200
    // and then 100 end with done == 300.
    while (done >= 0 && done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        done = n > 0 ? done + n : -1;
    }
    const bool written = done == bytes.size();
    // The first line of a file just made: its name must reach the disk too.
    if (written && sync_to_disk(file) && (before > 0 || sync_folder_to_disk(folder)))
        return true;
    *error = file_error(path, why_not(file));
    // Cutting back to `before` removes the separator together with any partial lines. If the cut
    // or its sync fails, that is added to the message.
    if (!file.resize(before) || !sync_to_disk(file))
        *error += QStringLiteral("\n(쓰다 만 줄을 지우지 못했습니다: %1)").arg(file.errorString());
    return false;
}

// The entries' lines; for the refused file each carries why it is there.
QByteArray encode_all(const QList<OutageJournal::Entry> &entries, const QString &refused = QString())
{
    // Without a reason, each line is encode() plus a newline. With one, the line is parsed again,
    // given a "refused" field and serialised compactly again.
    QByteArray lines;
    for (const OutageJournal::Entry &e : entries) {
        if (refused.isEmpty()) {
            lines += OutageJournal::encode(e) + '\n';
            continue;
        }
        QJsonObject o = QJsonDocument::fromJson(OutageJournal::encode(e)).object();
        o.insert(QStringLiteral("refused"), refused);
        lines += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    }
    return lines;
}
}

OutageJournal::OutageJournal(QString path, QString database)
    : path_(std::move(path)), database_(std::move(database))
{
}

QString OutageJournal::default_path()
{
    return QDir(data_folder::path()).filePath(QStringLiteral("outage_journal.jsonl"));
}

// Optional parts are written only when present: "db" when not empty, "provisional_ticket" when
// set, and "mortar_quantity" as null when absent. The unit is stored as a string, and decode reads
// each of these back the same way.
QByteArray OutageJournal::encode(const Entry &e)
{
    const shipment_recording::Input &in = e.load;
    QJsonObject o;
    o.insert(QStringLiteral("v"), format_version);
    o.insert(QStringLiteral("id"), e.id);
    o.insert(QStringLiteral("journalled"), e.journalled_at);
    if (!e.database.isEmpty())
        o.insert(QStringLiteral("db"), e.database);
    o.insert(QStringLiteral("o_date"), stored::date(in.today));
    o.insert(QStringLiteral("o_fdate"), in.board_date);
    o.insert(QStringLiteral("o_otime"), stored::time_hms(in.time));
    o.insert(QStringLiteral("o_scode"), in.order_no);
    o.insert(QStringLiteral("o_carnum"), in.vehicle_code);
    o.insert(QStringLiteral("o_hogi"), QString::number(in.unit));
    o.insert(QStringLiteral("o_ccode"), in.vehicle_no);
    o.insert(QStringLiteral("o_return"), QStringLiteral("**"));
    o.insert(QStringLiteral("quantity"), in.quantity);
    o.insert(QStringLiteral("mortar_quantity"), in.mortar_quantity ? QJsonValue(*in.mortar_quantity) : QJsonValue());
    o.insert(QStringLiteral("remi_code"), in.product_code);
    o.insert(QStringLiteral("v_station"), in.site_name);
    o.insert(QStringLiteral("operator"), in.author.operator_name);
    o.insert(QStringLiteral("station"), in.author.station);
    if (e.provisional)
        o.insert(QStringLiteral("provisional_ticket"),
                 QJsonObject{{QStringLiteral("trip"), e.provisional->trip_no},
                             {QStringLiteral("cumulative"), e.provisional->cumulative}});
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<OutageJournal::Entry> OutageJournal::decode(const QByteArray &line, QString *why)
{
    // Sets *why only when a pointer was given, so decode can be called without one.
    const auto refuse = [why](const QString &reason) -> std::optional<Entry> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(QStringLiteral("출하 한 건의 줄이 아닙니다 (끝까지 쓰이지 않았거나 손상됨: %1)").arg(error.errorString()));
    const QJsonObject o = doc.object();
    // A missing key or a value that is not a string gives an empty string.
    const auto text = [&o](const char *key) { return o.value(QLatin1String(key)).toString(); };
    Entry e;
    e.id = text("id");
    e.journalled_at = text("journalled");
    e.database = text("db");
    shipment_recording::Input &in = e.load;
    // A unit that is not a number becomes 0 and is refused by the unit check below.
    in.unit = text("o_hogi").toInt();
    in.today = stored::parse_date(text("o_date"));
    in.board_date = text("o_fdate");
    in.time = QTime::fromString(text("o_otime"), QStringLiteral("HH:mm:ss"));
    in.order_no = text("o_scode");
    in.vehicle_code = text("o_carnum");
    in.vehicle_no = text("o_ccode");
    in.quantity = text("quantity");
    // A null or absent mortar quantity leaves the optional empty.
    if (o.value(QLatin1String("mortar_quantity")).isString())
        in.mortar_quantity = text("mortar_quantity");
    in.product_code = text("remi_code");
    in.site_name = text("v_station");
    // A line without a "station" key is credited to this station.
    in.author = {text("operator"), o.contains(QLatin1String("station")) ? text("station") : ChangeAuthor::this_station()};
    in.load_id = e.id;
    in.journalled_at = e.journalled_at;
    // The ticket is taken only when the key holds an object; any other value is ignored.
    if (const QJsonValue t = o.value(QLatin1String("provisional_ticket")); t.isObject())
        e.provisional = Entry::Ticket{t[QLatin1String("trip")].toInt(), t[QLatin1String("cumulative")].toDouble()};
    // Every field is filled before any check runs. The checks go in the order id, unit, date,
    // time, order number, and the first one that fails gives the reason.
    if (e.id.isEmpty())
        return refuse(QStringLiteral("출하의 식별자(id)가 없습니다"));
    if (in.unit != 1 && in.unit != 2)
        return refuse(QStringLiteral("호기 '%1'이(가) 1이나 2가 아닙니다").arg(text("o_hogi")));
    if (!in.today.isValid())
        return refuse(QStringLiteral("출하 일자 '%1'이(가) 올바르지 않습니다").arg(text("o_date")));
    if (!in.time.isValid())
        return refuse(QStringLiteral("출하 시간 '%1'이(가) 올바르지 않습니다").arg(text("o_otime")));
    if (in.order_no.isEmpty())
        return refuse(QStringLiteral("출하예정 순번이 없습니다"));
    return e;
}

bool OutageJournal::load(QString *error)
{
    // All three lists are cleared, so a second call starts afresh. A file that does not exist
    // counts as an empty journal and returns true.
    entries_.clear();
    foreign_.clear();
    unreadable_.clear();
    QFile file(path_);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("출하 대기 파일 %1을(를) 읽을 수 없습니다: %2")
                     .arg(QDir::toNativeSeparators(path_), file.errorString());
        return false;
    }
    // The whole file is read at once. A trailing '\n' leaves an empty last piece after the split,
    // which the blank-line check skips.
    const QByteArray all = file.readAll();
    file.close();
    QByteArray refused_lines;
    QList<QByteArray> unreadable;
    QList<Entry> others;
    for (const QByteArray &line : all.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QString why;
        std::optional<Entry> e = decode(line, &why);
        // An undecodable line is wrapped in a record that holds the format version, the reason and
        // the raw text, so a person can still read it.
        if (!e) {
            unreadable << line;
            refused_lines += QJsonDocument(QJsonObject{{QStringLiteral("v"), format_version},
                                                       {QStringLiteral("refused"), why},
                                                       {QStringLiteral("line"), QString::fromUtf8(line)}})
                                 .toJson(QJsonDocument::Compact)
                             + '\n';
            continue;
        }
        // A line that names no database is treated as this journal's own.
        if (e->database.isEmpty())
            e->database = database_;
        // An empty database_ accepts every line. Otherwise only lines of this database are
        // replayed.
        if (database_.isEmpty() || e->database == database_)
            entries_ << *e;
        else
            others << *e;
    }
    QStringList said;
    // Never dropped: a person reads the refused file and enters what is a load.
    bool moved_unreadable = false;
    if (!unreadable.isEmpty()) {
        QString why;
        moved_unreadable = append_lines(rejected_path(), refused_lines, &why);
        // If the move fails, the raw lines are kept in unreadable_ so that rewrite writes them
        // back rather than losing them.
        if (!moved_unreadable)
            unreadable_ = unreadable;
        said << (moved_unreadable ? QStringLiteral("출하 대기 파일 %1의 읽을 수 없는 줄 %2개를 %3에 옮겼습니다.")
                                        .arg(QDir::toNativeSeparators(path_))
                                        .arg(unreadable.size())
                                        .arg(QDir::toNativeSeparators(rejected_path()))
                                  : QStringLiteral("출하 대기 파일 %1의 읽을 수 없는 줄 %2개를 그대로 두었습니다.\n%3")
                                        .arg(QDir::toNativeSeparators(path_))
                                        .arg(unreadable.size())
                                        .arg(why));
    }
    // The connection settings changed since: these loads are not this
    // database's to write.
    bool moved = false;
    if (!others.isEmpty()) {
        QString why;
        moved = append_lines(rejected_path(), encode_all(others, QStringLiteral("다른 데이터베이스의 출하")), &why);
        // Likewise, another database's loads that could not be moved stay in foreign_ and remain
        // in the file.
        if (!moved)
            foreign_ = others;
        for (const Entry &e : std::as_const(others))
            said << (moved ? QStringLiteral("다른 데이터베이스의 출하라 기록하지 않고 %1에 옮겼습니다: %2 (%3)")
                                 .arg(QDir::toNativeSeparators(rejected_path()), shipment_recording::describe(e.load),
                                      e.database)
                           : QStringLiteral("다른 데이터베이스의 출하라 기록하지 않습니다: %1 (%2)")
                                 .arg(shipment_recording::describe(e.load), e.database));
        if (!moved)
            said << why;
    }
    // A torn last line would glue itself to the next append.
    if (moved_unreadable || moved || (!all.isEmpty() && !all.endsWith('\n'))) {
        QString why;
        if (!rewrite(&why))
            said << why;
    }
    // Notices go into *error, but the result stays true because the file was read. The caller
    // tells a read failure from notices by the return value.
    if (!said.isEmpty())
        *error = said.join(QLatin1Char('\n'));
    return true;
}

OutageJournal::Entry OutageJournal::make_entry(const shipment_recording::Input &load) const
{
    // The id is a random UUID without braces, and the time is the local time in ISO form. Both are
    // copied into the load so that it carries them into the database.
    Entry e{QUuid::createUuid().toString(QUuid::WithoutBraces),
            QDateTime::currentDateTime().toString(Qt::ISODate), database_, load};
    e.load.load_id = e.id;
    e.load.journalled_at = e.journalled_at;
    return e;
}

bool OutageJournal::append(const Entry &entry, QString *error)
{
    // The entry joins the list in memory only after its line is on the disk.
    if (!append_lines(path_, encode(entry) + '\n', error))
        return false;
    entries_ << entry;
    return true;
}

bool OutageJournal::mark_provisional(const QString &id, const Entry::Ticket &ticket, QString *error)
{
    // An id that is not found returns true and writes nothing, for a load that already left the
    // journal.
    for (Entry &e : entries_) {
        if (e.id == id) {
            e.provisional = ticket;
            return rewrite(error);
        }
    }
    return true;
}

bool OutageJournal::remove(const QString &id, QString *error)
{
    // As with mark_provisional, an unknown id is not an error and causes no rewrite.
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) {
            entries_.removeAt(i);
            return rewrite(error);
        }
    }
    return true;
}

bool OutageJournal::set_aside(const Entry &entry, const QString &reason, QString *error)
{
    // The && means the load leaves the journal only after the refused file holds it. An empty
    // reason is replaced by a generic one.
    return append_lines(rejected_path(), encode_all({entry}, reason.isEmpty() ? QStringLiteral("기록 거부") : reason), error)
           && remove(entry.id, error);
}

// Losing a removal in a crash is harmless: a replayed load whose row is
// already there is recognised and not written again.
bool OutageJournal::rewrite(QString *error)
{
    // With nothing left, the file is deleted, and the folder is synced so that the deletion lasts.
    if (entries_.isEmpty() && foreign_.isEmpty() && unreadable_.isEmpty()) {
        if (QFile::exists(path_) && !QFile::remove(path_)) {
            *error = file_error(path_, QStringLiteral("지울 수 없습니다"));
            return false;
        }
        if (!sync_folder_to_disk(folder_of(path_))) {
            *error = file_error(path_, QStringLiteral("폴더를 디스크에 쓰지 못했습니다"));
            return false;
        }
        return true;
    }
    // The rewritten file holds other databases' loads first, then the unreadable raw lines, then
    // this database's entries in recording order.
    QByteArray kept;
    for (const QByteArray &line : std::as_const(unreadable_))
        kept += line + '\n';
    QString why;
    if (!owner_files::replace(path_, encode_all(foreign_) + kept + encode_all(entries_), &why)) {
        *error = file_error(path_, why);
        return false;
    }
    return true;
}
