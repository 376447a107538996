/*
 * Plays the cushion over a pseudo-terminal, to which the calls are forwarded. The other side is
 * reached by the path from location(), so programDevice() returns an empty function.
 */
#include "testcushion.h"

#include "tools/sim/pseudoterminal.h"

class TestCushion::Line {
public:
    zelto::sim::PseudoTerminal terminal;
};

TestCushion::TestCushion()
    : m_line(std::make_unique<Line>())
{
}

// Defined here, where Line is complete, because unique_ptr needs the whole type to delete it.
TestCushion::~TestCushion() = default;

bool TestCushion::isOpen() const
{
    return m_line->terminal.isOpen();
}

QString TestCushion::location() const
{
    return m_line->terminal.devicePath();
}

bool TestCushion::write(const QByteArray& bytes, int timeoutMs)
{
    return m_line->terminal.write(bytes, timeoutMs);
}

void TestCushion::close()
{
    m_line->terminal.close();
}

std::function<std::unique_ptr<zelto::SerialDevice>()> TestCushion::programDevice()
{
    return {};
}

zelto::sim::PseudoTerminal& TestCushion::terminal()
{
    return m_line->terminal;
}
