#include "core/framework/db_worker.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSemaphore>
#include <QTest>

// A worker whose owner goes while a long statement runs: the owner does
// not wait for it, what was asked after it never runs, and the worker goes
// once the statement is over.
class TestDbWorker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_retired_worker_finishes_its_job_without_its_owner_waiting()
    {
        TestPlant plant(TestPlant::OnDisk);
        auto *owner = new QObject;
        QPointer<DbWorker> worker = new DbWorker(plant.db(), QStringLiteral("retire"), owner);
        QVERIFY(worker->threaded());
        QSemaphore started, release;
        bool first_answered = false, second_ran = false;
        worker->ask<int>(
            owner, QStringLiteral("first"),
            [&](const Database &db) {
                started.release();
                release.acquire();  // a statement that takes its time
                return db.scalar(QStringLiteral("select 1")).toInt();
            },
            [&](const int &) { first_answered = true; });
        worker->ask<int>(
            owner, QStringLiteral("second"),
            [&](const Database &) {
                second_ran = true;
                return 2;
            },
            {});
        started.acquire();

        QElapsedTimer clock;
        clock.start();
        worker->retire();
        delete owner;
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(worker);  // still running its job

        release.release();
        QTRY_VERIFY(!worker);
        QVERIFY(!first_answered);  // its asker is gone
        QVERIFY(!second_ran);
    }
};

QTEST_MAIN(TestDbWorker)
#include "tst_db_worker_db.moc"
