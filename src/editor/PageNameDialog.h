#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class PageNameDialog;
}

namespace vigilo {

class Messenger;

// Asks for the name of the current page (its form is PageNameDialog.ui).
// The page file keeps kPageNameBytes CP932 bytes of a name: a counter
// beside the field shows how many are used, the line under it the limit, and
// input past the limit is refused with a beep and the limit shown in red.
class PageNameDialog : public QDialog {
    Q_OBJECT
public:
    PageNameDialog(const QString &currentName, Messenger &messenger, QWidget *parent = nullptr);
    ~PageNameDialog() override;
    QString name() const;
    QLineEdit *edit() const;
    QLabel *countLabel() const; // "6/10"
    QLabel *limitLabel() const;

protected:
    void showEvent(QShowEvent *event) override; // centred on the main window's frame

private:
    void showCount();

    std::unique_ptr<Ui::PageNameDialog> m_ui;
};

} // namespace vigilo
