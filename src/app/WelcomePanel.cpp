/*
 * Builds the first-start panel: a title row with a close button, the data folder as selectable
 * text, and one button per step in rows of four. Each step button emits stepRequested with its own
 * index, and setDone restyles only the buttons whose done flag changed. A done step gets a tick
 * before its caption and "（済み）" in its accessible name, and the first step not yet done is shown
 * bold.
 */
#include "app/WelcomePanel.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vigilo {

namespace {

struct StepText {
    const char16_t *caption;
    const char16_t *hint; // what the button opens, in a sentence
};

// Indexed by the FirstStep value and sized kFirstStepCount, so each entry's position is its step's
// number in the enum.
const StepText kSteps[kFirstStepCount] = {
    {u"学級数と人数", u"「設定」を開きます。学年ごとの学級数と、各クラスの人数を入れます。"},
    {u"教師名簿", u"教師名簿を開きます。学年ごとに監督をする先生の名前を入れます。"},
    {u"考査名と考査日", u"このページの考査名（印刷物の見出しになります。例：1学期中間）と、考査日・各日の時限の数を入れます。"},
    {u"教科", u"教科パレットを開きます。時限ごとの教科を入れます。"},
    {u"不在・出張", u"出張や休みで考査日にいない先生に、その日（または時限）の印を入れます。自動配置と巡回の一覧はその先生を外します。"},
    {u"監督の入力", u"自動配置で、空いている先生を各クラスに割り当てます（番号パレットや数字キーで手で入れることもできます）。"},
    {u"点検", u"配置点検を開きます。監督のいないクラスや重なりがないかを確かめます。"},
    {u"印刷", u"監督表（クラスごとの用紙）を印刷するか、PDF に保存します。"},
};

const QString kTick = QStringLiteral("✓ ");

} // namespace

QString WelcomePanel::stepCaption(FirstStep step)
{
    const int i = static_cast<int>(step);
    // Numbers count from one: the step with value 0 reads "1. " followed by its caption.
    return QStringLiteral("%1. %2").arg(i + 1).arg(QString::fromUtf16(kSteps[i].caption));
}

WelcomePanel::WelcomePanel(const QString &dataDir, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("welcomePanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xE8)); // a note on the desk
    setPalette(pal);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 6, 8);
    outer->setSpacing(4);

    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("<b>はじめに</b>　この順に進めると、監督表ができあがります。"), this);
    top->addWidget(title, 1);
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("×"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(QStringLiteral("この案内を閉じます（ヘルプの「はじめに」からまた開けます）"));
    m_close->setAccessibleName(QStringLiteral("案内を閉じる"));
    connect(m_close, &QToolButton::clicked, this, &WelcomePanel::closeRequested);
    top->addWidget(m_close, 0, Qt::AlignTop);
    outer->addLayout(top);

    // The path is HTML-escaped because the <br> makes the label rich text, so a character such as
    // < in a folder name shows as itself.
    m_folder = new QLabel(QStringLiteral("データ（教師名簿・学級・監督表・設定）は、次のフォルダーに保存されます。<br>%1")
                              .arg(QDir::toNativeSeparators(dataDir).toHtmlEscaped()),
                          this);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folder->setWordWrap(true);
    outer->addWidget(m_folder);

    auto *steps = new QGridLayout;
    steps->setSpacing(4);
    constexpr int kPerRow = 4;
    for (int i = 0; i < kFirstStepCount; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("welcomeStep%1").arg(i + 1));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setToolTip(QString::fromUtf16(kSteps[i].hint));
        button->setStatusTip(QString::fromUtf16(kSteps[i].hint));
        button->setFocusPolicy(Qt::NoFocus); // the grid keeps the keyboard
        connect(button, &QToolButton::clicked, this, [this, i] { Q_EMIT stepRequested(static_cast<FirstStep>(i)); });
        m_buttons[i] = button;
        // Four to a row: step index 5 lands in row 5/4 = 1, column 5%4 = 1.
        steps->addWidget(button, i / kPerRow, i % kPerRow);
        updateButton(i);
    }
    outer->addLayout(steps);
}

void WelcomePanel::setDone(const FirstStepsDone &done)
{
    for (int i = 0; i < kFirstStepCount; ++i) {
        if (m_done[i] != done[i]) {
            m_done[i] = done[i];
            updateButton(i);
        }
    }
}

void WelcomePanel::updateButton(int i)
{
    QToolButton *button = m_buttons[i];
    const QString caption = stepCaption(static_cast<FirstStep>(i));
    // The tick goes only into the visible text; the accessible name keeps the plain caption and
    // adds a done suffix instead.
    button->setText(m_done[i] ? kTick + caption : caption);
    QFont f = button->font();
    // Bold marks the first step not yet done: with steps 0 and 1 done and step 2 not, find returns
    // index 2, so only button 2 is bold.
    f.setBold(!m_done[i] && std::find(m_done.begin(), m_done.end(), false) - m_done.begin() == i);
    button->setFont(f);
    button->setAccessibleName(m_done[i] ? caption + QStringLiteral("（済み）") : caption);
}

} // namespace vigilo
