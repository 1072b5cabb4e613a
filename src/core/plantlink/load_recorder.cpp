#include "core/plantlink/load_recorder.h"
#include "core/framework/database.h"
#include "core/framework/guarded.h"
#include "core/framework/number_text.h"
#include "core/plantlink/link_log.h"

#include <QDir>
#include <QMutexLocker>
#include <QTimer>
#include <algorithm>

using shipment_recording::Input;
using shipment_recording::describe;

namespace {
const QString enter_by_hand = QStringLiteral("\n출하 내역 수정에서 입력하십시오.");
constexpr int written_kept = 64;

// The line that says a provisional ticket differs from its load as written.
std::optional<QString> changed_ticket(const OutageJournal::Entry &e, const shipment_recording::Recorded &written)
{
    if (!e.provisional)
        return std::nullopt;
    const OutageJournal::Entry::Ticket &printed = *e.provisional;
    if (printed.trip_no == written.trip_no && number_2n(printed.cumulative) == number_2n(written.cumulative))
        return std::nullopt;
    return QStringLiteral("%1 %2 순번 %3, 차번 %4: %5회 → %6회, 누계 %7 → %8")
        .arg(e.load.board_date, written.time, e.load.order_no, e.load.vehicle_no)
        .arg(printed.trip_no).arg(written.trip_no)
        .arg(number_2n(printed.cumulative), number_2n(written.cumulative));
}

const QString reprint_text = QStringLiteral("출하 대기 중에 인쇄한 송장의 회차나 누계가 기록된 출하와 다릅니다. "
                                            "출하내역에서 다시 인쇄하십시오.\n");
}

// What became of one try to write a load.
struct LoadRecorder::Try {
    Result::Kind kind = Result::Written;
    // Written: the load as the database took it; empty when its identity
    // was there already.
    std::optional<shipment_recording::Recorded> recorded;
    QString reason;           // Refused: the database's or the rule's words
    bool order_gone = false;  // Refused because the order is not there

    // A refused load as the operator is told of it.
    QString refusal(const Input &in) const
    {
        return order_gone ? reason : QStringLiteral("출하가 기록되지 않았습니다: %1\n%2").arg(describe(in), reason);
    }
};

LoadRecorder::LoadRecorder(const Database &db, const QString &journal_path, QObject *parent)
    : QObject(parent), db_(db), journal_(journal_path, db_.identity()), retry_(new QTimer(this))
{
    qRegisterMetaType<LoadRecorder::Result>();
    retry_->setInterval(retry_interval_);
    connect(retry_, &QTimer::timeout, this, [this] { write_waiting(); });
    QString error;
    if (!journal_.load(&error) || !error.isEmpty())
        QTimer::singleShot(0, this, [this, error] { tell(error); });
    if (!journal_.empty())
        retry_->start();
}

int LoadRecorder::waiting() const
{
    const QMutexLocker lock(&mutex_);
    return static_cast<int>(journal_.size() + held_.size());
}

int LoadRecorder::held_in_memory() const
{
    const QMutexLocker lock(&mutex_);
    return static_cast<int>(held_.size());
}

void LoadRecorder::set_retry_interval(int ms)
{
    retry_interval_ = ms;
    current_interval_ = ms;
    retry_->setInterval(ms);
}

void LoadRecorder::set_board_date(const QString &day)
{
    const QMutexLocker lock(&day_mutex_);
    board_date_ = day;
}

std::optional<QString> LoadRecorder::board_date() const
{
    const QMutexLocker lock(&day_mutex_);
    return board_date_;
}

void LoadRecorder::tell(const QString &text)
{
    qCWarning(lc_recording).noquote() << text;
    Q_EMIT said(text);
}

void LoadRecorder::after_change(int before)
{
    if (waiting() == 0 && !Database::seems_away())
        retry_->stop();
    else if (!retry_->isActive())
        retry_->start();
    if (waiting() != before)
        Q_EMIT waiting_changed(waiting());
}

QString LoadRecorder::journal_load(const Input &given)
{
    shipment_recording::quantities(given);  // a quantity that is not a number is no load
    QString error;
    QString id;
    {
        const QMutexLocker lock(&mutex_);
        const OutageJournal::Entry entry = journal_.make_entry(given);
        id = entry.id;
        // Loads held in memory were weighed first: they go in before it.
        while (!held_.isEmpty() && journal_.append(held_.first(), &error))
            held_.removeFirst();
        if (!held_.isEmpty() || !journal_.append(entry, &error))
            held_ << entry;  // kept till the journal or the database takes it
    }
    if (!error.isEmpty())
        tell(error);
    qCInfo(lc_recording).noquote() << "load journalled:" << id << describe(given);
    Q_EMIT waiting_changed(waiting());
    return id;
}

std::pair<int, double> LoadRecorder::waiting_before(const QString &load_id) const
{
    const QMutexLocker lock(&mutex_);
    // Waiting order: the journal's loads, then those held in memory (the
    // journal takes the held ones before any new load).  Loads journalled
    // after this one while it was being tried do not count.
    QList<OutageJournal::Entry> waiting = journal_.entries();
    waiting << held_;
    std::pair<int, double> before{0, 0.0};
    const auto self = std::find_if(waiting.cbegin(), waiting.cend(),
                                   [&](const OutageJournal::Entry &e) { return e.id == load_id; });
    if (self == waiting.cend())
        return before;
    for (auto e = waiting.cbegin(); e != self; ++e) {
        if (e->load.board_date == self->load.board_date && e->load.order_no == self->load.order_no) {
            try {
                const auto [load, mortar] = shipment_recording::quantities(e->load);
                before.second += load + mortar;
                ++before.first;
            } catch (const ActionError &) {
                // Journalled by an older program with a quantity that is no
                // number: it will be set aside, never written before this one.
            }
        }
    }
    return before;
}

LoadRecorder::Try LoadRecorder::write_one(const OutageJournal::Entry &e, const shipment_recording::VehicleLookup &lookup_vehicle)
{
    Try t;
    try {
        t.recorded = shipment_recording::record_once(db_, e.load, lookup_vehicle, board_date());
        return t;
    } catch (const shipment_recording::OrderGone &err) {
        t.order_gone = true;
        t.reason = err.message();
    } catch (const DbError &err) {
        if (err.damaged())
            Q_EMIT database_damaged(err.message());
        if (err.retry_later()) {
            qCWarning(lc_recording).noquote() << "load kept waiting:" << describe(e.load) << "-" << err.message();
            t.kind = Result::Waiting;
            return t;
        }
        t.reason = err.message();
    } catch (const ActionError &err) {
        t.reason = err.message();
    }
    t.kind = Result::Refused;
    return t;
}

void LoadRecorder::note_changed_ticket(const OutageJournal::Entry &e, const shipment_recording::Recorded &written)
{
    if (const std::optional<QString> line = changed_ticket(e, written))
        changed_tickets_ << *line;
}

bool LoadRecorder::take_out(const OutageJournal::Entry &e, bool refused, const QString &reason, QString *error)
{
    for (qsizetype i = 0; i < held_.size(); ++i) {
        if (held_[i].id == e.id) {
            held_.removeAt(i);
            return !refused || journal_.set_aside(e, reason, error);
        }
    }
    return refused ? journal_.set_aside(e, reason, error) : journal_.remove(e.id, error);
}

int LoadRecorder::write_waiting(const QString &fresh, const shipment_recording::VehicleLookup &lookup_vehicle)
{
    const int before = waiting();
    bool away = false;
    bool fresh_told = fresh.isEmpty();
    int written = 0;
    // One load tried: taken out of the waiting loads when the database
    // took it or refused it for good; false when it must wait.
    const auto try_one = [&](const OutageJournal::Entry &e) {
        const Try t = write_one(e, e.id == fresh ? lookup_vehicle : shipment_recording::VehicleLookup());
        if (t.kind == Result::Waiting)
            return false;
        QString error;
        const bool refused = t.kind == Result::Refused;
        bool taken;
        {
            const QMutexLocker lock(&mutex_);
            // The entry as it is now: a provisional ticket may have been
            // marked on it while it was being written.
            OutageJournal::Entry now = e;
            for (const OutageJournal::Entry &h : std::as_const(held_))
                if (h.id == e.id)
                    now = h;
            for (const OutageJournal::Entry &j : journal_.entries())
                if (j.id == e.id)
                    now = j;
            // Out of the waiting loads and among the written ones at once,
            // so that a ticket marked meanwhile finds it in one or the other.
            taken = take_out(now, refused, t.reason, &error);
            if (t.recorded) {
                if (written_.size() >= written_kept)
                    written_.clear();
                written_.insert(e.id, {now, *t.recorded});
                note_changed_ticket(now, *t.recorded);
            }
        }
        if (refused) {
            // Refused for good: set aside to be entered by hand, never
            // dropped, and not retried for ever in front of the others.
            QString text = e.id == fresh ? t.refusal(e.load)
                                         : QStringLiteral("출하 대기 파일의 출하를 기록하지 못했습니다 (%1).\n%2")
                                               .arg(describe(e.load), t.reason);
            if (!taken)
                text += QLatin1Char('\n') + error;
            tell(QStringLiteral("%1\n이 출하는 %2에 남겼습니다. 출하 내역 수정에서 입력하십시오.")
                     .arg(text, QDir::toNativeSeparators(journal_.rejected_path())));
        } else if (!taken) {
            tell(error);
        }
        if (t.kind == Result::Written)
            qCInfo(lc_recording).noquote() << "load written:" << e.id;
        if (e.id == fresh)
            fresh_told = true;
        else if (t.kind == Result::Written && t.recorded)
            ++written;
        Q_EMIT load_done(Result{t.kind, e.id, t.recorded});
        return true;
    };

    // Loads held in memory go to the database first: they were weighed
    // before the journal took anything again.
    for (;;) {
        OutageJournal::Entry e;
        {
            const QMutexLocker lock(&mutex_);
            if (held_.isEmpty())
                break;
            e = held_.first();
        }
        if (!try_one(e)) {
            away = true;
            break;
        }
    }
    {
        // What is still held goes into the journal when it takes it again.
        QString error;
        const QMutexLocker lock(&mutex_);
        while (!held_.isEmpty() && journal_.append(held_.first(), &error))
            held_.removeFirst();
    }

    QList<OutageJournal::Entry> journalled;
    {
        const QMutexLocker lock(&mutex_);
        journalled = journal_.entries();
    }
    if (!away && journalled.isEmpty() && fresh.isEmpty() && Database::seems_away()) {
        // Nothing waits, but a statement found the database away: whether
        // it is back, so that the console refreshes its boards again.
        try {
            db_.scalar(QStringLiteral("select 1"));
            Q_EMIT database_back();
        } catch (const DbError &) {
            away = true;
        }
    }
    for (const OutageJournal::Entry &e : std::as_const(journalled)) {
        if (away)
            break;
        if (!try_one(e))
            away = true;
    }
    if (!fresh_told)
        Q_EMIT load_done(Result{Result::Waiting, fresh, std::nullopt});

    // The tickets to print again, in one message.
    if (!changed_tickets_.isEmpty())
        tell(reprint_text + changed_tickets_.join(QLatin1Char('\n')));
    changed_tickets_.clear();
    const int interval = away && Database::seems_away() ? std::min(away_retry_interval, retry_interval_) : retry_interval_;
    // Setting it restarts a running timer: only when it changes, so that
    // the console's asks never put the next try off.
    if (retry_->interval() != interval)
        retry_->setInterval(interval);
    current_interval_ = interval;
    after_change(before);
    if (written > 0) {
        qCInfo(lc_recording).noquote() << "loads written from the journal:" << written << "- waiting:" << waiting();
        Q_EMIT replayed(written);
    }
    return written;
}

LoadRecorder::Outcome LoadRecorder::record(const Input &given, const shipment_recording::VehicleLookup &lookup_vehicle)
{
    Outcome out;
    out.load_id = journal_load(given);
    const QMetaObject::Connection seen = connect(this, &LoadRecorder::load_done, this, [&out](const Result &r) {
        if (r.load_id != out.load_id)
            return;
        out.recorded = r.kind == Result::Written ? r.recorded : std::nullopt;
        out.refused = r.kind == Result::Refused;
    });
    write_waiting(out.load_id, lookup_vehicle);
    disconnect(seen);
    if (!out.recorded && !out.refused)
        std::tie(out.waiting_loads, out.waiting_sum) = waiting_before(out.load_id);
    return out;
}

void LoadRecorder::mark_provisional(const QString &load_id, int trip_no, double cumulative)
{
    const OutageJournal::Entry::Ticket ticket{trip_no, cumulative};
    QString error;
    std::optional<QString> changed;
    {
        const QMutexLocker lock(&mutex_);
        for (OutageJournal::Entry &e : held_)
            if (e.id == load_id)
                e.provisional = ticket;
        journal_.mark_provisional(load_id, ticket, &error);
        // Written already, while the ticket was printing.
        if (const auto w = written_.constFind(load_id); w != written_.cend()) {
            OutageJournal::Entry e = w->first;
            e.provisional = ticket;
            changed = changed_ticket(e, w->second);
        }
    }
    if (!error.isEmpty())
        tell(error);
    if (changed)
        tell(reprint_text + *changed);
}
