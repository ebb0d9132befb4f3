// The settings popup: the play-speed toggle against the stored value, and the volume slider's
// effect on the audio, the application and the stored setting the next launch reads.
#include "game/scenes/side/SettingLayer.h"

#include "SideTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/Slider.h"

namespace {

class SettingLayerTest : public SideTest {
protected:
    // The popup is tested on an empty scene, without the menu that normally opens it.
    void SetUp() override {
        launch();
        show(engine::Scene::create());
        driver.step();
    }

    // Adds the popup before calling show, which builds the panel. The slider, the toggle and the
    // close button are reached only after that, so tests that need them open the popup here.
    SettingLayer* open() {
        SettingLayer* layer = SettingLayer::create();
        driver.runningScene()->addChild(layer, 100);
        layer->show();
        driver.step();
        return layer;
    }

    static engine::Slider* slider(SettingLayer* layer) {
        return dynamic_cast<engine::Slider*>(
            layer->getPanel()->getChildByTag(SettingLayer::kVolumeSliderTag));
    }

    /// The file of the picture the toggle shows now.
    static std::string togglePicture(SettingLayer* layer) {
        // A selected item of another type gives an empty name, which fails the comparison instead
        // of crashing.
        auto* item = dynamic_cast<engine::MenuItemImage*>(layer->getSpeedToggle()->getSelectedItem());
        return item ? baseName(item->getNormalImage()->getPictureName()) : "";
    }

    /// A touch on the slider's track at `fraction` of its width (0 the left end).
    void touchSlider(SettingLayer* layer, float fraction) {
        // The world rectangle is used because taps are given in world positions. A track starting
        // at x = 100 and 400 wide is touched at x = 300 for a fraction of 0.5.
        const engine::Rect track = driver.worldRect(slider(layer));
        driver.tap(engine::Vec2(track.minX() + fraction * track.size.width, track.midY()));
    }
};

TEST_F(SettingLayerTest, TheToggleShowsTheStoredSpeedAndATapFlipsTheStoredValue) {
    struct Case {
        int stored;
        const char* before;
        int after;
        const char* afterPicture;
    };
    // The stored value runs against the picture: 0 shows the "on" picture and 1 the "off" picture.
    // Both directions are tried, so a tap that always stored the same value would fail.
    const Case cases[] = {
        {0, "on_1.png", 1, "off_1.png"},
        {1, "off_1.png", 0, "on_1.png"},
    };
    for (const Case& c : cases) {
        // Stored before the popup is opened, so the first picture must come from the stored value
        // and not from an earlier tap.
        UserDataController::updatePlaySpeed(c.stored);
        SettingLayer* layer = open();
        EXPECT_EQ(togglePicture(layer), c.before) << c.stored;
        tapAt(layer->getSpeedToggle());
        EXPECT_EQ(UserDataController::getPlaySpeed(), c.after) << c.stored;
        EXPECT_EQ(togglePicture(layer), c.afterPicture) << c.stored;
        layer->removeFromParent();
        driver.step();
    }
}

TEST_F(SettingLayerTest, TheSliderSetsTheVolumeEverywhereAndStoresItFlushed) {
    struct Case {
        float fraction;
        float volume;
    };
    // Both ends and the middle of the track. The checks allow 0.02 either way, so they do not
    // depend on the exact pixel touched.
    const Case cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    SettingLayer* layer = open();
    for (const Case& c : cases) {
        touchSlider(layer, c.fraction);
        EXPECT_NEAR(audio().getBackgroundMusicVolume(), c.volume, 0.02f) << c.fraction;
        EXPECT_NEAR(audio().getEffectsVolume(), c.volume, 0.02f) << c.fraction;
        EXPECT_NEAR(GameApplication::getInstance()->getIsMusic(), c.volume, 0.02f) << c.fraction;
        // Reloading replaces the values in memory with those on disk, so a volume that was set but
        // not written shows up here. The default of -1 lies outside the volume's range; a default
        // of 0 would hide a missing key in the first case.
        store().reloadFromDisk();
        EXPECT_NEAR(store().getFloatForKey(GameApplication::kIsMusicKey, -1.0f), c.volume, 0.02f)
            << "flushed, not merely set: " << c.fraction;
    }
}

TEST_F(SettingLayerTest, CloseAndReopenShowsTheLastVolumeSet) {
    SettingLayer* layer = open();
    touchSlider(layer, 0.0f);
    const size_t before = effects().size();
    tapAt(layer->getPanel()->getChildByName("closeButton"));
    // Exactly one new sound is demanded, so the last entry is known to be the close button's.
    ASSERT_EQ(effects().size(), before + 1);
    EXPECT_EQ(effects().back(), "cancel.mp3");
    EXPECT_EQ(screen<SettingLayer>(), nullptr) << "removed at once";
    // A second popup object is built, so its slider can only know the volume from outside the
    // first one.
    SettingLayer* again = open();
    EXPECT_FLOAT_EQ(slider(again)->getValue(), 0.0f);
}

TEST_F(SettingLayerTest, NothingButTheVeilBeforeShow) {
    SettingLayer* layer = SettingLayer::create();
    driver.runningScene()->addChild(layer, 100);
    driver.step();
    // Until show is called, getPanel returns null and the layer has no children. Code that uses
    // the panel has to call show first.
    EXPECT_EQ(layer->getPanel(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getDelegate(), nullptr);
}

} // namespace
