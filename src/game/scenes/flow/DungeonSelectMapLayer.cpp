/*
 * Draws a dungeon map from stacked pictures, drifting clouds and a route of stage buttons joined
 * by lines. create with a world and dungeon runs init and then setup, which places the pictures,
 * starts the clouds, reads the stage lists and lays out the route. That order matters, since the
 * route needs the background's size and both lists. A button carries its index into stageDataList;
 * on release that row becomes the application's current stage, and the delegate is then told to go
 * on.
 */
#include "game/scenes/flow/DungeonSelectMapLayer.h"

#include "engine/core/Log.h"
#include "engine/core/StringFormat.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/app/AppConstant.h"
#include "game/app/GameApplication.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/scenes/flow/DungeonSelectMapDelegate.h"
#include "game/scenes/flow/FlowMarks.h"
#include "game/stage/actors/CompleteBox.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {

constexpr float kNameSize = 38.0f;
constexpr float kNameTop = 50.0f;
constexpr float kFrameScale = 0.8f;
constexpr float kButtonTitleSize = 30.0f;
constexpr float kLineRadius = 4.0f;
constexpr uint8_t kButtonOpacity = 200;
// All clouds travel the same kCloudDrift, so these times set their speeds: the fifth, at 14
// seconds, is the fastest and the third, at 22, the slowest.
constexpr float kCloudSeconds[DungeonSelectMapLayer::kCloudCount] = {15.0f, 18.0f, 22.0f, 17.0f, 14.0f};
/// Steeper than this (radians) a route line leaves and enters its buttons through their tops.
constexpr float kSteepAngle = 0.7f;

} // namespace

DungeonSelectMapLayer* DungeonSelectMapLayer::create(int world, int dungeon) {
    DungeonSelectMapLayer* layer = create();
    if (layer) {
        layer->setup(world, dungeon);
    }
    return layer;
}

DungeonSelectMapLayer* DungeonSelectMapLayer::create() {
    auto* layer = new DungeonSelectMapLayer();
    return engine::finishCreate(layer, layer->init());
}

bool DungeonSelectMapLayer::init() {
    return engine::Layer::init();
}

// Must agree with the number of points routePoint has for the dungeon: five in the table, and a
// sixth for kRareDungeon alone.
int DungeonSelectMapLayer::stageLimitFor(int dungeon) {
    return dungeon == kRareDungeon ? 6 : 5;
}

void DungeonSelectMapLayer::setup(int world, int dungeon) {
    world_ = world;
    const engine::Size picture = addPictures(dungeon);
    addClouds();
    readStageLists(world, dungeon);
    addRoute(dungeon, picture);
}

// Stacks the map by z: background 0, back 1, clouds 2 to 6, front 7, frame and plate 9, name 10,
// with the buttons later at 11. Clouds thus pass behind the front picture. A missing picture is
// skipped. The background's size is returned because the route points are measured against it;
// without a background it stays a default Size.
engine::Size DungeonSelectMapLayer::addPictures(int dungeon) {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    const Vec2 centre(win.width / 2.0f, win.height / 2.0f);

    engine::Size picture;
    if (auto* background = engine::Sprite::create(engine::formatString("dungeon_select_%d.png", dungeon))) {
        background->setPosition(centre);
        addChild(background, 0);
        picture = background->getContentSize();
    }
    if (auto* back = engine::Sprite::create("dungeon_select_back.png")) {
        back->setPosition(centre);
        addChild(back, 1);
    }
    if (auto* front = engine::Sprite::create(engine::formatString("dungeon_select_%d_front.png", dungeon))) {
        front->setPosition(centre);
        addChild(front, 7);
    }
    if (auto* frame = engine::Sprite::create("dungeon_select_frame.png")) {
        frame->setAnchorPoint({0.5f, 0.5f});
        frame->setPosition(centre);
        frame->setScale(kFrameScale);
        addChild(frame, 9);
    }
    if (auto* plate = engine::Sprite::create("stage_title_frame.png")) {
        const double plateHeight = plate->getContentSize().height;
        plate->setPosition(centre.x, static_cast<float>(win.height - 0.4 * plateHeight));
        addChild(plate, 9);
    }
    const std::string name = AppConstant::getDungeonName(static_cast<AppConstant::DungeonType>(dungeon));
    if (auto* label = engine::Label::createWithTTF(name, UiSupport::kFont, kNameSize * f)) {
        label->setName("dungeonName");
        label->setColor(engine::Color3B::white());
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(centre.x, win.height - kNameTop * f);
        addChild(label, 10);
    }
    return picture;
}

// All starts lie left of the window, at different distances, so the clouds come into view one
// after another. An index out of range takes the nearest start.
Vec2 DungeonSelectMapLayer::cloudStartPoint(int index, engine::Size win) {
    const float h = win.height;
    const Vec2 starts[kCloudCount] = {{-300.0f, 3.0f * h / 4.0f},
                                      {-500.0f, 3.2f * h / 4.0f},
                                      {-700.0f, 2.5f * h / 4.0f},
                                      {-100.0f, 3.5f * h / 4.0f},
                                      {-200.0f, h / 4.0f + h / 4.0f}};
    return starts[std::clamp(index, 0, kCloudCount - 1)];
}

void DungeonSelectMapLayer::addClouds() {
    const engine::Size win = UiSupport::winSize();
    for (int i = 0; i < kCloudCount; ++i) {
        engine::Sprite* cloud = engine::Sprite::create(engine::formatString("cloud_%d.png", i + 1));
        // Stored even when null: resetCloudPosition tests the slot, so a missing picture costs
        // only that one cloud.
        clouds[static_cast<size_t>(i)] = cloud;
        if (!cloud) {
            continue;
        }
        cloud->setName(engine::formatString("cloud%d", i + 1));
        cloud->setPosition(cloudStartPoint(i, win));
        addChild(cloud, 2 + i);
        // MoveBy is relative, so each round has to end by putting the cloud back at its start.
        // Without that the next round would go on from where the last ended and the cloud would
        // never return.
        cloud->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(kCloudSeconds[i], Vec2(kCloudDrift, 0.0f)),
                                      engine::CallFunc::create([this, i] { resetCloudPosition(i); })})));
    }
}

void DungeonSelectMapLayer::resetCloudPosition(int index) {
    if (engine::Sprite* cloud = clouds[static_cast<size_t>(index)]) {
        cloud->setPosition(cloudStartPoint(index, UiSupport::winSize()));
    }
}

void DungeonSelectMapLayer::readStageLists(int world, int dungeon) {
    const int stageLimit = stageLimitFor(dungeon);
    isChangeNextDungeon = true;
    newStageIndex = -1;
    stageClearList = StageClearController::getAllStageClear(world, dungeon);
    const int n = static_cast<int>(stageClearList.size());
    // With 3 rows cleared of 5, newStageIndex becomes 3, the zero-based index of stage 4, and a
    // row for stage 4 is appended, so the list asks for 4 buttons. With all 5 cleared nothing is
    // added, no stage is new and isChangeNextDungeon stays true.
    if (n < stageLimit) {
        // The next stage is the count of cleared rows plus one; later stages stay hidden.
        newStageIndex = n;
        isChangeNextDungeon = false;
        stageClearList.push_back(StageClearData{world, dungeon, n + 1});
    }
    const std::string name = AppConstant::getDungeonName(static_cast<AppConstant::DungeonType>(dungeon));
    stageDataList = StageController::getAllStage(world, dungeon, name);
}

// Gives the centre of a stage's button. Offsets taken from the picture's size keep a point on the
// same spot of the artwork when the window's proportions change; some x values follow the window
// width instead. In dungeon 3, a window height of 1000 and a picture height of 1200 put stage 1 at
// 500 - 0.225 × 1200 = 230.
Vec2 DungeonSelectMapLayer::routePoint(int dungeon, int stage, engine::Size win, engine::Size picture) {
    const float w = win.width;
    const float cx = win.width / 2.0f;
    const float cy = win.height / 2.0f;
    const float bw = picture.width;
    const float bh = picture.height;
    // The route of dungeons 6 and 7 shares its second stage's x, taken in double precision.
    const float castleSecondX = static_cast<float>(static_cast<double>(cx) - 0.225 * static_cast<double>(bw));
    const Vec2 routes[6][5] = {
        {{cx, cy + (bh / 11.0f + bh / 11.0f)},
         {cx - bw / 4.0f, cy + bh / 20.0f},
         {cx + bw / 20.0f, cy - bh / 14.0f},
         {cx + (bw / 7.0f + bw / 7.0f), cy - 2.0f * bh / 7.0f},
         {cx - bw / 9.0f, cy + (-bh / 9.0f) * 3.0f}},
        {{cx - bw / 6.5f, cy - bh / 4.0f},
         {cx - bw / 34.0f, cy - bh / 9.0f},
         {cx - bw / 3.0f, cy - bh / 25.0f},
         {cx + bw / 4.8f, cy + bh / 32.0f},
         {cx - bw / 34.0f, cy + bh / 6.0f}},
        {{cx, cy - 0.225f * bh},
         {cx, cy - 0.095f * bh},
         {cx, cy + 0.05f * bh},
         {cx, cy + 0.2f * bh},
         {cx, cy + 0.35f * bh}},
        {{0.25f * w, cy + 0.035f * bh},
         {0.5f * w, cy - 0.19f * bh},
         {0.75f * w, cy + 0.02f * bh},
         {0.5f * w, cy + 0.15f * bh},
         {0.6f * w, cy + 0.32f * bh}},
        {{0.278f * w, cy + 0.265f * bh},
         {0.71f * w, cy + 0.223f * bh},
         {0.43f * w, cy - 0.015f * bh},
         {0.735f * w, cy - 0.22f * bh},
         {0.375f * w, cy - 0.3f * bh}},
        {{cx, cy - 0.3f * bh},
         {castleSecondX, cy - 0.125f * bh},
         {0.725f * w, cy},
         {0.375f * w, cy + 0.1f * bh},
         {0.475f * w, cy + 0.3f * bh}},
    };
    // The table has five columns, so the sixth stage is answered before the lookup.
    if (dungeon == kRareDungeon && stage == 6) {
        return {0.775f * w, cy + 0.4f * bh};
    }
    // kRareDungeon shares the last row with dungeon 6. Otherwise dungeon 2 reads row 1 and so on,
    // and a number outside 1 to 6 falls back to row 0. A stage outside 1 to 5 is moved to the
    // nearest end.
    const int row = dungeon == kRareDungeon ? 5 : ((dungeon >= 1 && dungeon <= 6) ? dungeon - 1 : 0);
    return routes[row][std::clamp(stage, 1, 5) - 1];
}

// Dungeon 1 and unknown numbers share the light grey of the default case.
engine::Color4F DungeonSelectMapLayer::routeColour(int dungeon) {
    switch (dungeon) {
    case 2:
        return {0.85f, 0.4f, 0.4f, 0.8f};
    case 3:
        return {0.2f, 0.65f, 0.65f, 0.8f};
    case 4:
        return {1.0f, 0.65f, 0.0f, 0.8f};
    case 5:
        return {0.8f, 0.2f, 0.8f, 0.8f};
    case 6:
    case 7:
        return {0.2f, 0.2f, 0.2f, 0.8f};
    default:
        return {0.8f, 0.8f, 0.8f, 0.8f};
    }
}

// Moves the ends of a line from the centres of two buttons towards their edges; `p` is the earlier
// stage, `c` the later. Shallow lines use the facing sides: from (100, 100) to (300, 150) with
// buttons 100 by 60 the slope is 0.25, the angle about 0.245, and the ends become (140, 100) and
// (260, 150). The shift of 0.4 of the width is less than half, so the ends stay slightly under the
// buttons.
std::pair<Vec2, Vec2> DungeonSelectMapLayer::trimRouteSegment(Vec2 p, Vec2 c, float w, float h) {
    // A vertical line gives +-pi/2, two equal points NaN, which falls to the last row.
    const float a = static_cast<float>(std::atan(static_cast<double>((p.y - c.y) / (p.x - c.x))));
    const bool fromAbove = p.y > c.y;
    if (a >= kSteepAngle) {
        // On a steep line the upper button is left or entered by its side and the lower one by its
        // top. `fromAbove` tells which of the two points is the upper one.
        if (fromAbove) {
            p.x -= w / 2.5f;
            c.y += h / 3.0f;
        } else {
            p.y += h / 3.0f;
            c.x -= w / 2.5f;
        }
    } else if (a >= 0.0f) {
        if (fromAbove) {
            p.x -= w / 2.5f;
            c.x += w / 2.5f;
        } else {
            p.x += w / 2.5f;
            c.x -= w / 2.5f;
        }
    } else if (a > -kSteepAngle) {
        if (fromAbove) {
            p.x += w / 2.5f;
            c.x -= w / 2.5f;
        } else {
            p.x -= w / 2.5f;
            c.x += w / 2.5f;
        }
    } else if (p.x == c.x) {
        // A vertical line comes here only when it climbs, since the division then gives minus
        // infinity. A falling one gives plus infinity and is taken by the first branch. The points
        // of dungeon 3 share one x and rise from stage to stage, so its whole route is drawn this
        // way.
        p.y += h / 2.9f;
        c.y -= h / 2.9f;
    } else if (fromAbove) {
        p.x += w / 2.5f;
        c.y += h / 2.8f;
    } else {
        p.y += h / 2.8f;
        c.x += w / 2.5f;
    }
    return {p, c};
}

void DungeonSelectMapLayer::addRoute(int dungeon, engine::Size picture) {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    const int wanted = static_cast<int>(stageClearList.size());
    const int rows = static_cast<int>(stageDataList.size());
    // The loop index reaches into both stageDataList and the route points, so the shortest of the
    // three limits the buttons. With 4 stages wanted but only 3 rows read, 3 buttons appear.
    const int count = std::min({wanted, rows, stageLimitFor(dungeon)});
    if (count < wanted) {
        ENGINE_LOG_WARN("dungeonselect",
                        "dungeon %d of world %d: %d stages to show, %d rows, %d points: %d buttons", dungeon,
                        world_, wanted, rows, stageLimitFor(dungeon), count);
    }
    // The new stage may be among those cut off; -1 then matches no index and no mark is added.
    if (newStageIndex >= count) {
        newStageIndex = -1;
    }

    auto* lines = engine::DrawNode::create();
    lines->setName("routeLines");
    const engine::Color4F colour = routeColour(dungeon);
    Vec2 previous;
    for (int i = 0; i < count; ++i) {
        const Vec2 point = routePoint(dungeon, i + 1, win, picture);
        TZButton* button = TZButton::create();
        button->setName(engine::formatString("stageButton%d", i + 1));
        button->setOpacity(kButtonOpacity);
        button->loadTextures("stage_select.png", "stage_select_selected.png", "");
        button->setPosition(point);
        const engine::Size size = button->getContentSize();
        // The first stage has no predecessor, so n buttons give n - 1 lines. Trimming needs the
        // button's size, which is why the line is drawn after the textures are loaded.
        if (i >= 1) {
            const auto [from, to] = trimRouteSegment(previous, point, size.width, size.height);
            lines->drawSegment(from, to, kLineRadius * f, colour);
        }
        previous = point;
        button->setTitleFontName(UiSupport::kFont);
        button->setTitleFontSize(kButtonTitleSize * f);
        button->setTitleColor(engine::Color3B::white());
        button->setTitleText(engine::formatString("   %d-%d", dungeon, i + 1));
        // Zero-based, while the caption and the node name count from 1. onStageButtonTouched uses
        // it to find the row.
        button->setIndex(i);
        UiSupport::onRelease(button, [this, button] { onStageButtonTouched(button); });
        addChild(button, 11);
        stageButtons_.push_back(button);

        // Stays at the button's centre if no gauge can be made, and the NEW mark below uses the
        // same x. For a button 210 wide and a gauge 40 wide the gauge moves to -100 + 20 = -80
        // from the centre, near the left edge.
        float gaugeX = point.x;
        if (CompleteBox* gauge = CompleteBox::create(COMPLETE_BOX_TYPE_SMALL)) {
            const engine::Size gaugeSize = gauge->getNodeSize();
            gaugeX = point.x - size.width / 2.1f + gaugeSize.width / 2.0f;
            gauge->setName(engine::formatString("stageGauge%d", i + 1));
            gauge->setPosition(gaugeX, point.y - gaugeSize.height / 4.0f);
            gauge->updateCompRate(stageDataList[static_cast<size_t>(i)].completeBoxRate);
            addChild(gauge, 12);
        }
        if (i == newStageIndex) {
            addNewMark(gaugeX, point.y, size.height);
        }
    }
    // Over the frame and the plate, under the name and the buttons.
    addChild(lines, 9);
}

void DungeonSelectMapLayer::addNewMark(float x, float y, float buttonHeight) {
    engine::Label* mark = FlowMarks::createNewMark("NEW");
    if (!mark) {
        return;
    }
    mark->setName("newLabel");
    mark->setAnchorPoint({0.5f, 0.5f});
    // A quarter of the height above the button's centre, and at z 13 so that it covers both button
    // and gauge.
    mark->setPosition(x, y + 0.25f * buttonHeight);
    addChild(mark, 13);
}

void DungeonSelectMapLayer::onStageButtonTouched(TZButton* button) {
    const int i = button->getIndex();
    UiSupport::playEffect("click.mp3");
    // The index is in range because addRoute makes no more buttons than there are rows.
    const StageData& row = stageDataList[static_cast<size_t>(i)];
    ChallengeStageInfo stage;
    // The world comes from setup, while the dungeon and stage values come from the row that was
    // read.
    stage.worldId = world_;
    stage.dungeonId = row.dungeonId;
    stage.dungeonName = row.dungeonName;
    stage.stageId = row.stageId;
    stage.stageName = row.stageName;
    // Stored before the delegate is called, so that whatever nextScene opens already finds this
    // stage as the current one.
    if (GameApplication* app = GameApplication::getInstance()) {
        app->setCurrentChallengeStageInfo(stage);
    }
    // Kept as the last step: nothing here uses the layer or the row after the delegate has been
    // called. Without a delegate the stage is still chosen, but the screen does not move on.
    if (delegate) {
        delegate->nextScene();
    }
}
