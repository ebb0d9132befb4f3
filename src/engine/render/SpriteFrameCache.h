#pragma once

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// The named frames of every loaded sheet.
///
/// Sheet format (what the asset tools write; an XML property list, format 2):
///
///     <plist version="1.0"><dict>
///       <key>frames</key>
///       <dict>
///         <key>hero_walk_0.png</key>
///         <dict>
///           <key>frame</key><string>{{x,y},{w,h}}</string>      sheet pixels, y from the top;
///                                                              w, h unrotated
///           <key>offset</key><string>{x,y}</string>            trimmed centre - source centre,
///                                                              pixels, x right, y up
///           <key>rotated</key><false/>                         true: stored turned 90° clockwise,
///                                                              occupying h × w pixels at (x, y)
///           <key>sourceSize</key><string>{w,h}</string>        untrimmed size in pixels
///         </dict>
///         ...
///       </dict>
///       <key>metadata</key>
///       <dict>
///         <key>format</key><integer>2</integer>
///         <key>textureFileName</key><string>sheet.png</string>  looked up next to the plist, then
///                                                              through the search paths
///         <key>size</key><string>{w,h}</string>                 the sheet picture's pixel size
///       </dict>
///     </dict></plist>
///
/// Keys and values are sibling elements walked in pairs. Missing "offset" means {0,0}, missing
/// "sourceSize" means the frame's size, missing "rotated" means false; "frame" is required.
///
/// Bad input: a parse error adds nothing and logs the byte offset; a malformed geometry string skips
/// that frame (logged); a frame outside the sheet is clamped (logged); a sheet whose picture is
/// missing keeps its frames, which draw the placeholder. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    /// Adds the frames of `plist`, with the texture its metadata names. Returns the number added.
    int addSpriteFramesWithFile(const std::string& plist);
    /// Adds the frames of `plist` on the picture `textureFile` (a name for the texture cache).
    int addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// Parses sheet text directly (tests, tools); `plistKey` is what removeSpriteFramesFromFile takes.
    int addSpriteFramesWithContents(const std::string& xml, const std::string& plistKey, Texture* texture,
                                    const std::string& textureName);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    /// Registers `frame` under `name` (replacing one of the same name).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame, or null with one log line.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// Like getSpriteFrameByName but silent when missing.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    /// Drops every frame the plist added.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Drops the frames nothing else holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    size_t frameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::string plistKey(const std::string& plist) const;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::vector<std::string>> framesByPlist_;
};

} // namespace engine
