/*
 * Builds a node tree from loaded map data, one child per layer record in file order, and finds
 * those children again by name. Both factories end in createWithData, so loaded and shared maps
 * get identical trees.
 */
#include "engine/tilemap/TileMapNode.h"

#include "engine/core/Director.h"
#include "engine/tilemap/TmxReader.h"

namespace engine {

TileMapNode::TileMapNode() = default;
TileMapNode::~TileMapNode() = default;

TileMapNode* TileMapNode::create(const std::string& tmxFile) {
    return createWithData(TmxReader::load(tmxFile, Director::getInstance()->getContentScaleFactor()));
}

TileMapNode* TileMapNode::createWithData(std::shared_ptr<const TmxMapData> map) {
    if (!map) {
        return nullptr;
    }
    auto* node = new TileMapNode();
    if (!finishCreate(node, node->init())) {
        return nullptr;
    }
    // The parameter is empty after this move, so the code below reads the map through the node.
    node->map_ = std::move(map);
    node->setContentSize(node->map_->sizeInPoints());
    int z = 0;
    for (const TmxLayerData& layer : node->map_->layers()) {
        node->addChild(TileLayerNode::create(node->map_, &layer), z++);
    }
    return node;
}

TileLayerNode* TileMapNode::getLayer(const std::string& name) const {
    // Children are in draw order, which a changed z alters: look up by file order instead.
    const TmxLayerData* layer = map_->getLayer(name);
    if (!layer) {
        return nullptr;
    }
    for (Node* child : getChildren()) {
        auto* layerNode = dynamic_cast<TileLayerNode*>(child);
        // Matching by record address, not name, keeps duplicate layer names tied to the first
        // record.
        if (layerNode && &layerNode->getLayerData() == layer) {
            return layerNode;
        }
    }
    return nullptr;
}

} // namespace engine
