/*
 * Turns typed subject text into a list of short subject names, renders such a list as a caption,
 * and provides the check-box dialog for choosing one teacher's subjects. ReadTypedSubjects splits
 * the text at separators and resolves each word through shortNameOf, which relies on fullNames
 * lining up index for index with TeacherSubjectChoices(). The dialog builds one box per choice,
 * labels it with both names, and stores the short name as the box's object name; subjects() and
 * box() read that name back.
 */
#include "masterdata/RosterSubjectPicker.h"

#include "store/model/TeacherSubjects.h"
#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vigilo {

namespace {

// Boxes fill column by column: box i goes to row i % 5 and column i / 5, so box i = 7 sits at row
// 2, column 1, counting from zero.
constexpr int kBoxRows = 5; // two columns of boxes

// The full names the teachers write, each for its short name, in the order
// of TeacherSubjectChoices().
const QStringList &fullNames()
{
    static const QStringList names{QStringLiteral("国語"), QStringLiteral("社会"), QStringLiteral("数学"),
                                   QStringLiteral("理科"), QStringLiteral("英語"), QStringLiteral("音楽"),
                                   QStringLiteral("美術"), QStringLiteral("保健体育"), QStringLiteral("技術"),
                                   QStringLiteral("家庭")};
    return names;
}

// Other ways of writing a subject that a school commonly uses.
QString shortNameOf(const QString &word)
{
    // Three tries in turn: a short name as it is, then a full name by its position in fullNames,
    // then two other spellings that give 保. Anything else gives an empty string.
    const QStringList choices = TeacherSubjectChoices();
    if (choices.contains(word))
        return word;
    const qsizetype full = fullNames().indexOf(word);
    if (full >= 0)
        return choices[full];
    if (word == QStringLiteral("保体") || word == QStringLiteral("体育"))
        return QStringLiteral("保");
    return {};
}

bool isSeparator(QChar ch)
{
    return ch.isSpace() || ch == QChar(0x30FB) /* ・ */ || ch == QChar(0x3001) /* 、 */
        || ch == QLatin1Char(',') || ch == QChar(0xFF0C) /* ， */ || ch == QLatin1Char('/')
        || ch == QChar(0xFF0F) /* ／ */;
}

} // namespace

TypedSubjects ReadTypedSubjects(const QString &text)
{
    TypedSubjects read;
    const QStringList choices = TeacherSubjectChoices();
    QString word;
    const auto take = [&](const QString &subject) {
        if (!read.subjects.contains(subject))
            read.subjects << subject;
    };
    // Only the first unknown word is kept, because once it is set, later words are not looked at.
    // A word that is no name but whose every character is a short name is split, so 数理 gives 数 and
    // 理, and 数学・理英 gives 数, 理 and 英.
    const auto endWord = [&] {
        if (word.isEmpty() || !read.unknown.isEmpty())
            return;
        if (const QString s = shortNameOf(word); !s.isEmpty()) {
            take(s);
        } else if (std::all_of(word.begin(), word.end(), [&](QChar ch) { return choices.contains(QString(ch)); })) {
            for (QChar ch : word)
                take(QString(ch));
        } else {
            read.unknown = word;
        }
        word.clear();
    };
    for (QChar ch : text) {
        if (isSeparator(ch))
            endWord();
        else
            word += ch;
    }
    endWord();
    // An unknown word voids the whole text, so a caller never applies part of it; empty text
    // leaves both fields empty.
    if (!read.unknown.isEmpty())
        read.subjects.clear();
    return read;
}

QString SubjectsCaption(const QStringList &subjects)
{
    return subjects.join(QChar(0x30FB));
}

RosterSubjectPicker::RosterSubjectPicker(const QString &teacher, const QStringList &subjects, QWidget *parent)
    : QDialog(parent)
{
    setFont(pGothic(12));
    setWindowTitle(QStringLiteral("教える教科"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    auto *heading = new QLabel(QStringLiteral("%1 先生の教科（いくつでも）").arg(teacher), this);
    heading->setObjectName(QStringLiteral("teacherLabel"));
    layout->addWidget(heading);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    const QStringList choices = TeacherSubjectChoices();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        auto *box = new QCheckBox(QStringLiteral("%1（%2）").arg(choices[i], fullNames()[i]), this);
        box->setObjectName(choices[i]);
        box->setChecked(subjects.contains(choices[i]));
        grid->addWidget(box, int(i) % kBoxRows, int(i) / kBoxRows);
        m_boxes << box;
    }
    layout->addLayout(grid);
    // Subjects with no box are set aside in their given order, and subjects() appends them
    // unchanged.
    for (const QString &s : subjects)
        if (!choices.contains(s))
            m_kept << s;
    if (!m_kept.isEmpty()) {
        auto *kept = new QLabel(QStringLiteral("ほかに：%1（そのまま残します）").arg(SubjectsCaption(m_kept)), this);
        kept->setObjectName(QStringLiteral("keptLabel"));
        layout->addWidget(kept);
    }
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    useDialogButtons(this);
    if (!m_boxes.isEmpty())
        m_boxes.front()->setFocus();
}

QStringList RosterSubjectPicker::subjects() const
{
    QStringList chosen;
    for (QCheckBox *box : m_boxes)
        if (box->isChecked())
            chosen << box->objectName();
    // Checked boxes come back in box order, not in the order they were given in.
    return chosen + m_kept;
}

QCheckBox *RosterSubjectPicker::box(const QString &subject) const
{
    for (QCheckBox *b : m_boxes)
        if (b->objectName() == subject)
            return b;
    return nullptr;
}

} // namespace vigilo
