/*
 * Downloads one picture and shows it beneath a back button. createScene() attaches the layer
 * before setup() adds the button and sends the request; the reply comes later to onPicture(),
 * which turns the body into a texture and the texture into a sprite. The request handle is a
 * member so that the destructor can cancel a request still under way. Each failure on this path
 * ends in an early return that leaves picture_ null and the back button in place.
 */
#include "game/scenes/retired/ComicViewLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/app/TZButton.h"
#include "game/app/UiSupport.h"
#include "game/host/HostServices.h"
#include "game/scenes/collection/CollectionScreenFrame.h"
#include "game/scenes/collection/PicturebookSelectScene.h"
#include "game/scenes/flow/TitleScene.h"
#include "game/scenes/shop/AdManager.h"
#include "game/scenes/side/EventCheckManager.h"

namespace {

constexpr engine::Color4B kBackgroundColour{0, 16, 0, 255};
constexpr int kBackButtonZ = 101;
constexpr int kStatusOk = 200;
constexpr const char* kTag = "viewer";
constexpr const char* kTextureKey = "web-picture-viewer";

} // namespace

engine::Scene* ComicViewLayer::createScene(int unused) {
    engine::Scene* scene = engine::Scene::create();
    if (ComicViewLayer* layer = create()) {
        scene->addChild(layer);
        layer->setup(unused);
    }
    return scene;
}

ComicViewLayer* ComicViewLayer::create() {
    auto* layer = new ComicViewLayer();
    return engine::finishCreate(layer, layer->init());
}

ComicViewLayer::~ComicViewLayer() {
    // The reply callback holds a plain `this`, so it must not run once the layer is being
    // destroyed.
    request_.cancel();
}

bool ComicViewLayer::init() {
    const engine::Size win = UiSupport::winSize();
    if (!initWithColor(kBackgroundColour, win.width, win.height)) {
        return false;
    }
    UiSupport::onBackKey(this, [] {
        UiSupport::playEffect("cancel.mp3");
        engine::Director::getInstance()->replaceScene(PicturebookSelectScene::createScene());
    });
    return true;
}

void ComicViewLayer::setup(int unused) {
    (void)unused;
    AdManager::getInstance()->hiddenBannerAdfuri();
    // Unlike the back key set in init(), which leads to the picture book, this button leads to the
    // title scene.
    TZButton* back = CollectionScreenFrame::addBackButton(this, [] {
        UiSupport::playEffect("cancel.mp3");
        engine::Director::getInstance()->replaceScene(TitleScene::createScene(true));
    });
    // One above kPictureZ: the picture is added later and unscaled, so a large one would otherwise
    // cover the button.
    back->setLocalZOrder(kBackButtonZ);
    requestPicture();
}

void ComicViewLayer::requestPicture() {
    const std::string& url = HostServices::getInstance()->settings().webPictureUrl;
    engine::HttpClient* client = engine::HttpClient::getInstance();
    if (!client) {
        ENGINE_LOG_WARN(kTag, "no web client: the picture is not asked for");
        return;
    }
    if (!EventCheckManager::isTrustedBase(url)) {
        ENGINE_LOG_WARN(kTag, "picture not asked: its address is not https or this machine");
        return;
    }
    engine::HttpRequest request;
    request.url = url;
    request.maxBodyBytes = kMaxPictureBytes;
    // Only the configured address was checked above; a redirect could lead on to one that was not.
    request.followRedirects = false;
    request_ = client->send(
        request, [this](const engine::HttpResponse& response) { onPicture(response); },
        engine::WeakPtr<engine::Ref>(this));
}

void ComicViewLayer::onPicture(const engine::HttpResponse& response) {
    // Both tests are needed: a transfer can succeed and still carry a status such as 404, whose
    // body is not the picture. As redirects are not followed, a 302 ends here too.
    if (!response.succeeded || response.statusCode != kStatusOk) {
        ENGINE_LOG_WARN(kTag, "no picture: %s (status %d)",
                        response.succeeded ? "the server refused" : response.errorText.c_str(),
                        response.statusCode);
        return;
    }
    // The key is the same for each reply, whatever address the picture came from.
    engine::Texture* texture =
        engine::TextureCache::getInstance()->addImageFromMemory(response.body, kTextureKey);
    if (!texture) {
        return; // logged by the cache: not a picture, or too large to draw
    }
    picture_ = engine::Sprite::createWithTexture(texture);
    if (!picture_) {
        return;
    }
    picture_->setName("picture");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    picture_->setPosition((visible.width + origin.x) / 2.0f, (visible.height + origin.y) / 2.0f);
    addChild(picture_, kPictureZ);
}
