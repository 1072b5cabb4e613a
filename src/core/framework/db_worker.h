#pragma once
#include "core/framework/database.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThread;

// Statements on a thread of their own, with a connection of their own
// (Qt's rule: a connection belongs to the thread that made it), so that a
// database that is slow or silent never holds up the thread that asked.
// Jobs run one after the other in the order they were posted; a result
// goes back to the asking object through its thread's event loop.
//
// A database that a second connection cannot open (SQLite's ":memory:",
// tests only) keeps the jobs on the caller's thread and its connection,
// still through the event loop, so callers see the same order of events.
class DbWorker : public QObject {
    Q_OBJECT
public:
    DbWorker(const Database &db, const QString &name, QObject *parent = nullptr);
    // Drops the jobs not started and waits for the one running, at most a
    // statement's time limit.
    ~DbWorker() override;

    // Leaves the worker to finish the job running and then go by itself,
    // its other jobs dropped: an owner that closes does not wait for a long
    // statement (the program's end still does).  Called instead of deleting.
    void retire();

    bool threaded() const { return thread_ != nullptr; }
    // The worker's connection: only for code that runs on the worker.
    const Database &db() const { return db_; }
    // An object living on the worker's thread (a context for timers and
    // objects made there).
    QObject *context() const { return context_; }

    // Runs `fn` on the worker, after what was posted before it.
    void post(std::function<void()> fn);
    // Runs `fn` on the worker and waits for it: for making and destroying
    // what lives there, never for a statement.
    void call(const std::function<void()> &fn);

    // Runs `job` on the worker and hands its result to `done` on the
    // thread of `receiver` (nothing when the receiver is gone by then), or
    // its DbError or ActionError message to `failed`.  A job posted with a
    // key makes a job of the same key that has not started yet needless:
    // that one is skipped, and only the newest answers.
    template <class R>
    void ask(QObject *receiver, const QString &key, std::function<R(const Database &)> job,
             std::function<void(const R &)> done, std::function<void(const DbError &)> failed = {})
    {
        const quint64 ticket = take_ticket(key);
        ++pending_;
        post([this, receiver = QPointer<QObject>(receiver), key, ticket, job = std::move(job),
              done = std::move(done), failed = std::move(failed)] {
            if (!is_current(key, ticket) || !receiver) {
                answered();
                return;
            }
            auto result = std::make_shared<std::optional<R>>();
            auto error = std::make_shared<std::optional<DbError>>();
            try {
                *result = job(db_);
            } catch (const DbError &e) {
                *error = e;
            } catch (const std::exception &e) {
                *error = DbError(QString::fromUtf8(e.what()));
            }
            // Delivered on the receiver's thread; a receiver gone by then
            // drops it, and the count with it.
            const bool posted = QMetaObject::invokeMethod(
                receiver.data(),
                [this, key, ticket, result, error, done, failed] {
                    // A newer job of the key was asked meanwhile: it answers.
                    if (is_current(key, ticket)) {
                        if (*result && done)
                            done(**result);
                        else if (*error && failed)
                            failed(**error);
                    }
                    answered();
                },
                Qt::QueuedConnection);
            if (!posted)
                answered();
        });
    }

    // Jobs posted and not answered yet.
    int pending() const;

Q_SIGNALS:
    // Every job asked so far has answered.
    void idle();

private:
    void answered();
    quint64 take_ticket(const QString &key);
    bool is_current(const QString &key, quint64 ticket) const;

    QThread *thread_ = nullptr;
    Database db_;
    QObject *context_ = nullptr;
    mutable QMutex mutex_;  // guards latest_
    QHash<QString, quint64> latest_;
    quint64 next_ticket_ = 0;
    std::atomic<int> pending_{0};
};
