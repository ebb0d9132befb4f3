/*
 * Reads tutorial texts by handing statements from MessageTable back to its readers: getTutorial
 * goes through select for a single record, getAllTutorials through selectAll for a list.
 */
#include "game/data/TutorialController.h"

#include "game/data/MessageTable.h"

TutorialData TutorialController::getTutorial(int id) {
    return select(MessageTable::byIdStatement("tutorial", id));
}

std::vector<TutorialData> TutorialController::getAllTutorials() {
    return selectAll(MessageTable::allStatement("tutorial"));
}

TutorialData TutorialController::select(const std::string& sql) {
    return MessageTable::readLast<TutorialData>(tutorialDbType, sql);
}

std::vector<TutorialData> TutorialController::selectAll(const std::string& sql) {
    return MessageTable::readAll<TutorialData>(tutorialDbType, sql);
}
