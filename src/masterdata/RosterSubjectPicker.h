#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QPushButton;

namespace vigilo {

// The subjects typed into the roster's subject column: short names
// (国 社 数 理 英 音 美 保 技 家) or the usual full ones (数学, 保健体育, ...),
// separated by "・", "、", commas or spaces; "数理" is read as 数 and 理.
// Repeated subjects count once. Nothing typed is no subject.
struct TypedSubjects {
    QStringList subjects;
    QString unknown; // the first word that is no subject; then subjects is empty
};
TypedSubjects ReadTypedSubjects(const QString &text);

// How a teacher's subjects read in the roster: "数・理".
QString SubjectsCaption(const QStringList &subjects);

// The small window that the roster's subject column opens: a check box per
// subject for one teacher. A subject it has no box for (one written into the
// file by hand) is kept as it is.
class RosterSubjectPicker : public QDialog {
    Q_OBJECT
public:
    RosterSubjectPicker(const QString &teacher, const QStringList &subjects, QWidget *parent = nullptr);

    // The subjects as chosen: the checked ones in the order of the boxes,
    // then any kept ones.
    QStringList subjects() const;
    // The box of a short name (国 ... 家), nullptr for any other text.
    QCheckBox *box(const QString &subject) const;
    QPushButton *okButton() const { return m_ok; }

private:
    QList<QCheckBox *> m_boxes;
    QStringList m_kept;
    QPushButton *m_ok = nullptr;
};

} // namespace vigilo
