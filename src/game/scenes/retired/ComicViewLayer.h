#pragma once

#include "engine/core/LayerColor.h"
#include "engine/net/HttpRequestHandle.h"

namespace engine {
class Scene;
class Sprite;
struct HttpResponse;
} // namespace engine

/// One picture fetched from the web address of the deployment settings and shown unscaled in the
/// middle of the screen; any other reply shows nothing. The address must be https (or this machine).
/// A reply that comes after the screen has gone is dropped. Main thread only.
class ComicViewLayer : public engine::LayerColor {
public:
    /// The largest picture body taken, in bytes.
    static constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
    static constexpr int kPictureZ = 100;

    /// The viewer; `unused` is handed on and ignored.
    static engine::Scene* createScene(int unused);
    static ComicViewLayer* create();
    ~ComicViewLayer() override;
    bool init() override;
    void setup(int unused);

    /// The picture once it has come, or null.
    engine::Sprite* getPicture() const { return picture_; }

protected:
    ComicViewLayer() = default;

private:
    void requestPicture();
    void onPicture(const engine::HttpResponse& response);

    engine::HttpRequestHandle request_;
    engine::Sprite* picture_ = nullptr;
};
