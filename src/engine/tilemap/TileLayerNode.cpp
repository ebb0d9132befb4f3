#include "engine/tilemap/TileLayerNode.h"

#include "engine/core/Renderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Texture coordinates of the display corners top-left, top-right, bottom-left, bottom-right of a
/// tile. The file's convention: swap the axes (diagonal) first, then flip horizontally and
/// vertically; a display corner therefore samples the source corner found by undoing them in reverse.
void cornerTexCoords(uint32_t flags, float u0, float v0, float u1, float v1, Vec2 out[4]) {
    const int corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        int x = corners[i][0];
        int y = corners[i][1];
        if (flags & TmxGidFlags::kFlipVertical) {
            y = 1 - y;
        }
        if (flags & TmxGidFlags::kFlipHorizontal) {
            x = 1 - x;
        }
        if (flags & TmxGidFlags::kFlipDiagonal) {
            std::swap(x, y);
        }
        out[i] = {x ? u1 : u0, y ? v1 : v0};
    }
}

Vec2 snapped(Vec2 p, bool snap) {
    return snap ? Vec2(std::round(p.x), std::round(p.y)) : p;
}

/// A tile index from a position in tiles, held within [-2, limit + 2] before it becomes an int, so a
/// layer moved far off the frame stays representable. NaN gives -2 (outside every map).
int tileIndex(float tiles, int limit) {
    if (std::isnan(tiles)) {
        return -2;
    }
    return static_cast<int>(std::clamp(tiles, -2.0f, static_cast<float>(limit) + 2.0f));
}

} // namespace

TileLayerNode::TileLayerNode() = default;
TileLayerNode::~TileLayerNode() = default;

TileLayerNode* TileLayerNode::create(std::shared_ptr<const TmxMapData> map, const TmxLayerData* layer) {
    if (!map || !layer) {
        return nullptr;
    }
    auto* node = new TileLayerNode();
    if (!finishCreate(node, node->init())) {
        return nullptr;
    }
    node->map_ = std::move(map);
    node->layer_ = layer;
    node->textures_.resize(node->map_->tilesets().size());
    node->setName(layer->name);
    node->setContentSize(node->map_->sizeInPoints());
    float csf = node->map_->contentScaleFactor();
    // File offsets are pixels with y down; node positions are points with y up.
    node->setPosition(layer->offsetX / csf, -layer->offsetY / csf);
    node->setOpacity(static_cast<uint8_t>(std::lround(layer->opacity * 255.0f)));
    return node;
}

Texture* TileLayerNode::textureForTileset(size_t index) {
    if (!textures_[index]) {
        const TmxTileset& tileset = map_->tilesets()[index];
        TextureCache* cache = TextureCache::getInstance();
        Texture* texture =
            tileset.imagePath.empty() ? cache->placeholderTexture() : cache->addImage(tileset.imagePath);
        textures_[index] = texture ? texture : cache->placeholderTexture();
    }
    return textures_[index].get();
}

void TileLayerNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Visible band: the frame mapped back into this node's space, in whole tiles.
    Size frame = renderer.frameSize();
    Rect local = nodeToWorld.inverted().applyToRect(Rect(0, 0, frame.width, frame.height));
    float csf = map_->contentScaleFactor();
    float tileW = static_cast<float>(map_->tileWidth()) / csf;
    float tileH = static_cast<float>(map_->tileHeight()) / csf;
    int rows = map_->rows();
    int columns = map_->columns();
    int firstColumn = std::max(0, tileIndex(std::floor(local.minX() / tileW), columns) - 1);
    int lastColumn = std::min(columns - 1, tileIndex(std::ceil(local.maxX() / tileW), columns));
    // Rows count from the top; a tileset taller than the map's tiles reaches one row further up.
    int firstRow = std::max(0, rows - 1 - tileIndex(std::ceil(local.maxY() / tileH), rows) - 1);
    int lastRow = std::min(rows - 1, rows - 1 - tileIndex(std::floor(local.minY() / tileH), rows) + 1);
    if (firstColumn > lastColumn || firstRow > lastRow) {
        return;
    }

    Color3B tint = getDisplayedColor();
    Color4B color(tint, getDisplayedOpacity());
    bool snap = nodeToWorld.b == 0.0f && nodeToWorld.c == 0.0f;
    const std::vector<TmxTileset>& tilesets = map_->tilesets();
    std::vector<std::vector<Vertex>> batches(tilesets.size());

    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            uint32_t cell = layer_->rawCellAt(column, row);
            uint32_t gid = TmxGidFlags::clear(cell);
            const TmxTileset* tileset = gid ? map_->tilesetForGid(gid) : nullptr;
            if (!tileset) {
                continue; // empty, or beyond every tileset (logged at load)
            }
            size_t index = static_cast<size_t>(tileset - tilesets.data());
            Texture* texture = textureForTileset(index);
            float texW = static_cast<float>(std::max(1, texture->pixelsWide()));
            float texH = static_cast<float>(std::max(1, texture->pixelsHigh()));
            Rect source = tileset->sourceRectForLocalId(gid - tileset->firstGid);
            if (TextureCache::getInstance()->isPlaceholder(texture) || source.size.width <= 0.0f) {
                source = Rect(0, 0, texW, texH);
            }
            Vec2 uv[4];
            cornerTexCoords(cell & TmxGidFlags::kAll, source.minX() / texW, source.minY() / texH,
                            source.maxX() / texW, source.maxY() / texH, uv);

            // Tiles sit on the bottom-left of their cell, whatever the tileset's tile size.
            float x0 = static_cast<float>(column) * tileW;
            float y0 = static_cast<float>(rows - row - 1) * tileH;
            float x1 = x0 + static_cast<float>(tileset->tileWidth) / csf;
            float y1 = y0 + static_cast<float>(tileset->tileHeight) / csf;
            Vec2 topLeft = snapped(nodeToWorld.apply({x0, y1}), snap);
            Vec2 topRight = snapped(nodeToWorld.apply({x1, y1}), snap);
            Vec2 bottomLeft = snapped(nodeToWorld.apply({x0, y0}), snap);
            Vec2 bottomRight = snapped(nodeToWorld.apply({x1, y0}), snap);
            std::vector<Vertex>& batch = batches[index];
            batch.push_back({topLeft, color, uv[0]});
            batch.push_back({bottomLeft, color, uv[2]});
            batch.push_back({topRight, color, uv[1]});
            batch.push_back({topRight, color, uv[1]});
            batch.push_back({bottomLeft, color, uv[2]});
            batch.push_back({bottomRight, color, uv[3]});
        }
    }
    for (size_t index = 0; index < batches.size(); ++index) {
        if (!batches[index].empty()) {
            renderer.drawTriangles(textures_[index].get(), batches[index].data(),
                                   static_cast<int>(batches[index].size()));
        }
    }
}

} // namespace engine
