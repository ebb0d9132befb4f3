#pragma once

#include "engine/core/LayerColor.h"
#include "game/scenes/side/ManualLayerDelegate.h"
#include "game/scenes/side/ManualType.h"
#include "game/talk/ModalTouchListener.h"

#include <vector>

namespace engine {
class Label;
class Node;
class Scene;
class Sprite;
} // namespace engine
class TZButton;

/// The illustrated help: one page at a time (title, picture, text) with a counter, arrows and two
/// close buttons, over a veil that swallows every touch. The opener creates it, calls show() once,
/// may set a delegate and adds it (z 900). A close button removes it from its parent and then tells
/// the delegate; a manual that goes down with its owner's scene tells no one, since the owner may be
/// half destroyed by then. Main thread only.
class ManualLayer : public engine::LayerColor {
public:
    /// The number of pages in the page table (ids 1..kPageCount).
    static constexpr int kPageCount = 15;

    static ManualLayer* create();
    /// A scene holding a new manual as its only child (no screen uses it).
    static engine::Scene* createScene();
    bool init() override;

    /// Builds the popup for `type`'s page list and shows its first page. The int is not read. Once.
    void show(ManualType type, int unused);
    /// Shows the page at the current index; the arrows move the index.
    void nextPage();
    /// Gives `sprite` the picture `file` at its full size (the placeholder when it is missing).
    static void replaceImage(engine::Sprite* sprite, const char* file);

    /// The page ids offered, in order (1..15); a type outside the known ones offers page 1 alone.
    static std::vector<int> pagesFor(ManualType type);

    virtual ManualLayerDelegate* getDelegate() const { return delegate_; }
    /// Not owned; told once after a close button removed the layer.
    virtual void setDelegate(ManualLayerDelegate* delegate) { delegate_ = delegate; }

    int getPageIndex() const { return pageIndex_; }
    const std::vector<int>& getPageList() const { return pageList_; }
    TZButton* getPreviousArrow() const { return previousArrow_; }
    TZButton* getNextArrow() const { return nextArrow_; }
    TZButton* getCloseCross() const { return closeCross_; }
    TZButton* getCloseButton() const { return closeButton_; }
    engine::Label* getCounterLabel() const { return counterLabel_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getTextLabel() const { return textLabel_; }
    engine::Sprite* getPicture() const { return picture_; }

protected:
    ManualLayer() : touchListener_(this) {}

private:
    void addPanel();
    void addArrows(float frameWidth, float frameHeight);
    void turnPage(int step);
    /// Plays the cancel sound, leaves the parent, then tells the delegate.
    void close();

    ManualLayerDelegate* delegate_ = nullptr;
    ModalTouchListener touchListener_;
    engine::Node* panel_ = nullptr;
    std::vector<int> pageList_;
    int pageIndex_ = 0;
    float margin_ = 0.0f;
    TZButton* closeButton_ = nullptr;
    TZButton* previousArrow_ = nullptr;
    TZButton* nextArrow_ = nullptr;
    TZButton* closeCross_ = nullptr;
    engine::Label* counterLabel_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::Label* textLabel_ = nullptr;
};
