/*
 * Draws triangles through SDL into an off-screen frame texture or a pushed render target. levels_
 * is the stack of targets with a clip stack each; its last entry is the one bound in SDL, and code
 * that binds another target for a moment puts target and clip back. The frame flips incoming y,
 * which counts up, into SDL's, which counts down; pushed targets are not flipped and so hold their
 * bottom row first. The software driver has its own path for textured triangles, which picks exact
 * texels and relies on the padding that texture creation adds.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kTag = "render";

float snap(float v) {
    // Halves round up for negative values too: 2.5 gives 3 and -0.5 gives 0, where std::round
    // would give -1.
    return std::floor(v + 0.5f);
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that do not meet give size 0, never a negative one: x 0..10 and 20..30 give x0
    // 20, x1 10, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

SDL_BlendMode toSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

// ---- SdlTexture ----------------------------------------------------------------------------

SdlTexture::SdlTexture(SDL_Texture* handle, int width, int height, std::string key, bool target,
                       std::shared_ptr<bool> rendererAlive, int storedWidth, int storedHeight)
    : handle_(handle), width_(width), height_(height), storedWidth_(std::max(width, storedWidth)),
      storedHeight_(std::max(height, storedHeight)), key_(std::move(key)), target_(target),
      rendererAlive_(std::move(rendererAlive)) {}

SdlTexture::~SdlTexture() {
    // The renderer destroys its textures itself when it goes first.
    if (*rendererAlive_ && handle_) {
        SDL_DestroyTexture(handle_);
    }
}

void SdlTexture::setLinearFilter(bool linear) {
    if (SDL_Texture* h = handle()) {
        SDL_SetTextureScaleMode(h, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

// ---- SdlRenderer ---------------------------------------------------------------------------

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Renderer* renderer, int frameWidth, int frameHeight) {
    if (!renderer) {
        return nullptr;
    }
    SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                           frameWidth, frameHeight);
    if (!frame) {
        ENGINE_LOG_ERROR(kTag, "cannot make the %dx%d frame target: %s", frameWidth, frameHeight,
                         SDL_GetError());
        // The renderer is owned from the call on, so it is destroyed here on failure too; the
        // message is logged first because SDL_GetError could change.
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, frame, frameWidth, frameHeight));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Texture* frame, int width, int height)
    : renderer_(renderer), frame_(frame), frameWidth_(width), frameHeight_(height),
      alive_(std::make_shared<bool>(true)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        driverName_ = info.name ? info.name : "";
        software_ = driverName_ == "software";
        // One limit serves both sides, so the smaller counts; 0 is no usable limit and leaves the
        // default in place.
        int side = std::min(info.max_texture_width, info.max_texture_height);
        if (side > 0) {
            maxTextureSize_ = side;
        }
    }
    // Start with a cleared frame so a read before any draw is defined.
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Clearing alive_ tells textures that outlive the renderer that their handles are gone with it, so
// their destructors do not free them a second time.
SdlRenderer::~SdlRenderer() {
    *alive_ = false;
    // Leave the frame target and run the queued commands first: destroying the renderer while a
    // texture is its target makes SDL queue a viewport and clip change after it has freed its
    // command list, and those commands are never freed.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
    SDL_DestroyRenderer(renderer_); // also frees every texture it made
}

void SdlRenderer::bindLevel(const TargetLevel& level) {
    SDL_SetRenderTarget(renderer_, level.texture);
    // SDL does not carry this level's clip over a change of target, so it is set again each time.
    applyClip(level);
}

void SdlRenderer::applyClip(const TargetLevel& level) {
    if (level.clips.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = level.clips.back();
    // Edges are rounded, not the size, by the same rule as vertices, so neighbouring clips meet
    // without a gap.
    int x0 = int(snap(c.minX())), x1 = int(snap(c.maxX()));
    int y0 = int(snap(c.minY())), y1 = int(snap(c.maxY()));
    // When flipped, the upper edge becomes SDL's y: on a level 600 high, 100 to 150 gives y 450
    // and height 50.
    SDL_Rect r{x0, level.flipY ? level.height - y1 : y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::beginFrame(Color4B clearColor) {
    // Drops levels and clips left from before, so a frame starts from the frame texture with no
    // clip.
    levels_.clear();
    levels_.push_back({frame_, frameWidth_, frameHeight_, true, {}});
    bindLevel(levels_.back());
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
    blendMode_ = BlendMode::Alpha;
    drawCalls_ = 0;
}

void SdlRenderer::endFrame() {
    if (levels_.size() > 1) {
        ENGINE_LOG_WARN(kTag, "%zu render target(s) still pushed at the end of the frame; closed",
                        levels_.size() - 1);
    }
    levels_.clear();
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount) {
    if (!vertices || vertexCount < 3) {
        return;
    }
    // A draw outside beginFrame and endFrame opens the frame level itself, without a clear, so it
    // adds to what the frame holds.
    if (levels_.empty()) {
        levels_.push_back({frame_, frameWidth_, frameHeight_, true, {}});
        bindLevel(levels_.back());
    }
    const TargetLevel& level = levels_.back();
    if (!level.clips.empty() && (level.clips.back().size.width <= 0 || level.clips.back().size.height <= 0)) {
        return; // clipped away entirely
    }
    SDL_Texture* handle = nullptr;
    const SdlTexture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = dynamic_cast<const SdlTexture*>(texture);
        handle = sdlTexture ? sdlTexture->handle() : nullptr;
        if (!handle) {
            return; // a texture of another backend or of a destroyed renderer draws nothing
        }
        // SDL keeps the blend mode on the texture for textured geometry and on the renderer for
        // plain geometry, hence the two branches; it is set each time because blendMode_ may have
        // changed.
        SDL_SetTextureBlendMode(handle, toSdl(blendMode_));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(blendMode_));
    }
    int count = vertexCount - vertexCount % 3;
    scratch_.resize(size_t(count));
    float height = float(level.height);
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& out = scratch_[size_t(i)];
        // Both paths use these rounded positions; the whole numbers are what lets copyUprightQuad
        // compare corners with ==.
        float x = snap(v.position.x), y = snap(v.position.y);
        out.position = {x, level.flipY ? height - y : y};
        out.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord = {v.texCoord.x, v.texCoord.y};
    }
    // The software path reads texture coordinates from vertices and positions from scratch_, index
    // for index. Untextured triangles need no texels and go straight to SDL.
    if (handle && software_) {
        drawSoftwareTriangles(*sdlTexture, vertices, count);
    } else {
        SDL_RenderGeometry(renderer_, handle, scratch_.data(), count, nullptr, 0);
    }
    // Counts calls that got this far, not SDL calls: the software path may make many for one.
    ++drawCalls_;
}

void SdlRenderer::pushClipRect(const Rect& windowPoints) {
    if (levels_.empty()) {
        levels_.push_back({frame_, frameWidth_, frameHeight_, true, {}});
        bindLevel(levels_.back());
    }
    TargetLevel& level = levels_.back();
    Rect bounds(0.0f, 0.0f, float(level.width), float(level.height));
    Rect current = level.clips.empty() ? bounds : level.clips.back();
    // Each entry is already cut by the one below it, so clips can only shrink and the last alone
    // is enough for applyClip. Pushing x 80 to 130 on a bare level 100 wide leaves 80 to 100.
    level.clips.push_back(intersect(current, windowPoints));
    applyClip(level);
}

void SdlRenderer::popClipRect() {
    if (levels_.empty() || levels_.back().clips.empty()) {
        ENGINE_LOG_WARN(kTag, "popClipRect without a matching push");
        return;
    }
    levels_.back().clips.pop_back();
    applyClip(levels_.back());
}

void SdlRenderer::pushRenderTarget(Texture* target, Color4B clearColor) {
    auto* sdlTarget = dynamic_cast<SdlTexture*>(target);
    if (!sdlTarget || !sdlTarget->isRenderTarget() || !sdlTarget->handle()) {
        ENGINE_LOG_WARN(kTag, "pushRenderTarget with a texture that is not a render target of this renderer");
        // Nothing is pushed, so a refused target must not be matched with a popRenderTarget.
        return;
    }
    // The frame has to lie below the target, or popRenderTarget would have nothing to go back to.
    if (levels_.empty()) {
        levels_.push_back({frame_, frameWidth_, frameHeight_, true, {}});
    }
    // Starts with no clips, so those of the level below do not cut the target.
    levels_.push_back({sdlTarget->handle(), sdlTarget->pixelsWide(), sdlTarget->pixelsHigh(), false, {}});
    bindLevel(levels_.back());
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::popRenderTarget() {
    if (levels_.size() < 2) {
        ENGINE_LOG_WARN(kTag, "popRenderTarget without a matching push");
        return;
    }
    levels_.pop_back();
    bindLevel(levels_.back());
}

void SdlRenderer::drawSoftwareTriangles(const SdlTexture& texture, const Vertex* vertices, int count) {
    // Upright quads, nearly all of what is drawn, go to SDL's rectangle copy, the path SDL takes for
    // them itself; it samples right as it is and costs far less than two triangles. The rest go one
    // triangle per call with corrected texture coordinates: given two that form an upright rectangle
    // in one call, SDL would take its rectangle copy and the correction would put it off.
    for (int i = 0; i < count;) {
        // After a miss the window moves on by one triangle, so a quad that follows a lone triangle
        // is still found. Refused quads leave scratch_ as it was.
        if (i + 6 <= count && copyUprightQuad(texture, vertices + i, &scratch_[size_t(i)])) {
            i += 6;
            continue;
        }
        softwareTexCoords(texture, vertices + i, &scratch_[size_t(i)]);
        SDL_RenderGeometry(renderer_, texture.handle(), &scratch_[size_t(i)], 3, nullptr, 0);
        i += 3;
    }
}

bool SdlRenderer::copyUprightQuad(const SdlTexture& texture, const Vertex* six, const SDL_Vertex* placed) {
    // The corners: four distinct placed positions, two on each of two columns and two rows, each
    // with one colour and with u following x alone and v following y alone (flips allowed, turns not).
    struct Corner {
        SDL_FPoint position;
        long texelX, texelY;
    };
    Corner corners[4];
    int cornerCount = 0;
    const SDL_Color colour = placed[0].color;
    for (int k = 0; k < 6; ++k) {
        const SDL_Color& c = placed[k].color;
        if (c.r != colour.r || c.g != colour.g || c.b != colour.b || c.a != colour.a) {
            return false;
        }
        // Texture coordinates become texel edges: u 0.25 on a 64 wide texture gives 16.
        Corner corner{placed[k].position, std::lround(six[k].texCoord.x * float(texture.pixelsWide())),
                      std::lround(six[k].texCoord.y * float(texture.pixelsHigh()))};
        int found = -1;
        for (int j = 0; j < cornerCount; ++j) {
            if (corners[j].position.x == corner.position.x && corners[j].position.y == corner.position.y) {
                found = j;
            }
        }
        if (found < 0) {
            if (cornerCount == 4) {
                return false;
            }
            corners[cornerCount++] = corner;
        } else if (corners[found].texelX != corner.texelX || corners[found].texelY != corner.texelY) {
            // One corner with two texels means the triangles sample different parts, which one
            // copy cannot show.
            return false;
        }
    }
    // Fewer corners remain when rounding has folded the quad to a line or a point.
    if (cornerCount != 4) {
        return false;
    }
    // Corner 0 against the others: one shares its x, one its y, one neither.
    const Corner* sameX = nullptr;
    const Corner* sameY = nullptr;
    const Corner* opposite = nullptr;
    // Corners are distinct, so none can share both x and y with corner 0. A second corner of the
    // same kind overwrites the first and leaves another pointer null, which fails below.
    for (int j = 1; j < 4; ++j) {
        const Corner& c = corners[j];
        bool x = c.position.x == corners[0].position.x, y = c.position.y == corners[0].position.y;
        if (x && !y) {
            sameX = &c;
        } else if (!x && y) {
            sameY = &c;
        } else if (!x && !y) {
            opposite = &c;
        }
    }
    if (!sameX || !sameY || !opposite || opposite->position.x != sameY->position.x ||
        opposite->position.y != sameX->position.y) {
        return false;
    }
    const Corner& origin = corners[0];
    // u must change along x only and v along y only, by a whole number of texels.
    if (sameX->texelX != origin.texelX || sameY->texelY != origin.texelY ||
        opposite->texelX != sameY->texelX || opposite->texelY != sameX->texelY ||
        sameY->texelX == origin.texelX || sameX->texelY == origin.texelY) {
        // Also refuses a quad whose texel span is 0 on either axis, since its source rectangle
        // would be empty.
        return false;
    }
    // Example: corner 0 at (10, 20) with texel (0, 16), sameY at (42, 20) with (32, 16), sameX at
    // (10, 36) with (0, 0). The destination is (10, 20, 32, 16), the source (0, 0, 32, 16), and a
    // topTexel of 16 over a bottomTexel of 0 asks for a vertical flip.
    const bool leftIsOrigin = origin.position.x < sameY->position.x;
    const bool topIsOrigin = origin.position.y < sameX->position.y;
    SDL_FRect destination{
        std::min(origin.position.x, sameY->position.x), std::min(origin.position.y, sameX->position.y),
        std::abs(sameY->position.x - origin.position.x), std::abs(sameX->position.y - origin.position.y)};
    long leftTexel = leftIsOrigin ? origin.texelX : sameY->texelX;
    long rightTexel = leftIsOrigin ? sameY->texelX : origin.texelX;
    long topTexel = topIsOrigin ? origin.texelY : sameX->texelY;
    long bottomTexel = topIsOrigin ? sameX->texelY : origin.texelY;
    SDL_Rect source{int(std::min(leftTexel, rightTexel)), int(std::min(topTexel, bottomTexel)),
                    int(std::abs(rightTexel - leftTexel)), int(std::abs(bottomTexel - topTexel))};
    int flip =
        (leftTexel > rightTexel ? SDL_FLIP_HORIZONTAL : 0) | (topTexel > bottomTexel ? SDL_FLIP_VERTICAL : 0);
    SDL_Texture* handle = texture.handle();
    // A copy takes no vertex colours, so the quad's one colour is set on the texture, and put back
    // to white afterwards because later draws share the handle.
    SDL_SetTextureColorMod(handle, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(handle, colour.a);
    SDL_RenderCopyExF(renderer_, handle, &source, &destination, 0.0, nullptr, SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    return true;
}

void SdlRenderer::softwareTexCoords(const SdlTexture& texture, const Vertex* triangle, SDL_Vertex* out) {
    const int width = texture.pixelsWide(), height = texture.pixelsHigh();
    long sx[3], sy[3];
    for (int i = 0; i < 3; ++i) {
        sx[i] = std::clamp(std::lround(triangle[i].texCoord.x * float(width)), 0L, long(width));
        sy[i] = std::clamp(std::lround(triangle[i].texCoord.y * float(height)), 0L, long(height));
    }
    // Cancel the rasteriser's pull-back of the largest index (only done when the indices differ).
    auto pushLargest = [](long* index) {
        // With indices 0, 64, 64 the two largest become 65; three equal ones stay as they are.
        long low = std::min({index[0], index[1], index[2]}), high = std::max({index[0], index[1], index[2]});
        for (int i = 0; high > low && i < 3; ++i) {
            index[i] += index[i] == high ? 1 : 0;
        }
    };
    pushLargest(sx);
    pushLargest(sy);
    // SDL truncates coordinate × stored size and refuses coordinates above 1, so aim at the middle
    // of the index except at the far edge of the stored texture.
    auto coordinate = [](long index, int stored) {
        // With a stored size of 65, index 0 gives 0.5 / 65, which truncates back to 0, and index
        // 65 gives 1. Padding the stored size makes room for the index pushed past the picture's
        // edge.
        return index >= stored ? 1.0f : (float(index) + 0.5f) / float(stored);
    };
    for (int i = 0; i < 3; ++i) {
        out[i].tex_coord = {coordinate(sx[i], texture.storedWidth()),
                            coordinate(sy[i], texture.storedHeight())};
    }
}

RefPtr<Texture> SdlRenderer::createTexture(int width, int height, const uint8_t* rgba,
                                           const std::string& key) {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        ENGINE_LOG_WARN(kTag, "texture '%s' of %dx%d refused (maximum side %d)", key.c_str(), width, height,
                        maxTextureSize_);
        return nullptr;
    }
    const int pad = storagePadding();
    const int storedWidth = width + pad, storedHeight = height + pad;
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            storedWidth, storedHeight);
    if (!handle) {
        ENGINE_LOG_WARN(kTag, "cannot make texture '%s': %s", key.c_str(), SDL_GetError());
        return nullptr;
    }
    // Without padding the caller's rows have the texture's own layout and can be uploaded as they
    // are. With null pixels nothing is uploaded.
    if (rgba && pad == 0) {
        SDL_UpdateTexture(handle, nullptr, rgba, width * 4);
    } else if (rgba) {
        // The spare column and row repeat the picture's edge; they are never sampled.
        std::vector<uint8_t> padded(size_t(storedWidth) * size_t(storedHeight) * 4);
        for (int y = 0; y < storedHeight; ++y) {
            // Rows past the last repeat it: a height of 2 stored as 3 takes rows 0, 1, 1.
            const uint8_t* row = rgba + size_t(std::min(y, height - 1)) * size_t(width) * 4;
            uint8_t* dst = padded.data() + size_t(y) * size_t(storedWidth) * 4;
            std::copy(row, row + size_t(width) * 4, dst);
            std::copy(row + size_t(width - 1) * 4, row + size_t(width) * 4, dst + size_t(width) * 4);
        }
        SDL_UpdateTexture(handle, nullptr, padded.data(), storedWidth * 4);
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    auto* texture = new SdlTexture(handle, width, height, key, false, alive_, storedWidth, storedHeight);
    return RefPtr<Texture>::adopt(texture);
}

RefPtr<Texture> SdlRenderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        ENGINE_LOG_WARN(kTag, "render target of %dx%d refused (maximum side %d)", width, height,
                        maxTextureSize_);
        return nullptr;
    }
    const int pad = storagePadding();
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                            width + pad, height + pad);
    if (!handle) {
        ENGINE_LOG_WARN(kTag, "cannot make a %dx%d render target: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    // A target can be made in the middle of a frame, so the bound one is remembered, then bound
    // again with its clip after the clear.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, handle);
    // A new target texture has no defined content, so it starts fully transparent.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    if (!levels_.empty()) {
        applyClip(levels_.back());
    }
    return RefPtr<Texture>::adopt(
        new SdlTexture(handle, width, height, "", true, alive_, width + pad, height + pad));
}

bool SdlRenderer::readPixels(const Texture* targetOrNullForFrame, int& width, int& height,
                             std::vector<uint8_t>& rgba) {
    SDL_Texture* source = frame_;
    width = frameWidth_;
    height = frameHeight_;
    if (targetOrNullForFrame) {
        const auto* t = dynamic_cast<const SdlTexture*>(targetOrNullForFrame);
        if (!t || !t->isRenderTarget() || !t->handle()) {
            // width and height already hold the frame's size here, so the outputs mean something
            // only when the result is true.
            return false;
        }
        source = t->handle();
        width = t->pixelsWide();
        height = t->pixelsHigh();
    }
    // SDL reads from the bound target, so the source is bound for the read and the previous target
    // and clip are restored even when reading fails.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, source);
    rgba.resize(size_t(width) * size_t(height) * 4);
    SDL_Rect picture{0, 0, width, height}; // without the spare column and row of a software target
    // Rows come as stored: top row first for the frame, bottom row first for a pushed target.
    int result = SDL_RenderReadPixels(renderer_, &picture, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (!levels_.empty()) {
        applyClip(levels_.back());
    }
    if (result != 0) {
        ENGINE_LOG_WARN(kTag, "reading pixels failed: %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
