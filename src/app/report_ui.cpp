// The report command's life in the window: the status row with a busy bar
// and "Odustani" while LibreOffice works in the background, and the message
// at the end.
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/formmain.h"
#include "app/report_job.h"

namespace kavrok {

// StatusPanel must exist before this runs, because the layout takes it over and makes the new row
// its parent. The outcome label and the report bar start hidden; ShowOutcome, StartReport and
// ReportFinished work on them later.
QWidget* TFormMain::BuildStatusRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(StatusPanel, 1);
  OutcomeLabel = new QLabel(row);
  OutcomeLabel->setObjectName(QStringLiteral("outcome"));
  OutcomeLabel->setContentsMargins(4, 0, 4, 0);
  OutcomeLabel->hide();
  layout->addWidget(OutcomeLabel);
  ReportBar = new QWidget(row);
  auto* bar = new QHBoxLayout(ReportBar);
  bar->setContentsMargins(0, 0, 4, 0);
  ReportLabel = new QLabel(ReportBar);
  ReportProgress = new QProgressBar(ReportBar);
  ReportProgress->setRange(0, 0);  // busy: LibreOffice tells nothing of its progress
  ReportProgress->setTextVisible(false);
  ReportProgress->setFixedWidth(120);
  ReportCancel = new QPushButton(QStringLiteral("Odustani"), ReportBar);
  ReportCancel->setToolTip(QStringLiteral("Prekida pretvorbu izvještaja; ništa se ne zapisuje."));
  bar->addWidget(ReportLabel);
  bar->addWidget(ReportProgress);
  bar->addWidget(ReportCancel);
  ReportBar->hide();
  layout->addWidget(ReportBar);
  connect(ReportCancel, &QPushButton::clicked, this, [this] {
    // ReportJob is null while nothing is being written, so a click that arrives then does nothing.
    if (ReportJob) ReportJob->Cancel();
  });
  return row;
}

bool TFormMain::ReportRunning() const { return ReportJob != nullptr; }

// Call it only while ReportRunning() is false: ReportJob holds a single job, and a second start
// would overwrite the pointer.
void TFormMain::StartReport(const std::string& target) {
  ReportJob = new TReportJob(Input, Result, target, this);
  // Queued, so ReportFinished runs from the event loop after StartReport has returned, even if the
  // job ends inside Start().
  connect(ReportJob, &TReportJob::Finished, this, &TFormMain::ReportFinished, Qt::QueuedConnection);
  ReportLabel->setText(
      QStringLiteral("Piše se izvještaj %1 …").arg(QFileInfo(QString::fromStdString(target)).fileName()));
  ShowOutcome(std::string());
  ReportBar->show();
  ReportButton->setEnabled(false);
  ReportJob->Start();
}

void TFormMain::ReportFinished() {
  TReportJob* job = ReportJob;
  // Cleared before any message is shown, so ReportRunning() is already false while a dialog waits
  // for the user.
  ReportJob = nullptr;
  ReportBar->hide();
  ReportButton->setEnabled(true);
  if (!job) return;
  // Everything needed is copied out first; after deleteLater() the job is not touched again.
  const TReportOutcome out = job->Outcome();
  const std::string target = job->TargetName();
  const bool cancelled = job->Cancelled();
  job->deleteLater();
  // Cancelling wins over the status, so a cancelled job shows no error dialog.
  if (cancelled) {
    ShowOutcome("Izvještaj nije napisan: pretvorba je prekinuta.");
    return;
  }
  switch (out.Status) {
    case TReportStatus::Ok:
      FileWritten("Izvještaj je zapisan:", target);
      break;
    // The RTF exists although the conversion failed, so the user gets the reason first and then
    // the RTF itself.
    case TReportStatus::ConvertFailed:
      ShowOutcome("Izvještaj je zapisan samo kao RTF.");
      dialogs_->ShowMessage(ConversionFailedMessage(out.Error, out.RtfName));
      OpenWithDesktop(out.RtfName, false);
      break;
    case TReportStatus::Invalid:
    case TReportStatus::WriteFailed:
      ShowOutcome("Izvještaj nije napisan.");
      dialogs_->ShowMessage(out.Error);
      break;
  }
}

}  // namespace kavrok
