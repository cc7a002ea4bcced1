#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TutorialDialog;
}

// Shows the tutorial (mode 0) or how-to (mode 1) pages of the help data one at a time. Not
// modal; it deletes itself when closed. Closing the tutorial in any way (Escape too) clears the
// first-run setting.
class TutorialDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TutorialDialog(QWidget *parent = nullptr);
    ~TutorialDialog() override;

    void setMode(int mode);
    void showPage(int index);

    int page = 0;
    int pageCount = 0;
    int mode = 0;

public slots:
    void onClickedNext();
    void onClickedPrev();
    void onClose();

    // Brings the dialog to the front with the keyboard focus on its first step.
    void takeFocus();

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void enableSteps(int index);
    void placeOverParent();
    void endFirstRun();

    std::unique_ptr<Ui::TutorialDialog> ui;
};
