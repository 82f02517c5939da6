// The garage played through its buttons and keys: car selection and the
// locked-car view, buying cars, colours, rims and upgrades, the panels, the
// back key, the camera, the leagues, and profiles the garage has to mend.
// What a purchase stores is read back from the SQLite file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/ProfileKeys.h"
#include "garage/PaintController.h"
#include "garage/SetPartColor.h"
#include "garage/SetRims.h"
#include "ui/SettingsGarage.h"
#include "garage_fixture.h"
#include "platform/headless/headless_driver.h"
#include "platform/render.h"

using garagetest::GarageScene;
namespace keys = profile_keys;

namespace {

// Reads the colour off the loaded car's body material, so it shows what is drawn, a preview
// included, and not what the profile holds. The material's colour already carries the brightness
// for the quality level, which `colorBody` in the profile does not.
engine::Color BodyColor(Garage& g) { return g.carScript->carBody->GetMaterial().color; }

// Compares channel by channel with a small tolerance, since the colours compared may have been
// through a float multiplication and need not match to the last bit.
void ExpectColorNear(engine::Color a, engine::Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

}  // namespace

TEST(GarageCars, SelectorsHideAtTheEndsAndSteppingPastThemIsIgnored) {
    GarageScene s;
    Garage& g = s.G();
    struct Case {
        int car;
        bool previous, next;
    };
    // Cars are numbered 0 to 11. The two ends each hide the selector that would lead off the list,
    // and car 5 stands for the middle, where both show.
    for (const Case c : {Case{0, false, true}, Case{5, true, true}, Case{11, true, false}}) {
        SCOPED_TRACE(c.car);
        s.Show(c.car);
        EXPECT_EQ(g.previousCar->ActiveSelf(), c.previous);
        EXPECT_EQ(g.nextCar->ActiveSelf(), c.next);
    }
    g.NextCar();  // past the last car
    // The same two frames that `Show` allows for a load, so a wrongly started step would have run
    // before the selection is read.
    s.Frames(2);
    EXPECT_EQ(g.carSelected, 11);
    s.Show(0);
    g.PreviousCar();
    s.Frames(2);
    EXPECT_EQ(g.carSelected, 0);
    g.NextCar();
    s.Frames(2);
    EXPECT_EQ(g.carSelected, 1);
    // The counter counts from one: car 1 of the twelve reads "2 / 12".
    EXPECT_EQ(g.carCounter->GetText(), "2 / 12");
}

TEST(GarageCars, ALockedCarShowsItsPriceAndItsStatsButNoPlayOrShop) {
    // The first car has to be owned here, because the shop does not open for a locked car and the
    // paint panel is needed open before the switch.
    GarageScene s([](engine::PreferenceStore& p) { p.SetInt("playerCars[0].owned", 1); });
    Garage& g = s.G();
    s.Show(0);
    EXPECT_TRUE(g.btnBplay->ActiveSelf());
    EXPECT_FALSE(g.lockedCarAlpha->Object().ActiveSelf());
    g.btnPaint->SetOn(true);
    g.PaintClick();
    s.Settle();
    ASSERT_TRUE(g.paintController->isShowed);

    // The paint panel is still open at this point, so moving to a locked car has something to
    // close. The two frames in `Show` are too few for the slides, hence the wait that follows.
    s.Show(1);
    s.Settle();
    EXPECT_FALSE(g.btnBplay->ActiveSelf());
    EXPECT_TRUE(g.lockedCarAlpha->Object().ActiveSelf());
    EXPECT_EQ(g.lockedCarPriceValue->GetText(), " 2500$");
    for (engine::SceneObject* b : {g.btnUpgradeSpeed, g.btnUpgradeHandling, g.btnUpgradeNitro}) EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(g.paintController->isShowed);
    EXPECT_FALSE(g.btnPaint->IsOn());
    EXPECT_FALSE(g.btnWheels->IsOn());
    // The stat bars open by themselves so cars can be compared.
    EXPECT_TRUE(g.btnUpgrade->IsOn());
    EXPECT_TRUE(g.upgradeController->isShowed);
    // The shop stays shut.
    g.btnPaint->SetOn(true);
    g.PaintClick();
    EXPECT_FALSE(g.btnPaint->IsOn());
    // Play asks to buy the car instead.
    g.StartGame();
    EXPECT_TRUE(s.Open(g.buyCar));
    EXPECT_EQ(g.buyCar->alertText[0]->GetText(), " 2500$");
}

TEST(GarageCars, BuyingWithExactlyThePriceLeavesNothingAndIsStoredHalfASecondLater) {
    // The balance equals the price, so this is the lowest one that can buy: 2500 - 2500 leaves 0.
    // The next test takes 2499, the highest one that cannot.
    GarageScene s([](engine::PreferenceStore& p) { p.SetInt("coins", 2500); });
    Garage& g = s.G();
    s.Show(1);
    g.BuyCar();
    EXPECT_EQ(s.Manager().coins, 0);
    EXPECT_TRUE(s.Manager().playerCars[1].owned);
    EXPECT_TRUE(g.savingGo->ActiveSelf());
    EXPECT_TRUE(g.btnBplay->ActiveSelf());
    EXPECT_EQ(s.StoredInt("coins"), 2500) << "nothing is stored inside the button's handler";
    // Just past the half second of delay, with a little room for the frame on which the save
    // falls. Until then the purchase lives only in the manager's memory.
    s.Seconds(0.55);
    EXPECT_FALSE(g.savingGo->ActiveSelf());
    EXPECT_EQ(s.StoredInt("coins"), 0);
    EXPECT_EQ(s.StoredInt("playerCars[1].owned"), 1);
    EXPECT_EQ(s.StoredInt("playerCars[1].rimsSelected"), 1);
    // The overlay fades out; buying again does nothing.
    g.BuyCar();
    // The balance is already 0, so a second charge would show here as a negative number.
    EXPECT_EQ(s.Manager().coins, 0);
}

TEST(GarageCars, TooFewCoinsShowTheNoMoneyDialogAndChangeNothing) {
    GarageScene s([](engine::PreferenceStore& p) { p.SetInt("coins", 2499); });
    Garage& g = s.G();
    s.Show(1);
    // One coin short of 2500. The refusal has to come before anything is changed, so the coins,
    // the ownership and the locked view are all checked afterwards.
    g.BuyCar();
    EXPECT_TRUE(s.Open(g.noMoney));
    EXPECT_EQ(s.Manager().coins, 2499);
    EXPECT_FALSE(s.Manager().playerCars[1].owned);
    EXPECT_TRUE(g.lockedCarAlpha->Object().ActiveSelf());
}

TEST(GaragePanels, APressWhileAPanelSlidesChangesNothing) {
    GarageScene s([](engine::PreferenceStore& p) { p.SetInt("playerCars[0].owned", 1); });
    Garage& g = s.G();
    s.Show(0);
    g.btnUpgrade->SetOn(true);
    g.UpgradeClick();
    // No frame runs between the click that starts the slide and the paint press below, so the
    // panel is certain to be moving. At rest the press would be accepted and the test would prove
    // nothing.
    ASSERT_TRUE(g.upgradeController->animating);
    // The paint button has already flipped when its handler runs.
    g.btnPaint->SetOn(true);
    g.PaintClick();
    EXPECT_FALSE(g.btnPaint->IsOn()) << "the paint button goes back to how it was";
    s.Settle();
    EXPECT_TRUE(g.upgradeController->isShowed);
    EXPECT_FALSE(g.paintController->isShowed);
    // At rest the paint panel opens and the upgrade panel closes; at most one is open.
    g.btnPaint->SetOn(true);
    g.PaintClick();
    s.Settle();
    EXPECT_TRUE(g.paintController->isShowed);
    EXPECT_FALSE(g.upgradeController->isShowed);
    EXPECT_FALSE(g.btnUpgrade->IsOn());
    // It opens on the body's palette.
    auto* paint = dynamic_cast<PaintController*>(g.paintController);
    // `paintController` is held as a more general type, so the cast is needed to reach the palette
    // buttons. The body button, palette 1 and the selected part have to agree, or a chosen colour
    // would go to another part than the one shown.
    EXPECT_TRUE(paint->btnBody->IsOn());
    EXPECT_TRUE(paint->palette1->isShowed);
    EXPECT_EQ(g.selectedPart, CarPart::BODY);
}

// Each press takes away one layer: leagues, then modes, then the bare showroom. A dialog counts as
// a layer of its own, and quitting comes only when none is left. The panels are settled between
// presses so that each press meets a window at rest.
TEST(GaragePanels, TheBackKeyClosesStepsBackAndOnlyThenQuits) {
    GarageScene s([](engine::PreferenceStore& p) { p.SetInt("playerCars[0].owned", 1); });
    Garage& g = s.G();
    s.Show(0);
    engine::Device& device = s.GetScene().GetDevice();
    g.StartGame();
    s.Settle();
    g.SetGameMode3();
    s.Settle();
    ASSERT_TRUE(g.UIGameLocation->isShowed);
    g.BackKey();
    s.Settle();
    EXPECT_FALSE(g.UIGameLocation->isShowed);
    EXPECT_TRUE(g.UIGameMode->isShowed) << "from the leagues back to the modes";
    g.BackKey();
    s.Settle();
    EXPECT_FALSE(g.UIGameMode->isShowed);
    EXPECT_FLOAT_EQ(g.spriteBG->GetAlpha(), 0);
    EXPECT_FALSE(device.quitRequested);
    g.NoMoneyDialog();
    g.BackKey();
    // No settling is needed here: the dialog's object is switched off within the call itself,
    // unlike the sliding windows.
    EXPECT_FALSE(s.Open(g.noMoney));
    EXPECT_FALSE(device.quitRequested);
    g.BackKey();
    // Quitting only raises a flag on the scene's device, so the test can see the request and carry
    // on.
    EXPECT_TRUE(device.quitRequested) << "the bare showroom quits";
}

TEST(GarageCamera, TheCameraDriftsAfterFifteenIdleSecondsAndADragStopsIt) {
    GarageScene s;
    Garage& g = s.G();
    engine::ScriptedInput& input = s.app->Driver().Input();
    // Created with the count at 15, so it drifts from the start.
    const float before = g.cameraPivotY->LocalEulerAngles().y;
    s.Frames(30);
    EXPECT_NE(g.cameraPivotY->LocalEulerAngles().y, before);
    EXPECT_GT(g.rotationSpeed, 0);

    // A drag that begins on the rotation area turns the camera and resets the count.
    input.MouseMove({640, 420});
    input.MouseDown(engine::MouseButton::Left);
    // The garage has to see the button go down over the rotation area before the pointer moves,
    // since the place where a drag begins decides whether it may turn the camera.
    s.Frames(1);
    EXPECT_TRUE(g.rotate);
    // Ten moves of 10 pixels, one a frame, from x = 640 to 740. The idle count is still exactly 0
    // after the last, so the drag keeps resetting it.
    for (int i = 0; i < 10; ++i) {
        input.MouseMove({640.0f + 10.0f * static_cast<float>(i + 1), 420});
        s.Frames(1);
    }
    EXPECT_FLOAT_EQ(g.lastRotation, 0);
    EXPECT_FLOAT_EQ(g.rotationSpeed, 0);
    input.MouseUp(engine::MouseButton::Left);
    s.Frames(1);
    EXPECT_FALSE(g.rotate);
    const float still = g.cameraPivotY->LocalEulerAngles().y;
    // The count starts again from the release: 14.5 seconds stay below the limit of 15, and the
    // further second below brings it to about 15.5, which leaves half a second of drift to see.
    s.Seconds(14.5);
    EXPECT_FLOAT_EQ(g.cameraPivotY->LocalEulerAngles().y, still) << "no drift before 15 s";
    s.Seconds(1);
    EXPECT_NE(g.cameraPivotY->LocalEulerAngles().y, still);
}

TEST(GarageCamera, ADragThatBeginsOnAButtonDoesNotTurnTheCamera) {
    GarageScene s;
    Garage& g = s.G();
    engine::ScriptedInput& input = s.app->Driver().Input();
    auto* ui = s.GetScene().FindComponent<engine::UIManager>();
    // The settings button's centre, found on screen.
    engine::Vec2 onButton;
    bool found = false;
    // Searches the lower right part of the screen in steps of 4 pixels and stops at the first
    // point that belongs to the button. Any point on it will do, because only what lies under the
    // pointer at the press matters.
    for (float x = 1100; x < 1280 && !found; x += 4)
        for (float y = 560; y < 720 && !found; y += 4)
            if (engine::PressTarget* t = ui->TargetAt({x, y}); t && t->Object().Name() == "SettingsButton") {
                onButton = {x, y};
                found = true;
            }
    ASSERT_TRUE(found);
    input.MouseMove(onButton);
    input.MouseDown(engine::MouseButton::Left);
    s.Frames(1);
    // The pointer leaves the button with the mouse still held, 200 pixels to the left. The drag
    // still belongs to the button it began on.
    input.MouseMove(onButton + engine::Vec2{-200, 0});
    s.Frames(3);
    EXPECT_FALSE(g.rotate);
    // The count begins at 15 in a new garage and has only grown since. A drag taken for a camera
    // turn would have set it back to 0.
    EXPECT_GT(g.lastRotation, 15) << "the idle count goes on";
    input.MouseUp(engine::MouseButton::Left);
}

TEST(GarageShop, ColoursAreOwnedPerCarAndPerPalette) {
    GarageScene s([](engine::PreferenceStore& p) {
        p.SetInt("coins", 300);
        p.SetInt("playerCars[2].owned", 1);
        p.SetInt("playerCars[3].owned", 1);
    });
    Garage& g = s.G();
    X& x = s.Manager();
    s.Show(2);
    // Chooses the part that the following `setColor` applies to. The body uses palette 1, whose
    // swatches are `paletteColor[0]`: the palettes are named from 1 but the array counts from 0.
    g.SelectBody();
    g.setColor(2);  // colour 2 costs 300
    EXPECT_TRUE(s.Open(g.buyColor));
    EXPECT_EQ(g.buyColor->alertText[0]->GetText(), " 300$");
    g.ConfirmBuyColor();
    EXPECT_EQ(x.coins, 0);
    EXPECT_FALSE(s.Open(g.buyColor));
    // The first index is the car and the second the colour. The two checks after it change one at
    // a time: the car, then the palette.
    EXPECT_TRUE(x.palette1Owned[2][2]);
    EXPECT_FALSE(x.palette1Owned[3][2]) << "another car";
    EXPECT_FALSE(x.palette3Owned[2][2]) << "another palette";
    EXPECT_EQ(x.playerCars[2].palette1Selected, 2);
    // The profile keeps the palette's plain colour. The brightness for the quality level is
    // applied only on the car's material, so no factor belongs in this comparison.
    const engine::Color bought = g.paletteColor[0][2]->Color();
    ExpectColorNear(x.playerCars[2].colorBody, bought);
    // The mark moves to the new colour; the others keep their lock.
    EXPECT_TRUE(g.paletteColor[0][2]->colorSelected->ActiveSelf());
    EXPECT_FALSE(g.paletteColor[0][2]->colorLocked->ActiveSelf());
    EXPECT_TRUE(g.paletteColor[0][3]->colorLocked->ActiveSelf());
    s.Seconds(0.55);
    EXPECT_EQ(s.StoredInt("palette1Owned[2,2]"), 1);
    EXPECT_EQ(s.StoredInt("palette1Owned[3,2]"), 0);
    EXPECT_EQ(s.StoredInt("playerCars[2].palette1Selected"), 2);
    EXPECT_EQ(s.StoredInt("coins"), 0);
    EXPECT_NEAR(s.StoredFloat("playerCars[2].colorBody.r"), bought.r, 1e-5f);

    // The swatches are shared by all cars, so their locks have to be set again for each car shown:
    // colour 2 was bought for car 2 and is locked again for car 3.
    s.Show(3);
    EXPECT_TRUE(g.paletteColor[0][2]->colorLocked->ActiveSelf());
}

TEST(GarageShop, ALockedColourIsPreviewedAndTheCommittedOneComesBackWhenTheDialogCloses) {
    GarageScene s([](engine::PreferenceStore& p) { p.SetInt("playerCars[0].owned", 1); });
    Garage& g = s.G();
    s.Show(0);
    g.SelectBody();
    // Taken from the material before the preview, so it already includes the brightness and can be
    // compared directly with the material later.
    const engine::Color committed = BodyColor(g);
    g.setColor(5);
    // A preview goes through the same brightness as a bought colour, so the expected value is the
    // swatch's colour times this factor.
    const float brightness = PlayerCar::BodyBrightness(s.Manager().quality);
    ExpectColorNear(BodyColor(g), g.paletteColor[0][5]->Color() * brightness);
    ASSERT_TRUE(s.Open(g.buyColor));
    g.buyColor->CloseWindow();
    ExpectColorNear(BodyColor(g), committed);
    EXPECT_FALSE(s.Manager().palette1Owned[0][5]);
    // Not enough coins: the no-money dialog, the buy dialog shut, the old colour.
    g.setColor(5);
    g.ConfirmBuyColor();
    EXPECT_TRUE(s.Open(g.noMoney));
    EXPECT_FALSE(s.Open(g.buyColor));
    ExpectColorNear(BodyColor(g), committed);
}

TEST(GarageShop, RimsAreBoughtFittedAndMarked) {
    GarageScene s([](engine::PreferenceStore& p) {
        p.SetInt("coins", 1100);
        p.SetInt("playerCars[0].owned", 1);
    });
    Garage& g = s.G();
    X& x = s.Manager();
    s.Show(0);
    ASSERT_EQ(g.rimsScript.size(), 10u);
    // Rim sets are numbered from 1 while the arrays count from 0: index 3 is set 4. So
    // `rimsOwned[0][3]` goes with `rimsSelected` 4 below.
    SetRims* fourth = g.rimsScript[3];
    fourth->setColor();  // rims 4 cost 1100
    EXPECT_EQ(g.carScript->rimSetId, 4) << "previewed on the car";
    ASSERT_TRUE(s.Open(g.buyRims));
    EXPECT_EQ(g.buyRims->alertText[0]->GetText(), " 1100$");
    g.ConfirmBuyRims();
    EXPECT_EQ(x.coins, 0);
    EXPECT_TRUE(x.rimsOwned[0][3]);
    EXPECT_EQ(x.playerCars[0].rimsSelected, 4);
    EXPECT_EQ(g.carScript->rimSetId, 4);
    EXPECT_FLOAT_EQ(fourth->sprite->Object().GetTransform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(g.rimsScript[0]->sprite->Object().GetTransform().LocalScale().x, SetRims::kUnselectedScale);
    EXPECT_FLOAT_EQ(g.rimsScript[0]->sprite->GetColor().a, SetRims::kUnselectedAlpha);
    EXPECT_FALSE(fourth->spriteLock->Object().ActiveSelf());
    EXPECT_TRUE(g.rimsScript[4]->spriteLock->Object().ActiveSelf());
    // An owned set is fitted and stored at once.
    g.rimsScript[0]->setColor();
    // Read with no frame in between: choosing a set already owned does not wait for the delayed
    // save. The bought set is looked up only after the half second has passed.
    EXPECT_EQ(s.StoredInt("playerCars[0].rimsSelected"), 1);
    s.Seconds(0.55);
    EXPECT_EQ(s.StoredInt("rimsOwned[0,3]"), 1);
}

TEST(GarageUpgrades, StepsCostTheirPriceTheLastOneReadsMaxAndLevelTwentyRefuses) {
    GarageScene s([](engine::PreferenceStore& p) {
        p.SetInt("playerCars[0].owned", 1);
        p.SetInt("playerCars[0].upgradeNitro", 0);
        p.SetInt("coins", 200);
    });
    Garage& g = s.G();
    X& x = s.Manager();
    s.Show(0);
    const PlayerCar& car = *g.Template();
    UpgradeController& panel = s.Upgrades();
    // Nitro from its default 1 to the car's maximum 2 costs entry 1 of the nitro prices.
    ASSERT_EQ(car.defaultNitro + 1, car.maxNitro);
    // Ties the example to the game's data: if the price or the car's limits change, the test stops
    // here instead of failing later for an unclear reason.
    ASSERT_EQ(x.upgradeNitroPrice[1], 300);
    // Set in memory only; the store still holds the 200 from the seed. The 0 read from the store
    // below therefore has to come from the upgrade's own write.
    x.coins = 300;
    // Despite its name this raises the nitro level: it takes the nitro price and changes
    // `panel.nitro`, and `upgradeBrakingText` is the label that goes with it. The profile stores
    // steps above the default, so level 2 with a default of 1 is stored as 1.
    panel.UpgradeBraking();
    EXPECT_EQ(x.coins, 0);
    EXPECT_EQ(panel.nitro, car.maxNitro);
    EXPECT_EQ(g.upgradeBrakingText->GetText(), "MAX.");
    // Stored at once, with the coins it cost.
    EXPECT_EQ(s.StoredInt("playerCars[0].upgradeNitro"), 1);
    EXPECT_EQ(s.StoredInt("coins"), 0);
    // At the maximum nothing more happens.
    x.coins = 5000;
    // With 5000 coins in hand the refusal cannot come from the price, only from the maximum.
    EXPECT_FALSE(g.Upgrade(2));
    EXPECT_EQ(x.coins, 5000);
    // The cells: bought, can be bought, beyond the car.
    s.Frames(1);
    // Cell 0 stands for level 1 and cell 1 for level 2, both reached now. Cell 2 would be level 3,
    // past this car's maximum of 2, and is drawn faded.
    EXPECT_EQ(panel.sprProgressNitro[0]->SpriteName(), "upgr_1");
    EXPECT_EQ(panel.sprProgressNitro[1]->SpriteName(), "upgr_1");
    EXPECT_EQ(panel.sprProgressNitro[2]->SpriteName(), "upgr_3");
    EXPECT_FLOAT_EQ(panel.sprProgressNitro[2]->GetColor().a, UpgradeController::kBeyondAlpha);
    EXPECT_EQ(panel.sprProgressSpeed[1]->SpriteName(), "upgr_2");
    // A shown level of 20 refuses whatever the car's maximum.
    panel.speed = 20;
    panel.UpgradeSpeed();
    EXPECT_EQ(x.coins, 5000);
    EXPECT_EQ(x.playerCars[0].upgradeSpeed, 0);
    // Too few coins: the dialog, and the old count written again.
    panel.SetUpgradeValues(car.defaultSpeed, car.defaultHandling, car.maxNitro);
    // The call above puts the shown speed back from 20 to the default. Without it the level would
    // refuse the step before the coins were looked at, and no dialog would open.
    x.coins = 10;
    panel.UpgradeSpeed();
    EXPECT_TRUE(s.Open(g.noMoney));
    EXPECT_EQ(x.playerCars[0].upgradeSpeed, 0);
    EXPECT_EQ(s.StoredInt("playerCars[0].upgradeSpeed"), 0);
}

TEST(GarageLeagues, ANewProfileOpensLeagueOneOnly) {
    GarageScene s;
    Garage& g = s.G();
    ASSERT_EQ(g.leagueButtons.size(), 4u);
    ASSERT_EQ(g.leaguePosIcon.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.leagueUnlocked[i], i == 0);
        // Badge "4" means no place among the first three, so a league never raced shows the same
        // badge as one finished fifth.
        EXPECT_EQ(g.leaguePosIcon[i]->SpriteName(), "4");
        engine::SceneObject& b = g.leagueButtons[i]->Owner();
        EXPECT_EQ(b.FindChild("ButtonGraphics/locked")->ActiveSelf(), i != 0);
        EXPECT_EQ(b.FindChild("ButtonGraphics/gameModeItem/best_time/best_time_value")->GetComponent<engine::TextMesh>()
                      ->GetText(),
                  "---");
    }
    // Index 2 is the third league, as the buttons count from 0 and the leagues from 1.
    EXPECT_EQ(g.leagueButtons[2]->Owner()
                  .FindChild("ButtonGraphics/gameModeItem/first_prize/first_prize_value")
                  ->GetComponent<engine::TextMesh>()
                  ->GetText(),
              "4000");
    EXPECT_EQ(g.leagueButtons[0]->Owner()
                  .FindChild("ButtonGraphics/gameModeItem/entry_btn/txt")
                  ->GetComponent<engine::TextMesh>()
                  ->GetText(),
              "500");
}

TEST(GarageLeagues, WinningALeagueOpensTheNextAndPlacesShowTheirBadge) {
    struct Case {
        int leagueTwoPlace;
        bool leagueThreeOpen;
        const char* badge;
    };
    // Only first place opens the next league; second already leaves it shut. Places below third
    // share badge "4".
    for (const Case c : {Case{1, true, "1"}, Case{2, false, "2"}, Case{3, false, "3"}, Case{5, false, "4"}}) {
        SCOPED_TRACE(c.leagueTwoPlace);
        GarageScene s([&](engine::PreferenceStore& p) {
            p.SetInt("league_1", 1);
            p.SetInt("league_2", c.leagueTwoPlace);
            // 65.25 seconds is one minute and 5.25 seconds, shown as "1:05.250s": the seconds
            // padded to two digits, with three decimals. A float holds 65.25 exactly, so no
            // rounding can change the text.
            p.SetFloat("league_time_2", 65.25f);
        });
        Garage& g = s.G();
        EXPECT_TRUE(g.leagueUnlocked[1]);
        EXPECT_EQ(g.leagueUnlocked[2], c.leagueThreeOpen);
        EXPECT_FALSE(g.leagueUnlocked[3]);
        EXPECT_EQ(g.leaguePosIcon[1]->SpriteName(), c.badge);
        EXPECT_EQ(g.leagueButtons[1]->Owner()
                      .FindChild("ButtonGraphics/gameModeItem/best_time/best_time_value")
                      ->GetComponent<engine::TextMesh>()
                      ->GetText(),
                  "1:05.250s");
    }
}

TEST(GarageLeagues, AFeeOfExactlyTheBalanceIsPaidAndStoredAtOnceAndTheRaceStarts) {
    GarageScene s([](engine::PreferenceStore& p) {
        p.SetInt("coins", 500);
        p.SetInt("playerCars[0].owned", 1);
    });
    Garage& g = s.G();
    X& x = s.Manager();
    s.Show(0);
    // A locked league with too few coins shows the dialog; with enough it is ignored.
    g.SetLeague2();
    // The coins are looked at before the lock, so a player who is short sees the dialog even for a
    // league that is not open yet.
    EXPECT_TRUE(s.Open(g.noMoney));
    g.noMoney->CloseWindow();
    x.coins = 5000;
    g.SetLeague2();
    EXPECT_FALSE(s.Open(g.noMoney));
    EXPECT_EQ(x.coins, 5000);
    x.coins = 500;
    g.StartGame();
    s.Settle();
    g.SetGameMode3();
    s.Settle();
    g.SetLeague1();
    // 500 - 500 leaves 0. The store is read in the next line with no time passed, so the fee does
    // not wait for the half second that a car purchase does.
    EXPECT_EQ(x.coins, 0);
    EXPECT_EQ(s.StoredInt("coins"), 0);
    EXPECT_EQ(x.league, 1);
    EXPECT_EQ(x.gameMode, RaceMode::RACE);
    EXPECT_EQ(x.gameLocation, 1);
    EXPECT_EQ(x.carSelected, 0);
    s.Seconds(apptest::kPastLoading);
    EXPECT_EQ(x.GarageRoot(), nullptr);
    ASSERT_NE(x.GameRoot(), nullptr);
}

TEST(GarageLeagues, EndlessAndChaseStartTheirRunAtOnce) {
    for (const RaceMode mode : {RaceMode::ENDLESS, RaceMode::CHASE}) {
        // A fresh garage for each mode, because starting a run replaces the garage with the game.
        GarageScene s([](engine::PreferenceStore& p) {
            p.SetInt("coins", 700);
            p.SetInt("playerCars[0].owned", 1);
        });
        Garage& g = s.G();
        X& x = s.Manager();
        s.Show(0);
        g.StartGame();
        s.Settle();
        if (mode == RaceMode::ENDLESS) g.SetGameMode1();
        else g.SetGameMode2();
        EXPECT_EQ(x.gameMode, mode);
        EXPECT_EQ(x.coins, 700) << "no fee";
        s.Seconds(apptest::kPastLoading);
        ASSERT_NE(x.GameRoot(), nullptr);
    }
}

TEST(GarageProfile, AContradictoryProfileOpensAUsableGarageAndStoresNothingUnasked) {
    GarageScene s([](engine::PreferenceStore& p) {
        p.SetInt("coins", -50);
        p.SetInt("playerCars[0].owned", 1);
        p.SetInt("playerCars[0].rimsSelected", 42);
        p.SetInt("playerCars[0].palette1Selected", 9);
        p.SetInt("playerCars[0].palette2Selected", 3);  // not owned
        // Even the basic rims are marked as not owned, so there is no owned set to fall back on.
        // The garage still has to choose set 1, or the car would stand without wheels.
        p.SetInt("rimsOwned[0,0]", 0);
    });
    Garage& g = s.G();
    X& x = s.Manager();
    s.Frames(5);
    EXPECT_EQ(x.coins, 0);
    EXPECT_EQ(x.playerCars[0].rimsSelected, 1);
    EXPECT_EQ(x.playerCars[0].palette1Selected, 0);
    EXPECT_EQ(x.playerCars[0].palette2Selected, 0);
    EXPECT_EQ(g.carScript->rimSetId, 1) << "the car has wheels";
    EXPECT_TRUE(g.paletteColor[0][0]->colorSelected->ActiveSelf());
    // Nothing was written by looking.
    EXPECT_EQ(s.StoredInt("coins"), -50);
    // The manager's memory holds the mended 1 while the file keeps 42: mending on load and storing
    // are separate steps.
    EXPECT_EQ(s.StoredInt("playerCars[0].rimsSelected"), 42);
    EXPECT_EQ(s.StoredInt("playerCars[0].palette1Selected"), 9);
    // The garage plays: the panels open, a colour can be chosen.
    g.btnPaint->SetOn(true);
    g.PaintClick();
    s.Settle();
    EXPECT_TRUE(g.paintController->isShowed);
    g.setColor(0);
    EXPECT_EQ(s.StoredInt("playerCars[0].palette1Selected"), 0);
    // Choosing the colour stored its own key at once. The rest of the mended profile follows with
    // the delayed full save, which is why the coins and rims are read only now.
    s.Seconds(0.55);
    EXPECT_EQ(s.StoredInt("coins"), 0) << "what is written is sound";
    EXPECT_EQ(s.StoredInt("playerCars[0].rimsSelected"), 1);
}

TEST(GaragePanels, TheSettingsPanelStaysHomeUntilOpenedAndMakesWayForALockedCarsStats) {
    GarageScene s;
    Garage& g = s.G();
    // The locked first car opens its stats; nothing moves the settings panel.
    s.Frames(2);
    EXPECT_FALSE(g.settings->animating);
    EXPECT_FALSE(g.settings->isShowed);
    const engine::Vec3 home = g.settings->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(home.x, g.settings->startPosition.x);
    // The stats panel is still sliding after two frames, so it is given time to come to rest
    // before the settings are opened.
    s.Settle();
    g.OpenSettings();
    s.Settle();
    ASSERT_TRUE(g.settings->isShowed);
    s.Show(1);
    s.Settle();
    EXPECT_FALSE(g.settings->isShowed);
    EXPECT_TRUE(g.upgradeController->isShowed);
}

TEST(GarageLayout, TheMiddleWindowsAndTheMenusStayWholeOnEveryScreen) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{800, 600}, Size{1280, 720}, Size{3840, 2160}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Device device;
        device.screenWidth = size.width;
        device.screenHeight = size.height;
        GarageScene s([](engine::PreferenceStore& p) { p.SetInt("playerCars[0].owned", 1); }, false, {}, device);
        Garage& g = s.G();
        engine::SceneObject* camera2D = g.Object().FindChild("2DCamera");
        const engine::Vec3 centre = camera2D->GetTransform().Position();
        const float halfHeight = camera2D->GetComponent<engine::Camera>()->orthographicSize;
        // The orthographic size is half the view's height, and the width follows from the screen's
        // shape. At 800x600 half the width is 1.33 times half the height; at 720x1280 it is only
        // 0.56 times, the narrowest view tested.
        const float halfWidth = halfHeight * static_cast<float>(size.width) / static_cast<float>(size.height);
        // Whole on screen: every corner of the sprite's rectangle inside the view.
        auto onScreen = [&](engine::SceneObject& o) {
            auto* sprite = o.GetComponent<engine::Sprite>();
            // An object without a sprite counts as not on screen, so the checks that expect it
            // there fail instead of passing on nothing.
            if (!sprite) return false;
            const engine::UIRect r = sprite->LocalBounds();
            for (const engine::Vec2 corner : {r.min, r.max}) {
                const engine::Vec3 w = o.GetTransform().TransformPoint({corner.x, corner.y, 0}) - centre;
                // The tolerance lets a sprite lie exactly along the edge of the view without
                // failing on float rounding.
                if (std::fabs(w.x) > halfWidth + 1e-3f || std::fabs(w.y) > halfHeight + 1e-3f) return false;
            }
            return true;
        };
        // Any part of it inside the view.
        auto partlyOnScreen = [&](engine::SceneObject& o) {
            const engine::UIRect r = o.GetComponent<engine::Sprite>()->LocalBounds();
            const engine::Vec3 a = o.GetTransform().TransformPoint({r.min.x, r.min.y, 0}) - centre;
            const engine::Vec3 b = o.GetTransform().TransformPoint({r.max.x, r.max.y, 0}) - centre;
            // The two spans have to overlap on both axes. The smaller and larger values are sorted
            // out first, since a mirrored object swaps its corners. Merely touching the edge does
            // not count as visible.
            return std::max(a.x, b.x) > -halfWidth && std::min(a.x, b.x) < halfWidth &&
                   std::max(a.y, b.y) > -halfHeight && std::min(a.y, b.y) < halfHeight;
        };
        // At rest nothing of the hidden middle windows shows.
        s.Settle();
        EXPECT_FALSE(partlyOnScreen(*g.UIGameLocation->Object().FindChild("Panel")));
        EXPECT_FALSE(partlyOnScreen(*g.UIGameMode->Object().FindChild("Panel")));
        for (engine::SceneObject* o : {&g.btnPaint->Object(), &g.btnUpgrade->Object(), g.btnBplay, g.previousCar, g.nextCar})
            EXPECT_TRUE(onScreen(*o)) << o->Name();
        g.StartGame();
        s.Settle();
        EXPECT_TRUE(onScreen(*g.UIGameMode->Object().FindChild("Panel")));
        g.SetGameMode3();
        s.Settle();
        EXPECT_TRUE(onScreen(*g.UIGameLocation->Object().FindChild("Panel")));
        EXPECT_FALSE(partlyOnScreen(*g.UIGameMode->Object().FindChild("Panel")));
    }
}

TEST(GarageCamera, TheWheelAndTheRightStickTurnTheCameraAndStopTheDrift) {
    GarageScene s;
    Garage& g = s.G();
    engine::ScriptedInput& input = s.app->Driver().Input();
    s.Frames(5);
    ASSERT_GT(g.rotationSpeed, 0) << "drifting";
    const float before = g.cameraPivotY->LocalEulerAngles().y;
    input.Scroll({0, 1});
    s.Frames(1);
    EXPECT_FLOAT_EQ(g.lastRotation, 0);
    EXPECT_FLOAT_EQ(g.rotationSpeed, 0);
    // Angles wrap at 360, so the difference is brought back into range: from 358 to 3 gives 3 -
    // 358 + 360 = 5, and from 5 to 10 gives 365, which `fmod` turns into 5 as well.
    EXPECT_NEAR(std::fmod(g.cameraPivotY->LocalEulerAngles().y - before + 360, 360), Garage::kWheelDegreesPerNotch, 0.01f);
    // The stick stays where it is put until the script moves it again, so the whole half second is
    // spent turning and the drift must not start meanwhile.
    input.RightStick(-1);
    s.Seconds(0.5);
    EXPECT_FLOAT_EQ(g.rotationSpeed, 0);
    const float turned = g.cameraPivotY->LocalEulerAngles().y;
    input.RightStick(0);
    s.Frames(2);
    EXPECT_GT(g.lastRotation, 0) << "the idle count runs again once the stick is back";
    EXPECT_NE(turned, before);
}
