/*
 * Puts the widgets of the generated form behind a small interface of accessors and setters.
 * Construction only allocates the form object, so layOut() has to run before the other methods
 * here: the accessors and setters use pointers that setupUi() fills in. After that, callers push
 * state in through the setters, and the signals statusChanged() and closing() carry news back out.
 */
#include "gui/mainwindow.h"

#include "gui/mainwindowtexts.h"
#include "gui/screenfit.h"
#include "gui/toggleswitch.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QStyle>

namespace zelto {

namespace {

QFont robotoMedium(int pixelSize)
{
    QFont font;
    // The second family is the fallback when the first is not installed; the weight set next then
    // asks it for its medium cut.
    font.setFamilies({QStringLiteral("Roboto Medium"), QStringLiteral("Roboto")});
    font.setWeight(QFont::Medium);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

MainWindow::MainWindow()
    : m_ui(std::make_unique<Ui::MainWindow>())
{
}

// Defaulted here because the unique_ptr needs the complete Ui::MainWindow to delete it, and the
// header only declares that type.
MainWindow::~MainWindow() = default;

void MainWindow::layOut()
{
    // Every position, size and fixed text is in mainwindow.ui; only what a
    // form cannot say is set here.
    m_ui->setupUi(this);
    // Pixel sizes: the texts keep their size whatever the screen's resolution.
    m_ui->label_1->setFont(robotoMedium(16));
    m_ui->port_lable->setFont(robotoMedium(16));
    m_ui->label_info_1->setFont(robotoMedium(14));
    m_ui->label_warning->hide();
    // The header's button accessors index this array by number, so the order must match theirs:
    // slot 2 is what breakButton() returns.
    m_questionnaireButtons[0] = m_ui->SORButton;
    m_questionnaireButtons[1] = m_ui->SODButton;
    m_questionnaireButtons[2] = m_ui->BreakButton;
    m_questionnaireButtons[3] = m_ui->EODButton;
    m_questionnaireButtons[4] = m_ui->EORButton;
}

QFrame* MainWindow::leftPanel() const
{
    return m_ui->frame_left;
}

QPushButton* MainWindow::connectButton() const
{
    return m_ui->connect_btn;
}

QPushButton* MainWindow::refreshButton() const
{
    return m_ui->refresh_btn;
}

ToggleSwitch* MainWindow::darkModeSwitch() const
{
    return m_ui->switch_2;
}

QLabel* MainWindow::statusLabel() const
{
    return m_ui->label_info_1;
}

QVBoxLayout* MainWindow::portEntries() const
{
    return m_ui->portEntries;
}

QLabel* MainWindow::warningLine() const
{
    return m_ui->label_warning;
}

void MainWindow::setStatus(const QString& text)
{
    // Every window end asks for its label; most repeat the one shown.
    if (text == m_ui->label_info_1->text())
        return;
    m_ui->label_info_1->setText(text);
    m_ui->label_info_1->setAccessibleName(text);
    emit statusChanged();
}

void MainWindow::setWarning(const QString& text)
{
    m_ui->label_warning->setText(text);
    m_ui->label_warning->setAccessibleName(text);
    m_ui->label_warning->setVisible(!text.isEmpty());
}

void MainWindow::showConnected(bool connected)
{
    m_ui->connect_btn->setText(
        connected ? MainWindowTexts::disconnect() : MainWindowTexts::connect());
    // Copied from the button, so it must follow setText().
    m_ui->connect_btn->setAccessibleName(m_ui->connect_btn->text());
    m_ui->connect_btn->setProperty("connected", connected);
    // A changed property only restyles after a fresh polish.
    m_ui->connect_btn->style()->unpolish(m_ui->connect_btn);
    m_ui->connect_btn->style()->polish(m_ui->connect_btn);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    Q_EMIT closing();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimising; the
    // window is then left where it was.
    if (!event->spontaneous())
        fitOnScreen(this, size());
}

} // namespace zelto
