#pragma once

#include "engine/core/LayerColor.h"
#include "game/data/TalkController.h"
#include "game/talk/TalkLabelDelegate.h"
#include "game/talk/TalkTypes.h"

#include <string>

namespace engine {
class Node;
class Scale9Sprite;
class Sprite;
} // namespace engine

class TalkLabel;

/// One side of a story talk: a full-screen dim layer holding the standing picture of the character
/// who speaks there, a speech window with a typewriter label, an emote mark, and the screen effects
/// a line asks for.
///
/// The talk overlay owns the side (as a child); the side's node tree owns stand, picture, window,
/// label and marks. The overlay is expected to be the side's parent: entry effects shake it. Main
/// thread only.
class TalkStandObject : public engine::LayerColor, public TalkLabelDelegate {
public:
    static constexpr int kPictureTag = 100;
    static constexpr int kWindowTag = 300;
    static constexpr int kEmoteTag = 400;
    static constexpr int kWindowZ = 11;
    static constexpr int kLabelZ = 12;
    static constexpr int kEmoteZ = 13;
    static constexpr uint8_t kDimOpacity = 100;
    static constexpr float kSecondsPerCharacter = 0.02f;

    /// A side that is not set up: no stand, picture, window or label yet.
    static TalkStandObject* create();
    bool init() override;

    virtual bool getIsSetup() const { return isSetup_; }
    virtual void setIsSetup(bool setup) { isSetup_ = setup; }
    /// Runs the stored entry effect for TalkMessageEffectStart and the exit effect otherwise.
    void callbackTalkLabel(TalkMessageEffectType type) override;

    /// Builds stand, picture, window and label for `charaId` on `side`, with its entry effect.
    void setup(int charaId, TalkPositionType side, TalkFadeType fadeIn);
    /// The side speaks: drawn above the other, at full size.
    void previousLayer();
    /// The other side speaks: this one steps back by its stored fade-out type.
    void backLayer();
    /// Shows `line`; `hasSuccessor` asks for the next-line mark once it is whole.
    void showMessage(TalkData line, bool hasSuccessor, TalkFadeType fadeIn, TalkFadeType fadeOut,
                     TalkMessageType messageIn, TalkMessageType messageOut);
    /// True when the line is whole (a tap may advance); completes a line being typed and answers
    /// false. A side never set up answers false; a set-up side without a label answers true.
    bool isNextMessage();

    /// The picture key of a character ("yuni", "woman", ..., "mabi" for any other).
    static std::string pictureKeyFor(int charaId);

    TalkPositionType getSide() const { return side_; }
    TalkLabel* getLabel() const { return label_; }
    engine::Node* getStand() const { return stand_; }
    engine::Scale9Sprite* getWindow() const { return window_; }
    engine::Sprite* getPicture() const { return picture_; }

protected:
    TalkStandObject() = default;

private:
    void buildStand(int charaId);
    void buildWindow();
    void buildLabel();
    void runEntryFade(TalkFadeType fadeIn);
    void removeWindow();
    void clearStand();
    void slideOut();
    void showEmote(int emoteType);
    void runEffect(int effect);
    void shakeOverlay();
    bool isLeft() const { return side_ != TalkPositionRight; }

    bool isSetup_ = false;
    TalkPositionType side_ = TalkPositionLeft;
    TalkLabel* label_ = nullptr;
    engine::Node* stand_ = nullptr;
    engine::Scale9Sprite* window_ = nullptr;
    TalkFadeType fadeOutType_ = TalkFadeStepBack;
    TalkMessageType messageInType_ = TalkMessageNone;
    TalkMessageType messageOutType_ = TalkMessageNone;
    engine::Sprite* picture_ = nullptr;
};
