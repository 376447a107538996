#include "gui/mainwindow.h"

#include "gui/screenfit.h"
#include "gui/toggleswitch.h"
#include "questionnaire/study.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace zelto {

namespace {

QFont robotoMedium(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Roboto Medium"), QStringLiteral("Roboto")});
    font.setWeight(QFont::Medium);
    font.setPixelSize(pixelSize);
    return font;
}

// A cell of a grid with padding around its widget: `h` pixels left and
// right, `v` above and below.
QBoxLayout* padded(QWidget* widget, int h, int v, Qt::Alignment alignment = {})
{
    auto* box = new QVBoxLayout;
    box->setContentsMargins(h, v, h, v);
    box->addWidget(widget, 0, alignment);
    return box;
}

QPushButton* button(const QString& text, QWidget* parent, const char* objectName)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAccessibleName(text);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* label(const QString& text, QWidget* parent, const char* objectName)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(objectName));
    l->setAccessibleName(text);
    return l;
}

} // namespace

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("root"));
    setWindowTitle(tr("ZELTO - Research Tool"));
    resize(Width, Height);
}

void MainWindow::layOut()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);

    m_frameLeft = new QFrame(this);
    m_frameLeft->setObjectName(QStringLiteral("frame_left"));
    m_frameLeft->setFixedWidth(180);
    grid->addWidget(m_frameLeft, 0, 0);

    auto* frameRight = new QFrame(this);
    frameRight->setObjectName(QStringLiteral("frame_right"));
    grid->addLayout(padded(frameRight, 20, 20), 0, 1);

    auto* frameInfo = new QFrame(frameRight);
    frameInfo->setObjectName(QStringLiteral("frame_info"));

    // Left panel, one column, top to bottom.
    auto* left = new QGridLayout(m_frameLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->setRowMinimumHeight(0, 10);

    auto* controls = label(tr("Controls"), m_frameLeft, "label_1");
    controls->setFont(robotoMedium(16));
    left->addLayout(padded(controls, 10, 10, Qt::AlignHCenter), 1, 0);

    m_refreshBtn = button(tr("Refresh"), m_frameLeft, "refresh_btn");
    m_connectBtn = button(tr("Connect"), m_frameLeft, "connect_btn");
    m_connectBtn->setEnabled(false);
    for (QPushButton* b : {m_connectBtn, m_refreshBtn})
        b->setFixedSize(140, 30);
    left->addLayout(padded(m_connectBtn, 20, 10, Qt::AlignHCenter), 2, 0);

    auto* ports = label(tr("Available Ports(s):"), m_frameLeft, "port_lable");
    ports->setFont(robotoMedium(16));
    left->addLayout(padded(ports, 10, 10, Qt::AlignHCenter), 4, 0);
    left->addLayout(padded(m_refreshBtn, 20, 10, Qt::AlignHCenter), 5, 0);

    auto* portList = new QScrollArea(m_frameLeft);
    portList->setObjectName(QStringLiteral("port_list"));
    portList->setWidgetResizable(true);
    portList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    portList->setFrameShape(QFrame::NoFrame);
    // The entries form one column, centred in the panel, with their texts
    // aligned on the left.
    auto* entries = new QWidget;
    entries->setObjectName(QStringLiteral("port_entries"));
    auto* column = new QWidget(entries);
    m_portEntries = new QVBoxLayout(column);
    m_portEntries->setContentsMargins(0, 0, 0, 0);
    m_portEntries->setSpacing(10);
    auto* centred = new QHBoxLayout;
    centred->setContentsMargins(20, 0, 20, 0);
    centred->addStretch(1);
    centred->addWidget(column);
    centred->addStretch(1);
    auto* outer = new QVBoxLayout(entries);
    outer->setContentsMargins(0, 0, 0, 10);
    outer->addLayout(centred);
    outer->addStretch(1);
    portList->setWidget(entries);
    left->addWidget(portList, 6, 0, 8, 1);
    left->setRowStretch(6, 1);

    m_switch = new ToggleSwitch(tr("Dark Mode"), m_frameLeft);
    m_switch->setObjectName(QStringLiteral("switch_2"));
    left->addLayout(padded(m_switch, 20, 10, Qt::AlignLeft), 14, 0);
    m_switch->setChecked(true);

    // Right panel: the info panel over two shared columns, the questionnaire
    // buttons in a third column that keeps its width.
    auto* right = new QGridLayout(frameRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->setColumnStretch(0, 1);
    right->setColumnStretch(1, 1);
    right->setColumnStretch(2, 0);
    // The info panel reaches down past the buttons' rows, so the buttons stay
    // together at the top while the panel takes the height.
    right->addLayout(padded(frameInfo, 20, 20), 0, 0, 7, 2);
    right->setRowStretch(6, 1);

    const StudyText titles[5] = {{QStringLiteral("Start of Research")},
        {QStringLiteral("Start of Work")}, {QStringLiteral("Break")},
        {QStringLiteral("End of Work")}, {QStringLiteral("End of Research")}};
    const char* names[5] = {"SORButton", "SODButton", "BreakButton", "EODButton", "EORButton"};
    for (int i = 0; i < 5; ++i) {
        auto* b = button(shown(titles[i]), frameRight, names[i]);
        b->setFixedSize(140, 25);
        m_questionnaireButtons[i] = b;
        right->addLayout(padded(b, 20, 10, Qt::AlignTop | Qt::AlignHCenter), i + 1, 2);
    }

    // Info panel: the status label held at the top, the progress bar below.
    auto* info = new QGridLayout(frameInfo);
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(0);
    info->setRowStretch(0, 1);
    info->setColumnStretch(0, 1);

    m_status = label(awaitingConnectionText(), frameInfo, "label_info_1");
    m_status->setFont(robotoMedium(14));
    m_status->setFixedHeight(100);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A failed Connect says what to do; such a text takes two lines.
    m_status->setWordWrap(true);
    m_warning = label(QString(), frameInfo, "label_warning");
    m_warning->setWordWrap(true);
    m_warning->hide();
    auto* statusCell = new QVBoxLayout;
    statusCell->setContentsMargins(15, 15, 15, 15);
    statusCell->setSpacing(6);
    statusCell->addWidget(m_status);
    statusCell->addWidget(m_warning);
    statusCell->addStretch(1);
    info->addLayout(statusCell, 0, 0);

    m_progress = new QProgressBar(frameInfo);
    m_progress->setObjectName(QStringLiteral("progressbar"));
    m_progress->setAccessibleName(tr("Progress"));
    m_progress->setOrientation(Qt::Horizontal);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(1);
    info->addLayout(padded(m_progress, 15, 15), 1, 0);
}

QString MainWindow::behaviourShown(Behaviour label)
{
    // The recording rows keep behaviourText(): the data stay English.
    switch (label) {
    case Behaviour::None:
        return QString();
    case Behaviour::Recording:
        return tr("Recording...");
    case Behaviour::Sitting:
        return tr("sitting");
    case Behaviour::Standing:
        return tr("standing");
    case Behaviour::Break:
        return tr("break");
    }
    return QString();
}

QString MainWindow::awaitingConnectionText()
{
    return tr("Awaiting connection...");
}

void MainWindow::setStatus(const QString& text)
{
    // Every window end asks for its label; most repeat the one shown.
    if (text == m_status->text())
        return;
    m_status->setText(text);
    m_status->setAccessibleName(text);
}

QString MainWindow::troubleText(const QString& reason)
{
    return tr("Recording trouble: %1. Readings still held are written as soon as saving works "
              "again.")
        .arg(reason);
}

void MainWindow::setWarning(const QString& text)
{
    m_warning->setText(text);
    m_warning->setAccessibleName(text);
    m_warning->setVisible(!text.isEmpty());
}

void MainWindow::showConnected(bool connected)
{
    m_connectBtn->setText(connected ? tr("Disconnect") : tr("Connect"));
    m_connectBtn->setAccessibleName(m_connectBtn->text());
    m_connectBtn->setProperty("connected", connected);
    // A changed property only restyles after a fresh polish.
    m_connectBtn->style()->unpolish(m_connectBtn);
    m_connectBtn->style()->polish(m_connectBtn);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    Q_EMIT closing();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        fitOnScreen(this, size());
}

} // namespace zelto
