#include "masterdata/InitialSettingsDialog.h"

#include "widgets/UiFont.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>

namespace vigilo {

InitialSettingsDialog::InitialSettingsDialog(Model &m, QWidget *mainWindow)
    : QDialog(mainWindow), m_model(m), m_mainWindow(mainWindow)
{
    setWindowTitle(QStringLiteral("初期設定"));
    setFont(pGothic(12));
    setFixedSize(257, 167);

    auto label = [this](const QString &text, int x, int y, bool heading = false) {
        auto *l = new QLabel(text, this);
        if (heading)
            l->setFont(pGothic(13, true));
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    label(QStringLiteral("クラス数"), 8, 8, true);
    const char16_t *grades[] = {u"１年", u"２年", u"３年"};
    for (int g = 1; g <= kGrades; ++g) {
        const int x = 16 + 80 * (g - 1);
        label(QString::fromUtf16(grades[g - 1]), x, 32);
        auto *spin = new QSpinBox(this);
        spin->setRange(0, kMaxClasses);
        spin->setValue(0);
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        spin->setGeometry(x + 24, 24, 49, 21);
        connect(spin, &QSpinBox::valueChanged, this, [this, g](int value) { setWorkClassCount(g, value); });
        m_classCounts[g - 1] = spin;
    }

    m_sizes = new QPushButton(QStringLiteral("クラス人数"), this);
    m_sizes->setGeometry(40, 56, 75, 25);
    m_teachers = new QPushButton(QStringLiteral("教師設定"), this);
    m_teachers->setGeometry(144, 56, 75, 25);

    label(QStringLiteral("監督表（要２部）"), 8, 88, true);
    m_healthPE = new QCheckBox(QStringLiteral("保健体育"), this);
    m_healthPE->move(32, 104);
    m_healthPE->adjustSize();
    m_techHome = new QCheckBox(QStringLiteral("技術家庭"), this);
    m_techHome->move(144, 104);
    m_techHome->adjustSize();

    auto *bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(0, 128, 257, 2);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(40, 136, 75, 25);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancel->setGeometry(144, 136, 75, 25);

    connect(m_sizes, &QPushButton::clicked, this, &InitialSettingsDialog::classSizesRequested);
    connect(m_teachers, &QPushButton::clicked, this, &InitialSettingsDialog::teachersRequested);
    connect(m_ok, &QPushButton::clicked, this, &InitialSettingsDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void InitialSettingsDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        for (int g = 1; g <= kGrades; ++g)
            m_classCounts[g - 1]->setValue((*m_workCounts)[g - 1]);
        updateClassSizesButton();
        if (m_mainWindow) {
            const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
            move(m_mainWindow->frameGeometry().topLeft() + QPoint(caption, caption));
        }
        m_healthPE->setChecked(m_model.printSettings.TwoSheetsHealthPE);
        m_techHome->setChecked(m_model.printSettings.TwoSheetsTechHome);
    }
    QDialog::showEvent(event);
}

void InitialSettingsDialog::setWorkClassCount(int grade, int value)
{
    (*m_workCounts)[grade - 1] = checkRange(value, 0, kMaxClasses);
    updateClassSizesButton();
}

void InitialSettingsDialog::updateClassSizesButton()
{
    int sum = 0;
    for (QSpinBox *field : m_classCounts)
        sum += field->value();
    m_sizes->setEnabled(sum > 0);
}

void InitialSettingsDialog::confirm()
{
    if (m_okCheck && !m_okCheck())
        return;
    m_model.printSettings.TwoSheetsHealthPE = m_healthPE->isChecked();
    m_model.printSettings.TwoSheetsTechHome = m_techHome->isChecked();
    accept();
}

} // namespace vigilo
