/*
 * Runs a LoadRecorder through a DbWorker. The recorder is built and deleted inside call(). submit
 * journals the load on the caller's thread and posts only its write, and replay folds repeated
 * asks into one posted try.
 */
#include "core/plantlink/recording_thread.h"
#include "core/framework/db_worker.h"
#include "core/plantlink/load_recorder.h"

RecordingThread::RecordingThread(const Database &db, const QString &journal_path, QObject *parent)
    : QObject(parent), worker_(new DbWorker(db, QStringLiteral("recording"), this))
{
    // The recorder and its retry timer belong to the thread that writes;
    // the journal is read before the first load.
    worker_->call([&] { recorder_ = new LoadRecorder(worker_->db(), journal_path, worker_->context()); });
}

RecordingThread::~RecordingThread()
{
    worker_->call([this] { delete recorder_; });
}

bool RecordingThread::threaded() const
{
    return worker_->threaded();
}

QString RecordingThread::submit(const shipment_recording::Input &input)
{
    const QString id = recorder_->journal_load(input);
    worker_->post([this, id] { recorder_->write_waiting(id, shipment_recording::truck_by_number(worker_->db())); });
    return id;
}

void RecordingThread::replay()
{
    // exchange returns the previous value, so true means a try is already queued and this ask is
    // dropped. The flag is cleared inside the posted task before writing, so an ask made during a
    // write queues one more try.
    if (replay_asked_.exchange(true))
        return;
    worker_->post([this] {
        replay_asked_ = false;
        recorder_->write_waiting();
    });
}

void RecordingThread::set_retry_interval(int ms)
{
    worker_->post([this, ms] { recorder_->set_retry_interval(ms); });
}
