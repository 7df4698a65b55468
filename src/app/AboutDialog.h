#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class AboutDialog;
}

namespace vigilo {

// The version box of the help menu (its form is AboutDialog.ui).
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;
    QLabel *versionLabel() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::AboutDialog> m_ui;
};

} // namespace vigilo
