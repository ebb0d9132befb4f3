#pragma once

/// Gold found in one box of a run.
struct MoneyData {
    int money = 0;
    bool isNew = false;
};
