// The yes/no flow with several boxes open at once: the main window stays on
// top until the last of them is answered.
#include "base/prompt.h"

#include "base/uithread.h"

#include "scriptedprompt.h"

#include <QTest>

using namespace zelto;

// The scripted prompt and the fake window write into one log, so the order of asking, switching
// and opening can be compared as one list.
class TestPrompt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoBoxesOpen_data();
    void twoBoxesOpen();
};

void TestPrompt::twoBoxesOpen_data()
{
    QTest::addColumn<bool>("newestFirst");
    // The answers go by order of release, not by box: with newestFirst set, true then false opens
    // B and turns A down.
    QTest::addColumn<bool>("firstAnswer");
    QTest::addColumn<bool>("secondAnswer");
    // What happens after both boxes were put, each step in order.
    QTest::addColumn<QStringList>("afterFirst");
    QTest::addColumn<QStringList>("afterSecond");

    QTest::newRow("Yes while the other waits: opens, stays on top until the last, No")
        << false << true << false << QStringList{"open A"} << QStringList{"stay-on-top off"};
    QTest::newRow("Yes to both: the second switches it off, then opens")
        << false << true << true << QStringList{"open A"}
        << QStringList{"stay-on-top off", "open B"};
    QTest::newRow("No, then Yes to the last: off, then it opens")
        << false << false << true << QStringList{} << QStringList{"stay-on-top off", "open B"};
    // No "off" entry is expected here: only a Yes, given before or with the last answer, ends the
    // stay-on-top state.
    QTest::newRow("No to both: stays on top")
        << false << false << false << QStringList{} << QStringList{};
    QTest::newRow("newest answered first, Yes: stays on top until the older one, No")
        << true << true << false << QStringList{"open B"} << QStringList{"stay-on-top off"};
    QTest::newRow("newest answered first, No, then Yes to the older one")
        << true << false << true << QStringList{} << QStringList{"stay-on-top off", "open A"};
}

void TestPrompt::twoBoxesOpen()
{
    QFETCH(bool, newestFirst);
    QFETCH(bool, firstAnswer);
    QFETCH(bool, secondAnswer);
    QFETCH(QStringList, afterFirst);
    QFETCH(QStringList, afterSecond);

    UiThread ui;
    EventLog log;
    ScriptedPrompt prompt(&log);
    // Each box now waits until the test releases it, which is what lets two be open together.
    prompt.setBlocking(true);
    prompt.script({firstAnswer, secondAnswer});
    FakeStayOnTop window(&log);
    Prompter prompter(ui, prompt, window);
    prompter.put(QStringLiteral("A"), true, [&log] { log.add(QStringLiteral("open A")); });
    prompter.put(QStringLiteral("B"), true, [&log] { log.add(QStringLiteral("open B")); });
    // Both boxes must be waiting before one is released, or the overlap would not be tested.
    QTRY_COMPARE(prompt.waiting(), 2);
    QStringList expected{"stay-on-top on", "ask: A", "stay-on-top on", "ask: B"};
    QCOMPARE(log.entries(), expected);

    if (newestFirst)
        prompt.releaseNewest();
    else
        prompt.release();
    expected += afterFirst;
    // Compared without waiting, so the answer must have been acted on by the time release()
    // returns.
    QCOMPARE(log.entries(), expected);
    QVERIFY(window.isOn());

    prompt.release();
    expected += afterSecond;
    QCOMPARE(log.entries(), expected);
    // The log and the window's state must agree; only the row with No to both still has it on
    // here.
    QCOMPARE(window.isOn(), !afterSecond.contains("stay-on-top off"));

    // A box that comes later starts a run of its own.
    prompt.script({true});
    prompter.put(QStringLiteral("C"), true, [&log] { log.add(QStringLiteral("open C")); });
    QTRY_COMPARE(prompt.waiting(), 1);
    prompt.release();
    // Skips what was already compared: with Yes to both, expected holds 4 + 1 + 2 = 7 entries, so
    // the run for C starts at index 7.
    QCOMPARE(log.entries().mid(expected.size()),
        (QStringList{"stay-on-top on", "ask: C", "stay-on-top off", "open C"}));
}

QTEST_GUILESS_MAIN(TestPrompt)
#include "tst_prompt.moc"
