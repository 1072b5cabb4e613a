#pragma once
#include "core/data/change_log.h"
#include "core/data/session.h"
#include "core/framework/db_worker.h"

#include <QString>
#include <functional>

// The console's statements, off its thread: the console reads the serial
// lines and must never wait on the database, whether the server is
// healthy, slow or silent.  A click asks, and what it asked for is shown
// when the answer comes; a newer ask of the same kind makes an older one
// needless.  While the database is known to be away an ask fails at once
// instead of waiting out a statement's limit.
class ConsoleReads {
public:
    // Said when the database is away: the status line tells it, no box.
    static QString away_text() { return QStringLiteral("데이터베이스가 응답하지 않습니다."); }

    // Makes the worker at the first ask (the connection is configured by
    // then); nothing is asked while it gives none.
    std::function<DbWorker *()> start;
    DbWorker *worker = nullptr;
    // A failed ask, with what was not done because of it.  `quiet`: a
    // refresh of what the console shows (an ask with a key, which a newer
    // one makes needless) that failed because the database is away: the
    // status line says that, not a box on every click.
    std::function<void(const DbError &error, const QString &not_done, bool quiet)> failed;

    // Any ask answered: the database is there.
    std::function<void()> answered;
    // Who does what the console asks, named to the worker's connection
    // with each ask: the operator at the moment of the click.
    std::function<ChangeAuthor()> author;
    // And the operator's rights, which the changes asked check.
    std::function<session::Session()> session;

    // `key` as DbWorker::ask; empty for a change or a lookup, which is
    // never skipped.  `own_failure`, when given, takes the failure instead.
    template <class R>
    void ask(QObject *receiver, const QString &key, const QString &not_done, std::function<R(const Database &)> job,
             std::function<void(const R &)> done, std::function<void(const DbError &)> own_failure = {})
    {
        if (!worker && start)
            worker = start();
        if (!worker)
            return;
        worker->ask<R>(
            receiver, key,
            [job = std::move(job), by = author ? author() : ChangeAuthor{},
             who = session ? session() : session::Session{}](const Database &db) {
                if (Database::seems_away())
                    throw DbError(away_text(), true);
                change_log::set_author(db, by);
                session::set(db, who);
                return job(db);
            },
            [this, done = std::move(done)](const R &result) {
                if (answered)
                    answered();
                if (done)
                    done(result);
            },
            [this, not_done, quiet = !key.isEmpty(), own_failure](const DbError &e) {
                if (own_failure)
                    own_failure(e);
                else if (failed)
                    failed(e, not_done, quiet && e.unreachable());
            });
    }

    // A change that answers nothing but its failure.
    void change(QObject *receiver, const QString &not_done, std::function<void(const Database &)> job)
    {
        ask<bool>(
            receiver, QString(), not_done,
            [job = std::move(job)](const Database &db) {
                job(db);
                return true;
            },
            {});
    }

    int pending() const { return worker ? worker->pending() : 0; }
};
