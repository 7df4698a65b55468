#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class PageNameDialog;
}

namespace vigilo {

class Messenger;

// Asks for the name of the current page (its form is PageNameDialog.ui).
class PageNameDialog : public QDialog {
    Q_OBJECT
public:
    PageNameDialog(const QString &currentName, Messenger &messenger, QWidget *parent = nullptr);
    ~PageNameDialog() override;
    QString name() const;
    QLineEdit *edit() const;

protected:
    void showEvent(QShowEvent *event) override; // centred on the main window's frame

private:
    std::unique_ptr<Ui::PageNameDialog> m_ui;
};

} // namespace vigilo
