// The state machine: the scene contract, the menu, fades, death and revive, hit-stop, the gold skin.
#include "spine_fixture.h"
#include "engine/ui/controls.h"
#include <fstream>

// Each path is looked up from the game node, so moving or renaming a node in the scene shows up
// here as a null. EXPECT instead of ASSERT lets the loop go on after a miss, and one run names all
// the paths that are gone.
TEST_F(SpineTest, StartUpBuildsTheSceneTheGameLooksUp) {
    const char* paths[] = {
        "IslandTerrain",
        "Resources",
        "Animals",
        "Buildings",
        "PlayerBody",
        "SunLight",
        "Critters",
        "M4Root",
        "SfxChop",
        "SfxMine",
        "SfxBow",
        "SfxSplash",
        "SfxCraft",
        "SfxEat",
        "SfxHit",
        "SfxPickup",
        "SfxNight",
        "SfxThunder",
        "SfxFanfare",
        "BgmPlayer",
        "NightBgmPlayer",
        "UI/HUD/VitalsBox/HPBar",
        "UI/HUD/VitalsBox/HungerBar",
        "UI/HUD/VitalsBox/ThirstBar",
        "UI/HUD/VitalsBox/StaminaBar",
        "UI/HUD/TopRight/LblTime",
        "UI/HUD/TopRight/LblWeather",
        "UI/HUD/TopRight/TopBtns",
        "UI/HUD/QuestBanner/LblQuest",
        "UI/HUD/LblPrompt",
        "UI/HUD/HotbarPanel/HotbarBox",
        "UI/HUD/ActionControls",
        "UI/HUD/CraftPanel/VBox/Scroll/RecipeList",
        "UI/HUD/CraftPanel/VBox/LblCraftHint",
        "UI/HUD/BagPanel/VBox/Header/BtnSortBag",
        "UI/HUD/BagPanel/VBox/BodySplit/BagSection/BagGrid",
        "UI/HUD/BagPanel/VBox/BodySplit/BagSection/LblItemDesc",
        "UI/HUD/BagPanel/VBox/BodySplit/EquipSection/LblCharStats",
        "UI/HUD/BagPanel/VBox/BodySplit/EquipSection/BtnEqHead",
        "UI/HUD/BagPanel/VBox/BodySplit/EquipSection/BtnEqBody",
        "UI/HUD/BagPanel/VBox/BodySplit/EquipSection/BtnEqWeapon",
        "UI/HUD/BagPanel/VBox/BodySplit/EquipSection/BtnEqTool",
        "UI/HUD/ChestPanel/VBox/ChestGrid",
        "UI/HUD/ChestPanel/VBox/BtnQuickStack",
        "UI/HUD/ChestPanel/VBox/Header/BtnCloseChest",
        "UI/HUD/MerchantPanel/VBox/TradeList",
        "UI/HUD/MerchantPanel/VBox/Header/BtnCloseMerchant",
        "UI/HUD/WorldMapPanel/VBox/MapCanvas",
        "UI/HUD/WorldMapPanel/VBox/Header/BtnCloseMap",
        "UI/HUD/CodexPanel/VBox/LblCodexBody",
        "UI/HUD/CodexPanel/VBox/Header/BtnCloseCodex",
        "UI/HUD/PausePanel/VBox/SliderBgm",
        "UI/HUD/PausePanel/VBox/SliderSfx",
        "UI/HUD/PausePanel/VBox/BtnGfx",
        "UI/HUD/PausePanel/VBox/BtnBonusWood",
        "UI/HUD/FishingPanel/VBox/FishBar",
        "UI/HUD/FishingPanel/VBox/LblBait",
        "UI/HUD/MinimapPanel/MinimapDraw",
        "UI/HUD/FlashOverlay",
        "UI/HUD/StickOverlay",
        "UI/HUD/StoryPanel",
        "UI/HUD/ActionControls/BtnCrouch",
        "UI/FadeRect",
        "UI/StartPanel/VBox/BtnLoad",
        "UI/MenuBg",
        "UI/SettingsPanel/VBox/SliderBgmMenu",
        "UI/SettingsPanel/VBox/SliderSfxMenu",
        "UI/HowToPanel",
        "UI/DeathPanel/VBox/LblDeathStats",
        "UI/DeathPanel/VBox/BtnRevive",
        "UI/VictoryPanel/VBox/LblVictoryStats",
        "UI/ToastLayer",
    };
    for (const char* p : paths) EXPECT_NE(game->get_node(p), nullptr) << p;
    // At start-up the label holds just the base text. The story tests cut this same base off the
    // front of the label to read what a world has added to it.
    EXPECT_EQ(game->codex_base_text, game->codex_body_lbl->text);
}

TEST_F(SpineTest, ContinueShowsOnlyWhenTheSaveFileExists) {
    Node* btn_load = game->get_node("UI/StartPanel/VBox/BtnLoad");
    // The button is hidden while the data folder holds no save of that name.
    EXPECT_EQ(game->state, MainSurvival::MENU);
    EXPECT_FALSE(btn_load->visible);
    // An empty JSON object is enough, because the button asks for a file and not for a loadable
    // world. The temporary stream closes at the end of the statement, so the file is complete
    // before the menu looks for it.
    std::ofstream(data_folder + "/kirau_wirasagi_v8_save.json") << "{}";
    game->_show_menu();
    EXPECT_TRUE(btn_load->visible) << "tested each time the menu shows";
}

// Two states outside play are tried, the menu and death, each for 120 steps or two seconds. The
// clock is compared exactly, so even one step of drift fails.
TEST_F(SpineTest, NothingMovesOutsidePlay) {
    const double t = game->time_of_day;
    step(120);
    EXPECT_EQ(game->time_of_day, t);
    game->start_fresh_world();
    // Writing hp does not change the state by itself; the next step finds the zero and moves to
    // DEAD. The second clock value is read after that step, so whatever the dying step did to the
    // time is not counted.
    game->hp = 0.0;
    step();
    ASSERT_EQ(game->state, MainSurvival::DEAD);
    const double t_dead = game->time_of_day;
    step(120);
    EXPECT_EQ(game->time_of_day, t_dead);
}

TEST_F(SpineTest, FadeRunsItsCallbackAtBlackAndComesBack) {
    int calls = 0;
    game->_play_fade_transition([&] { calls++; });
    step(13);  // 0.217 s
    EXPECT_EQ(calls, 0);
    // The 14th step brings the total to 0.233 s, so the black point lies between 0.217 s and 0.233
    // s. The overlay is opaque in the same frame, which covers whatever the callback changes.
    step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(game->fade_rect->color.a, 1.0f, 1e-4);
    step(16);  // the way back takes 0.28 s from the callback's frame
    EXPECT_GT(game->fade_rect->color.a, 0.0f);
    // 16 steps make 0.267 s and 17 make 0.283 s, so this is the first frame past 0.28 s. The count
    // stays at 1 because the callback belongs to the black point and not to the end of the fade.
    step(1);
    EXPECT_NEAR(game->fade_rect->color.a, 0.0f, 1e-4);
    EXPECT_EQ(calls, 1);
}

// The wrapper from _while_playing tests the state when the callback runs, not when the fade
// starts. The first fade begins in play, but the zero health ends play well before the black point
// at step 14, so the inner function is skipped.
TEST_F(SpineTest, AFadeMidpointGuardedByPlayDoesNothingAfterDeath) {
    game->start_fresh_world();
    int slept = 0;
    game->_play_fade_transition(game->_while_playing([&] { slept++; }));
    game->hp = 0.0;  // a bite during the fade
    step(20);
    EXPECT_EQ(game->state, MainSurvival::DEAD);
    EXPECT_EQ(slept, 0);
    // The control case: the same wrapper in a world that stays in play lets the call through, so
    // the zero above comes from the death and not from a fade that never reached black.
    game->start_fresh_world();
    game->_play_fade_transition(game->_while_playing([&] { slept++; }));
    step(20);
    EXPECT_EQ(slept, 1);
}

TEST_F(SpineTest, ReviveIsGrantedOnceAfterTheAdAndKeepsPoisonTicking) {
    game->start_fresh_world();
    game->hp = 0.0;
    // Hunger and poison are set before the death to show what crosses the revive: hunger is lifted
    // from 10 to 30, while the poison keeps its remaining time and rate.
    game->hunger = 10.0;
    game->poison_remaining = 20.0;
    game->poison_dps = 2.0;
    step();
    ASSERT_EQ(game->state, MainSurvival::DEAD);
    ASSERT_FALSE(game->btn_revive->disabled);
    game->_on_btn_revive_pressed();
    step(30);
    game->_on_btn_revive_pressed();  // pressed again before the grant: a second request
    // 30 + 43 = 73 steps. The second request started 30 steps later, so it comes due near step
    // 103, inside the 60 steps run further down.
    step(43);  // 1.22 s after the first press
    ASSERT_EQ(game->state, MainSurvival::PLAYING);
    EXPECT_TRUE(game->revive_used);
    EXPECT_NEAR(game->hunger, 30.0, 0.02);
    const double hp_after = game->hp;
    // The tolerance leaves room for one step of poison, 2.0 / 60 = 0.033.
    EXPECT_NEAR(hp_after, 60.0, 0.1);
    step(60);  // the second grant lands in here and must change nothing
    EXPECT_EQ(game->state, MainSurvival::PLAYING);
    EXPECT_NEAR(game->hp, hp_after - 2.0, 1e-6) << "poison goes on, no second revive";

    // The second death in the same world finds revive_used set, so the button is disabled and its
    // text says why.
    game->hp = 0.0;
    step();
    ASSERT_EQ(game->state, MainSurvival::DEAD);
    EXPECT_TRUE(game->btn_revive->disabled);
    EXPECT_EQ(game->btn_revive->text, "REVIVE SUDAH DIPAKAI (1x)");
    // The handler is called directly, past the disabled button, and must refuse by itself: it
    // shows the toast and starts no request. The 90 steps after it are 1.5 s, longer than the 1.22
    // s a granted revive takes.
    game->_on_btn_revive_pressed();
    EXPECT_EQ(game->last_toast.text, "Revive gratis sudah dipakai (1x). Coba lagi dari awal!");
    EXPECT_EQ(game->last_toast.color, "#f87171");
    step(90);
    EXPECT_EQ(game->state, MainSurvival::DEAD);
}

TEST_F(SpineTest, HitStopFreezesAllButTheClouds) {
    game->start_fresh_world();
    // The clouds get a node of their own here, so that there is something whose turning can be
    // measured during the freeze.
    game->clouds_root = game->make_child<Node3D>("Clouds");
    game->hitstop_timer = 0.03;
    const double t = game->time_of_day, hunger = game->hunger;
    step(1);
    EXPECT_EQ(game->time_of_day, t);
    EXPECT_EQ(game->hunger, hunger);
    EXPECT_NEAR(game->clouds_root->rotation.y, 0.004 / 60.0, 1e-9);
    step(1);
    EXPECT_EQ(game->time_of_day, t);
    step(1);  // 0.03 s is just under two steps of 1/60 s; the third step runs
    EXPECT_GT(game->time_of_day, t);
    // The clouds turned in all three steps, the two frozen ones included, at 0.004 radians a
    // second.
    EXPECT_NEAR(game->clouds_root->rotation.y, 3 * 0.004 / 60.0, 1e-9);
}

TEST_F(SpineTest, PoisonShowsAPopupEverySecond) {
    game->start_fresh_world();
    // At 60 neither value brings healing, so the poison is the one thing that moves health: 100 -
    // 30 x 0.5 = 85.
    game->hunger = game->thirst = 60.0;
    game->poison_remaining = 30.0;
    game->poison_dps = 0.5;
    game->console_popups.clear();
    // 31 seconds for 30 seconds of poison. The extra second shows that the popups and the loss
    // stop together with the poison.
    step(30 * 60 + 60);
    ASSERT_EQ(game->console_popups.size(), 30u);
    for (auto& p : game->console_popups) {
        EXPECT_EQ(p.text, "-RACUN");
        EXPECT_EQ(p.color, "#a855f7");
    }
    EXPECT_NEAR(game->hp, 85.0, 1e-6);
}

// premium_skin_granted outlives a new world, so the second start empties the bag and hands out no
// second skin, while premium_skin_gold stays on.
TEST_F(SpineTest, TheGoldSkinComesOncePerRun) {
    game->start_fresh_world();
    EXPECT_EQ(game->inventory.get("skin_emas"), 1);
    game->start_fresh_world();
    EXPECT_EQ(game->inventory.get("skin_emas"), 0);
    EXPECT_TRUE(game->premium_skin_gold);
    // Clearing the flag is all that _ensure_premium_skin needs to grant again.
    game->premium_skin_granted = false;  // a save without the grant, as the loader would set it
    game->_ensure_premium_skin();
    EXPECT_EQ(game->inventory.get("skin_emas"), 1);
}

TEST_F(SpineTest, RewardGrantRunsOnceEvenIfCalledTwice) {
    int grants = 0;
    game->_run_simulated_rewarded([&] { grants++; }, "bonus_wood");
    // 71 steps are 1.183 s and 73 are 1.217 s, so the grant falls between them. The 120 steps that
    // follow give a repeated grant time to show itself.
    step(71);
    EXPECT_EQ(grants, 0);
    step(2);
    EXPECT_EQ(grants, 1);
    step(120);
    EXPECT_EQ(grants, 1);
}

// The reward is not tied to the state, unlike a fade callback wrapped by _while_playing: a request
// made in play is still paid after the menu has opened.
TEST_F(SpineTest, BonusWoodArrivesAfterLeavingPlay) {
    game->start_fresh_world();
    game->_on_btn_bonus_wood_pressed();
    game->_show_menu();
    step(75);
    // A new world starts with 2 wood, and the bonus adds 5.
    EXPECT_EQ(game->inventory.get("wood"), 2 + 5);
    EXPECT_EQ(game->last_toast.text, "Bonus iklan: +5 Kayu!");
}
