/*
 * Shows what a finished stage yielded and leads on to the next screen. createScene() makes the
 * layer, lets setup() turn the findings into rewordList and lay out the widgets, keeps the raw
 * values, and last rolls for the rare-stage offer. The table view then pulls its rows from
 * rewordList through the data source methods, and a touched row opens a detail popup. rewordList
 * and rowHeight are the state these share, so both must be ready before the table loads. The
 * buttons replace the scene or start a screen capture whose completion posts the share text.
 */
#include "game/scenes/flow/ResultScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StringFormat.h"
#include "engine/core/TemplateFiller.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Color4F.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "game/app/GameApplication.h"
#include "game/app/GoogleAnalytics.h"
#include "game/app/LocalizedString.h"
#include "game/app/RandomSource.h"
#include "game/app/SocialShare.h"
#include "game/app/TZStringUtils.h"
#include "game/app/UiSupport.h"
#include "game/data/ArtsController.h"
#include "game/data/ItemCollectionData.h"
#include "game/data/OopartsController.h"
#include "game/data/ProtectorController.h"
#include "game/data/SkillController.h"
#include "game/data/SqlConnectionScope.h"
#include "game/data/StageClearController.h"
#include "game/data/UserDataController.h"
#include "game/host/HostServices.h"
#include "game/scenes/collection/CollectionType.h"
#include "game/scenes/collection/ItemDetailPopupLayer.h"
#include "game/scenes/flow/DungeonSelectScene.h"
#include "game/scenes/flow/FlowMarks.h"
#include "game/scenes/flow/PrepareScene.h"
#include "game/scenes/flow/RareStageLayer.h"
#include "game/stage/actors/CompleteBox.h"

namespace {

constexpr const char* kTag = "result";
constexpr const char* kShareFile = "fennaru_dungeon_screenshot.jpg";
constexpr engine::Color4B kVeilColour{0, 16, 0, 180};
constexpr int kBackgroundTag = 100;
constexpr int kPopupZ = 10;
// Counts among the scene's children, where this screen sits at 1, whereas kPopupZ counts among the
// children of this layer.
constexpr int kOfferZ = 100;
constexpr float kClearScale = 1.5f;
constexpr float kClearSeconds = 0.2f;

/// The draw that offers the rare stage must exceed this, by the player's world.
unsigned rareThreshold(int world) {
    // The roll runs from 0 to 99 and must be greater than the result. World 1 therefore wins only
    // with 99 (1 in 100), world 2 with 86 to 99 (14 in 100) and other worlds with 76 to 99 (24 in
    // 100).
    switch (world) {
    case 1:
        return 98;
    case 2:
        return 85;
    default:
        return 75;
    }
}

// A picture that failed to load counts as zero high, so the layout below it closes up and needs no
// branch of its own.
float heightOf(const engine::Node* node) {
    return node ? node->getContentSize().height : 0.0f;
}

engine::Button* makeNineSliceButton(const char* picture, engine::Size size) {
    engine::Button* button = engine::Button::create(picture);
    // Nine-slice mode stretches the middle of the picture and keeps its corners, so one picture
    // serves buttons of different sizes.
    button->setScale9Enabled(true);
    button->setContentSize(size);
    return button;
}

std::string analyticsLabel(int id, const std::string& nameJp) {
    return engine::formatString("%d: %s", id, nameJp.c_str());
}

CollectionType collectionTypeOf(int rowType) {
    switch (rowType) {
    case RewordListData::Skill:
        return CollectionType::SkillLeft;
    case RewordListData::Protector:
        return CollectionType::Protector;
    case RewordListData::Ooparts:
        return CollectionType::Ooparts;
    // Arts rows land here. Money would too, but tableCellTouched() returns before asking for a
    // money row.
    default:
        return CollectionType::Arts;
    }
}

} // namespace

// ---- creation ----------------------------------------------------------------------------------

engine::Scene* ResultScene::createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                        std::vector<InventoryArtsData> arts,
                                        std::vector<InventoryProtectorData> protectors,
                                        std::vector<MoneyData> money,
                                        std::vector<InventoryOopartsData> ooparts, bool flag) {
    engine::Scene* scene = engine::Scene::create();
    ResultScene* layer = create();
    if (!layer) {
        ENGINE_LOG_ERROR(kTag, "the result screen could not be made: an empty screen opens");
        // The caller still gets a scene it can run, only without a layer in it, and no offer is
        // rolled.
        return scene;
    }
    {
        // One connection per file for the master reads of every row.
        SqlConnectionScope connections;
        // Must come before the moves below: setup() reads the vectors by reference, and std::move
        // leaves them without their contents.
        layer->setup(rateBefore, rateAfter, skillIds, arts, protectors, money, ooparts);
    }
    layer->values_ = RunResultValues{
        rateBefore,       rateAfter,         std::move(skillIds), std::move(arts), std::move(protectors),
        std::move(money), std::move(ooparts)};
    layer->showInterstitial_ = flag; // the stage's ad flag: kept, not acted on
    // Level 1 leaves room at 0 for the sparks of showClearEffect() and above for the offer at
    // kOfferZ.
    scene->addChild(layer, 1);
    // Rolled after setup(), because a shown offer replaces the current stage info. Rolled earlier,
    // the title, stage name and share text would describe the offered stage instead of the
    // finished one.
    rollRareStage(scene, GameApplication::getInstance()->getCurrentChallengeStageInfo());
    return scene;
}

engine::Scene* ResultScene::createScene(float rateBefore, float rateAfter, std::vector<int> skillIds,
                                        std::vector<InventoryArtsData> arts,
                                        std::vector<InventoryProtectorData> protectors,
                                        std::vector<MoneyData> money,
                                        std::vector<InventoryOopartsData> ooparts) {
    return createScene(rateBefore, rateAfter, std::move(skillIds), std::move(arts), std::move(protectors),
                       std::move(money), std::move(ooparts), false);
}

ResultScene* ResultScene::create() {
    auto* layer = new ResultScene();
    return engine::finishCreate(layer, layer->init());
}

bool ResultScene::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kVeilColour, win.width, win.height)) {
        return false;
    }
    // Sent only once the layer is made, so a failed creation is not counted as a screen view.
    GoogleAnalytics::sendScreen(ANALYTICS_SCREEN_RESULT);
    return true;
}

void ResultScene::rollRareStage(engine::Scene* scene, const ChallengeStageInfo& challenge) {
    // Two gates before the dice: at least one world cleared, and the stage just finished belongs
    // to the same dungeon the offer comes from.
    if (StageClearController::getClearWorldCount() < 1 ||
        challenge.dungeonId != RareStageLayer::kRareDungeon) {
        return;
    }
    const unsigned threshold = rareThreshold(UserDataController::getWorld());
    const unsigned roll = RandomSource::next() % 100u;
    // Equality loses as well: in world 2 a roll of 85 gives no offer and 86 does.
    if (roll <= threshold) {
        return;
    }
    RareStageLayer* offer = RareStageLayer::create();
    if (!offer) {
        return;
    }
    // The offer joins the scene before show(), so the tree already owns it and removeFromParent()
    // is enough to drop it on failure.
    scene->addChild(offer, kOfferZ);
    if (!offer->show()) {
        // Without its stage row the offer would be an empty veil over a screen that still works.
        offer->removeFromParent();
    }
}

// ---- building ----------------------------------------------------------------------------------

void ResultScene::setup(float, float rateAfter, const std::vector<int>& skillIds,
                        const std::vector<InventoryArtsData>& arts,
                        const std::vector<InventoryProtectorData>& protectors,
                        const std::vector<MoneyData>& money,
                        const std::vector<InventoryOopartsData>& ooparts) {
    const engine::Size win = UiSupport::winSize();
    const float f = UiSupport::layoutFactor();
    GameApplication* app = GameApplication::getInstance();
    const ChallengeStageInfo challenge = app->getCurrentChallengeStageInfo();

    // Boss picture, as the capture prepared it.
    if (engine::Sprite* boss = app->getScreenshot()) {
        // Attached before the application is told to let go, so the tree already holds the sprite
        // by then.
        addChild(boss, 0);
        app->removeScreenshot();
    }
    buildRewordList(skillIds, arts, protectors, money, ooparts);
    // Taken before the placeholder is added, since the list is not empty afterwards; the flag
    // later switches off touches on the table. It is also true when every finding was left out for
    // lack of a master row.
    const bool nothingFound = rewordList.empty();
    if (nothingFound) {
        RewordListData none;
        // Only the name is filled in. The empty iconFile is what makes tableCellAtIndex() draw
        // this row as one centred line of text.
        none.name = LocalizedString("RESULT_NO_GETTER");
        rewordList.push_back(none);
    }

    // Names of the stage and the clear line.
    float titleY = win.height - 50.0f * f;
    if (auto* title = engine::Label::createWithTTF(challenge.dungeonName, UiSupport::kFont, 38.0f * f)) {
        title->setName("dungeonNameLabel");
        title->setPosition(win.width / 2.0f, titleY);
        addChild(title);
    }
    // From here the layout runs downwards, each position derived from the one above: stage name,
    // clear line, frame, table. Moving one shifts those after it.
    float stageTop = titleY - 30.0f * f;
    const std::string stageText =
        TZStringUtils::getStageTitleName(challenge.dungeonId, challenge.stageId, challenge.stageName);
    if (auto* stage = engine::Label::createWithTTF(stageText, UiSupport::kFont, 34.0f * f)) {
        stage->setName("stageNameLabel");
        stage->setAnchorPoint({0.5f, 1.0f});
        stage->setPosition(win.width / 2.0f, stageTop);
        addChild(stage);
    }
    clearLine = engine::Sprite::create("clear_line.png");
    const float lineHeight = heightOf(clearLine);
    const float lineY = stageTop - 20.0f * f - lineHeight / 2.0f;
    if (clearLine) {
        UiSupport::useNearestFilter(clearLine);
        clearLine->setPosition(win.width / 2.0f, lineY);
        // Starts with no width but at its final height, so the line opens sideways within
        // kClearSeconds. The callback follows in the same sequence, so without this sprite neither
        // the clear picture nor the sparks appear.
        clearLine->setScale(0.0f, kClearScale);
        clearLine->runAction(
            engine::Sequence::create({engine::ScaleTo::create(kClearSeconds, kClearScale),
                                      engine::CallFunc::create([this] { showClearEffect(); })}));
        addChild(clearLine);
    }

    // The frame and the reward table inside it.
    const engine::Size frameSize{win.width - 20.0f * f, win.height / 2.0f};
    // The middle of the frame's top edge. The table and the gauge are placed from this point, so
    // they keep their places even when the frame picture is missing.
    const engine::Vec2 frameAnchor{win.width / 2.0f, lineY - lineHeight / 2.0f - 10.0f * f};
    if (auto* frame = engine::Scale9Sprite::create("window_blank_frame.png")) {
        frame->setContentSize(frameSize);
        frame->setAnchorPoint({0.5f, 1.0f});
        frame->setPosition(frameAnchor);
        addChild(frame);
    }
    // Whole pixels, cut and not rounded: a factor of 1.13 gives 135.6 and so 135. It must be set
    // before the table exists, because the table asks this object for its cell sizes.
    rowHeight = static_cast<int>(120.0f * f);
    // The table sits inside the frame with 40 units free at each side and a tenth of the height
    // above and below. With a factor of 1 on a 640 x 960 screen the frame is 620 x 480, the table
    // 540 x 384, and the table's left edge lies at 320 - 310 + 40 = 50.
    const engine::Size tableSize{frameSize.width - 80.0f * f, frameSize.height * 4.0f / 5.0f};
    const engine::Vec2 tableCorner{frameAnchor.x - frameSize.width / 2.0f + 40.0f * f,
                                   frameAnchor.y - frameSize.height + frameSize.height / 10.0f};
    tableView = engine::TableView::create(this, tableSize);
    tableView->setName("rewardTable");
    tableView->setDirection(engine::ScrollView::Direction::VERTICAL);
    tableView->setDelegate(this);
    tableView->setPosition(tableCorner);
    // The placeholder row has no detail to open, so the table takes no touches then.
    tableView->setTouchEnabled(!nothingFound);
    addChild(tableView);
    // Has to follow buildRewordList() and the row height, as the table reads the row count and
    // cells from them.
    tableView->reloadData();

    // The box completion gauge, from the rate after the run.
    completeBox = CompleteBox::create(CompleteBoxType(2));
    if (completeBox) {
        const engine::Size gauge = completeBox->getNodeSize();
        completeBox->setPosition(tableCorner.x + gauge.width / 2.0f, frameAnchor.y - gauge.height / 2.0f);
        // Only the rate after the run is used; the rate before it arrives as an unnamed parameter.
        completeBox->updateCompRate(rateAfter);
        addChild(completeBox);
    }

    // RETRY, NEXT and share.
    const engine::Size buttonSize{0.4f * win.width, 0.1f * win.height};
    // Measured in button heights: on a 960 high screen a button is 96 high and its y is 165.6.
    const float buttonY = 1.725f * buttonSize.height;
    engine::Button* retry = makeNineSliceButton("common_button.png", buttonSize);
    retry->setName("retryButton");
    retry->setPosition(win.width / 4.0f, buttonY);
    retry->setTitleFontName(UiSupport::kFont);
    retry->setTitleFontSize(32.0f * f);
    retry->setTitleText(LocalizedString("BUTTON_RETRY"));
    UiSupport::onRelease(retry, [this] { onRetryTouched(); });
    addChild(retry);
    engine::Button* next = makeNineSliceButton("common_button.png", buttonSize);
    next->setName("nextButton");
    next->setPosition(3.0f * win.width / 4.0f, buttonY);
    next->setTitleFontName(UiSupport::kFont);
    next->setTitleFontSize(32.0f * f);
    next->setTitleText(LocalizedString("BUTTON_NEXT"));
    UiSupport::onRelease(next, [this] { onNextTouched(); });
    addChild(next);

    const float side = 0.0923f * win.height;
    engine::Button* share = makeNineSliceButton("btn_twitter.png", {side, side});
    share->setName("shareButton");
    share->setAnchorPoint({0.0f, 0.0f});
    // With the anchor in the lower left corner the button stands on the height of the clear line
    // and leaves 0.35 of its side free at the right.
    share->setPosition(win.width - 1.35f * side, lineY);
    // Captures copies instead of this or the current stage info, so the share names the finished
    // stage even after an offer has made another one current.
    UiSupport::onRelease(share, [challenge, rateAfter] { onTweetTouched(challenge, rateAfter); });
    addChild(share);
    if (engine::Sprite* icon = engine::Sprite::create("icon_twitter.png")) {
        UiSupport::useNearestFilter(icon);
        icon->setScale(1.125f);
        // In the button's own coordinates, so half a side each way is its centre, and the icon
        // moves along with the button.
        icon->setPosition(side / 2.0f, side / 2.0f);
        share->addChild(icon, 1);
    }
}

void ResultScene::buildRewordList(const std::vector<int>& skillIds,
                                  const std::vector<InventoryArtsData>& arts,
                                  const std::vector<InventoryProtectorData>& protectors,
                                  const std::vector<MoneyData>& money,
                                  const std::vector<InventoryOopartsData>& ooparts) {
    // An id the catalogue lacks comes back as a default record with no picture: leave its row out.
    auto missing = [](const char* kind, int id, const std::string& fileName) {
        if (fileName.empty()) {
            ENGINE_LOG_WARN(kTag, "found %s %d has no master row: its reward row is left out", kind, id);
            return true;
        }
        return false;
    };
    // The order of these loops is the order of the table: skills, weapons, armour, money, relics.
    // Rows are appended and the list is not emptied first, so a second run would double them.
    for (int id : skillIds) {
        const SkillData skill = SkillController::getSkill(id);
        if (missing("skill", id, skill.fileName)) {
            continue;
        }
        // Skills arrive as bare ids without a new flag. Each one is therefore marked new and
        // reported, whereas weapons and armour are reported only when isNew is set.
        rewordList.push_back({id, RewordListData::Skill, skill.fileName, skill.name, 0.8f, true});
        GoogleAnalytics::sendEvent(ANALYTICS_CATEGORY_ITEM_GET, analyticsLabel(id, skill.nameJp).c_str(),
                                   ANALYTICS_BUTTON_LABEL_TEXT, ANALYTICS_ITEM_ACTION_SKILL);
    }
    for (const InventoryArtsData& found : arts) {
        const ArtsData item = ArtsController::getArts(found.artsId);
        if (missing("weapon", found.artsId, item.fileName)) {
            continue;
        }
        // The title joins the name with the plus value of this particular find, which is why two
        // finds of one weapon may read differently.
        rewordList.push_back({found.artsId, RewordListData::Arts, item.fileName,
                              TZStringUtils::getItemTitle(item.name, found.plus), 1.5f, found.isNew});
        if (found.isNew) {
            GoogleAnalytics::sendEvent(ANALYTICS_CATEGORY_ITEM_GET,
                                       analyticsLabel(found.artsId, item.nameJp).c_str(),
                                       ANALYTICS_BUTTON_LABEL_TEXT, ANALYTICS_ITEM_ACTION_WEAPON);
        }
    }
    for (const InventoryProtectorData& found : protectors) {
        const ProtectorData item = ProtectorController::getProtector(found.protectorId);
        if (missing("armour", found.protectorId, item.fileName)) {
            continue;
        }
        rewordList.push_back({found.protectorId, RewordListData::Protector, item.fileName,
                              TZStringUtils::getItemTitle(item.name, found.plus), 2.5f, found.isNew});
        if (found.isNew) {
            GoogleAnalytics::sendEvent(ANALYTICS_CATEGORY_ITEM_GET,
                                       analyticsLabel(found.protectorId, item.nameJp).c_str(),
                                       ANALYTICS_BUTTON_LABEL_TEXT, ANALYTICS_ITEM_ACTION_ARMOUR);
        }
    }
    for (const MoneyData& found : money) {
        // Money has no catalogue entry, so the id is 0 and the picture is fixed. Amounts are not
        // added up: finds of 50 and 70 give two rows.
        rewordList.push_back({0, RewordListData::Money, "money.png", engine::formatString("%d", found.money),
                              1.5f, found.isNew});
    }
    for (const InventoryOopartsData& found : ooparts) {
        const OopartsData item = OopartsController::getOoparts(found.oopartsId);
        if (missing("relic", found.oopartsId, item.fileName)) {
            continue;
        }
        // Relics send no analytics event, and their names carry no plus value.
        rewordList.push_back({item.id, RewordListData::Ooparts, item.fileName, item.name, 0.8f, found.isNew});
    }
}

void ResultScene::showClearEffect() {
    // The position of the line is needed below, for the picture as well as for the sparks.
    if (!clearLine) {
        return;
    }
    if (engine::Sprite* clear = engine::Sprite::create("clear.png")) {
        UiSupport::useNearestFilter(clear);
        clear->setPosition(clearLine->getPosition());
        clear->setScale(kClearScale);
        addChild(clear);
    }
    engine::Node* scene = getParent();
    engine::ParticleSystem* particles = engine::ParticleSystem::create("effect_result.plist");
    // The sparks go into the parent and not into this layer, so they need one. By now the clear
    // picture is already added, and it stays even if the particle file is missing.
    if (!scene || !particles) {
        return;
    }
    // Below this translucent layer, so the sparks show through it.
    engine::Layer* under = engine::Layer::create();
    particles->setPosition(clearLine->getPosition());
    under->addChild(particles);
    // Level 0 is below this screen's level 1 in the same scene. As a child of this layer the
    // sparks would be drawn over its veil.
    scene->addChild(under, 0);
}

// ---- reward table ------------------------------------------------------------------------------

engine::Size ResultScene::tableCellSizeForIndex(engine::TableView* table, int) {
    // The index plays no part: rows are equally high, so both size methods give the same answer.
    return cellSizeForTable(table);
}

engine::Size ResultScene::cellSizeForTable(engine::TableView* table) {
    return {table ? table->getContentSize().width : 0.0f, static_cast<float>(rowHeight)};
}

int ResultScene::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<int>(rewordList.size());
}

engine::TableViewCell* ResultScene::tableCellAtIndex(engine::TableView* table, int idx) {
    auto* cell = engine::TableViewCell::create();
    if (idx < 0 || idx >= static_cast<int>(rewordList.size())) {
        // A bad index yields an empty cell and not null, so the table gets an object in either
        // case.
        return cell;
    }
    const RewordListData row = rewordList[static_cast<size_t>(idx)];
    const float f = UiSupport::layoutFactor();
    const float h = static_cast<float>(rowHeight);
    const float width = cellSizeForTable(table).width;

    // Even rows get 50 and odd rows 60, which tells neighbouring rows apart.
    const uint8_t shade = idx % 2 == 1 ? 60 : 50;
    auto* background = engine::LayerColor::create(engine::Color4B(shade, shade, shade, 200), width, h);
    background->setTag(kBackgroundTag);
    background->setPosition(0.0f, 0.0f);
    cell->addChild(background);

    // Only the placeholder comes this way: buildRewordList() drops finds without a picture, and
    // money has a fixed one.
    if (row.iconFile.empty()) {
        if (auto* name = engine::Label::createWithTTF(row.name, UiSupport::kFont, 32.0f * f)) {
            name->setPosition(width / 2.0f, h / 2.0f);
            cell->addChild(name);
        }
        return cell;
    }
    // Lower left origin of the picture area. With h = 120 it is (12, 6), and the grey square drawn
    // from it covers 24 to 108 across and 18 to 102 up, so its centre is (66, 60).
    const engine::Vec2 square{0.1f * h, 0.05f * h};
    auto* draw = engine::DrawNode::create();
    draw->setAnchorPoint({0.0f, 0.0f});
    draw->setPosition(square);
    draw->drawPolygon(
        std::vector<engine::Vec2>{
            {0.1f * h, 0.1f * h}, {0.1f * h, 0.8f * h}, {0.8f * h, 0.8f * h}, {0.8f * h, 0.1f * h}},
        engine::Color4F::grey(), 0.0f, engine::Color4F::grey());
    cell->addChild(draw);

    if (engine::Sprite* icon = engine::Sprite::create(row.iconFile)) {
        UiSupport::useNearestFilter(icon);
        const engine::Size size = icon->getContentSize();
        // The offset grows with the unscaled picture size. With h = 120 a 32 pixel picture lands
        // at 12 + 1.5 * 32 + 6 = 66, the middle of the square; a money picture reaches the same
        // point at 16 pixels, since 3 * 16 is also 48. A picture of another size would sit off
        // centre.
        const float k = row.type == RewordListData::Money ? 3.0f : 1.5f;
        // Multiplies the scale chosen for the kind of find: armour with 2.5 is drawn at 3.75,
        // skills and relics with 0.8 at 1.2.
        icon->setScale(row.iconScale * 1.5f);
        icon->setPosition(square.x + k * size.width + 0.05f * h, square.y + k * size.height + 0.05f * h);
        cell->addChild(icon);
    }
    if (row.isNew) {
        if (engine::Label* mark =
                FlowMarks::createNewMark(row.type == RewordListData::Ooparts ? "Ticket Get!" : "new")) {
            const engine::Size size = mark->getContentSize();
            mark->setName("newMark");
            // Half the mark's width is added so that its left edge lines up with the picture area,
            // whatever the length of the text.
            mark->setPosition(square.x + size.width / 2.0f, square.y + h - 2.0f * size.height / 3.0f);
            cell->addChild(mark);
        }
    }
    if (auto* name = engine::Label::createWithTTF(row.name, UiSupport::kFont, 36.0f * f)) {
        name->setName("nameLabel");
        name->setAnchorPoint({0.0f, 0.5f});
        // Anchored at its left edge, so names of any length start in one column: with h = 120 and
        // a factor of 1 that is 12 + 120 + 30 = 162.
        name->setPosition(square.x + h + 30.0f * f, h / 2.0f);
        cell->addChild(name);
    }
    return cell;
}

void ResultScene::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // A missing cell becomes -1 and fails the same range test as an index outside the list.
    const int idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || idx >= static_cast<int>(rewordList.size())) {
        return;
    }
    const RewordListData row = rewordList[static_cast<size_t>(idx)];
    // Leaves before the click sound, so a money row does not react at all.
    if (row.type == RewordListData::Money) {
        return;
    }
    UiSupport::playEffect("click.mp3");
    ItemCollectionData record;
    // Only the id is filled in. Ids of different kinds may coincide, so the collection type passed
    // along with the record is needed to tell them apart.
    record.id = row.id;
    if (ItemDetailPopupLayer* popup = ItemDetailPopupLayer::create()) {
        popup->showPopup(collectionTypeOf(row.type), record, 0, true, false);
        addChild(popup, kPopupZ);
    }
}

// ---- buttons -----------------------------------------------------------------------------------

void ResultScene::onNextTouched() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    UiSupport::playEffect("click.mp3");
    // Replacing the scene drops this one, so nothing that uses this layer should follow.
    engine::Director::getInstance()->replaceScene(DungeonSelectScene::createScene());
}

void ResultScene::onRetryTouched() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    UiSupport::playEffect("click.mp3");
    // No stage is handed over here, and the current stage info is left as it stands.
    engine::Director::getInstance()->replaceScene(PrepareScene::createScene());
}

int ResultScene::ratePercent(float rate) {
    // Single precision: 0.7f * 100.0f is 70, where a double product truncates to 69.
    const float percent = rate * 100.0f;
    // The cast cuts and does not round, so 0.999 shows as 99 and only a full rate reaches 100. The
    // product has to be stored as a float first: 0.7f is slightly below 0.7, and it is the
    // rounding to single precision that lifts it to 70.
    return static_cast<int>(percent);
}

std::string ResultScene::resultShareText(int dungeonId, int stageId, float rateAfter) {
    const DeploymentSettings& settings = HostServices::getInstance()->settings();
    // The order of the values is dungeon, stage, percentage, and the localized template has to
    // match it in each language.
    const std::string message = engine::TemplateFiller::fill(LocalizedString("SOCIALSHARE_RESULT_MESSAGE"),
                                                             {dungeonId, stageId, ratePercent(rateAfter)});
    // One iOS link in every language: the Japan storefront's.
    return message + "\niOS:" + settings.shareLinkIosJapan + "\nAndroid:" + settings.shareLinkAndroid;
}

void ResultScene::onTweetTouched(const ChallengeStageInfo& challenge, float rateAfter) {
    UiSupport::playEffect("click.mp3");
    const int dungeonId = challenge.dungeonId;
    const int stageId = challenge.stageId;
    // The completion carries its values: the screen may be gone by then.
    engine::ScreenCapture::captureToFile(kShareFile,
                                         [dungeonId, stageId, rateAfter](bool ok, const std::string& path) {
                                             // A static method, so the completion needs no screen
                                             // object, only the path and the three copied values.
                                             postResultTweet(ok, path, dungeonId, stageId, rateAfter);
                                         });
    // Counts the touch and not a finished share: it is sent without regard to how the capture
    // turns out.
    GoogleAnalytics::sendEvent(ANALYTICS_CATEGORY_BUTTON, "", ANALYTICS_BUTTON_LABEL_SHARE_RESULT);
}

void ResultScene::postResultTweet(bool succeeded, const std::string& path, int dungeonId, int stageId,
                                  float rateAfter) {
    // Ends before the text is built, so a result is not posted without its picture.
    if (!succeeded) {
        ENGINE_LOG_WARN(kTag, "the result capture failed: nothing is shared");
        return;
    }
    const std::string text = resultShareText(dungeonId, stageId, rateAfter);
    // Both pointers belong to strings that live only as long as this call, so they must not be
    // kept beyond it.
    SocialShare::postWithImage(text.c_str(), path.c_str());
}
