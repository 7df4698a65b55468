#pragma once

#include <QDialog>

class QLineEdit;

namespace vigilo {

class Messenger;

// Asks for the name of the current page.
class PageNameDialog : public QDialog {
    Q_OBJECT
public:
    PageNameDialog(const QString &currentName, Messenger &messenger, QWidget *parent = nullptr);
    QString name() const;
    QLineEdit *edit() const { return m_edit; }

private:
    QLineEdit *m_edit;
};

} // namespace vigilo
