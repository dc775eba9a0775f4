/*
 * Builds the store's user interface, from the menu of categories to the dialogs behind it, and
 * hands out pointers to the parts that the store's logic needs. build makes one Panels value and
 * passes it through a builder per panel, and each builder fills in its own fields. The panels
 * share a frame with a dimmed background, a card, a title and a close button, and are made hidden.
 * Buttons get no action here; they are only returned. The order in which elements are made
 * matters, because some children are found by index and later siblings cover earlier ones.
 */
#include "scenes/StorePanels.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/DialogAnimation.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "store/CurrencyDisplay.h"
#include "store/TotalInHand.h"

using platform::Button;
using platform::Color;
using platform::Engine;
using platform::Object;
using platform::Text;
using platform::TextAlign;
using platform::Vec2;
using Frame = StorePanels::Frame;
using Panels = StorePanels::Panels;
using Style = StorePanels::Style;

namespace {

// Anchors are fractions of the parent with y pointing up, and a position is the offset of the
// element's centre from its anchor.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.f};
constexpr Vec2 kBottom{0.5f, 0.f};

// Index i is the same weapon here, in the sprites below and in GameConstants' gem prices and
// powers, so the lists must keep one order.
constexpr const char* kWeaponNames[] = {"Sword", "Axe", "Hammer"};
constexpr const char* kWeaponSprites[] = {"sword", "axe", "hammer"};
// Shared by the menu's Invisibility tile and its offers, so the ring has the same tint in both
// places.
constexpr Color kInvisibleBlue{0.62f, 0.84f, 1.f, 1.f};

// x of tile i of `count` tiles `width` wide with `gap` between them, centred.
float column(int i, int count, float width, float gap) {
    // Three offers of width 236 with gap 28 span 764, which puts their centres at -264, 0 and 264.
    // The level menu's five tiles of 176 with gap 24 span 976 and run from -400 to 400 in steps of
    // 200.
    const float span = static_cast<float>(count) * width + static_cast<float>(count - 1) * gap;
    return -span * 0.5f + width * 0.5f + static_cast<float>(i) * (width + gap);
}

// A store tile that opens a dialog: an icon, a name and a line under it.
Button& categoryTile(Engine& engine, std::string name, Object& card, const char* sprite, Color tint,
                     std::string title, std::string caption, Vec2 position) {
    Object& tile = element(engine, std::move(name), card, kCentre, {176, 236}, position);
    StorePanels::image(tile, "panel", Style::kTile);
    Button& button = tile.addComponent<Button>();
    Object& icon = element(engine, "Icon", tile, kCentre, {104, 104}, {0, 36});
    StorePanels::image(icon, sprite, tint);
    StorePanels::label(engine, "Name", tile, std::move(title), 24, Style::kGold, kCentre, {168, 34},
                       {0, -44});
    StorePanels::label(engine, "Caption", tile, std::move(caption), 17, Style::kSand, kCentre, {168, 26},
                       {0, -80});
    return button;
}

// An offer tile: a button on an object named by its offer index, as the buy operations read it.
Button& offerTile(Engine& engine, Object& parent, int index, int count) {
    // The name is the bare decimal index, "0" to "2", because the buy operations read the offer
    // from it; a more telling name would break them.
    Object& tile = element(engine, std::to_string(index), parent, kCentre, {236, 292},
                           {column(index, count, 236, 28), -10});
    StorePanels::image(tile, "panel", Style::kTile);
    return tile.addComponent<Button>();
}

// The offer's headline (a percentage or seconds) over an icon, and the price at the bottom.
void offerContent(Engine& engine, Object& tile, const char* sprite, Color tint, std::string headline,
                  std::string caption, bool gems, int price) {
    // Used by the invisibility, fuel and health offers. Weapon tiles have their own builder, since
    // their children are found by index.
    Object& icon = element(engine, "Icon", tile, kCentre, {96, 96}, {0, 62});
    StorePanels::image(icon, sprite, tint);
    StorePanels::label(engine, "Headline", tile, std::move(headline), 40, Style::kGold, kCentre, {220, 50},
                       {0, -14});
    StorePanels::label(engine, "Caption", tile, std::move(caption), 18, Style::kSand, kCentre, {220, 26},
                       {0, -50});
    // Hung from the bottom edge: the centre is 36 up and the tag 50 high, which leaves 11 below
    // it.
    StorePanels::priceTag(engine, "Price", tile, gems, price, {170, 50}, {0, 36}, kBottom);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Building blocks

platform::Image& StorePanels::image(Object& object, const char* sprite, Color color) {
    auto& picture = object.addComponent<platform::Image>();
    picture.sprite = sprite;
    picture.color = color;
    return picture;
}

Text& StorePanels::label(Engine& engine, std::string name, Object& parent, std::string text, float fontSize,
                         Color color, Vec2 anchor, Vec2 size, Vec2 position) {
    Object& o = element(engine, std::move(name), parent, anchor, size, position);
    auto& t = o.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    // The text may shrink to fit its box, but not below 60% of the asked size: a 26 caption stops
    // at 15.6. Callers use the returned Text to change wrapping, alignment or this fitting.
    t.bestFit = true;
    t.minFontSize = fontSize * 0.6f;
    return t;
}

Button& StorePanels::button(Engine& engine, std::string name, Object& parent, std::string caption,
                            Color color, Vec2 size, Vec2 position, Vec2 anchor) {
    Object& o = element(engine, std::move(name), parent, anchor, size, position);
    image(o, "panel", color);
    Button& b = o.addComponent<Button>();
    // Weighs the channels by how bright they look to the eye and puts dark text on light buttons,
    // sand on dark ones. Pure green gives 0.7152 and gets dark text, while pure red gives 0.2126
    // and gets sand.
    const bool light = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b > 0.5f;
    // The caption box is 24 narrower and 10 lower than the button, so the text keeps clear of the
    // panel's edge: a 300 by 62 button leaves 276 by 52.
    Text& text = label(engine, "Caption", o, std::move(caption), 26, light ? Style::kDark : Style::kSand,
                       kCentre, {size.x - 24, size.y - 10});
    text.wrap = false;
    return b;
}

StorePanels::Frame StorePanels::frame(Engine& engine, std::string name, Object& parent, Vec2 cardSize,
                                      std::string title, std::string subtitle, bool slides, bool withTotals) {
    // Hidden until its operation shows it; a sliding dialog takes its slide-in from there. Only the
    // card slides: the dimmed screen behind it is there at once, so no edge of the screen shows
    // undimmed while the card comes in.
    Object& dialog = engine.ui().createElement(std::move(name), &parent, false);
    dialog.getComponent<platform::UiRect>()->stretch();
    image(dialog, "", Style::kOverlay);
    // Rim and card go under the holder, which is the dialog itself unless the card slides; the
    // dimming image stays on the dialog in both cases.
    Object* holder = &dialog;
    if (slides) {
        holder = &engine.ui().createElement("Slide", &dialog);
        holder->getComponent<platform::UiRect>()->stretch();
        holder->addComponent<DialogAnimation>();
    }

    // Ten larger than the card in both directions, so 5 show on each side. It has to be made
    // before the card, which then covers its middle.
    Object& rim = element(engine, "Rim", *holder, kCentre, cardSize + Vec2(10, 10));
    image(rim, "panel", Style::kRim);
    Object& card = element(engine, "Card", *holder, kCentre, cardSize);
    image(card, "panel", Style::kCard);

    // With the totals in the top-right corner the title keeps to the left; without, it is centred.
    const float titleWidth = withTotals ? cardSize.x - 440 : cardSize.x - 160;
    // With totals the title hangs from the card's top-left corner, otherwise from the middle of
    // the top edge; the x below is measured from that anchor.
    const Vec2 titleAnchor = withTotals ? Vec2(0, 1) : kTop;
    // The title starts 44 from the left and ends 396 from the right edge, while the totals row
    // starts at 386, so 10 stay free at any card width. On a 1080 card the title is 640 wide and
    // centred at 364. Without totals, 80 stay free on each side, enough to clear the close button,
    // which reaches 65 inwards.
    const float titleX = withTotals ? 44 + titleWidth * 0.5f : 0;
    Text& heading = label(engine, "Title", card, std::move(title), 38, Style::kGold, titleAnchor,
                          {titleWidth, 52}, {titleX, -46});
    heading.wrap = false;
    if (withTotals) heading.alignment = TextAlign::MiddleLeft;
    if (!subtitle.empty()) {
        // The subtitle may use the whole width but for 44 on each side, because it starts 76 below
        // the card's top and the totals row ends at 63.
        const float subtitleWidth = cardSize.x - 88;
        Text& line = label(engine, "Subtitle", card, std::move(subtitle), 19, Style::kSand, titleAnchor,
                           {subtitleWidth, 28}, {withTotals ? 44 + subtitleWidth * 0.5f : 0, -90});
        if (withTotals) line.alignment = TextAlign::MiddleLeft;
    }
    if (withTotals) totals(engine, card);

    // Made after the title and the totals, so nothing of the frame lies over it. Its centre is 38
    // in from the corner and its half width 27, which leaves an 11 margin.
    Object& close = element(engine, "Close", card, {1, 1}, {54, 54}, {-38, -38});
    image(close, "circle", Style::kClose);
    Button& closeButton = close.addComponent<Button>();
    label(engine, "Cross", close, "\u2715", 26, {1, 1, 1, 1}, kCentre, {40, 40});
    return {&dialog, &card, &closeButton};
}

void StorePanels::totals(Engine& engine, Object& card) {
    // The row's right end is 86 from the card's edge, 21 short of the close button. The frame's
    // title width depends on this place and size, so change them together.
    Object& row = element(engine, "Totals", card, {1, 1}, {300, 46}, {-236, -40});
    image(row, "panel", Style::kInset);
    const struct {
        const char* name;
        const char* sprite;
        platform::Tag tag;
        float x;
    } totals[] = {{"Coins", "coin", tags::CoinsInHand, -128}, {"Gems", "gem", tags::GemsInHand, 24}};
    // Each figure starts 3 to the right of its icon: for coins the icon covers -145 to -111 and
    // the text -108 to -8.
    for (const auto& t : totals) {
        Object& icon = element(engine, std::string(t.name) + "Icon", row, kCentre, {34, 34}, {t.x, 0});
        image(icon, t.sprite, {1, 1, 1, 1});
        // The "0" is only a starting text; the tag tells the coin figure from the gem figure, and
        // TotalInHand is added to both alike.
        Text& figure = label(engine, std::string(t.name) + "InHand", row, "0", 24, Style::kGold, kCentre,
                             {100, 36}, {t.x + 70, 0});
        figure.alignment = TextAlign::MiddleLeft;
        figure.wrap = false;
        figure.object().setTag(t.tag);
        figure.object().addComponent<TotalInHand>();
    }
}

Object& StorePanels::priceTag(Engine& engine, std::string name, Object& parent, bool gems, int price,
                              Vec2 size, Vec2 position, Vec2 anchor) {
    Object& tag = element(engine, std::move(name), parent, anchor, size, position);
    image(tag, "panel", Style::kInset);
    // The icon's right edge is 47 from the tag's left end and the figure starts at 48, so the two
    // do not overlap at any width. With a width of 170 the icon ends at -38 and the figure starts
    // at -37.
    Object& icon = element(engine, "Icon", tag, kCentre, {34, 34}, {-size.x * 0.5f + 30, 0});
    image(icon, gems ? "gem" : "coin", {1, 1, 1, 1});
    Text& figure = label(engine, "Price", tag, CurrencyDisplay::formatN0(price), 26, Style::kGold, kCentre,
                         {size.x - 60, size.y - 8}, {18, 0});
    figure.wrap = false;
    return tag;
}

// ---------------------------------------------------------------------------------------------------
// The panels

StorePanels::Panels StorePanels::buildLevel(Engine& engine, Object& parent) {
    // The level's store has the torch fuel and health dialogs as well, with their two tiles in the
    // menu.
    return build(engine, parent, true);
}

// Outside a level there is no torch or health to refill, so those tiles and dialogs are not built
// and their Panels fields are not filled in.
StorePanels::Panels StorePanels::buildMenu(Engine& engine, Object& parent) {
    return build(engine, parent, false);
}

namespace {

// The store panel: a tile per dialog.
void storeMenu(Engine& engine, Object& parent, bool level, Panels& p) {
    const Vec2 size = level ? Vec2(1080, 560) : Vec2(760, 560);
    Frame f = StorePanels::frame(engine, "StoreMenu", parent, size, level ? "The Merchant" : "Store",
                                 level ? "Gems buy weapons and invisibility, coins buy torch fuel and health"
                                       : "Gems buy weapons and invisibility, and turn into coins",
                                 false);
    p.mStoreMenu = f.dialog;
    p.closeStore = f.close;
    // Must equal the number of at() calls below, or the row is no longer centred.
    const int count = level ? 5 : 3;
    int i = 0;
    // Each call moves on to the next column, so call it once per tile, in left-to-right order.
    // Without the two coin tiles, Exchange simply takes the third column instead of the fifth.
    auto at = [&] { return Vec2(column(i++, count, 176, 24), -4); };
    p.showWeapons =
        &categoryTile(engine, "Weapons", *f.card, "sword", {1, 1, 1, 1}, "Weapons", "for gems", at());
    p.showInvisiblePower = &categoryTile(engine, "Invisibility", *f.card, "ring", kInvisibleBlue,
                                         "Invisibility", "for gems", at());
    if (level) {
        p.showFuel = &categoryTile(engine, "TorchFuel", *f.card, "torch", {1, 1, 1, 1}, "Torch Fuel",
                                   "for coins", at());
        p.showHealth =
            &categoryTile(engine, "Health", *f.card, "heart", {1, 1, 1, 1}, "Health", "for coins", at());
    }
    p.showConvert =
        &categoryTile(engine, "Exchange", *f.card, "gem", {1, 1, 1, 1}, "Exchange", "gems to coins", at());
    // A second way out beside the close button; each has its own field, so both need an action.
    p.leaveStore = &StorePanels::button(engine, "Leave", *f.card, level ? "LEAVE THE STORE" : "BACK",
                                        Style::kQuietButton, {300, 62}, {0, 56}, kBottom);
}

// Weapon i's tile: its child 0 (the price) shows while the weapon is not owned, child 2 (the buy
// ribbon) covers child 1's "owned" badge until it is bought. The weapon's picture turns once each time
// the offers are shown, inside its tile.
Button& weaponOffer(Engine& engine, Object& offers, int i) {
    Button& offer = offerTile(engine, offers, i, 3);
    Object& tile = offer.object();
    // Has to be made first, to be child 0. The art must follow as child 1 and the ribbon as child
    // 2, so put new parts inside the art and not directly under the tile.
    StorePanels::priceTag(engine, "Price", tile, true,
                          GameConstants::Required_Gems_For_Weapon[static_cast<size_t>(i)], {170, 50}, {0, 36},
                          kBottom);
    // Exactly as large as the tile from offerTile and centred on it, so positions in the art match
    // positions in the tile. If the tile's size changes, this one must follow.
    Object& art = element(engine, "Weapon", tile, kCentre, {236, 292});
    Object& icon = element(engine, "Icon", art, kCentre, {112, 112}, {0, 50});
    StorePanels::image(icon, kWeaponSprites[i], {1, 1, 1, 1});
    // The animation sits on the icon alone, so the name, the power and the badge stay still.
    icon.addComponent<ButtonAnimation>();
    StorePanels::label(engine, "Name", art, kWeaponNames[i], 30, Style::kGold, kCentre, {220, 40}, {0, -28});
    StorePanels::label(engine, "Power", art,
                       "Power " + std::to_string(GameConstants::weaponPowers[static_cast<size_t>(i)]), 18,
                       Style::kSand, kCentre, {220, 26}, {0, -60});
    // Present from the start for each weapon; what hides it is the ribbon lying over it, not a
    // switch of its own.
    Object& owned = element(engine, "Owned", art, {1, 1}, {96, 34}, {-56, -26});
    StorePanels::image(owned, "panel", Style::kInset);
    StorePanels::label(engine, "Caption", owned, "OWNED", 18, Style::kOwned, kCentre, {88, 28});
    // Same anchor, size and place as the "Owned" badge, and made after the art, so it hides the
    // badge completely while it is shown. Move the two together.
    Object& ribbon = element(engine, "Buy", tile, {1, 1}, {96, 34}, {-56, -26});
    StorePanels::image(ribbon, "panel", Style::kButton);
    StorePanels::label(engine, "Caption", ribbon, "BUY", 18, Style::kDark, kCentre, {88, 28});
    return offer;
}

// A sliding dialog of three offers: the parent of the offer tiles, named `offersName`, on its card.
Object& offerDialog(Engine& engine, Object& parent, const char* name, std::string title, std::string subtitle,
                    const char* offersName, Object*& dialog, Button*& close) {
    Frame f =
        StorePanels::frame(engine, name, parent, {900, 520}, std::move(title), std::move(subtitle), true);
    // `dialog` and `close` are references to the caller's Panels fields, which are filled in here,
    // before the offers are made.
    dialog = f.dialog;
    close = f.close;
    // Holds nothing but the offer tiles, so child i is offer i. Three tiles span 764 of its 840
    // width.
    return element(engine, offersName, *f.card, kCentre, {840, 320}, {0, -40});
}

// Weapons: child i of the offers' parent is weapon i.
void weaponsMenu(Engine& engine, Object& parent, Panels& p) {
    Object& offers =
        offerDialog(engine, parent, "WeaponsMenu", "Weapons", "A weapon hits harder than bare hands",
                    "Weapons", p.mWeaponsMenu, p.closeWeapons);
    // The parent is kept as well as the buttons, because a weapon's tile is found as its child of
    // the same index.
    p.mWeapons = &offers;
    for (int i = 0; i < 3; ++i) p.weaponOffers[static_cast<size_t>(i)] = &weaponOffer(engine, offers, i);
}

// Invisibility time for gems.
void invisibilityMenu(Engine& engine, Object& parent, Panels& p) {
    Object& offers = offerDialog(engine, parent, "VisiblePowerMenu", "Invisibility",
                                 "Enemies cannot see you while it lasts; spend it in any level", "Offers",
                                 p.mVisiblePowerMenu, p.closeVisiblePower);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        Button& offer = offerTile(engine, offers, i, 3);
        // Seconds, price and tile name all go by the same index, so the two GameConstants arrays
        // have to list the offers in one order.
        offerContent(engine, offer.object(), "ring", kInvisibleBlue,
                     std::to_string(GameConstants::Get_Invisible_Power_On_Gems[k]) + " s", "of invisibility",
                     true, GameConstants::Required_Gems_For_Invisible_Power[k]);
        p.visiblePowerOffers[k] = &offer;
    }
}

// Torch fuel and health for coins, in percent of the level's full amount.
void coinMenus(Engine& engine, Object& parent, Panels& p) {
    // One row per dialog, so a single loop can build both. The last three members point into `p`,
    // which is how the loop fills in the right Panels fields; the array members refer to
    // GameConstants' own arrays and copy nothing. Values are matched to members by position.
    const struct {
        const char* name;
        const char* title;
        const char* subtitle;
        const char* sprite;
        const char* caption;
        const std::array<int, 3>& percent;
        const std::array<int, 3>& price;
        Object** dialog;
        Button** close;
        std::array<Button*, 3>* offers;
    } kinds[] = {
        {"FuelMenu", "Torch Fuel", "Refill the torch before its light goes out", "torch",
         "of the torch's fuel", GameConstants::Get_Fuel_On_Coins,
         GameConstants::Required_Coins_For_Fuel_Percent, &p.mFuelMenu, &p.closeFuel, &p.fuelOffers},
        {"HealthMenu", "Health", "Heal your wounds for the rest of the level", "heart", "of full health",
         GameConstants::Get_Health_On_Coins, GameConstants::Required_Coins_For_Health_Percent, &p.mHealthMenu,
         &p.closeHealth, &p.healthOffers},
    };
    for (const auto& kind : kinds) {
        Object& offers = offerDialog(engine, parent, kind.name, kind.title, kind.subtitle, "Offers",
                                     *kind.dialog, *kind.close);
        for (int i = 0; i < 3; ++i) {
            const auto k = static_cast<size_t>(i);
            Button& offer = offerTile(engine, offers, i, 3);
            // The percentage becomes the headline, so 25 would read "+25%". The `false` marks the
            // price as coins, unlike the weapon and invisibility offers.
            offerContent(engine, offer.object(), kind.sprite, {1, 1, 1, 1},
                         "+" + std::to_string(kind.percent[k]) + "%", kind.caption, false, kind.price[k]);
            (*kind.offers)[k] = &offer;
        }
    }
}

// The exchange's row: a gem count in, and the coins it gives out.
void exchangeRow(Engine& engine, Object& card, Panels& p) {
    // Laid out from left to right within a half width of 350: gem icon, field from -260 to -60,
    // arrow, coin icon, and the result from 110 to 330.
    Object& row = element(engine, "Exchange", card, kCentre, {700, 90}, {0, 16});
    StorePanels::image(row, "panel", Style::kInset);
    Object& gem = element(engine, "GemIcon", row, kCentre, {56, 56}, {-300, 0});
    StorePanels::image(gem, "gem", {1, 1, 1, 1});
    Object& field = element(engine, "GemsForConvert", row, kCentre, {200, 62}, {-160, 0});
    auto& input = field.addComponent<platform::InputField>();
    input.keyboardType = platform::InputField::KeyboardType::NumberPad;
    input.validation = platform::InputField::Validation::Integer;
    // Nine digits end at 999,999,999, which still fits a 32-bit int; a tenth digit could go past
    // 2,147,483,647.
    input.characterLimit = 9;
    input.fontSize = 32;
    input.backgroundColor = Style::kSand;
    input.textColor = Style::kDark;
    input.placeholder = "gems";
    // Panels receives the object and not the InputField, and the same goes for the coin figure
    // below, so users fetch the component from it.
    p.mGemsForConvert = &field;
    StorePanels::label(engine, "Arrow", row, "\u2192", 44, Style::kGold, kCentre, {60, 60}, {0, 0});
    Object& coin = element(engine, "CoinIcon", row, kCentre, {56, 56}, {70, 0});
    StorePanels::image(coin, "coin", {1, 1, 1, 1});
    // "0" goes with the field, which starts without a number.
    Text& coins = StorePanels::label(engine, "CoinsForConvert", row, "0", 36, Style::kGold, kCentre,
                                     {220, 60}, {220, 0});
    coins.alignment = TextAlign::MiddleLeft;
    coins.wrap = false;
    p.mCoinsForConvert = &coins.object();
}

// The exchange: its row, and the limit message under it.
void exchangeMenu(Engine& engine, Object& parent, Panels& p) {
    // The rate is written into the subtitle once, when the panel is built.
    Frame f = StorePanels::frame(
        engine, "ConvertGemsIntoCoinsMenu", parent, {800, 440}, "Exchange Gems",
        "Every gem is worth " + std::to_string(GameConstants::Default_Gems_In_Coins_Rate) + " coins", true);
    p.mConvertGemsIntoCoinsMenu = f.dialog;
    p.closeConvert = f.close;
    exchangeRow(engine, *f.card, p);
    // Starts empty and keeps its place between the row and the button, so the layout does not move
    // when a message appears.
    Text& limit = StorePanels::label(engine, "GemsLimitInConvertion", *f.card, "", 22, Style::kWarning,
                                     kCentre, {700, 36}, {0, -56});
    p.mGemsLimitInConvertion = &limit.object();
    p.convert = &StorePanels::button(engine, "Convert", *f.card, "EXCHANGE", Style::kButton, {280, 66},
                                     {0, 62}, kBottom);
}

// Too few coins or gems: close, or try the fortune wheel.
void shortageDialog(Engine& engine, Object& parent, Panels& p) {
    // The last argument leaves out the totals, so this title is centred and has the width of the
    // card but for 80 on each side.
    Frame f = StorePanels::frame(engine, "NeedToBuyCoinsAndGemsDialog", parent, {680, 360},
                                 "Not Enough Coins or Gems", "", true, false);
    p.mNeedToBuyCoinsAndGemsDialog = f.dialog;
    p.closeShortage = f.close;
    Text& body = StorePanels::label(
        engine, "Message", *f.card,
        "Collect more in the tombs, exchange gems for coins, or try your luck on the fortune wheel.", 24,
        Style::kSand, kCentre, {560, 100}, {0, 28});
    // Keeps the message at its full size of 24, running over several lines, where label's fitting
    // could shrink it.
    body.bestFit = false;
    // The two buttons differ in width, so their centres are not symmetrical: this one covers -240
    // to -20 and the wheel's -10 to 250, leaving 10 between them.
    p.dismissShortage = &StorePanels::button(engine, "Dismiss", *f.card, "CLOSE", Style::kQuietButton,
                                             {220, 64}, {-130, 60}, kBottom);
    p.shortageToWheel = &StorePanels::button(engine, "SpinTheWheel", *f.card, "FORTUNE WHEEL", Style::kButton,
                                             {260, 64}, {120, 60}, kBottom);
}

}  // namespace

StorePanels::Panels StorePanels::build(Engine& engine, Object& parent, bool level) {
    Panels p;
    // The menu comes first, so the dialogs opened from its tiles lie over it.
    storeMenu(engine, parent, level, p);
    weaponsMenu(engine, parent, p);
    invisibilityMenu(engine, parent, p);
    if (level) coinMenus(engine, parent, p);
    exchangeMenu(engine, parent, p);
    // Last, so that it lies over the other panels when a purchase in one of them falls short.
    shortageDialog(engine, parent, p);
    return p;
}
