#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace engine {

bool ImageCodec::decode(const uint8_t* bytes, size_t size, Image& out, std::string& error) {
    out = Image();
    if (!bytes || size == 0) {
        error = "no bytes";
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) {
        error = SDL_GetError();
        return false;
    }
    out.width = converted->w;
    out.height = converted->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_LockSurface(converted);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.rgba.data() + size_t(y) * size_t(out.width) * 4,
                    static_cast<const uint8_t*>(converted->pixels) + size_t(y) * size_t(converted->pitch),
                    size_t(out.width) * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

bool ImageCodec::decodeSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    width = height = 0;
    if (!bytes || size == 0) {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface) {
        return false;
    }
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    return true;
}

bool ImageCodec::isJpegPath(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    auto endsWith = [&](const char* suffix) {
        size_t n = std::strlen(suffix);
        return lower.size() >= n && lower.compare(lower.size() - n, n, suffix) == 0;
    };
    return endsWith(".jpg") || endsWith(".jpeg");
}

bool ImageCodec::save(const Image& image, const std::string& path, int jpegQuality, std::string& error) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
        error = "empty image";
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    int result = isJpegPath(path) ? IMG_SaveJPG(surface, path.c_str(), std::clamp(jpegQuality, 1, 100))
                                  : IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

} // namespace engine
