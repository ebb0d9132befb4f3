#pragma once

#include "game/data/DBType.h"

#include <string>
#include <vector>

/// A message of a tutorial mark.
struct TutorialData {
    int id = 0;
    std::string message; ///< current language
};

inline constexpr DBType tutorialDbType = DBType::Master;

/// The texts of table tutorial.
class TutorialController {
public:
    /// The message of the id; id 0 and an empty message when there is none.
    static TutorialData getTutorial(int id);
    static std::vector<TutorialData> getAllTutorials();
    /// Every row writes the same record: the last one returned wins.
    static TutorialData select(const std::string& sql);
    static std::vector<TutorialData> selectAll(const std::string& sql);
};
