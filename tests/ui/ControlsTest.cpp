// The panel's knobs, levers, switch and octave wheel driven by mouse, wheel and key events on
// the real panel (its clamping, its commands and its automatic saves), and its meters and lamps.
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "app/Commands.h"
#include "app/DisplayUpdate.h"
#include "app/PresetSettings.h"
#include "tests/support/PanelStandIns.h"
#include "tests/support/TemporaryDirectory.h"
#include "ui/EffectMeter.h"
#include "ui/InputLevelLever.h"
#include "ui/LedIndicator.h"
#include "ui/MainPanelWidget.h"
#include "ui/NoteRangeLever.h"
#include "ui/OctaveWheel.h"
#include "ui/OnsetKnob.h"
#include "ui/PanelLayout.h"
#include "ui/Pictures.h"
#include "ui/PowerSwitch.h"
#include "ui/SkinButton.h"
#include "ui/VolumeLever.h"
#include "ui/ZoomKnob.h"

using namespace cantalo;
using namespace cantalo::ui;

namespace {

void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Press(QWidget* widget, QPoint at)
{
    Send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

// A move with the left button held, to a point in the widget's own coordinates as they are now.
void Drag(QWidget* widget, QPoint to)
{
    Send(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

void Release(QWidget* widget, QPoint at)
{
    Send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void Wheel(QWidget* widget, int delta, bool horizontal = false)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    const QPoint angle = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

struct Panel : test::PanelStandIns
{
    explicit Panel(const test::TemporaryDirectory& folder) : PanelStandIns(folder)
    {
        widget = std::make_unique<MainPanelWidget>(messages, settings, Services());
        widget->show();
    }

    MainPanel& Logic() { return widget->Panel(); }
    const MainPanelWidget::Controls& Controls() const { return widget->Shown(); }

    std::unique_ptr<MainPanelWidget> widget;
};

// The rows of a meter that hold its marker colour in column 3.
std::vector<int> MarkerRows(const EffectMeter& meter, QRgb colour)
{
    std::vector<int> rows;
    const QImage image = meter.WorkImage();
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(3, y) == colour)
            rows.push_back(y);
    return rows;
}

} // namespace

class ControlsTest : public QObject
{
    Q_OBJECT

private:
    test::TemporaryDirectory folder_{"orc-controls-test"};

private slots:
    void theOnsetKnobTurnsByDragAndByWheelNotches()
    {
        Panel panel(folder_);
        OnsetKnob* knob = panel.Controls().onsetKnob;
        const auto sensitivity = [&] {
            return panel.Logic().Controls().Current().onsetSensitivity;
        };
        QCOMPARE(sensitivity(), 13);

        // 10 pixels up in one move are one step; in single pixels, three.
        Press(knob, {12, 15});
        Drag(knob, {12, 5});
        QCOMPARE(sensitivity(), 14);
        for (int y = 4; y >= -5; --y)
            Drag(knob, {12, y});
        QCOMPARE(sensitivity(), 17);
        Release(knob, {12, -5});
        // Far down: the panel stops it at 0.
        Press(knob, {12, 0});
        for (int y = 3; y <= 300; y += 3)
            Drag(knob, {12, y});
        Release(knob, {12, 300});
        QCOMPARE(sensitivity(), 0);

        struct Turn
        {
            std::vector<int> deltas;
            int change;
        };
        const Turn turns[] = {
            {{120}, +1},
            {{240}, +2},
            {{-120}, -1},
            {{15, 15, 15, 15, 15, 15, 15}, 0}, // a high-resolution wheel: not a notch yet
            {{15}, +1},                        // ... now it is
            {{0}, 0},                          // the end of a touchpad scroll
            {{60, -60, 60, -60}, 0},           // back and forth
        };
        for (const Turn& turn : turns) {
            const int before = sensitivity();
            for (int delta : turn.deltas)
                Wheel(knob, delta);
            QCOMPARE(sensitivity() - before, turn.change);
        }
        Wheel(knob, 120, true); // sideways
        QCOMPARE(sensitivity(), 3);
        QVERIFY(knob->WorkImage() == PictureFrame(layout::kOnsetKnobPicture, 3).toImage());
    }

    void theZoomKnobStepsThroughTheZoomCommands()
    {
        Panel panel(folder_);
        ZoomKnob* knob = panel.Controls().zoomKnob;
        const auto zoom = [&] { return panel.Logic().Controls().Current().zoomSetting; };
        QCOMPARE(zoom(), 0);
        // At AUTO, down does nothing, by drag or by wheel.
        Press(knob, {12, 10});
        Drag(knob, {12, 20});
        QCOMPARE(zoom(), 0);
        Wheel(knob, -120);
        QCOMPARE(zoom(), 0);
        // 5 pixels up a step: x1, then x2; 4 pixels nothing.
        Drag(knob, {12, 15});
        QCOMPARE(zoom(), 1);
        Drag(knob, {12, 11});
        QCOMPARE(zoom(), 1);
        Drag(knob, {12, 10});
        QCOMPARE(zoom(), 2);
        Release(knob, {12, 10});
        QVERIFY(panel.widget->Button(commands::kZoom1 + 1)->Lit());
        QVERIFY(!panel.widget->Button(commands::kAutoZoom)->Lit());
        // Up to 64 by the wheel, in notches made of parts; beyond it nothing.
        for (int i = 0; i < 8 * 6; ++i)
            Wheel(knob, 15);
        QCOMPARE(zoom(), 64);
        Wheel(knob, 120);
        QCOMPARE(zoom(), 64);
        QVERIFY(knob->WorkImage() == PictureFrame(layout::kZoomKnobPicture, 7).toImage());
    }

    void theVolumeLeversAreClampedByThePanelAndCommitWhenTheyLetGo()
    {
        Panel panel(folder_);
        const Preset& s = panel.Logic().Controls().Current();
        const auto& c = panel.Controls();
        QCOMPARE(c.maxLever->Position(), 218);
        QCOMPARE(c.maxLever->geometry(), QRect(586, 211, 9, 15));

        // The maximum lever dragged far below the onset lever stops 3 pixels above it; the
        // panel saves once, when it lets go.
        const int saves = panel.Logic().PresetFiles().AutomaticSaves();
        Press(c.maxLever, {5, 7});
        Drag(c.maxLever, {5, 27});
        QCOMPARE(s.maxLevelPosition, 238);
        Drag(c.maxLever, {5, 7 + 100});
        QCOMPARE(s.maxLevelPosition, 255);
        QCOMPARE(c.maxLever->Position(), 255);
        QCOMPARE(panel.Logic().PresetFiles().AutomaticSaves(), saves);
        Release(c.maxLever, {5, 7});
        QCOMPARE(panel.Logic().PresetFiles().AutomaticSaves(), saves + 1);
        // Pressed against the onset lever, it lies over it, whole: its point and the part that
        // overlaps the onset lever still take the pointer.
        QWidget* board = c.maxLever->parentWidget();
        for (const QPoint at : {QPoint(5, 7), QPoint(8, 12)})
            QCOMPARE(board->childAt(c.maxLever->mapToParent(at)), c.maxLever);

        // The minimum lever stops at the meter's bottom.
        Press(c.minLever, {5, 7});
        Drag(c.minLever, {5, 7 + 200});
        Release(c.minLever, {5, 7});
        QCOMPARE(s.minLevelPosition, 323);

        // The arrow keys and the wheel step the lever under the pointer a pixel and commit;
        // the onset lever stays 3 pixels below the maximum lever, now at 255.
        c.onsetLever->setFocus();
        QTest::keyClick(c.onsetLever, Qt::Key_Down);
        QCOMPARE(s.onsetLevelPosition, 259);
        QCOMPARE(panel.Logic().PresetFiles().AutomaticSaves(), saves + 3);
        QTest::keyClick(c.onsetLever, Qt::Key_Up);
        QTest::keyClick(c.onsetLever, Qt::Key_Up);
        QCOMPARE(s.onsetLevelPosition, 258);
        Wheel(c.onsetLever, -120);
        QCOMPARE(s.onsetLevelPosition, 259);
        Wheel(c.onsetLever, 0);
        Wheel(c.onsetLever, 40);
        QCOMPARE(s.onsetLevelPosition, 259);
        Wheel(c.onsetLever, 80);
        QCOMPARE(s.onsetLevelPosition, 258);

        // Only the arrow is the lever: the panel takes a click beside its tip.
        QVERIFY(c.onsetLever->mask().contains(QPoint(1, 7)));
        QVERIFY(!c.onsetLever->mask().contains(QPoint(1, 1)));
    }

    void theNoteLeversKeepSevenWhiteKeysBetweenThem()
    {
        Panel panel(folder_);
        const Preset& s = panel.Logic().Controls().Current();
        const auto& c = panel.Controls();
        QCOMPARE(c.lowNoteLever->x(), 9 * 9 + 82);
        QCOMPARE(c.highNoteLever->x(), 549);

        // A step for a move of more than 9 pixels, and none for 9.
        Press(c.lowNoteLever, {7, 4});
        Drag(c.lowNoteLever, {16, 4});
        QCOMPARE(s.lowNotePosition, 9);
        Drag(c.lowNoteLever, {17, 4});
        QCOMPARE(s.lowNotePosition, 10);
        QCOMPARE(c.lowNoteLever->x(), 10 * 9 + 82);
        // Far to the right: it stops 7 white keys below the highest note.
        for (int i = 0; i < 60; ++i)
            Drag(c.lowNoteLever, {17, 4});
        QCOMPARE(s.lowNotePosition, 44);
        Release(c.lowNoteLever, {17, 4});
        QCOMPARE(panel.Logic().Session().Engine()->LowNote(), presets::LeverNote(44));

        // The highest lever moves too, down to 7 above the lowest and up to the top C.
        Press(c.highNoteLever, {7, 4});
        Drag(c.highNoteLever, {-3, 4});
        QCOMPARE(s.highNotePosition, 51); // 44 + 7: refused
        Release(c.highNoteLever, {-3, 4});
        Press(c.lowNoteLever, {7, 4});
        for (int i = 0; i < 60; ++i)
            Drag(c.lowNoteLever, {-3, 4});
        Release(c.lowNoteLever, {-3, 4});
        QCOMPARE(s.lowNotePosition, 0);
        Press(c.highNoteLever, {7, 4});
        Drag(c.highNoteLever, {-3, 4});
        QCOMPARE(s.highNotePosition, 50);
        Drag(c.highNoteLever, {17, 4});
        Drag(c.highNoteLever, {17, 4});
        QCOMPARE(s.highNotePosition, 51);
        Release(c.highNoteLever, {17, 4});
        QCOMPARE(panel.Logic().Session().Engine()->HighNote(), 108);
        QVERIFY(!c.highNoteLever->toolTip().isEmpty());
        QCOMPARE(c.highNoteLever->cursor().shape(), c.lowNoteLever->cursor().shape());
    }

    void theInputLevelLeverPagesDragsAndSteps()
    {
        Panel panel(folder_);
        InputLevelLever* lever = panel.Controls().inputLevel;
        const auto level = [&] { return panel.Logic().Controls().Current().inputLevelPosition; };
        QCOMPARE(level(), 0);
        // Above the thumb: up a page; below it: down a page, never under 0.
        Press(lever, {10, 20});
        Release(lever, {10, 20});
        QCOMPARE(level(), 7);
        Press(lever, {10, 78});
        Release(lever, {10, 78});
        QCOMPARE(level(), 0);
        // The thumb dragged to the top gives 63 at most.
        const QPoint thumb = lever->Thumb().center();
        Press(lever, thumb);
        Drag(lever, thumb - QPoint(0, 30));
        QCOMPARE(level(), 30);
        Drag(lever, thumb - QPoint(0, 200));
        Release(lever, thumb - QPoint(0, 200));
        QCOMPARE(level(), 63);
        // A notch a level, two at once a page.
        Wheel(lever, -120);
        QCOMPARE(level(), 62);
        Wheel(lever, -240);
        QCOMPARE(level(), 55);
        Wheel(lever, 0);
        QCOMPARE(level(), 55);
        QVERIFY(lever->WorkImage() == PictureFrame(layout::kInputLeverPicture, 55).toImage());
    }

    void theSwitchFollowsItsThumbAndTheWheel()
    {
        Panel panel(folder_);
        MainPanel& logic = panel.Logic();
        PowerSwitch* power = panel.Controls().powerSwitch;
        QVERIFY(!power->On());

        // Dragged up from the OFF thumb: ON shows at once, and letting go starts the converter.
        const QPoint thumb = power->Thumb().center();
        Press(power, thumb);
        Drag(power, thumb - QPoint(0, 5));
        QVERIFY(power->On());
        QVERIFY(!logic.Session().Running());
        Release(power, thumb - QPoint(0, 5));
        QVERIFY(logic.Session().Running());

        // Down 5 pixels shows OFF, back up before letting go shows ON and keeps it running.
        const QPoint onThumb = power->Thumb().center();
        Press(power, onThumb);
        Drag(power, onThumb + QPoint(0, 5));
        QVERIFY(!power->On());
        Drag(power, onThumb);
        Drag(power, onThumb - QPoint(0, 5));
        QVERIFY(power->On());
        Release(power, onThumb);
        QVERIFY(logic.Session().Running());
        // Down and let go: off.
        Press(power, onThumb);
        Drag(power, onThumb + QPoint(0, 6));
        Release(power, onThumb + QPoint(0, 6));
        QTRY_VERIFY(!logic.Session().Running());
        QVERIFY(!power->On());

        // A press beside the thumb does nothing.
        Press(power, {10, 5});
        Drag(power, {10, -10});
        Release(power, {10, -10});
        QVERIFY(!logic.Session().Running());

        // The wheel: away from the user on, toward off; a zero or sideways turn nothing.
        Wheel(power, 120);
        QVERIFY(logic.Session().Running());
        Wheel(power, 0);
        Wheel(power, -120, true);
        QVERIFY(logic.Session().Running());
        Wheel(power, -120);
        QTRY_VERIFY(!logic.Session().Running());
    }

    void theOctaveWheelTakesTheWheelAndADoubleClick()
    {
        Panel panel(folder_);
        OctaveWheel* wheel = panel.Controls().octaveWheel;
        const auto octave = [&] { return panel.Logic().Controls().Current().octave; };
        for (int i = 0; i < 3; ++i)
            Wheel(wheel, -120);
        QCOMPARE(octave(), -3);
        // A minus sign and a 3, as far as the 20 by 11 window shows them.
        const QImage shown = wheel->WorkImage();
        const QImage minus = PictureFrame(layout::kOctaveWheelPicture, 11).toImage();
        const QImage three = PictureFrame(layout::kOctaveWheelPicture, 3).toImage();
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 10; ++x)
                QCOMPARE(shown.pixel(x, y), minus.pixel(x, y));
            for (int x = 0; x < 9; ++x)
                QCOMPARE(shown.pixel(11 + x, y), three.pixel(x, y));
        }
        for (int i = 0; i < 9; ++i)
            Wheel(wheel, 120);
        QCOMPARE(octave(), 5);
        // A press does nothing; a double-click sets 0.
        Press(wheel, {5, 5});
        Release(wheel, {5, 5});
        QCOMPARE(octave(), 5);
        Send(wheel, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(octave(), 0);
        QVERIFY(panel.Logic().PresetFiles().AutomaticSaves() > 0);
    }

    void theMetersAndLampsShowTheReportAndClearWithTheStop()
    {
        Panel panel(folder_);
        const auto& c = panel.Controls();
        const QRgb red = qRgb(196, 0, 38), blue = qRgb(89, 132, 189);
        DisplayUpdate update;
        update.bendMsb = 64;
        update.volume = 127;
        update.brightness = 0;
        update.onsetLamp = true;
        update.volumeLamp = true;
        panel.widget->ShowReport(update);
        QCOMPARE(MarkerRows(*c.bendMeter, red), (std::vector<int>{32, 33, 34}));
        QCOMPARE(MarkerRows(*c.volumeMeter, blue), (std::vector<int>{0, 1, 2}));
        QCOMPARE(MarkerRows(*c.brightnessMeter, red), std::vector<int>{}); // below the meter
        QVERIFY(c.onsetLamp->Lit() && c.volumeLamp->Lit());
        QVERIFY(!c.bendLamp->Lit() && !c.brightnessLamp->Lit());
        QVERIFY(c.onsetLamp->WorkImage() ==
                Picture(kLitSkin).copy(c.onsetLamp->geometry()).toImage());

        // The next report without an attack darkens NOTE ON; a stop clears everything.
        update.onsetLamp = false;
        panel.widget->ShowReport(update);
        QVERIFY(!c.onsetLamp->Lit());
        update.onsetLamp = true;
        panel.widget->ShowReport(update);
        panel.widget->ClearDisplays();
        QVERIFY(!c.onsetLamp->Lit() && !c.volumeLamp->Lit());
        QCOMPARE(MarkerRows(*c.volumeMeter, blue), std::vector<int>{});
    }

    void aPictureAfterEveryLeverAndKnobMoved()
    {
        Panel panel(folder_);
        const auto& c = panel.Controls();
        Press(c.maxLever, {5, 7});
        Drag(c.maxLever, {5, 17});
        Release(c.maxLever, {5, 17});
        Press(c.minLever, {5, 7});
        Drag(c.minLever, {5, 27});
        Release(c.minLever, {5, 27});
        c.onsetLever->setFocus();
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(c.onsetLever, Qt::Key_Down);
        Press(c.lowNoteLever, {7, 4});
        for (int i = 0; i < 6; ++i)
            Drag(c.lowNoteLever, {17, 4});
        Release(c.lowNoteLever, {17, 4});
        Press(c.highNoteLever, {7, 4});
        for (int i = 0; i < 9; ++i)
            Drag(c.highNoteLever, {-3, 4});
        Release(c.highNoteLever, {-3, 4});
        for (int i = 0; i < 3; ++i)
            Wheel(c.zoomKnob, 120);
        Wheel(c.onsetKnob, 240);
        Wheel(c.inputLevel, 240);
        Wheel(c.inputLevel, 240);
        Wheel(c.octaveWheel, -120);
        Wheel(c.octaveWheel, -120);
        const Preset& s = panel.Logic().Controls().Current();
        QCOMPARE(s.maxLevelPosition, 228);
        QCOMPARE(s.onsetLevelPosition, 270);
        QCOMPARE(s.minLevelPosition, 308);
        QCOMPARE(s.lowNotePosition, 15);
        QCOMPARE(s.highNotePosition, 42);
        QCOMPARE(s.zoomSetting, 4);
        QCOMPARE(s.onsetSensitivity, 15);
        QCOMPARE(s.inputLevelPosition, 14);
        QCOMPARE(s.octave, -2);
        const QString folder = qEnvironmentVariable("ORC_PANEL_PICTURES", "panel-pictures");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(panel.widget->grab().save(folder + "/panel-controls-moved.png"));
    }
};

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
