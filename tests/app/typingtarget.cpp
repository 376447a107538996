// Another program the participant types in, for the tests of what the tool
// does to it: a window with one line entry that covers the screen and tells
// on standard output what reaches it, one line each: "active" and "inactive"
// as its window gains and loses the keyboard, "return: TEXT" with the
// entry's text at each Return (the entry is emptied then).

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class TargetWindow : public QWidget {
public:
    TargetWindow()
    {
        setWindowTitle(QStringLiteral("typing target"));
        auto* layout = new QVBoxLayout(this);
        m_entry = new QLineEdit(this);
        layout->addWidget(m_entry);
        layout->addStretch();
        QObject::connect(m_entry, &QLineEdit::returnPressed, this, [this] {
            say(QStringLiteral("return: ") + m_entry->text());
            m_entry->clear();
        });
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate)
            say(QStringLiteral("active"));
        else if (e->type() == QEvent::WindowDeactivate)
            say(QStringLiteral("inactive"));
        return QWidget::event(e);
    }

private:
    QLineEdit* m_entry = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TargetWindow window;
    window.setGeometry(QApplication::primaryScreen()->availableGeometry());
    window.show();
    return app.exec();
}
