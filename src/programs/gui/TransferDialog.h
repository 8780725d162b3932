#pragma once

#include <QDialog>
#include <QTimer>

#include "core/Clock.h"
#include "programs/ProgramTransfer.h"
#include "programs/TransferProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kalvent {

class Context;
struct ProgramImages;
class ShownTextLabel;
class TransferArrow;

// The upload/download dialog of the program editor pages: moves the whole program memory of one
// model between an editor image and one installation's controller. The blocks are moved by that
// installation's channel; a 20 ms timer on the user-interface thread watches the transfer fields,
// moves the arrow, shows the block counter and the progress of the whole transfer, and completes
// the transfer there (file written after a download, image imported after an upload), so no
// worker thread ever touches a widget. A transfer that stands still (the controller stopped
// answering, its channel gave up) says so and since when; "Abbruch" (or Escape) ends it, and the
// dialog cannot be closed while a transfer runs.
class TransferDialog : public QDialog {
    Q_OBJECT
  public:
    TransferDialog(Context& ctx, ProgramImages& images, QWidget* parent = nullptr);
    // Ends a transfer still running: with the dialog gone nothing would complete or stop it.
    ~TransferDialog() override;

    // The origin page names its model and the installation (index 0..23) before showing it.
    void Prepare(int installation, TransferOrigin origin);
    bool Running() const { return transfer_.Running(); }

    QPushButton* UploadButton() const { return upload_; }
    QPushButton* AbortButton() const { return abort_; }
    QPushButton* DownloadButton() const { return download_; }
    QPushButton* EndButton() const { return end_; }
    ShownTextLabel* StatusLine() const { return status_; }
    ShownTextLabel* Counter() const { return counter_; }
    QProgressBar* Progress() const { return progress_; }
    ShownTextLabel* ProgressNote() const { return note_; }
    TransferArrow* Arrow() const { return arrow_; }

  signals:
    // An upload has been imported into the image of `origin` (TransferOrigin): the page shows it.
    void UploadFinished(int origin);

  public slots:
    void Upload();
    void Download();
    void Abort();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

  private:
    void BuildWidgets();
    void Started();
    void Tick();
    void ShowProgress();
    void Finished();
    bool ChannelServing() const;

    Context& ctx_;
    ProgramTransfer transfer_;
    TransferProgress progressState_;
    QTimer monitor_;
    int installation_ = 0;
    TransferOrigin origin_ = TransferOrigin::Toka4700;
    bool arrowShown_ = false;
    LocalTime lastProgressAt_;

    QPushButton* upload_ = nullptr;
    QPushButton* abort_ = nullptr;
    QPushButton* download_ = nullptr;
    QPushButton* end_ = nullptr;
    ShownTextLabel* status_ = nullptr;
    ShownTextLabel* counter_ = nullptr;
    ShownTextLabel* number_ = nullptr;
    QProgressBar* progress_ = nullptr;
    ShownTextLabel* note_ = nullptr;
    TransferArrow* arrow_ = nullptr;
};

}  // namespace kalvent
