#pragma once

/// What the game-over layer asks of the stage.
class GameOverLayerDelegate {
public:
    virtual ~GameOverLayerDelegate() = default;
    /// The player chose to retry: keep the stage's sheets loaded.
    virtual void preRetry() {}
    /// A continue was bought: play on from where the heroine fell.
    virtual void gameContinue() {}
    virtual void GameOverContinue() {}
};
