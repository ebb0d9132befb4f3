/*
 * Checks the login bonus that the title scene grants while it is being shown. A test writes the
 * login count and the last login time to the key-value store, shows a title scene, then reads back
 * both keys, the gold and the popup. Elapsed time is the fixture clock minus the stored time, so a
 * test moves either one. The store has to be prepared before the visit, because the visit itself
 * makes the check and rewrites the keys.
 */
#include "FlowTestSupport.h"
#include "engine/core/TemplateFiller.h"
#include "game/app/LocalizedString.h"
#include "game/scenes/flow/TitleScene.h"

#include <algorithm>
#include <climits>

namespace {

class LoginBonusTest : public FlowTest {
protected:
    void SetUp() override { launch(); }

    TitleScene* visitTitle() {
        show(TitleScene::createScene(false));
        return screen<TitleScene>();
    }

    // Null when no node has the name and also when the named node is not a popup, so a null check
    // covers both.
    ComPopupLayer* bonusDialog() {
        return dynamic_cast<ComPopupLayer*>(driver.findByName("loginBonusDialog"));
    }

    // Writes without flushing: a test that later reloads from disk has to flush first if it needs
    // these values there.
    void storeLogin(int days, int64_t last) {
        store().setIntegerForKey(TitleScene::kLoginDaysKey, days);
        store().setInt64ForKey(TitleScene::kLastLoginDayKey, last);
    }

    // The -1 default keeps a missing key distinct from a stored count of 0.
    int days() { return store().getIntegerForKey(TitleScene::kLoginDaysKey, -1); }
    int64_t last() { return store().getInt64ForKey(TitleScene::kLastLoginDayKey, -1); }

    std::string expectedMessage(const char* key, int n) {
        return std::string(LocalizedString("LOGIN_BONUS", "")) + "\n\n" +
               engine::TemplateFiller::fill(LocalizedString(key), {n});
    }
};

TEST_F(LoginBonusTest, TheFirstVisitOnlyStoresTheTime) {
    UserDataController::updateMoney(100);
    visitTitle();
    EXPECT_EQ(last(), kNow);
    EXPECT_FALSE(store().hasKey(TitleScene::kLoginDaysKey));
    EXPECT_EQ(UserDataController::getMoney(), 100);
    EXPECT_EQ(bonusDialog(), nullptr);

    // The reload reads the store back from disk, so a time that was set but not flushed would fail
    // here.
    store().reloadFromDisk();
    EXPECT_EQ(last(), kNow) << "the first visit's time is flushed";
}

TEST_F(LoginBonusTest, ADayIsMoreThan86400SecondsAndTheFirstBonusGives6000) {
    // Elapsed time is exactly 86400, and the check is a strict "more than"; 86401 below is the
    // smallest gap that pays.
    storeLogin(0, kNow - 86400);
    visitTitle();
    EXPECT_EQ(bonusDialog(), nullptr) << "exactly a day is not enough";
    EXPECT_EQ(last(), kNow - 86400);
    EXPECT_EQ(UserDataController::getMoney(), 0);

    storeLogin(0, kNow - 86401);
    visitTitle();
    ComPopupLayer* dialog = bonusDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(days(), 1);
    EXPECT_EQ(last(), kNow);
    EXPECT_EQ(UserDataController::getMoney(), 6000);
    EXPECT_TRUE(hasLabel(dialog, expectedMessage("LOGIN_BONUS_NORMAL", 1)));
    EXPECT_TRUE(hasLabel(dialog, LocalizedString("COM_POPUP_LOGINBONUS_TITLE", "")))
        << "the login-bonus kind";
    EXPECT_EQ(dialog->getLocalZOrder(), 99);
}

TEST_F(LoginBonusTest, EveryFifthBonusGives30000AndEveryTenth90000) {
    struct Case {
        int n;
        int bonus;
        const char* key;
    };
    // `n` is the count after the bonus. 10 and 20 are multiples of five as well, so these rows pin
    // that the tenth-day rule wins over the fifth-day one.
    const Case cases[] = {
        {4, 6000, "LOGIN_BONUS_NORMAL"},  {5, 30000, "LOGIN_BONUS_5DAYS"},   {6, 6000, "LOGIN_BONUS_NORMAL"},
        {9, 6000, "LOGIN_BONUS_NORMAL"},  {10, 90000, "LOGIN_BONUS_10DAYS"}, {11, 6000, "LOGIN_BONUS_NORMAL"},
        {15, 30000, "LOGIN_BONUS_5DAYS"}, {20, 90000, "LOGIN_BONUS_10DAYS"},
    };
    for (const Case& c : cases) {
        // Sets the gold rather than adding to it, so every round starts from 1000: the row for 5
        // must end at 31000.
        UserDataController::updateMoney(1000);
        // The previous round moved the last login to kNow, so it is put back 90000 seconds, past
        // the 86400 limit.
        storeLogin(c.n - 1, kNow - 90000);
        visitTitle();
        EXPECT_EQ(UserDataController::getMoney(), 1000 + c.bonus) << c.n;
        EXPECT_EQ(days(), c.n);
        ComPopupLayer* dialog = bonusDialog();
        ASSERT_NE(dialog, nullptr) << c.n;
        EXPECT_TRUE(hasLabel(dialog, expectedMessage(c.key, c.n))) << c.n;
    }
}

TEST_F(LoginBonusTest, NoSecondBonusWithinThePeriodNorWithAClockSetBack) {
    storeLogin(3, kNow - 100000);
    visitTitle();
    ASSERT_EQ(UserDataController::getMoney(), 6000);

    // The bonus stored kNow, so exactly 86400 seconds have passed. Had the old time been kept, the
    // gap would be 186400 and a second bonus would be paid.
    setNow(kNow + 86400);
    visitTitle();
    EXPECT_EQ(bonusDialog(), nullptr) << "the period restarted at the bonus";
    EXPECT_EQ(UserDataController::getMoney(), 6000);

    // Now the stored time lies 500000 seconds ahead of the clock. Neither the count nor the time
    // may change, or setting the clock back would restart the period.
    setNow(kNow - 500000);
    visitTitle();
    EXPECT_EQ(bonusDialog(), nullptr);
    EXPECT_EQ(days(), 4);
    EXPECT_EQ(last(), kNow);
}

TEST_F(LoginBonusTest, GoldNearTheLimitSaturatesInsteadOfWrapping) {
    UserDataController::updateMoney(INT_MAX - 10);
    // Adding 6000 to INT_MAX - 10 does not fit an int, so the sum has to stop at INT_MAX.
    storeLogin(0, kNow - 86401);
    visitTitle();
    EXPECT_EQ(UserDataController::getMoney(), INT_MAX);
}

TEST_F(LoginBonusTest, TheKeysAreOnDiskWhenTheGoldIsGranted) {
    storeLogin(0, kNow - 86401);
    // Puts the old values on disk first; without a flush during the visit, the reload would bring
    // back 0 and kNow - 86401.
    store().flush();
    visitTitle();
    store().reloadFromDisk();
    EXPECT_EQ(days(), 1);
    EXPECT_EQ(last(), kNow);
    EXPECT_EQ(UserDataController::getMoney(), 6000);
}

TEST_F(LoginBonusTest, TimesPast2038AndOldThirtyTwoBitValuesBothWork) {
    // 2^32 needs 33 bits, so a time cut to 32 bits anywhere on the way would come back as 0.
    const int64_t after2038 = int64_t{1} << 32;
    setNow(after2038);
    store().setInt64ForKey(TitleScene::kLastLoginDayKey, after2038 - 86401);
    visitTitle();
    EXPECT_EQ(UserDataController::getMoney(), 6000);
    EXPECT_EQ(last(), after2038);

    setNow(kNow);
    // 1799913599 still fits an int. This is the second bonus, which pays 6000 again and makes
    // 12000.
    store().setIntegerForKey(TitleScene::kLastLoginDayKey, static_cast<int>(kNow - 86401));
    visitTitle();
    EXPECT_EQ(UserDataController::getMoney(), 12000) << "a value stored as a 32-bit int still counts";
}

class EnglishLoginBonusTest : public LoginBonusTest {
protected:
    void SetUp() override { launch("en"); }
};

TEST_F(EnglishLoginBonusTest, TheBonusComesInEveryLanguageAboveTheNotice) {
    storeLogin(0, kNow - 86401);
    TitleScene* title = visitTitle();
    ASSERT_NE(bonusDialog(), nullptr);
    EXPECT_EQ(UserDataController::getMoney(), 6000);
    engine::Node* notice = driver.findByName("languageNotice");
    ASSERT_NE(notice, nullptr);
    const auto& children = title->getChildren();
    // Index in the title's child list; of two children, the one with the higher index is drawn
    // later and so on top.
    auto at = [&](engine::Node* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    EXPECT_GT(at(bonusDialog()), at(notice)) << "drawn over the notice";
}

} // namespace
