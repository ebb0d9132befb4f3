// Feeds TMX text to the map reader, then builds and draws the map node of whatever loads.
#include "engine/core/AutoreleasePool.h"
#include "engine/render/NullRenderer.h"
#include "engine/tilemap/TileMapNode.h"
#include "engine/tilemap/TmxReader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const engine::TmxMapData> map = engine::TmxReader::parse(text, "/nowhere/fuzz.tmx");
    if (!map) {
        return 0;
    }
    engine::TileMapNode* node = engine::TileMapNode::createWithData(map);
    if (node) {
        node->retain();
        engine::NullRenderer renderer;
        node->visit(renderer, engine::AffineTransform::identity());
        node->release();
    }
    engine::AutoreleasePool::instance().drain(); // as the end of a frame would
    return 0;
}
