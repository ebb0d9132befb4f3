#pragma once

#include "engine/core/Geometry.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Layer;
class Node;
class TileMapNode;
} // namespace engine

class TZScrollView;
class TZScrollViewDelegate;

/// Builds the stage map view on one of its two hosts (the pause menu's overlay, the preparation
/// screen's map screen): the current stage's map at 0.6 of its size in a zoomable scroll view, every
/// actor where the stage puts it, the boxes opened in earlier runs shown open, the title, the
/// completion badge and the back button. The build reads the map and the player's records and
/// writes nothing; the actors only stand there (no delegate, no collision test, no music).
///
/// The two hosts share one build; where they differ is passed in as a `Host`. Sizes and positions
/// are points. Main thread only.
class MapViewBuilder {
public:
    /// What one host makes of the shared build.
    struct Host {
        /// The node that holds the "Now Loading" label (tag kLoadingTag), removed at the end.
        engine::Node* host = nullptr;
        /// Receives the back button, the title, the scroll view and the badge (not owned).
        engine::Node* uiParent = nullptr;
        /// Told of every scroll and zoom (not owned).
        TZScrollViewDelegate* listener = nullptr;
        /// Runs when a touch on the back button ends.
        std::function<void()> backAction;
        /// For dungeon 6, where the sky backdrop goes (z -2); null: the host has its own.
        engine::Node* skyParent = nullptr;
        /// The host's last step, after "Now Loading" has gone; may be empty.
        std::function<void()> finish;
    };

    /// What the build leaves the host. The nodes belong to the tree; the names are the two stage
    /// sheets the build loaded (the host decides whether it unloads them).
    struct Result {
        engine::Button* backButton = nullptr;
        TZScrollView* scrollView = nullptr; ///< null when no map loaded
        engine::TileMapNode* tiledMap = nullptr;
        std::string textureSheetName;
        std::string monsterSheetName;
    };

    static constexpr int kLoadingTag = 100;
    static constexpr float kMapScale = 0.6f;
    static constexpr float kMinZoom = 0.25f;
    static constexpr float kMaxZoom = 3.0f;
    static constexpr int kOverlayZ = 200;

    /// The creation steps both hosts share: the back key (released) runs `backAction`, the analytics
    /// view of the map screen is sent, and "Now Loading" is shown at the centre.
    static void initHost(engine::Layer* host, std::function<void()> backAction);

    /// Builds the view of the current stage on `host`. A stage without a map that loads gives the
    /// back button, the title and a badge at 0 (logged by the map reader); never a crash.
    static Result build(const Host& host);

    /// The badge's rate: opened entries over placed boxes, 0 when nothing was placed.
    static float completionRate(size_t openedCount, int placedCount);

    /// Unloads a stage sheet's frames ("%s.plist") and texture ("%s.png"); an empty name is nothing.
    static void unloadSheet(const std::string& name);
};
