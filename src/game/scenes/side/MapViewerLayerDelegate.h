#pragma once

/// Told when the map viewer has closed itself.
class MapViewerLayerDelegate {
public:
    virtual ~MapViewerLayerDelegate() = default;
    virtual void callbackMapViewerLayer() {}
};
