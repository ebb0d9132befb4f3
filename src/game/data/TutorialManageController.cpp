/*
 * Stores one shown flag per tutorial id in tutorial_manage and reads it back. A missing row reads
 * as not shown, and since updates do not create rows, an id has to be inserted before its flag can
 * be changed.
 */
#include "game/data/TutorialManageController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlOperation.h"

using engine::formatString;

bool TutorialManageController::getTutorialManage(int id) {
    return SqlOperation::firstInt(tutorialManageDbType,
                                  formatString("select flag from tutorial_manage where id = %d", id), 0) != 0;
}

int TutorialManageController::getCount() {
    // The count is folded to 1 or 0, so it tells whether anything is recorded, not how much.
    return SqlOperation::firstInt(tutorialManageDbType, "select COUNT(flag) from tutorial_manage", 0) > 0 ? 1
                                                                                                          : 0;
}

// Does not check for an existing row with the id; that is up to the caller.
void TutorialManageController::insertTutorialManage(int id, bool flag) {
    SqlOperation::execute(
        tutorialManageDbType,
        formatString("insert into tutorial_manage (id, flag) values (%d, %d)", id, flag ? 1 : 0));
}

void TutorialManageController::updateTutorialManage(int id, bool flag) {
    SqlOperation::execute(
        tutorialManageDbType,
        formatString("update tutorial_manage set flag = %d where id = %d", flag ? 1 : 0, id));
}

void TutorialManageController::deleteAll() {
    SqlOperation::execute(tutorialManageDbType, "delete from tutorial_manage");
}
