/*
 * Turns queued messages into a stack of windows and retires them by age. Each showWindow call
 * first ages the shown records, starts the closing and sliding actions and drops the expired
 * records, then builds windows for the queue in the slots after the survivors. A record leaves
 * shown_ at once, while its node stays in the tree until the closing action has run, so shown_
 * describes the occupied slots and not every visible node.
 */
#include "game/talk/MessageManager.h"

#include "engine/core/Log.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/MoveTo.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"
#include "engine/render/Color4F.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "game/app/UiSupport.h"

namespace {

constexpr float kFrameWidthFactor = 0.8f;
constexpr float kSlotFactor = 1.1f;
constexpr float kFontSize = 26.0f;
constexpr float kTextAreaWidthFactor = 0.85f;
constexpr float kTextAreaHeightFactor = 1.25f;
constexpr float kSquareFactor = 0.8f;
constexpr float kTwoPartPictureScale = 2.0f;

template <typename T> T itemOr(const std::vector<T>& list, size_t index, T fallback) {
    return index < list.size() ? list[index] : fallback;
}

} // namespace

MessageManager* MessageManager::create(float y, float h) {
    auto* manager = new MessageManager();
    if (!engine::finishCreate(manager, manager->init())) {
        return nullptr;
    }
    manager->setup(y, h);
    return manager;
}

void MessageManager::setup(float y, float h) {
    // Written as a negation so that NaN also falls back to 1.
    if (!(h > 0.0f)) {
        ENGINE_LOG_WARN("talk", "message window height %g is not positive; 1 is used", double(h));
        h = 1.0f;
    }
    windowHeight_ = h;
    shown_.clear();
    setPosition(UiSupport::winSize().width / 2.0f, y);
}

int MessageManager::getStep() const {
    // Cuts to whole points: a height of 96 gives 105.6, so 105. Opening positions and slide
    // targets both use this value, which keeps the slots aligned.
    return int(kSlotFactor * windowHeight_);
}

void MessageManager::showWindow(MessageQueue& queue) {
    ageAndClose();
    // Counted after the expired records are gone, so new windows open below the places the slides
    // lead to: with 3 shown and 1 expired, the first new one takes slot 2.
    int slot = int(shown_.size());
    for (const engine::RefPtr<MessageAdvanceData>& message : queue) {
        // A null entry is passed over without using up a slot.
        if (!message) {
            continue;
        }
        MessageData* record = MessageData::create();
        record->setWindowNode(buildWindow(*message, slot));
        shown_.push_back(record);
        ++slot;
    }
    // The windows are built from copies of the message's lists, so the queue's references can go
    // now.
    queue.clear();
}

void MessageManager::ageAndClose() {
    const float step = float(getStep());
    std::vector<size_t> closed;
    for (size_t i = 0; i < shown_.size(); ++i) {
        engine::Node* window = shown_[i]->getWindowNode();
        // The test itself ages the record, so it must run exactly once per window and play step.
        if (shown_[i]->isFinishViewr()) {
            window->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(kCloseSeconds, 1.0f, 0.0f),
                 engine::CallFunc::create([this, window] { removeClosedWindow(window); })}));
            closed.push_back(i);
        } else if (!closed.empty()) {
            // The size of closed is the number of windows expired above this one: index 3 with two
            // closed moves to slot 1.
            const float newSlot = float(i - closed.size());
            window->runAction(
                engine::MoveTo::create(kSlideSeconds, engine::Vec2(window->getPositionX(), -step * newSlot)));
        }
    }
    // From the highest index down, so the lower ones stay valid.
    for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
        shown_.erase(shown_.begin() + std::ptrdiff_t(*it));
    }
}

void MessageManager::removeClosedWindow(engine::Node* window) {
    window->removeFromParent();
}

engine::Node* MessageManager::buildWindow(const MessageAdvanceData& message, int slot) {
    const engine::Size win = UiSupport::winSize();
    const float h = windowHeight_;
    engine::Node* window = engine::Node::create();
    window->setPosition(0.0f, -float(getStep()) * float(slot));
    // Starts flat and unfolds downwards: the slot's position is the window's top edge, and its
    // contents lie at negative y.
    window->setScale(1.0f, 0.0f);
    window->runAction(engine::ScaleTo::create(kOpenSeconds, 1.0f, 1.0f));
    addChild(window);

    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kFrameFile)) {
        frame->setContentSize(engine::Size(kFrameWidthFactor * win.width, h));
        frame->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        frame->setPosition(0.0f, 0.0f);
        window->addChild(frame);
    }

    // A missing type counts as a file, a missing text as empty; a record without parts shows an
    // empty text, one with more than two the first two.
    const std::vector<FileLoadType> types = message.getFileLoadTypes();
    const std::vector<std::string> files = message.getFileNames();
    const std::vector<std::string> texts = message.getMessages();
    // The number of file names alone picks the layout. An empty name still counts as a part, shown
    // without a picture, while texts beyond the file names are not shown.
    const bool twoParts = files.size() >= 2;
    addPart(window, itemOr(types, 0, FileLoadTypeFile), itemOr(files, 0, std::string()),
            files.empty() ? std::string() : itemOr(texts, 0, std::string()), true, twoParts);
    if (twoParts) {
        addPart(window, itemOr(types, 1, FileLoadTypeFile), files[1], itemOr(texts, 1, std::string()), false,
                true);
    }
    return window;
}

void MessageManager::addPart(engine::Node* window, FileLoadType type, const std::string& file,
                             const std::string& text, bool leftHalf, bool twoParts) {
    const engine::Size win = UiSupport::winSize();
    const float h = windowHeight_;
    const float frameWidth = kFrameWidthFactor * win.width;
    // x 0 is the middle of the window, so the right half starts there; the left half, which a
    // single message also uses, starts at the frame's left edge.
    const float originX = leftHalf ? -frameWidth / 2.0f : 0.0f;
    float x = h / 3.0f;

    if (!file.empty()) {
        const float side = kSquareFactor * h;
        // The square's lower left corner. With h = 100 the square covers y -90 to -10 and x 10 to
        // 90 from originX, a margin of a tenth of the height.
        const engine::Vec2 corner(originX + h / 10.0f, h / 10.0f - h);
        auto* square = engine::DrawNode::create();
        square->drawPolygon({corner, corner + engine::Vec2(side, 0.0f), corner + engine::Vec2(side, side),
                             corner + engine::Vec2(0.0f, side)},
                            engine::Color4F::grey(), 0.0f, engine::Color4F::grey());
        window->addChild(square);

        engine::Sprite* picture = type == FileLoadTypeFrame ? engine::Sprite::createWithSpriteFrameName(file)
                                                            : engine::Sprite::create(file);
        // When the picture cannot be made, the grey square stays and the text keeps its indent.
        if (picture) {
            UiSupport::useNearestFilter(picture);
            picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            picture->setPosition(corner.x + side / 2.0f, -h / 2.0f);
            picture->setScale(twoParts ? kTwoPartPictureScale : 1.0f);
            window->addChild(picture);
        }
        // Moves the text clear of the square: with h = 90 the square ends at 81 and the text
        // starts at 120 instead of 30.
        x += h;
    }

    // A single message gets a text box 0.68 of the screen width (0.85 × 0.8) and higher than the
    // frame; as it is centred on the frame, the excess is split between top and bottom. Two parts
    // pass no box size.
    const engine::Size area =
        twoParts ? engine::Size(0.0f, 0.0f)
                 : engine::Size(kTextAreaWidthFactor * frameWidth, kTextAreaHeightFactor * h);
    engine::Label* label =
        engine::Label::createWithTTF(text, UiSupport::kFont, kFontSize * UiSupport::layoutFactor(), area,
                                     engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPosition(originX + x, -h / 2.0f);
        window->addChild(label);
    }
}
