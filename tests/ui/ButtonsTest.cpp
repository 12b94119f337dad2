// The panel's buttons and the single running program, with Qt's offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <vector>

#include "ui/SingleInstance.h"
#include "ui/Pictures.h"
#include "ui/SkinButton.h"

using namespace cantalo;
using namespace cantalo::ui;

namespace {

// What the window system delivers for a double-click: press, release, double-click, release.
void DoubleClick(QWidget& widget)
{
    // The first press and release. The last release is sent by itself, because a push button acts
    // on releases and would otherwise miss its second run.
    QTest::mouseClick(&widget, Qt::LeftButton);
    QTest::mouseDClick(&widget, Qt::LeftButton);
    QTest::mouseRelease(&widget, Qt::LeftButton);
}

} // namespace

// Each private slot is a test of its own, run by Qt Test. The button tests build a bare widget as
// the panel; the others let SingleInstance objects, or the real program, compete for one name.
class ButtonsTest : public QObject
{
    Q_OBJECT

private slots:
    void aButtonRunsOnPressAndOnceForADoubleClickAPushButtonOnReleaseAndTwice()
    {
        QWidget panel;
        panel.resize(200, 100);
        // Both skins have the panel's size, not a button's, and one flat colour each, so a single
        // pixel tells which of them was drawn.
        QPixmap normal(200, 100);
        normal.fill(Qt::darkGray);
        QPixmap lit(200, 100);
        lit.fill(Qt::yellow);
        // Both buttons write to this one list, in order; the numbers 1 and 2 tell them apart.
        std::vector<int> fired;
        const auto fire = [&fired](int command) { fired.push_back(command); };
        SkinButton button(&panel, QRect(10, 10, 40, 20), 1, fire);
        SkinPushButton push(&panel, QRect(60, 10, 40, 20), 2, fire);
        button.TakeSkins(normal, lit);
        push.TakeSkins(normal, lit);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        // Press and release are sent separately, with a check after each, to pin down which of
        // them runs the command.
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(fired, std::vector<int>{1});
        QTest::mouseRelease(&button, Qt::LeftButton);
        QCOMPARE(fired, std::vector<int>{1});
        fired.clear();
        DoubleClick(button);
        QCOMPARE(fired, std::vector<int>{1});
        QVERIFY(!button.Lit()); // lit only by the panel

        fired.clear();
        QTest::mousePress(&push, Qt::LeftButton);
        // A push button is lit only while it is held; the other button's light is left to SetLit.
        QVERIFY(push.Lit());
        QVERIFY(fired.empty());
        QTest::mouseRelease(&push, Qt::LeftButton);
        QVERIFY(!push.Lit());
        QCOMPARE(fired, std::vector<int>{2});
        fired.clear();
        DoubleClick(push);
        QCOMPARE(fired, (std::vector<int>{2, 2}));

        // The picture follows the lit state: cut from the lit skin, then from the normal one.
        button.SetLit(true);
        // Pixel (5, 5) of the button is (15, 15) of the panel, well inside the button's rectangle.
        QCOMPARE(button.grab().toImage().pixelColor(5, 5), QColor(Qt::yellow));
        button.SetLit(false);
        QCOMPARE(button.grab().toImage().pixelColor(5, 5), QColor(Qt::darkGray));
    }

    void hoverGivesTheHandCursorAndTheFocus()
    {
        QWidget panel;
        panel.resize(200, 100);
        // No tooltip is set here, so the text expected below has to come from the button itself.
        SkinButton button(&panel, QRect(10, 10, 40, 20), 32812, [](int) {});
        panel.show();
        panel.activateWindow();
        // hasFocus is true only in the active window, so the last check would fail without this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        // Qt reports this shape for any cursor made from a picture; comparing the hot spot ties it
        // more closely to HandCursor.
        QCOMPARE(button.cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(button.cursor().hotSpot(), HandCursor().hotSpot());
        QCOMPARE(button.toolTip(), QString("Turn Cantalo on (O)"));
        // Sent by hand, so the test does not depend on where the real pointer is. The points are
        // the same spot in the button, then in the window and on the screen.
        QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.hasFocus());
    }

    void aSecondStartAsksTheFirstToComeForwardAndAStaleSocketBlocksNothing()
    {
        // The process id keeps the name apart from other runs of this test.
        const QString name = QStringLiteral("orc-instance-test-%1").arg(getpid());
        SingleInstance first(name);
        QVERIFY(first.Claim());
        // Made before the request, since a spy records only what is emitted after it is attached.
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
        SingleInstance second(name);
        QVERIFY(!second.Claim());
        QVERIFY(second.AskRunningToRaise());
        // The wait runs the event loop, in which the first instance receives the request.
        QVERIFY(raised.wait(2000));

        // A socket whose program died: nobody answers, and the next start takes its place.
        const QString staleName = name + "-stale";
        {
            QLocalServer dead;
            // Listens only to learn the full path that Qt makes of the name.
            QVERIFY(dead.listen(staleName));
            const QString path = dead.fullServerName();
            // Keep the file as a crashed program leaves it: a socket without a listener.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s",
                          path.toLocal8Bit().constData());
            // The path is copied before this, as closing clears it. Closing also removes the
            // socket file, and bind would fail if the file were still there. With no listen after
            // the bind, connections are refused, and closing the descriptor leaves the file
            // behind.
            dead.close();
            QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
            ::close(fd);
        }
        SingleInstance afterCrash(staleName);
        QVERIFY(afterCrash.Claim());
        // Being refused shows that the claim over the stale file really holds the name.
        SingleInstance later(staleName);
        QVERIFY(!later.Claim());
    }

    void aSecondProgramSaysItIsRunningRaisesTheFirstAndEnds()
    {
        SingleInstance first; // the program's own name
        // A program already running would receive the request instead of this object, and the test
        // could not see it.
        if (!first.Claim())
            QSKIP("an Orvantis Cantalo of this user is running");
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);

        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Sends the notice to standard error, where the test can read it.
        environment.insert("ORC_MESSAGE_BOXES", "stderr");
        second.setProcessEnvironment(environment);
        second.start(ORC_PROGRAM_PATH, QStringList());
        QVERIFY(second.waitForStarted(5000));

        // Comes before waitForFinished, which does not run this thread's event loop: the first
        // instance lives in this process and needs that loop to notice the second program.
        QVERIFY(raised.wait(10000));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // Finding the program already running counts as a normal end, not a failure.
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardError().contains("NOTICE: Orvantis Cantalo is running"));
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included after
// it.
QTEST_MAIN(ButtonsTest)
#include "ButtonsTest.moc"
