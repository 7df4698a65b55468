#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vigilo {

// The small "印刷中" window of a sheet print run: which period is being
// printed, how many sheets of how many, and a button that stops the job.
class SheetPrintProgress : public QDialog {
    Q_OBJECT
public:
    explicit SheetPrintProgress(QWidget *parent = nullptr);

    // Shows sheet index (0-based) of total of the listed period and lets a
    // click on the stop button through. False once the user has stopped.
    bool showSheet(const QString &periodCaption, int index, int total);
    bool cancelled() const { return m_cancelled; }

    QLabel *periodLabel() const { return m_period; }
    QLabel *countLabel() const { return m_count; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void reject() override; // Esc and the close box stop the job too

private:
    QLabel *m_period = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_cancelled = false;
};

} // namespace vigilo
