/*
 * Keeps the list of text entries that the program needs from a language and compares a loaded
 * TextData with it. The list is a compile-time array whose rows pair an entry with the number of
 * values filled in, whether those may be left out, and a short note on its use; a second array
 * holds the order of speakers and lines of the intro. Callers can read both through views, or look
 * up a single row. The check walks the list in order, asks the given TextData for each text and
 * collects problems, which can then be turned into readable lines one at a time. The language has
 * to be loaded into that TextData beforehand, because empty tables make each row come back as
 * missing.
 */
#include "data/TextRequirements.h"

#include <algorithm>

#include "data/TextData.h"
#include "data/TextFormat.h"

namespace {

// Ordered by IDX. The meaning, context and wording of each entry is documented for translators with the
// English file; the values counted here are those the code fills in.
constexpr TextRequirement kRequirements[] = {
    // UnitNameText
    {{TextType::UnitNameText, 0}, 0, false, "display name of PEASANT"},
    {{TextType::UnitNameText, 1}, 0, false, "display name of GUARD"},
    {{TextType::UnitNameText, 2}, 0, false, "display name of SWORDMAN"},
    {{TextType::UnitNameText, 3}, 0, false, "display name of ARCHER"},
    {{TextType::UnitNameText, 4}, 0, false, "display name of ASSASSIN"},
    {{TextType::UnitNameText, 5}, 0, false, "display name of KNIGHT"},
    {{TextType::UnitNameText, 6}, 0, false, "display name of MAGE"},
    {{TextType::UnitNameText, 7}, 0, false, "display name of HEALER"},
    {{TextType::UnitNameText, 8}, 0, false, "display name of SPEARMAN"},
    {{TextType::UnitNameText, 9}, 0, false, "display name of WARLORD"},
    {{TextType::UnitNameText, 10}, 0, false, "display name of THIEF"},
    {{TextType::UnitNameText, 11}, 0, false, "display name of RANGER"},
    {{TextType::UnitNameText, 12}, 0, false, "display name of WIZARD"},
    {{TextType::UnitNameText, 13}, 0, false, "display name of ELVENKNIGHT"},
    {{TextType::UnitNameText, 14}, 0, false, "display name of ELVENSPEARMAN"},
    {{TextType::UnitNameText, 15}, 0, false, "display name of RIFLEMAN"},
    {{TextType::UnitNameText, 16}, 0, false, "display name of HAMMERMAN"},
    {{TextType::UnitNameText, 17}, 0, false, "display name of IRONKNIGHT"},
    {{TextType::UnitNameText, 18}, 0, false, "display name of HUNTRESS"},
    {{TextType::UnitNameText, 19}, 0, false, "display name of ARCANEMASTER"},
    {{TextType::UnitNameText, 20}, 0, false, "display name of BLOODYDANCER"},
    {{TextType::UnitNameText, 21}, 0, false, "display name of WARLOCK"},
    {{TextType::UnitNameText, 22}, 0, false, "display name of CENTURION"},
    {{TextType::UnitNameText, 23}, 0, false, "display name of WINDSNIPER"},
    {{TextType::UnitNameText, 24}, 0, false, "display name of ARCANELORD"},
    {{TextType::UnitNameText, 25}, 0, false, "display name of BLOODYACROBAT"},
    {{TextType::UnitNameText, 26}, 0, false, "display name of ARCHWARLOCK"},
    {{TextType::UnitNameText, 27}, 0, false, "display name of DESTROYER"},
    // CommonUIText
    {{TextType::CommonUIText, 0}, 0, false, "loading overlay message"},
    {{TextType::CommonUIText, 1}, 0, false, "OK button of notices"},
    {{TextType::CommonUIText, 2}, 0, false, "No/cancel button of confirmations"},
    {{TextType::CommonUIText, 3}, 0, false, "default Yes button label"},
    {{TextType::CommonUIText, 4}, 0, false, "default No button label"},
    {{TextType::CommonUIText, 5}, 0, false, "close button label"},
    {{TextType::CommonUIText, 6}, 0, false, "default popup title"},
    // MainLobbyText
    {{TextType::MainLobbyText, 0}, 1, true, "rewarded advert caption"},
    {{TextType::MainLobbyText, 1}, 0, false, "bottom bar: daily bonus button"},
    {{TextType::MainLobbyText, 2}, 0, false, "bottom bar: army button; army screen title"},
    {{TextType::MainLobbyText, 3}, 0, false, "shop title; upgrade price label"},
    {{TextType::MainLobbyText, 4}, 0, false, "bottom bar: story stages button"},
    {{TextType::MainLobbyText, 5}, 0, false, "endless mode name and title"},
    {{TextType::MainLobbyText, 6}, 0, false, "bottom bar: cleared badge caption"},
    {{TextType::MainLobbyText, 8}, 1, false, "gift box: Jewels reward"},
    {{TextType::MainLobbyText, 11}, 0, false, "quit confirmation title and Yes"},
    {{TextType::MainLobbyText, 12}, 0, false, "quit confirmation message"},
    {{TextType::MainLobbyText, 13}, 0, false, "gift box caption and titles"},
    {{TextType::MainLobbyText, 14}, 1, false, "gift box: Coins reward"},
    {{TextType::MainLobbyText, 16}, 0, false, "gift reminder body"},
    // StageText
    {{TextType::StageText, 0}, 1, false, "world map title"},
    {{TextType::StageText, 1}, 0, false, "difficulty label"},
    {{TextType::StageText, 2}, 0, false, "difficulty NORMAL"},
    {{TextType::StageText, 3}, 0, false, "difficulty HARD"},
    {{TextType::StageText, 4}, 0, false, "difficulty HELL"},
    {{TextType::StageText, 5}, 0, false, "endless screen: enemy base caption"},
    {{TextType::StageText, 6}, 0, false, "world map / endless start button"},
    {{TextType::StageText, 7}, 0, false, "endless best score label"},
    {{TextType::StageText, 8}, 0, false, "stage unlock marker"},
    {{TextType::StageText, 9}, 1, false, "stage entry title"},
    {{TextType::StageText, 10}, 0, false, "stage entry: enemy list caption"},
    {{TextType::StageText, 11}, 0, false, "stage entry: party caption"},
    {{TextType::StageText, 12}, 0, false, "stage entry: start battle button"},
    // Stage entry, army and result screens
    {{TextType::StageText, 96}, 0, false, "stage entry: boss badge of the enemy list"},
    // UnitInfoText
    {{TextType::UnitInfoText, 0}, 0, false, "unit information title"},
    {{TextType::UnitInfoText, 1}, 2, false, "unit info: stats line"},
    {{TextType::UnitInfoText, 3}, 0, false, "buy-next-level button"},
    {{TextType::UnitInfoText, 9}, 0, false, "attack type MELEE"},
    {{TextType::UnitInfoText, 10}, 0, false, "attack type RANGED"},
    {{TextType::UnitInfoText, 11}, 0, false, "attack type MELEEWIDE"},
    {{TextType::UnitInfoText, 12}, 0, false, "attack type RANGEDWIDE"},
    {{TextType::UnitInfoText, 13}, 0, false, "none (no unit / type / skill)"},
    {{TextType::UnitInfoText, 15}, 0, false, "attack speed SLOW"},
    {{TextType::UnitInfoText, 16}, 0, false, "attack speed VERYSLOW"},
    {{TextType::UnitInfoText, 17}, 0, false, "attack speed NORMAL"},
    {{TextType::UnitInfoText, 18}, 0, false, "attack speed FAST"},
    {{TextType::UnitInfoText, 19}, 0, false, "attack speed VERYFAST"},
    {{TextType::UnitInfoText, 20}, 0, false, "unit info: skill heading"},
    {{TextType::UnitInfoText, 21}, 0, false, "bonus ability heading and popup title"},
    {{TextType::UnitInfoText, 22}, 1, false, "empty bonus slot"},
    {{TextType::UnitInfoText, 23}, 0, false, "redraw a bonus ability"},
    {{TextType::UnitInfoText, 24}, 0, false, "drop rate label"},
    {{TextType::UnitInfoText, 25}, 0, false, "drop rates button and list title"},
    {{TextType::UnitInfoText, 26}, 0, false, "unit skill name POISON"},
    {{TextType::UnitInfoText, 27}, 0, false, "unit skill name STUN"},
    {{TextType::UnitInfoText, 28}, 0, false, "unit skill name KNOCKBACK"},
    {{TextType::UnitInfoText, 29}, 0, false, "unit skill name POWERUP"},
    {{TextType::UnitInfoText, 30}, 0, false, "unit skill name SLOW"},
    {{TextType::UnitInfoText, 31}, 0, false, "unit skill name HEAL"},
    {{TextType::UnitInfoText, 32}, 0, false, "unit skill name HASTE"},
    {{TextType::UnitInfoText, 33}, 3, false, "POISON description"},
    {{TextType::UnitInfoText, 34}, 2, false, "STUN description"},
    {{TextType::UnitInfoText, 35}, 2, false, "KNOCKBACK description"},
    {{TextType::UnitInfoText, 36}, 3, false, "POWERUP description"},
    {{TextType::UnitInfoText, 37}, 3, false, "SLOW description"},
    {{TextType::UnitInfoText, 38}, 1, false, "HEAL description"},
    {{TextType::UnitInfoText, 39}, 3, false, "HASTE description"},
    {{TextType::UnitInfoText, 48}, 1, false, "bonus ability ATK_UP_1-3 description"},
    {{TextType::UnitInfoText, 49}, 1, false, "bonus ability HP_UP_1-3 description"},
    {{TextType::UnitInfoText, 50}, 1, false, "bonus ability MOVE_SPD_UP_1-3 description"},
    {{TextType::UnitInfoText, 51}, 1, false, "bonus ability DEC_COOLDOWN_1-3 description"},
    {{TextType::UnitInfoText, 52}, 1, false, "bonus ability DEC_ENERGY_COST description"},
    {{TextType::UnitInfoText, 53}, 1, false, "bonus ability HP_DRAIN_1-3 description"},
    {{TextType::UnitInfoText, 54}, 2, false, "bonus ability BOMB description"},
    {{TextType::UnitInfoText, 55}, 2, false, "bonus ability SHOCK_1-3 description"},
    // Shop, information and coin shop screens
    {{TextType::UnitInfoText, 64}, 0, false, "unit info: button opening the bonus ability popup"},
    {{TextType::UnitInfoText, 65}, 0, false, "unit info: bonus abilities still locked below level 10"},
    // Stage entry, army and result screens
    {{TextType::UnitInfoText, 96}, 0, false, "army screen: caption of the party slots"},
    {{TextType::UnitInfoText, 97}, 0, false, "army screen: caption of the skill slots"},
    {{TextType::UnitInfoText, 98}, 0, false, "army screen: how the unit list works"},
    {{TextType::UnitInfoText, 99}, 0, false, "army screen: how the skill list works"},
    {{TextType::UnitInfoText, 100}, 0, false, "army screen: refused, the party is full"},
    {{TextType::UnitInfoText, 101}, 0, false, "army screen: refused, both skill slots are taken"},
    // ToastText
    {{TextType::ToastText, 1}, 0, false, "new skill: skill slots full"},
    // ButtonSkillText
    {{TextType::ButtonSkillText, 0}, 0, false, "battle skill name WHIRLWIND"},
    {{TextType::ButtonSkillText, 1}, 0, false, "battle skill name SNOWSTORM"},
    {{TextType::ButtonSkillText, 2}, 0, false, "battle skill name GIANTIZER"},
    {{TextType::ButtonSkillText, 3}, 0, false, "battle skill name CONTAMINATION"},
    {{TextType::ButtonSkillText, 4}, 0, false, "battle skill name LIGHTNING"},
    {{TextType::ButtonSkillText, 5}, 3, false, "WHIRLWIND description"},
    {{TextType::ButtonSkillText, 6}, 4, false, "SNOWSTORM description"},
    {{TextType::ButtonSkillText, 7}, 3, false, "GIANTIZER description"},
    {{TextType::ButtonSkillText, 8}, 3, false, "CONTAMINATION description"},
    {{TextType::ButtonSkillText, 9}, 3, false, "LIGHTNING description"},
    // BattleText
    {{TextType::BattleText, 0}, 0, false, "pause: resume"},
    {{TextType::BattleText, 1}, 0, false, "pause: quit (story)"},
    {{TextType::BattleText, 2}, 0, false, "story quit message"},
    {{TextType::BattleText, 3}, 0, false, "quit (Yes; lose screen)"},
    {{TextType::BattleText, 4}, 0, false, "endless pause note"},
    {{TextType::BattleText, 5}, 0, false, "endless: retreat"},
    {{TextType::BattleText, 6}, 0, false, "endless quit message"},
    {{TextType::BattleText, 8}, 0, false, "tutorial hint 1"},
    {{TextType::BattleText, 9}, 0, false, "tutorial hint 2"},
    {{TextType::BattleText, 10}, 0, false, "tutorial hint 3"},
    {{TextType::BattleText, 11}, 0, false, "tutorial hint 4"},
    {{TextType::BattleText, 12}, 0, false, "endless clock caption"},
    {{TextType::BattleText, 13}, 0, false, "lose screen: retry"},
    {{TextType::BattleText, 14}, 0, false, "win screen prompt"},
    {{TextType::BattleText, 19}, 0, false, "lose screen: continue for Jewels"},
    // The battle's screens: result titles, the reason of a loss, the pause title, the intro banner.
    {{TextType::BattleText, 64}, 0, false, "win screen title"},
    {{TextType::BattleText, 65}, 0, false, "lose screen title"},
    {{TextType::BattleText, 66}, 0, false, "lose screen: the player's base fell"},
    {{TextType::BattleText, 67}, 0, false, "lose screen: the countdown ran out"},
    {{TextType::BattleText, 68}, 0, false, "game over screen title (endless)"},
    {{TextType::BattleText, 69}, 0, false, "pause panel title"},
    {{TextType::BattleText, 70}, 2, false, "intro banner: world and stage number"},
    {{TextType::BattleText, 71}, 0, false, "intro banner: the endless mode"},
    // BattleResultText
    {{TextType::BattleResultText, 0}, 0, false, "result: star rewards caption"},
    {{TextType::BattleResultText, 1}, 0, false, "result: stage reward caption"},
    {{TextType::BattleResultText, 5}, 1, false, "result: stage caption"},
    {{TextType::BattleResultText, 6}, 0, false, "result: time left caption"},
    {{TextType::BattleResultText, 7}, 0, false, "result: endless title"},
    {{TextType::BattleResultText, 8}, 0, false, "unlock popup title (unit)"},
    {{TextType::BattleResultText, 9}, 1, false, "unlock popup message"},
    {{TextType::BattleResultText, 10}, 0, false, "later button"},
    {{TextType::BattleResultText, 11}, 0, false, "unlock popup: shop button"},
    {{TextType::BattleResultText, 16}, 0, false, "unlock popup title (skill)"},
    {{TextType::BattleResultText, 17}, 0, false, "endless score caption"},
    {{TextType::BattleResultText, 18}, 0, false, "double reward: title"},
    {{TextType::BattleResultText, 19}, 0, false, "double reward: message"},
    // Stage entry, army and result screens
    {{TextType::BattleResultText, 64}, 0, false, "result screen: mark of a new best endless score"},
    {{TextType::BattleResultText, 65}, 0, false, "result screen: double reward offered without adverts"},
    {{TextType::BattleResultText, 66}, 0, false, "result screen: double reward button subtitle"},
    {{TextType::BattleResultText, 67}, 0, false, "result screen: refused, the reward was doubled already"},
    // UpgradeText
    {{TextType::UpgradeText, 0}, 0, false, "shop tab: units"},
    {{TextType::UpgradeText, 1}, 0, false, "bottom bar: shop button; shop tab 1"},
    {{TextType::UpgradeText, 2}, 0, false, "skills tab"},
    {{TextType::UpgradeText, 3}, 0, false, "shop tab: base"},
    {{TextType::UpgradeText, 4}, 2, false, "shop: unlock by stage"},
    {{TextType::UpgradeText, 5}, 2, false, "shop: unlock by endless score"},
    {{TextType::UpgradeText, 8}, 0, false, "not enough Coins: title"},
    {{TextType::UpgradeText, 9}, 0, false, "not enough Coins: message"},
    {{TextType::UpgradeText, 10}, 0, false, "not enough Jewels: title"},
    {{TextType::UpgradeText, 11}, 0, false, "not enough Jewels: message"},
    {{TextType::UpgradeText, 12}, 0, false, "base upgrade name"},
    {{TextType::UpgradeText, 13}, 0, false, "recharge upgrade name"},
    {{TextType::UpgradeText, 14}, 2, false, "shop: recharge next level"},
    {{TextType::UpgradeText, 15}, 1, false, "new unit/skill title"},
    {{TextType::UpgradeText, 16}, 1, false, "new unit message"},
    {{TextType::UpgradeText, 17}, 0, false, "new unit: party full"},
    {{TextType::UpgradeText, 19}, 0, false, "level up title"},
    {{TextType::UpgradeText, 20}, 1, false, "new skill message"},
    {{TextType::UpgradeText, 21}, 1, false, "base upgrade info"},
    {{TextType::UpgradeText, 23}, 1, false, "recharge level info"},
    // Shop, information and coin shop screens
    {{TextType::UpgradeText, 64}, 0, false, "shop tab: heroes (units of the last line)"},
    // ShopText
    {{TextType::ShopText, 0}, 0, false, "go to the Coin shop"},
    {{TextType::ShopText, 1}, 0, false, "Jewel shop button"},
    {{TextType::ShopText, 2}, 0, false, "coin and jewel shop title"},
    {{TextType::ShopText, 3}, 0, false, "free item label"},
    {{TextType::ShopText, 4}, 0, false, "watch advert button"},
    {{TextType::ShopText, 5}, 0, false, "purchase done title"},
    {{TextType::ShopText, 8}, 2, false, "coin purchase confirmation"},
    {{TextType::ShopText, 10}, 0, false, "buy (not owned)"},
    {{TextType::ShopText, 13}, 0, false, "result: coin booster line"},
    // Shop, information and coin shop screens
    {{TextType::ShopText, 64}, 1, false, "coin shop: bonus amount of a row"},
    // DailyText
    {{TextType::DailyText, 0}, 0, false, "daily bonus popup title"},
    {{TextType::DailyText, 1}, 1, false, "calendar day"},
    {{TextType::DailyText, 2}, 0, false, "claimed day"},
    {{TextType::DailyText, 3}, 0, false, "daily bonus hint"},
    {{TextType::DailyText, 4}, 0, false, "daily bonus claimed note"},
    {{TextType::DailyText, 5}, 1, false, "calendar Jewels reward"},
    {{TextType::DailyText, 6}, 1, false, "calendar Coins reward"},
    // OptionText
    {{TextType::OptionText, 0}, 0, false, "options"},
    {{TextType::OptionText, 1}, 0, false, "options: music switch"},
    {{TextType::OptionText, 2}, 0, false, "options: sound effects switch"},
    {{TextType::OptionText, 3}, 0, false, "options: reminder switch"},
    {{TextType::OptionText, 4}, 0, false, "options: switch on"},
    {{TextType::OptionText, 5}, 0, false, "options: switch off"},
    {{TextType::OptionText, 6}, 0, false, "options: language button"},
    {{TextType::OptionText, 7}, 0, false, "options: cloud save heading"},
    {{TextType::OptionText, 8}, 0, false, "options: back up button"},
    {{TextType::OptionText, 9}, 0, false, "options: restore button"},
    {{TextType::OptionText, 10}, 1, false, "options: last backup date"},
    {{TextType::OptionText, 11}, 0, false, "options: support link"},
    {{TextType::OptionText, 12}, 0, false, "options: privacy policy link"},
    {{TextType::OptionText, 13}, 0, false, "options: consent link"},
    {{TextType::OptionText, 14}, 0, false, "language popup title"},
    {{TextType::OptionText, 15}, 0, false, "back up confirmation"},
    {{TextType::OptionText, 16}, 0, false, "restore confirmation"},
    {{TextType::OptionText, 17}, 0, false, "options: version label"},
    {{TextType::OptionText, 21}, 0, false, "restore done"},
    {{TextType::OptionText, 24}, 0, false, "backup done"},
    {{TextType::OptionText, 25}, 0, false, "restore: nothing found title"},
    {{TextType::OptionText, 26}, 0, false, "restore: nothing found message"},
    {{TextType::OptionText, 27}, 0, false, "loading message (alternative)"},
    // OptionText of the options screen's about panel and headings
    {{TextType::OptionText, 64}, 0, false, "options: about button and panel title"},
    {{TextType::OptionText, 65}, 0, false, "about panel: fonts heading"},
    {{TextType::OptionText, 66}, 0, false, "about panel: libraries heading"},
    {{TextType::OptionText, 67}, 0, false, "about panel: team line"},
    {{TextType::OptionText, 68}, 1, false, "about panel: build and test tools, not shipped"},
    {{TextType::OptionText, 69}, 0, false, "options: help and privacy heading"},
    // ExText
    {{TextType::ExText, 0}, 0, false, "empty party message"},
    {{TextType::ExText, 1}, 0, false, "empty party title"},
    {{TextType::ExText, 4}, 0, false, "no connection title"},
    {{TextType::ExText, 5}, 0, false, "no connection message"},
    {{TextType::ExText, 6}, 0, false, "cloud save notice title"},
    {{TextType::ExText, 9}, 0, false, "backup failed"},
    // ExText: the house adverts (the advert panel and the quit question's card)
    {{TextType::ExText, 16}, 0, false, "house advert panel: heading"},
    {{TextType::ExText, 17}, 1, false, "house advert panel: seconds until the reward"},
    {{TextType::ExText, 18}, 0, false, "house advert panel: closing early pays nothing"},
    {{TextType::ExText, 19}, 0, false, "house advert panel: the countdown has run out"},
    {{TextType::ExText, 20}, 0, false, "house advert panel: close button before the reward"},
    {{TextType::ExText, 21}, 0, false, "house advert panel: close button that collects the reward"},
    {{TextType::ExText, 22}, 0, false, "house advert badge"},
    {{TextType::ExText, 23}, 0, false, "house advert panel: an advert without reward may close at once"},
    {{TextType::ExText, 24}, 0, false, "house advert tip: peasants"},
    {{TextType::ExText, 25}, 0, false, "house advert tip: archers"},
    {{TextType::ExText, 26}, 0, false, "house advert tip: healers"},
    {{TextType::ExText, 27}, 0, false, "house advert tip: upgrading units (knight)"},
    {{TextType::ExText, 28}, 0, false, "house advert tip: whirlwind"},
    {{TextType::ExText, 29}, 0, false, "house advert tip: snowstorm"},
    {{TextType::ExText, 30}, 0, false, "house advert tip: giant growth"},
    {{TextType::ExText, 31}, 0, false, "house advert tip: lightning"},
    // EtcPopupText
    {{TextType::EtcPopupText, 0}, 0, false, "endless unlock title"},
    {{TextType::EtcPopupText, 1}, 1, false, "endless unlock message"},
    {{TextType::EtcPopupText, 2}, 0, false, "rate prompt title"},
    {{TextType::EtcPopupText, 3}, 0, false, "rate prompt message"},
    {{TextType::EtcPopupText, 4}, 0, false, "rate prompt: rate button"},
    {{TextType::EtcPopupText, 5}, 0, false, "rate prompt: later button"},
    {{TextType::EtcPopupText, 6}, 0, false, "how-to-play title"},
    {{TextType::EtcPopupText, 7}, 0, false, "how-to-play page 1"},
    {{TextType::EtcPopupText, 8}, 0, false, "how-to-play page 2"},
    {{TextType::EtcPopupText, 9}, 0, false, "how-to-play page 3"},
    {{TextType::EtcPopupText, 10}, 0, false, "how-to-play page 4"},
    {{TextType::EtcPopupText, 11}, 0, false, "how-to-play page 5"},
    {{TextType::EtcPopupText, 12}, 0, false, "how-to-play page 6"},
    {{TextType::EtcPopupText, 13}, 0, false, "how-to-play page 7"},
    {{TextType::EtcPopupText, 14}, 0, false, "more games title"},
    // The game agreement popup of the title
    // EtcPopupText: the game service (achievements, leaderboards, sign-in)
    {{TextType::EtcPopupText, 16}, 0, false, "game service: achievements screen title"},
    {{TextType::EtcPopupText, 17}, 0, false, "game service: leaderboards screen title"},
    {{TextType::EtcPopupText, 18}, 1, false, "game service: achievement unlocked on a date"},
    {{TextType::EtcPopupText, 19}, 0, false, "game service: achievement unlocked, date unknown"},
    {{TextType::EtcPopupText, 20}, 0, false, "game service: achievement locked"},
    {{TextType::EtcPopupText, 21}, 2, false, "game service: unlocked count of all"},
    {{TextType::EtcPopupText, 22}, 1, false, "game service: achievement progress percent"},
    {{TextType::EtcPopupText, 23}, 1, false, "game service: leaderboard heading with difficulty"},
    {{TextType::EtcPopupText, 24}, 0, false, "game service: leaderboard rank column"},
    {{TextType::EtcPopupText, 25}, 0, false, "game service: leaderboard player column"},
    {{TextType::EtcPopupText, 26}, 0, false, "game service: leaderboard score column"},
    {{TextType::EtcPopupText, 27}, 0, false, "game service: leaderboard date column"},
    {{TextType::EtcPopupText, 28}, 0, false, "game service: empty leaderboard"},
    {{TextType::EtcPopupText, 29}, 0, false, "game service: sign-in button"},
    {{TextType::EtcPopupText, 30}, 0, false, "game service: sign-out button"},
    {{TextType::EtcPopupText, 31}, 1, false, "game service: signed in with profile name"},
    {{TextType::EtcPopupText, 32}, 0, false, "game service: not signed in"},
    {{TextType::EtcPopupText, 33}, 0, false, "game service: why to sign in"},
    {{TextType::EtcPopupText, 34}, 0, false, "options: game service row title"},
    {{TextType::EtcPopupText, 35}, 2, false, "game service: page of pages"},
    {{TextType::EtcPopupText, 64}, 0, false, "game agreement: title"},
    {{TextType::EtcPopupText, 65}, 0, false, "game agreement: message"},
    {{TextType::EtcPopupText, 66}, 0, false, "game agreement: reminders choice"},
    {{TextType::EtcPopupText, 67}, 0, false, "game agreement: agree button"},
    {{TextType::EtcPopupText, 68}, 0, false, "game agreement: terms and privacy link"},
    // EtcPopupText: the how-to-play page headings
    {{TextType::EtcPopupText, 96}, 0, false, "how-to-play heading 1: summon"},
    {{TextType::EtcPopupText, 97}, 0, false, "how-to-play heading 2: energy and recharge"},
    {{TextType::EtcPopupText, 98}, 0, false, "how-to-play heading 3: skills"},
    {{TextType::EtcPopupText, 99}, 0, false, "how-to-play heading 4: victory and stars"},
    {{TextType::EtcPopupText, 100}, 0, false, "how-to-play heading 5: bosses"},
    {{TextType::EtcPopupText, 101}, 0, false, "how-to-play heading 6: upgrades"},
    {{TextType::EtcPopupText, 102}, 0, false, "how-to-play heading 7: bonus abilities"},
    // IntroText
    {{TextType::IntroText, 0}, 0, false, "intro: skip button"},
    {{TextType::IntroText, 1}, 0, false, "intro: continue prompt"},
    {{TextType::IntroText, 8}, 0, false, "intro speaker: Lord Aldric"},
    {{TextType::IntroText, 9}, 0, false, "intro speaker: Captain Maren"},
    {{TextType::IntroText, 10}, 0, false, "intro speaker: Scout"},
    {{TextType::IntroText, 11}, 0, false, "intro speaker: Narrator"},
    {{TextType::IntroText, 16}, 0, false, "intro line 1 (Narrator)"},
    {{TextType::IntroText, 17}, 0, false, "intro line 2 (Narrator)"},
    {{TextType::IntroText, 18}, 0, false, "intro line 3 (Scout)"},
    {{TextType::IntroText, 19}, 0, false, "intro line 4 (Lord Aldric)"},
    {{TextType::IntroText, 20}, 0, false, "intro line 5 (Captain Maren)"},
    {{TextType::IntroText, 21}, 0, false, "intro line 6 (Lord Aldric)"},
    {{TextType::IntroText, 22}, 0, false, "intro line 7 (Captain Maren)"},
    {{TextType::IntroText, 23}, 0, false, "intro line 8 (Lord Aldric)"},
    {{TextType::IntroText, 24}, 0, false, "intro line 9 (Scout)"},
    {{TextType::IntroText, 25}, 0, false, "intro line 10 (Lord Aldric)"},
};

// Speaker names are IntroText 8 to 11 (Lord, Captain, Scout, Narrator); the lines start at 16.
constexpr IntroLine kIntroScript[] = {
    {11, 16}, {11, 17}, {10, 18}, {8, 19}, {9, 20}, {8, 21}, {9, 22}, {8, 23}, {10, 24}, {8, 25},
};

// Counts occurrences that do not overlap: "aa" is found twice in "aaaa", not three times. The
// comparison is exact, so upper and lower case differ. `part` must hold at least one character,
// because the search moves on by its length and would otherwise stay at the same position for
// ever. An empty `text` gives 0.
std::size_t CountOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    // Each search resumes just behind the previous hit. When the hit ends the text, the next start
    // equals the text's length, which find accepts and answers with npos, so no separate bounds
    // test is needed.
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Writes an index the way a translator sees it in the text, so 2 becomes "{2}". It serves the
// messages of Check alone, which passes indexes from 0 up; a format after a colon, as in
// "{1:#,0}", is not repeated in the message.
std::string Placeholder(int index) {
    return "{" + std::to_string(index) + "}";
}

}  // namespace

// The view refers to the static array itself: nothing is copied, the caller owns nothing, and it
// stays valid for the whole run of the program. Rows come in the order that Find relies on.
std::span<const TextRequirement> TextRequirements::All() {
    return kRequirements;
}

// Gives the entries alone, without counts and notes, in the same order as the rows of All. The
// list is built by the first call and shared by later ones, so the returned reference stays valid
// until the program's static objects are destroyed.
const std::vector<TextRef>& TextRequirements::RequiredTextEntries() {
    // A function-local static is initialised exactly once, even when several threads arrive
    // together. Filling it inside a lambda that is called on the spot lets the finished vector be
    // const, so no caller can alter what the others see.
    static const std::vector<TextRef> refs = [] {
        std::vector<TextRef> list;
        // The final length is known from the array, so one allocation is enough and the loop never
        // has to move the elements.
        list.reserve(std::size(kRequirements));
        for (const TextRequirement& r : kRequirements) list.push_back(r.ref);
        return list;
    }();
    return refs;
}

// Looks a row up by binary search, which works only while the rows are in ascending order of their
// entries. A new row therefore has to go in at its sorted place, not at the end of a block that
// happens to fit its subject; out of order, it or its neighbours could be missed. Each entry
// should have one row: of two equal ones this returns the first, while Check would go through
// both. The result points into the static array and must not be freed; nullptr means that the
// entry is not required.
const TextRequirement* TextRequirements::Find(TextRef ref) {
    // Finds the first row whose entry is not less than the wanted one, which is not yet a match.
    // The comparison takes a row on the left and a bare entry on the right, so no dummy row has to
    // be made for the search.
    const auto at =
        std::lower_bound(std::begin(kRequirements), std::end(kRequirements), ref,
                         [](const TextRequirement& r, const TextRef& key) { return r.ref < key; });
    // The end test must come first, since an entry behind the last row, such as IntroText 26,
    // leaves nothing to dereference. The equality test then rejects gaps: for MainLobbyText 7 the
    // search stops at the row of entry 8, the entries differ, and the result is nullptr.
    return at != std::end(kRequirements) && at->ref == ref ? &*at : nullptr;
}

// Goes through all the rows and does not stop at the first problem, so one run shows a translator
// everything there is to mend. A missing text gives exactly one problem, while a text that exists
// can give several, which stand next to each other because the result follows the order of the
// rows. An empty result means that no row had anything to report. Texts that a language holds for
// entries without a row are not looked at.
std::vector<TextProblem> TextRequirements::Check(const TextData& texts) {
    std::vector<TextProblem> problems;
    for (const TextRequirement& r : kRequirements) {
        const std::string* text = texts.Find(r.ref.type, r.ref.entry);
        if (!text) {
            // The note on the entry's use goes into the message, since a number alone says little
            // to a translator: UnitNameText 3 reads "missing (display name of ARCHER)". Making the
            // note a std::string lets the pieces be joined with +.
            problems.push_back({r.ref, "missing (" + std::string(r.use) + ")"});
            // The remaining tests dereference the pointer, so a missing text must leave the loop's
            // body here.
            continue;
        }
        // Starts as false for each text, because HighestPlaceholder is described as setting the
        // flag when it meets a bad brace, not as clearing it. Declared outside the loop, one bad
        // text could mark those after it as well.
        bool malformed = false;
        // One call yields two facts: the largest index in use, or -1 when the text has no
        // placeholder, and whether some brace is not part of a well-formed one.
        const int highest = TextFormat::HighestPlaceholder(*text, &malformed);
        // The message is a plain string that does not pass through TextFormat, so its doubled
        // braces appear exactly as the translator has to type them. A bad brace does not end the
        // tests: the well-formed placeholders in the same text are still compared with the row.
        if (malformed)
            problems.push_back({r.ref, "has a brace outside a {n} placeholder (write {{ or }} for a brace)"});
        // Indexes start at 0, so a row with n values allows 0 to n - 1 and an index equal to the
        // count is already too high. The -1 of a text without placeholders stays below any count,
        // even 0. TextFormat would leave such a placeholder on the screen as written. This applies
        // to rows with optional values too: those may leave a value out, but not ask for one that
        // is never supplied.
        if (highest >= r.argCount) {
            // Only the highest index is named, even if others are too high as well. UpgradeText 4
            // gets two values, so a text with "{2}" and "{3}" reads: uses {3} but the game fills
            // in only {0} to {1}. A count of 0 has its own wording, which also keeps the other
            // branch from computing an index of -1.
            problems.push_back(
                {r.ref, r.argCount == 0
                            ? "uses " + Placeholder(highest) + " but the game fills in no values"
                            : "uses " + Placeholder(highest) + " but the game fills in only {0} to " +
                                  Placeholder(r.argCount - 1)});
        }
        // The highest index cannot reveal gaps: with three values, "{0} {2}" passes the test above
        // although "{1}" is absent. Hence each index is looked for separately, unless the row says
        // that the text may do without its values, as the one for MainLobbyText 0 does.
        if (!r.argsOptional) {
            // Each absent index becomes a problem of its own. ButtonSkillText 6 gets four values,
            // so a text that shows just "{0}" and "{1}" is reported twice, for "{2}" and for
            // "{3}". The order within the sentence is free, since languages place the values
            // differently, and using a value twice is allowed. With a count of 0 the loop does not
            // run.
            for (int i = 0; i < r.argCount; ++i)
                if (!TextFormat::UsesPlaceholder(*text, i))
                    problems.push_back({r.ref, "leaves out " + Placeholder(i)});
        }
        // The opening tag is searched for only up to its equals sign, because the colour that
        // follows varies from text to text.
        const std::size_t opened = CountOf(*text, "<color=");
        // The slash in the closing tag keeps it from being counted as an opening one, so the two
        // totals are independent.
        const std::size_t closed = CountOf(*text, "</color>");
        // The totals are compared, not the positions. A text without colour has 0 of both and
        // passes; one with two opening tags and one closing tag is reported with both numbers,
        // which tells the translator which side is short.
        if (opened != closed)
            problems.push_back({r.ref, "unbalanced colour markup: " + std::to_string(opened) +
                                           " <color=...> and " + std::to_string(closed) + " </color>"});
    }
    return problems;
}

// Puts a problem on one line that names the entry in both forms in use: by table and entry, as the
// code asks for it, and by IDX, as the language file stores it. UpgradeText is the tenth table, so
// its entry 4 has IDX 9 * 128 + 4 = 1156 and the line starts with "UpgradeText 4 (IDX 1156): ",
// followed by the reason.
std::string TextRequirements::Describe(const TextProblem& problem) {
    // The first piece is made a std::string so that the whole chain of + has a string on its left
    // from the start.
    return std::string(EnumName(problem.ref.type)) + " " + std::to_string(problem.ref.entry) + " (IDX " +
           std::to_string(problem.ref.Idx()) + "): " + problem.reason;
}

std::span<const IntroLine> TextRequirements::IntroScript() {
    return kIntroScript;
}
