#pragma once

#include <QDialog>

class QLabel;

namespace vigilo {

// The version box of the help menu.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
    QLabel *versionLabel() const { return m_version; }

private:
    QLabel *m_version;
};

} // namespace vigilo
