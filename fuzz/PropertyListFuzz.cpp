// Feeds XML to the property list reader the sheets and particle files share, reads every value back
// and hands the text to the sheet reader.
#include "engine/core/AutoreleasePool.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteFrameCache.h"

#include <cstdint>
#include <string>

namespace {

void readBack(const engine::PlistValue& value) {
    std::string text = value.asString("-");
    (void)value.asNumber(0.0);
    (void)value.asBool(false);
    engine::Vec2 point;
    engine::Size size;
    engine::Rect rect;
    engine::PropertyList::parsePoint(text, point);
    engine::PropertyList::parseSize(text, size);
    engine::PropertyList::parseRect(text, rect);
    for (const auto& [key, entry] : value.dict) {
        (void)value.find(key);
        readBack(entry);
    }
    for (const engine::PlistValue& item : value.array) {
        readBack(item);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string xml(reinterpret_cast<const char*>(data), size);
    engine::PlistValue root;
    std::string error;
    if (engine::PropertyList::parse(xml, root, error)) {
        readBack(root);
    }
    engine::SpriteFrameCache* sheets = engine::SpriteFrameCache::getInstance();
    sheets->addSpriteFramesWithContents(xml, "fuzz.plist", nullptr, "");
    sheets->removeAllSpriteFrames();
    engine::AutoreleasePool::instance().drain(); // as the end of a frame would
    return 0;
}
