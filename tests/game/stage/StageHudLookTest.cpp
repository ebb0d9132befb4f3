// The HUD as the software renderer draws it: the hit point meter's colours, the countdown disc
// around the ready picture and the pause menu's icons. Set FENNARU_HUD_SHOTS to a folder to keep
// the PNGs for a look.
#include "engine/render/Image.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/scenes/flow/FlowTestSupport.h"
#include "game/stage/PauseLayer.h"
#include "game/stage/StageTestSupport.h"
#include "game/stage/StageTitleLayer.h"

#include <cstdlib>
#include <tuple>

namespace {

struct Rgb {
    int r, g, b;
};

/// A stage on a fixture corridor, drawn by the software renderer.
class StageHudLookTest : public StageTest {
protected:
    engine::Image shoot(const std::string& name) {
        engine::Director& director = driver.director();
        director.drawScene();
        engine::Image image;
        EXPECT_TRUE(director.getRenderer()->readPixels(nullptr, image.width, image.height, image.rgba));
        if (const char* keep = std::getenv("FENNARU_HUD_SHOTS")) {
            std::string error;
            engine::ImageCodec::save(image, std::string(keep) + "/" + name, 0, error);
        }
        return image;
    }
    /// The colour at window point p (origin bottom left).
    static Rgb at(const engine::Image& image, engine::Vec2 p) {
        const uint8_t* px = image.pixel(int(p.x), image.height - 1 - int(p.y));
        return {px[0], px[1], px[2]};
    }

    PixelCapture capture{driver};
};

TEST_F(StageHudLookTest, TheHitPointMeterIsDrawnYellowAboveAFifthRedAtItAndExperienceGreen) {
    ASSERT_TRUE(capture.ready());
    writeMap(corridor());
    StageScene* stage = openAndPlay();
    ASSERT_NE(stage, nullptr);
    SystemLayer* hud = stage->getSystemLayer();
    // Left of the value labels, inside the meters' left caps.
    auto sample = [](engine::Node* meter) {
        engine::Rect box = meter->getWorldBoundingBox();
        return engine::Vec2{box.minX() + 7, box.midY()};
    };
    hud->updateEx(8, 5, 1);
    struct Case {
        int hp;
        bool yellow;
    };
    for (const Case& c : {Case{45, true}, Case{21, true}, Case{20, false}}) {
        SCOPED_TRACE(c.hp);
        hud->updateHp(100, c.hp);
        engine::Image image = shoot("hud_hp_" + std::to_string(c.hp) + ".png");
        Rgb hp = at(image, sample(hud->getHpMeter()));
        EXPECT_GT(hp.r, 180);
        EXPECT_LT(hp.b, 100);
        if (c.yellow) {
            EXPECT_GT(hp.g, 180) << "yellow";
        } else {
            EXPECT_LT(hp.g, 100) << "red";
        }
        Rgb ex = at(image, sample(hud->getExMeter()));
        EXPECT_LT(ex.r, 100);
        EXPECT_GT(ex.g, 180) << "green";
    }
}

TEST_F(StageHudLookTest, TheCountdownDiscShowsAroundTheReadyPicture) {
    ASSERT_TRUE(capture.ready());
    writeMap(corridor());
    ASSERT_NE(open(), nullptr); // built: the countdown has begun
    StageTitleLayer* title = driver.findByType<StageTitleLayer>();
    ASSERT_NE(title, nullptr);
    driver.step(30); // a third of the countdown: the ready picture rests, two thirds of the disc are left
    engine::Node* disc = title->getChildByTag(StageTitleLayer::kTimerTag);
    ASSERT_NE(disc, nullptr);
    ASSERT_NE(title->getReadySprite(), nullptr);
    engine::Rect discBox = disc->getWorldBoundingBox();
    float radius = discBox.size.height / 2;
    // Lower left of the centre: still covered by the disc at this time.
    engine::Vec2 point{discBox.midX() - 0.6f * radius, discBox.midY() - 0.3f * radius};
    EXPECT_FALSE(title->getReadySprite()->getWorldBoundingBox().containsPoint(point))
        << "the ready picture covers the disc";
    Rgb shown = at(shoot("hud_countdown.png"), point);
    disc->setVisible(false);
    Rgb hidden = at(shoot("hud_countdown_without_disc.png"), point);
    EXPECT_NE(std::tie(shown.r, shown.g, shown.b), std::tie(hidden.r, hidden.g, hidden.b))
        << "the disc is drawn";
}

TEST_F(StageHudLookTest, ThePauseMenusIconsShowAboveTheirCaptions) {
    ASSERT_TRUE(capture.ready());
    markTalksSeen();
    writeMap(corridor(), "stage5_1.tmx"); // the first stage of a dungeon has the map button
    StageScene* stage = openAndPlay(1, kDungeon, 1);
    ASSERT_NE(stage, nullptr);
    SystemLayer* hud = stage->getSystemLayer();
    hud->pauseGame(true);
    driver.step(2);
    engine::Image image = shoot("hud_pause.png");
    PauseLayer* menu = hud->getPauseLayer();
    for (engine::Button* button : {menu->getRetryButton(), menu->getMapButton()}) {
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->getName());
        engine::Sprite* icon = nullptr;
        for (engine::Node* child : button->getChildren()) {
            if (child->getLocalZOrder() == 1) {
                icon = dynamic_cast<engine::Sprite*>(child);
            }
        }
        ASSERT_NE(icon, nullptr);
        engine::Rect box = icon->getWorldBoundingBox();
        EXPECT_GE(box.size.width, 0.3f * button->getWorldBoundingBox().size.width) << "big enough to see";
        // The icon's light symbol stands out of the button's colour in the icon's upper half, which
        // the caption leaves free.
        int light = 0;
        for (int y = int(box.midY()); y < int(box.maxY()); ++y) {
            for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
                Rgb c = at(image, {float(x), float(y)});
                light += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        }
        EXPECT_GT(light, 40);
    }
}

} // namespace
