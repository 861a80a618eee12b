#!/usr/bin/env python3
"""Writes the menu scene's interface.

    python3 scripts/make_menus.py

writes content/templates/Menu/Menu.json: the screens of the menu scene "MainMenu" (which
scripts/make_maps.py writes and which instances this template), their overlays, the loading window
and the stand of the menu rooster with the camera poses. The layout is designed here, in reference
pixels of 1280 x 720; change it here and run the script again rather than editing the JSON.

Object names are the paths the menu code and its tests reach widgets by ("Canvas/MainMenuScreen/
TeamFightButton"); a screen's component finds its widgets through the fields written below.
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUTPUT = os.path.join(ROOT, "content", "templates", "Menu", "Menu.json")

BACKGROUND = [0.09, 0.11, 0.16, 0.92]
WINDOW = [0.14, 0.17, 0.24, 0.97]
BUTTON = [0.93, 0.55, 0.16, 1]
QUIET_BUTTON = [0.3, 0.36, 0.48, 1]
GOLD = [1, 0.84, 0.3, 1]
GREY = [0.75, 0.8, 0.85, 1]
RED = [1, 0.35, 0.3, 1]

SHOP_TABS = ["Weapons", "Roosters", "Hats", "Shoes", "Eyes", "Beaks", "Vehicles", "Pets", "Other vehicles",
             "Weapons 2", "Bodyguards", "Horses"]
# The same on a Russian device.
SHOP_TABS_RU = ["Оружие", "Петухи", "Шляпы", "Обувь", "Глаза", "Клювы", "Машины", "Питомцы", "Авиация",
                "Оружие 2", "Охрана", "Лошади"]
MODES = [("PvP", "Deathmatch", "deathmatch", None), ("TeamFight", "Team fight", "team_fight", None),
         ("BattleRoyalePvP", "Battle royale", None, "Королевская битва"),
         ("BattleRoyaleTeams", "Royale teams", None, "Битва отрядов")]


def widget(x, y, w, h, anchor=(0.5, 0.5), **extra):
    """A fixed-size rectangle whose pivot is the anchor point of the parent, moved by (x, y)."""
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(anchor),
              "anchoredPosition": [x, y], "sizeDelta": [w, h]}
    fields.update(extra)
    return {"type": "Widget", "fields": fields}


def fill(**extra):
    return {"type": "Widget", "fields": extra} if extra else {"type": "Widget"}


def node(name, components, children=None, active=True):
    obj = {"name": name}
    if not active:
        obj["active"] = False
    obj["components"] = components
    if children:
        obj["children"] = children
    return obj


def localized(key):
    """The label's text from the interface's language by key (its own text until the first frame)."""
    return [{"type": "LocalizedLabel", "fields": {"localizationKey": key}}] if key else []


def own_texts(english, russian):
    """A label without a key of the text tables: its own English and Russian texts, the device's language
    picking one."""
    return [{"type": "LocalizedLabel2", "fields": {"englishText": english, "russianText": russian}}] if russian else []


def text(name, rect, value, size=22, align="Left", color=None, key=None, ru=None):
    fields = {"text": value, "fontSize": size, "alignment": align}
    if color:
        fields["color"] = color
    rect.setdefault("fields", {})["raycastTarget"] = False
    return node(name, [rect, {"type": "Text", "fields": fields}, *localized(key), *own_texts(value, ru)])


def button(name, rect, label, color=BUTTON, size=22, key=None, ru=None):
    return node(name, [rect, {"type": "Panel", "fields": {"color": color}}, {"type": "Button"},
                       {"type": "Text", "fields": {"text": label, "fontSize": size, "alignment": "Center"}},
                       *localized(key), *own_texts(label, ru)])


def field(name, rect, value="", limit=0, password=False):
    fields = {"characterLimit": limit} if limit else {}
    if password:
        fields["contentType"] = "Password"
    if value:
        fields["text"] = value
    return node(name, [rect, {"type": "InputField", "fields": fields} if fields else {"type": "InputField"}])


def panel(name, rect, color, children=None, active=True, components=()):
    return node(name, [rect, {"type": "Panel", "fields": {"color": color}}, *components], children, active)


def screen(name, component, fields, children):
    """A screen over the whole canvas, hidden until shown, with a back button in its top-left corner."""
    fields = {"backButton": "BackButton", **fields}
    return node(name, [fill(), {"type": "Panel", "fields": {"color": BACKGROUND}},
                       {"type": component, "fields": fields}],
                [button("BackButton", widget(30, -24, 140, 50, (0, 1)), "Back", QUIET_BUTTON, key="back"), *children], False)


def main_menu():
    # The bar slides in from the left under a mask of the widget's colour (nothing clips widgets).
    opaque = WINDOW[:3] + [1]
    level = node("LevelWidget", [widget(-30, -24, 360, 80, (1, 1)), {"type": "Panel", "fields": {"color": opaque}},
                                 {"type": "PlayerLevelWidget",
                                  "fields": {"playerLevelLabel": "Level", "progressLine": "BarArea/Bar"}}], [
        text("Caption", widget(14, -8, 100, 36, (0, 1)), "Level", 22, "Left", GREY, ru="Уровень"),
        text("Level", widget(100, -4, 80, 40, (0, 1)), "1", 32, "Left", GOLD),
        panel("BarArea", widget(-14, 14, 160, 16, (1, 0)), [0.24, 0.27, 0.36, 1], [
            panel("Bar", widget(0, 0, 160, 16, (0, 0.5)), GOLD)]),
        panel("Mask", widget(0, 0, 186, 44, (0, 0)), opaque),
    ])
    rate = node("RateWidget", [fill(raycastTarget=False),
                               {"type": "ReviewGameWidget",
                                "fields": {"window": "Window", "yesButton": "Window/YesButton",
                                           "laterButton": "Window/LaterButton", "neverButton": "Window/NeverButton",
                                           "linkLabel": "../Link"}}], [
        panel("Window", widget(0, 0, 520, 220), WINDOW, [
            text("Question", widget(0, -20, 480, 60, (0.5, 1)), "Do you like Rooster Arena? Rate it!", 26, "Center",
                 ru="Нравится Rooster Arena? Оцени её!"),
            button("YesButton", widget(-170, 30, 150, 56, (0.5, 0)), "Yes", ru="Да"),
            button("LaterButton", widget(0, 30, 150, 56, (0.5, 0)), "Later", QUIET_BUTTON, ru="Позже"),
            button("NeverButton", widget(170, 30, 150, 56, (0.5, 0)), "Never", QUIET_BUTTON, ru="Никогда"),
        ], active=False)])
    fields = {"CameraPosForThisScreen": "../../Stage/CameraPoses/MainMenu", "playerNameInput": "NameInput",
              "playerNamePlaceHolder": "NameInput/Placeholder", "gameVersionLabel": "Version",
              "gameVersion": "Rooster Arena 1.0", "threeDTitle": "Title", "linkLabel": "Link",
              "shopButton": "ShopButton", "multiplayerButton": "MultiplayerButton",
              "teamFightButton": "TeamFightButton", "battleRoyaleButton": "BattleRoyaleButton",
              "settingsButton": "SettingsButton", "rateButton": "Links/RateButton",
              "privacyButton": "Links/PrivacyButton", "socialButton": "Links/SocialButton",
              "savedGamesButton": "SavedGamesButton"}
    children = [
        text("Title", widget(0, -20, 700, 70, (0.5, 1)), "ROOSTER ARENA", 54, "Center", GOLD),
        text("NameCaption", widget(40, -110, 200, 30, (0, 1)), "Nickname", 20, "Left", [0.15, 0.18, 0.25, 1],
             ru="Имя"),
        node("NameInput", [widget(40, -140, 320, 48, (0, 1)), {"type": "InputField", "fields": {"characterLimit": 13}}],
             [text("Placeholder", fill(), "Touch to enter name", 18, "Left", [0.5, 0.5, 0.55, 1],
                   key="toch_to_enter_name")]),
        level,
        button("TeamFightButton", widget(40, 260, 320, 70, (0, 0)), "Quick play: team fight", key="play_teamfight"),
        button("BattleRoyaleButton", widget(40, 175, 320, 70, (0, 0)), "Quick play: battle royale",
               ru="Королевская битва"),
        button("MultiplayerButton", widget(40, 90, 320, 70, (0, 0)), "Rooms", ru="Комнаты"),
        button("ShopButton", widget(-40, 175, 260, 70, (1, 0)), "Shop", key="shop"),
        button("SettingsButton", widget(-40, 90, 260, 70, (1, 0)), "Settings", QUIET_BUTTON, ru="Настройки"),
        saved_games_button(),
        node("Links", [widget(0, 20, 600, 44, (0.5, 0))], [
            button("RateButton", widget(-200, 0, 180, 40), "Rate us", QUIET_BUTTON, 18, ru="Оценить"),
            button("PrivacyButton", widget(0, 0, 180, 40), "Privacy policy", QUIET_BUTTON, 18,
                   ru="Конфиденциальность"),
            button("SocialButton", widget(200, 0, 180, 40), "Our page", QUIET_BUTTON, 18, ru="Наша страница"),
        ]),
        text("Link", widget(0, 70, 900, 30, (0.5, 0)), "", 18, "Center", GREY),
        text("Version", widget(-10, 6, 300, 24, (1, 0)), "", 14, "Right", GREY),
        rate,
        *promotions(),
    ]
    # The screen shown first, with nowhere to go back to; clear, so that the rooster on its stand shows.
    return node("MainMenuScreen", [fill(raycastTarget=False), {"type": "MainMenuScreen", "fields": fields}], children)


def promotions():
    """The main menu's parts that the remote configuration fills: the update notice, the new-game banner and
    the list of the maker's other games. A picture not downloaded (yet) shows its placeholder."""
    def picture(name, rect):
        return node(name, [rect, {"type": "Image", "fields": {"color": [0.24, 0.27, 0.36, 1]}}], [
            text("Placeholder", fill(), "?", 30, "Center", GREY)])
    notice = node("UpdateChecker", [fill(raycastTarget=False),
                                    {"type": "NewVersionChecker",
                                     "fields": {"updateButton": "Prompt/UpdateButton",
                                                "noThanksButton": "Prompt/NoThanksButton", "linkLabel": "../Link"}}], [
        panel("Prompt", widget(0, -110, 520, 130, (0.5, 1)), WINDOW, [
            text("Message", widget(0, -8, 500, 60, (0.5, 1)), "New version available.\nIt's better to update", 22,
                 "Center", key="new_version_msg"),
            button("UpdateButton", widget(-100, 10, 170, 46, (0.5, 0)), "Update", key="update"),
            button("NoThanksButton", widget(100, 10, 170, 46, (0.5, 0)), "Not now", QUIET_BUTTON,
                   key="not_now_update"),
        ], active=False)])
    banner = node("NewGameBanner", [fill(raycastTarget=False),
                                    {"type": "NewGameBanner",
                                     "fields": {"previewImage": "Window/Picture", "gameTitle": "Window/Title",
                                                "window": "Window", "tryButton": "Window/TryButton",
                                                "hideButton": "Window/HideButton", "linkLabel": "../Link"}}], [
        panel("Window", widget(40, -200, 320, 180, (0, 1)), WINDOW, [
            text("Caption", widget(140, -10, 140, 26, (0, 1)), "New game!", 18, "Left", GOLD, ru="Новая игра!"),
            picture("Picture", widget(10, -10, 120, 120, (0, 1))),
            text("Title", widget(140, -40, 170, 60, (0, 1)), "", 22, "Left"),
            button("TryButton", widget(140, 12, 120, 44, (0, 0)), "Try it", ru="Попробовать"),
            button("HideButton", widget(-6, -6, 32, 32, (1, 1)), "x", QUIET_BUTTON, 18),
        ], active=False)])
    row = node("RowTemplate", [widget(0, 0, 280, 64, (0.5, 1)), {"type": "Panel", "fields": {"color": QUIET_BUTTON}},
                               {"type": "Button"}], [
        picture("Icon", widget(4, 0, 56, 56, (0, 0.5))),
        text("Name", widget(70, 0, 200, 56, (0, 0.5)), "", 20),
    ])
    games = node("MoreGames", [fill(raycastTarget=False),
                               {"type": "AdsWidget",
                                "fields": {"container": "Window/Games", "window": "Window",
                                           "closeButton": "Window/CloseButton", "linkLabel": "../Link"}}], [
        panel("Window", widget(-40, -120, 300, 340, (1, 1)), WINDOW, [
            text("Caption", widget(10, -6, 240, 34, (0, 1)), "More games", 22, "Left", GOLD, ru="Другие игры"),
            button("CloseButton", widget(-6, -6, 32, 32, (1, 1)), "x", QUIET_BUTTON, 18),
            node("Games", [widget(0, -44, 280, 286, (0.5, 1)), {"type": "ScrollList", "fields": {"spacing": 6}}],
                 [row]),
        ], active=False)])
    return [notice, banner, games]


def settings():
    key_row = node("RowTemplate", [widget(0, 0, 440, 36, (0, 1))], [
        text("Action", widget(0, 0, 220, 36, (0, 0.5)), "", 18, "Left", GREY),
        field("Key", widget(0, 0, 200, 32, (1, 0.5)), limit=16),
    ])
    fields = {"vibroToggle": "VibroToggle", "nameInput": "NameInput", "sensitivitySlider": "SensitivitySlider",
              "volumeSlider": "VolumeSlider", "fullScreenToggle": "FullScreenToggle", "keysList": "Keys/List"}
    rows = [("Nickname", "Имя", field("NameInput", widget(260, -110, 300, 44, (0, 1)))),
            ("Vibration", "Вибрация", node("VibroToggle", [widget(260, -170, 44, 44, (0, 1)), {"type": "Toggle"}])),
            ("Mouse sensitivity", "Чувствительность",
             node("SensitivitySlider", [widget(260, -230, 300, 36, (0, 1)), {"type": "Slider"}])),
            ("Sound volume", "Громкость", node("VolumeSlider", [widget(260, -290, 300, 36, (0, 1)), {"type": "Slider"}])),
            ("Full screen", "Весь экран",
             node("FullScreenToggle", [widget(260, -350, 44, 44, (0, 1)), {"type": "Toggle"}]))]
    children = [text("Title", widget(0, -20, 600, 60, (0.5, 1)), "Settings", 40, "Center", ru="Настройки")]
    for i, (caption, ru, control) in enumerate(rows):
        children.append(text(caption.replace(" ", "") + "Caption", widget(40, -110 - 60 * i, 210, 44, (0, 1)),
                             caption, 22, "Left", GREY, ru=ru))
        children.append(control)
    children.append(node("Keys", [widget(-40, -100, 460, 600, (1, 1))], [
        text("Caption", widget(0, 0, 440, 30, (0, 1)), "Keys", 22, "Left", GREY, ru="Клавиши"),
        node("List", [widget(0, -36, 460, 564, (0, 1)), {"type": "ScrollList", "fields": {"spacing": 4}}],
             [key_row]),
    ]))
    return screen("SettingsScreen", "SettingsScreen", fields, children)


def rooms():
    row = node("RowTemplate", [widget(0, 0, 1000, 40, (0.5, 1)), {"type": "Panel", "fields": {"color": QUIET_BUTTON}},
                               {"type": "Button"}], [
        text("Name", widget(16, 0, 330, 40, (0, 0.5)), "", 20),
        text("Mode", widget(350, 0, 200, 40, (0, 0.5)), "", 20, "Left", GREY),
        text("Map", widget(560, 0, 220, 40, (0, 0.5)), "", 20, "Left", GREY),
        text("Players", widget(790, 0, 60, 40, (0, 0.5)), "", 20, "Right"),
        text("Slash", widget(850, 0, 20, 40, (0, 0.5)), "/", 20, "Center", GREY),
        text("MaxPlayers", widget(870, 0, 60, 40, (0, 0.5)), "", 20, "Left"),
        panel("Lock", widget(-16, 0, 24, 24, (1, 0.5)), GOLD, [text("Key", fill(), "P", 16, "Center", [0, 0, 0, 1])]),
    ])
    prompt = node("PasswordWindow", [fill(), {"type": "Panel", "fields": {"color": [0, 0, 0, 0.6]}},
                                     {"type": "EnterPasswordPanel",
                                      "fields": {"passInput": "Window/PassInput", "passwordIsIncorrect": "Window/Incorrect",
                                                 "joinButton": "Window/JoinButton", "closeButton": "Window/CloseButton"}}], [
        panel("Window", widget(0, 0, 520, 260), WINDOW, [
            text("Caption", widget(0, -20, 480, 40, (0.5, 1)), "This room wants a password", 24, "Center",
                 ru="Для входа в эту комнату нужен пароль"),
            field("PassInput", widget(0, -80, 400, 48, (0.5, 1)), limit=32, password=True),
            text("Incorrect", widget(0, -134, 400, 30, (0.5, 1)), "Incorrect password", 20, "Center", RED, key="incorrect_password"),
            button("JoinButton", widget(-100, 24, 170, 56, (0.5, 0)), "Join", key="join_btn"),
            button("CloseButton", widget(100, 24, 170, 56, (0.5, 0)), "Close", QUIET_BUTTON, ru="Закрыть"),
        ])], active=False)
    fields = {"avaiableRoomsScrollContent": "Rooms", "listLength": 17, "roomsPageIndexLbl": "Paging/Page",
              "maxRoomsCountLbl": "Paging/Pages", "serviceDebugLog": "Status", "LoadingPanel": "LoadingPanel",
              "FailedToJoinRoomWindow": "FailedToJoinRoomWindow", "roomPasswordWindow": "PasswordWindow",
              "CameraPosForThisScreen": "../../Stage/CameraPoses/MainMenu", "nextPageButton": "Paging/NextButton",
              "prevPageButton": "Paging/PrevButton", "joinRandomButton": "JoinRandomButton",
              "createGameButton": "CreateGameButton", "cancelButton": "LoadingPanel/CancelButton",
              "NewDeathmatchGamePanel": "NewDeathmatchGamePanel", "NewTeamFightGamePanel": "NewTeamFightGamePanel",
              "newDeathMatchGameNameInput": "NewDeathmatchGamePanel/NameInput",
              "newTFGameNameInput": "NewTeamFightGamePanel/NameInput",
              "NewGameCreationFailedPanel": "NewGameCreationFailedPanel",
              "newDeathmatchButton": "NewDeathmatchButton", "newTeamFightButton": "NewTeamFightButton",
              "quickCreateButtons": ["NewDeathmatchGamePanel/CreateButton", "NewTeamFightGamePanel/CreateButton"],
              "quickCancelButtons": ["NewDeathmatchGamePanel/CancelButton", "NewTeamFightGamePanel/CancelButton"],
              "teamAButton": "NewTeamFightGamePanel/TeamAButton", "teamBButton": "NewTeamFightGamePanel/TeamBButton"}

    def quick_panel(name, caption, caption_ru, teams):
        extra = [button("TeamAButton", widget(-90, 100, 160, 44, (0.5, 0)), "Blue team", [0.2, 0.45, 1.0, 1],
                        ru="Синие"),
                 button("TeamBButton", widget(90, 100, 160, 44, (0.5, 0)), "Red team", [1.0, 0.25, 0.2, 1],
                        ru="Красные")] if teams else []
        return panel(name, widget(0, 0, 520, 300), WINDOW, [
            text("Caption", widget(0, -20, 480, 40, (0.5, 1)), caption, 26, "Center", ru=caption_ru),
            field("NameInput", widget(0, -80, 400, 48, (0.5, 1)), limit=30),
            *extra,
            button("CreateButton", widget(-100, 24, 170, 56, (0.5, 0)), "Create", ru="Создать"),
            button("CancelButton", widget(100, 24, 170, 56, (0.5, 0)), "Cancel", QUIET_BUTTON, ru="Отмена"),
        ], active=False)
    children = [
        text("Title", widget(0, -20, 600, 60, (0.5, 1)), "Rooms", 40, "Center", key="connection_screen_title"),
        node("Rooms", [widget(0, -100, 1000, 480, (0.5, 1)),
                       {"type": "ScrollList", "fields": {"spacing": 4}}], [row]),
        node("Paging", [widget(0, 100, 400, 50, (0.5, 0))], [
            button("PrevButton", widget(0, 0, 60, 50, (0, 0.5)), "<", QUIET_BUTTON),
            text("Page", widget(-50, 0, 60, 50), "1", 24, "Right"),
            text("Of", widget(0, 0, 30, 50), "/", 24, "Center", GREY),
            text("Pages", widget(50, 0, 60, 50), "0", 24, "Left"),
            button("NextButton", widget(0, 0, 60, 50, (1, 0.5)), ">", QUIET_BUTTON),
        ]),
        button("JoinRandomButton", widget(40, 24, 300, 60, (0, 0)), "Random team fight", ru="Случайный командный бой"),
        button("CreateGameButton", widget(-40, 24, 300, 60, (1, 0)), "Create a game", key="create_game_btn"),
        button("NewDeathmatchButton", widget(-40, -90, 220, 50, (1, 1)), "New deathmatch", QUIET_BUTTON, 18,
               ru="Новый дезматч"),
        button("NewTeamFightButton", widget(-270, -90, 220, 50, (1, 1)), "New team fight", QUIET_BUTTON, 18,
               ru="Новый командный бой"),
        text("Status", widget(0, 30, 500, 30, (0.5, 0)), "", 16, "Center", GREY),
        panel("FailedToJoinRoomWindow", widget(0, 0, 420, 100), WINDOW, [
            text("Text", fill(), "Could not join the room", 26, "Center", RED,
                 ru="Не удалось войти в комнату")], active=False),
        prompt,
        quick_panel("NewDeathmatchGamePanel", "A new deathmatch", "Новый дезматч", False),
        quick_panel("NewTeamFightGamePanel", "A new team fight", "Новый командный бой", True),
        panel("NewGameCreationFailedPanel", widget(0, 0, 420, 100), WINDOW, [
            text("Text", fill(), "Could not create the game", 26, "Center", RED,
                 ru="Не удалось создать игру")], active=False),
        panel("LoadingPanel", fill(), [0, 0, 0, 0.6], [
            text("Text", widget(0, 30, 600, 60), "Connecting...", 34, "Center", ru="Подключение..."),
            button("CancelButton", widget(0, -50, 200, 56), "Cancel", QUIET_BUTTON, ru="Отмена")], active=False),
    ]
    return screen("RoomsScreen", "GameConnectionScreen", fields, children)


def create_game():
    row = node("RowTemplate", [widget(0, 0, 360, 44, (0.5, 1)), {"type": "Panel", "fields": {"color": QUIET_BUTTON}},
                               {"type": "Button"}], [
        text("Name", widget(16, 0, 300, 44, (0, 0.5)), "", 22),
        panel("Selected", widget(-12, 0, 20, 20, (1, 0.5)), GOLD),
    ])
    fields = {"playersCount": 10, "playersCountLabel": "Players/Count", "gameTitleInput": "TitleInput",
              "passwordInput": "PasswordInput", "mapsContainer": "Maps", "pvpButton": "Modes/PvP",
              "teamFightButton": "Modes/TeamFight", "battleRoyalePvPButton": "Modes/BattleRoyalePvP",
              "battleRoyaleTeamsButton": "Modes/BattleRoyaleTeams", "plusButton": "Players/Plus",
              "minusButton": "Players/Minus", "createButton": "CreateButton"}
    modes = [button(name, widget(0, -60 * i, 260, 50, (0.5, 1)), label, QUIET_BUTTON, key=key, ru=ru)
             for i, (name, label, key, ru) in enumerate(MODES)]
    for mode in modes:  # the chosen mode's marker
        mode["children"] = [panel("Selected", widget(-12, 0, 20, 20, (1, 0.5), raycastTarget=False), GOLD, active=False)]
    children = [
        text("Title", widget(0, -20, 600, 60, (0.5, 1)), "New game", 40, "Center", key="new_game_screen_title"),
        node("Modes", [widget(60, -110, 260, 240, (0, 1))], modes),
        text("MapsCaption", widget(0, -100, 360, 30, (0.5, 1)), "Select map", 22, "Left", GREY, key="select_map_lbl"),
        node("Maps", [widget(0, -136, 360, 470, (0.5, 1)), {"type": "ScrollList", "fields": {"spacing": 4}}], [row]),
        text("TitleCaption", widget(-60, -100, 360, 30, (1, 1)), "Title", 22, "Left", GREY, key="enter_game_title"),
        field("TitleInput", widget(-60, -134, 360, 48, (1, 1)), limit=30),
        text("PasswordCaption", widget(-60, -200, 360, 30, (1, 1)), "Password (none when empty)", 22, "Left", GREY,
             ru="Пароль (пусто: без пароля)"),
        field("PasswordInput", widget(-60, -234, 360, 48, (1, 1)), limit=32, password=True),
        node("Players", [widget(-60, -310, 360, 56, (1, 1))], [
            text("Caption", widget(0, 0, 140, 56, (0, 0.5)), "Players", 22, "Left", GREY, key="map_players"),
            button("Minus", widget(150, 0, 56, 56, (0, 0.5)), "-", QUIET_BUTTON),
            text("Count", widget(210, 0, 80, 56, (0, 0.5)), "10", 30, "Center"),
            button("Plus", widget(294, 0, 56, 56, (0, 0.5)), "+", QUIET_BUTTON),
        ]),
        button("CreateButton", widget(-60, 40, 360, 70, (1, 0)), "Create", key="create_new_game_btn"),
    ]
    return screen("CreateGameScreen", "GameTypeSelectScreen", fields, children)


def shop():
    row = node("RowTemplate", [widget(0, 0, 330, 46, (0.5, 1)), {"type": "Panel", "fields": {"color": QUIET_BUTTON}},
                               {"type": "Button"}], [
        # The item's picture, drawn by the shop from the item's shapes.
        node("Icon", [widget(6, 0, 40, 40, (0, 0.5), raycastTarget=False), {"type": "Panel", "fields": {"color": GREY}}]),
        text("Name", widget(54, 0, 160, 46, (0, 0.5)), "", 20),
        text("Price", widget(-50, 0, 110, 46, (1, 0.5)), "", 20, "Right", GOLD),
        panel("Lock", widget(-8, 0, 36, 30, (1, 0.5)), [0.55, 0.2, 0.2, 1], [
            text("Level", fill(), "", 16, "Center")]),
    ])
    tabs = [button("Tab%d" % i, widget(8 + (i % 6) * 136, -84 - (i // 6) * 44, 130, 40, (0, 1)), label, QUIET_BUTTON, 16,
                   ru=SHOP_TABS_RU[i])
            for i, label in enumerate(SHOP_TABS)]
    gun = node("GunPanel", [widget(-30, -190, 300, 170, (1, 1)), {"type": "Panel", "fields": {"color": WINDOW}},
                            {"type": "GunPropsWidget",
                             "fields": {"gunTitle": "Title", "currentLevel": "Level/Value", "damage": "Damage/Value",
                                        "accurancy": "Accuracy/Value", "upgButton": "UpgradeButton"}}], [
        text("Title", widget(0, -8, 280, 34, (0.5, 1)), "", 24, "Center", GOLD),
        *[node(name, [widget(14, -44 - 30 * i, 272, 28, (0, 1))], [
            text("Caption", widget(0, 0, 150, 28, (0, 0.5)), caption, 18, "Left", GREY, ru=ru),
            text("Value", widget(0, 0, 120, 28, (1, 0.5)), "", 18, "Right")])
          for i, (name, caption, ru) in enumerate([("Level", "Level", "Уровень"), ("Damage", "Damage/s", "Урон/с"),
                                                   ("Accuracy", "Accuracy", "Точность")])],
        button("UpgradeButton", widget(0, 10, 200, 30, (0.5, 0)), "Upgrade", QUIET_BUTTON, 16, ru="Улучшить"),
    ], active=False)
    children = [
        text("Title", widget(0, -20, 400, 50, (0.5, 1)), "Shop", 36, "Center", key="shop_screen_title"),
        text("BalanceCaption", widget(-150, -30, 120, 40, (1, 1)), "Balance", 22, "Right", GREY, key="balance"),
        text("Balance", widget(-30, -30, 110, 40, (1, 1)), "0", 28, "Right", GOLD),
        button("BankButton", widget(-30, -76, 110, 40, (1, 1)), "+ Coins", BUTTON, 18, ru="+ Монеты"),
        button("FreeCoinsButton", widget(-150, -76, 110, 40, (1, 1)), "Free \ncoins", QUIET_BUTTON, 14,
               key="free_coins"),
        *tabs,
        node("Items", [widget(8, -180, 340, 430, (0, 1)), {"type": "ScrollList", "fields": {"spacing": 4}}], [row]),
        gun,
        text("PriceCaption", widget(-190, 150, 100, 40, (1, 0)), "Price", 22, "Right", GREY, ru="Цена"),
        text("Price", widget(-30, 150, 150, 40, (1, 0)), "", 28, "Right", GOLD),
        button("BuyButton", widget(-30, 80, 300, 60, (1, 0)), "Buy", key="buy"),
        # The shop writes this label's text ("apply" by key, or "Applied") through its LocalizedLabel.
        node("ApplyButton", [widget(-30, 80, 300, 60, (1, 0)), {"type": "Panel", "fields": {"color": BUTTON}},
                             {"type": "Button"}, {"type": "Text", "fields": {"text": "Apply", "fontSize": 22,
                                                                             "alignment": "Center"}},
                             {"type": "LocalizedLabel"}]),
        text("Notice", widget(0, 20, 700, 36, (0.5, 0)), "", 22, "Center", RED),
    ]
    shop_screen = screen("ShopScreen", "ShopScreen", {"CameraPosForThisScreen": "../../Stage/CameraPoses/Shop",
                                                      "freeCoinsButton": "FreeCoinsButton"}, children)
    shop_screen["components"][1]["fields"]["color"] = [0.09, 0.11, 0.16, 0.35]  # the previews show through
    return shop_screen


def store():
    """The coin store: the rows of the coin packs are made by the screen, one per pack of the wallet, which
    also gives their texts their keys (a row copies only the template's widgets)."""
    row = node("RowTemplate", [widget(0, 0, 660, 64, (0.5, 1)), {"type": "Panel", "fields": {"color": WINDOW}}], [
        text("Coins", widget(24, 0, 220, 64, (0, 0.5)), "", 30, "Left", GOLD),
        text("CoinsCaption", widget(230, 0, 120, 64, (0, 0.5)), "coins", 22, "Left", GREY, key="coins"),
        # The purchase service's price of the pack.
        text("Price", widget(350, 0, 140, 64, (0, 0.5)), "", 22, "Right"),
        button("BuyButton", widget(-12, 0, 150, 48, (1, 0.5)), "Buy", key="buy"),
    ])
    fields = {"balanceCountLabel": "Balance", "NoAdsButton": "NoAdsText", "packsList": "Packs"}
    children = [
        text("Title", widget(0, -20, 600, 60, (0.5, 1)), "Coins", 40, "Center", GOLD, ru="Монеты"),
        text("BalanceCaption", widget(-150, -30, 160, 40, (1, 1)), "Balance", 22, "Right", GREY, key="balance"),
        text("Balance", widget(-30, -30, 110, 40, (1, 1)), "0", 28, "Right", GOLD),
        node("Packs", [widget(0, -110, 660, 300, (0.5, 1)), {"type": "ScrollList", "fields": {"spacing": 8}}], [row]),
        node("NoAdsText", [widget(0, 60, 800, 40, (0.5, 0), raycastTarget=False),
                           {"type": "Text", "fields": {"text": "", "fontSize": 24, "alignment": "Center", "color": GREY}},
                           {"type": "LocalizedLabel"}]),
    ]
    return screen("StoreScreen", "StoreScreen", fields, children)


def free_money():
    """The free coins: a rewarded video watched to its end gives the reward (data's FreeCoinsReward)."""
    reward = {"rewardCoins": 5, "mainWindow": "MainWindow", "RewardWindow": "RewardWindow",
              "FailedLoadWindow": "FailedLoadWindow", "balanceLabel": "Balance", "rewardLabel": "MainWindow/Reward",
              "rewardLabelSuccess": "RewardWindow/Reward"}
    children = [
        text("Title", widget(0, -20, 600, 80, (0.5, 1)), "Free \ncoins", 36, "Center", GOLD, key="free_coins"),
        text("BalanceCaption", widget(-150, -30, 160, 40, (1, 1)), "Balance", 22, "Right", GREY, key="balance"),
        text("Balance", widget(-30, -30, 110, 40, (1, 1)), "0", 28, "Right", GOLD),
        panel("MainWindow", widget(0, -20, 560, 260), WINDOW, [
            text("Message", widget(0, -20, 520, 40, (0.5, 1)), "Watch clips and get  coins", 24, "Center",
                 key="watch_clips_msg"),
            text("Plus", widget(-22, -80, 40, 60, (0.5, 1)), "+", 40, "Right", GOLD),
            text("Reward", widget(38, -80, 80, 60, (0.5, 1)), "5", 40, "Left", GOLD),
            button("WatchButton", widget(0, 30, 220, 60, (0.5, 0)), "Get", key="get_free_money_btn"),
        ]),
        panel("RewardWindow", widget(0, -20, 560, 260), WINDOW, [
            text("Plus", widget(-30, 0, 50, 80), "+", 54, "Right", GOLD),
            text("Reward", widget(50, 0, 100, 80), "5", 54, "Left", GOLD),
        ], active=False),
        panel("FailedLoadWindow", widget(0, -20, 560, 260), WINDOW, [
            text("Text", fill(), "Failed toload video,\n try later", 28, "Center", RED, key="failed_to_load_video"),
        ], active=False),
    ]
    free = screen("FreeMoneyScreen", "FreeMoneyScreen", {"watchVideoButton": "MainWindow/WatchButton"}, children)
    free["components"].append({"type": "FreeCoinsReward", "fields": reward})
    return free


def saved_games_button():
    """The main menu's way to the saved sandbox layouts."""
    return button("SavedGamesButton", widget(-40, 260, 260, 70, (1, 0)), "Saved games", QUIET_BUTTON,
                  ru="Сохранённые игры")


def saved_games():
    """The saved sandbox layouts: a row per title (a tap loads it into a new room) with its delete button."""
    row = node("RowTemplate", [widget(0, 0, 760, 48, (0.5, 1)), {"type": "Panel", "fields": {"color": QUIET_BUTTON}},
                               {"type": "Button"}], [
        text("Title", widget(16, 0, 560, 48, (0, 0.5)), "", 22),
        button("DeleteButton", widget(-8, 0, 140, 38, (1, 0.5)), "Delete", RED, 18, ru="Удалить"),
    ])
    fields = {"container": "Games", "messageLabel": "Message"}
    children = [
        text("Title", widget(0, -20, 600, 60, (0.5, 1)), "Saved games", 40, "Center", key="saved_game_screen_title"),
        node("Games", [widget(0, -100, 760, 470, (0.5, 1)), {"type": "ScrollList", "fields": {"spacing": 4}}], [row]),
        text("Message", widget(0, 40, 1000, 60, (0.5, 0)), "", 20, "Center", RED),
    ]
    return screen("SavedGamesScreen", "LoadSavedGameScreen", fields, children)


def overlays():
    loading = panel("LoadingIndicator", fill(), [0, 0, 0, 0.6], [
        text("Text", widget(0, 0, 600, 60), "Connecting...", 34, "Center", ru="Подключение...")], active=False)
    money = panel("NotEnoughMoneyPanel", fill(), [0, 0, 0, 0.6], [
        panel("Window", widget(0, 0, 480, 200), WINDOW, [
            text("Text", widget(0, -30, 440, 60, (0.5, 1)), "Not enough money", 30, "Center", RED, key="not_enough_money"),
            button("OkButton", widget(0, 30, 160, 56, (0.5, 0)), "OK", ru="ОК"),
        ])], active=False)
    return [loading, money]


def stage():
    """The rooster's stand in front of the camera poses (world units, as the map scenes)."""
    def pose(name, position, rotation):
        return {"name": name, "position": position, "rotation": rotation}
    return {"name": "Stage", "children": [
        {"name": "Ground", "position": [0, -0.05, 0], "components": [
            {"type": "ShapeRenderer", "fields": {"size": [30, 0.1, 30], "color": "#86B86A"}}]},
        {"name": "Plinth", "position": [0, 0.1, 0], "components": [
            {"type": "ShapeRenderer", "fields": {"shape": "Cylinder", "size": [2.2, 0.2, 2.2], "color": "#C9A66B"}}]},
        {"name": "MenuPlayerPivot", "position": [0, 0.2, 0], "rotation": [0, 180, 0]},
        {"name": "CarPivot", "position": [5, 0, 2], "rotation": [0, 210, 0]},
        {"name": "PetPivot", "position": [5, 0, 2], "rotation": [0, 210, 0]},
        {"name": "GuardPivot", "position": [-4, 0, 1], "rotation": [0, 160, 0]},
        {"name": "CameraPoses", "children": [
            pose("MainMenu", [0, 1.3, -5], [6, 0, 0]),
            pose("Shop", [-0.7, 1.5, -5.2], [2, 0, 0]),
            pose("ShopVehicle", [5, 2, -4], [12, 0, 0]),
            pose("ShopGuard", [-4, 1.2, -3.5], [6, 0, 0]),
        ]},
    ]}


def shop_fields():
    at = "Canvas/ShopScreen/"
    return {"scrollViewContent": at + "Items", "tabButtons": [at + "Tab%d" % i for i in range(len(SHOP_TABS))],
            "BuyButton": at + "BuyButton", "ApplyButton": at + "ApplyButton", "ApplyBtnLabel": at + "ApplyButton",
            "BalanceLabel": at + "Balance", "PriceLabel": at + "Price", "noticeLabel": at + "Notice",
            "NotEnoughMoneyPanel": "Canvas/NotEnoughMoneyPanel",
            "notEnoughMoneyOkButton": "Canvas/NotEnoughMoneyPanel/Window/OkButton",
            "menuPlayerPivot": "Stage/MenuPlayerPivot", "shopCarPivot": "Stage/CarPivot",
            "shopPetPivot": "Stage/PetPivot", "shopBogyguardPivot": "Stage/GuardPivot",
            "mainCamPosForGeneralMode": "Stage/CameraPoses/Shop",
            "mainCamPosForVehicleMode": "Stage/CameraPoses/ShopVehicle",
            "mainCamPosForGuardMode": "Stage/CameraPoses/ShopGuard", "gunPropsWidget": at + "GunPanel",
            "goToBankBtn": at + "BankButton"}


def menu():
    screens = [main_menu(), settings(), rooms(), create_game(), shop(), store(), free_money(), saved_games()]
    canvas = node("Canvas", [fill(raycastTarget=False)], screens + overlays())
    window = panel("LoadingWindow", fill(), [0.09, 0.11, 0.16, 1], [
        text("Title", widget(0, 40, 700, 80), "ROOSTER ARENA", 60, "Center", GOLD),
        text("Text", widget(0, -40, 600, 50), "Loading...", 30, "Center", GREY, key="loading")], active=False)
    fields = {"currentScreen": "Canvas/MainMenuScreen", "mainMenuScreen": "Canvas/MainMenuScreen",
              "settingsScreen": "Canvas/SettingsScreen", "gameConnectionScreen": "Canvas/RoomsScreen",
              "gameTypeSelectScreen": "Canvas/CreateGameScreen", "shopScreen": "Canvas/ShopScreen",
              "bankScreen": "Canvas/StoreScreen", "freeMoneyScreen": "Canvas/FreeMoneyScreen", "loadingIndicator": "Canvas/LoadingIndicator",
              "notEnoughMoneyPanel": "Canvas/NotEnoughMoneyPanel", "loadSavedGameScreen": "Canvas/SavedGamesScreen"}
    return {"name": "Menu", "components": [
        {"type": "ScreenManager", "fields": fields},
        {"type": "LoadingScene", "fields": {"myWindow": "LoadingWindow", "menuSceneCanvas": "Canvas"}},
        {"type": "ShopController", "fields": shop_fields()}],
        "children": [canvas, window, stage()]}


def dump(obj, indent=""):
    """One object a line; children below their parent, indented."""
    children = obj.get("children")
    head = {k: v for k, v in obj.items() if k != "children"}
    if not children:
        return json.dumps(obj)
    inner = indent + "  "
    body = ",\n".join(inner + dump(child, inner) for child in children)
    return json.dumps(head)[:-1] + ', "children": [\n' + body + "\n" + indent + "]}"


def main():
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w") as out:
        out.write(dump(menu()) + "\n")


if __name__ == "__main__":
    main()
