#pragma once

#include "game/data/DBType.h"

#include <map>
#include <string>
#include <vector>

/// One line of a story talk.
struct TalkData {
    int id = 0;
    int messageId = 0;
    int talkCharaId = 0;
    int positionType = 0; ///< 0 left, 1 right
    int emoteType = 0;
    int fadeInType = 0;
    int fadeOutType = 0;
    int messageInType = 0;
    int messageOutType = 0;
    std::string message; ///< current language
    std::string spareText;
};

inline constexpr DBType talkDbType = DBType::Master;

/// The story talks (table talk, one row per line).
class TalkController {
public:
    /// The lines of the talk in their stored order; empty when the talk has none.
    static std::vector<TalkData> getTalk(int id);
    /// Every talk id with its title, ascending.
    static std::map<int, std::string> getAllTalkId();
};
