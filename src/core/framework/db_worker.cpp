/*
 * Sets up a worker in one of two ways. For most databases it gets its own thread, with a clone of
 * the connection under a unique name. For in-memory SQLite it uses the caller's own connection and
 * a context object on the caller's thread. Jobs are queued onto the context object, so they run on
 * the thread that owns it. Each key keeps its newest ticket under the mutex, and a job whose
 * ticket is no longer current is skipped.
 */
#include "core/framework/db_worker.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QThread>
#include <QUuid>

namespace {
bool can_open_twice(const Database &db)
{
    const QSqlDatabase c = db.connection();
    // An in-memory SQLite database belongs to the one connection that made it, so a clone would
    // open an empty database.
    return !(engine_of(c) == Engine::Sqlite && c.databaseName() == QLatin1String(":memory:"));
}
}

DbWorker::DbWorker(const Database &db, const QString &name, QObject *parent) : QObject(parent)
{
    if (!can_open_twice(db)) {
        db_ = db;
        context_ = new QObject(this);
        return;
    }
    // The UUID keeps two workers with the same name on one connection from sharing a connection
    // name.
    db_ = Database(db.connection_name() + QLatin1Char('-') + name + QLatin1Char('-')
                   + QUuid::createUuid().toString(QUuid::WithoutBraces));
    thread_ = new QThread(this);
    thread_->setObjectName(name);
    thread_->start();
    context_ = new QObject;
    context_->moveToThread(thread_);
    // The clone is made on the worker thread, so the new connection belongs to that thread; call()
    // blocks until it exists.
    call([&] { QSqlDatabase::cloneDatabase(db.connection_name(), db_.connection_name()); });
}

DbWorker::~DbWorker()
{
    if (!thread_)
        return;
    {
        // What waits is not wanted any more.
        const QMutexLocker lock(&mutex_);
        // Tickets count up from 1, so ~0 matches none and every queued job fails is_current and is
        // skipped.
        for (quint64 &ticket : latest_)
            ticket = ~quint64(0);
    }
    // context_ and the connection live on the worker thread, so they are deleted, closed and
    // removed there before the thread stops.
    call([this] {
        delete context_;
        const QString name = db_.connection_name();
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    });
    thread_->quit();
    thread_->wait();
}

void DbWorker::retire()
{
    // The application takes over ownership, so the owner's destruction no longer deletes the
    // worker; deleteLater is queued after the jobs already posted.
    setParent(QCoreApplication::instance());
    {
        const QMutexLocker lock(&mutex_);
        for (quint64 &ticket : latest_)
            ticket = ~quint64(0);
    }
    post([this] { deleteLater(); });
}

void DbWorker::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(context_, std::move(fn), Qt::QueuedConnection);
}

void DbWorker::call(const std::function<void()> &fn)
{
    // A blocking queued call onto its own thread would deadlock, so fn runs directly.
    if (!thread_ || QThread::currentThread() == thread_)
        fn();
    else
        QMetaObject::invokeMethod(context_, fn, Qt::BlockingQueuedConnection);
}

quint64 DbWorker::take_ticket(const QString &key)
{
    // An empty key is never superseded: ticket 0, always current.
    if (key.isEmpty())
        return 0;
    const QMutexLocker lock(&mutex_);
    const quint64 ticket = ++next_ticket_;
    latest_.insert(key, ticket);
    return ticket;
}

bool DbWorker::is_current(const QString &key, quint64 ticket) const
{
    if (key.isEmpty())
        return true;
    const QMutexLocker lock(&mutex_);
    return latest_.value(key) == ticket;
}

void DbWorker::answered()
{
    if (--pending_ == 0)
        Q_EMIT idle();
}

int DbWorker::pending() const
{
    return pending_;
}
