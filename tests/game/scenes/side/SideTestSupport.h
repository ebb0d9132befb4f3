#pragma once

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/LocalizedString.h"
#include "game/app/UiSupport.h"
#include "game/scenes/flow/FlowTestSupport.h"

#include <string>

/// A launched game on a fresh save, for the side screens: the flow screens' fixture with the
/// recording audio backend's journal and a few lookups.
class SideTest : public FlowTest {
protected:
    explicit SideTest(engine::Size frame = {640.0f, 1136.0f}) : FlowTest(frame) {}

    engine::RecordingAudioBackend& backend() {
        return *dynamic_cast<engine::RecordingAudioBackend*>(audio().backend());
    }

    /// How many journal lines start with `prefix` ("playMusic op.mp3").
    int journalCount(const std::string& prefix) {
        int count = 0;
        for (const std::string& line : backend().journal()) {
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    /// The file name of a picture path.
    static std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

    /// The picture a button shows in its normal state.
    static std::string normalPicture(engine::Button* button) {
        auto* sprite = dynamic_cast<engine::Sprite*>(button->getRendererNormal());
        return sprite ? baseName(sprite->getPictureName()) : "";
    }

    /// Steps until `seconds` of game time have passed since frame 0 of the test's count.
    void runSeconds(double seconds) { driver.step(static_cast<int>(seconds * 60.0 + 0.5)); }

    /// A touch that begins and ends at the centre of `node`'s world rectangle, shown or not.
    void tapAt(const engine::Node* node) {
        const engine::Rect r = driver.worldRect(node);
        driver.tap(engine::Vec2(r.midX(), r.midY()));
    }
};
