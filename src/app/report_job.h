// The calculation report written in the background: the RTF and the files of
// the conversion in a worker thread (a flushed write can take long on a busy
// disk), LibreOffice as a child process that the event loop waits for, so
// that the window stays usable. The job works on its own copy of the design;
// a later change in the window does not reach it.
#pragma once

#include <QObject>
#include <QProcess>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "design/input.h"
#include "design/result.h"
#include "report/convert.h"
#include "report/export.h"

class QTimer;

namespace kavrok {

class TReportJob : public QObject {
  Q_OBJECT

 public:
  TReportJob(const TUlaz& in, const TRez& r, std::string targetName, QObject* parent = nullptr,
             double timeoutSec = kConversionTimeoutSec);
  // A conversion still running is killed with all its processes.
  ~TReportJob() override;

  // Writes the RTF and starts the conversion; Finished follows, also when
  // nothing could be started.
  void Start();
  // Stops the conversion: the target is not written and the RTF of this
  // report is removed.
  void Cancel();

  bool Running() const { return running_; }
  bool Cancelled() const { return cancelled_; }
  const std::string& TargetName() const { return target_; }
  const TReportOutcome& Outcome() const { return outcome_; }

 signals:
  void Finished();

 private:
  void RunConverter();
  void ConverterFinished(int exitCode, QProcess::ExitStatus status);
  void ConverterFailedToStart(QProcess::ProcessError error);
  void KillConverter();
  void Done(TReportStatus status);
  // Runs `work` in the worker thread, then `then` in the job's thread.
  void InBackground(std::function<void()> work, std::function<void()> then);
  void Prepared();
  void Converted();

  TUlaz input_;
  TRez result_;
  std::string target_;
  double timeoutSec_;
  bool rtfReserved_ = false;
  TReportOutcome outcome_;
  std::unique_ptr<TConversion> conversion_;
  QProcess* process_ = nullptr;
  QTimer* timer_ = nullptr;
  bool running_ = false;
  bool cancelled_ = false;
  bool timedOut_ = false;
  // Outcome of the worker's last step.
  TReportStatus step_ = TReportStatus::Ok;
  bool converting_ = false;  // the RTF is written and LibreOffice is to run
  bool retry_ = false;
  std::thread worker_;
};

}  // namespace kavrok
