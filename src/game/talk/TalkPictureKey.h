#pragma once

#include <string>

/// The picture key of a talk character: its face pictures are "<key>_<emote>.png". Header-only so
/// that the content tools name the same pictures as the talk.
inline std::string talkPictureKey(int charaId) {
    switch (charaId) {
    case 2:
        return "yuni";
    case 100:
        return "woman";
    case 101:
        return "loaghtan";
    case 102:
        return "papa";
    case 103:
        return "butler";
    case 104:
        return "nazo";
    default:
        return "mabi";
    }
}
