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

QWidget* TFormMain::BuildStatusRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(StatusPanel, 1);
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
    if (ReportJob) ReportJob->Cancel();
  });
  return row;
}

bool TFormMain::ReportRunning() const { return ReportJob != nullptr; }

void TFormMain::StartReport(const std::string& target) {
  ReportJob = new TReportJob(Input, Result, target, this);
  connect(ReportJob, &TReportJob::Finished, this, &TFormMain::ReportFinished, Qt::QueuedConnection);
  ReportLabel->setText(
      QStringLiteral("Piše se izvještaj %1 …").arg(QFileInfo(QString::fromStdString(target)).fileName()));
  ReportBar->show();
  ReportButton->setEnabled(false);
  ReportJob->Start();
}

void TFormMain::ReportFinished() {
  TReportJob* job = ReportJob;
  ReportJob = nullptr;
  ReportBar->hide();
  ReportButton->setEnabled(true);
  if (!job) return;
  const TReportOutcome out = job->Outcome();
  const std::string target = job->TargetName();
  const bool cancelled = job->Cancelled();
  job->deleteLater();
  if (cancelled) return;
  switch (out.Status) {
    case TReportStatus::Ok: {
      const TAfterReport then = dialogs_->ReportWritten("Izvještaj je zapisan:\r\n" + target);
      if (then == TAfterReport::Open) dialogs_->OpenDocument(target);
      if (then == TAfterReport::OpenFolder)
        dialogs_->OpenDocument(QFileInfo(QString::fromStdString(target)).absolutePath().toStdString());
      break;
    }
    case TReportStatus::ConvertFailed:
      dialogs_->ShowMessage(ConversionFailedMessage(out.Error, out.RtfName));
      dialogs_->OpenDocument(out.RtfName);
      break;
    case TReportStatus::Invalid:
    case TReportStatus::WriteFailed:
      dialogs_->ShowMessage(out.Error);
      break;
  }
}

}  // namespace kavrok
