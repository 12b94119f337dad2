// The panel's table of places: every control on the panel, every button with a command of its
// own, and the moving controls inside the travel the skins keep flat for them at every place
// the panel can put them.

#include "ui/PanelLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

namespace layout = cantalo::ui::layout;

TEST(PanelLayoutTest, EveryControlLiesOnThePanel)
{
    const QRect panel(0, 0, layout::kWidth, layout::kHeight);
    std::vector<const layout::Control*> controls(layout::kButtons.begin(), layout::kButtons.end());
    controls.insert(controls.end(), layout::kLamps.begin(), layout::kLamps.end());
    controls.insert(controls.end(), layout::kDisplays.begin(), layout::kDisplays.end());
    controls.push_back(&layout::kPowerSwitch);
    for (const layout::Control* c : controls) {
        EXPECT_TRUE(panel.contains(c->rect)) << c->name;
    }
    const QRect switchArea(QPoint(), layout::kPowerSwitch.rect.size());
    EXPECT_TRUE(switchArea.contains(layout::kSwitchThumbOn));
    EXPECT_TRUE(switchArea.contains(layout::kSwitchThumbOff));
}

// The panel keeps its buttons by command: two buttons with one command would lose one.
TEST(PanelLayoutTest, EveryButtonRunsACommandOfItsOwn)
{
    std::set<int> commands;
    for (const layout::Control* b : layout::kButtons) {
        EXPECT_TRUE(b->kind == layout::Kind::Button || b->kind == layout::Kind::PushButton)
            << b->name;
        EXPECT_NE(b->command, 0) << b->name;
        EXPECT_TRUE(commands.insert(b->command).second) << b->name;
    }
    for (const layout::Control& mark : layout::kZoomMarks) {
        EXPECT_TRUE(commands.contains(mark.command)) << mark.name;
    }
}

TEST(PanelLayoutTest, MovingControlsStayInsideTheirTravels)
{
    // White keys from the lowest A (0) to the top C (51).
    for (int key = 0; key <= 51; ++key) {
        for (bool highest : {false, true}) {
            const QRect lever(
                QPoint(layout::NoteLeverLeft(highest, key), layout::kNoteLeverTravel.rect.top()),
                layout::kNoteLeverSize);
            EXPECT_TRUE(layout::kNoteLeverTravel.rect.contains(lever))
                << (highest ? "highest" : "lowest") << " note lever at key " << key;
        }
    }
    // A volume lever points at every row of the level meter.
    const QRect meter = layout::kLevelMeter.rect;
    for (int position = meter.top(); position <= meter.bottom(); ++position) {
        const QRect lever(
            QPoint(layout::kVolumeLeverTravel.rect.left(), layout::VolumeLeverTop(position)),
            layout::kVolumeLeverSize);
        EXPECT_TRUE(layout::kVolumeLeverTravel.rect.contains(lever))
            << "volume lever at " << position;
    }
    // The staff note from the lowest A (step 0) to the top C (step 30).
    for (int step = 0; step <= 30; ++step) {
        const QRect note(QPoint(layout::kStaffNote.rect.left(), layout::StaffNoteTop(step)),
                         layout::kStaffNote.rect.size());
        EXPECT_TRUE(layout::kStaffNoteTravel.rect.contains(note)) << "staff note at step " << step;
    }
}

} // namespace
