// A restless player: at each point of rest of the walk, a few of the inputs a person gives while looking around,
// drawn from a seeded generator: a click on an empty place (the pointer shows nothing to do there and no tooltip), a
// click on the thing just used, Esc, the panel's Menu button and back out of the menu, a right click. Each leaves the
// game where the walk expects it, as a person would find it; a trap that swallows the way on shows as the walk's
// next step failing, and the journal of what was given where is printed with the failure.
#pragma once

#include "PlayHarness.h"

#include "platform/window/KeyCodes.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace e2e {

class ImpatientPlayer {
public:
    ImpatientPlayer(PlayHarness& harness, uint32_t seed) : h(harness), random_(seed) {}

    // A few restless inputs at a point of rest.
    void AtRest(const std::string& step, const std::string& justUsed) {
        const int count = 1 + int(random_() % 3);
        for (int i = 0; i < count && !::testing::Test::HasFatalFailure(); ++i) {
            switch (random_() % 5) {
            case 0:
                ClickEmptyPlace(step, 0);
                break;
            case 1:
                if (!justUsed.empty())
                    ClickAgain(step, justUsed);
                else
                    ClickEmptyPlace(step, 0);
                break;
            case 2:
                PressEscape(step);
                break;
            case 3:
                MenuAndBack(step);
                break;
            default:
                ClickEmptyPlace(step, 1);
                break;
            }
        }
    }

    // What was given where, in order.
    const std::vector<std::string>& Journal() const { return journal_; }

private:
    static constexpr float kWidth = 1024.0f, kHeight = 768.0f;

    void Note(const std::string& step, const std::string& what) { journal_.push_back(step + ": " + what); }

    // A press and a release of the button where the pointer is, one frame apart.
    void Press(int button) {
        h.input.Button(button, true);
        h.Frame();
        h.input.Button(button, false);
        h.Frame();
    }

    // A place above the panel where the pointer shows nothing to do: the plain pointer and no tooltip, as drawn.
    void ClickEmptyPlace(const std::string& step, int button) {
        std::uniform_real_distribution<float> x(40.0f, kWidth - 40.0f), y(60.0f, kHeight - 200.0f);
        for (int tries = 0; tries < 12; ++tries) {
            const float px = x(random_), py = y(random_);
            h.input.MoveTo(px, py);
            h.Frame();
            if (!h.DrawnFrame())
                return;
            if (PlayHarness::Cursor() != "cursor" || !PlayHarness::Tooltip().empty())
                continue;
            Note(step, std::string(button ? "right" : "left") + " click on an empty place at " +
                           std::to_string(int(px)) + "," + std::to_string(int(py)));
            Press(button);
            h.Run(0.2f);
            return;
        }
        Note(step, "no empty place found");
    }

    // The thing just used, clicked once more where it is drawn, when it still is.
    void ClickAgain(const std::string& step, const std::string& path) {
        if (!h.DrawnFrame() || !h.IsDrawn(path)) {
            Note(step, "\"" + path + "\" no longer drawn");
            return;
        }
        Note(step, "a second click on \"" + path + "\"");
        EXPECT_TRUE(h.ClickObject(path)) << step << ": a second click on " << path;
        h.Run(0.3f);
    }

    // Esc; when it brings the in-game menu, the menu is left by its close button.
    void PressEscape(const std::string& step) {
        Note(step, "Esc");
        h.PressKey(plat::kKeyEscape);
        LeaveMenuIfShown(step, 30);
    }

    // The pointer to the screen's bottom edge brings the panel; its Menu button, when drawn, opens the in-game menu,
    // which is left by its close button; the pointer goes back up.
    void MenuAndBack(const std::string& step) {
        h.input.MoveTo(kWidth / 2, kHeight - 1);
        bool drawn = false;
        for (int frame = 0; frame < 60 && !drawn; ++frame) {
            h.Frame();
            drawn = frame % 10 == 9 && h.DrawnFrame() && h.IsDrawn("panel_menu/menu");
        }
        if (!drawn) {
            Note(step, "no Menu button at the bottom edge");
            return;
        }
        Note(step, "the Menu button");
        EXPECT_TRUE(h.ClickObject("panel_menu/menu")) << step;
        EXPECT_TRUE(LeaveMenuIfShown(step, 2 * 60)) << step << ": the Menu button brought no menu";
        h.input.MoveTo(kWidth / 2, kHeight / 3);
        h.Run(0.3f);
    }

    // Frames until the in-game menu is drawn; then its close button and frames until it has gone. False when it did
    // not come.
    bool LeaveMenuIfShown(const std::string& step, int frames) {
        bool shown = false;
        for (int frame = 0; frame < frames && !shown; ++frame) {
            h.Frame();
            shown = frame % 10 == 9 && h.DrawnFrame() && h.IsDrawn("window_options/close");
        }
        if (!shown)
            return false;
        // The menu takes clicks once it has come in.
        h.Run(0.5f);
        Note(step, "the in-game menu, closed");
        EXPECT_TRUE(h.ClickObject("window_options/close")) << step;
        EXPECT_TRUE(h.WaitGone(step + ": the in-game menu closes", "window_options", 2 * 60));
        h.Run(0.2f);
        return true;
    }

    PlayHarness& h;
    std::mt19937 random_;
    std::vector<std::string> journal_;
};

} // namespace e2e
