/*
 * Registers named writers that put the application's state into the dump. Registration only stores
 * the functions; each reads the live values when it is called, so the sections can be added before
 * the application or the director exists. Fallback values stand in until then.
 */
#include "game/app/AppDumpSection.h"

#include "engine/core/Director.h"
#include "engine/core/DumpSections.h"
#include "engine/core/FileUtils.h"
#include "engine/core/JsonWriter.h"
#include "game/app/GameApplication.h"
#include "game/stage/StageScene.h"

namespace {

/// The application's state, or the accessors' defaults before there is an application.
GameApplication* app() {
    return GameApplication::getInstance();
}

void writeStage(engine::JsonWriter& writer) {
    // Without an application a default stage is written, with ids 0 and empty names, so the object
    // has the same fields either way.
    ChallengeStageInfo stage = app() ? app()->getCurrentChallengeStageInfo() : ChallengeStageInfo();
    writer.beginObject();
    writer.field("worldId", stage.worldId);
    writer.field("dungeonId", stage.dungeonId);
    writer.field("dungeonName", stage.dungeonName);
    writer.field("stageId", stage.stageId);
    writer.field("stageName", stage.stageName);
    writer.endObject();
}

void writeSearchPaths(engine::JsonWriter& writer) {
    writer.beginArray();
    for (const std::string& path : engine::FileUtils::getInstance()->searchPaths()) {
        writer.value(path);
    }
    writer.endArray();
}

} // namespace

void AppDumpSection::registerSection() {
    using engine::DumpSections;
    using engine::JsonWriter;
    DumpSections::add("posAdjust", [](JsonWriter& w) { w.value(app() ? app()->getPosAdjust() : 1.0f); });
    DumpSections::add("contentScaleFactor", [](JsonWriter& w) {
        // Asks for an existing director only, so that writing a dump does not create one as a side
        // effect.
        engine::Director* director = engine::Director::getInstanceIfExists();
        w.value(director ? director->getContentScaleFactor() : 1.0f);
    });
    DumpSections::add("isJapanese", [](JsonWriter& w) { w.value(app() ? app()->getIsJapanese() : false); });
    // Written as a number, unlike the true or false of isJapanese, with 1 as the fallback.
    DumpSections::add("isMusic", [](JsonWriter& w) { w.value(app() ? app()->getIsMusic() : 1.0f); });
    DumpSections::add("currentChallengeStageInfo", writeStage);
    DumpSections::add("searchPaths", writeSearchPaths);
    DumpSections::add("stage", [](JsonWriter& w) { StageScene::writeDump(w); });
}
