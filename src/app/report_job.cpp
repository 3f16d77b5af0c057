/*
 * Produces the report in steps that alternate between a worker thread and the job's own thread.
 * Start has the worker write the RTF, Prepared decides whether a conversion is needed,
 * RunConverter launches the process, ConverterFinished hands its result back to the worker, and
 * Converted either runs the converter once more or ends the job. Every path ends in Done, which
 * emits Finished. The steps share members without a lock: the worker is joined before the next
 * step reads what it left there.
 */
#include "app/report_job.h"

#include <signal.h>
#include <unistd.h>

#include <QTimer>

#include "report/report.h"

namespace kavrok {

TReportJob::TReportJob(const TUlaz& in, const TRez& r, std::string targetName, QObject* parent,
                       double timeoutSec)
    : QObject(parent), input_(in), result_(r), target_(std::move(targetName)), timeoutSec_(timeoutSec) {}

TReportJob::~TReportJob() {
  // The worker uses the job's members, so it must end before they are destroyed.
  if (worker_.joinable()) worker_.join();  // file work only: it ends by itself
  if (process_ && process_->state() != QProcess::NotRunning) {
    // Disconnected first, so that the end of the killed process does not call back into a job
    // being destroyed.
    process_->disconnect(this);
    KillConverter();
    process_->waitForFinished(5000);
  }
}

void TReportJob::InBackground(std::function<void()> work, std::function<void()> then) {
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, work = std::move(work), then = std::move(then)]() mutable {
    work();
    // Queued to the job: dropped if the job is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, then = std::move(then)] {
          // Joining here makes the worker's writes visible to the next step and lets that step
          // start a new worker.
          if (worker_.joinable()) worker_.join();
          then();
        },
        Qt::QueuedConnection);
  });
}

void TReportJob::Start() {
  running_ = true;
  // This path emits Finished before Start returns, so the signal must be connected before Start is
  // called.
  if (!result_.OK) {
    outcome_.Error = "Proračun nije uspio - ispravite ulazne podatke.";
    Done(TReportStatus::Invalid);
    return;
  }
  InBackground(
      [this] {
        converting_ = false;
        if (!ReserveReportRtf(target_, outcome_.RtfName, rtfReserved_, outcome_.Error)) {
          step_ = TReportStatus::WriteFailed;
          return;
        }
        if (!WriteReport(outcome_.RtfName, input_, result_, outcome_.Error)) {
          if (rtfReserved_) ::unlink(outcome_.RtfName.c_str());  // our own empty placeholder
          step_ = TReportStatus::WriteFailed;
          return;
        }
        step_ = TReportStatus::Ok;
        if (ConversionFilter(target_).empty()) return;  // the RTF is the document
        conversion_ = std::make_unique<TConversion>();
        if (!conversion_->Prepare(outcome_.RtfName, target_, outcome_.Error)) {
          step_ = TReportStatus::ConvertFailed;
          return;
        }
        // Set last: each early return above leaves it false, and Prepared then ends the job with
        // step_.
        converting_ = true;
      },
      [this] { Prepared(); });
}

void TReportJob::Prepared() {
  if (cancelled_) {
    // After WriteFailed there is nothing to remove here: the worker has already deleted its
    // placeholder or never got one.
    if (rtfReserved_ && step_ != TReportStatus::WriteFailed) ::unlink(outcome_.RtfName.c_str());
    Done(TReportStatus::ConvertFailed);
    return;
  }
  if (!converting_) {
    Done(step_);
    return;
  }
  RunConverter();
}

void TReportJob::RunConverter() {
  const std::vector<std::string>& argv = conversion_->Argv();
  // A retry comes through here again: process, timer and connections are made once, while log path
  // and arguments are read anew for each run.
  if (!process_) {
    process_ = new QProcess(this);
    // A group of its own, so that cancelling ends LibreOffice's children too.
    process_->setChildProcessModifier([] { ::setpgid(0, 0); });
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setProcessChannelMode(QProcess::MergedChannels);
    connect(process_, &QProcess::finished, this, &TReportJob::ConverterFinished);
    connect(process_, &QProcess::errorOccurred, this, &TReportJob::ConverterFailedToStart);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
      timedOut_ = true;
      KillConverter();
    });
  }
  process_->setStandardOutputFile(QString::fromStdString(conversion_->LogPath()));
  QStringList args;
  for (size_t i = 1; i < argv.size(); ++i) args << QString::fromStdString(argv[i]);
  timer_->start(static_cast<int>(timeoutSec_ * 1000));
  process_->start(QString::fromStdString(argv[0]), args);
}

void TReportJob::KillConverter() {
  if (!process_) return;
  const qint64 pid = process_->processId();
  // A negative pid addresses the whole process group. The test matters: processId is 0 when
  // nothing runs, and kill with 0 would signal the program's own group.
  if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
  process_->kill();
}

void TReportJob::ConverterFailedToStart(QProcess::ProcessError error) {
  // Other errors, such as a crash, are followed by finished and handled there; a failed start is
  // not, so the job must be ended here.
  if (error != QProcess::FailedToStart || !running_) return;
  timer_->stop();
  TRunResult run;
  run.Started = false;
  run.Error = process_->errorString().toStdString();
  conversion_->Finish(run, timeoutSec_, outcome_.Error);
  Done(TReportStatus::ConvertFailed);
}

void TReportJob::ConverterFinished(int exitCode, QProcess::ExitStatus status) {
  // A timeout arrives here as well, since the timer just kills the process and sets timedOut_.
  if (!running_) return;
  timer_->stop();
  if (cancelled_) {
    if (rtfReserved_) ::unlink(outcome_.RtfName.c_str());
    outcome_.Error.clear();
    Done(TReportStatus::ConvertFailed);
    return;
  }
  TRunResult run;
  run.Started = true;
  run.TimedOut = timedOut_;
  if (status == QProcess::NormalExit)
    run.ExitCode = exitCode;
  else
    run.Signal = exitCode;  // the signal that ended it
  // The run result is captured by copy because this function returns before the worker reads it.
  InBackground(
      [this, run] {
        retry_ = false;
        if (conversion_->Finish(run, timeoutSec_, outcome_.Error)) {
          if (rtfReserved_) ::unlink(outcome_.RtfName.c_str());  // ours: reserved above
          step_ = TReportStatus::Ok;
          conversion_.reset();  // the temporary folder goes here, not in the window's thread
          return;
        }
        step_ = TReportStatus::ConvertFailed;
        // A timed-out run is not retried, so timedOut_ is still false whenever the converter
        // starts a second time.
        retry_ = !run.TimedOut && conversion_->RetryWithFreshProfile();
      },
      [this] { Converted(); });
}

void TReportJob::Converted() {
  // Clearing the flag makes Cancelled() report false, so the finished report is not taken for a
  // cancelled one.
  if (cancelled_ && step_ == TReportStatus::Ok) cancelled_ = false;  // too late: the report is there
  if (retry_ && !cancelled_) {
    RunConverter();
    return;
  }
  Done(step_);
}

// During a worker step there is no process to kill; the flag alone is set, and Prepared or
// Converted acts on it when the step ends.
void TReportJob::Cancel() {
  if (!running_ || cancelled_) return;
  cancelled_ = true;
  KillConverter();  // Finished follows from the process's end
}

void TReportJob::Done(TReportStatus status) {
  outcome_.Status = status;
  // Cleared before the signal, so that slots see Running() false and the outcome complete.
  running_ = false;
  conversion_.reset();  // the temporary folder goes, the profile is free again
  emit Finished();
}

}  // namespace kavrok
