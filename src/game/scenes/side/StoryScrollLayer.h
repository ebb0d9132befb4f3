#pragma once

#include "engine/core/Layer.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Label;
class Node;
} // namespace engine

/// The body the opening and the epilogue share: a column of six pictures panned across the screen,
/// story pages that fade in and out over it, the music started after a short delay and a skip
/// button. Each story scene configures it and says where the story leads (showStage()). Main
/// thread only.
class StoryScrollLayer : public engine::Layer {
public:
    /// What sets the two stories apart. Distances and times are points and seconds.
    struct StoryConfig {
        const char* picturePrefix; ///< the picture files are <prefix>1.png .. <prefix>6.png
        const char* music;         ///< played once, without loop, after kMusicDelay
        float columnY;             ///< the column's start height
        float pictureSpacing;      ///< the drop from one picture's top to the next
        float panDistance;         ///< the column's move, up when positive
        const char* firstTextKey;  ///< the label's text until the first page is shown
        float fontSize;
        int outlineWidth;
        float fadeInSeconds;
        float holdSeconds;
        float fadeOutSeconds;
        int pageCount;
    };
    static constexpr int kPictureCount = 6;
    static constexpr float kPanSeconds = 85.0f;
    static constexpr float kEndDelay = 1.5f;
    static constexpr float kMusicDelay = 1.25f;
    static constexpr int kScrollDistance = 5000;

    /// The skip button of the story screens in the top-right corner of `parent` (which covers the
    /// window), with its icon beside it on `parent`; `onSkip` runs when a touch on it ends.
    static engine::Button* addSkipButton(engine::Node* parent, std::function<void()> onSkip);

    /// Starts the pan, the first page and the delayed music.
    void startEpilogue();
    /// Shows page `page` and schedules the next while pages remain.
    void showStory(int page);
    /// Ends the story and opens what follows.
    virtual void showStage() = 0;

    int getPage() const { return page_; }
    int getScrollDistance() const { return scrollDistance_; }
    engine::Node* getPictureColumn() const { return column_; }
    engine::Label* getStoryLabel() const { return storyLabel_; }
    engine::Button* getSkipButton() const { return skipButton_; }
    /// True once showStage() ran: nothing of the story may start music after that.
    bool isLeaving() const { return leaving_; }
    /// True once startEpilogue() ran.
    bool isStoryStarted() const { return started_; }

protected:
    StoryScrollLayer() = default;

    /// Builds the column, the label and the skip button; false when the layer cannot start.
    bool initStory(const StoryConfig& config);
    /// The string-table key of `page`.
    virtual std::string pageKey(int page) const = 0;
    /// Marks the story as leaving and stops the layer's own pending work (the delayed music).
    void beginLeaving();

private:
    void addPictures();
    void addStoryLabel();
    void skip();

    StoryConfig config_{};
    int scrollDistance_ = 0;
    int page_ = 0;
    bool leaving_ = false;
    bool started_ = false;
    engine::Node* column_ = nullptr;
    engine::Label* storyLabel_ = nullptr;
    engine::Button* skipButton_ = nullptr;
};
