#include "game/data/TutorialManageController.h"

#include "engine/core/StringFormat.h"
#include "game/data/SqlConnection.h"

using engine::formatString;

bool TutorialManageController::getTutorialManage(int id) {
    SqlConnection connection(tutorialManageDbType);
    return connection.firstInt(formatString("select flag from tutorial_manage where id = %d", id), 0) != 0;
}

int TutorialManageController::getCount() {
    SqlConnection connection(tutorialManageDbType);
    return connection.firstInt("select COUNT(flag) from tutorial_manage", 0) > 0 ? 1 : 0;
}

void TutorialManageController::insertTutorialManage(int id, bool flag) {
    SqlConnection connection(tutorialManageDbType);
    connection.execute(
        formatString("insert into tutorial_manage (id, flag) values (%d, %d)", id, flag ? 1 : 0));
}

void TutorialManageController::updateTutorialManage(int id, bool flag) {
    SqlConnection connection(tutorialManageDbType);
    connection.execute(formatString("update tutorial_manage set flag = %d where id = %d", flag ? 1 : 0, id));
}

void TutorialManageController::deleteAll() {
    SqlConnection connection(tutorialManageDbType);
    connection.execute("delete from tutorial_manage");
}
