/*
 * Shows and edits the three grades' class counts and the two print switches, and passes the
 * class-sizes and roster buttons on as signals. Each spin field writes its value straight into the
 * working counts, which are the dialog's own array unless setWorkClassCounts points elsewhere, so
 * the counts change while they are edited. The print switches reach PrintSettings only when OK
 * passes the check. A non-spontaneous show reloads every field from those counts and settings, so
 * setWorkClassCounts has to be called before the dialog is shown for the fields to load the counts
 * it points to.
 */
#include "masterdata/InitialSettingsDialog.h"

#include "ui_InitialSettingsDialog.h"

#include "widgets/UiFont.h"
#include "widgets/WindowFrame.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace vigilo {

InitialSettingsDialog::InitialSettingsDialog(PrintSettings &print, QWidget *mainWindow)
    : QDialog(mainWindow), m_print(print), m_mainWindow(mainWindow),
      m_ui(std::make_unique<Ui::InitialSettingsDialog>())
{
    m_ui->setupUi(this);
    useDialogButtons(this);
    // Pixel sizes, which a form file cannot hold; texts then take the room
    // their font needs.
    setFont(pGothic(12));
    m_ui->classCountHeading->setFont(pGothic(13, true));
    m_ui->sheetsHeading->setFont(pGothic(13, true));
    for (QWidget *fitted : std::initializer_list<QWidget *>{
             m_ui->classCountHeading, m_ui->grade1Label, m_ui->grade2Label, m_ui->grade3Label,
             m_ui->sheetsHeading, m_ui->healthPECheck, m_ui->techHomeCheck})
        fitted->adjustSize();

    m_classCounts = {m_ui->grade1CountField, m_ui->grade2CountField, m_ui->grade3CountField};
    for (int g = 1; g <= kGrades; ++g) {
        QSpinBox *field = m_classCounts[g - 1];
        field->setRange(0, kMaxClasses);
        // Each field's lambda carries its own grade, so the second field writes index 1 of the
        // working counts.
        connect(field, &QSpinBox::valueChanged, this, [this, g](int value) { setWorkClassCount(g, value); });
    }

    connect(m_ui->classSizesButton, &QPushButton::clicked, this, &InitialSettingsDialog::classSizesRequested);
    connect(m_ui->rosterButton, &QPushButton::clicked, this, &InitialSettingsDialog::teachersRequested);
    connect(m_ui->okButton, &QPushButton::clicked, this, &InitialSettingsDialog::confirm);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

InitialSettingsDialog::~InitialSettingsDialog() = default;

QPushButton *InitialSettingsDialog::classSizesButton() const { return m_ui->classSizesButton; }
QPushButton *InitialSettingsDialog::teachersButton() const { return m_ui->rosterButton; }
QCheckBox *InitialSettingsDialog::healthPECheck() const { return m_ui->healthPECheck; }
QCheckBox *InitialSettingsDialog::techHomeCheck() const { return m_ui->techHomeCheck; }
QPushButton *InitialSettingsDialog::okButton() const { return m_ui->okButton; }
QPushButton *InitialSettingsDialog::cancelButton() const { return m_ui->cancelButton; }

void InitialSettingsDialog::showEvent(QShowEvent *event)
{
    // Spontaneous shows, such as the window system restoring the dialog, skip the reload so values
    // being edited are kept. Setting a field's value here goes through valueChanged and
    // setWorkClassCount, which writes the same value back.
    if (!event->spontaneous()) {
        for (int g = 1; g <= kGrades; ++g)
            m_classCounts[g - 1]->setValue((*m_workCounts)[g - 1]);
        updateClassSizesButton();
        if (m_mainWindow)
            placeFrame(this, frame::insideTitleBar(m_mainWindow->frameGeometry(), frame::captionHeight(m_mainWindow)),
                       m_mainWindow);
        m_ui->healthPECheck->setChecked(m_print.TwoSheetsHealthPE);
        m_ui->techHomeCheck->setChecked(m_print.TwoSheetsTechHome);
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
    // The button is enabled while any grade has a class: counts 0, 0, 2 sum to 2 and enable it,
    // and all zeros disable it.
    int sum = 0;
    for (QSpinBox *field : m_classCounts)
        sum += field->value();
    m_ui->classSizesButton->setEnabled(sum > 0);
}

void InitialSettingsDialog::confirm()
{
    // A count still being typed is put right first, as leaving the field would.
    for (QSpinBox *field : m_classCounts)
        field->interpretText();
    // interpretText fires valueChanged for a changed field, so the working counts are current when
    // the check runs; the switches are written only after it passes.
    if (m_okCheck && !m_okCheck())
        return;
    m_print.TwoSheetsHealthPE = m_ui->healthPECheck->isChecked();
    m_print.TwoSheetsTechHome = m_ui->techHomeCheck->isChecked();
    accept();
}

} // namespace vigilo
