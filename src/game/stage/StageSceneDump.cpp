// The running stage in the runner's dump (test tooling).
#include "engine/core/Director.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Scene.h"
#include "game/stage/StageScene.h"
#include "game/stage/actors/BoxObject.h"
#include "game/stage/actors/Bullet.h"
#include "game/stage/actors/MonsterObject.h"
#include "game/stage/actors/PlayerObject.h"

namespace {

// Writes the state of the running stage as one JSON object, or null when no stage is running.
// writeDump finds the stage through getRunning, writes the plain fields itself and leaves the
// lists and the heroine to the helpers. The write helpers put their own key before the value, so
// they must be called inside an open object. Each array or object is closed by the function that
// opened it.
void writeIds(engine::JsonWriter& writer, const char* key, const std::vector<int>& ids) {
    writer.key(key);
    writer.beginArray();
    for (int id : ids) {
        writer.value(id);
    }
    writer.endArray();
}

// Counts the bullets in state 0 that still hang in the node tree. Of three bullets, one in state 1
// and one without a parent, the answer is 1.
template <class T> int flyingCount(const std::vector<engine::RefPtr<T>>& bullets) {
    int count = 0;
    for (const auto& bullet : bullets) {
        // The conditional takes the whole && expression as its test, so a bullet adds 1 only when
        // both parts hold.
        count += bullet->getState() == 0 && bullet->getParent() ? 1 : 0;
    }
    return count;
}

// The keys differ from the names in the code: arts are "weapons", protectors "armour", money
// "gold" and ooparts "relics". Whatever reads the dump depends on these words. Skills are bare
// ids, with neither plus nor isNew.
void writeFound(engine::JsonWriter& writer, const StageScene& stage) {
    writer.key("found");
    writer.beginObject();
    writeIds(writer, "skills", stage.getFoundSkillIds());
    writer.key("weapons");
    writer.beginArray();
    for (const InventoryArtsData& arts : stage.getFoundArts()) {
        writer.beginObject();
        writer.field("id", arts.artsId);
        writer.field("plus", arts.plus);
        writer.field("isNew", arts.isNew);
        writer.endObject();
    }
    writer.endArray();
    writer.key("armour");
    writer.beginArray();
    for (const InventoryProtectorData& protector : stage.getFoundProtectors()) {
        writer.beginObject();
        writer.field("id", protector.protectorId);
        writer.field("plus", protector.plus);
        writer.field("isNew", protector.isNew);
        writer.endObject();
    }
    writer.endArray();
    writer.key("gold");
    writer.beginArray();
    for (const MoneyData& money : stage.getFoundMoney()) {
        writer.beginObject();
        writer.field("amount", money.money);
        writer.field("isNew", money.isNew);
        writer.endObject();
    }
    writer.endArray();
    writer.key("relics");
    writer.beginArray();
    for (const InventoryOopartsData& ooparts : stage.getFoundOoparts()) {
        writer.beginObject();
        writer.field("id", ooparts.oopartsId);
        writer.field("isNew", ooparts.isNew);
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
}

void writeHeroine(engine::JsonWriter& writer, PlayerObject* player) {
    writer.key("heroine");
    // The key is already written, so a null must follow it; a key without a value would break the
    // JSON.
    if (!player) {
        writer.nullValue();
        return;
    }
    writer.beginObject();
    // The enum goes out as its number, so reordering PlayerStatus changes the meaning of a dump.
    writer.field("status", static_cast<int>(player->getStatus()));
    writer.field("x", player->getPositionX());
    writer.field("y", player->getPositionY());
    writer.field("facingLeft", player->getFlippedX());
    writer.field("hp", player->getHp());
    writer.field("maxHp", player->getMaxHp());
    writer.field("level", player->getLevel());
    writer.field("exp", player->getCurrentExp());
    writer.field("nextExp", player->getNextExp());
    writer.field("stageMoney", player->getStageMoney());
    writer.field("keys", player->getDoorKeyCount());
    writer.field("isWater", player->getIsWater());
    writer.field("isStop", player->getIsStop());
    // This is -1 while she stands on no warp, as warpJudge leaves it.
    writer.field("warpIndex", player->getWarpIndex());
    writer.endObject();
}

void writeMonsters(engine::JsonWriter& writer, const StageScene& stage) {
    writer.key("monsters");
    writer.beginArray();
    for (const auto& monster : stage.getMonsters()) {
        writer.beginObject();
        writer.field("id", monster->getMonsterId());
        // The position comes from movePos, the value the monster's movement works on, and not from
        // the node's own position.
        writer.field("x", monster->movePos.x);
        writer.field("y", monster->movePos.y);
        writer.field("hp", monster->getCurrentHp());
        writer.field("dead", monster->isDead());
        writer.field("attackState", static_cast<int>(monster->getAttackState()));
        writer.endObject();
    }
    writer.endArray();
}

void writeBoxes(engine::JsonWriter& writer, const StageScene& stage) {
    writer.key("boxes");
    writer.beginArray();
    for (const auto& box : stage.getBoxes()) {
        writer.beginObject();
        writer.field("boxId", box->getBoxId());
        writer.field("kind", box->getKind());
        // Taken from the box object itself, apart from the id lists openedBoxIds and newBoxIds.
        writer.field("opened", box->getIsOpened());
        writer.endObject();
    }
    writer.endArray();
}

} // namespace

// Looks only at the direct children of the running scene and returns the first stage among them. A
// null answer covers a missing director, a missing scene and a scene without a stage. The caller
// does not own the pointer.
StageScene* StageScene::getRunning() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* stage = dynamic_cast<StageScene*>(child)) {
            return stage;
        }
    }
    return nullptr;
}

void StageScene::writeDump(engine::JsonWriter& writer) {
    StageScene* stage = getRunning();
    if (!stage) {
        writer.nullValue();
        return;
    }
    // Needs no null check, because getRunning found the stage through this same director.
    engine::Director* director = engine::Director::getInstance();
    writer.beginObject();
    writer.field("mapFile", stage->mapFile_);
    writer.field("playState", stage->playState_);
    writer.field("talkPhase", stage->talkPhase_);
    writer.field("elapsedPlayTime", stage->elapsedPlayTime_);
    writer.field("touching", stage->touching_);
    writer.field("waterMap", stage->waterMap_);
    writer.field("enginePaused", director->isPaused());
    writer.field("maxBoxCount", stage->maxBoxCount_);
    // The sizes of this list and the next together give the completion rate, so both are needed to
    // check it.
    writeIds(writer, "openedBoxIds", stage->openedBoxIds_);
    writeIds(writer, "newBoxIds", stage->newBoxIds_);
    writeFound(writer, *stage);
    writeIds(writer, "metMonsterIds", stage->metMonsterIds_);
    // An index into the stage's monster list, not a monster id like those in metMonsterIds.
    writer.field("battleMonsterIndex", stage->battleMonsterIndex_);
    writeHeroine(writer, stage->player_);
    writeMonsters(writer, *stage);
    writer.field("flyingHeroineShots", flyingCount(stage->playerBullets_));
    writer.field("flyingMonsterShots", flyingCount(stage->monsterBullets_));
    writeBoxes(writer, *stage);
    writer.endObject();
}
